// Report 509, the sales analysis: bill lines summed into quantities in and out and their values
// at the bills' prices, the cost price or a chosen price kind, for any combination of grouping
// choices, optionally split into repeating periods, with the payment breakdowns of the same bills
// in two further queries on request.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kSalesReportId = 509;

// The grouping choices of "ch_GroupBy" (item values).
enum TSalesGroup : int {
  sgItem = 0, sgPrice = 1, sgClass = 2, sgBillType = 3, sgBranch = 4, sgClient = 5, sgRegion = 6, sgCountry = 7,
  sgStreet = 8, sgCity = 9, sgClientGroup = 10, sgDelegate = 11, sgDelegateGroup = 12, sgDriver = 13, sgStore = 14,
  sgColor = 15, sgSize = 16, sgSource = 17, sgPercent = 18, sgUnit = 19, sgAccountType = 20, sgOperation = 21,
  sgPos = 22, sgSupplier = 23, sgUser = 24, sgWaiter = 25, sgCostCentre = 26, sgBill = 27, sgInsurance = 28,
  sgCount = 29
};

struct TSalesReportArgs {
  bool Group[sgCount] = {};
  IntArray CustomGroups;  // the bill card's custom fields chosen as keys (definition ids)
  std::string Items;      // "(" ids ")" or ""
  std::string BillTypes;  // "(" ids ")"; "" selects no bill
  StrArray Sections;      // six texts
  std::string ItemConditions, ClientConditions, BillConditions;  // custom-field filters
  TDateTime From, To, FromTime, ToTime;  // a time of 0 sets no bound
  int Currency = 0, Period = 0, Class = 0, Store = 0, Branch = 0, ItemGroup = 0, User = 0;
  int Gift = 0;     // 0 all lines, 1 with a quantity, 2 with a gift
  int PayType = 0;  // 0 all, 1 cash, 2 deferred
  int Client = 0, ClientAccount = 0, ClientGroup = 0;
  std::string Street, Region, City, Country, ZipCode;
  bool WithoutClientAccounts = true;
  int Delegate = 0, DelegateGroup = 0, CostCentre = 0;
  int PriceKind = -1;  // -1: the bills' own prices
  bool CostPrices = true;
  int AttrIds[7] = {};
  std::string AttrTexts[7];
  int Supplier = 0;
  std::string Note;
  int NoteMode = 0;
  bool ClassLevel = false;
  int Level = 1;
  int Pos = 0;
  bool NonStoreMoves = false, ByPeriod = false;
  int EveryKind = 0, Every = 0;
  bool Payments = false;
  int OperationKind = 0;  // -1 all
  int StoreTransfer = 0, AccountTransfer = 0;
  int Unit = 1;
  int Source = 0;  // 0 bills, 1 point-of-sale bills
  int Insurance = 0;
};

void GetSalesReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols);
void GetSalesReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
std::string GetSalesReportRtdParams();
void DoSalesReport(TReportRun& run);
// `credit` and `cash` (may be null) receive the payment breakdowns when a.Payments is set.
void GetSalesReport(TQuery& qry, TQuery* credit, TQuery* cash, Tu_session& session, const TSalesReportArgs& a,
                    TReportOpen open);

}  // namespace quenda
