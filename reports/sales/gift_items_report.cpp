// Report 538: the gift quantities of point-of-sale bills, a bill row (its total and the value of
// its gifts) before the rows of its matching lines.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_gift_items {

// Writes the WHERE clause of the line query. B, D and A are the bill, line and additional table
// names used in the caller's joins, so columns are qualified alike. The first condition is
// unconditional, which lets the rest start with "and". An empty text or a 0 means that filter is
// not set.
void AddConditions(Tu_session& session, SqlLines& sql, const TGiftRepArgs& a, const std::string& B,
                   const std::string& D, const std::string& A) {
  TBc_Functions& fn = Functions(session);
  sql.Add(" WHERE ");
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  sql.Add(" And  (" + D + ".process_id = 0)   ");
  // The list is pasted in directly after "in", so an empty one has to be skipped or the statement
  // would not parse.
  if (!a.Items.empty()) sql.Add("and " + D + ".process_material_id in " + a.Items);
  fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  // The client is outer joined, so bills without one normally stay in; setting this filter removes
  // them. The waiter, section and table filters act the same way on their outer joins.
  if (a.Client) sql.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.From.Value() > 0) sql.Add("AND(Movement_Date >= " + SqlDateStr(a.From) + ")");
  if (a.To.Value() > 0) sql.Add("AND(Movement_Date <= " + SqlDateStr(a.To) + ")");
  // The note has to equal the given text as a whole; a part of it finds nothing.
  if (!a.Note.empty()) sql.Add("AND(" + B + ".Notes = " + SqlQuotedStr(a.Note) + ")");
  if (a.Waiter) sql.Add(" and " + A + ".garcon_id = " + std::to_string(a.Waiter));
  // The result is not tested here, unlike in the line query of the bill ages report, where a false
  // result adds a condition that no bill meets.
  AddBillTypeCondition(sql, a.BillTypes, B + ".Bill_Type_ID");
  fn.AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  if (!a.Items.empty()) sql.Add("and material.material_id in " + a.Items);
  fn.AddGeneralClassCondtions(&sql, "material_class.Material_Class_ID", true);
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  if (a.BillNo) sql.Add(" And  " + B + ".bill_tid = " + std::to_string(a.BillNo));
  if (!a.RefNo.empty()) sql.Add(" And  R_ID = " + SqlQuotedStr(a.RefNo));
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, B, false);
  if (a.Section) sql.Add("And section.Sec_ID= " + std::to_string(a.Section));
  if (a.TableCode) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.TableCode)));
  // Both choices work on single lines, before anything is summed per bill. A line with Amount 3
  // and no gift passes the first and fails the second. Bill rows therefore add up only the lines
  // that were kept, and any other value of Gift keeps them all.
  if (a.Gift == gfWithQuantity) sql.Add("and (" + D + ".Amount<>0 or " + D + ".Statistics_Amount<>0) ");
  if (a.Gift == gfWithGift) sql.Add("and (" + D + ".Mat_Gift<>0) ");
}

}  // namespace detail_gift_items

// Runs one script in three stages. Matbal_TEMP takes the matching lines with their bill's fields
// repeated on each, BillTotal_TEMP folds it to one row per bill, and BillDet_TEMP turns it into
// line rows. The result is the union of the last two. A union pairs columns by position, so both
// select lists must keep the same columns in the same order.
void GetRGiftRepReport(TQuery& qry, Tu_session& session, const TGiftRepArgs& args, TReportOpen open) {
  TGiftRepArgs a = args;
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  TBc_Functions& fn = Functions(session);
  const TBc_StorFunctions& stor = StorFunctions(session);
  // One rate, taken at the current moment, serves every amount of the run.
  const double rate = AccFunctions(session).GetCurEqual(a.Currency, Now());
  const std::string B = stor.GetPOsBilltblName(true);
  const std::string D = stor.GetPOsBillDettblName(true);
  const std::string A = stor.GetPOsAddTbName(true);
  // Wraps an SQL expression, not a number, in the conversion from the bill's currency to the
  // chosen one. It names Currency_Bulletin, so it can be used only in a query that joins the
  // bulletin under that alias, as the first stage does.
  const auto inCurrency = [&](const std::string& value) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.Currency, rate, value, B + ".cur_id", B + ".cur_equal",
                                                        "Currency_Bulletin");
  };
  // Total and price are SQL text as well. They are pasted into the select list, so every table
  // they name has to be among the joins.
  const std::string total = stor.CorrectBilltotalPrivilage(false, false, false, false, B);
  const std::string price = session.user().CorrectPricePrivilage(false, false, false, false, false, "ut_equal",
                                                                 "bill_type", D);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // The statement opened here is closed by the ");" added at the end of the stage; the two later
  // memory tables follow the same pattern.
  script.MemoryTable("Matbal_TEMP");
  sql.Add("   select ");
  sql.Add("   " + B + ".Bill_ID   ");
  sql.Add("   ," + D + ".bill_detail_id   ");
  sql.Add("   ," + B + ".Bill_Type_ID   ");
  sql.Add("   ," + B + ".Movement_Date   ");
  sql.Add("   ," + B + ".R_id ");
  sql.Add("   ,round(" + inCurrency(total) + " ," + std::to_string(fn.GetRoundPriceDigits()) + ") as total ");
  sql.Add("   ," + B + ".Bill_Bonds_ID ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("   ,client.Client_ID ");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("  ,if(" + B + ".Pay_Type='Y'," + SqlQuotedStr(TermText(351)) + "," + SqlQuotedStr(TermText(2135)) +
          ") as pT ");
  sql.Add("   ,bill_type.BType_iO ");
  // The line's price is divided by the Ut_Equal of the line's unit: a price of 24 in a unit with
  // Ut_Equal 12 gives 2. The later stages multiply this figure by Mat_Gift to value the gifts.
  sql.Add("      ,(round(" + inCurrency(price) + " / (SELECT  units.Ut_Equal FROM  units WHERE  (units.Ut_Id = " + D +
          ".unit_id))," + fn.GetRoundPRiceExtraDigits() + ")) as MAtProPrice");
  sql.Add(",(" + D + ".Amount) as Amount");
  sql.Add(",(" + D + ".Mat_Gift) as Mat_Gift");
  sql.Add("," + D + ".process_material_id");
  sql.Add("," + B + ".bill_tid");
  sql.Add(",tb_code");
  sql.Add(",sec_name");
  sql.Add("," + LangName(session, "garcon_Name", "garcon_EName", "garcon_Name"));
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add(",Material_Code");
  sql.Add(",units.ut_id as Mat_UtId");
  sql.Add(",units.ut_name as Mat_Unit");
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  sql.Add(" FROM ");
  sql.Add("   " + B + " ");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  // Inner joins tie bill, line, item and unit together, so a bill with no line left after the
  // conditions gets no row of either kind.
  sql.Add("   iNNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  sql.Add("inner join material on (material.material_id = " + D + ".process_material_id )");
  sql.Add("inner join units on (units.ut_id = " + D + ".unit_id )");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  // Table, section, waiter and client may be absent on a bill. Outer joins keep such bills, with
  // nulls in those columns.
  sql.Add("LEFT OUTER join tb on (tb.tb_id = " + B + ".TB_ID)");
  sql.Add("LEFT OUTER join section on (section.sec_id = tb.TB_SecID)");
  sql.Add(" LEFT OUTER JOIN " + A + " ON (" + B + ".Bill_ID = " + A + ".Bill_id) ");
  sql.Add("   LEFT OUTER JOIN garcon ON (" + A + ".garcon_id = garcon.garcon_ID) ");
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  // The alias has to be the one that inCurrency writes into the price and total expressions.
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.Currency), "Currency_Bulletin");
  detail_gift_items::AddConditions(session, sql, a, B, D, A);
  sql.Add("ORDER BY Bill_ID,bill_detail_id");
  sql.Add(");");

  // One row per bill; the plain columns are those of its lines, alike on every line of a bill.
  script.MemoryTable("BillTotal_TEMP");
  // The total belongs to the bill and is repeated on its lines, so it is taken with max: a bill of
  // 100 with three lines must give 100, not 300. Quantities belong to the lines and are summed.
  // Gifts of 2 at price 5 and 1 at price 8 give 18, stored as both TotGift and BillTotGift.
  for (const char* line :
       {"   select ", "   Bill_ID   ", "   ,0 as bill_detail_id   ", "   ,max(Bill_Type_ID) as Bill_Type_ID ",
        "   ,0 as Record_Type   ", "   ,max(Movement_Date) as Movement_Date ", "   ,max(R_id) as R_id ",
        "   ,max(total) as total ", "   ,max(Bill_Bonds_ID) as Bill_Bonds_ID ",
        "   ,max(BType_Name) as BType_Name ", "   ,max(Client_ID) as Client_ID ",
        "   ,max(Client_Name) as Client_Name ", "   ,max(pT) as pT ", "   ,max(BType_iO) as BType_iO ",
        "   ,0 MAtProPrice", ",sum(Amount) as Amount", ",sum(Mat_Gift) as Mat_Gift",
        ",sum(mat_GIFT*MAtProPrice) as TotGift", ",sum(mat_GIFT*MAtProPrice) as BillTotGift",
        ",0 as process_material_id", ",0 as bill_tid", ",max(tb_code) as tb_code",
        ",max(sec_name) as sec_name", ",max(garcon_Name) as garcon_Name", ",'' as Mat_NAme",
        ",'' as Material_Code", ",0 as Mat_UtId", ",'' as Mat_Unit", ",'' as Material_Class_Name",
        "from Matbal_TEMP group by bill_id", ");"})
    sql.Add(line);

  script.MemoryTable("BillDet_TEMP");
  // Line rows leave the bill's date, names and total blank or 0, as these stand on the bill row,
  // and keep the item, its price and its quantities. TotGift is the value of this line's gifts
  // alone, such as 10 for 2 at price 5.
  for (const char* line :
       {"   select ", "   Bill_ID ", "   ,bill_detail_id", "   ,Bill_Type_ID", "   ,1 as Record_Type",
        "   ,null as Movement_Date", "   ,'' as R_id", "   ,0 as total", "   ,Bill_Bonds_ID ", "   ,'' as  BType_Name",
        "   ,Client_ID ", "   ,'' as Client_Name ", "   ,'' as pT ", "   ,BType_iO ", "   ,MAtProPrice ", "   ,Amount ",
        "   ,Mat_Gift ", "   ,(mat_GIFT*MAtProPrice) as TotGift", "   ,0 as BillTotGift", "   ,process_material_id ",
        "   ,null as  bill_tid", "   ,'' as  tb_code", "   ,'' as  sec_name", "   ,'' as  garcon_Name", "   ,Mat_NAme",
        ",Material_Code", ", Mat_UtId", ",Mat_Unit", ",Material_Class_Name", "from Matbal_TEMP", ");"})
    sql.Add(line);

  script.ResultHead();
  // The order applies to the whole union, not just to its second half. Bill rows carry
  // bill_detail_id 0, which puts each one ahead of the positive line ids of the same bill.
  for (const char* line : {"select * from BillTotal_TEMP", "union all", "select * from BillDet_TEMP",
                           "ORDER BY Bill_ID,bill_detail_id"})
    sql.Add(line);
  script.ResultTail();
  script.Run();
}

// Record_Type travels as a reference column and tells the two kinds of row apart: 0 for a bill, 1
// for a line.
void GetRGiftRepReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"bill_id", "Record_Type"});
  // Most of these fields are filled on one kind of row only: date, table and waiter on the bill
  // row, item name, code, class and unit on the line rows. Amount, Mat_Gift and TotGift are filled
  // on both.
  AddReportColumns(dest, {
      {"Movement_Date", 24, 1, true, 5},
      {"sec_name", 256, 1, false},
      {"tb_code", 1787, 1, true, 5},
      {"Client_Name", 134, 1, false},
      {"garcon_Name", 192, 1, true, 5},
      {"Material_Class_Name", 53, 1, false},
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_Code", 243, 1, false},
      {"Amount", 128, 3, false},
      {"Mat_Gift", 4339, 3, true, 5},
      {"Mat_Unit", 501, 1},
      {"total", 123, 3},
      {"TotGift", 2781, 3, true, 5},
  });
}

void GetRGiftRepReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  TStockFilterForm::Period(f);
  f.Group("GroupBox1", 0, 3);
  // Read back as RefNo and compared as text with R_ID, whereas suiNumberEdit2 is a whole number
  // compared with bill_tid. The names do not tell them apart, so take care not to swap them.
  f.Text({.name = "suiNumberEdit1", .caption = 107, .def = std::string()});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 20, .def = 0});
  f.EndGroup();
  f.Int({.name = "Edt_Tbid", .caption = 184, .def = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Text({.name = "EAcc_Notes", .caption = 105, .def = std::string()});
  f.Category("PageAdvanced", 502);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet5", 141);
  f.MultiCombo({.name = "Frm_bill", .caption = 41, .items = FillDocTypeCheckList(session, dtkBill), .selected = "",
                .withFilter = true, .style = 1});
  f.Category("PageOtherOpts", 143);
  f.Frame({.name = "Frame_Acc1", .caption = 134, .tag = 9, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "F_Section", .caption = 256, .tag = 70, .defaultId = 0});
  f.Frame({.name = "frm_garson", .caption = 192, .tag = 39, .defaultId = 0});
  // The value chosen here arrives in AddConditions as a.Gift and decides which lines are kept.
  f.Combo({.name = "Cb_GiftMat", .caption = 2071, .items = TermItems({{4982, 0}, {502, 1}, {4339, 2}}, 2),
           .selected = "2"});
}

void DoRGiftRepReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TGiftRepArgs a;
  a.BillTypes = p.IdList("Frm_bill");
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.BillNo = p.Int("suiNumberEdit2");
  a.RefNo = p.Text("suiNumberEdit1");
  a.TableCode = p.Int("Edt_Tbid");
  a.Note = p.Text("EAcc_Notes");
  a.Items = p.IdList("F_MultiSelect1");
  a.Client = p.Int("Frame_Acc1");
  // The second argument stands in when the form sends no value: currency 1 here, and likewise
  // gfWithGift for the gift choice and 9 for the period.
  a.Currency = p.Int("Frm_Currency", 1);
  a.Section = p.Int("F_Section");
  a.Waiter = p.Int("frm_garson");
  a.Gift = p.Int("Cb_GiftMat", gfWithGift);
  a.Branch = p.Int("frm_bransh");
  a.Period = p.Int("frm_period", 9);
  TReportFill fill = HeaderFill(run, &GetRGiftRepReportColumnHeader);
  // Line rows carry 0 in both fields, so each bill counts once.
  fill.Sum("total").Sum("BillTotGift");
  fill.Total("total", 197, [](const TRepTotals& s) { return SumOf(s, "total"); });
  // Summing TotGift instead would count each gift twice: a bill row of 18 with line rows of 10 and
  // 8 would give 36, while BillTotGift gives 18.
  fill.Total("BillTotGift", 2538, [](const TRepTotals& s) { return SumOf(s, "BillTotGift"); });
  // The fill is moved away here, so its sums and totals have to be set up before this call.
  GetRGiftRepReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
