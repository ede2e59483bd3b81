// Report 14, the item movement card: every stock movement of the chosen items in date order with
// the quantities in and out, their prices and a running balance that starts again for each item
// and each combination of the keys the company keeps costs apart by (store, sections,
// specifications, cost centre, branch). On request the movements before the first date fold
// into one opening-balance row per key combination.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "common/datetime.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kMaterialMovementReportId = 14;

// "Cb_GiftMat": which quantity moves the balance.
enum TMovementGift : int { mgAll = 0, mgQuantityOnly = 1, mgGiftOnly = 2 };

struct TMaterialMovementArgs {
  // Items (the lookup and "F_MultiSelect1"), Classes, Store, Branch, the attributes, Supplier,
  // Sections, Unit ("CB_Ut"), the reservation choices, CostCentre, Period (0 by default), the
  // dates, BillTypes ("" or kAllBillTypes: no condition), Client, ClientGroup, Delegate, Currency.
  TStockFilters Filters;
  std::string Clients;  // "(" ids ")" of the client lookups, or ""
  int ToBranch = 0;
  bool StatisticsUnit = false, CostPrices = true, NonStoreMoves = false, PastBalance = false, GroupBySerial = false;
  int Gift = mgAll;
  int CalcUnit = 0;
  double Length = 0, Width = 0, Height = 0;
  int LengthOp = 0, WidthOp = 0, HeightOp = 0;  // 0 "=", 1 "!=", 2 ">", 3 ">=", 4 "<", 5 "<="
  double PriceFrom = 0, PriceTo = 0;
  std::string Note;
  int NoteMode = 0;  // 0 contains, 1 does not contain, 2 equals
  std::string Serial, Ref, RefNo;
  TDateTime ExpiryDate;
  int FirstBill = 0;
};

void GetMaterialMovementReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMaterialMovementReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMaterialMovementReport(TReportRun& run);
void GetMaterialMovementReport(TQuery& qry, Tu_session& session, const TMaterialMovementArgs& a, TReportOpen open);

}  // namespace quenda
