// Report 1023: the discounts that manual offers (discount vouchers) gave to point-of-sale bills
// and their lines, with the total of the discounts.
#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/pos/pos_log_p.h"
#include "reports/pos/pos_reports.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_pos_discount_voucher {

// Builds one row for each discount record that came from a manual offer, so a bill with three such
// discounts gives three rows. DoPosDiscountVoucherReport reads the parameters into this struct and
// prepares the header and the total, then Build writes and runs the statement. The names selected
// in Build are those the column header lists, and MDiscount is also the name the total is summed
// under.
struct VoucherArgs {
  std::string BillTypes;  // "(ids)"; empty: no rows
  pos_log::TPosBillFilters F;
  int Period = 9;
  int Currency = 1, Voucher = 0, Branch = 0;
};

void Build(Tu_session& session, TReportScript& script, VoucherArgs a) {
  // The period is applied before AddPosBillFilters, which takes its dates from the same F.
  SessionPeriodToDates(session, a.Period, a.F.From, a.F.To);
  SqlLines& sql = script.SQL();
  const TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const std::string B = stor.GetPOsBilltblName(true);
  const std::string D = stor.GetPOsBillDettblName(true);
  const std::string DS = stor.GetPOsBillDiscountstblName(true);
  const double rate = pos_log::RateNow(session, a.Currency);
  const std::string sign = pos_log::kOutgoingSign;
  // An SQL expression for the discount in the report currency, using the bill's own currency and
  // its stored rate columns. It is placed in the statement as text and worked out for each row.
  const std::string value =
      TDc_StorFunctions::CorrectBillValForCurrency(a.Currency, rate, "bd_value", B + ".cur_id", B + ".cur_Equal", "");

  script.ResultHead();
  sql.Add(" SELECT  ");
  sql.Add(B + ".Bill_ID   ");
  sql.Add("   ," + B + ".Movement_Date   ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  // Gives the quantity in the unit of the line, gifts included: 10 sold and 2 free with a unit of
  // 6 make 2. The sign expression is the same as for the discount, so both point the same way.
  sql.Add("," + sign + "*((" + D + ".Amount+" + D + ".Mat_Gift) / units.Ut_Equal) as Amount");
  // The value is rounded first and then given its sign, so equal discounts in opposite directions
  // cancel exactly in the total.
  sql.Add("      ,round(" + value + "," + fn.GetRoundPRiceExtraDigits() + ")*" + sign + " as MDiscount");
  sql.Add("      ,round(bd_percent," + std::to_string(fn.GetRoundPriceDigits()) + ") as MDiscountper");
  sql.Add("," + B + ".bill_tid");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add(",Material_Code");
  sql.Add(",units.ut_name");
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(pos_log::BranchNameOrNone(session, "br_name"));
  sql.Add("," + LangName(session, "POS_Name", "POS_EName", "POS_Name"));
  sql.Add(" ,poffer_name ");
  sql.Add(" FROM ");
  sql.Add(B);
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  // bd_orgin=1 is needed because bd_orgin_Id is read as an offer id in the next join. The
  // condition after the bracket still belongs to the ON clause.
  sql.Add("inner JOIN " + DS + " ON (" + DS + ".bd_bill_id = " + B + ".bill_id) and bd_orgin=1");
  // Being an inner join, this also removes the discounts of offers with another poffer_autoinsert
  // value.
  sql.Add("inner JOIN pos_offers ON (pos_offers.poffer_id = " + DS + ".bd_orgin_Id) and poffer_autoinsert='N' ");
  // An outer join, because a discount may belong to the whole bill. Such a row stays, with its
  // material, unit and quantity empty; an inner join here would lose it from the total.
  sql.Add("   left outer JOIN " + D + " ON (" + D + ".Bill_Detail_ID = " + DS + ".bd_bill_details_id)");
  sql.Add("   left outer JOIN material ON (material.material_id = " + D + ".process_material_id)");
  sql.Add("  left outer join units on (" + D + ".Unit_ID=  units.Ut_Id)");
  pos_log::AddPosBillJoins(sql, B, a.Currency);
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=" + B + ".User_ID");
  // WHERE true lets the conditions that follow be added or left out freely, each starting with
  // "and".
  sql.Add(" WHERE true");
  pos_log::AddChosenBillTypes(sql, B, a.BillTypes);
  if (a.Voucher > 0) sql.Add("and pos_offers.poffer_id=" + std::to_string(a.Voucher));
  // These conditions stand in the WHERE clause, so a bill that fails them disappears with its
  // discounts. In the activity log the same call only extends an outer join.
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  pos_log::AddPosBillFilters(sql, B, a.F);
  // Keeps the discounts of one bill next to each other.
  sql.Add("ORDER BY " + B + ".Bill_ID");
  script.ResultTail();
  script.Run();
}

}  // namespace detail_pos_discount_voucher

void GetPosDiscountVoucherReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_voucher", .caption = 4853, .level = 5, .tag = 171, .defaultId = 0});
  f.Frame({.name = "frm_pos", .caption = 2154, .level = 5, .tag = 41, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  // Both ends of the range default to today, so an unchanged form gives one day.
  pos_log::DateGroup(f, Now().Value(), Now().Value(), 10);
  pos_log::SalesBillTypePages(f);
}

void GetPosDiscountVoucherReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper&) {
  constexpr int S = 1, F = 3;
  AddRefColumns(dest, {"bill_id"});
  AddReportColumns(dest, {{"poffer_name", 4853, S, true, 5},
                          {"bill_tid", 176, S, true, 5},
                          {"btype_name", 178, S},
                          {"pos_name", 2154, S},
                          {"Movement_Date", 24, S, true, 5},
                          {"Client_Name", 134, S},
                          {"br_name", 61, S, false, 100, TColFilter::Textbox, ShowBranches(session)},
                          {"Mat_NAme", 52, S, true, 5},
                          {"Material_Code", 243, S, false},
                          {"ut_name", 501, S, false},
                          {"Amount", 128, F, false},
                          {"MDiscount", 124, F, true, 5},
                          {"MDiscountper", 2372, F, true, 5},
                          {"User", 60, S, true, 100, TColFilter::Checked}});
}

void DoPosDiscountVoucherReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  detail_pos_discount_voucher::VoucherArgs a;
  a.BillTypes = p.IdList("Frm_Bills");
  a.Currency = p.Int("Frm_Currency", 1);
  a.Voucher = p.Int("frm_voucher");
  a.Branch = p.Int("frm_bransh");
  // Fills the shared bill filters and the period together; Build needs both to settle the dates.
  pos_log::ReadPosBillFilters(p, a.F, a.Period);
  TReportFill fill = HeaderFill(run, &GetPosDiscountVoucherReportColumnHeader);
  // The sum must be registered under the name that SumOf asks for. Signed rows of 5, 3 and -2 give
  // a total of 6. Percentages and quantities get no total, as they cannot be added up across
  // different lines and units.
  fill.Sum("MDiscount").Total("MDiscount", 5051, [](const TRepTotals& s) { return SumOf(s, "MDiscount"); });
  // The fill is moved away here, so sums and totals have to be set before this line.
  TReportScript script(run.Qry, OpenWithFill(run, std::move(fill)));
  detail_pos_discount_voucher::Build(run.Session, script, a);
}

}  // namespace quenda
