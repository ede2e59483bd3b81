/*
 * Splits the stock of each item, or of the chosen grouping, into ageing periods by the dates of
 * its receipts, with the oldest goods taken as the first to leave. One script sums receipts per
 * period and the outgoing total into accbal_temp, sums return lines by the date of the bill they
 * return into bnrelations_temp, corrects the first table from the second, and then takes the
 * outgoing total off the periods. A final SELECT adds names and converts to the chosen unit. The
 * form, the column header and the query meet through control names and through the period list,
 * which header and query each rebuild from the same parameters. In that list the ageing periods
 * start at index 2, and the loops over it depend on this.
 */
#include "reports/sales/items_ages_report.h"

#include <boost/json.hpp>
#include <vector>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "reports/accounts/account_pieces.h"
#include "reports/accounts/accs_ages_report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/sales/sales_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_items_ages {

// The values of the grouping list "ch_GroupBy".
enum : int {
  // The form stores these numbers as the ItemValue of its list entries and ReadGrouping asks for
  // them again, so both sides must keep using the same constants.
  kKeyItem = 0,
  kKeyClass = 1,
  kKeyStore = 2,
  kKeyColor = 5,
  kKeySize = 6,
  kKeySource = 7,
  kKeyPercent = 8,
  kKeyBranch = 9,
  kKeyCostCentre = 11,
  kKeySupplier = 12
};

constexpr int kReservationOrigin = 11;

// The signed quantity of a bill line for the store row it is joined on.
const std::string kQty =
    "(if(storage.Storage_ID=bill_detail.Store_From_ID,(Bill_detail.Amount+Bill_detail.Mat_Gift)*(-1),0)"
    "+if(storage.Storage_ID=bill_detail.Store_TO_ID,(Bill_detail.Amount+Bill_detail.Mat_Gift),0)) ";

// Which part of kQty a sum keeps. svOut keeps the negative quantities and leaves them negative, so
// an outgoing total is below zero; svIn keeps the positive ones; svSigned adds both and gives the
// net.
enum TSumValue { svOut, svIn, svSigned };

// Adds one summed column for a period, named after its FldName. T is the bill alias whose
// Movement_Date decides the period: the line's own bill in the first work table, the returned bill
// in the second. Both end dates belong to the period.
void AddPeriodSum(SqlLines& sql, const TAccAgeDtSample& e, const std::string& T, TSumValue value) {
  const std::string date = T + ".Movement_Date";
  // A fromDate of zero means the period has no start, so only the upper bound is written.
  const std::string from = e.fromDate.Value() > 0 ? "(" + date + " >= " + SqlDateStr(e.fromDate) + ") and" : "";
  sql.Add("  ,Sum( if (( " + from + " (" + date + " <= " + SqlDateStr(e.toDate) + "))");
  if (value == svOut)
    sql.Add("              , if(((" + kQty + "<0) and (0=0)) or ((" + kQty + ">0) and (0!=0))," + kQty + ",0) ");
  else if (value == svIn)
    sql.Add("              , if( ((" + kQty + ">0) and (0=0)) or ((" + kQty + "<0) and (0!=0))," + kQty + ",0)  ");
  else
    sql.Add("              , " + kQty);
  // Lines outside the period count as 0 and not as NULL. A group without a line in the period then
  // holds 0, which the later additions to TempVal need, since adding NULL would wipe out the
  // running remainder.
  sql.Add("              , 0 ");
  sql.Add("            )  ");
  sql.Add("      ) as " + e.FldName);
}

// A grouping key of the work tables: its column, the expression it is taken from, whether chosen.
struct TWorkKey {
  // The name the key gets in both work tables. The joins between them, and from the final SELECT,
  // use this name and not the expression.
  const char* column;
  std::string expr;
  bool on;
};

// The single list of optional keys behind the select columns, the grouping, the primary key and
// the join of the two work tables. A key added here reaches all four; one added in only one of
// those places would break the match between the tables. The cost centre is the line's own if it
// has one, otherwise that of its bill.
std::vector<TWorkKey> WorkKeys(const TItemsAgesArgs& a) {
  // NULL ids would break the primary key of the work tables.
  return {{"cc_id", "if(ifnull(bd_ccid,0)=0,bill.cc_id,bd_ccid)", a.ByCostCentre},
          {"Storage_ID", "storage.Storage_ID", a.ByStore},
          {"bd_colorid", "bill_detail.bd_colorid", a.ByColor},
          {"bd_sizeid", "bill_detail.bd_sizeid", a.BySize},
          {"bd_Sourceid", "bill_detail.bd_Sourceid", a.BySource},
          {"bd_percentid", "bill_detail.bd_percentid", a.ByPercent},
          {"bill_brid", "ifnull(bill.bill_brid,0)", a.ByBranch}};
}

// Must be called for both work tables with the same arguments, because the update that joins them
// compares each chosen key by column name.
void AddKeyColumns(SqlLines& sql, const TItemsAgesArgs& a) {
  for (const TWorkKey& k : WorkKeys(a))
    if (k.on) sql.Add("," + k.expr + " as " + k.column);
}

// Groups by the key expressions themselves: a bare key name would be read as a column of the
// joined tables (and be ambiguous between a return and the bill it returns).
void AddGroupingAndKey(SqlLines& sql, const TItemsAgesArgs& a, const std::string& table) {
  // The item is a fixed part of the key, even when the report is not grouped by item: periods are
  // used up item by item, and only the final SELECT adds items together.
  sql.Add("   Group By bill_detail.Process_Material_ID   ");
  std::string key = "  ADD PRIMARY KEY (Process_Material_ID";
  for (const TWorkKey& k : WorkKeys(a))
    if (k.on) {
      sql.Add("," + k.expr);
      key += std::string(",") + k.column;
    }
  // Ends the statement that fills the table, so this has to be the last call for a work table. The
  // grouping leaves one row per key combination, which is what lets the primary key be added
  // afterwards.
  sql.Add(");");
  sql.Add("ALTER TABLE  " + table);
  sql.Add(key);
  sql.Add(");");
}

// The conditions of one bill table (the bill, or the bill a return refers to).
void AddBillConditions(Tu_session& session, SqlLines& sql, const TItemsAgesArgs& a, const std::string& T) {
  const TStockFilters& f = a.Filters;
  const std::string level = std::to_string(session.user().per_level);
  // Without a stock date the bills have no upper limit here.
  if (a.StockDate.Value() > 0) sql.Add("And " + T + ".Movement_Date <= " + SqlDateStr(a.StockDate));
  AddCostCentreCondition(session, sql, f.CostCentre);
  if (f.Delegate) sql.Add("and " + T + ".Del_id= " + std::to_string(f.Delegate) + " ");
  AddBranchConditions(session, sql, T + ".bill_brid", f.Branch);
  if (f.IgnorBuyRes || f.IgnorSellResBills)
    AddBillOriginConditionsToSql(session, sql, f.IgnorBuyRes, T + ".", true, kReservationOrigin, f.IgnorSellResBills);
  // Bills above the user's level are left out. For returns this is asked of the returned bill too,
  // so a return whose original is hidden stays in the ordinary outgoing total.
  sql.Add("And " + T + ".per_level<= " + level);
}

void AddLineConditions(Tu_session& session, SqlLines& sql, const TItemsAgesArgs& a) {
  const TStockFilters& f = a.Filters;
  // A line is matched with the store it leaves and with the store it enters. A transfer of 5
  // therefore gives two rows, -5 for the first store and +5 for the second; with no grouping by
  // store they cancel in the net, yet still count as 5 out and 5 received.
  sql.Add("WHERE");
  sql.Add("  ((bill_detail.Store_From_ID = storage.Storage_ID) OR");
  sql.Add("  (bill_detail.Store_TO_ID = storage.Storage_ID))");
  // The level part needs the item row; the final SELECT applies it.
  Functions(session).AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  sql.Add("And Bill_detail.per_level<= " + std::to_string(session.user().per_level));
  AddItemGroupCondition(session, sql, f.ItemGroup, "bill_detail.process_material_id");
  // An empty list lets no bill line count.
  if (!AddBillTypeCondition(sql, f.BillTypes, "bill_type.btype_id")) sql.Add("and (bill_type.btype_id in (-1)) ");
  // Zero sets no limit to a single item; the item list and the classes below narrow the lines
  // further.
  if (a.Item) sql.Add("And bill_detail.process_material_id=" + std::to_string(a.Item) + " ");
  AddItemCondition(sql, "bill_detail.process_material_id", f.Items);
  AddClassCondition(session, sql, "process_material_id", f.Classes);
  AddStoreCondition(session, sql, "Storage.Storage_ID", f.Store);
  AddAttributeConditions(session, sql, f, true);
}

// The columns chosen here have to follow the same flags as the joins in AddResultSources and the
// fields in AddResultGrouping, since each names tables or aliases that the others provide.
void AddResultSelect(Tu_session& session, SqlLines& sql, const TItemsAgesArgs& a, const TAccAgeDtSampleArr& list) {
  const TBC_Options& o = session.Options();
  sql.Add(" Select ");
  if (a.ByItem) {
    sql.Add("    material.material_id   ");
    sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
    sql.Add("   ,material.Material_Code   ");
    sql.Add("   ,units.ut_name   ");
    sql.Add("   ,units.ut_Equal  ");
  } else {
    // The column header refers to material_id in every grouping, so the column is kept with a
    // constant when items are not shown.
    sql.Add("    0 as material_id   ");
  }
  if (a.ByItem || a.ByClass)
    sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  if (a.ByStore) sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  const struct {
    bool on, used;
    const char *alias, *column, *as;
  } specs[] = {{a.ByColor, o.ThereISColor, "matcolor", "Material_Color", "Mcolor"},
               {a.BySize, o.ThereISSize, "matSize", "Material_Size", "MSize"},
               {a.BySource, o.ThereISSource, "matSource", "Material_Source", "MSource"},
               {a.ByPercent, o.ThereISPercent, "matPercent", "Material_Percent", "MPercent"}};
  // With the specification in use, the name comes from its joined table, and the text column is
  // the fallback when no name is found. The alias exists only through the join that
  // AddResultSources requests under the same pair of flags, so both tests must stay alike.
  for (const auto& s : specs) {
    if (!s.on) continue;
    const std::string alias = s.alias;
    sql.Add(s.used ? ",ifnull(" + LangExpr(session, alias + ".msd_name", alias + ".msd_ename") + "," + s.column +
                         ") as " + s.as
                   : std::string(",") + s.column + " as " + s.as);
  }
  if (a.BySupplier) sql.Add("," + LangName(session, "Client_Name", "Client_EName", "MSupName"));
  if (a.ByCostCentre) sql.Add("  ," + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  if (a.ByBranch)
    sql.Add(BranchNameOrNone(session));
  // The division is done inside the sum because each item has its own unit factor, and a row may
  // add up several items. A quantity of 24 with ut_equal 12 adds 2 to the total.
  for (const TAccAgeDtSample& e : list) sql.Add(",sum(" + e.FldName + " / units.ut_equal) as " + e.FldName);
}

void AddResultSources(Tu_session& session, SqlLines& sql, const TItemsAgesArgs& a) {
  const TBC_Options& o = session.Options();
  sql.Add("  From material ");
  // The unit condition has to leave one unit row per item: every further row would repeat the
  // item's quantities in the sums. The inner join also drops items without a matching unit.
  sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  AddUnitCondition(sql, a.Filters.Unit);
  if (a.ByItem || a.ByClass)
    sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  // An inner join, so items without any counted bill line do not appear.
  sql.Add(" inner JOIN accbal_temp ON (accbal_temp.Process_Material_ID = material.material_id)       ");
  if (a.ByStore) sql.Add("  INNER JOIN storage ON (storage.storage_ID = accbal_temp.storage_ID)");
  if (a.ByBranch) sql.Add("left outer join  comp_branchs on (accbal_temp.bill_brid=comp_branchs.br_id)");
  // The order is colour, size, source, percent, because the loop index is passed on as the kind of
  // specification to join.
  const bool kinds[] = {a.ByColor && o.ThereISColor, a.BySize && o.ThereISSize, a.BySource && o.ThereISSource,
                        a.ByPercent && o.ThereISPercent};
  for (int k = 0; k < 4; ++k)
    AddMatSpecJoinsToSql(kinds[k], sql, "accbal_temp.bd_colorid", "accbal_temp.bd_sizeid", "accbal_temp.bd_Sourceid",
                         "accbal_temp.bd_percentid", k);
  // Suppliers and cost centres are joined from the left, so stock without one still stays in the
  // report under an empty name.
  if (a.BySupplier) sql.Add("  left outer join client on (client.Client_ID=  Material_SupId)");
  if (a.ByCostCentre) sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=accbal_temp.cc_id)");
  // Opens the WHERE clause for the conditions appended after it.
  sql.Add("  where material_id>0 ");
  Functions(session).AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  AddAttributeConditions(session, sql, a.Filters, false);
}

// Specifications are grouped by the name shown, so two ids with the same name share a row. Items
// are grouped by id but sorted by their code; the other keys sort by the field they are grouped
// by.
void AddResultGrouping(SqlLines& sql, const TItemsAgesArgs& a) {
  const std::pair<bool, const char*> keys[] = {
      {a.ByItem, "material_id"},         {a.ByClass, "material.Material_Class_ID"},
      {a.ByStore, "accbal_temp.storage_ID"}, {a.ByColor, "Mcolor"},
      {a.BySize, "MSize"},               {a.BySource, "MSource"},
      {a.ByPercent, "MPercent"},         {a.ByBranch, "comp_branchs.br_id"},
      {a.ByCostCentre, "accbal_temp.cc_id"}, {a.BySupplier, "Material_SupId"}};
  std::string group, order;
  for (const auto& [on, field] : keys) {
    if (!on) continue;
    const std::string sep = group.empty() ? "" : ",";
    group += sep + field;
    order += sep + (std::string(field) == "material_id" ? "Material_Code" : field);
  }
  // With no key chosen the query keeps its sums without a GROUP BY and returns a single grand
  // total row.
  if (group.empty()) return;
  sql.Add("group by " + group);
  sql.Add("order by " + order);
}

}  // namespace detail_items_ages

// Used by the header and the query alike. Both must pass the same count, length, date and kind, or
// the header would name fields that the result does not have.
TAccAgeDtSampleArr BuildItemsAgesPeriods(Tu_session& session, int count, int length, TDateTime stockDate, int kind) {
  TAccAgeDtSampleArr list = GetAccsAgesPeriods(session, count, length, kind, stockDate);
  // Month periods here run from the day the date moved back to the day before the next one.
  if (kind == 0)
    for (size_t i = 2; i < list.size(); ++i) {
      // An open start is left at zero. Both ends move by the same day, so neighbouring periods
      // keep their distance: 16 March to 15 April becomes 15 March to 14 April.
      if (list[i].fromDate.Value() > 0) list[i].fromDate = list[i].fromDate.AddDays(-1);
      list[i].toDate = list[i].toDate.AddDays(-1);
    }
  return list;
}

// Writes the whole script in order: the two work tables, the correction for returns, the hand-out
// of the outgoing total, and the result. Each step reads what the one before it left in
// accbal_temp, so the steps cannot be swapped.
void GetItemsAgesReport(TQuery& qry, Tu_session& session, const TItemsAgesArgs& a, TReportOpen open) {
  using namespace detail_items_ages;
  const TAccAgeDtSampleArr list = BuildItemsAgesPeriods(session, a.Count, a.Length, a.StockDate, a.Kind);
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();

  script.MemoryTable("accbal_temp");
  sql.Add("  Select ");
  sql.Add("    Process_Material_ID ");
  // daenbal collects what went out, as a negative number, and Bal the net quantity. Every other
  // entry collects receipts only, and these are what the outgoing total is later taken from.
  for (const TAccAgeDtSample& e : list)
    AddPeriodSum(sql, e, "Bill", e.FldName == "daenbal" ? svOut : e.FldName == "Bal" ? svSigned : svIn);
  sql.Add(",0 as ItemDir");
  // Only makes the column for the running remainder; its value is replaced by daenbal before the
  // hand-out starts.
  sql.Add("," + kQty + " as TempVal");
  AddKeyColumns(sql, a);
  for (const char* line : {"FROM", "  storage,", "  bill_detail", "  INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
                           "  INNER JOIN bill_type ON (bill_type.BType_ID = bill.Bill_Type_ID)"})
    sql.Add(line);
  AddLineConditions(session, sql, a);
  AddBillConditions(session, sql, a, "bill");
  AddGroupingAndKey(sql, a, "accbal_temp");

  // The lines of returns, summed in the periods of the bills they return.
  script.MemoryTable("bnrelations_temp");
  sql.Add("select ");
  sql.Add(" Process_Material_ID");
  AddKeyColumns(sql, a);
  // The directions are swapped against the first table. Goods sent back to a supplier are
  // outgoing, so they land as negative amounts in the period of the purchase. Goods coming back
  // from a customer go to daenbal here, which the update below does not read.
  for (const TAccAgeDtSample& e : list)
    AddPeriodSum(sql, e, "Bill_Orign", e.FldName == "daenbal" ? svIn : e.FldName == "Bal" ? svSigned : svOut);
  for (const char* line :
       {"FROM", "  storage,", "  bill_detail", "  INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)",
        "  INNER JOIN bill_references ON (bill_references.billref_subbillid = bill.Bill_ID)",
        "  INNER JOIN bill Bill_Orign ON (bill_references.billref_orginbillid = Bill_Orign.Bill_ID)",
        "  INNER JOIN bill_type ON (bill_type.BType_ID = bill.Bill_Type_ID)"})
    sql.Add(line);
  // The same line and bill conditions as for the first table, so a group of returns finds its own
  // row there to correct. The keys are also those of the return, and only the date comes from the
  // returned bill.
  AddLineConditions(session, sql, a);
  AddBillConditions(session, sql, a, "bill");
  AddBillConditions(session, sql, a, "Bill_Orign");
  sql.Add("  and WorkasResturn='Y'");
  AddGroupingAndKey(sql, a, "bnrelations_temp");

  // A purchase's return comes off the period of the purchase and out of the outgoing total. A
  // sale's return already counts as a receipt of its own date, so its outgoing sale stays.
  sql.Add("update accbal_temp inner join  bnrelations_temp on "
          "bnrelations_temp.Process_Material_ID=accbal_temp.Process_Material_ID");
  // Every chosen key has to match. On the item alone, a row of one store would also be joined to
  // the returns of the other stores.
  for (const TWorkKey& k : WorkKeys(a))
    if (k.on) sql.Add(std::string(" and accbal_temp.") + k.column + "= bnrelations_temp." + k.column);
  // One assignment of daenbal: a multi-table update does not apply repeated assignments of one
  // column in turn.
  std::string set, returned;
  for (size_t i = 2; i < list.size(); ++i) {
    const std::string& F = list[i].FldName;
    set += std::string(set.empty() ? "set " : ",") + "accbal_temp." + F + "=accbal_temp." + F + "+ bnrelations_temp." + F;
    returned += std::string(returned.empty() ? "" : "+") + "bnrelations_temp." + F;
  }
  // The returned sums are negative, so adding them lowers the period and subtracting them lifts
  // daenbal towards zero. With 10 bought and 3 sent back, the period goes from 10 to 10 + (-3) = 7
  // and daenbal from -3 to -3 - (-3) = 0. Without the second half the 3 would be taken off twice.
  set += ",accbal_temp.daenbal=accbal_temp.daenbal-(" + returned + ")";
  sql.Add(set);
  sql.Add(";");

  // The outgoing total (below 0) is taken from the oldest period first.
  sql.Add("update accbal_temp set TempVal=daenbal;");
  // Runs from the last entry down to index 2, the newest period. With -12 gone out and receipts of
  // 10, 5 and 4 from oldest to newest, TempVal becomes -2 and the oldest period 0; then -2 + 5 = 3
  // stays in the next; the newest keeps its 4. The 7 left equals 19 - 12. If more went out than
  // came in, all periods end at 0 and the shortage shows only in Bal.
  for (size_t i = list.size(); i-- > 2;) {
    const std::string& F = list[i].FldName;
    const std::string keeps = "(ItemDir=0 and TempVal>0) or (ItemDir!=0 and TempVal<0)";
    sql.Add("update accbal_temp set TempVal=TempVal+" + F);
    sql.Add(";");
    // The period must be set before TempVal: MySQL applies the assignments of a single-table
    // update from left to right, so in the other order the period would read a remainder already
    // reset to 0. A remainder still below zero is carried on to the next newer period.
    sql.Add("update accbal_temp set " + F + "=if(" + keeps + ",TempVal,0),TempVal=if(" + keeps + ",0,TempVal);");
  }

  script.ResultHead();
  AddResultSelect(session, sql, a, list);
  AddResultSources(session, sql, a);
  AddResultGrouping(sql, a);
  script.ResultTail();
  script.DropAfter("accbal_temp");
  script.DropAfter("bnrelations_temp");
  script.Run();
}

namespace detail_items_ages {


// Shared by the header and the report, so that the columns announced are those the query selects.
void ReadGrouping(const TReportParams& p, TItemsAgesArgs& a) {
  a.ByItem = GroupListChecked(p, kKeyItem);
  a.ByClass = GroupListChecked(p, kKeyClass);
  a.ByStore = GroupListChecked(p, kKeyStore);
  a.ByColor = GroupListChecked(p, kKeyColor);
  a.BySize = GroupListChecked(p, kKeySize);
  a.BySource = GroupListChecked(p, kKeySource);
  a.ByPercent = GroupListChecked(p, kKeyPercent);
  a.ByBranch = GroupListChecked(p, kKeyBranch);
  a.ByCostCentre = GroupListChecked(p, kKeyCostCentre);
  a.BySupplier = GroupListChecked(p, kKeySupplier);
}

// The defaults of 6 periods, length 1 and kind 0 repeat those of the form controls. Change them
// together, or a request without these values would differ from what the form shows.
void ReadPeriods(const TReportParams& p, TItemsAgesArgs& a) {
  a.StockDate = p.ToDate("DTo");
  a.Count = p.Int("Edt_PeriodCount", 6);
  a.Length = p.Int("Edt_PeriodLength", 1);
  a.Kind = p.Int("Cb_PeriodType", 0);
}

}  // namespace detail_items_ages

void GetItemsAgesReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  using namespace detail_items_ages;
  const TReportParams p(session, json);
  TItemsAgesArgs a;
  ReadGrouping(p, a);
  ReadPeriods(p, a);
  AddRefColumns(dest, {"material_id"});
  // A key's columns exist only while it is chosen: the query has nothing for them otherwise.
  const TColFilter text = TColFilter::Textbox, checked = TColFilter::Checked;
  AddReportColumn(dest, {.datafield = "Mat_NAme", .caption = 52, .type = 1, .level = 5, .canshow = a.ByItem,
                         .pinned = true});
  AddReportColumns(dest, {
      {"Material_Code", 243, 1, true, 100, text, a.ByItem},
      {"Mcolor", 556, 1, true, 5, text, a.ByColor},
      {"Msize", 557, 1, true, 5, text, a.BySize},
      {"MSource", 253, 1, true, 5, text, a.BySource},
      {"MPercent", 558, 1, true, 5, text, a.ByPercent},
      {"MSupName", 296, 1, true, 5, text, a.BySupplier},
      {"Material_Class_Name", 53, 1, a.ByClass, 5, checked, a.ByItem || a.ByClass},
      {"storage_name", 185, 1, true, 5, checked, a.ByStore},
      {"cc_name", 43, 1, true, 5, checked, a.ByCostCentre},
      {"br_name", 61, 1, true, 5, checked, a.ByBranch},
      {"ut_name", 501, 1, false, 30, TColFilter::Textbox, a.ByItem},
      {"Ut_Equal", 276, 3, false, 30, TColFilter::Textbox, a.ByItem},
  });
  const TAccAgeDtSampleArr list = BuildItemsAgesPeriods(session, a.Count, a.Length, a.StockDate, a.Kind);
  // Starts at 1, so the first entry of the list gets no column, although the query still returns
  // its field.
  for (size_t i = 1; i < list.size(); ++i)
    TJsonHelper::AddColumn(dest, list[i].ColCaption, list[i].FldName, 3, "center", "center", true, 0, 5, "0", true,
                           "textbox", "", "style_func", false, "", true, "", ftNormal);
}

// The control names given here are the ones that ReadPeriods, ReadGrouping and the stock filters
// look up, so renaming a control means changing its reader too.
void GetItemsAgesReportParamSearch(Tu_session& session, TJsonHelper& json) {
  using namespace detail_items_ages;
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 30, .tag = 96, .multi = true});
  TStockFilterForm::Store(f);
  f.Combo({.name = "Cb_Ut", .caption = 501, .level = 20, .items = FillUnitsComboItems(session, 55000, true),
           .selected = ""});
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DTo", .caption = 26, .level = 1, .def = Today()});
  f.EndGroup();
  f.Group("GroupBox3", 130, 4);
  f.Group("GroupBox4", 0, 2);
  f.Combo({.name = "Cb_PeriodType", .caption = 1361, .level = 1, .items = TermItems({{1366, 0}, {570, 1}}, 0)});
  f.Int({.name = "Edt_PeriodLength", .level = 1, .def = 1});
  f.EndGroup();
  f.Int({.name = "Edt_PeriodCount", .caption = 1360, .level = 1, .def = 6});
  f.EndGroup();
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::Delegate(f);
  TStockFilterForm::Branch(f, 100);
  TStockFilterForm::ItemGroup(f);
  f.Group("pnl_LastPeriodOPtions", 0, 4);
  const bool branches = ShowBranches(session);
  TControlItems keys = TermItems({{52, kKeyItem}, {53, kKeyClass}, {185, kKeyStore}, {556, kKeyColor},
                                  {557, kKeySize}, {253, kKeySource}, {558, kKeyPercent}, {296, kKeySupplier},
                                  {43, kKeyCostCentre}});
  if (branches) {
    TControlItems branch = TermItems({{61, kKeyBranch}});
    // The branch entry was made in a list of its own, so its ItemId is set to its place in the
    // joined list, here 9 after nine entries. The grouping key itself is in ItemValue.
    branch[0].ItemId = static_cast<int>(keys.size());
    keys.push_back(branch[0]);
  }
  // Item is preselected for everyone; cost centre and branch only when their option for separate
  // costs is on. The remaining keys are explicitly left unselected.
  for (TControlItem& item : keys)
    item.Itemselected = item.ItemValue == kKeyItem || (item.ItemValue == kKeyCostCentre && o.SepeatecostByCC) ||
                        (item.ItemValue == kKeyBranch && o.SepeatecostByBr);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .items = std::move(keys), .selected = "",
                .style = 1});
  f.EndGroup();
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet3", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 30, .tag = 96});
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  TStockFilterForm::Attributes(f);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
}

// Reads the parameters once for the query, while the header function reads them again from the
// same run, which keeps columns and result in step.
void DoItemsAgesReport(TReportRun& run) {
  using namespace detail_items_ages;
  const TReportParams p(run.Session, run.Json);
  TItemsAgesArgs a;
  a.Filters = ReadStockFilters(p, {.To = "DTo"});
  ReadGrouping(p, a);
  ReadPeriods(p, a);
  GetItemsAgesReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetItemsAgesReportColumnHeader)));
}

}  // namespace quenda
