// Report 707: stock turnover. Matbal_TEMP holds per item (and chosen specification) the closing
// stock, the purchases since a date and the sales of each month; the final SELECT converts them
// into the chosen unit and derives the net stock, the sales total and the turnover percent from
// the columns of a derived table.
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/variant.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/avg_cost_sql.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/turnover_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_static_mats {

// These two values of the unit choice pick units by Ut_Def instead of by number: 50000 takes
// Ut_Def 1 or 3, 55000 takes 2 or 3. Other values go to AddUnitCondition.
constexpr int kSellingUnits = 50000, kBuyingUnits = 55000;
// Both arrays list the specifications in the order colour, size, source, percent, which is also
// the order of the by array in GetStaticMatsReport. An index must mean the same specification in
// all three.
constexpr const char* kSpecLineFields[4] = {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"};
constexpr const char* kSpecBalanceFields[4] = {"mat_colorid", "mat_sizeid", "mat_Sourceid", "mat_percentid"};

// The closing date the months end with: the to date, or now.
TDateTime BaseDate(TDateTime to) { return to.Value() == 0 ? Now() : to; }

// Reads the month count with the same default of 6 as DoStaticMatsReport, so the header's month
// columns and the query's month fields carry the same names.
TAccAgeDtSampleArr MonthsOf(const TReportParams& p) {
  return BuildSellingMonthList(static_cast<int>(p.Float("Edt_SellingMonthCount", 6)), BaseDate(p.ToDate("DTP_To")));
}

// " and Bill_Type_ID in (...)", "" for the all-types mark; an empty list lets no line count.
std::string StaticBillTypeCondition(const std::string& types) {
  // The condition goes into a scratch list because it is needed inside an if() of the SELECT,
  // where a separate where line would restrict the stock sum too.
  SqlLines one;
  if (!AddBillTypeCondition(one, types, "Bill_Type_ID")) return " and Bill_Type_ID in (-1)";
  return one.empty() ? "" : " " + one[0];
}

}  // namespace detail_static_mats

// Counts back from the base date, newest month first. With a count of 3 and a base of 15 March
// 2024, f0 is March, f1 February and f2 January. A count of 0 or less gives an empty list.
TAccAgeDtSampleArr BuildSellingMonthList(int count, TDateTime base) {
  TAccAgeDtSampleArr months;
  for (int i = 0; i < count; ++i) {
    // The year and month are all that is used of the shifted date; the day is set to 1 next.
    const DateParts d = base.AddMonths(-i).Date();
    const TDateTime first = TDateTime::FromDate(d.year, d.month, 1);
    TAccAgeDtSample s;
    s.fromDate = first;
    // One month on and one day back gives the last day whatever the month's length: 1 February
    // 2024 becomes 1 March, then 29 February. For the newest month this can lie after the base
    // date; the report's own bound on the to date then cuts the later lines.
    s.toDate = first.AddMonths(1).AddDays(-1);
    s.ColCaption = FormatDateTime("mmm-yy", s.toDate);
    // This name is both the SQL alias and the column's datafield, so a change here reaches the
    // query and the header together.
    s.FldName = "f" + std::to_string(i);
    months.push_back(std::move(s));
  }
  return months;
}

// DoStaticMatsReport and MonthsOf read the values back by the control names given here, so a
// renamed control must be renamed there as well.
void GetStaticMatsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Fram_Mat", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96});
  TStockFilterForm::ItemGroup(f);
  TStockFilterForm::Branch(f, 20);
  f.Combo({.name = "Cb_Ut", .caption = 501,
           .items = FillUnitsComboItems(session, detail_static_mats::kSellingUnits, false), .selected = ""});
  TControlItems keys;
  // A specification is offered as a grouping key when both the multi-specification option and its
  // own option are on.
  const bool multi = o.EnabelMultiItemSpecification;
  const std::pair<bool, std::pair<int, int>> specs[] = {{o.ThereISColor, {556, 0}},
                                                        {o.ThereISSize, {557, 1}},
                                                        {o.ThereISSource, {253, 2}},
                                                        {o.ThereISPercent, {558, 3}}};
  for (const auto& [on, item] : specs)
    if (multi && on) {
      TControlItems one = TermItems({item});
      one[0].ItemId = static_cast<int>(keys.size());
      keys.push_back(one[0]);
    }
  // Taken before keys is moved into the control. Without a key the grouping list is hidden.
  const bool anyKey = !keys.empty();
  // No key starts ticked: one row per item unless a specification is asked for.
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .visible = anyKey, .items = std::move(keys),
                .selected = ""});
  f.Group("GroupBox3", 9461, 3);
  // A turnover bound left at 0 sets no condition, so 0 cannot serve as a real limit.
  f.Float({.name = "edt_frmturnover", .caption = 179, .level = 30, .def = 0.0});
  f.Float({.name = "edt_toturnover", .caption = 180, .level = 30, .def = 0.0});
  f.EndGroup();
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .level = 20, .tag = 16});
  f.Category("PageOtherOpts", 143);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::Client(f);
  TStockFilterForm::ClientGroup(f);
  TStockFilterForm::Delegate(f);
  TStockFilterForm::Attributes(f);
  f.Category("Tab_Package", 510);
  // The incoming bills of reservations start left out: reserved goods are not stock bought.
  TStockFilterForm::Reservations(f, true);
  TStockFilterForm::CustomFields(f);
  f.Category("PageOther", "");
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_To", .caption = 473, .level = 10, .def = Now()});
  // Unchecked by default: no purchases are taken away unless asked.
  json.AddType_Date("DTP_ExptPurFrom", TermText(9459) + "(" + TermText(25) + ")", true, false, o.AccFileStartDate, "",
                    true, 10, false);
  f.Int({.name = "Edt_SellingMonthCount", .caption = 9451, .level = 1, .def = 6});
  f.EndGroup();
  f.Category("TabSheet6", 141);
  f.MultiCombo({.name = "Frm_SellBillsTypes", .caption = 3639, .items = FillDocTypeCheckList(session, dtkSellBill),
                .withFilter = true, .style = 1});
  f.MultiCombo({.name = "Frm_BuyBillsTypes", .caption = 2688, .items = FillDocTypeCheckList(session, dtkBuyBill),
                .withFilter = true, .style = 1});
}

// The datafields must match the aliases of the final SELECT. The month columns depend on the
// parameters, so the header is built from the same form values as the rows.
void GetStaticMatsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  AddRefColumns(dest, {"Material_id"});
  using F = TColFilter;
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"Ut_Name", 501, 1},
      // The query has no field for these: they stay empty.
      {"Mcolor", 556, 1, true, 5, F::Textbox, GroupByChecked(p, 0)},
      {"Msize", 557, 1, true, 5, F::Textbox, GroupByChecked(p, 1)},
      {"MSource", 253, 1, true, 5, F::Textbox, GroupByChecked(p, 2)},
      {"MPercent", 558, 1, true, 5, F::Textbox, GroupByChecked(p, 3)},
      {"CurrentStock", 3840, 3, true, 5},
      {"CurrentStockValue", 1832, 3, true, 5},
      {"ExptPurQty", 9460, 3, true, 5},
      {"NetQty", 6242, 3, true, 5},
  });
  const TAccAgeDtSampleArr months = detail_static_mats::MonthsOf(p);
  // The list runs from the newest month back, so walking it in reverse puts the oldest month on
  // the left: three months appear as f2, f1, f0.
  for (auto m = months.rbegin(); m != months.rend(); ++m)
    AddReportColumn(dest, {.datafield = m->FldName.c_str(), .caption = 0, .type = 3, .level = 5, .dynamic = true},
                    m->ColCaption);
  AddReportColumns(dest, {{"SalesTotal", 2523, 3, true, 5}, {"TurnoverPercent", 9461, 3, true, 5}});
}

void DoStaticMatsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TStaticMatsArgs a;
  a.Filters = ReadStockFilters(p, {.Item = "Fram_Mat", .ItemMulti = "F_MSMats", .To = "DTP_To"});
  a.Filters.CustomConditions = p.CustomFieldConditions("");
  // The fallback is an empty date, which makes GetStaticMatsReport write 0 as ExptPurQty and leave
  // the net stock equal to the current stock.
  a.PurchaseFrom = p.Date("DTP_ExptPurFrom", TDateTime());
  a.ByColor = GroupByChecked(p, 0);
  a.BySize = GroupByChecked(p, 1);
  a.BySource = GroupByChecked(p, 2);
  a.ByPercent = GroupByChecked(p, 3);
  a.MonthCount = static_cast<int>(p.Float("Edt_SellingMonthCount", 6));
  a.TurnoverFrom = p.Float("edt_frmturnover");
  a.TurnoverTo = p.Float("edt_toturnover");
  // An absent control sets no restriction; a present one with nothing checked lets no line count.
  const auto types = [&](const char* name) {
    return p.Control(name) == nullptr ? std::string(kAllBillTypes) : p.IdList(name);
  };
  a.SellBillTypes = types("Frm_SellBillsTypes");
  a.BuyBillTypes = types("Frm_BuyBillsTypes");
  GetStaticMatsReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetStaticMatsReportColumnHeader)));
}

// The bill lines are summed into the work table before units and balances are joined. Joined
// directly, a line would be repeated for the matching unit and balance rows and the sums would be
// too high.
void GetStaticMatsReport(TQuery& qry, Tu_session& session, const TStaticMatsArgs& a, TReportOpen open) {
  using namespace detail_static_mats;
  const TBC_Options& o = session.Options();
  const TStockFilters& f = a.Filters;
  TBc_Functions& fn = Functions(session);
  const TAccAgeDtSampleArr months = BuildSellingMonthList(a.MonthCount, BaseDate(f.To));
  const std::string classItems = ClassItemList(session, f.Classes);
  const std::string n = std::to_string(o.COUNT_AFTER_COMMA_COUNT);
  const bool by[4] = {a.ByColor, a.BySize, a.BySource, a.ByPercent};
  // The same text extends the SELECT, the group by and the primary key, so the three stay in step.
  // Colour and source together give ",bd_colorid,bd_Sourceid"; the leading comma lets it follow
  // the item id, and no choice leaves it empty.
  std::string specs;
  for (int k = 0; k < 4; ++k)
    if (by[k]) specs += std::string(",") + kSpecLineFields[k];

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // ---- stock, purchases since the date and monthly sales, in the base unit ----
  AddMemoryTableHead(sql, "Matbal_TEMP");
  sql.Add("SELECT process_material_id" + specs);
  // Gifts move stock like paid goods, so they count in the stock, the purchases and the sales.
  const std::string qty = "(Bill_detail.Amount+Bill_detail.Mat_Gift)";
  // A line is tested on both sides separately. A transfer of 12 has both stores set and adds
  // 12-12=0, so moving goods between stores leaves the item's stock unchanged.
  const std::string in = "if(Bill_detail.Store_To_ID<>0," + qty + ",0)";
  const std::string out = "if(Bill_detail.Store_From_ID<>0," + qty + ",0)";
  sql.Add(",round(sum(" + in + "-" + out + "),3) as CurrentStock");
  // Purchases are incoming bills plus outgoing ones that work as returns. Using in minus out lets
  // a return count against them: 10 bought and 2 sent back give 8.
  if (a.PurchaseFrom.Value() > 0)
    sql.Add(",round(sum(if(Bill.Movement_Date>=" + SqlDateStr(a.PurchaseFrom) +
            " and ((BType_iO = 1 and WorkasResturn='N') or (BType_iO = -1 and WorkasResturn='Y'))" +
            StaticBillTypeCondition(a.BuyBillTypes) + "," + in + "-" + out + ",0)),3) as ExptPurQty");
  else
    sql.Add(",0 as ExptPurQty");
  const std::string sellTypes = StaticBillTypeCondition(a.SellBillTypes);
  // The signs are turned round here, so sales come out positive and returned goods reduce them: 10
  // sold and 3 brought back in the same month give 7.
  for (const TAccAgeDtSample& m : months)
    sql.Add(",round(sum(if(Bill.Movement_Date>=" + SqlDateStr(m.fromDate) + " and Bill.Movement_Date<=" +
            SqlDateStr(m.toDate) + " and ((BType_iO = -1 and WorkasResturn='N') or (BType_iO = 1 and WorkasResturn='Y'))" +
            sellTypes + "," + out + "-" + in + ",0)),3) as " + m.FldName);
  // The "WHERE true" gives the conditions that follow something to attach to, so they can all
  // start with "and" and be left out freely.
  for (const char* line : {"FROM", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)", "WHERE true "})
    sql.Add(line);
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  // Lines above the user's level are left out of the sums, so the stock shown can differ between
  // users.
  sql.Add("And Bill_detail.per_level<= " + std::to_string(session.user().per_level));
  fn.AddBranshBill(&sql);
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddItemGroupCondition(session, sql, f.ItemGroup, "process_material_id");
  // The item filters here keep the work table small. They are repeated in the final SELECT, which
  // starts from the item table and would otherwise list the other items with zero quantities.
  if (!f.Items.empty()) sql.Add(" And (process_material_id In " + f.Items + ")  ");
  if (!classItems.empty()) sql.Add("and process_material_id  in " + classItems + " ");
  AddCostCentreCondition(session, sql, f.CostCentre);
  AddClientConditions(session, sql, f);
  AddAttributeConditions(session, sql, f, true);
  AddReservationConditions(session, sql, f);
  // There is no lower date bound, because the closing stock is the sum of the movements from the
  // beginning; a from date here would drop the opening stock.
  if (f.To.Value() > 0) sql.Add("And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ")  ");
  sql.Add("Group by process_material_id" + specs);
  sql.Add(");");
  // The key has the same columns as the group by, so it is unique, and it supports the join from
  // the item table.
  sql.Add("ALTER TABLE  Matbal_TEMP");
  sql.Add("  ADD PRIMARY KEY (process_material_id" + specs + "  );");
  script.DropAfter("Matbal_TEMP");

  // ---- the rows: quantities in the chosen unit, then the figures derived from them ----
  script.ResultHead();
  std::vector<std::string> monthCols;
  std::string sales;
  for (const TAccAgeDtSample& m : months) {
    monthCols.push_back(m.FldName);
    // The month is converted unrounded and the sum is rounded once. With a unit of 3 pieces, two
    // decimals and 1 piece sold in each of three months, the months show 0.33 but the total is
    // 1.00. An item without bill lines has nulls here, and a single null would make the whole sum
    // null.
    sales += std::string(sales.empty() ? "" : "+") + " (ifnull(Matbal_TEMP." + m.FldName + ",0)  / Ut_Equal) ";
  }
  // With no month the total has no terms: it is 0.
  if (sales.empty()) sales = "0";
  // This is kept as text and repeated in the percent, because a SELECT cannot use its own alias
  // NetQty in another of its columns.
  const std::string net = "round(CurrentStock-ExptPurQty," + n + ")";
  // The query is nested in three levels: x converts the quantities, y adds the figures derived
  // from them, and the outermost level can then filter and sort by those figures.
  sql.Add("select * from ( select x.*, " + net + " as NetQty");
  // The percent is the sales' share of net stock plus sales: 30 sold with 70 left gives 30. When
  // that sum is 0 or negative the division is skipped and the sales times 100 are shown, so no
  // sales and no stock give 0, while a net stock of -5 with 3 sold gives 300.
  sql.Add(",round(if((" + net + "+SalesTotal)>0,(SalesTotal / (" + net + "+SalesTotal))*100,SalesTotal*100)," + n +
          ")  as TurnoverPercent");
  sql.Add("from ( SELECT ");
  sql.Add("  material.Material_id    ");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  for (const char* line : {" ,material.Material_code      ", ",units.ut_id", ",units.ut_name"}) sql.Add(line);
  // The grouping needs the table name before the column, while the final order stands outside the
  // derived table, where the bare column name is what exists.
  std::string groupSpecs, specOrder;
  for (int k = 0; k < 4; ++k)
    if (by[k]) {
      groupSpecs += std::string(",Matbal_TEMP.") + kSpecLineFields[k];
      specOrder += std::string(",") + kSpecLineFields[k];
    }
  if (!groupSpecs.empty()) sql.Add(groupSpecs);
  SqlLines cost;
  const int d = StrToIntSafe(fn.GetRoundPRiceExtraDigits(), 0);
  // The quantity multiplied here is the work table's CurrentStock, still in the base unit; the
  // converted column of the same name below is an alias and does not apply inside this SELECT
  // list.
  sql.Add(",(" + AddAvgCostFieldsToSql({.AddAs = false, .Decimals = d}, cost) +
          "*ifnull(CurrentStock,0)) as CurrentStockValue");
  // Ut_Equal is the number of base units in the chosen unit, so 24 pieces with a Ut_Equal of 12
  // show as 2. The ifnull turns an item that never moved into 0.
  sql.Add(",round(ifnull(CurrentStock,0)  / Ut_Equal," + n + ") as CurrentStock");
  sql.Add(",round(ifnull(ExptPurQty,0)  / Ut_Equal," + n + ") as ExptPurQty");
  for (const std::string& fld : monthCols) sql.Add(",round(ifnull(" + fld + ",0)  / Ut_Equal," + n + ") as " + fld);
  sql.Add(",round(" + sales + "," + n + ")  as SalesTotal");
  // Both the work table and the balances are joined from the left, so an item without movements or
  // balance rows still gets a row.
  for (const char* line : {" From material ", "inner join units on (units.ut_mat_id=material.material_id)",
                           " LEFT JOIN Matbal_TEMP On material.Material_id = Matbal_TEMP.process_material_id ",
                           "  left outer join mat_balancing on mat_balancing.mat_id=material.Material_id "})
    sql.Add(line);
  // These extend the balance join: they restrict the balance rows only.
  fn.AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false, f.Branch);
  // With costs kept apart by branch, the average cost is drawn from the balance rows of the chosen
  // branch and its sub-branches.
  if (o.SepeatecostByBr && f.Branch != 0 && session.Branch())
    session.Branch()->addbranchSonsoSql(f.Branch, "mat_brid", &sql, &session.Connection(), "and");
  fn.AddGeneralMatCondtions(&sql, false, "mat_balancing.mat_id", false);
  // Ties the balance rows to the specification of the stock row, so a red item is not valued with
  // the balances of a blue one.
  for (int k = 0; k < 4; ++k)
    if (by[k])
      sql.Add(std::string("and mat_balancing.") + kSpecBalanceFields[k] + "=Matbal_TEMP." + kSpecLineFields[k]);
  // The "and" lines before this belong to the balance join; those after it decide which items
  // appear. A condition moved across this line changes its meaning: an item filter above it would
  // blank the balance but keep the item.
  sql.Add("where True");
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  if (!f.CustomConditions.empty()) sql.Add(f.CustomConditions);
  AddItemGroupCondition(session, sql, f.ItemGroup, "Material_id");
  AddAttributeConditions(session, sql, f, false);
  if (!f.Items.empty()) sql.Add(" And (material.Material_id In " + f.Items + ")  ");
  if (!classItems.empty()) sql.Add("and Material_id  in " + classItems + " ");
  // A unit marked 3 serves for both selling and buying, so it is accepted in either case. A unit
  // number below 1 falls back to 1.
  if (f.Unit == kSellingUnits) sql.Add("  and (units.Ut_Def IN (1,3)) ");
  else if (f.Unit == kBuyingUnits) sql.Add("  and (units.Ut_Def IN (2,3)) ");
  else AddUnitCondition(sql, f.Unit < 1 ? 1 : f.Unit);
  // One row per item and specification of the stock table (an item without balance rows has
  // no balance specification to group by).
  sql.Add("group by Material_id" + groupSpecs);
  sql.Add(") as x ) as y");
  sql.Add("where true");
  // The bounds stand in the outer SELECT because TurnoverPercent is computed one level below and
  // can be compared like a plain column here. Both limits are inclusive.
  if (a.TurnoverFrom != 0) sql.Add("and TurnoverPercent >=" + FloatToStr(a.TurnoverFrom));
  if (a.TurnoverTo != 0) sql.Add("and TurnoverPercent <=" + FloatToStr(a.TurnoverTo));
  // The order of a derived table is not kept: the outer select orders.
  const std::string chosen = ChosenItemsOrder("material_id", f.Items);
  // When the user picked items, the order made from that pick comes first; the item code and the
  // chosen specifications then settle the rest.
  sql.Add("ORDER BY " + (chosen.empty() ? "" : chosen + ",") + "Material_code" + specOrder);
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
