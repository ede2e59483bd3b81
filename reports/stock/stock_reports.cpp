#include "reports/stock/stock_reports.h"

#include <boost/json.hpp>

#include "agent/common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/mat_group_balance_report.h"
#include "reports/stock/mat_stat_report.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/session.h"

namespace quenda {

std::string StoreMovedItems(Tu_session& session, int store) {
  TQuery q(&session.Connection());
  SqlLines& sql = q.SQL();
  for (const char* line : {"SELECT ", "  distinct(bill_detail.Process_Material_ID) as Mid", "FROM",
                           "  Storage,bill_detail", "  INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
                           "where", "     ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR",
                           "     (Bill_detail.Store_TO_ID = Storage.Storage_ID)) "})
    sql.Add(line);
  AddBranchConditions(session, sql, "bill_brid", 0);
  sql.Add("and (Storage.Storage_ID IN " + StoreWithSons(session, store) + ") ");
  // The level condition needs the item row; the report's own SELECT applies it.
  Functions(session).AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  q.Open();
  std::string ids;
  for (q.First(); !q.Eof(); q.Next())
    ids += (ids.empty() ? "" : ",") + std::to_string(q.FieldByName("Mid").AsInteger());
  // A quoted quote equals no item id above 0.
  return "(" + (ids.empty() ? SqlQuotedStr("'", true) : ids) + ")";
}

void AddVisibleItemConditions(Tu_session& session, SqlLines& sql) {
  TBc_Functions& f = Functions(session);
  f.AddGeneralClassCondtions(&sql, "material_class.Material_Class_ID", true);
  f.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
}

TReportOpen StockReportOpen(const TReportRun& run, TStockReportHeader header) {
  boost::json::object columns;
  if (run.res) header(run.Session, columns, run.Json);
  return OpenWithFill(run, TReportFill(run, std::move(columns)));
}

namespace {

void RegisterStockUnit(int repid, void (*run)(TReportRun&), TStockReportHeader header,
                       void (*form)(Tu_session&, TJsonHelper&)) {
  TReportUnit unit;
  unit.Do = run;
  unit.ColumnHeader = [header](Tu_session& s, boost::json::object& columns, TJsonHelper& json, const TReportCall&) {
    header(s, columns, json);
  };
  unit.ParamSearch = [form](Tu_session& s, TJsonHelper& json, const TReportCall&) { form(s, json); };
  RegisterReportUnit(repid, std::move(unit));
}

}  // namespace

void RegisterStockReports() {
  RegisterStockUnit(kAlternativeItemsReportId, DoAlternativeItemsReport, GetAlternativeItemsReportColumnHeader,
                    GetAlternativeItemsReportParamSearch);
  RegisterStockUnit(kBranchPriceListReportId, DoBranchPriceListReport, GetBranchPriceListReportColumnHeader,
                    GetBranchPriceListReportParamSearch);
  RegisterStockUnit(kExpireMaterialReportId, DoExpireMaterialReport, GetExpireMaterialReportColumnHeader,
                    GetExpireMaterialReportParamSearch);
  RegisterStockUnit(kMatStatReportId, DoMatStatReport, GetMatStatReportColumnHeader, GetMatStatReportParamSearch);
  RegisterStockUnit(kMatGroupBalanceReportId, DoMatGroupBalanceReport, GetMatGroupBalanceReportColumnHeader,
                    [](Tu_session& s, TJsonHelper& json) { GetMatGroupBalanceReportParamSearch(s, json, false); });
}

}  // namespace quenda
