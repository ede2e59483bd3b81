// Report 853: the discounted lines of point-of-sale bills, one row per line with its price,
// discount per unit, percent, quantity and line discount, the offers that gave the discount and
// the supervisor who allowed a manual one.
#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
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

namespace detail_pos_items_discounts {

struct ItemsDiscountArgs {
  std::string BillTypes;  // "(ids)"; empty: no rows
  pos_log::TPosBillFilters F;
  int Period = 9;
  int Currency = 1, Offer = 0, Branch = 0, Admin = 0;
};

// The specification kinds in their order, with the columns the client shows them in.
constexpr const char* kSpecColumns[4][2] = {
    {"Mcolor", "col_matColor"}, {"Msize", "col_matSize"}, {"MSource", "col_matSource"}, {"MPercent", "col_matPercent"}};

void Build(Tu_session& session, TReportScript& script, ItemsDiscountArgs a) {
  SessionPeriodToDates(session, a.Period, a.F.From, a.F.To);
  SqlLines& sql = script.SQL();
  const TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const TBC_Options& o = session.Options();
  const std::string B = stor.GetPOsBilltblName(true);
  const std::string D = stor.GetPOsBillDettblName(true);
  const std::string DS = stor.GetPOsBillDiscountstblName(true);
  const double rate = pos_log::RateNow(session, a.Currency);
  const auto conv = [&](const std::string& v) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.Currency, rate, v, B + ".cur_id", B + ".cur_Equal", "");
  };
  const std::string xd = fn.GetRoundPRiceExtraDigits();
  const std::string sign = pos_log::kOutgoingSign;
  const std::string discount = stor.GetBillItemDiscount(false, false, true, "", true, D);
  // The rounded price, signed discount and signed quantity, written out where a later column
  // uses them (no user variables: their order of evaluation inside a row is not promised).
  const std::string price =
      "round(" + conv(session.user().CorrectPricePrivilage(false, false, false, true, false, "ut_equal", "bill_type", D)) +
      "," + xd + ")";
  const std::string disc = "round(" + sign + "* " + conv(discount) + "," + xd + ")";
  const std::string qty = sign + "*((" + D + ".Amount+" + D + ".Mat_Gift) / units.Ut_Equal)";
  const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};

  script.ResultHead();
  std::string outer = " SELECT  x.*, group_concat(distinct(poffer_name)) as poffer_name";
  for (int k = 0; k < 4; ++k)
    if (specOn[k]) outer += std::string(", x.") + kSpecColumns[k][0] + " as " + kSpecColumns[k][1];
  sql.Add(outer + " from (");
  sql.Add(" SELECT  ");
  sql.Add(B + ".Bill_ID   ");
  sql.Add("   ," + B + ".Movement_Date   ");
  sql.Add("   ,round(" + conv(stor.CorrectBilltotalPrivilage(false, false, false, false, B)) + "," + xd + ") as total ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("      ," + price + " as Mprice");
  sql.Add("      ," + disc + " as MDiscount");
  sql.Add("," + qty + " as Amount");
  sql.Add("      ," + sign + "*" + disc + "*(" + qty + ") as RowDiscount");
  sql.Add("      ,round((" + disc + "*100)/" + price + "," + std::to_string(fn.GetRoundPriceDigits()) +
          ") as MDiscountper");
  sql.Add("," + D + ".process_material_id");
  sql.Add("," + D + ".Bill_Detail_ID");
  sql.Add("," + B + ".bill_tid");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add(",Material_Code");
  sql.Add(",units.ut_name");
  for (int k = 0; k < 4; ++k)
    if (specOn[k]) AddMatSpecSelectFieldsToSql(true, session.lang_id(), sql, k);
  pos_log::AddUserNames(sql);
  sql.Add(pos_log::BranchNameOrNone(session, "br_name"));
  sql.Add("," + LangName(session, "POS_Name", "POS_EName", "POS_Name"));
  sql.Add(" FROM ");
  sql.Add(B);
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=" + B + ".User_ID");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   iNNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  sql.Add("   iNNER JOIN material ON (material.material_id = " + D + ".process_material_id)");
  sql.Add("  INNER join units on (" + D + ".Unit_ID=  units.Ut_Id)");
  pos_log::AddPosBillJoins(sql, B, a.Currency);
  // The supervisor who allowed the bill's manual discount (permission 821) within the dates.
  sql.Add("left outer join (select * from pos_activitylog where");
  sql.Add("   pml_recordtype=6 and pml_matid=821");
  if (a.F.From.Value() > 0) sql.Add("And (date(pml_datetime) >= " + SqlDateStr(a.F.From) + ")  ");
  if (a.F.To.Value() > 0) sql.Add("And (date(pml_datetime) <= " + SqlDateStr(a.F.To) + ")  ");
  sql.Add(" group by pml_bill_uuid) as posact on (posact.pml_bill_uuid=" + B + ".bill_uuid)");
  for (int k = 0; k < 4; ++k)
    if (specOn[k])
      AddMatSpecJoinsToSql(true, sql, D + ".bd_colorid", D + ".bd_sizeid", D + ".bd_Sourceid", D + ".bd_percentid", k);
  sql.Add(" left outer join user_permissions user_permissions2 on user_permissions2.User_Permissions_ID=posact.pml_adminid");
  sql.Add(" WHERE ");
  sql.Add(" (round(" + discount + "," + xd + ")>0)");
  pos_log::AddChosenBillTypes(sql, B, a.BillTypes);
  if (a.Offer > 0)
    sql.Add("and " + B + ".bill_id in (select bd_bill_id from " + DS + " where bd_orgin=1 and bd_orgin_Id=" +
            std::to_string(a.Offer) + "  group by bd_bill_id)  ");
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  pos_log::AddPosBillFilters(sql, B, a.F);
  if (a.Admin != 0) sql.Add("  AND(pml_adminid = " + std::to_string(a.Admin) + ")");
  sql.Add("ORDER BY " + B + ".Bill_ID,bill_detail_id");
  sql.Add(") as x ");
  // The offer discounts of the line and of the whole bill.
  sql.Add("left outer JOIN " + DS + " ON ((" + DS + ".bd_bill_id = x.bill_id) and  ((" + DS +
          ".bd_bill_details_id =Bill_Detail_ID) or (bd_bill_details_id=0))) and bd_orgin=1");
  sql.Add("left outer JOIN pos_offers ON (pos_offers.poffer_id = " + DS + ".bd_orgin_Id) ");
  sql.Add("group by bill_detail_id");
  sql.Add("order by x.Bill_ID,x.Bill_Detail_ID");
  script.ResultTail();
  script.Run();
}

}  // namespace detail_pos_items_discounts

void GetPosItemsDiscountsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_discount", .caption = 124, .level = 5, .tag = 145, .defaultId = 0});
  f.Frame({.name = "frm_pos", .caption = 2154, .level = 5, .tag = 41, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Frame({.name = "frm_admin", .caption = 1295, .tag = 73, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  pos_log::DateGroup(f, Now().Value(), Now().Value(), 10);
  pos_log::SalesBillTypePages(f);
}

void GetPosItemsDiscountsReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper&) {
  constexpr int S = 1, F = 3;
  const TBC_Options& o = session.Options();
  AddRefColumns(dest, {"bill_id"});
  AddReportColumns(dest, {{"btype_name", 178, S, false},
                          {"bill_tid", 176, S, false},
                          {"pos_name", 2154, S, false},
                          {"Movement_Date", 24, S, false},
                          {"Mat_NAme", 52, S, true, 5},
                          {"Material_Code", 243, S, false},
                          {"Amount", 128, F, true, 5},
                          {"Mprice", 2229, F},
                          {"MDiscount", 124, F, true, 5},
                          {"MDiscountper", 2372, F, true, 5},
                          {"RowDiscount", 3113, F, true, 5},
                          {"ut_name", 501, S, false},
                          {"col_matColor", 556, S, false, 100, TColFilter::Textbox, o.ThereISColor},
                          {"col_matSize", 557, S, false, 100, TColFilter::Textbox, o.ThereISSize},
                          {"col_matSource", 253, S, false, 100, TColFilter::Textbox, o.ThereISSource},
                          {"col_matPercent", 558, S, false, 100, TColFilter::Textbox, o.ThereISPercent},
                          {"Client_Name", 134, S, false},
                          {"br_name", 61, S, false, 100, TColFilter::Textbox, ShowBranches(session)},
                          {"poffer_name", 2714, S},
                          {"User", 60, S, true, 100, TColFilter::Checked},
                          {"admin", 1295, S, true, 100, TColFilter::Checked}});
}

void DoPosItemsDiscountsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  detail_pos_items_discounts::ItemsDiscountArgs a;
  a.BillTypes = p.IdList("Frm_Bills");
  a.Currency = p.Int("Frm_Currency", 1);
  a.Offer = p.Int("frm_discount");
  a.Branch = p.Int("frm_bransh");
  a.Admin = p.Int("frm_admin");
  pos_log::ReadPosBillFilters(p, a.F, a.Period);
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, &GetPosItemsDiscountsReportColumnHeader)));
  detail_pos_items_discounts::Build(run.Session, script, a);
}

}  // namespace quenda
