// Report 871's unit; a source bill the user may not see leaves the bill columns empty without
// dropping the order.
#include "reports/stock/industry_order_report.h"

#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/stock/industry_order_report.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

void GetIndustryOrderReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  TStockFilterForm::Period(f);
  json.SetControlValue("DTP_From", Today());  // the form starts on today's orders
  f.Frame({.name = "F_Client", .caption = 134, .level = 30, .tag = 9, .defaultId = 0});
  // The values are those of State in the arguments, where -1 sets no condition. The captions 8349
  // and 6471 are also used for the orderstat column, so the filter and the list show the same
  // words.
  f.Combo({.name = "Cb_ItemsType", .caption = 4772, .items = TermItems({{181, -1}, {8349, 0}, {6471, 1}}, -1)});
  f.Int({.name = "Edt_BillTid", .caption = 176, .level = 5, .def = 0});
  f.Int({.name = "Edt_OrderTid", .caption = 3743, .level = 5, .def = 0});
}

void GetIndustryOrderReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"io_status", "io_id"});
  AddReportColumns(dest, {{"io_tid", 3743, 1, true, 5},
                          {"io_date", 24, 4, true, 5},
                          {"Client_Name", 134, 1, true, 5},
                          {"bill_tid", 176, 1, true, 5},
                          {"btype_name", 178, 1, true, 5},
                          {"orderstat", 4772, 1, true, 5}});
}

void GetIndustryOrderReport(TQuery& qry, Tu_session& session, const TIndustryOrderArgs& in, TReportOpen open) {
  // The arguments are const, so the period is worked out on local copies of the two dates.
  TDateTime from = in.From, to = in.To;
  SessionPeriodToDates(session, in.Period, from, to);
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  for (const char* line : {"SELECT ", "  io_id  ", "  ,io_tid  ", "  ,io_date  ", "  ,io_status  ", "  ,bill_tid  "})
    sql.Add(line);
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "btype_name"));
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  // Any status other than 1, NULL included, is shown with the caption for 0.
  sql.Add("  ,if(io_status=1," + SqlQuotedStr(TermText(6471)) + "," + SqlQuotedStr(TermText(8349)) + ") as orderstat ");
  sql.Add(" FROM  industry_order");
  // The visibility conditions sit in the join conditions: they empty the bill columns, never
  // drop an order.
  sql.Add("   left outer join  bill on (bill.bill_id=industry_order.io_OrginId) and (io_Orgin=1)");
  // These conditions attach to the ON clause just before them, so their place in the script
  // decides what they do. Below the WHERE line they would remove orders instead of emptying bill
  // columns.
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  AddBranchConditions(session, sql, "bill_brid", 0);
  sql.Add("   left outer JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID) ");
  Functions(session).AddBranshBill(&sql);
  sql.Add("   LEFT OUTER JOIN client ON (bill.Client_ID = client.Client_ID) ");
  // Gives WHERE a first condition, so that each optional filter below can start with "and".
  sql.Add("where io_id!=0");
  if (from.Value() > 0) sql.Add("And (io_date >= " + SqlDateStr(from) + ")  ");
  if (to.Value() > 0) sql.Add("And (io_date <= " + SqlDateStr(to) + ")  ");
  // The filter uses the client stored in the order and so also finds orders without a bill, while
  // the name shown comes from the bill's client.
  if (in.Client > 0) sql.Add("  AND(io_Client_ID = " + std::to_string(in.Client) + ")");
  // Being in the WHERE clause, this undoes the outer join: an order whose bill was not joined has
  // a NULL bill_tid and drops out, even if the number would fit.
  if (in.BillTid != 0) sql.Add(" and (io_Orgin=1) and  (bill.bill_tid = " + std::to_string(in.BillTid) + ")");
  if (in.OrderTid > 0) sql.Add("  AND(io_tid = " + std::to_string(in.OrderTid) + ")");
  if (in.State != -1) sql.Add("and io_status=" + std::to_string(in.State));
  sql.Add("order by io_tid");
  script.ResultTail();
  script.Run();
}

// The keys match the control names of the parameter form. The period falls back to 9, the same
// default as in TIndustryOrderArgs. No row needs work of its own, so the general HeaderFill does
// for the output.
void DoIndustryOrderReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TIndustryOrderArgs a;
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.Client = p.Int("F_Client");
  a.BillTid = p.Int("Edt_BillTid");
  a.OrderTid = p.Int("Edt_OrderTid");
  a.State = p.Int("Cb_ItemsType");
  a.Period = p.Int("frm_period", 9);
  GetIndustryOrderReport(run.Qry, run.Session, a,
                         OpenWithFill(run, HeaderFill(run, &GetIndustryOrderReportColumnHeader)));
}

}  // namespace quenda
