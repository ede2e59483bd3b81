// Report 872: the kitchen print queue of the company, from the master database's job table.
#include <boost/json.hpp>
#include <string>

#include "common/datetime.h"
#include "common/sql_text.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/pos/pos_reports.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_kitchen_queue {

// A request travels from DoResturantPrinterMonitorReport, which reads the parameters into this
// struct, to GetResturantPrinterMonitorReport, which builds and runs the SQL. The fill step then
// turns each stored job into one JSON row. The parameter names read there must stay equal to the
// control names in the search form, and the row keys written by the fill must stay equal to the
// names in the column header. Part of each row comes from plain table columns and part from the
// JSON text in info_print_val, which is both searched in SQL and parsed afterwards.
struct QueueArgs {
  TDateTime From, To, TimeFrom, TimeTo;  // 0: no bound
  int Period = 9;
  int State = 0;  // 0 all, 1 waiting (0-2), 2 state 5, 3 printed or failed (3, 4)
  int BillTid = 0, Table = 0, User = 0, Waiter = 0;
};

// A job whose JSON member `name` holds `value`: the jobs are stored in their compact form, so a
// member reads "name":value with no blank.
std::string MemberLike(const char* name, const std::string& value) {
  // For bill_tid and "57" in quotes the pattern is %"bill_tid":"57"%. The value is placed as
  // given, so the caller must supply the quotes of a JSON string, or whatever ends a number.
  return "and info_print_val like " + SqlQuotedStr(std::string("%\"") + name + "\":" + value + "%") + " ";
}

void GetResturantPrinterMonitorReport(TQuery& qry, Tu_session& session, QueueArgs a, TReportOpen open) {
  // This comes before any SQL is written because the date conditions below read From and To from
  // the same struct.
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  const TBC_company* company = session.company();
  script.ResultHead();
  // info_print_adddt is split into a day and a time. Despite their names, the aliases
  // info_print_printdate and info_print_printtime hold when the job was added; the printing moment
  // is info_print_printdt.
  sql.Add("select info_print_billid,info_print_val,date(info_print_adddt) as info_print_printdate,"
          "time(info_print_adddt) as info_print_printtime,info_print_except,info_print_uuid,info_print_printstat,"
          "info_print_printdt from " +
          QuotedName(session.MasterDatabase()) + ".info_print ");
  // This opens the WHERE clause, so every optional condition below can start with "and".
  sql.Add("where info_print_id>0");
  // Without a company the condition asks for company 0 instead of being dropped, so the jobs of
  // other companies do not show.
  sql.Add("and info_print_compid=" + std::to_string(company ? company->Comp_Id : 0));
  // Comparing date() makes both bounds cover whole days: a job added at 23:50 on the To day is
  // still included.
  if (a.From.Value() > 0) sql.Add("and date(info_print_adddt)>=" + SqlDateStr(a.From));
  if (a.To.Value() > 0) sql.Add("and date(info_print_adddt)<=" + SqlDateStr(a.To));
  // The time bounds are tested apart from the date. Three days with 10:00 to 12:00 give those two
  // hours of each day, not one unbroken span.
  if (a.TimeFrom.Value() > 0) sql.Add("and time(info_print_adddt)>=" + SqlTimeStr(a.TimeFrom));
  if (a.TimeTo.Value() > 0) sql.Add("and time(info_print_adddt)<=" + SqlTimeStr(a.TimeTo));
  if (a.State == 1) sql.Add("and (info_print_printstat<=2)");
  if (a.State == 2) sql.Add("and (info_print_printstat=5)");
  // The outer brackets are needed: "and" binds tighter than "or", so without them state 4 would
  // bypass the conditions before it.
  if (a.State == 3) sql.Add("and ((info_print_printstat =3)or (info_print_printstat=4))");
  // The bill and table numbers are searched as JSON strings. The closing quote ends the value, so
  // 57 does not match 570.
  if (a.BillTid > 0) sql.Add(MemberLike("bill_tid", "\"" + std::to_string(a.BillTid) + "\""));
  if (a.Table > 0) sql.Add(MemberLike("tb_code", "\"" + std::to_string(a.Table) + "\""));
  // The user id is searched as a bare number, so the comma ends it: 12, does not match 123,. This
  // relies on another member following userid in the stored job.
  if (a.User > 0) sql.Add(MemberLike("userid", std::to_string(a.User) + ","));
  if (a.Waiter > 0) sql.Add("and info_print_garsonid = " + std::to_string(a.Waiter) + " ");
  sql.Add("order by info_print_id");
  script.ResultTail();
  script.Run();
}

// Gives a member as display text. A missing job, a missing member and a JSON null all become empty
// text; a string loses its quotes, and any other value is serialized, so the number 12 becomes
// "12".
std::string Member(const bj::object* job, const char* name) {
  if (!job) return "";
  const bj::value* v = job->if_contains(name);
  if (!v || v->is_null()) return "";
  return v->is_string() ? std::string(v->as_string()) : bj::serialize(*v);
}

void FillResturantPrinterMonitorReport(TQuery& q, bj::object& res, const TReportEnv& env) {
  const std::string& timeFormat = env.Dates().TimeFormat;
  for (q.First(); !q.Eof(); q.Next()) {
    bj::object& row = TJsonHelper::AddData(res);
    boost::system::error_code ec;
    // With an error code passed, bad JSON does not throw. The row is still written, with its four
    // job members empty.
    const bj::value job = bj::parse(q.FieldByName("info_print_val").AsString(), ec);
    // This points into job, so it is valid only within the current pass of the loop.
    const bj::object* members = !ec && job.is_object() ? &job.as_object() : nullptr;
    const int state = q.FieldByName("info_print_printstat").AsInteger();
    row["info_print_uuid"] = q.FieldByName("info_print_uuid").AsString();
    row["info_print_billid"] = q.FieldByName("info_print_billid").AsInteger();
    row["info_print_printstat"] = state;
    for (const char* name : {"printername", "name", "tb_code", "bill_tid"}) row[name] = Member(members, name);
    const TField date = q.FieldByName("info_print_printdate");
    // The row key info_print_adddt carries only the day here; the time of the same moment goes to
    // info_print_addTime. A null gives empty text, not a zero date.
    row["info_print_adddt"] = date.IsNull() ? std::string() : env.DateToStr(date.AsDateTime());
    const TField added = q.FieldByName("info_print_printtime");
    row["info_print_addTime"] = added.IsNull() ? std::string() : FormatDateTime(timeFormat, added.AsDateTime());
    const TField printed = q.FieldByName("info_print_printdt");
    row["info_print_printdt"] = printed.IsNull() ? std::string() : FormatDateTime(timeFormat, printed.AsDateTime());
    // The error text is passed on only for state 4, so text kept on a job in another state is not
    // shown.
    row["info_print_except"] = state == 4 ? q.FieldByName("info_print_except").AsString() : std::string();
  }
}

}  // namespace detail_kitchen_queue

void GetResturantPrinterMonitorReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TDateTime now = Now();
  f.Category("TabSheet1", 133);
  // The second number of each pair is the value sent back, and it must match the State tests in
  // the query.
  f.Combo({.name = "Cb_Printstat", .caption = 2594, .items = TermItems({{181, 0}, {7507, 1}, {221, 2}, {4052, 3}}, 0)});
  // The start defaults to two hours ago: 120 / 1440 of a day, about 0.083. The decimal point in
  // 120.0 matters, since integer division would give 0.
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, true, now.AddDays(-120.0 / (24 * 60)));
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, now);
  f.Category("PageAdvancedOptions", 189);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.Frame({.name = "frm_garson", .caption = 192, .tag = 39});
  f.Int({.name = "Edt_Tbid", .caption = 184, .def = 0});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .def = 0});
  f.Group("GroupBox1", 24, 4);
  json.AddType_Date("DTP_From", TermText(25), true, true, Today());
  json.AddType_Date("DTP_To", TermText(26), true, false, Today());
  f.Period("frm_period", 100);
  f.EndGroup();
}

void GetResturantPrinterMonitorReportColumnHeader(Tu_session&, bj::object& dest, TJsonHelper&) {
  constexpr auto kText = TColFilter::Textbox;
  constexpr auto kNone = TColFilter::None;
  AddRefColumns(dest, {"info_print_uuid", "info_print_billid", "info_print_printstat"});
  AddReportColumns(dest, {
      {"printername", 2209, 1, true, 100, kNone},
      {"name", 60, 1, true, 100, kText},
      {"tb_code", 1787, 1, true, 100, kText},
      {"bill_tid", 176, 1, true, 100, kText},
      {"info_print_adddt", 24, 4, true, 100, kText},
      {"info_print_addTime", 4465, 1, true, 100, kText},
      {"info_print_printdt", 3724, 1, true, 100, kText},
      {"info_print_except", 2594, 1, true, 100, kNone},
  });
}

void DoResturantPrinterMonitorReport(TReportRun& run) {
  using namespace detail_kitchen_queue;
  const TReportParams p(run.Session, run.Json);
  QueueArgs a;
  a.From = p.Date("DTP_From", Today());
  a.To = p.Date("DTP_To", Today());
  a.TimeFrom = p.Date("Dtp_FrmTme", TDateTime());
  a.TimeTo = p.Date("Dtp_Totime", TDateTime());
  a.State = p.Int("Cb_Printstat");
  a.BillTid = p.Int("suiNumberEdit2");
  a.Table = p.Int("Edt_Tbid");
  a.User = p.Int("frm_users");
  a.Waiter = p.Int("frm_garson");
  a.Period = p.Int("frm_period", 9);
  bj::object header;
  // When run.res is not set the header stays empty, and the copy loop in the fill then adds
  // nothing.
  if (run.res) GetResturantPrinterMonitorReportColumnHeader(run.Session, header, run.Json);
  const TReportEnv env(run.Session, run.Output);
  // The lambda owns the header and its own env, so it does not depend on the locals of this
  // function. The header is copied, not moved, into each result, ahead of the rows.
  TFillPro fill = [header = std::move(header), env](TQuery& q, bj::object& res) {
    for (const auto& [key, value] : header) res[key] = value;
    FillResturantPrinterMonitorReport(q, res, env);
  };
  GetResturantPrinterMonitorReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
