// Report 13, item balance: per item and the chosen keys, the quantity brought forward before a
// period, the period's ins and outs and the balance at its end, read from the bill lines (a line
// leaves its source store and enters its target store). The builder runs on its own for other
// reports (stock ageing, supplier profit): fill a TMatBalArgs and pass an open without
// procedures; the rows are there on return.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kMatBalReportId = 13;

// Values of the grouping list.
enum TMatBalGroup {
  mbItem = 0, mbClass = 1, mbStore = 2, mbUnit = 3, mbExpiry = 4, mbSerial = 5, mbColor = 6, mbSize = 7,
  mbSource = 8, mbPercent = 9, mbMeasure = 10, mbBranch = 11, mbSupplier = 12,
};

struct TMatBalArgs {
  // Items, Classes (one class), Store, Branch, attributes and supplier, Sections, Unit, the
  // reservation flags, CostCentre, Period, From, To, BillTypes ("" lets no bill qualify,
  // kAllBillTypes sets no condition), Client, ClientGroup, Delegate, ItemGroup, CustomConditions
  // (items).
  TStockFilters Filters;
  int Item = 0;
  bool By[13] = {};  // indexed by TMatBalGroup
  int QuantityKind = 0;  // 0 amount and gift, 1 amount, 2 gift
  int Show = 0;          // 0 all lines, 1 plain items only, 2 assembled items only
  bool Statistics = false, PeriodOnly = false, OpeningApart = false;
  std::string SerialNo, RefText;
  int CalcUnit = 0;
  double Length = 0, Width = 0, Height = 0;
  int LengthOp = 0, WidthOp = 0, HeightOp = 0;
  bool HideZero = false, HideNegative = false, ItemsWithoutMovement = false;
  int FirstBill = 0, LastBill = 0;
  std::string LineConditions;  // the bill lines' custom-field conditions
  bool GeneralConditions = true;
  int FromTransaction = 0;
  bool SingleResult = false;
};

void GetMatBalReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols);
void GetMatBalReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
std::string GetMatBalReportRtdParams();
TMatBalArgs ReadMatBalArgs(Tu_session& session, TJsonHelper& json);
void DoMatBalReport(TReportRun& run);
// Leaves unit_temp on the connection until the next run.
void GetMatBalReport(TQuery& qry, Tu_session& session, const TMatBalArgs& a, TReportOpen open);

}  // namespace quenda
