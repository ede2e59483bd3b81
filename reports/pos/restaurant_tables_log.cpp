#include "reports/pos/restaurant_tables_log_p.h"

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "reports/pos/pos_log_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

TResTableLogArgs ReadResTableLogArgs(const TReportParams& p) {
  TResTableLogArgs a;
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.Waiter = p.Int("frm_garson");
  a.Branch = p.Int("frm_bransh");
  a.User = p.Int("frm_users");
  a.TbCode = p.Int("Edt_Tbid");
  a.Admin = p.Int("frm_admin");
  a.Period = p.Int("frm_period", 9);
  return a;
}

void AddResTableLogForm(Tu_session& session, TJsonHelper& json, int tableLevel) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_garson", .caption = 192, .level = 30, .tag = 39, .defaultId = 0});
  f.Int({.name = "Edt_Tbid", .caption = 184, .level = tableLevel, .def = 0});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Frame({.name = "frm_admin", .caption = 1295, .tag = 73, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  pos_log::DateGroup(f, session.Options().AccFileStartDate.Value(), Now().Value(), 10);
}

void AddResTableLogConditions(Tu_session& session, SqlLines& sql, const TResTableLogArgs& a, const std::string& log) {
  if (a.TbCode != 0) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.TbCode)));
  if (a.From.Value() > 0) sql.Add("And (date(" + log + ".rml_datetime) >= " + SqlDateStr(a.From) + ")  ");
  if (a.To.Value() > 0) sql.Add("And (date(" + log + ".rml_datetime) <= " + SqlDateStr(a.To) + ")  ");
  if (a.User != 0) sql.Add("  AND(" + log + ".rml_userid = " + std::to_string(a.User) + ")");
  // The form offers the waiter: it filters on the waiter of the add row.
  if (a.Waiter != 0) sql.Add(" and " + log + ".rml_garsonid = " + std::to_string(a.Waiter));
  AddBranchConditions(session, sql, "sec_brid", a.Branch);
  if (a.Admin != 0) sql.Add("  AND(" + log + ".rml_adminid = " + std::to_string(a.Admin) + ")");
}

}  // namespace quenda
