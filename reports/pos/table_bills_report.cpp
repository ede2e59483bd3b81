// Report 724: the restaurant's table bills, one row per point-of-sale bill served at a table,
// with the minutes the table was in use and its total, VAT, tax, discount and gift value in one
// currency.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/taxes/taxes.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/pos/pos_log_p.h"
#include "reports/pos/pos_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_table_bills {

struct TableBillsArgs {
  int Period = 9;
  TDateTime From, To, TimeFrom, TimeTo;  // 0: no bound
  int Currency = 1;
  int Item = 0, Class = 0, Waiter = 0, Client = 0, Branch = 0, User = 0;
  int PayType = 0;   // 0 all, 1 cash, other credit
  int Discount = 0;  // 0 all, 1 with, other without
  int Gift = 0;      // 0 all, 1 with, other without
  int FromBillTid = 0, ToBillTid = 0, TbCode = 0;
};

// 0 all, 1 with, 2 without.
TControlItems WithWithoutItems() { return TermItems({{181, 0}, {3901, 1}, {8176, 2}}, 0); }

void Build(Tu_session& session, TReportScript& script, TableBillsArgs a) {
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const TBc_StorFunctions& stor = StorFunctions(session);
  const std::string B = stor.GetPOsBilltblName(true);
  const std::string D = stor.GetPOsBillDettblName(true);
  const std::string T = stor.GetPOsAddTbName(true);
  const double rate = AccFunctions(session).GetCurEqual(a.Currency, Now());
  const auto converted = [&](const std::string& value) {
    return TDc_AccFunctions::CorrectFieldCurrency(value, B + ".cur_id", B + ".cur_equal", a.Currency, rate, true);
  };
  const std::string digits = std::to_string(Functions(session).GetRoundPriceDigits());
  const std::string price =
      session.user().CorrectPricePrivilage(false, false, false, false, false, "ut_equal", "bill_type", D);
  const std::string total = stor.CorrectBilltotalPrivilage(false, false, false, false, B);
  const auto lineSum = [&](const std::string& quantity) {
    return "sum((" + converted(price) + " / units1.Ut_Equal )*" + D + "." + quantity + "*BType_iO*-1)";
  };

  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add("   " + B + ".Bill_ID   ");
  sql.Add("   ," + B + ".Movement_Date   ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "btype_name"));
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "garcon_Name", "garcon_EName", "garcon_Name"));
  sql.Add("   ," + B + ".bill_tid");
  sql.Add(" ,  bill_cdatetime ");
  sql.Add(" , if(" + B + ".Pay_Type='Y'," + SqlQuotedStr(TermText(351)) + "," + SqlQuotedStr(TermText(2135)) +
          ") as pT");
  sql.Add(",tb.TB_Code");
  sql.Add(",concat(Ceil((UNIX_TIMESTAMP(ifnull(tb_Closedt,now())  ) - UNIX_TIMESTAMP( tb_opendt ))/60) ,' '," +
          SqlQuotedStr(TermText(759)) + ") as Use_Time");
  sql.Add("," + converted(total) + " as total");
  sql.Add("," + converted("bill_vatval") + " as BillVat");
  sql.Add(" ,ifnull(Round(" + lineSum("Amount") + "*discount_val *0.01," + digits + "),0) as bill_disc");
  sql.Add("," + converted("bill_taxVal") + " as BillTax");
  sql.Add(" ,ifnull(Round(" + lineSum("Mat_Gift") + "," + digits + "),0) as gift");
  sql.Add(" FROM ");
  sql.Add("   " + B + " ");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.Currency), "Currency_Bulletin");
  sql.Add(" inner join currency on (currency.cur_id=" + B + ".cur_id)");
  sql.Add(" INNER JOIN " + T + " ON (" + B + ".Bill_ID = " + T + ".Bill_id) ");
  sql.Add("   iNNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  sql.Add("   iNNER JOIN units units1 ON (units1.ut_id = " + D + ".unit_id)");
  sql.Add(" iNNER join tb on " + B + ".tb_id=tb.tb_id");
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  sql.Add("   left outer JOIN garcon ON (garcon.garcon_ID = " + T + ".garcon_id)  ");
  sql.Add("where " + B + ".bill_id>0");
  if (a.Item) sql.Add("And (process_material_id= " + std::to_string(a.Item) + ") ");
  if (a.Client) sql.Add(" And (" + B + ".Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.PayType == 1) sql.Add("and pay_type='Y'");
  else if (a.PayType != 0) sql.Add("and pay_type='N'");
  if (a.Discount == 1) sql.Add("and discount_val!=0");
  else if (a.Discount != 0) sql.Add("and discount_val=0");
  if (a.Gift == 1) sql.Add("and Mat_Gift!=0");
  else if (a.Gift != 0) sql.Add("and Mat_Gift=0");
  if (a.FromBillTid > 0) sql.Add(" And  bill_tid >= " + std::to_string(a.FromBillTid));
  if (a.ToBillTid > 0) sql.Add(" And  bill_tid <= " + std::to_string(a.ToBillTid));
  if (a.TbCode != 0) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.TbCode)));
  if (a.From.Value() > 0) sql.Add("And (" + B + ".Movement_Date >= " + SqlDateStr(a.From) + ")  ");
  if (a.To.Value() > 0) sql.Add("And (" + B + ".Movement_Date <= " + SqlDateStr(a.To) + ")  ");
  if (a.TimeFrom.Value() > 0) sql.Add("And (time(" + T + ".tb_opendt) >= " + SqlTimeStr(a.TimeFrom) + ")  ");
  if (a.TimeTo.Value() > 0) sql.Add("And (time(" + T + ".tb_opendt) <= " + SqlTimeStr(a.TimeTo) + ")  ");
  if (a.Class) AddClassCondition(session, sql, "process_material_id", std::to_string(a.Class));
  if (a.User) sql.Add("  AND(" + B + ".User_ID = " + std::to_string(a.User) + ")");
  if (a.Waiter) sql.Add(" and " + T + ".garcon_id = " + std::to_string(a.Waiter));
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  sql.Add("And " + D + ".per_level<= " + std::to_string(session.user().per_level));
  Functions(session).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  sql.Add("group by " + B + ".bill_id");
  sql.Add("order by " + B + ".bill_id");
  script.ResultTail();
  script.Run();
}

}  // namespace detail_table_bills

void GetSearchTablesBillReportParamSearch(Tu_session& session, TJsonHelper& json) {
  using detail_table_bills::WithWithoutItems;
  TReportForm f(session, json);
  const TDateTime now = Now();
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 6851, 4);
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = now});
  f.Period("frm_period", 5);
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, false, now, "", true, 20);
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, now, "", true, 20);
  f.EndGroup();
  f.Frame({.name = "F_Material", .caption = 52, .level = 30, .tag = 16, .defaultId = 0});
  f.Frame({.name = "F_Class", .caption = 53, .level = 30, .tag = 96, .defaultId = 0});
  f.Frame({.name = "F_Client", .caption = 134, .tag = 9, .defaultId = 0});
  f.Frame({.name = "frm_garson", .caption = 192, .level = 30, .tag = 39, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Category("TabOtherOptions", 143);
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = TermItems({{181, 0}, {351, 1}, {2135, 2}}), .selected = ""});
  f.Combo({.name = "Cb_Gift", .caption = 3004, .items = WithWithoutItems()});
  f.Combo({.name = "Cb_Discount", .caption = 613, .items = WithWithoutItems()});
  pos_log::BillTidGroup(f, 100);
  f.Int({.name = "Edt_Tbid", .caption = 184, .def = 0});
}

void GetSearchTablesBillReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper&) {
  const TBC_Options& o = session.Options();
  const TTaxes* taxes = o.Taxes();
  AddRefColumns(dest, {"bill_id"});
  AddReportColumns(dest, {
      {"tb_code", 1787, 1, true, 5},
      {"bill_tid", 176, 1, false},
      {"btype_name", 178, 1},
      {"Client_Name", 134, 1, false},
      {"garcon_Name", 192, 1, false},
      {"Movement_Date", 24, 4, true, 5},
      {"pT", 177, 1},
      {"Use_Time", 5645, 1},
      {"total", 3037, 3, true, 5},
      {"gift", 3004, 3},
      {"bill_disc", 613, 3},
      {"BillVat", 3748, 3, true, 100, TColFilter::Textbox, o.EnableVat},
      {"BillTax", 3745, 3, true, 100, TColFilter::Textbox, taxes != nullptr && taxes->Count() > 0},
  });
}

void DoSearchTablesBillReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  detail_table_bills::TableBillsArgs a;
  a.Period = p.Int("frm_period", 9);
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.Currency = p.Int("Frm_Currency", 1);
  a.TimeFrom = p.Date("Dtp_FrmTme", TDateTime());
  a.TimeTo = p.Date("Dtp_Totime", TDateTime());
  a.Item = p.Int("F_Material");
  a.Class = p.Int("F_Class");
  a.Waiter = p.Int("frm_garson");
  a.Client = p.Int("F_Client");
  a.Branch = p.Int("frm_bransh");
  a.User = p.Int("frm_users");
  a.PayType = p.Int("Cb_BillPayType");
  a.Discount = p.Int("Cb_Discount");
  a.Gift = p.Int("Cb_Gift");
  a.FromBillTid = static_cast<int>(p.Float("edt_FrmBillTid"));
  a.ToBillTid = static_cast<int>(p.Float("edt_ToBillTid"));
  a.TbCode = p.Int("Edt_Tbid");
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, GetSearchTablesBillReportColumnHeader)));
  detail_table_bills::Build(run.Session, script, a);
}

}  // namespace quenda
