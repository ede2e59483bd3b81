/*
 * Implements the helpers that the upgrade steps share: schema changes, indexes, options,
 * translated texts and running another step's routine. The schema and option helpers work on the
 * connection of the upgrade object passed in, and the functions here hold no state of their own.
 * Adding, renaming or dropping a column also remakes the version triggers of its table. Texts are
 * looked up through the upgrade's languages, which may come from its session, and then in the
 * shipped terms.
 */
#include "maintenance/upgrade/company_steps/company_steps.h"

#include <stdexcept>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/types/term_text.h"
#include "core/lang/languages_list.h"
#include "core/lang/shipped_terms.h"
#include "common/numbers.h"
#include "core/app/marlux_application.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/writers/document_versions.h"

namespace quenda::company_steps {

Tu_session* UpgradeSession(TDC_Account_update& u) {
  if (u.ParentSession() != nullptr) return u.ParentSession();
  Tconnection& c = u.Connection();
  // Two passes, so that a session on this very connection wins over one listed earlier that merely
  // has the same database open.
  for (Tu_session* session : TSessionsList::Items())
    if (session != nullptr && &session->Connection() == &c) return session;
  for (Tu_session* session : TSessionsList::Items())
    if (session != nullptr && SameText(session->Connection().database(), c.database())) return session;
  return nullptr;
}

const TBC_LanguagesList* UpgradeLanguages(TDC_Account_update& u) {
  if (u.Environment().Languages) return u.Environment().Languages;
  Tu_session* session = UpgradeSession(u);
  return session != nullptr ? session->LanguagesList() : nullptr;
}

std::string UpgradeTerm(TDC_Account_update& u, int term, TermLanguage language) {
  std::string text;
  if (const TBC_LanguagesList* languages = UpgradeLanguages(u)) {
    const TBC_Languages* lang = language == TermLanguage::kArabic    ? languages->GetArabicLang()
                                : language == TermLanguage::kEnglish ? languages->GetEnglischLang()
                                                                     : languages->Selected();
    if (lang) text = lang->TranslateLang(term);
  }
  // A text beginning with "[term " counts as missing, like an empty one. The shipped lookup passes
  // the same flag for the selected language as for Arabic; only English differs.
  if (text.empty() || text.starts_with("[term "))
    text = ShippedTermTexts().Text(term, language != TermLanguage::kEnglish);
  return text.empty() ? TermText(term) : text;
}

// A bill's version triggers name the columns of its tables: a step that changes them makes
// them again, so that the next statement of any step neither misses a column nor names one
// that is gone.
bool AddColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
               const std::string& definition) {
  // The connection's column methods take the column before the table, the reverse of the helpers
  // here. Both are strings, so the compiler does not notice a swap.
  const bool added = u.Connection().Add_Column(column, table, definition);
  if (added) CreateDocumentVersionTriggers(u.Connection(), table);
  return added;
}

void AddColumns(TDC_Account_update& u, const std::string& table, const std::vector<std::string>& columns,
                const std::string& definition) {
  // Each column gets the same definition, so one ending in "after X" reverses the list: adding a,
  // then b, leaves X, b, a.
  for (const std::string& column : columns) AddColumn(u, table, column, definition);
}

void AddToTables(TDC_Account_update& u, const std::vector<std::string>& tables, const std::string& column,
                 const std::string& definition) {
  for (const std::string& table : tables) AddColumn(u, table, column, definition);
}

void ChangeColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition) {
  // Passing the same name twice changes only the definition, so RenameColumn does not remake the
  // triggers.
  RenameColumn(u, table, column, column, definition);
}

void ModifyColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition) {
  u.Connection().alter_Column(column, table, "ALTER TABLE " + table + " MODIFY COLUMN " + column + " " + definition);
}

void RenameColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& new_name, const std::string& definition) {
  // MySQL takes the definition as the whole new one: a NOT NULL, default or AUTO_INCREMENT that is
  // not repeated here is lost.
  u.Connection().alter_Column(column, table,
                              "alter table " + table + " change column " + column + " " + new_name + " " + definition);
  // Only the names are compared, so a rename call remakes the triggers even when the column was
  // missing and nothing was altered.
  if (column != new_name) CreateDocumentVersionTriggers(u.Connection(), table);
}

void DropColumn(TDC_Account_update& u, const std::string& table, const std::string& column) {
  if (u.Connection().Drop_Column(column, table)) CreateDocumentVersionTriggers(u.Connection(), table);
}

bool HasNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key) {
  // The server lists one row per indexed column, so a null answer means that no index has this
  // name.
  return !u.Connection().RunSelect("show index  from " + table + " where Key_name=" + SqlQuotedStr(key)).IsNull();
}

void AddNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key,
                   const std::string& columns, bool unique) {
  // Only the name is tested: an existing index called key is kept even if its columns or
  // uniqueness differ from those asked for.
  if (HasNamedIndex(u, table, key)) return;
  Run(u, "ALTER TABLE " + table + (unique ? " ADD UNIQUE INDEX " : " ADD INDEX ") + key + "(" + columns + ");");
}

bool Run(TDC_Account_update& u, const std::string& sql) { return u.Connection().RunCommand(sql); }

// Going through an integer leaves only digits and perhaps a minus sign, so the result can be
// joined into a statement without quotes.
std::string IdSql(const TField& field) { return std::to_string(StrToIntSafe(field.AsString(), 0)); }

bool Run(TDC_Account_update& u, const std::vector<std::string>& lines) { return u.Connection().RunCommand(lines); }

// Searches only the range it is given: id 1001 looked up in StepsFrom1002() raises. The step's
// routine runs directly and nothing is recorded here.
void RunStepWork(TDC_Account_update& u, const Steps& steps, int id) {
  for (const auto& step : steps)
    if (step.Id == id) return step.routine(u);
  throw std::logic_error("no upgrade step " + std::to_string(id));
}

std::string Option(TDC_Account_update& u, const std::string& key, const std::string& def, const std::string& table) {
  return TDC_Options::GetOption_Account(key, def, u.Connection(), table);
}

void SaveOption(TDC_Account_update& u, const std::string& key, const std::string& value) {
  // Saving is fixed to a_options, while Option can read another table; a value read from elsewhere
  // is not written back there.
  TDC_Options::SaveOption_account(u.Connection(), key, value, "a_options");
}

DateOptions ProgramDates() {
  DateOptions o;
  // The upgrade may run without a host application, so its presence is tested before its options
  // are read; an empty format leaves the default of DateOptions.
  if (IsAccAppAssigned() && !AccApp()->ProgramOptions.DateFormat.empty())
    o.DateFormat = AccApp()->ProgramOptions.DateFormat;
  return o;
}

int IntOption(TDC_Account_update& u, const std::string& key, int def) {
  // The default serves twice, as text for a missing option and as the fallback for one that is no
  // number: with def 5 both give 5.
  return StrToIntSafe(Option(u, key, std::to_string(def)), def);
}

void AddIndex(TDC_Account_update& u, const std::string& table, const std::string& columns) {
  u.Connection().AddIndex(table, columns, "UK_", false);
}

double Round8(double value) { return RoundToDigit(value, -8, 2); }

}  // namespace quenda::company_steps
