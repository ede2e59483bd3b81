// The collections of a sales delegate (and of the delegates under him): the money movements of
// the vouchers that carry his delegate id, valued in one currency, optionally split by voucher
// and by ranges of days between an invoice and its settlement. The bill's delegate credit-limit
// check reads the total (DelCommVal) of one row.
#pragma once

#include <vector>

#include "common/datetime.h"

namespace quenda {

class TQuery;
class Tu_session;

// A range of days between a voucher and the voucher that settles it; movements in the range
// report dcp_daycount (the first range that holds wins, none gives -1).
struct TCollectDayRang {
  int frmdaycount = 0;
  int todaycount = 0;
  int dcp_daycount = 0;
  int dcp_ccid = 0;
  double TotalPayment = 0;
};
using TCollectDayRangArr = std::vector<TCollectDayRang>;

bool CheckRangsHaveDayCount(const TCollectDayRangArr& ranges);
bool CheckRangsHaveCC(const TCollectDayRangArr& ranges);

struct TDelCollArgs {
  int DelId = 0;
  TCollectDayRangArr Ranges;
  bool AddBranchCondition = false;
  int ExceptBillId = 0;
  bool TotalOnly = false;
  bool SinceLastSettlement = false;
  int CurId = 1;
  TDateTime DateTo, DateFrom;  // 0: unbounded
};

// Closes the query, replaces its SQL by the collection statement and opens it. The split form
// stages the movements in the temporary table Matbal_TEMP, dropped after the query opened.
void DoDelCollReport(TQuery& qry, Tu_session& session, const TDelCollArgs& a);

}  // namespace quenda
