/*
 * Spreads the stock on hand over the bill lines that brought it in, newest first, so that each
 * part of it gets a bill, a price and an age in days. GetLastPerMatReport supplies the stock rows,
 * AddLinesSelect joins them to the bill lines and numbers these, and AddAgeSelect hands the stock
 * out along that numbering. Every stage reads the temporary table of the one before, so their
 * order is fixed. AgeKeys decides how the stock is parted, and the join, the numbering and the
 * running sums all have to use the same keys.
 */
#include "reports/sales/in_bill_ages_report.h"

#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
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
#include "reports/sales/sales_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_in_bill_ages {

// These names are the only link between the stages: each table is filled by one statement, read by
// the next and dropped after its last reader.
constexpr const char* kStockTable = "LastPeriod_TEMP";
constexpr const char* kLinesTable = "BuyBills_TEMP";
constexpr const char* kAgeTable = "MatAge_TEMP";

// A key that parts the hand-out: the stock-row column and the bill-line expression; the line's
// section text is matched to the stock row section by section instead.
struct TAgeKey {
  std::string column, line;
  // False leaves the key out of the plain equality between stock row and bill line; the order and
  // the partition still use it.
  bool joins = true;
};

// Whether item sections part the stock, as texts (not as quantities of their own).
bool SectionsInUse(const Tu_session& session) { return StorFunctions(session).CheckMatSection(false); }

// The chosen keys in their order, the line's sections last when in use. A specification parts
// the hand-out only where the lines carry it, else the item card's one text stands for every
// line of the item.
std::vector<TAgeKey> AgeKeys(const Tu_session& session, const TInBillAgesArgs& a) {
  const bool* by = a.Stock.By;
  // One index serves three lists, so the names here, the flags from svColor on and the switches in
  // LinesCarrySpecification all have to run colour, size, source, percent.
  const char* specColumns[4] = {"bd_colorid", "bd_sizeid", "bd_sourceid", "bd_percentid"};
  std::vector<TAgeKey> keys;
  if (by[svStore]) keys.push_back({"Storage_id", "Storage.Storage_id"});
  if (by[svSerial]) keys.push_back({"m_sn", "Bill_detail.m_sn"});
  if (by[svExpiry]) keys.push_back({"Expire_Date", "Bill_detail.Expire_Date"});
  for (int k = 0; k < 4; ++k)
    if (by[svColor + k] && LinesCarrySpecification(session.Options(), k))
      keys.push_back({specColumns[k], std::string("Bill_detail.") + specColumns[k]});
  if (by[svBranch]) keys.push_back({"bill_brid", "bill.bill_brid"});
  if (SectionsInUse(session)) keys.push_back({"mat_col", "bill_detail.mat_col", false});
  return keys;
}

// Uses the column names, because it is applied to the lines table, where the bill tables can no
// longer be named. Store and expiry as keys give "material_id,Storage_id,Expire_Date". The item
// always leads, so stock never passes from one item to another.
std::string Partition(const std::vector<TAgeKey>& keys) {
  std::string p = "material_id";
  for (const TAgeKey& k : keys) p += "," + k.column;
  return p;
}

// Yields one row for each bill line and stock row that belong together: the line's price in the
// report's currency and the stock row's unit, its signed quantity, all the stock columns, and
// LineSeq, the position in which it is served.
void AddLinesSelect(Tu_session& session, SqlLines& sql, const TInBillAgesArgs& a, const std::vector<TAgeKey>& keys,
                    double rate) {
  const TBC_Options& o = session.Options();
  const TStockValuationArgs& s = a.Stock;
  const std::string T = kStockTable;
  const std::string own = session.user().CorrectCostPricePrivilage(
      false, false, false, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
      "bill_detail.costprice", false, "bill_detail.Amount", "units.Ut_Equal", false);
  // A line takes costbuyprice if its bill type has WorkasResturn 'Y', or if BType_iO is 0 and its
  // costprice is 0. Any other line takes the expression built above, so a BType_iO 0 line with
  // costprice 7 does too.
  const std::string cost = "if((WorkasResturn='Y') or ((BType_iO=0) and (costprice=0)),Bill_detail.costbuyprice," +
                           own + ") ";
  const std::string converted =
      TDc_StorFunctions::CorrectBillValForCurrency(s.Currency, rate, cost, "bill.Cur_Id", "bill.Cur_Equal", "");
  // A chosen item list also sets the order: for the list 7,3 field() gives 1 for item 7 and 2 for
  // item 3. It needs the bare ids, hence the stripped outer characters. Items and keys come before
  // the date so that a group's lines stay together, and the bill and line ids settle ties within a
  // day, so the numbering does not vary between runs.
  std::string order = s.Items.empty() ? "" : "field(" + T + ".material_id," + StripOuterChars(s.Items) + "),";
  order += T + ".material_id";
  for (const TAgeKey& k : keys) order += "," + k.line;
  order += ",Bill.Movement_Date desc,bill.bill_id desc,bill_detail.Bill_Detail_ID desc";

  // Dividing by the Ut_Equal of the line's unit and multiplying by that of the stock row restates
  // the price: 24 for a unit of 12 becomes 2 where the stock row's ut_equal is 1.
  sql.Add("SELECT ROund(( (" + converted + ") /(select units.ut_equal from units where bill_detail.Unit_ID= "
          "units.Ut_Id)) * ( " + T + ".ut_equal)," + std::to_string(o.COUNT_AFTER_COMMA_PRICE) + ")as BillPrice ");
  // The quantity, gifts included, is seen from the joined store: negative if the line leaves it,
  // positive if it enters it. A line of 10 from store 1 to store 2 matches both stores and gives
  // two rows, -10 and +10.
  sql.Add(" ,     (round((Case Storage.Storage_ID");
  sql.Add("               WHEN (Bill_detail.Store_From_ID) then -(Bill_detail.Amount+Bill_detail.Mat_Gift)");
  sql.Add("               WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Amount+Bill_detail.Mat_Gift");
  sql.Add("           end)," + std::to_string(o.COUNT_AFTER_COMMA_COUNT) + ")) As BillAmount");
  sql.Add(",Bill.Movement_Date,Bill.bill_id,Bill.bill_tid");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add(",Bill.Client_ID");
  sql.Add("," + T + ".*");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  // The stock row has only the split columns Mat_Col1 to Mat_Col6. The line's own mat_col has to
  // be selected too, since Partition names it in the next stage.
  if (SectionsInUse(session)) sql.Add(",bill_detail.mat_col");
  // The hand-out order, fixed here: the MEMORY table keeps no order of its own.
  sql.Add(",row_number() over (order by " + order + ") as LineSeq");
  sql.Add("FROM");
  sql.Add("    Bill ");
  sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  sql.Add("    inner join Bill_detail ON (Bill_detail.Bill_ID = Bill.Bill_ID) ");
  sql.Add("    inner join Storage on ((Bill_detail.Store_From_ID = Storage.Storage_ID) OR");
  sql.Add("     (Bill_detail.Store_TO_ID = Storage.Storage_ID))");
  sql.Add("    INNER JOIN " + T + " ON (" + T + ".material_id = Bill_detail.process_material_id)");
  sql.Add("    LEFT OUTER JOIN Client ON (Bill.Client_ID = Client.Client_ID)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(s.Currency));
  sql.Add("WHERE");
  sql.Add("bill_detail.process_id=0");
  // Without these equalities a line would also meet the stock rows of other stores, serials or
  // branches of its item and be served from each of them.
  for (const TAgeKey& k : keys)
    if (k.joins) sql.Add("and " + T + "." + k.column + "=" + k.line);
  // The section text of a line has to be compared with six columns of the stock row, which a
  // single equality cannot do.
  if (SectionsInUse(session)) {
    StrArray columns;
    for (int i = 1; i <= 6; ++i) columns.push_back(T + ".Mat_Col" + std::to_string(i));
    StorFunctions(session).addmatcolcondition(sql, columns, "Bill_detail", true, true);
  }
  // Lines with BType_iO 0 count only when stores part the stock. In a group without stores, the
  // -10 and +10 rows of a line between two stores would fall together, and the +10 would take
  // stock although nothing had come in.
  sql.Add(s.By[svStore] ? " and BType_iO in (1,0) " : " and BType_iO in (1) ");
  sql.Add(" and not ( (BType_iO =1) and (WorkasResturn='Y') )");
  // The stock at the date came in by then: a later bill brought none of it.
  if (s.To.Value() != 0) sql.Add(" and Bill.Movement_Date<=" + SqlDateStr(s.To));
  TBc_Functions& fn = Functions(session);
  fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
  fn.AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  // No bill type chosen: no line qualifies.
  if (!AddBillTypeCondition(sql, s.BillTypes, "Bill.Bill_Type_ID")) sql.Add(" and (Bill.Bill_Type_ID in (-1)) ");
  AddBranchConditions(session, sql, "Bill.bill_brid", s.Branch);
}

// The hand-out in set form: the quantity left for a line is the group's stock less every
// positive quantity of the newer lines of its group (never below 0); the line takes what it
// brought in, at most that.
void AddAgeSelect(Tu_session& session, SqlLines& sql, const TInBillAgesArgs& a, const std::vector<TAgeKey>& keys) {
  // The selects are nested because SQL cannot use an alias in the select list that defines it.
  // Lefts works out what is left for each line, Credited what the line takes of it, and Ages the
  // values, while the outermost select adds the remainders. A stock of 10 and lines of 4, 5 and 8,
  // newest first, leave 10, 6 and 1, and the lines take 4, 5 and 1.
  const TBC_Options& o = session.Options();
  const std::string xd = Functions(session).GetRoundPRiceExtraDigits();
  const std::string cd = std::to_string(o.COUNT_AFTER_COMMA_COUNT);
  const std::string window = "partition by " + Partition(keys) + " order by LineSeq";
  // The frame ends one row before the current one, so a line's own quantity never lowers what is
  // left for it. For the first line of a group the frame is empty and the sum null, which is why
  // its users wrap it in ifnull.
  const std::string before = " over (" + window + " rows between unbounded preceding and 1 preceding)";
  // For these two price kinds each line is valued at its own bill price; for the others it takes
  // ItemsPr, which comes with the stock row.
  const bool byBill = a.Stock.PriceKind == 13 || a.Stock.PriceKind == 19;
  sql.Add("select Ages.*");
  // What remains once this line is served: 6, 1 and 0 for the stock of 10 with lines of 4, 5 and
  // 8.
  sql.Add(",round(LastVal-MatAgeAmount," + cd + ") as LastMatAmount");
  sql.Add(",round(MatAgeSPrice*MatAgeAmount," + xd + ") as  MatAgePrice");
  // The age is counted up to the database's current day, also when the stock is taken at an
  // earlier date.
  sql.Add(",datediff(curdate(),Movement_Date) as  Mat_Age_Movement_Date");
  // Hands out the group's outgoing value the same way. With OutPrice 90 and OutAmount 9, lines of
  // 4, 5 and 8 that keep 4, 5 and 1 have 0, 0 and 7 gone out, worth 0, 0 and 70. LastOutPriceVal
  // is then 90 on each line, and LastOutMatPrice ends at 20.
  if (a.OutColumns) {
    sql.Add(",round(OutPrice-ifnull(sum(MatOutPrice)" + before + ",0)," + xd + ") as LastOutPriceorigin");
    sql.Add(",greatest(round(OutPrice-ifnull(sum(MatOutPrice)" + before + ",0)," + xd + "),0) as LastOutPriceVal");
    sql.Add(",MatOutPrice as MatOriginOutPrice");
    sql.Add(",round(greatest(round(OutPrice-ifnull(sum(MatOutPrice)" + before + ",0)," + xd +
            "),0)-MatOutPrice," + xd + ") as LastOutMatPrice");
    sql.Add(",round(MatAgeSPrice*BillAmount ," + xd + ")  as MatInPrice");
    sql.Add(",round(MatAgeSPrice*MatOutAmount ," + xd + ")  as MatOutCost");
  }
  sql.Add("from (select Credited.*");
  if (a.OutColumns) {
    sql.Add(",round(BillAmount-MatAgeAmount," + cd + ") as MatOutAmount");
    // The part gone out valued at the group's average outgoing value.
    sql.Add(",greatest(ifnull((OutPrice / OutAmount)*round(BillAmount-MatAgeAmount," + cd + "),0),0) as MatOutPrice");
  }
  sql.Add("from (select Lefts.*");
  // The first figure keeps its sign, the second stops at 0: a line of -3 gives -3 and 0. Both are
  // needed, because the final select tests the first for HideNegative and the second for HideZero.
  sql.Add(",if(LastVal<BillAmount,LastVal,BillAmount) as MatAgeOriginAmount");
  sql.Add(",greatest(if(LastVal<BillAmount,LastVal,BillAmount),0) as MatAgeAmount");
  sql.Add(byBill ? ",BillPrice as MatAgeSPrice" : ",ItemsPr as MatAgeSPrice");
  sql.Add("from (select " + std::string(kLinesTable) + ".*");
  // Negative lines enter the running sum as 0; otherwise goods leaving a store would raise what is
  // left for the older lines.
  const std::string left = "round(St_TotAmount-ifnull(sum(greatest(BillAmount,0))" + before + ",0)," + xd + ")";
  // The first line of each group shows the stock unclipped, so a stock of -5 still appears as -5
  // there, while LastVal is 0.
  sql.Add(",if(row_number() over (" + window + ")=1,round(St_TotAmount," + xd + "),greatest(" + left +
          ",0)) as LastValorigin");
  sql.Add(",greatest(" + left + ",0) as LastVal");
  sql.Add("from " + std::string(kLinesTable) + ") Lefts) Credited) Ages");
}

}  // namespace detail_in_bill_ages

// The index kind must lie between 0 and 3, in the order colour, size, source, percent; it is not
// checked.
bool LinesCarrySpecification(const TBC_Options& o, int kind) {
  const bool inUse[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  return o.EnabelMultiItemSpecification && inUse[kind];
}

void GetInBillAgesReport(TQuery& qry, Tu_session& session, const TInBillAgesArgs& a, TReportOpen open) {
  using namespace detail_in_bill_ages;
  // A rate given by the caller wins and 0 means look it up. The result also goes into the stock
  // arguments, so stock values and bill prices are converted alike.
  const double rate =
      a.Stock.Rate != 0 ? a.Stock.Rate : AccFunctions(session).GetCurEqual(a.Stock.Currency, Now());
  TStockValuationArgs stock = a.Stock;
  stock.Rate = rate;
  // The outgoing columns are worked out from OutPrice and OutAmount of the stock rows, so asking
  // for them switches InOut on as well.
  stock.InOut = stock.InOut || a.OutColumns;
  // The stock rows are in the item's first unit, so the bill prices are scaled to it.
  stock.Unit = 1;
  // The item is forced on as a key, since lines are joined and partitioned by material_id. The
  // unit is forced off, or one item could come as several stock rows that each claim the same
  // lines.
  stock.By[svItem] = true;
  stock.By[svUnit] = false;
  // Comes first because the line query reads this table. The script below goes on with the same
  // query object.
  GetLastPerMatReport(qry, session, stock,
                          TReportOpen{.AddResultsToTempTable = kStockTable, .JustFillSql = true});
  TReportScript script(qry, std::move(open), true);
  SqlLines& sql = script.SQL();
  AddMemoryTableHead(sql, kLinesTable);
  // Built once and passed to both stages, so the join, the numbering and the partitions cannot
  // differ.
  const std::vector<TAgeKey> keys = AgeKeys(session, a);
  AddLinesSelect(session, sql, a, keys, rate);
  sql.Add(");");
  sql.Add(std::string("drop temporary table   IF  EXISTS  ") + kStockTable + "  ;");
  AddMemoryTableHead(sql, kAgeTable);
  AddAgeSelect(session, sql, a, keys);
  sql.Add(");");
  sql.Add(std::string("drop temporary table   IF  EXISTS  ") + kLinesTable + "  ;");
  script.ResultHead();
  sql.Add(std::string("select * from ") + kAgeTable);
  sql.Add("where material_id!=0");
  // The client is filtered only after the hand-out, which has to see everyone's lines. With a
  // stock of 10, a newer line of 4 from one client and an older line of 8 from another, the second
  // is credited with 6; filtering earlier would credit it with 8.
  if (a.Client) sql.Add("and Client_ID=" + std::to_string(a.Client));
  if (a.HideNegative) sql.Add("and MatAgeOriginAmount>=0");
  if (a.HideZero) sql.Add("and MatAgeAmount>0");
  // LineSeq was fixed in the lines table, so the rows come out in the order in which they were
  // served.
  sql.Add("order by LineSeq");
  script.ResultTail();
  // The result select still reads this table, so it can go only after that select.
  script.DropAfter(kAgeTable);
  script.Run();
}

void GetInBillAgesReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  using namespace detail_in_bill_ages;
  const TBC_Options& o = session.Options();
  const TReportParams p(session, json);
  // Asks the same control as ReadInBillAgesArgs, so the columns on offer match the keys of the
  // run.
  const auto by = [&](int k) { return GroupListChecked(p, k); };
  const TColFilter checked = TColFilter::Checked;
  AddRefColumns(dest, {"bill_id", "material_id", "storage_id", "Material_Class_ID"});
  // A column of a key that is not chosen may not be shown; the hidden ones may.
  AddReportColumns(dest, {
      {.datafield = "Mat_NAme", .caption = 52, .type = 1, .level = 5, .canshow = by(svItem)},
      {.datafield = "Material_Code", .caption = 243, .type = 1, .shown = false, .canshow = by(svItem)},
      {.datafield = "barcode", .caption = 275, .type = 1, .shown = false, .canshow = by(svItem)},
      {.datafield = "Mcolor", .caption = 556, .type = 1, .level = 5, .canshow = by(svColor)},
      {.datafield = "Msize", .caption = 557, .type = 1, .level = 5, .canshow = by(svSize)},
      {.datafield = "MSource", .caption = 253, .type = 1, .level = 5, .canshow = by(svSource)},
      {.datafield = "MPercent", .caption = 558, .type = 1, .level = 5, .canshow = by(svPercent)},
      {.datafield = "mat_vatper", .caption = 578, .type = 3, .canshow = o.EnableVat && by(svItem)},
      {.datafield = "Material_Class_Name", .caption = 53, .type = 1, .filter = checked,
       .canshow = by(svItem) || by(svClass)},
      {.datafield = "storage_name", .caption = 185, .type = 1, .filter = checked},
      {.datafield = "br_name", .caption = 61, .type = 1, .level = 5, .filter = checked, .canshow = by(svBranch)},
      {.datafield = "Client_Name", .caption = 134, .type = 1, .minwidth = 100},
      {.datafield = "Expire_Date", .caption = 3179, .type = 4, .level = 5, .canshow = by(svExpiry)},
      {.datafield = "m_sn", .caption = 248, .type = 1, .level = 5, .canshow = by(svSerial)},
      {.datafield = "ut_name", .caption = 501, .type = 1, .shown = false, .canshow = by(svItem)},
      {.datafield = "Billamount", .caption = 3220, .type = 3, .shown = false},  // reads BillAmount
      {.datafield = "MatAgeAmount", .caption = 128, .type = 3, .level = 5},
  });
  AddSectionColumns(session, dest, {.datafield = "", .caption = 0, .type = 1, .canshow = by(svItem)});
  AddReportColumns(dest, {
      {.datafield = "Mat_Unit2", .caption = 566, .type = 1, .shown = false, .canshow = o.ISThereStatisticsUnit},
      {.datafield = "Real_Mat_Amount2", .caption = 3180, .type = 3, .shown = false,
       .canshow = o.ISThereStatisticsUnit},
      {.datafield = "MatAgeSPrice", .caption = 2229, .type = 3, .canshow = by(svItem)},
      {.datafield = "MatAgePrice", .caption = 1832, .type = 3},
      {.datafield = "Movement_Date", .caption = 219, .type = 4, .level = 5, .minwidth = 100},
  });
  AddReportColumn(dest, {.datafield = "Mat_Age_Movement_Date", .caption = 3849, .type = 2, .level = 5, .minwidth = 100},
                  TermText(3849) + "-" + TermText(570));
}

void GetInBillAgesReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 10, .tag = 96, .multi = true});
  TStockFilterForm::Store(f);
  TStockFilterForm::Currency(f, 135, 20);
  f.Combo({.name = "Frm_PrType1", .caption = 393, .level = 10,
           .items = FillPriceTypeComboItems(13, session, "", false, false, false, false, true, 3), .selected = ""});
  TControlItems keys = TermItems({{52, svItem}, {53, svClass}, {185, svStore}, {3179, svExpiry}, {248, svSerial}});
  // Keys that depend on a setting are appended after the five fixed ones, and only if their switch
  // is on.
  const std::pair<bool, std::pair<int, int>> specs[] = {{o.ThereISColor, {556, svColor}},
                                                        {o.ThereISSize, {557, svSize}},
                                                        {o.ThereISSource, {253, svSource}},
                                                        {o.ThereISPercent, {558, svPercent}},
                                                        {ShowBranches(session), {61, svBranch}}};
  for (const auto& [on, item] : specs)
    if (on) {
      TControlItems one = TermItems({item});
      // The id becomes the item's position in the full list, as it was built in a list of its own:
      // the first one added after the five fixed keys gets 5.
      one[0].ItemId = static_cast<int>(keys.size());
      keys.push_back(one[0]);
    }
  const TDc_StorFunctions stor(session);
  // Item and specifications start selected, expiry and serial only where the stock functions
  // report them; class, store and branch start unselected. The last test relies on svColor to
  // svPercent being consecutive.
  for (TControlItem& item : keys)
    item.Itemselected = item.ItemValue == svItem || (item.ItemValue == svExpiry && stor.CheckIfThereExpireDate()) ||
                        (item.ItemValue == svSerial && stor.CheckIfThereSn()) ||
                        (item.ItemValue >= svColor && item.ItemValue <= svPercent);
  f.Group("pnl_LastPeriodOPtions", 0, 4, false);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .visible = false, .items = std::move(keys),
                .selected = "", .style = 1});
  f.Check({.name = "chk_IgnorZeroBalance", .caption = 1834, .level = 100, .visible = false, .def = true});
  f.Check({.name = "ch_jumpNegMat", .caption = 1835, .level = 100, .visible = false, .def = true});
  f.EndGroup();
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTo", .caption = 26, .level = 5, .def = Today()});
  f.EndGroup();
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet3", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 20, .tag = 96});
  f.Category("tab_addopt", 189);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::Delegate(f);
  f.Frame({.name = "Frm_Client", .caption = 134, .level = 100, .tag = 9, .defaultId = 0});
  TStockFilterForm::Branch(f, 20);
  TStockFilterForm::ItemGroup(f);
  f.Frame({.name = "frm_finalacc", .caption = 75, .level = 100, .tag = 64, .defaultId = 0});
  AddBillAgesFormTail(f);
}

// Leaves the keys and the HideZero and HideNegative choices to the caller; ReadInBillAgesArgs
// fills them in. The period is fixed at 9, and the end date comes from the single date control
// DTo.
TStockValuationArgs ReadBillAgesStockArgs(const TReportParams& p) {
  const TStockFilters f = ReadStockFilters(p, {.To = "DTo"});
  TStockValuationArgs s;
  s.Period = 9;
  s.To = f.To;
  s.PriceKind = p.Int("Frm_PrType1", 13);
  s.Currency = f.Currency;
  CommaTextToIntArray(f.Classes, s.Classes);
  // A store of 0 leaves the list empty instead of adding an entry for store 0.
  if (f.Store) s.Stores.push_back(f.Store);
  s.CostCentre = f.CostCentre;
  s.Branch = f.Branch;
  s.ItemGroup = f.ItemGroup;
  s.FinalAcc = p.Int("frm_finalacc");
  s.Items = f.Items;
  s.BillTypes = f.BillTypes;
  s.Attributes = f;
  s.Delegate = f.Delegate;
  return s;
}

// The bill types offered here reach the line query as s.BillTypes; if none is chosen, no line
// qualifies and the report stays empty.
void AddBillAgesFormTail(TReportForm& f) {
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  TStockFilterForm::Attributes(f);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
}

namespace detail_in_bill_ages {

TInBillAgesArgs ReadInBillAgesArgs(Tu_session& session, TJsonHelper& json) {
  const TReportParams p(session, json);
  TInBillAgesArgs a;
  a.Stock = ReadBillAgesStockArgs(p);
  // Relies on the key constants running without a gap from svItem to svBranch; a new key outside
  // that range would not be read.
  for (int k = svItem; k <= svBranch; ++k) a.Stock.By[k] = GroupListChecked(p, k);
  a.Client = p.Int("Frm_Client");
  a.HideZero = p.Bool("chk_IgnorZeroBalance", true);
  a.HideNegative = p.Bool("ch_jumpNegMat", true);
  // The same choices leave such items out of the stock rows.
  a.Stock.HideZero = a.HideZero;
  a.Stock.HideNegative = a.HideNegative;
  return a;
}

}  // namespace detail_in_bill_ages

void DoInBillAgesReport(TReportRun& run) {
  const TInBillAgesArgs a = detail_in_bill_ages::ReadInBillAgesArgs(run.Session, run.Json);
  TReportFill fill = HeaderFill(run, &GetInBillAgesReportColumnHeader);
  const std::pair<const char*, int> totals[] = {{"MatAgePrice", 1832}, {"MatAgeAmount", 2072}};
  for (const auto& [field, caption] : totals) fill.Sum(field);
  // Each callback keeps its own copy of the field name, since it is called while the report is
  // being filled, long after this loop has ended.
  for (const auto& [field, caption] : totals)
    fill.Total(field, caption, [name = std::string(field)](const TRepTotals& s) { return SumOf(s, name); });
  GetInBillAgesReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
