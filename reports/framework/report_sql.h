// SQL fragments that report units share and that depend on the session: language-dependent
// name columns, the session's branch conditions and the session helpers a builder needs.
// Builders call these instead of reaching into the session's parts one by one, so that a
// session without a languages or branch part still gives valid SQL.
#pragma once

#include <cstddef>
#include <string>

namespace quenda {

class SqlLines;
class Tu_session;
class TBc_AccFunctions;
class TBc_Functions;
class TBc_StorFunctions;

// The select item of a two-language name column under `alias` ("arabic as alias" without a
// languages part).
std::string LangName(const Tu_session& session, const std::string& arabic, const std::string& latin,
                     const std::string& alias);
// The same name column as an expression, without its alias.
std::string LangExpr(const Tu_session& session, const std::string& arabic, const std::string& latin);
// True when the company has branches to show.
bool ShowBranches(const Tu_session& session);
// The session's branches on `column` and, for a chosen branch, that branch and its sub-branches;
// each condition one line joined by `joiner`.
void AddBranchConditions(Tu_session& session, SqlLines& sql, const std::string& column, int chosenBranch,
                         const std::string& joiner = "and");
// A chosen destination branch (above 0) and its sub-branches on `column`, whatever the session's
// own branches: a bill sent to another branch is found from the branch that sent it.
void AddDestinationBranchCondition(Tu_session& session, SqlLines& sql, const std::string& column, int toBranch);

// Custom-field conditions put their columns on the card's own table ("bill", "bill_detail"); a
// report that reads the point-of-sale tables in its place moves them from `table` onto `onTable`.
// Quoted values stay as they were typed.
std::string ConditionsOnTable(const std::string& conditions, const std::string& table, const std::string& onTable);

// The running sum of an expression over the rows in the order of `order` (within `partition`
// when given): the form both server families compute alike, in place of user variables
// accumulated in a SELECT, whose evaluation order neither promises.
std::string RunningSum(const std::string& expr, const std::string& order, const std::string& partition = "");

// A report with one column per period cannot hold more periods than this: a table or a sum over
// many more fails on the server ("Table definition is too large", "Thread stack overrun").
inline constexpr size_t kMaxPeriodColumns = 400;
inline constexpr int kTooManyPeriods = 1257;
// Refuses (EAccountException kTooManyPeriods, terms 2880 and 24) more than kMaxPeriodColumns periods.
void CheckPeriodColumns(size_t count);

// The session's helpers; each raises std::logic_error when the session has not registered it.
TBc_Functions& Functions(const Tu_session& session);
TBc_AccFunctions& AccFunctions(const Tu_session& session);
TBc_StorFunctions& StorFunctions(const Tu_session& session);

}  // namespace quenda
