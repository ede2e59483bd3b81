#include <cmath>
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_control.h"
#include "helpers/functions/functions.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "reports/pos/pos_log_p.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda::pos_log {

std::string InCurrency(const std::string& value, const std::string& curId, const std::string& curRate, int currency,
                       double rate) {
  return TDc_AccFunctions::CorrectFieldCurrency(value, curId, curRate, currency, rate, true, "");
}

double RateNow(Tu_session& session, int currency) {
  return currency <= 1 ? 1.0 : AccFunctions(session).GetCurEqual(currency, Now());
}

std::string InCurrencyOrBasic(const std::string& value, const std::string& bill, int currency, double rate) {
  return InCurrency(value, "ifnull(" + bill + ".cur_id,1)", "ifnull(" + bill + ".cur_equal,1)", currency, rate);
}

int WholeNumber(const TReportParams& p, const std::string& name) {
  return static_cast<int>(std::trunc(p.Float(name)));
}

void DateGroup(TReportForm& f, double fromDefault, double toDefault, int dateLevel) {
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .level = dateLevel, .def = TDateTime(fromDefault)});
  f.Date({.name = "DTP_To", .caption = 26, .level = dateLevel, .def = TDateTime(toDefault)});
  f.Period("frm_period", 5);
  f.EndGroup();
}

void BillTidGroup(TReportForm& f, int level) {
  f.Group("RzPanel3", 0, 3);
  f.Int({.name = "edt_FrmBillTid", .caption = 2843, .level = level, .def = 0});
  f.Int({.name = "edt_ToBillTid", .caption = 2842, .level = level, .def = 0});
  f.EndGroup();
}

void AddUserNames(SqlLines& sql) {
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(" ,user_permissions2.Name as admin ");
}

std::string BranchNameOrNone(const Tu_session& session, const std::string& alias) {
  return ",ifnull(" + LangExpr(session, "br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) + ") as " + alias;
}

std::string BillTotal(const Tu_session& session, const std::string& table) {
  return StorFunctions(session).CorrectBilltotalPrivilage(false, false, false, false, table);
}

void SalesBillTypePages(TReportForm& f) {
  f.Category("PageSourcesOptions", 141);
  f.MultiCombo({.name = "Frm_Bills", .caption = 41, .items = FillDocTypeCheckList(f.Session(), dtkSellBill),
                .withFilter = true, .style = 1});
  f.Category("TabOtherOptions", 143);
  BillTidGroup(f, 100);
}

void AddChosenBillTypes(SqlLines& sql, const std::string& table, const std::string& list) {
  sql.Add("  AND(" + table + ".Bill_Type_ID in " + (list.empty() ? std::string("('')") : list) + ")");
}

void AddPosBillJoins(SqlLines& sql, const std::string& bill, int currency) {
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, bill + ".Movement_Date", std::to_string(currency), "Currency_Bulletin");
  sql.Add("   LEFT OUTER JOIN client ON (" + bill + ".Client_ID = client.Client_ID) ");
  sql.Add("left outer join  comp_branchs on (" + bill + ".bill_brid=comp_branchs.br_id)");
  sql.Add("left outer JOIN pos ON (pos.id = " + bill + ".pos_id) ");
}

void AddPosBillFilters(SqlLines& sql, const std::string& bill, const TPosBillFilters& f) {
  if (f.FrmBillTid > 0) sql.Add(" And  " + bill + ".bill_tid >= " + std::to_string(f.FrmBillTid));
  if (f.ToBillTid > 0) sql.Add(" And  " + bill + ".bill_tid <= " + std::to_string(f.ToBillTid));
  if (f.Pos != 0) sql.Add(" And  " + bill + ".pos_id = " + std::to_string(f.Pos));
  if (f.From.Value() > 0) sql.Add("And (" + bill + ".Movement_Date >= " + SqlDateStr(f.From) + ")  ");
  if (f.To.Value() > 0) sql.Add("And (" + bill + ".Movement_Date <= " + SqlDateStr(f.To) + ")  ");
  if (f.User != 0) sql.Add("  AND(" + bill + ".User_ID = " + std::to_string(f.User) + ")");
}

void ReadPosBillFilters(const TReportParams& p, TPosBillFilters& f, int& period) {
  f.From = p.FromDate("DTP_From");
  f.To = p.ToDate("DTP_To");
  f.User = p.Int("frm_users");
  f.FrmBillTid = WholeNumber(p, "edt_FrmBillTid");
  f.ToBillTid = WholeNumber(p, "edt_ToBillTid");
  f.Pos = p.Int("frm_pos");
  period = p.Int("frm_period", 9);
}

}  // namespace quenda::pos_log
