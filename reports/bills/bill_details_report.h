// Report 201, the bill lines: the lines of the bills that pass the search filters with item,
// quantity, gift, unit, price, discount, addition, VAT and net total; optionally a bill row
// above each bill's lines carrying its sums, merged lines of one item, unit and price, and
// purchases shown negative. Beside the rows: one secondary row per bill (cash and credit
// amounts) and the totals of amount and VAT.
//
// Callers may rely on: every value of the form reaches SQL as an integer, a date literal or a
// quoted text; id lists are rebuilt from their integers.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kBillDetailsReportId = 201;

struct TBillDetailsArgs {
  int CurId = 1;
  TDateTime From, To;  // 0: no bound
  int Period = 9;
  int Class = 0;
  int Store = 0, FromStore = 0, ToStore = 0;
  int Client = 0, Waiter = 0, Driver = 0, User = 0;
  int CostCentre = 0;
  int BillTid = 0;
  int Delegate = 0, ClientGroup = 0;
  std::string Reference, Notes;
  std::string BillCustomConditions, LineCustomConditions;
  int Account = 0;  // bills whose vouchers move the account
  IntArray Items;
  int PayType = 0;  // 0 all, 1 cash, 2 credit
  int PayMethod = 0;
  int OrderType = -1;
  bool WithVoucher = false, WithoutVoucher = false;
  bool GroupSn = false;  // merge the lines of one item, unit and price
  int Branch = 0, ToBranch = 0;
  std::string BillTypes;  // "(" ids ")" or "" (no bill qualifies)
  int Source = 0;         // 1 point-of-sale bills
  bool NoStoreEffect = false, NoBond = false;
  int StoreState = 0, VoucherState = 0;  // 0 all, 1 posted, 2 not posted
  // colour, size, source, percent, chemical, note, maker: ids and texts; supplier
  int AttrIds[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string AttrTexts[7];
  int Supplier = 0;
};

void GetBillDetailsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetBillDetailsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoBillDetailsReport(TReportRun& run);
void GetBillDetailsReport(TQuery& qry, Tu_session& session, const TBillDetailsArgs& a, TReportOpen open);

}  // namespace quenda
