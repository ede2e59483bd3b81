// Report 685's script: Matbal_TEMP holds the items in their chosen unit, Matwins_TEMP the sold
// bill lines grouped by the chosen keys with their quantity, net and gross sales, discounts and
// (recorded or standard) cost, the process-cost tables the components' cost of assembled items,
// Matwins2_TEMP the result groups; the final SELECT adds profit per unit and percent.
// First-in-first-out costing costs every line against the layers its stock key held at its place
// in the stock order (FifoCost_TEMP) and sums those costs into Matwins_TEMP.
#include <functional>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "core/types/term_text.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/mat_wins_report.h"
#include "reports/stock/mat_wins_sql_p.h"
#include "session/base/option_views.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_mat_wins_sql {

// Builds the SQL for the store a line leaves. Store_From_ID wins when it is set and bd_delvstor is
// the fallback, so the result is 0 only when both are 0, which the component quantity below reads
// as a line that leaves no store.
std::string StoreFrom(const std::string& a) {
  return "if(" + a + ".Store_From_ID!=0," + a + ".Store_From_ID," + a + ".bd_delvstor)";
}
// The counterpart for the store a line enters, with bd_delvtostor as the fallback. The Storage
// condition, the quantity sign and the first-in-first-out cost sign all compare against these two
// expressions, so the fallback rule has to change here and not in one caller.
std::string StoreTo(const std::string& a) {
  return "if(" + a + ".Store_TO_ID!=0," + a + ".Store_TO_ID," + a + ".bd_delvtostor)";
}

}  // namespace detail_mat_wins_sql

// Composes one multi-statement script in dependency order: component costs, items, sold lines,
// prices, result groups, then the final SELECT. Each table is read by a later statement, so the
// sections cannot be swapped freely. Two paths differ: first-in-first-out costing returns early
// with Matwins_TEMP as its result, and the class roll-up executes the script halfway to read the
// classes it has to move.
void GetMatWinsReport(TQuery& qry, Tu_session& session, const TMatWinsArgs& in, TReportOpen open) {
  using namespace detail_mat_wins_sql;
  // Works on a copy because the grouping flags are rewritten below and the filter's dates are
  // handed to the period helper, while the caller's arguments are const.
  TMatWinsArgs a = in;
  TStockFilters& f = a.Filters;
  const TBC_Options& o = session.Options();
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const TDc_StorPricing pricing(session);
  const int cur = f.Currency > 0 ? f.Currency : 1;
  const double rate = AccFunctions(session).GetCurEqual(cur, Now());
  const std::string level = std::to_string(session.user().per_level);
  // Both this list and the class item list are pasted straight after "in", so they carry their own
  // brackets. An empty text means no restriction, and each use tests for that first, since a bare
  // "in" would be a syntax error.
  const std::string storeList = f.Store ? StoreWithSons(session, f.Store) : "";
  const std::string classItems = ClassItemList(session, f.Classes);
  const std::string items = f.Items;
  // Has to run before the periods are cut, because GetPeriod and every date condition of the
  // script read From and To from this copy.
  SessionPeriodToDates(session, f.Period, f.From, f.To);
  TPeriodsArr periods;
  if (a.ByPeriod)
    GetPeriod(DateOptionsOf(o), f.From, f.To, periods, static_cast<TRepeatDateType>(a.PeriodUnit), a.PeriodLength,
              false);
  // A single result clears the keys 1 to 12, item to bill. Store (13) and branch (14) lie outside
  // the loop and keep their setting, and the cost centre can come back on just below through its
  // option.
  if (a.SingleResult) {
    for (int k = mwItem; k <= mwBill; ++k) a.By[k] = false;
    a.ByPeriod = false;
  }
  bool* by = a.By;
  by[mwCostCentre] = by[mwCostCentre] || o.SepeatecostByCC;
  // The split flags decide how finely costs are kept, which can be finer than what is shown.
  // Branch, store and serial may be split by an option alone, and the result groups then add those
  // rows together again after costing. The cost centre is different: its option also turns on the
  // grouping flag, so it appears in the result.
  const bool ccSplit = by[mwCostCentre];
  const bool brSplit = by[mwBranch] || o.SepeatecostByBr;
  const bool storeSplit = by[mwStore] || o.SeperateMatCostForStor;
  const bool snSplit = o.SepeateCostBySn;
  const int kind = a.PriceKind;
  const bool fifo = kind == kFifoCostKind, recorded = kind == kRecordedCostKind;
  const bool standard = TDc_StorFunctions::CheckIfStandardPr(kind);
  // Whatever is neither standard, first-in-first-out nor recorded counts as a price list here.
  // Whether the kind really has a list is known only when priceListScript returns true, so later
  // code tests havePriceList or havePrices instead of this flag.
  const bool priceList = !standard && !fifo && !recorded;
  const bool salesStandard = TDc_StorFunctions::CheckIfStandardPr(a.SalesPriceKind);
  const std::string d = fn.GetRoundPRiceExtraDigits();
  const std::string n = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
  const bool multi = o.EnabelMultiItemSpecification;
  const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  const bool bySpec[4] = {by[mwColor], by[mwSize], by[mwSource], by[mwPercent]};
  const char* specLineIds[4] = {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"};
  const char* specNames[4] = {"Mcolor", "Msize", "MSource", "MPercent"};
  // With the multi-specification option the line's id groups; otherwise the name column does.
  const auto specKey = [&](int k) { return specOn[k] && multi ? std::string(specLineIds[k]) : std::string(specNames[k]); };
  // Wraps an amount in the conversion to the report currency. The expression names bill and
  // Currency_Bulletin, so a query that uses it must join both; the component query and the
  // sold-lines query each add the bulletin join for this.
  const auto cur_ = [&](const std::string& x) {
    return TDc_StorFunctions::CorrectBillValForCurrency(cur, rate, x, "bill.Cur_Id", "bill.Cur_Equal",
                                                        "Currency_Bulletin");
  };
  const TBC_user& user = session.user();
  const std::string L = user.CorrectCostPricePrivilage(false, false, true, "bill_type.BType_iO",
                                                       "bill_type.WorkasResturn", "bill_type.per_level",
                                                       "bill_detail.costprice", false, "bill_detail.Amount",
                                                       "units1.Ut_Equal", false);
  // Deliberately left open after the multiplication sign: the caller appends a signed quantity and
  // closes the SUM and the round. The component query appends Qc and the sold-lines query Q, so
  // both cost a line by the same rule and differ only in how the quantity is signed.
  const std::string costCol = "round(SUM(" +
                              cur_("IF(not " + GetCostInputBillTypesCondition(session) + "," +
                                   stor.GetcostbuypriceField("bill_type", "bill_detail") + "," + L + ")") +
                              " / units1.Ut_Equal * ";

  // The bill-line filter set on alias A.
  const auto lineConditions = [&](SqlLines& sql, const std::string& A, bool storeAndItems) {
    // Storage is listed in FROM without a join condition, so this pair is what ties it to the
    // lines. A line from store 3 to store 5 matches two Storage rows, and the sold-lines query
    // counts a quantity of 10 as +10 for store 3 and -10 for store 5. With a store filter only the
    // sides inside the list remain, so filtering on store 5 leaves just the -10.
    if (storeAndItems) {
      sql.Add("and     ((" + StoreFrom(A) + " = Storage.Storage_ID) OR");
      sql.Add("     (" + StoreTo(A) + " = Storage.Storage_ID))");
      if (f.Store) sql.Add(" AND (Storage.Storage_ID IN " + storeList + ") ");
      fn.AddGeneralStorCondtions(&sql, "storage", "Storage_ID", true, 0);
      if (!items.empty()) sql.Add("and " + A + ".process_material_id in  " + items);
      AddAttributeConditions(session, sql, f, true, A);
      if (!classItems.empty()) sql.Add("and " + A + ".process_material_id in  " + classItems);
    }
    // A line without a cost centre of its own, 0, takes the bill's. The cc_id split and the
    // component price key use the same fallback, so filter and grouping agree on where a line
    // belongs.
    AddCostCentreCondition(session, sql, f.CostCentre, "if(" + A + ".bd_ccid=0,bill.cc_id," + A + ".bd_ccid)");
    if (a.PosOffer)
      sql.Add("and " + A + ".bill_id in (select bd_bill_id from bill_discounts where bd_orgin=1 and bd_orgin_Id=" +
              std::to_string(a.PosOffer) + "  group by bd_bill_id)  ");
    if (a.PayType == 1) sql.Add("  AND(Bill.Pay_Type = " + SqlQuotedStr("Y") + ")");
    if (a.PayType == 2) sql.Add("  AND(Bill.Pay_Type = " + SqlQuotedStr("N") + ")");
    fn.AddBranshBill(&sql);
    AddBranchConditions(session, sql, "bill_brid", f.Branch);
    AddReservationConditions(session, sql, f);
    stor.AddBillGeneralConDtions(&sql, true, "bill", false);
    sql.Add("And " + A + ".per_level<= " + level);
    // Only the client, client group and delegate are copied into a fresh filter set; the other
    // conditions are added by their own calls around this one.
    TStockFilters clients;
    clients.Client = f.Client;
    clients.ClientGroup = f.ClientGroup;
    clients.Delegate = f.Delegate;
    AddClientConditions(session, sql, clients);
    // The helper reports false when it set no usable list of bill types. The extra condition then
    // stands in for it, so that case does not silently turn into a report over all bill types.
    if (!AddBillTypeCondition(sql, f.BillTypes)) sql.Add("  AND(Bill.Bill_Type_ID in (''))");
    // On the line the set is on: for components, their assembled line's sections.
    AddSectionConditions(session, sql, f, A);
    // A zero date means an open end, so the condition is left out. Both bounds are inclusive.
    if (f.From.Value() != 0) sql.Add("And (Bill.Movement_Date >= " + SqlDateStr(f.From) + ")  ");
    if (f.To.Value() != 0) sql.Add("And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ")  ");
  };
  const auto periodCases = [&](SqlLines& sql) {
    if (!a.ByPeriod) return;
    // Writes one CASE column whose branches follow the order of periods, so a bill takes the first
    // range that holds its date. With ranges for January and February, a bill of 10 February gets
    // datindex 1. There is no ELSE, so a date outside every range gives NULL.
    const auto one = [&](const char* alias, const std::function<std::string(size_t)>& value) {
      sql.Add(",Case ");
      for (size_t i = 0; i < periods.size(); ++i)
        sql.Add("when (bill.Movement_Date >= " + SqlDateStr(periods[i].FrmDate) + ") and  (bill.Movement_Date <=" +
                SqlDateStr(periods[i].ToDate) + ") then " + value(i));
      sql.Add(std::string("end as ") + alias);
    };
    // The component query and the sold-lines query both call this with the same periods, which is
    // what lets ProcessCost_TEMP2 be joined to Matwins_TEMP by datindex.
    one("datindex", [](size_t i) { return std::to_string(i); });
    one("Sdate", [&](size_t i) { return SqlDateStr(periods[i].FrmDate); });
    one("Edate", [&](size_t i) { return SqlDateStr(periods[i].ToDate); });
  };
  // A price list of the kind into MatPr_temp.
  const auto priceListScript = [&](SqlLines& sql, TPriceListArgs args, bool stores) {
    // The pricing functions write their statements into this scratch query, and the lines are then
    // copied to the end of the report's script. The list is therefore built at the point in the
    // script where this is called. An unlisted kind returns false before anything is copied.
    TQuery pq(&session.Connection());
    args.AddAsTempTable = true;
    args.CheckPermissions = true;
    args.brid = f.Branch;
    // The kind selects the pricing function, and for 8 to 11 also two flags: the first is on for
    // 10 and 11, the second for 8 and 10. Kind 10 thus passes true and true, kind 9 false and
    // false.
    if (kind == 4 || kind == 5 || kind == 21)
      pricing.getLastPriceslist(cur, rate, kind, pq, f.To, false, 0, {}, args);
    else if (kind == 6 || kind == 7)
      pricing.GetMedPriceList(kind == 7, cur, rate, pq, args);
    else if (kind >= 8 && kind <= 11)
      pricing.GetMaxMinPricePriceslist(kind == 10 || kind == 11, kind == 8 || kind == 10, cur, rate, pq, args);
    else if (kind == 16)
      pricing.GetActualMedPriceList(cur, rate, pq, stores, args);
    else
      return false;
    for (const std::string& line : pq.SQL().Lines()) sql.Add(line);
    return true;
  };
  // The keys an assembled line's components are costed by, as Matwins_TEMP splits its rows:
  // whether on, the column, and what it is over the assembled line (b2) in ProcessCost_TEMP.
  struct ProcessKey {
    bool on;
    std::string name, source;
  };
  // Each name serves four times: as a column of ProcessCost_TEMP, as a grouping column and part of
  // the primary key of ProcessCost_TEMP2, and as the column of Matwins_TEMP it is joined to. A new
  // key therefore needs a column of exactly that name in Matwins_TEMP as well. The datindex entry
  // has no table source, as it names the alias made by periodCases.
  const std::vector<ProcessKey> processKeys = {
      {by[mwDelegate], "del_id", "bill.del_id"},
      {by[mwBill], "bill_id", "bill.bill_id"},
      {by[mwClient], "client_id", "bill.client_id"},
      {ccSplit, "cc_id", "if(b2.bd_ccid=0,bill.cc_id,b2.bd_ccid)"},
      {storeSplit, "storage_id", "Storage.storage_id"},
      {snSplit, "m_sn", "b2.m_sn"},
      {brSplit, "bill_brid", "bill.bill_brid"},
      {a.ByPeriod, "datindex", "datindex"}};
  // A list keys its prices by the store when stores are costed apart (its own rule), the actual
  // average by the store also when the rows are grouped by store; the other keys as split.
  const bool listStores = kind == 16 ? storeSplit : o.SeperateMatCostForStor;
  const auto listArgs = [&] {
    TPriceListArgs pa;
    pa.SeperateSn = snSplit, pa.SeperateCC = ccSplit, pa.SeperateBr = brSplit;
    return pa;
  };
  // The join of MatPr_temp to `table` by the item and every key the list prices by: `store`,
  // `sn` and `cc` name the table's columns of the line whose cost is priced.
  const auto priceJoin = [&](SqlLines& sql, const std::string& table, const std::string& item,
                             const std::string& store, const std::string& sn, const std::string& cc) {
    // An outer join, so an item without a price keeps its row with a NULL MP, which the cost
    // expressions turn into 0. The lines after it extend the ON clause and must follow it
    // directly. A key the list is split by but that is missing here would match several prices and
    // multiply the row's sales.
    sql.Add("left outer join MatPr_temp on (MatPr_temp.process_material_id=" + table + "." + item + ")");
    if (listStores) sql.Add("and MatPr_temp.strid=" + table + "." + store);
    if (snSplit) sql.Add("and MatPr_temp.mat_sn=" + table + "." + sn);
    if (ccSplit) sql.Add("and MatPr_temp.cc_id=" + table + "." + cc);
    if (brSplit) sql.Add("and MatPr_temp.bill_brid=" + table + ".bill_brid");
  };

  // The class roll-up reads the rows of this connection's tables between two passes: the
  // second pass cannot go to a worker's connection.
  if (a.ClassLevel) open.RunThreaded = false;
  TReportScript script(qry, open);
  SqlLines& sql = script.SQL();

  // ---- the components' cost of assembled items ----
  if (!fifo) {
    bool havePriceList = false;
    if (priceList) {
      // Collects the items used as components up to the end date, so that the price list is worked
      // out for these alone. The start date and the other filters are not applied, which can make
      // the set wider than needed but does not alter the costs, since only components found in
      // ProcessCost_TEMP look up a price.
      AddMemoryTableHead(sql, "ProcessDetails_TEMP");
      sql.Add("select distinct(process_material_id) as material_id");
      sql.Add(" from bill_detail ");
      sql.Add("    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
      sql.Add("where Process_Id>0 ");
      if (f.To.Value() != 0) sql.Add("And (Bill.Movement_Date <= " + SqlDateStr(f.To) + ")  ");
      sql.Add(");");
      // The components are priced by the same keys as the items the report sells.
      TPriceListArgs pa = listArgs();
      pa.ConDitionMateriaTb = "ProcessDetails_TEMP";
      havePriceList = priceListScript(sql, pa, kind == 16 && storeSplit);
    }
    // Signs a component's quantity by direction, with Mat_Gift included: 10 plus 2 counts as 12
    // when the line leaves a store and as -12 when it does not. The amount is not divided by a
    // unit, so prices applied to it later must be per base unit.
    const std::string Qc = "if(" + StoreFrom("Bill_detail") + " <> 0 , Bill_Detail.Amount+Bill_Detail.Mat_Gift ,"
                           "(-Bill_Detail.Amount-Bill_Detail.Mat_Gift))";
    // A component's own keys, which its price is looked up by: the store it left (or entered),
    // its serial and its cost centre.
    const std::vector<ProcessKey> partKeys = {
        {havePriceList && listStores, "part_strid",
         "if(" + StoreFrom("Bill_detail") + "<>0," + StoreFrom("Bill_detail") + "," + StoreTo("Bill_detail") + ")"},
        {havePriceList && snSplit, "part_sn", "Bill_detail.m_sn"},
        {havePriceList && ccSplit, "part_cc", "if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)"}};
    // Holds one row per assembled item, component and active key. Bill_detail is the component
    // line here, and b2 is the assembled line its process_id points to.
    AddMemoryTableHead(sql, "ProcessCost_TEMP");
    sql.Add("SELECT");
    sql.Add("      Bill_Detail.process_material_id");
    sql.Add("      ,b2.process_material_id as masteritem");
    sql.Add("      ,sum( " + Qc + "     ");
    sql.Add("      ) as OutAmount");
    // The recorded cost sits on the component's own bill line, so it has to be summed here while
    // that line is still at hand. The other price kinds need only the quantity and are applied
    // when ProcessCost_TEMP2 is built.
    if (recorded) sql.Add("," + costCol + Qc + ")," + d + ") as TotalCost");
    sql.Add(brSplit ? ",bill.bill_brid as bill_brid" : "," + std::to_string(f.Branch) + " as bill_brid");
    // bill_brid is skipped because the line above has already added it, split or not, and datindex
    // because periodCases adds it together with its dates. Selecting either again would give the
    // table a duplicate column name.
    for (const std::vector<ProcessKey>* keys : {&processKeys, &partKeys})
      for (const ProcessKey& k : *keys)
        if (k.on && k.name != "bill_brid" && k.name != "datindex") sql.Add("," + k.source + " as " + k.name);
    periodCases(sql);
    for (const char* line : {"FROM", "    Storage,", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                             "inner join bill_detail b2 on (bill_detail.process_id=b2.bill_detail_id)",
                             "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                             "  INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )"})
      sql.Add(line);
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(cur), "Currency_Bulletin");
    sql.Add("WHERE");
    sql.Add("Bill_Detail.Process_Id!=0");
    sql.Add("and b2.Is_Process='Y' ");
    sql.Add("and Bill_Detail.Is_Process='N' ");
    // The filters go on the assembled line, not on the component. The components costed are thus
    // those of the assembled lines that pass the same filters in Matwins_TEMP, even if a component
    // would fail an item or section filter itself.
    lineConditions(sql, "b2", true);
    sql.Add("Group by b2.process_material_id,Bill_Detail.process_material_id");
    for (const std::vector<ProcessKey>* keys : {&processKeys, &partKeys})
      for (const ProcessKey& k : *keys)
        if (k.on) sql.Add("," + k.source);
    sql.Add(");");

    // Folds the components into one cost per assembled item and key. The keys that only served to
    // find a component's price, part_strid, part_sn and part_cc, are dropped at this step.
    AddMemoryTableHead(sql, "ProcessCost_TEMP2");
    sql.Add("select ");
    sql.Add(" masteritem ");
    if (recorded)
      sql.Add(",sum(round(ifnull(TotalCost,0)  ," + d + ")) as procestotalcost");
    else if (standard)
      sql.Add(",sum(round(" + stor.GetStandardPrField(kind, cur, rate, false, "units", "currency") + " *  OutAmount ," +
              d + ")) as procestotalcost");
    else if (havePriceList)
      sql.Add(",sum(round(ifnull(MP,0) *  OutAmount ," + d + ")) as procestotalcost");
    else
      sql.Add(",0 as procestotalcost");
    for (const ProcessKey& k : processKeys)
      if (k.on) sql.Add(",ProcessCost_TEMP." + k.name);
    sql.Add("from ProcessCost_TEMP");
    if (standard) {
      // Takes the price of the item's first unit, because OutAmount in ProcessCost_TEMP is not
      // converted to the unit chosen for the report.
      sql.Add("inner  join units on (units.Ut_Mat_ID=ProcessCost_TEMP.process_material_id)");
      sql.Add("and " + TBc_Functions::Get_SQl_FirstUnitCondition("units"));
      sql.Add("inner  join material on (material.material_id=units.Ut_Mat_ID)");
      sql.Add("INNER JOIN currency ON (material.Cur_Id = currency.Cur_id)");
    } else if (havePriceList) {
      priceJoin(sql, "ProcessCost_TEMP", "process_material_id", "part_strid", "part_sn", "part_cc");
    }
    sql.Add("group by masteritem");
    // The primary key grows in the same loop as the GROUP BY, so each group is one key value. If
    // the two lists drifted apart, ALTER TABLE could stop on duplicates, or the later join could
    // find more than one cost row for a sold row.
    std::string pk = "masteritem";
    for (const ProcessKey& k : processKeys)
      if (k.on) sql.Add(",ProcessCost_TEMP." + k.name), pk += "," + k.name;
    sql.Add(");");
    sql.Add("ALTER TABLE  ProcessCost_TEMP2");
    sql.Add("  ADD PRIMARY KEY (" + pk + "  );");
  }

  // ---- the items in their chosen unit ----
  AddMemoryTableHead(sql, "Matbal_TEMP");
  sql.Add("select");
  sql.Add("material.Material_id");
  sql.Add(",material.is_pr");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  for (const char* line : {",units.ut_id", ",units.ut_name", ",units.Ut_Equal",
                           "  ,ifnull(SUM(mat_balancing.mat_amount) / units.Ut_Equal,0) as mat_ammount",
                           ",material.Material_code"})
    sql.Add(line);
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "material_class"));
  sql.Add(",material.Material_Class_ID");
  sql.Add(",material.Cur_Id");
  if (standard) sql.Add("," + stor.GetStandardPrField(kind, cur, rate, false, "units", "currency") + " as MP");
  // With a specification switched off in the options, its value is the item's own and is read from
  // material here. Otherwise it belongs to the bill line and is added in the sold-lines query.
  if (by[mwColor] && !specOn[0]) sql.Add("  , material.Material_Color as Mcolor");
  if (by[mwSize] && !specOn[1]) sql.Add("  , material.Material_Size as Msize");
  if (by[mwSource] && !specOn[2]) sql.Add("  , material.Material_Source as MSource");
  if (by[mwPercent] && !specOn[3]) sql.Add("  , material.Material_Percent MPercent");
  if (by[mwSupplier]) {
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "MSupName"));
    sql.Add(",Material_SupId");
  }
  sql.Add(" From material ");
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  sql.Add("inner join material_class on (material_class.Material_Class_ID=material.Material_Class_ID)");
  if (standard) sql.Add("INNER JOIN currency ON (material.Cur_Id = currency.Cur_id)");
  sql.Add("  left outer join mat_balancing on mat_balancing.mat_id=material.Material_id ");
  // No WHERE has been written yet, so these restrictions become part of the outer join's ON
  // clause. An item without a permitted balance row stays in the table with a balance of 0 and can
  // still report its sales.
  fn.AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false, 0);
  fn.AddGeneralMatCondtions(&sql, false, "mat_balancing.mat_id", false);
  if (by[mwSupplier]) sql.Add("  left outer join client on (client.Client_ID=  Material_SupId)");
  sql.Add(" Where material.Material_id>0");
  // Picks the unit to report in, with 1 when none is chosen. The quantity, the stock balance and
  // the standard price in this table all refer to that unit.
  AddUnitCondition(sql, f.Unit <= 0 ? 1 : f.Unit);
  AddItemGroupCondition(session, sql, f.ItemGroup, "material.Material_id");
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  if (!items.empty()) sql.Add("and Material_id in  " + items);
  if (!classItems.empty()) sql.Add("and Material_id in  " + classItems);
  sql.Add("And material.per_level<= " + level);
  AddAttributeConditions(session, sql, f, false);
  sql.Add("Group by Material_id");
  sql.Add(") ; ");
  sql.Add("ALTER TABLE  Matbal_TEMP");
  sql.Add("  ADD PRIMARY KEY (Material_id);");
  const bool components = !o.DEF_HASManf;
  // Has to stand before the sold-lines query, which joins FifoCost_TEMP and, when components are
  // costed, FifoParts_TEMP by bill line.
  if (fifo) AddFifoCostScript(session, sql, cur_(pricing.FifoLayerCostField("bill_type", "Bill_detail")), cur, components);

  // ---- the sold lines by group ----
  const std::string Q = "   (Case storage.Storage_ID WHEN (" + StoreFrom("Bill_detail") +
                        ") then (bill_detail.Amount+bill_detail.Mat_Gift) WHEN (" + StoreTo("Bill_detail") +
                        ") then (bill_detail.Amount+bill_detail.Mat_Gift)*(-1) end)  ";
  AddMemoryTableHead(sql, "Matwins_TEMP");
  sql.Add("SELECT");
  sql.Add("Material_id");
  if (fifo) {
    // Numbers the groups for the row updates that follow.
    sql.Add(",row_number() over (order by Material_id) as rowid");
    // Reserves the columns that the UPDATE at the end of the first-in-first-out path fills. The
    // cast fixes their type, because a bare 0 would create integer columns and the decimals would
    // be lost.
    for (const char* c : {"CostPrice", "sprice", "totalwin", "winpercent", "singelwin"})
      sql.Add(std::string(",cast(0 as decimal(30,8)) as ") + c);
  }
  for (const char* line : {",Matbal_TEMP.Mat_NAme", ",Matbal_TEMP.is_pr", ",Matbal_TEMP.ut_id", ",Matbal_TEMP.ut_name",
                           ",Matbal_TEMP.Ut_Equal", ",Matbal_TEMP.Material_code", ",Matbal_TEMP.material_class",
                           ",Matbal_TEMP.Material_Class_ID"})
    sql.Add(line);
  if (by[mwSupplier]) sql.Add(",MSupName,Material_SupId");
  // Each line counts at the store it leaves and, negated, at the store it enters.
  sql.Add("      ,sum(" + Q + ") / Matbal_TEMP.Ut_Equal as OutAmount");
  sql.Add("      ,Sum(if((bill_type.BType_IO = -1) ,1 ,0) ) AS OutBill_Count  ");
  sql.Add("      ,Bill_Detail.Is_Process");
  sql.Add(",Matbal_TEMP.mat_ammount");
  if (recorded) sql.Add("," + costCol + Q + ")," + d + ") as TotalCost");
  if (fifo) {
    // An assembled line costs what its components took.
    const auto lineCost = [&](const char* c) {
      // A line without a cost row counts as 0 instead of making its term NULL. When components are
      // costed, an assembled line reads FifoParts_TEMP and ignores a cost of its own.
      const std::string own = std::string("ifnull(FifoCost_TEMP.") + c + ",0)";
      return components ? std::string("if(Bill_detail.Is_Process='Y',ifnull(FifoParts_TEMP.") + c + ",0)," + own + ")"
                        : own;
    };
    sql.Add(",round(sum(Case storage.Storage_ID WHEN (" + StoreFrom("Bill_detail") + ") then " + lineCost("out_cost") +
            " WHEN (" + StoreTo("Bill_detail") + ") then -" + lineCost("in_value") + " end)," + n + ") as TotalCost");
  }
  if (standard) sql.Add(",Matbal_TEMP.MP");
  // The net price per unit of the line. A standard sales kind reads the price of the line's unit
  // and needs the matcur join added below. Otherwise the line's costprice column is used, with 0
  // for bill types above the user's level, so such lines keep their quantity but show no sales.
  const std::string X =
      salesStandard ? stor.GetStandardPrField(a.SalesPriceKind, cur, rate, false, "units1", "matcur")
                    : cur_("if( (bill_type.per_level<=" + level + " ) ,bill_detail.costprice,0 )");
  // The price is per unit of the line while the quantity is in base units, hence the division. A
  // line sold by a box of 12 at 24 with a quantity of 36 gives 24 / 12 * 36 = 72.
  sql.Add(",round(SUM(" + X + " / units1.Ut_Equal * " + Q + ")," + d + ") as NetSellpr");
  const std::string P = user.CorrectPricePrivilage(false, false, false, false, false, "Ut_Equal", "bill_type",
                                                   "Bill_detail");
  sql.Add(",round(SUM(" + cur_(P) + " / units1.Ut_Equal * " + Q + ")," + d + ") as TotalSellpr");
  // The factor BType_iO*-1 turns the sign round: a discount of 5 counts as 5 on a bill type with
  // -1 and as -5 on one with 1. Additions and VAT below follow the same rule. These sums take
  // their sign from the bill type, not from the store side as the quantity does.
  sql.Add(",Sum(round(" + cur_("bill_type.BType_iO*-1*" + stor.GetBillItemDiscount(false, true, true, "units1", true,
                                                                                   "bill_detail")) +
          "," + n + ")) as RowDiscount");
  sql.Add(",Sum(round(" + cur_("bill_type.BType_iO*-1*" + stor.GetBillItemAdd(false, true, true, "units1", true,
                                                                              "bill_detail")) +
          "," + n + ")) as RowAdd");
  sql.Add(",Sum(round(" + cur_("bill_type.BType_iO*-1*bd_vatval") + "," + n + ")) as RowVat");
  sql.Add(brSplit ? ",bill.bill_brid as bill_brid" : "," + std::to_string(f.Branch) + " as bill_brid");
  if (by[mwBranch]) {
    const TBC_Languages* lang = session.Languages();
    const std::string name = lang ? lang->GetLangFieldName("br_name", "br_latinname", "", false, false) : "br_name";
    sql.Add(",ifnull(" + name + "," + SqlQuotedStr(TermText(2929)) + ") as br_name");
  }
  // Store and serial are selected even when they are not grouped, since the price join and the
  // process keys may look for them. MySQL then returns the value of some row of the group, which
  // requires that ONLY_FULL_GROUP_BY is off.
  sql.Add(",Storage.storage_id");
  if (by[mwStore]) sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  sql.Add(",Bill_detail.m_sn");
  for (int k = 0; k < 4; ++k) {
    if (!bySpec[k]) continue;
    if (specOn[k]) {
      AddMatSpecSelectFieldsToSql(multi, session.lang_id(), sql, k);
      // With the multi-specification option the result groups are formed by this id, so
      // Matwins_TEMP has to carry it next to the name.
      if (multi) sql.Add(std::string(",Bill_detail.") + specLineIds[k]);
    } else {
      sql.Add(std::string(",") + specNames[k]);
    }
  }
  if (by[mwBillType] || by[mwBill]) {
    sql.Add(",Bill_Type_ID");
    sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  }
  if (by[mwBill]) sql.Add(",bill.bill_id,bill.bill_tid,bill.Movement_Date");
  periodCases(sql);
  // Grouping by bill also shows its delegate and client. The joins further down repeat these
  // conditions, as do the result fields, so a change to one has to be made in all three places.
  if (by[mwDelegate] || by[mwBill]) {
    sql.Add("  ,bill.del_id");
    sql.Add("," + LangName(session, "del_Name", "del_EName", "del_Name"));
  }
  if (by[mwClient] || by[mwBill]) {
    sql.Add("  ,bill.Client_ID");
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  }
  if (ccSplit) {
    sql.Add("  ,if(bd_ccid=0,bill.cc_id,bd_ccid) as cc_id");
    sql.Add("," + LangName(session, "CC_Name", "CC_eName", "CC_Name"));
  }
  for (const char* line : {"FROM", "    Storage,", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "  INNER JOIN Matbal_TEMP ON (bill_detail.process_material_id = Matbal_TEMP.Material_id)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                           "  INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )"})
    sql.Add(line);
  if (salesStandard) sql.Add("INNER JOIN currency matcur ON (Matbal_TEMP.Cur_Id = matcur.Cur_id)");
  if (fifo) {
    sql.Add("left outer join FifoCost_TEMP on (FifoCost_TEMP.bdid=Bill_detail.Bill_Detail_ID)");
    if (components) sql.Add("left outer join FifoParts_TEMP on (FifoParts_TEMP.bdid=Bill_detail.Bill_Detail_ID)");
  }
  for (int k = 0; k < 4; ++k)
    if (bySpec[k] && specOn[k])
      AddMatSpecJoinsToSql(multi, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid", "Bill_detail.bd_Sourceid",
                           "Bill_detail.bd_percentid", k);
  if (by[mwDelegate] || by[mwBill]) sql.Add("  left outer join delegate on (delegate.del_id=  bill.del_id)");
  if (by[mwClient] || by[mwBill]) sql.Add("  left outer join client on (client.Client_ID=  bill.Client_ID)");
  if (ccSplit) sql.Add("  left outer join acc_costcenter on (acc_costcenter.CC_ID=  if(bd_ccid=0,bill.cc_id,bd_ccid))");
  if (by[mwBranch]) sql.Add("left outer join  comp_branchs on (Bill.bill_brid=comp_branchs.br_id)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(cur), "Currency_Bulletin");
  sql.Add("WHERE");
  // Keeps component lines out of the sales. They enter only through the cost of their assembled
  // line; counted here as well, they would appear as sold items of their own.
  sql.Add(" Bill_detail.process_id=0");
  lineConditions(sql, "Bill_detail", true);
  // The item is always a key, even in a report by class or client, because prices and component
  // costs are per item. The result groups can only merge these rows and not divide them, so
  // whatever they group by must be a key here or follow from one.
  sql.Add(KeyList("group by ", {{true, "process_material_id"},
                                {snSplit, "m_sn"},
                                {storeSplit, "storage_id"},
                                {by[mwBillType], "Bill_Type_ID"},
                                {by[mwBill], "bill.bill_id"},
                                {bySpec[0], specKey(0)},
                                {by[mwSupplier], "Material_SupId"},
                                {bySpec[1], specKey(1)},
                                {bySpec[2], specKey(2)},
                                {bySpec[3], specKey(3)},
                                {a.ByPeriod, "datindex"},
                                {by[mwDelegate], "del_id"},
                                {by[mwClient], "client_id"},
                                {ccSplit, "cc_id"},
                                {brSplit, "bill_brid"}}));
  sql.Add(");");

  if (fifo) {
    // The rows' figures from their cost; the result is the table itself, opened on this thread.
    const std::string O1 = "if(OutAmount=0,1,OutAmount)", win = "(NetSellpr-TotalCost)";
    // The base of the percentage. With net sales of 100 and a cost of 80 the profit of 20 is 25
    // percent of cost or 20 percent of sales.
    const std::string base = a.PercentType == 0 ? "TotalCost" : "NetSellpr";
    // MySQL evaluates the assignments of a single-table UPDATE from left to right, so NetSellpr is
    // rounded last; placed earlier, the profit figures would be worked out from the rounded value.
    // A zero quantity divides by 1 for the two prices, gives 0 as profit per unit, and a zero base
    // gives 0 percent.
    sql.Add("update Matwins_TEMP set costprice=round(TotalCost/" + O1 + "," + n + "),sprice=round(NetSellpr/" + O1 + "," +
            n + "),totalwin=round(" + win + "," + n + "),winpercent=round(if(" + base + "=0,0," + win + "/" + base +
            "*100)," + n + "),singelwin=round(if(OutAmount=0,0," + win + "/OutAmount)," + n + "),NetSellpr=round(NetSellpr," +
            n + ");");
    // The options are copied and the ones that would redirect or withhold the rows are reset.
    // Temporary tables are visible only on the connection that made them, so this SELECT must not
    // move to a worker's connection.
    TReportOpen last = open;
    last.RunThreaded = false;
    last.AddResultsToTempTable.clear();
    last.JustFillSql = false;
    TReportScript result(qry, std::move(last), true);
    result.Add("select * from Matwins_TEMP order by material_code");
    result.DropAfter("Matwins_TEMP");
    for (const char* t : kFifoCostTables) result.DropAfter(t);
    result.Run();
    // The rows of Matwins_TEMP are the result on this path, one per item and active key. The class
    // roll-up, the price lists and Matwins2_TEMP below are not reached.
    return;
  }

  // ---- the report items' prices with the splits ----
  bool havePrices = false;
  if (priceList) {
    TPriceListArgs pa = listArgs();
    // The pricing arguments take the bare list, so the outer brackets needed after "in" are
    // removed: "(4,7)" becomes "4,7". Building the list for the sold items here does not disturb
    // the components' costs, because ProcessCost_TEMP2 has already been filled from the earlier
    // one.
    pa.MultiMat = items.empty() ? "" : StripOuterChars(items);
    pa.Children_MatClass = classItems.empty() ? "" : StripOuterChars(classItems);
    havePrices = priceListScript(sql, pa, kind == 16 && storeSplit);
  }

  // ---- classes regrouped at a level of the class tree ----
  if (a.ClassLevel) {
    // The script text is the query's own, so opening it executes everything composed so far and
    // returns this last SELECT. Matwins_TEMP then exists on the connection, and its classes can be
    // looked up one by one in code.
    sql.Add("select distinct(Material_Class_ID) as Material_Class_ID from Matwins_TEMP");
    qry.Open();
    std::vector<std::pair<int, int>> moves;
    for (qry.First(); !qry.Eof(); qry.Next()) {
      const int id = qry.FieldByName("Material_Class_ID").AsInteger();
      int original = 0;
      // The helper counts the tree from 1 at the top, as the form does.
      moves.emplace_back(stor.GetSpecificLevelOFMatClassSon(id, a.Level, original), id);
    }
    qry.close();
    // The statements collected up to here have already run. Left in place they would be executed a
    // second time together with the rest of the script.
    sql.Clear();
    if (!moves.empty()) {
      sql.Add("drop temporary table   IF  EXISTS  Class_TEMP  ;");
      // The SELECT of two zeros only gives the table its two integer columns; the real pairs
      // follow as inserts, target first.
      sql.Add("CREATE Temporary TABLE  IF NOT EXISTS Class_TEMP  ENGINE = MEMORY  AS (select 0 as newid,0 as OrginalId);");
      for (const auto& [target, id] : moves)
        sql.Add("insert into Class_TEMP values(" + std::to_string(target) + "," + std::to_string(id) + ");");
      // If classes 12 and 15 both have class 3 at the chosen level, the pairs are (3,12) and
      // (3,15), and the rows of both end up with id 3 and its name. Grouping by class then adds
      // them together. The inner join to material_class leaves a row unchanged when its target has
      // no class record.
      sql.Add("update Matwins_TEMP inner join Class_TEMP on (Matwins_TEMP.Material_Class_ID=Class_TEMP.OrginalId)");
      sql.Add("inner join material_class on (material_class.Material_Class_ID=Class_TEMP.newid)");
      sql.Add("set Matwins_TEMP.Material_Class_ID=Class_TEMP.newid");
      const TBC_Languages* lang = session.Languages();
      sql.Add(",Matwins_TEMP.material_class=" +
              (lang ? lang->GetLangFieldName("material_class.Material_Class_Name", "material_class.Material_Class_EName",
                                             "", false, false)
                    : std::string("material_class.Material_Class_Name")) +
              ";");
      sql.Add("drop temporary table   IF  EXISTS  Class_TEMP  ;");
    }
  }

  // The key and name columns of a result row.
  const auto resultFields = [&](const std::string& T) {
    // Used for filling Matwins2_TEMP and again for reading it, so the columns must keep their
    // names from one table to the next. The key columns are qualified with T because
    // ProcessCost_TEMP2 and MatPr_temp, joined in the first use, can have columns of the same
    // names.
    for (const char* line : {"Material_id", ",Material_Class_ID", ",Mat_NAme", ",Material_code", ",material_class",
                             ",Ut_Name", ",ut_id", ",OutBill_Count"})
      sql.Add(line);
    if (by[mwDelegate] || by[mwBill]) sql.Add("," + T + ".del_id"), sql.Add(",Del_Name");
    if (by[mwClient] || by[mwBill]) sql.Add("," + T + ".Client_ID"), sql.Add(",Client_Name");
    if (ccSplit) sql.Add("," + T + ".CC_ID"), sql.Add(",CC_Name");
    if (by[mwStore]) sql.Add("," + T + ".storage_id"), sql.Add(",Storage_Name");
    if (by[mwBranch]) sql.Add("," + T + ".bill_brid"), sql.Add(",br_name");
    for (int k = 0; k < 4; ++k)
      if (bySpec[k]) sql.Add(std::string(",") + specNames[k]);
    if (by[mwSupplier]) sql.Add(",MSupName"), sql.Add(",Material_SupId");
    if (by[mwBillType] || by[mwBill]) sql.Add("," + T + ".BType_Name"), sql.Add("," + T + ".Bill_Type_ID");
    if (by[mwBill]) sql.Add("," + T + ".bill_id"), sql.Add("," + T + ".bill_tid"), sql.Add("," + T + ".Movement_Date");
    if (a.ByPeriod) sql.Add("," + T + ".datindex"), sql.Add(",date(Sdate) as Sdate"), sql.Add(",date(Edate) as Edate");
  };

  // ---- the result groups ----
  AddMemoryTableHead(sql, "Matwins2_TEMP");
  sql.Add("select  ");
  resultFields("Matwins_TEMP");
  sql.Add(",sum(outamount) as OutAmount");
  for (const char* col : {"NetSellpr", "TotalSellpr", "RowDiscount", "RowAdd", "RowVat"})
    sql.Add(std::string(",sum(round(ifnull(") + col + ",0)    ," + d + ")) as " + col);
  // Assembled items, is_pr 'Y', take their components' cost, the others their own. A standard MP
  // is per chosen unit, so 24 times 3 boxes is 72. A list's MP is per base unit and needs
  // ut_equal: 2 * 12 * 3 is also 72. With recorded costs an assembled line's own cost is added
  // unless Res_AutoConsumption is on. A kind without a list ends with a cost of 0.
  std::string cost;
  if (recorded)
    cost = std::string("if(is_pr='Y',ifnull(procestotalcost,0)") + (o.Res_AutoConsumption ? "" : "+ifnull(TotalCost,0)") +
           ",ifnull(TotalCost,0))";
  else if (standard)
    cost = "if(is_pr='Y',ifnull(procestotalcost,0),ifnull(MP,0) *  OutAmount)";  // MP per the chosen unit
  else if (havePrices)
    cost = "if(is_pr='Y',ifnull(procestotalcost,0),ifnull(MP,0)* ut_equal *  OutAmount)";
  else
    cost = "ifnull(procestotalcost,0)";
  sql.Add(",sum(round(" + cost + " ," + d + ")) as TotalCost");
  sql.Add(",sum(mat_ammount) as mat_ammount");
  sql.Add("from Matwins_TEMP");
  // An outer join, since most items need not be assembled. Matching on every active process key
  // hits the whole primary key, so a sold row meets at most one cost row and its sales are not
  // doubled.
  sql.Add("left outer join ProcessCost_TEMP2 on (ProcessCost_TEMP2.masteritem=Matwins_TEMP.material_id)");
  for (const ProcessKey& k : processKeys)
    if (k.on) sql.Add("and Matwins_TEMP." + k.name + "= ProcessCost_TEMP2." + k.name);
  if (havePrices) priceJoin(sql, "Matwins_TEMP", "Material_id", "storage_id", "m_sn", "cc_id");
  // The cost was worked out per row of Matwins_TEMP, so a class or client total is a sum of item
  // costs and not an average price times a quantity. With no key on, KeyList gives an empty text
  // and the aggregates return a single row.
  const std::string groups = KeyList("group by ", {{by[mwItem], "Material_id"},
                                                   {by[mwClass], "Material_Class_ID"},
                                                   {bySpec[0], specKey(0)},
                                                   {by[mwSupplier], "Material_SupId"},
                                                   {bySpec[1], specKey(1)},
                                                   {bySpec[2], specKey(2)},
                                                   {bySpec[3], specKey(3)},
                                                   {by[mwDelegate], "Matwins_TEMP.del_id"},
                                                   {by[mwClient], "Matwins_TEMP.client_id"},
                                                   {ccSplit, "Matwins_TEMP.cc_id"},
                                                   {by[mwBillType], "Bill_Type_ID"},
                                                   {by[mwBill], "Matwins_TEMP.bill_id"},
                                                   {a.ByPeriod, "Matwins_TEMP.datindex"},
                                                   {by[mwBranch], "Matwins_TEMP.bill_brid"},
                                                   {by[mwStore], "Matwins_TEMP.storage_id"}});
  if (!groups.empty()) sql.Add(groups);
  sql.Add(");");

  // ---- the result rows ----
  script.ResultHead();
  sql.Add("select  ");
  resultFields("Matwins2_TEMP");
  for (const char* line : {",OutAmount", ",NetSellpr", ",TotalCost", ",TotalSellpr", ",RowDiscount", ",RowAdd", ",RowVat"})
    sql.Add(line);
  // Prices per unit are derived from the group's totals: 300 net for 12 units gives 25. MySQL
  // returns NULL for a division by zero in a SELECT, so a group whose quantities cancel out has
  // empty unit figures here, not an error.
  sql.Add(",(round( NetSellpr / outamount ," + d + ")) as sprice");
  sql.Add(",(round( TotalCost / outamount ," + d + ")) as costprice");
  sql.Add(",(round( NetSellpr- TotalCost  ," + d + ")) as totalwin");
  sql.Add(",(round( (NetSellpr- TotalCost) / outamount  ," + d + ")) as singelwin");
  // The base follows PercentType as on the first-in-first-out path, but a base of 0 gives NULL
  // here where that path writes 0.
  sql.Add(std::string(",(round( ((NetSellpr- TotalCost) / ") + (a.PercentType != 0 ? "NetSellpr" : "TotalCost") +
          ")*100 ," + d + ")) as winpercent");
  sql.Add(",mat_ammount");
  sql.Add("from Matwins2_TEMP");
  // The order follows the grouping keys. The order of the chosen item list comes after the item
  // code, so it decides only between items with equal codes.
  const std::string order =
      KeyList("order by ", {{by[mwItem], "Material_code"},
                            {by[mwItem] && !items.empty(), "field(material_id," + StripOuterChars(items) + ")"},
                            {by[mwClass], "material_class"},
                            {bySpec[0], "Mcolor"},
                            {by[mwSupplier], "Material_SupId"},
                            {bySpec[1], "Msize"},
                            {bySpec[2], "MSource"},
                            {bySpec[3], "MPercent"},
                            {by[mwDelegate], "del_id"},
                            {by[mwClient], "client_id"},
                            {ccSplit, "cc_id"},
                            {by[mwBranch], "bill_brid"},
                            {by[mwStore], "storage_id"},
                            {by[mwBill], "Movement_Date,Bill_Type_ID,Bill_ID"},
                            {by[mwBillType], "BType_Name"},
                            {a.ByPeriod, "datindex"}});
  if (!order.empty()) sql.Add(order);
  script.ResultTail();
  script.DropAfter("Matwins_TEMP");
  script.Run();
}

}  // namespace quenda
