/*
 * Turns the session's settings into pieces of SQL text: name columns, branch filters, conditions
 * moved to another table, and window sums. The text helpers return strings, while the branch
 * helpers append lines to the caller's SqlLines, so their conditions land wherever the builder has
 * got to. The name and branch helpers accept a session without the part they ask for and fall back
 * or add nothing; the accessors at the end throw instead.
 */
#include "reports/framework/report_sql.h"

#include <cctype>
#include <stdexcept>

#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "core/lang/languages.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

template <class T>
T& Need(T* part, const char* what) {
  if (!part) throw std::logic_error(std::string("the session has no ") + what);
  return *part;
}

}  // namespace

std::string LangName(const Tu_session& session, const std::string& arabic, const std::string& latin,
                     const std::string& alias) {
  if (const TBC_Languages* lang = session.Languages()) return lang->GetLangFieldName(arabic, latin, alias);
  return arabic + " as " + alias;
}

// Works by cutting the last five characters, " as x", off the item, so it relies on LangName
// ending in exactly that text: "c.name as x" becomes "c.name".
std::string LangExpr(const Tu_session& session, const std::string& arabic, const std::string& latin) {
  const std::string item = LangName(session, arabic, latin, "x");
  return item.substr(0, item.size() - std::string(" as x").size());
}

bool ShowBranches(const Tu_session& session) { return session.Branch() && session.Branch()->ShowBranch(); }

void AddBranchConditions(Tu_session& session, SqlLines& sql, const std::string& column, int chosenBranch,
                         const std::string& joiner) {
  TBC_branch* branch = session.Branch();
  if (!branch) return;
  branch->addbranchConditionToSql(column, &sql, "", joiner);
  // Only 0 means no choice here. With the joiner "and", the chosen branch narrows the session's
  // own condition and does not replace it.
  if (chosenBranch != 0) branch->addbranchSonsoSql(chosenBranch, column, &sql, &session.Connection(), joiner);
}

void AddDestinationBranchCondition(Tu_session& session, SqlLines& sql, const std::string& column, int toBranch) {
  TBC_branch* branch = session.Branch();
  if (!branch || toBranch <= 0) return;
  branch->addbranchSonsoSql(toBranch, column, &sql, &session.Connection(), "and");
}

// Copies the text once, tracking whether it is inside a quoted value. With table "bill" and
// onTable "pos", "bill.x='bill.y' and mybill.z=1" becomes "pos.x='bill.y' and mybill.z=1": the
// quoted text is kept, and "mybill." does not match because a name character precedes "bill.".
std::string ConditionsOnTable(const std::string& conditions, const std::string& table, const std::string& onTable) {
  const std::string qualifier = table + ".";
  const auto is_name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < conditions.size(); ++i) {
    const char c = conditions[i];
    if (quoted) {
      out += c;
      // An escaped character is copied together with its backslash, so \' does not end the value.
      if (c == '\\' && i + 1 < conditions.size()) {
        out += conditions[++i];
      } else if (c == '\'') {
        if (i + 1 < conditions.size() && conditions[i + 1] == '\'') out += conditions[++i];
        else quoted = false;
      }
      continue;
    }
    if (c == '\'') quoted = true;
    const bool starts_name = i == 0 || !is_name_char(conditions[i - 1]);
    if (starts_name && conditions.size() - i >= qualifier.size() &&
        SameText(std::string_view(conditions).substr(i, qualifier.size()), qualifier)) {
      out += onTable + ".";
      // The loop's own ++i takes the last step: for "bill." this adds 4 and the loop 1.
      i += qualifier.size() - 1;
      continue;
    }
    out += c;
  }
  return out;
}

// The explicit rows frame matters for ties: amounts 10 and 20 with equal order values give 10 and
// 30, where the default range frame would give 30 for both.
std::string RunningSum(const std::string& expr, const std::string& order, const std::string& partition) {
  return "sum(" + expr + ") over (" + (partition.empty() ? "" : "partition by " + partition + " ") + "order by " +
         order + " rows between unbounded preceding and current row)";
}

void CheckPeriodColumns(size_t count) {
  if (count > kMaxPeriodColumns)
    throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(24), kTooManyPeriods);
}

TBc_Functions& Functions(const Tu_session& session) { return Need(session.Functions(), "general helpers"); }
TBc_AccFunctions& AccFunctions(const Tu_session& session) { return Need(session.AccFunctions(), "account helpers"); }
TBc_StorFunctions& StorFunctions(const Tu_session& session) { return Need(session.StorFunctions(), "stock helpers"); }

}  // namespace quenda
