/*
 * Sums the rows of the stock ageing builder into stock, sales, profit and turnover figures,
 * grouped by the keys chosen on the form. DoSalesBySupplierReport reads the form, works out the
 * client's balance for the totals and calls GetSalesBySupplierReport. That function first lets
 * GetInBillAgesReport write the statements that fill MatAgelist_TEMP, then adds its own SELECT
 * behind them in the same query, so the order of the two is fixed. The ageing rows are split by
 * the dimensions the data has, while the chosen keys shape only the final GROUP BY and the visible
 * columns.
 */
#include "reports/sales/sales_by_supplier_report.h"

#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/ledger_params.h"
#include "helpers/functions/functions.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/sales/in_bill_ages_report.h"
#include "reports/sales/sales_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_sales_by_supplier {

// One name ties three steps together: the ageing builder fills this table, AddSums and AddKeys
// read it, and the script drops it after the result.
constexpr const char* kAgeList = "MatAgelist_TEMP";
constexpr int kNoClientNorSupplier = 1800;

// The items on the client's bills (bills without client for 0), within the chosen items.
std::string ClientItems(Tu_session& session, int client, const std::string& items) {
  // All item ids arrive as one comma-separated value, with "" as the fallback for a query without
  // a result, and CommaTextToIntArray splits it.
  std::string sql = "select group_concat(distinct(Process_Material_ID)) from bill inner join bill_detail on "
                    "(bill.bill_id=bill_detail.bill_id) where client_id=" + std::to_string(client);
  // The items text already carries its parentheses. With client 12 and items "(3,7)" the query
  // ends in "client_id=12 and Process_Material_ID in (3,7)", and if only item 7 was on the bills,
  // it alone is returned.
  if (!items.empty()) sql += " and Process_Material_ID in " + items;
  IntArray ids;
  CommaTextToIntArray(session.Connection().RunSelect(sql, Variant("")).ToString(), ids);
  // No match gives "(-1)" rather than an empty text. An empty item list reads as "no item
  // condition", as in the test above, and would widen the report instead of emptying it.
  return ids.empty() ? "(-1)" : IdListInParens(ids);
}

// Writes the value columns as aggregates, so the same text serves whatever GROUP BY AddKeys
// appends, and also a result without keys. It opens the SELECT, and must therefore run before
// AddKeys, whose columns all start with a comma.
void AddSums(Tu_session& session, SqlLines& sql, const TSalesBySupplierArgs& a) {
  const std::string T = kAgeList;
  const std::string xd = Functions(session).GetRoundPRiceExtraDigits();
  const std::string cd = std::to_string(session.Options().COUNT_AFTER_COMMA_COUNT);
  sql.Add("select ");
  sql.Add("sum(" + T + ".MatAgeAmount)  as MatAmount");
  sql.Add(",sum(" + T + ".BillAmount)  as MatInAmount");
  sql.Add(",sum(" + T + ".MatOutAmount)  as MatOutAmount");
  sql.Add(",sum(" + T + ".MatAgePrice)  as MatAgePrice");
  sql.Add(",sum(" + T + ".MatOutPrice)  as MatOutPrice");
  sql.Add(",sum(" + T + ".MatInPrice)  as MatInPrice");
  // Profit per unit sold. Sales of 500 at a cost of 380 for 10 units give (500 - 380) / 10 = 12.
  // Where nothing went out the divisor is 0 and MySQL returns NULL.
  sql.Add(",round(sum(" + T + ".MatOutPrice - " + T + ".MatOutCost) / sum(" + T + ".MatOutAmount)," + xd +
          ")  as MatSprofit");
  sql.Add(",sum(" + T + ".MatOutPrice - " + T + ".MatOutCost)  as Matprofit");
  sql.Add(",sum(" + T + ".Real_Mat_Amount2)  as Real_Mat_Amount2");
  // Days from the first movement to the date (today at most), both ends counted. The earliest
  // first movement of the summed rows: stock groups of other dimensions (or items of a class)
  // carry their own, and a bare column would take any one of them.
  const std::string E = a.Stock.To.Value() != 0 ? "if(" + SqlDateStr(a.Stock.To) + ">Curdate(),Curdate()," +
                                                      SqlDateStr(a.Stock.To) + ")"
                                                : "curdate()";
  // With a first movement on the 1st and an end date on the 10th, DATEDIFF gives 9 and the count
  // is 10 days.
  const std::string days = "(DATEDIFF(" + E + ",min(MinMovement_Date))+1)";
  // A month counts as 30 days, and the share is kept to nine decimals: 10 days are 0.333333333
  // months.
  const std::string months = "round(" + days + " / 30,9)";
  // The name is only the front part of the alias: MatAmount becomes MatAmountDailyAvg and
  // MatAmountmonthlyAvg, the fields the column header asks for.
  for (const auto& [field, name] : {std::pair{"MatOutAmount", "MatAmount"}, std::pair{"MatOutPrice", "MatVal"}}) {
    const std::string sum = "sum(" + T + "." + field + ")";
    // A count of 0 days, which arises when the first movement falls on the day after the end date,
    // is replaced by 1 to avoid dividing by zero. 60 units out over 10 days give 6 a day and,
    // divided by 0.333333333, about 180 a month.
    sql.Add(",round(" + sum + " / if(" + days + "=0,1," + days + ")," + cd + ") as " + name + "DailyAvg");
    sql.Add(",round(" + sum + " / if(" + months + "=0,1," + months + ")," + cd + ") as " + name + "monthlyAvg");
  }
  // The requirement is the daily rate times the days to cover, less the stock left. 60 sold in 10
  // days, 30 days to cover and 45 in stock give 6 * 30 - 45 = 135. A surplus would come out
  // negative and is shown as 0.
  if (a.By[sbItem] && a.Days > 0) {
    const std::string R = "round(((sum(" + T + ".MatOutAmount) / " + days + ")*" + std::to_string(a.Days) +
                          ")-sum(" + T + ".MatAgeAmount)," + cd + ")";
    sql.Add(",if(" + R + ">0," + R + ",0) as Mat_required");
  } else {
    // The constant keeps the column in the result, so the header's Mat_required finds its field
    // without an item key or a number of days.
    sql.Add(",0.00 as Mat_required");
  }
}

// The result's key columns and the GROUP BY of the chosen keys.
void AddKeys(Tu_session& session, SqlLines& sql, const TSalesBySupplierArgs& a) {
  const std::string T = kAgeList;
  // Each field gets a leading comma, which relies on AddSums having written the first column
  // already.
  const auto cols = [&](std::initializer_list<const char*> fields) {
    for (const char* f : fields) sql.Add("," + T + "." + f + " ");
  };
  // Only bill_id enters the GROUP BY below. The other bill fields are read from some row of the
  // group, which is enough as long as they belong to that bill.
  if (a.By[sbBill]) cols({"bill_id", "Mat_Age_Movement_Date", "Movement_Date", "bill_tid", "BType_Name"});
  // The item's rows part by its sections too.
  std::vector<std::string> sections;
  // The section columns are defined per installation, so their names are read at run time and used
  // twice: in the SELECT here and in the GROUP BY further down.
  TMatSecAr defined;
  StorFunctions(session).GetAddMatSec(defined, false);
  for (const TMatSections& sec : defined) sections.push_back(sec.Col_Name);
  if (a.By[sbItem]) {
    cols({"material_id", "ut_id", "Mat_NAme", "Material_Code", "barcode", "ut_name", "mat_vatper", "Mat_Unit2"});
    for (const std::string& col : sections) cols({col.c_str()});
  }
  // With both bill and item chosen, a row shows the line's own price. Any coarser grouping needs a
  // weighted average: 10 units worth 40 and 30 units worth 180 give 220 / 40 = 5.5, not the plain
  // mean of 4 and 6.
  if (a.By[sbBill] && a.By[sbItem])
    sql.Add("," + T + ".MatAgeSPrice ");
  else
    sql.Add(",round(sum(" + T + ".MatAgePrice) / sum(" + T + ".MatAgeAmount)," +
            Functions(session).GetRoundPRiceExtraDigits() + ") as  MatAgeSPrice ");
  if (a.By[sbClass]) cols({"Material_Class_ID", "Material_Class_Name"});
  if (a.By[sbSerial]) cols({"m_sn"});
  if (a.By[sbExpiry]) cols({"Expire_Date"});
  // A specification groups by the line's id where lines carry it, else by the item card's text.
  const char* specIds[4] = {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"};
  // Both name arrays and the offsets from sbColor follow the order colour, size, source, percent,
  // so the enum values from sbColor to sbPercent must stay consecutive and in that order.
  const char* specNames[4] = {"Mcolor", "Msize", "MSource", "MPercent"};
  std::vector<std::pair<int, std::string>> groups = {{sbBill, "bill_id"}, {sbItem, "material_id"},
                                                     {sbClass, "Material_Class_ID"}, {sbSerial, "m_sn"},
                                                     {sbExpiry, "Expire_Date"}};
  // By id, two specifications that share a text stay separate rows. The text is selected in both
  // cases, because that is the column shown.
  for (int k = 0; k < 4; ++k) {
    if (!a.By[sbColor + k]) continue;
    const bool byLine = LinesCarrySpecification(session.Options(), k);
    if (byLine) cols({specIds[k]});
    cols({specNames[k]});
    groups.push_back({sbColor + k, byLine ? specIds[k] : specNames[k]});
  }
  sql.Add(" from " + T);
  // The order of the pairs in groups sets the order of the GROUP BY. Item and class chosen, with
  // one section column defined, give material_id, then the section, then Material_Class_ID.
  std::string g;
  for (const auto& [k, field] : groups) {
    if (!a.By[k]) continue;
    g += std::string(g.empty() ? "group by " : ",") + T + "." + field + " ";
    if (k == sbItem)
      for (const std::string& col : sections) g += "," + T + "." + col + " ";
  }
  // Without any key there is no GROUP BY, and the aggregates collapse into a single total row.
  if (!g.empty()) sql.Add(g);
}

}  // namespace detail_sales_by_supplier

// Runs in two stages on one query: the ageing statements are written first without being executed,
// then the summing SELECT follows and Run sends both.
void GetSalesBySupplierReport(TQuery& qry, Tu_session& session, const TSalesBySupplierArgs& a, TReportOpen open) {
  using namespace detail_sales_by_supplier;
  const TBC_Options& o = session.Options();
  const TDc_StorFunctions stor(session);
  TInBillAgesArgs ages;
  // The user's filters are copied first and overridden one by one below, so a new filter in Stock
  // reaches the ageing builder unless it is reset here.
  ages.Stock = a.Stock;
  ages.Stock.Items = ClientItems(session, a.Client, a.Stock.Items);
  // The hand-out is keyed by the data's own dimensions, whatever the sums group by.
  bool* by = ages.Stock.By;
  // The copied array is cleared before the data's own dimensions are set, so that a key left over
  // from the caller cannot change how outgoing quantities are matched to incoming lines.
  std::fill(by, by + 13, false);
  by[svItem] = true;
  by[svSerial] = stor.CheckIfThereSn();
  by[svExpiry] = stor.CheckIfThereExpireDate();
  by[svColor] = o.ThereISColor;
  by[svSize] = o.ThereISSize;
  by[svSource] = o.ThereISSource;
  by[svPercent] = o.ThereISPercent;
  // AddSums reads MinMovement_Date for its day count, and AddKeys reads the movement dates when
  // the bill is a key.
  ages.Stock.MovementDates = true;
  ages.Stock.AverageBillsOnly = false;
  ages.Stock.Delegate = 0;
  ages.Client = a.Client;
  // Lines that are sold out or negative have to stay in the list: their outgoing quantity and
  // profit belong in the sums even though nothing is left in stock.
  ages.HideZero = ages.HideNegative = false;
  // The MatOut columns are what the sales, profit and rate figures are computed from.
  ages.OutColumns = true;
  GetInBillAgesReport(qry, session, ages, TReportOpen{.AddResultsToTempTable = kAgeList, .JustFillSql = true});
  // The query's SQL already holds the ageing statements at this point, so the script has to
  // continue behind them instead of starting afresh.
  TReportScript script(qry, std::move(open), true);
  SqlLines& sql = script.SQL();
  script.ResultHead();
  AddSums(session, sql, a);
  AddKeys(session, sql, a);
  script.ResultTail();
  // The table must outlive the SELECT that reads it, so the drop is registered to come after the
  // result.
  script.DropAfter(kAgeList);
  script.Run();
}

namespace detail_sales_by_supplier {


TSalesBySupplierArgs ReadSalesBySupplierArgs(Tu_session& session, TJsonHelper& json) {
  const TReportParams p(session, json);
  TSalesBySupplierArgs a;
  a.Client = p.Int("Frm_Client");
  a.Stock = ReadBillAgesStockArgs(p);
  // One of the two must be chosen, otherwise nothing would bound the goods. The exception leaves
  // before any SQL is built.
  if (a.Client <= 0 && a.Stock.Attributes.Supplier <= 0)
    throw EAccountException::CreateTerm(7184, kNoClientNorSupplier);
  // A lookup left empty may give a negative id. It becomes 0, which ClientItems takes as the bills
  // without a client.
  a.Client = std::max(a.Client, 0);
  a.ClientAcc = std::max(LookupExtraId(p, "Frm_Client"), 0);
  // The loop index is both the enum value and the value of the entry in the form's list, so the
  // enum, the By array and the list must change together.
  for (int k = sbBill; k <= sbPercent; ++k) a.By[k] = GroupListChecked(p, k);
  a.Days = p.Int("EDT_dAYES");
  return a;
}

}  // namespace detail_sales_by_supplier

void GetSalesBySupplierReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  using namespace detail_sales_by_supplier;
  const TBC_Options& o = session.Options();
  // The keys are read from the same list control as the report's arguments, so the columns offered
  // match the fields AddKeys selects.
  const TReportParams p(session, json);
  const auto by = [&](int k) { return GroupListChecked(p, k); };
  const TColFilter checked = TColFilter::Checked;
  AddRefColumns(dest, {"bill_id", "material_id", "storage_id", "Material_Class_ID", "bd_colorid", "bd_sizeid",
                       "bd_sourceid", "bd_percentid", "ut_id"});
  // A column of a key that is not chosen may not be shown; the hidden ones may. The result has
  // no store: its column stays empty.
  AddReportColumns(dest, {
      {.datafield = "bill_tid", .caption = 176, .type = 1, .level = 5, .canshow = by(sbBill)},
      {.datafield = "BType_Name", .caption = 178, .type = 1, .shown = false, .canshow = by(sbBill)},
      {.datafield = "Mat_NAme", .caption = 52, .type = 1, .level = 5, .canshow = by(sbItem)},
      {.datafield = "Material_Code", .caption = 243, .type = 1, .shown = false, .canshow = by(sbItem)},
      {.datafield = "barcode", .caption = 275, .type = 1, .shown = false, .canshow = by(sbItem)},
      {.datafield = "Mcolor", .caption = 556, .type = 1, .level = 5, .canshow = by(sbColor)},
      {.datafield = "Msize", .caption = 557, .type = 1, .level = 5, .canshow = by(sbSize)},
      {.datafield = "MSource", .caption = 253, .type = 1, .level = 5, .canshow = by(sbSource)},
      {.datafield = "MPercent", .caption = 558, .type = 1, .level = 5, .canshow = by(sbPercent)},
      {.datafield = "mat_vatper", .caption = 578, .type = 3, .shown = false, .canshow = o.EnableVat},
      {.datafield = "Material_Class_Name", .caption = 53, .type = 1, .filter = checked,
       .canshow = by(sbItem) || by(sbClass)},
      {.datafield = "storage_name", .caption = 185, .type = 1, .filter = checked},
      {.datafield = "Expire_Date", .caption = 3179, .type = 1, .level = 5, .canshow = by(sbExpiry)},
      {.datafield = "m_sn", .caption = 248, .type = 1, .level = 5, .canshow = by(sbSerial)},
      {.datafield = "ut_name", .caption = 501, .type = 1, .shown = false, .canshow = by(sbItem)},
  });
  // The sections are selected and grouped only with the item key, and so their columns depend on
  // it as well.
  AddSectionColumns(session, dest, {.datafield = "", .caption = 0, .type = 1, .canshow = by(sbItem)});
  AddReportColumns(dest, {
      {.datafield = "Mat_Unit2", .caption = 566, .type = 1, .shown = false, .canshow = o.ISThereStatisticsUnit},
      {.datafield = "Real_Mat_Amount2", .caption = 3180, .type = 3, .shown = false,
       .canshow = o.ISThereStatisticsUnit},
      {.datafield = "MatInAmount", .caption = 524, .type = 3},
      {.datafield = "MatOutAmount", .caption = 525, .type = 3},
      {.datafield = "MatAmount", .caption = 3193, .type = 3, .level = 5},
      {.datafield = "MatINPrice", .caption = 2550, .type = 3},  // reads MatInPrice
      {.datafield = "MatOutPrice", .caption = 2551, .type = 3},
      {.datafield = "MatSprofit", .caption = 3426, .type = 3},
      {.datafield = "Matprofit", .caption = 1461, .type = 3, .level = 5},
      {.datafield = "MatAgeSPrice", .caption = 402, .type = 3},
      {.datafield = "MatAgePrice", .caption = 1832, .type = 3, .level = 5},
      {.datafield = "Movement_Date", .caption = 219, .type = 4, .canshow = by(sbBill), .minwidth = 100},
  });
  // Added separately because its caption is put together from two terms instead of being a single
  // term number.
  AddReportColumn(dest, {.datafield = "Mat_Age_Movement_Date", .caption = 3849, .type = 2, .shown = false,
                         .canshow = by(sbBill)},
                  TermText(3849) + "-" + TermText(570));
  // Quantity rates and the requirement can be shown only with the item key, since quantities of
  // different items do not add up. The value rates carry no such condition.
  AddReportColumns(dest, {
      {.datafield = "MatAmountDailyAvg", .caption = 4520, .type = 3, .shown = false, .canshow = by(sbItem)},
      {.datafield = "MatAmountmonthlyAvg", .caption = 4518, .type = 3, .canshow = by(sbItem)},
      {.datafield = "MatValDailyAvg", .caption = 4519, .type = 3, .shown = false},
      {.datafield = "MatValmonthlyAvg", .caption = 4517, .type = 3},
      {.datafield = "Mat_required", .caption = 3905, .type = 3, .level = 5, .canshow = by(sbItem)},
  });
}

void GetSalesBySupplierReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  const TDc_StorFunctions stor(session);
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "Frm_Client", .caption = 134, .level = 5, .tag = 9});
  f.Frame({.name = "F_Material", .caption = 52, .level = 20, .tag = 16});
  f.Frame({.name = "F_Class", .caption = 53, .level = 20, .tag = 96});
  TStockFilterForm::Store(f);
  TStockFilterForm::Currency(f, 135, 20);
  f.Combo({.name = "Frm_PrType1", .caption = 393, .level = 5,
           .items = FillPriceTypeComboItems(13, session, "", false, false, false, false, true, 3), .selected = ""});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTo", .caption = 26, .level = 5, .def = Today()});
  f.EndGroup();
  // The second number of each pair is the TSupplierGroup code by which ReadSalesBySupplierArgs
  // later finds the checked entries.
  TControlItems keys = TermItems({{165, sbBill}, {52, sbItem}, {53, sbClass}});
  const std::pair<bool, std::pair<int, int>> listed[] = {{stor.CheckIfThereExpireDate(), {3179, sbExpiry}},
                                                         {stor.CheckIfThereSn(), {248, sbSerial}},
                                                         {o.ThereISColor, {556, sbColor}},
                                                         {o.ThereISSize, {557, sbSize}},
                                                         {o.ThereISSource, {253, sbSource}},
                                                         {o.ThereISPercent, {558, sbPercent}}};
  for (const auto& [on, item] : listed)
    if (on) {
      // TermItems numbers its own short list, so the entry's ItemId is set to its position in the
      // full list. The first optional key gets 3, behind the three fixed ones.
      TControlItems one = TermItems({item});
      one[0].ItemId = static_cast<int>(keys.size());
      keys.push_back(one[0]);
    }
  // Selected after the list is complete: bill and item are checked by default, the finest view the
  // fixed keys allow.
  for (TControlItem& item : keys) item.Itemselected = item.ItemValue == sbBill || item.ItemValue == sbItem;
  f.Group("pnl_LastPeriodOPtions", 0, 4);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .items = std::move(keys), .selected = "",
                .style = 1});
  f.Check({.name = "chk_IgnorZeroBalance", .caption = 1834, .level = 100, .def = true});
  f.EndGroup();
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet3", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 30, .tag = 96});
  f.Category("tab_addopt", 189);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::Branch(f, 20);
  TStockFilterForm::ItemGroup(f);
  f.Frame({.name = "frm_finalacc", .caption = 75, .level = 100, .tag = 64, .defaultId = 0});
  f.Group("group2", 2091, 1);
  f.Int({.name = "EDT_dAYES", .caption = 907, .level = 100, .def = 0});
  f.EndGroup();
  AddBillAgesFormTail(f);
}

void DoSalesBySupplierReport(TReportRun& run) {
  using namespace detail_sales_by_supplier;
  const TSalesBySupplierArgs a = ReadSalesBySupplierArgs(run.Session, run.Json);
  // The client's balance up to the date in the report's currency, owed to us as positive.
  TBc_AccFunctions& acc = AccFunctions(run.Session);
  TeacherBookParams t;
  t.Acc_ID = acc.GetClientAccid(a.Client);
  // 0 covers all accounts of the client, any other value only the one picked with the lookup.
  t.Client_AccId = a.ClientAcc;
  t.DTo = a.Stock.To;
  t.Pr_Id = a.Stock.Currency;
  t.GetSubBranshers = t.AddBranchConditions = t.CheckPermissions = true;
  t.GetPostedBn = true;
  t.GetUnPostedBn = false;
  // Without a client account, as when only a supplier is chosen, no ledger is read and the balance
  // is 0.
  const double balance = t.Acc_ID > 0 ? -acc.Teacher_BookF(t) : 0;
  TReportFill fill = HeaderFill(run, &GetSalesBySupplierReportColumnHeader);
  // The total functions below read these two sums by name, so a field used there has to be
  // registered here.
  fill.Sum("MatAgePrice").Sum("MatAmount");
  fill.Total("MatAgePrice", 1832, [](const TRepTotals& s) { return SumOf(s, "MatAgePrice"); });
  fill.Total("MatAmount", 2072, [](const TRepTotals& s) { return SumOf(s, "MatAmount"); });
  fill.Total("clientBalance", 2398, [balance](const TRepTotals&) { return balance; });
  Tu_session& session = run.Session;
  // What is due is the balance less the value of the goods still unsold: a balance of 1000 with
  // 650 in stock gives 350. The lambda holds the session by reference, so the session must live
  // until the fill has finished.
  fill.Total(
      "MaturityValue", 8185,
      [balance, &session](const TRepTotals& s) {
        return Functions(session).RoundVal(balance - SumOf(s, "MatAgePrice"), ftExtendRound);
      },
      ftExtendRound);
  GetSalesBySupplierReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
