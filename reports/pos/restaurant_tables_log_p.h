// What the two table-event reports of the restaurant log (tables added, temporary tables) share:
// their form, their request values and their conditions.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class SqlLines;
class TJsonHelper;
class TReportParams;
class Tu_session;

struct TResTableLogArgs {
  int Period = 9;
  TDateTime From, To;  // 0: no bound
  int Waiter = 0, Branch = 0, User = 0, TbCode = 0, Admin = 0;
};

TResTableLogArgs ReadResTableLogArgs(const TReportParams& p);
// The form of both reports; the table-code edit sits at `tableLevel`.
void AddResTableLogForm(Tu_session& session, TJsonHelper& json, int tableLevel);
// The conditions on the add row `log` (its date, user, waiter and administrator), the table code
// and the section's branch.
void AddResTableLogConditions(Tu_session& session, SqlLines& sql, const TResTableLogArgs& a, const std::string& log);

}  // namespace quenda
