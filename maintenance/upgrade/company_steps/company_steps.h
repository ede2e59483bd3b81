// The company upgrade steps, one function per range of ids, and the few schema verbs the steps
// share. The registry (account_update_registry.cpp) joins the ranges in ascending order.
//
// Callers may rely on: each range listing its steps in ascending id order; every verb going
// through the upgrade's own connection; adds, changes and drops doing nothing when the column
// already exists (adds) or is missing (changes, drops); server errors of a statement being
// swallowed, while a missing table raises (the column check reads the table first).
#pragma once

#include <string>
#include <vector>

#include "maintenance/upgrade/account_update.h"
#include "session/base/date_options.h"

namespace quenda {
class TField;
class Tu_session;
}

namespace quenda::company_steps {

using Steps = std::vector<TDC_Account_update::Step>;

// The author tag recorded with every company step in update_database.update_desc.
inline constexpr const char* kAuthor = "quenda";

Steps Steps198To330();
Steps Steps331To458();
Steps Steps459To560();
Steps Steps561To651();
Steps Steps652To730();
Steps Steps731To812();
Steps Steps813To905();
Steps Steps906To995();
Steps StepsFrom996();
Steps StepsFrom997();
Steps StepsFrom998();
Steps StepsFrom999();
Steps StepsFrom1001();
Steps StepsFrom1002();
Steps StepsFrom1003();
Steps StepsFrom1004();
Steps StepsFrom1005();
Steps StepsFrom1006();

// The session the upgrade runs for: the one the engine was given, else the live session whose
// company connection is the upgrade's (or one on the same database); none when the upgrade
// works alone (company creation, restore). Steps skip the session's part of their work then.
Tu_session* UpgradeSession(TDC_Account_update& u);
// The languages that translated texts are stored in: those the upgrade was given, else the
// upgrade session's; none leaves the selected language's texts.
const TBC_LanguagesList* UpgradeLanguages(TDC_Account_update& u);
// The text a step stores for `term`: in the upgrade's languages (the Arabic or the English one,
// or the one selected), else the shipped text (a company made anew may be upgraded with no
// session and no texts installed).
enum class TermLanguage { kSelected, kArabic, kEnglish };
std::string UpgradeTerm(TDC_Account_update& u, int term, TermLanguage language);

// Adds `column` with `definition` (which may end in "after X") unless it exists; true when the
// column was added.
bool AddColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
               const std::string& definition);
// "alter table T change column C C definition", only when C exists.
void ChangeColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition);
// "ALTER TABLE T MODIFY COLUMN C definition", only when C exists.
void ModifyColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition);
// "alter table T change column C D definition", only when C exists.
void RenameColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& new_name, const std::string& definition);
// Drops `column` when it exists.
void DropColumn(TDC_Account_update& u, const std::string& table, const std::string& column);
// True when `table` has an index named `key` ("show index  from"); raises when the table is
// missing.
bool HasNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key);
// "ALTER TABLE T ADD [UNIQUE] INDEX key(columns);" unless an index of that name exists.
void AddNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key,
                   const std::string& columns, bool unique = false);
// Adds each column with the same definition to `table`, in the order given.
void AddColumns(TDC_Account_update& u, const std::string& table, const std::vector<std::string>& columns,
                const std::string& definition);
// Adds the same column to each table, in the order given.
void AddToTables(TDC_Account_update& u, const std::vector<std::string>& tables, const std::string& column,
                 const std::string& definition);
// Column definitions that many steps share.
inline constexpr const char* kInt0 = "INT(11) NOT NULL DEFAULT 0";
inline constexpr const char* kSwitchN = "set('Y','N') default 'N'";
inline constexpr const char* kUuid = "varchar(50) NOT NULL default ''";

// A company option of `table` (the company's option table by default) and its saving.
std::string Option(TDC_Account_update& u, const std::string& key, const std::string& def,
                   const std::string& table = "a_options");
void SaveOption(TDC_Account_update& u, const std::string& key, const std::string& value);
// The date format the program shows and reads dates in: the host's when it has one. Options of
// databases below step 562 hold dates in it.
DateOptions ProgramDates();
// A company option as a number: `def` when it is missing or no number.
int IntOption(TDC_Account_update& u, const std::string& key, int def = 0);
// A non-unique index "UK_..." over `columns`.
void AddIndex(TDC_Account_update& u, const std::string& table, const std::string& columns);
// Money kept to eight places, as the steps that recompute amounts store it.
double Round8(double value);
inline std::string Str(int64_t n) { return std::to_string(n); }
// An id read from the company's tables as SQL: its integer, or 0 for a value that is none (a
// restored file may hold any text in any column).
std::string IdSql(const TField& field);

// A step whose row alone is recorded (its work is done elsewhere, or there was none).
inline void NoChange(TDC_Account_update&) {}
// One script through RunCommand; false when the server refused a statement.
bool Run(TDC_Account_update& u, const std::string& sql);
bool Run(TDC_Account_update& u, const std::vector<std::string>& lines);

// Runs the routine registered under `id` in `steps`, whatever the recorded level (a step that
// repeats another step's work); raises std::logic_error when no step has that id.
void RunStepWork(TDC_Account_update& u, const Steps& steps, int id);
// Converts the text columns and the default character set of `table` (every base table when
// empty), then the database's default, to utf8mb4; reports one progress part per table and
// closes the progress display also when a table's script raises.
void ConvertTablesToUtf8(TDC_Account_update& u, const std::string& table = "");
// The custom-field upgrade: the field-definition columns of custom_fields and the point-of-sale
// bill tables. Every clause tests before it acts, so steps of any range may run it again.
void UpgradeCustomFields(TDC_Account_update& u);

}  // namespace quenda::company_steps
