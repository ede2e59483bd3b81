// Charts over the bills: best customers and suppliers, best items, sales statistics by one
// dimension, and the customers' shares of sales.
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/arrays.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_bill_charts {

// Add appends to the query's text, so without Clear a second run of the same section would put its
// new statement after the old one. The query is closed before its text is touched.
void StartQuery(TQuery& q) {
  q.close();
  q.SQL().Clear();
}

// Both bounds are inclusive, so a bill dated exactly on either one counts. Each line starts with
// AND, so the caller must already have written a first condition after WHERE.
void BillDates(SqlLines& sql, TDateTime from, TDateTime to) {
  sql.Add("AND(Movement_Date >= " + SqlDateStr(from) + ")");
  sql.Add("AND(Movement_Date <= " + SqlDateStr(to) + ")");
}

// The bill privacy and user conditions, the allowed bill types and the branches.
void BillConditions(Tu_session& s, SqlLines& sql) {
  StorFunctions(s).AddBillGeneralConDtions(&sql, true, "bill", false);
  Functions(s).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  BranchCondition(s, sql, "bill_brid");
}

// The sum of bills per client: the select head, the joins and the bulletin join.
void ClientBillsHead(Tu_session& s, SqlLines& sql, const std::string& total) {
  // The caller's total has to bring its own leading comma, since it is appended straight after the
  // name column.
  sql.Add(" SELECT  ");
  sql.Add(NameCol(s, "Client_Name", "Client_EName", "Client_Name", false));
  sql.Add(total);
  sql.Add(" FROM ");
  sql.Add("   Bill ");
  sql.Add("   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   INNER JOIN client ON (Bill.Client_ID = client.Client_ID) ");
  BulletinJoin(sql, "bill.Movement_Date");
}

// Maps a list kind to its name lookup: 0 items, 1 classes, 2 salesman groups, 3 salesmen, anything
// else customer groups. The lambdas hold the session by reference, so they must not outlive it.
TNamer Names(Tu_session& s, int kind) {
  switch (kind) {
    case 0: return [&s](int id) { return StorFunctions(s).GetMatname(id, false); };
    case 1: return [&s](int id) { return StorFunctions(s).GetClassname(id, false); };
    case 2: return [&s](int id) { return AccFunctions(s).GetDelGroupName(id); };
    case 3: return [&s](int id) { return AccFunctions(s).GetDelName(id); };
    default: return [&s](int id) { return AccFunctions(s).GetClientGroup(id); };
  }
}

// The groups of the entries with all their sub-groups (strict integer entries).
std::string GroupTree(Tu_session& s, const TStrings& entries, const char* table) {
  std::string out;
  for (const std::string& e : entries) {
    // A branch that comes back empty is skipped so that no stray comma gets into the IN list:
    // branches "3,7", "" and "9" give "3,7,9".
    const std::string tree = Functions(s).GetBranch(StrictInt(e), table, "ID", "ID_PARENT");
    if (!tree.empty()) out += (out.empty() ? "" : ",") + tree;
  }
  // An empty result tells the caller to add no filter for this dimension.
  return out;
}

}  // namespace detail_bill_charts

// ---- best customers and suppliers -------------------------------------------------------------------

void TBestPartiesChart::SetParams(const bj::object& p) {
  ClientsCount = PInt(p, "count");
  PeriodId = PInt(p, "periodid");
}

std::string TBestPartiesChart::GetMyParam() {
  // The keys must stay the same as those SetParams reads.
  return bj::serialize(bj::object{{"count", ClientsCount}, {"periodid", PeriodId}});
}

std::string TBestPartiesChart::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_count", ClientsCount) + JsNum("sec_period_id", PeriodId);
}

// One query serves both charts: customers_ picks sales or purchases, and classic picks a variant
// that changes the type conditions for customers and the row limit for suppliers. The result is
// left open in Tq.
void TBestPartiesChart::Run(bool classic) {
  Tu_session& s = S();
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  detail_bill_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  // The sign makes the wanted direction positive and its returns negative. For customers a sale
  // has BType_iO -1, so 500 * (-1 * -1) adds 500, while a return of 120 with BType_iO 1 takes 120
  // off, leaving 380. For suppliers BType_iO is used as it stands.
  detail_bill_charts::ClientBillsHead(
      s, sql,
      " ,sum(" + BillValue(s, false) + (customers_ ? " * (bill_type.BType_iO*-1)) as t" : " * (bill_type.BType_iO)) as t"));
  sql.Add(" WHERE ");
  // Here the sell condition is the first one after WHERE, so its last argument is false. In the
  // other branch it follows the test on BType_ID and gets true.
  if (customers_ && classic) {
    StorFunctions(s).AddSellBillTypesConditions(&sql, true, false);
  } else {
    sql.Add("   (bill_type.BType_ID <> -5)   ");
    // Suppliers take incoming bills that are not returns and outgoing bills that are, the mirror
    // of the pair the best items chart uses for sales.
    if (customers_)
      StorFunctions(s).AddSellBillTypesConditions(&sql, true, true);
    else
      sql.Add("  AND( ((BType_iO =1) and (WorkasResturn='N')) or  ((BType_iO =-1) and (WorkasResturn='Y')) )");
  }
  detail_bill_charts::BillDates(sql, from, to);
  detail_bill_charts::BillConditions(s, sql);
  // Grouping goes by id and not by name, so two clients with the same name remain two bars.
  sql.Add("group by Bill.Client_ID");
  // The test is on the aggregate t, which WHERE can't see. A client whose returns equal or exceed
  // the bills drops out here, before the limit is applied.
  sql.Add("having t>0");
  // The classic supplier chart shows 5 rows whatever ClientsCount holds; the other three
  // combinations use ClientsCount.
  sql.Add("order by  t desc limit " + std::to_string(!customers_ && classic ? 5 : ClientsCount));
  Tq->Open();
}

// ---- best items -------------------------------------------------------------------------------------

void TDC_CompSnapShot_BestItemChart::SetParams(const bj::object& p) {
  ItemssCount = PInt(p, "count");
  PeriodId = PInt(p, "periodid");
}

std::string TDC_CompSnapShot_BestItemChart::GetMyParam() {
  return bj::serialize(bj::object{{"count", ItemssCount}, {"periodid", PeriodId}});
}

std::string TDC_CompSnapShot_BestItemChart::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_period_id", PeriodId) + JsNum("sec_count", ItemssCount);
}

// Ranks items by net quantity sold, gifts included, and not by value. The row limit comes from the
// caller, and ItemssCount is not read here.
void TDC_CompSnapShot_BestItemChart::Run(int limit) {
  Tu_session& s = S();
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  detail_bill_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  sql.Add(" SELECT  ");
  sql.Add(NameCol(s, "Material_aname", "Material_ename", "Mat_NAme", false));
  // Each detail line is paired with each storage row, and the CASE keeps only the stores the line
  // names; other stores give NULL, which sum ignores. A line of 10 plus 2 gifts leaving store 3
  // adds 12 once. Goods entering a store count negative, so a returned 4 lowers the total to 8.
  sql.Add("      ,round(sum( Case Storage.Storage_ID");
  sql.Add("      WHEN (Bill_detail.Store_From_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)");
  sql.Add("      WHEN (Bill_detail.Store_TO_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)*-1");
  sql.Add("           end),2) As t");
  sql.Add(" FROM ");
  sql.Add("    Bill ");
  sql.Add("    INNER JOIN Bill_detail ON (Bill_detail.Bill_ID          = Bill.Bill_ID)");
  sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID       = bill_type.BType_ID)");
  // Storage is joined by a bare comma with no condition of its own, because the CASE above does
  // the matching.
  sql.Add("    INNER JOIN material ON (bill_detail.process_material_id = material.Material_id),Storage");
  sql.Add(" WHERE ");
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  sql.Add("  AND( ((BType_iO =-1) and (WorkasResturn='N')) or  ((BType_iO =1) and (WorkasResturn='Y')) )");
  detail_bill_charts::BillDates(sql, from, to);
  StorFunctions(s).AddBillGeneralConDtions(&sql, true, "bill", false);
  // The level is checked on the line, the item and the store. A store above the level loses its
  // storage row, so the CASE finds no match there and the quantity isn't counted.
  sql.Add("And Bill_detail.per_level<= " + Level(s));
  sql.Add("And material.per_level<= " + Level(s));
  sql.Add("And Storage.per_level<= " + Level(s));
  Functions(s).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  BranchCondition(s, sql, "bill_brid");
  sql.Add("group by material.Material_id");
  // This also drops items whose sum is NULL, which happens when none of their stores passed the
  // level test.
  sql.Add("having t>0");
  sql.Add("order by  t desc limit " + std::to_string(limit));
  Tq->Open();
}

// ---- sales statistics -------------------------------------------------------------------------------

void TDC_CompSnapShot_SalesStatistics::SetParams(const bj::object& p) {
  // The lists are emptied before they are read, so entries from an earlier call don't carry over.
  mat_list.clear();
  class_list.clear();
  salesman_list.clear();
  salesman_group_list.clear();
  customer_group_list.clear();
  // Only the value 1 turns the monthly view on.
  groupbydate = PInt(p, "groupbydate") == 1;
  PeriodId = PInt(p, "periodid");
  PList(p, "mats", mat_list);
  PList(p, "classes", class_list);
  PList(p, "salesmen", salesman_list);
  PList(p, "salesmengrp", salesman_group_list);
  PList(p, "custgroups", customer_group_list);
}

std::string TDC_CompSnapShot_SalesStatistics::GetMyParam() {
  using detail_bill_charts::Names;
  // The flag goes out as the text "1" or "0" here, while get_params_as_JSstring writes it as a
  // number. The kind passed to Names must fit its list: 2 goes with the salesman groups and 3 with
  // the salesmen.
  bj::object o{{"periodid", PeriodId},
               {"groupbydate", groupbydate ? "1" : "0"},
               {"mats", IdNameList(mat_list, Names(S(), 0))},
               {"classes", IdNameList(class_list, Names(S(), 1))},
               {"salesmengrp", IdNameList(salesman_group_list, Names(S(), 2))},
               {"salesmen", IdNameList(salesman_list, Names(S(), 3))},
               {"custgroups", IdNameList(customer_group_list, Names(S(), 4))}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_SalesStatistics::get_params_as_JSstring() {
  using detail_bill_charts::Names;
  std::string out = TDC_section::get_params_as_JSstring() + JsNum("sec_period_id", PeriodId) +
                    JsNum("groupbydate", groupbydate ? 1 : 0);
  // The script creates the five arrays before the JsList parts that refer to them.
  out += "sec_data.mat_list=[];sec_data.class_list=[];sec_data.salesman_list=[];sec_data.salesman_group_list=[];"
         "sec_data.customer_group_list=[];";
  out += JsList("mat_list", mat_list, Names(S(), 0), false) + JsList("class_list", class_list, Names(S(), 1), false) +
         JsList("salesman_list", salesman_list, Names(S(), 3), false) +
         JsList("salesman_group_list", salesman_group_list, Names(S(), 2), false) +
         JsList("customer_group_list", customer_group_list, Names(S(), 4), false);
  return out;
}

namespace detail_bill_charts {

// Gives the column to group by for each function id. City and region are plain columns of client
// and group by their text; the others group by id, so equal names stay apart. The default serves
// id 24. The table named here must be one that Do_new_Report joins for the same id.
const char* GroupKey(int func) {
  switch (func) {
    case 18: return "client.Client_city";
    case 19: return "client.Client_region";
    case 20: return "cust_group.id";
    case 21: return "delegate.del_ID";
    case 22: return "del_group.id";
    case 23: return "material_class.Material_Class_ID";
    default: return "comp_branchs.br_id";
  }
}

// The cross table of the monthly sums, by the company database's cross-table routine: the
// compared item and the month ("mdate") first, then one column per compared item.
void PivotMonths(TQuery& q) {
  // The routine reads the table salesstatisticstemp, so that table must be filled before this call
  // is opened.
  q.SQL().Add(" call acc_pivot_tables('CompairedItem',");
  for (const char* arg : {"'CompairedItem',", "'mdate',", "'CompairedItem',", "'mdate',", "'mdate',", "'SalesVal',",
                          "'salesstatisticstemp',", "0,", "'');"})
    q.SQL().Add(std::string("                ") + arg);
}

}  // namespace detail_bill_charts

// Builds one grouped select of net sales, with user_snap_funcid choosing the dimension. Without
// groupbydate it runs directly in Tq; with it, the select fills a temporary table that Tq then
// pivots into months.
void TDC_CompSnapShot_SalesStatistics::Do_new_Report() {
  Tu_session& s = S();
  const int func = user_snap_funcid;
  std::string items = IntList(mat_list);
  if (!class_list.empty()) {
    IntArray classes;
    // An entry that is not a number becomes 0 here, unlike the strict reading in GroupTree.
    for (const std::string& e : class_list) classes.push_back(StrToIntSafe(e, 0));
    const std::string ofClasses =
        StorFunctions(s).GetProMAterialClass("(" + StorFunctions(s).GetSubClassForClasslist(classes) + ")", false);
    // Items picked directly and items found through classes form one list, so a line passes if it
    // matches either: "5,8" and "12,13" give "5,8,12,13".
    items += (items.empty() ? "" : ",") + ofClasses;
  }
  const std::string salesmen = IntList(salesman_list);
  const std::string salesmanGroups = detail_bill_charts::GroupTree(s, salesman_group_list, "del_group");
  const std::string customerGroups = detail_bill_charts::GroupTree(s, customer_group_list, "cust_group");
  // Filtering by item or class, or grouping by class, needs the single lines of a bill, because
  // the bill's total would also count its other items. In the remaining cases the bill value is
  // enough and Bill_detail is not joined.
  const bool lineMode = !mat_list.empty() || !class_list.empty() || func == 23;
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  detail_bill_charts::StartQuery(*Tq);
  // A second query fills the temporary table, which leaves Tq free for the pivot. A temporary
  // table is visible only on the connection that made it, hence the session's connection.
  TQuery temp(&s.Connection());
  SqlLines& sql = groupbydate ? temp.SQL() : Tq->SQL();
  // The head opens a parenthesis that the ");" added before temp.Execute closes.
  if (groupbydate) AddMemoryTableHead(sql, "salesstatisticstemp");
  sql.Add("select sum(");
  if (lineMode) {
    const std::string cost = s.user().CorrectCostPricePrivilage(
        false, false, false, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
        "bill_detail.costprice", false, "bill_detail.Amount", "units.Ut_Equal", false);
    sql.Add("      (round(" +
            TDc_StorFunctions::CorrectBillValForCurrency("1", "1", cost, "bill.Cur_Id", "bill.Cur_Equal",
                                                         "currency_bulletin") +
            " ," + std::to_string(s.Options().COUNT_AFTER_COMMA_PRICE) + ") *");
    // Price and quantity are rounded separately before they are multiplied. With Ut_Equal 12, an
    // amount of 22 plus 2 gifts is 24 / 12 = 2 units; BType_iO 1 turns it into -2, so returns
    // lower the sales.
    sql.Add("round((Bill_detail.Amount + Bill_detail.Mat_Gift) / units.Ut_Equal, " +
            std::to_string(s.Options().COUNT_AFTER_COMMA_COUNT) + ")*if(BType_iO=1,-1,1)");
    sql.Add(") ");
  } else {
    sql.Add("   round(" + BillValue(s, true) + "*if(BType_iO=1,-1,1)" + "," + std::to_string(PriceDigits(s)) + ") ");
  }
  sql.Add(") as SalesVal");
  // Moves each date to the first of its month: the 17th less 16 days is the 1st. All bills of a
  // month then share one mdate.
  if (groupbydate) sql.Add(",DATE_SUB(Movement_Date,INTERVAL (day(Movement_Date)-1) DAY  ) as mdate");
  // Stands in for an empty city, region or customer group name, so that the slice still has a
  // label. A NULL name is not equal to '' and passes through unchanged.
  const std::string none = SqlQuotedStr(TermText(5036));
  switch (func) {
    case 18: sql.Add(",IF(Client_city =''," + none + ",Client_city) as CompairedItem"); break;
    case 19: sql.Add(",IF(Client_region =''," + none + ",Client_region) as CompairedItem"); break;
    case 20: sql.Add(",IF(cust_group.Group_Name =''," + none + ",cust_group.Group_Name) as CompairedItem"); break;
    case 21: sql.Add(NameCol(s, "del_Name", "del_EName", "CompairedItem", true)); break;
    case 22: sql.Add(",del_group.Group_Name as CompairedItem"); break;
    case 23: sql.Add(NameCol(s, "Material_Class_Name", "Material_Class_EName", "CompairedItem", true)); break;
    default: sql.Add(NameCol(s, "br_name", "br_latinname", "CompairedItem", true)); break;
  }
  sql.Add("from Bill");
  sql.Add("    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  if (lineMode) {
    sql.Add("    INNER JOIN Bill_detail ON (Bill_detail.Bill_ID = Bill.Bill_ID) ");
    sql.Add("  INNER join units on (Bill_detail.Unit_ID=  units.Ut_Id)");
  }
  // The client table is joined when the dimension reads it or when the customer group filter needs
  // client.ID_GROUP. Adding a dimension or filter on client columns means extending this test.
  if (func == 18 || func == 19 || func == 20 || !customerGroups.empty())
    sql.Add("    INNER JOIN client ON (client.Client_ID = bill.Client_ID)");
  if (func == 20) sql.Add("    INNER JOIN cust_group ON (cust_group.id=client.ID_GROUP)");
  // Being an inner join, this leaves out bills without a matching delegate, but only when salesmen
  // or their groups are involved. A filter on salesmen alone uses bill.del_id and needs no join.
  if (func == 21 || func == 22 || !salesmanGroups.empty())
    sql.Add("    INNER JOIN delegate ON (delegate.del_ID=bill.Del_id)");
  if (func == 22) sql.Add("    INNER JOIN del_group ON (del_group.id=delegate.del_group_id)");
  if (func == 23) {
    sql.Add("    INNER JOIN material ON (material.Material_id=Bill_detail.Process_Material_ID)");
    sql.Add("    INNER JOIN material_class ON (material_class.Material_Class_ID=material.Material_Class_ID)");
  }
  if (func == 24) sql.Add("    INNER JOIN comp_branchs ON (comp_branchs.br_id=bill.bill_brid)");
  BulletinJoin(sql, "bill.Movement_Date");
  sql.Add(" where");
  // Gives WHERE a first condition, so each later piece can start with "and" whether or not the
  // optional ones are present.
  sql.Add(" Bill.Bill_ID>0");
  sql.Add(" AND(Movement_Date >= " + SqlDateStr(from) + ") ");
  sql.Add(" AND(Movement_Date <= " + SqlDateStr(to) + ") ");
  // Process_Material_ID belongs to Bill_detail. The list can be non-empty only when mat_list or
  // class_list is, and then lineMode has joined that table.
  if (!items.empty()) sql.Add("and (Process_Material_ID in (" + items + " )  ) ");
  if (!salesmen.empty()) sql.Add("and (bill.del_id in (" + salesmen + " )  ) ");
  if (!salesmanGroups.empty()) sql.Add("and (delegate.del_group_id in (" + salesmanGroups + ") ) ");
  if (!customerGroups.empty()) sql.Add("and (client.ID_GROUP in (" + customerGroups + ") ) ");
  Functions(s).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  BranchCondition(s, sql, "bill_brid");
  StorFunctions(s).AddSellBillTypesConditions(&sql, true, true);
  // Month and year are both needed, or the same month of two years would be added together.
  sql.Add(std::string("group by ") + (groupbydate ? " month(Movement_Date),year(Movement_Date)," : "") +
          detail_bill_charts::GroupKey(func));
  sql.Add(std::string(" order by ") + (groupbydate ? "mdate," : "") + " SalesVal desc");
  if (groupbydate) {
    // The table must be complete before the pivot text goes into Tq, as the routine reads it when
    // Tq opens.
    sql.Add(");");
    temp.Execute();
    detail_bill_charts::PivotMonths(*Tq);
  }
  Tq->Open();
}

std::string TDC_CompSnapShot_SalesStatistics::AsJson() {
  // The monthly result has one column per compared item, so its column names aren't known in
  // advance as the two names for the pie are.
  if (groupbydate) return ColumnsChartJson(*this, 2);
  return ToPie_BarChartJson("CompairedItem", "SalesVal", "pie");
}

// ---- customers' shares of sales -----------------------------------------------------------------------

void TDC_CompSnapShot_CompareClients::SetParams(const bj::object& p) {
  clientlist.clear();
  PList(p, "ids", clientlist);
  PeriodId = PInt(p, "periodid");
}

namespace detail_bill_charts {
// Shared by both parameter writers below; it holds the session by reference.
TNamer ClientNamer(Tu_session& s) {
  return [&s](int id) { return AccFunctions(s).GetClientName(id); };
}
}  // namespace detail_bill_charts

std::string TDC_CompSnapShot_CompareClients::GetMyParam() {
  return bj::serialize(
      bj::object{{"periodid", PeriodId}, {"ids", IdNameList(clientlist, detail_bill_charts::ClientNamer(S()))}});
}

std::string TDC_CompSnapShot_CompareClients::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_period_id", PeriodId) +
         JsList("list1", clientlist, detail_bill_charts::ClientNamer(S()));
}

// Collects each client's total in a temporary table, turns the totals into percentages, and merges
// the small shares into one slice. The statements depend on each other's results, so their order
// must be kept.
void TDC_CompSnapShot_CompareClients::Do_new_Report() {
  Tu_session& s = S();
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  const std::string clients = IntList(clientlist);
  const std::string d = std::to_string(PriceDigits(s));
  detail_bill_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  AddMemoryTableHead(sql, "Matbal_TEMP");
  // The share column is made decimal: from a bare 0 the table would take an integer column, which
  // rounds every share to a whole percent and gathers a share of 2.4 percent with the small ones.
  detail_bill_charts::ClientBillsHead(s, sql,
                                      " ,ABS(sum(" + BillValue(s, false) +
                                          " * (bill_type.BType_iO))) as t , cast(0 as decimal(30,10)) as percentage");
  sql.Add(" WHERE ");
  StorFunctions(s).AddSellBillTypesConditions(&sql, true, false);
  detail_bill_charts::BillDates(sql, from, to);
  detail_bill_charts::BillConditions(s, sql);
  // With no clients chosen the filter is left out and the shares cover all clients that pass the
  // other conditions.
  if (!clients.empty()) sql.Add(" and Bill.Client_ID in (" + clients + ")");
  sql.Add("group by Bill.Client_ID");
  sql.Add("having t>0");
  sql.Add(");");
  // The sum is taken over the rows kept by "having t>0", so the shares refer to the clients in the
  // table and not to all sales. Ifnull turns the NULL sum of an empty table into 0.
  sql.Add("set @accmbal:=Ifnull(round((select sum(Ifnull(t,0)) from Matbal_TEMP)," + d + "),0);");
  // With totals of 980, 15 and 5 the sum is 1000 and the shares are 98, 1.5 and 0.5.
  sql.Add("update  Matbal_TEMP set percentage=round(t*100 / @accmbal," + d + ");");
  // The rename has to follow the percentages it tests. In the example the clients with 1.5 and 0.5
  // both get the common label.
  sql.Add("update  Matbal_TEMP set Client_Name=" + SqlQuotedStr(TermText(3526)) + " where percentage<=2;");
  sql.Add("select Client_Name,sum(t) as t,percentage ");
  // All shares up to 2 get the group key 0 and become one row, here with t = 15 + 5 = 20; larger
  // ones group by name.
  sql.Add("from  Matbal_TEMP group by if (percentage<=2,0,Client_Name) order by t desc");
  Tq->Open();
  try {
    // The rows have been opened by now, so the table is no longer needed. A temporary table would
    // otherwise stay until the connection ends. An error from the drop is swallowed so that it
    // can't cost the caller the result.
    s.Connection().RunCommand("drop temporary table   IF  EXISTS  Matbal_TEMP  ;");
  } catch (const std::exception&) {
  }
}

}  // namespace quenda
