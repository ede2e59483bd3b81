/*
 * Connects the stock reports to the report frame and holds the small SQL and form helpers they
 * share. RegisterStockReports ties a report id to the functions that fill the report, describe its
 * columns and build its parameter form, and it hands two groups of units over to their own
 * registration calls. The helpers work in two ways: some append lines to SQL or controls to a form
 * that the caller has begun, others return a bracketed id list for the caller to place after "in".
 * StoreMovedItems runs its own query on the session's connection, so its list is fixed before the
 * report's SQL uses it.
 */
#include "reports/stock/stock_reports.h"

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/industry_order_report.h"
#include "reports/stock/mat_bal_report.h"
#include "reports/stock/mat_group_balance_report.h"
#include "reports/stock/mat_stat_report.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/mat_statics_report.h"
#include "reports/stock/mat_wins_report.h"
#include "reports/stock/ref_bills_report.h"
#include "reports/stock/sn_material_report.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/stock/turnover_reports.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

void AddLineStoreBillColumns(const Tu_session& session, SqlLines& sql) {
  // These lines begin with a comma, so the caller's SELECT needs an item before them, and Storage,
  // Bill and the bill-type table must be joined under these names.
  sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add("      ,Bill.Bill_ID");
  sql.Add("      ,Bill.Movement_Date");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
}

// Storage is listed beside the bill lines without a join condition; the OR in the where clause
// ties them, so an item counts whether a line took it out of a store or brought it in.
std::string StoreMovedItems(Tu_session& session, int store) {
  TQuery q(&session.Connection());
  SqlLines& sql = q.SQL();
  for (const char* line : {"SELECT ", "  distinct(bill_detail.Process_Material_ID) as Mid", "FROM",
                           "  Storage,bill_detail", "  INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
                           "where", "     ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR",
                           "     (Bill_detail.Store_TO_ID = Storage.Storage_ID)) "})
    sql.Add(line);
  AddBranchConditions(session, sql, "bill_brid", 0);
  // A line that moves goods from store 3 to store 5 matches two Storage rows, and one of them
  // inside the list is enough to keep the item. The distinct then folds repeats.
  sql.Add("and (Storage.Storage_ID IN " + StoreWithSons(session, store) + ") ");
  // The level condition needs the item row; the report's own SELECT applies it.
  Functions(session).AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  q.Open();
  // Ids are joined as integers, so items 4 and 9 give "(4,9)". Without rows the text stays empty
  // and the quoted fallback takes its place, because "in ()" is a syntax error.
  std::string ids;
  for (q.First(); !q.Eof(); q.Next())
    ids += (ids.empty() ? "" : ",") + std::to_string(q.FieldByName("Mid").AsInteger());
  // A quoted quote equals no item id above 0.
  return "(" + (ids.empty() ? SqlQuotedStr("'", true) : ids) + ")";
}

// The static object is built on the first call and lives until the program ends, so the c_str()
// pointers AddFramItemClassStore takes from it stay valid. Names not set here keep the defaults of
// TStockFilterNames.
const TStockFilterNames& FramFilterNames() {
  static const TStockFilterNames names{.Item = "Fram_Mat", .Store = "Fram_Store"};
  return names;
}

// The control names come from FramFilterNames, so a report that reads this page must use the same
// names to find the values.
void AddFramItemClassStore(TReportForm& f) {
  const TStockFilterNames& n = FramFilterNames();
  f.Category("TabSheet1", 133);
  f.Frame({.name = n.Item.c_str(), .caption = 52, .level = 20, .tag = 16, .multi = true});
  f.Frame({.name = n.Class.c_str(), .caption = 53, .level = 10, .tag = 96, .multi = true});
  TStockFilterForm::Store(f, n, 1);
}

// The column names are fixed, so the caller's SELECT must have material_class and material joined
// without aliases, and its where clause must be open already.
void AddVisibleItemConditions(Tu_session& session, SqlLines& sql) {
  TBc_Functions& f = Functions(session);
  f.AddGeneralClassCondtions(&sql, "material_class.Material_Class_ID", true);
  f.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
}

// The classes are first widened to their sub-classes, and that bracketed list is then turned into
// items. Callers must test for the empty result, which means no restriction, before writing "in".
std::string ClassItemList(Tu_session& session, const std::string& classes) {
  if (classes.empty()) return "";
  TBc_StorFunctions& stor = StorFunctions(session);
  return stor.GetProMAterialClass("(" + stor.GetSubClassForClasslist(classes) + ")", true);
}

// Reports whose functions fit the plain signatures pass them directly. A TReportUnit is used where
// the form depends on the call or the report has saved parameters; its members must be named in
// their declared order.
void RegisterStockReports() {
  RegisterReportUnit(kAlternativeItemsReportId, DoAlternativeItemsReport, GetAlternativeItemsReportColumnHeader,
                    GetAlternativeItemsReportParamSearch);
  RegisterReportUnit(kBranchPriceListReportId, DoBranchPriceListReport, GetBranchPriceListReportColumnHeader,
                    GetBranchPriceListReportParamSearch);
  RegisterReportUnit(kExpireMaterialReportId, DoExpireMaterialReport, GetExpireMaterialReportColumnHeader,
                    GetExpireMaterialReportParamSearch);
  RegisterReportUnit(kMatStatReportId, DoMatStatReport, GetMatStatReportColumnHeader, GetMatStatReportParamSearch);
  // The form function takes a third argument that the frame does not supply, so the lambda fixes
  // it to false.
  RegisterReportUnit(kMatGroupBalanceReportId, DoMatGroupBalanceReport, GetMatGroupBalanceReportColumnHeader,
                    [](Tu_session& s, TJsonHelper& json) { GetMatGroupBalanceReportParamSearch(s, json, false); });
  // Item profit, movement statistics, manufacturing orders, serial numbers. The profit form hides
  // the row-shaping controls for single values, and the report can be saved.
  RegisterReportUnit(kMatWinsReportId,
                     TReportUnit{.Do = DoMatWinsReport,
                                 .ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& json,
                                                    const TReportCall&) { GetMatWinsReportColumnHeader(s, header, json); },
                                 .ParamSearch = [](Tu_session& s, TJsonHelper& json, const TReportCall& call) {
                                   // The form needs the call's OneValueControls, while the column
                                   // header above does not depend on the call and drops it.
                                   GetMatWinsReportParamSearch(s, json, call.OneValueControls);
                                 },
                                 .RtdParams = GetMatWinsReportRtdParams});
  RegisterReportUnit(kMatStaticsReportId, DoMatStaticsReport, GetMatStaticsReportColumnHeader,
                     GetMatStaticsReportParamSearch);
  RegisterReportUnit(kIndustryOrderReportId, DoIndustryOrderReport, GetIndustryOrderReportColumnHeader,
                     GetIndustryOrderReportParamSearch);
  RegisterReportUnit(kSnMaterialReportId, DoSN_MaterialReport, GetSN_MaterialReportColumnHeader,
                     GetSN_MaterialReportParamSearch);
  // Negative output, item comparison, item list, price changes, most active items.
  RegisterItemActivityReports();
  // Item balance and stock valuation; their single-value forms hide the row-shaping controls.
  RegisterReportUnit(kMatBalReportId,
                     TReportUnit{.Do = DoMatBalReport,
                                 .ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& json,
                                                    const TReportCall&) { GetMatBalReportColumnHeader(s, header, json); },
                                 .ParamSearch = [](Tu_session& s, TJsonHelper& json, const TReportCall& call) {
                                   GetMatBalReportParamSearch(s, json, call.OneValueControls);
                                 },
                                 .RtdParams = GetMatBalReportRtdParams});
  RegisterReportUnit(kStockValuationReportId,
                     TReportUnit{.Do = DoLastPerMatReport,
                                 .ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& json,
                                                    const TReportCall&) {
                                   GetLastPerMatReportColumnHeader(s, header, json);
                                 },
                                 .ParamSearch = [](Tu_session& s, TJsonHelper& json, const TReportCall& call) {
                                   GetLastPerMatReportParamSearch(s, json, call.OneValueControls);
                                 },
                                 .RtdParams = GetLastPerMatReportRtdParams});
  // Follow-up documents: no saved parameters, no single result.
  RegisterReportUnit(kRefBillsReportId, DoRefBillsReport, GetRefBillsReportColumnHeader,
                     GetRefBillsReportParamSearch);
  // Stock turnover and purchase planning.
  RegisterTurnoverReports();
}

}  // namespace quenda
