// Report 688: the restaurant's closing summary, one labelled figure per row (bill counts and
// values, deleted and free items, values by operation kind, payments, users, waiters, item
// classes, taxes, open tables and table use), built row by row in a work table.
#include <boost/json.hpp>
#include <algorithm>
#include <set>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/pos/pos_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_restaurant_sales {

// The choices of the form in one place, read by both the deleted-lines figure and the summary.
// Zero means no restriction for the ids. The order kind needs -1 for that, because 0 is a real
// kind.
struct RestSalesArgs {
  int Period = 9;
  TDateTime From, To, TimeFrom, TimeTo;  // 0: no bound
  int OrderKind = -1;                    // -1 all
  int PayChoice = 0;                     // 0 all, 1 cash, 2 credit
  int PayMethod = 0;                     // pay type id, 0 all
  int TbCode = 0, Section = 0, User = 0, Waiter = 0, Driver = 0, Currency = 1, Delegate = 0, Branch = 0;
  std::string BillTypes;  // "(" ids ")"; empty selects no bill
  int CostCentre = 0;
};

// The value of the deleted lines of the period, by the restaurant log's deleted-lines SQL.
double DeletedLinesValue(Tu_session& session, const RestSalesArgs& a) {
  // Runs the deleted-lines SQL in sum mode with the filters both reports share. Section, driver,
  // order kind, payment choices, times of day and cost centre are not passed on, so they do not
  // narrow this figure. The dates must already be resolved from the period, which is not copied.
  TResDelMatArgs d;
  d.From = a.From;
  d.To = a.To;
  d.Currency = a.Currency;
  d.Waiter = a.Waiter;
  d.Branch = a.Branch;
  d.User = a.User;
  d.TbCode = a.TbCode;
  d.Delegate = a.Delegate;
  d.SumTotal = true;
  d.BillTypes = a.BillTypes;
  // A query of its own leaves the report's query free for the summary script.
  std::unique_ptr<TQuery> q = session.Connection().CreateQuery();
  GetResturantDelMatReport(*q, session, d, TReportOpen{});
  q->First();
  if (q->Eof()) return 0;
  const TField total = q->FieldByName("total");
  // A sum over no matching lines is null, which counts as 0 here just like a missing row.
  return total.IsNull() ? 0 : Functions(session).RoundVal(total.AsFloat(), ftNormal);
}

// Writes the SQL of the summary into the script without running it. Work tables are created in
// steps: the selected bills first, then totals and breakdowns over them, and last the table of
// labelled rows that is returned. The object keeps references to the session, the script and the
// arguments, so these must outlive it.
class SummaryBuilder {
 public:
  SummaryBuilder(Tu_session& session, TReportScript& script, const RestSalesArgs& a)
      : session_(session), script_(script), sql_(script.SQL()), a_(a) {
    const TBc_StorFunctions& stor = StorFunctions(session);
    B = stor.GetPOsBilltblName(true);
    D = stor.GetPOsBillDettblName(true);
    T = stor.GetPOsAddTbName(true);
    V = stor.GetPosBillDeliveryTbName(true);
    P = stor.GetPOsPaymentDettblName(true);
    // One rate of this moment converts the whole report. The number of digits is kept as text
    // because it is used inside SQL.
    rate_ = AccFunctions(session).GetCurEqual(a.Currency, Now());
    digits_ = std::to_string(Functions(session).GetRoundPriceDigits());
  }

  // The order is fixed: Figures and Breakdowns read billList_TEMP, and ResultRows reads the tables
  // those two create. The closing select is the one between head and tail, so it is the result the
  // report gets. The caller still has to run the script.
  void Build(double deleted) {
    BillList();
    Figures();
    Breakdowns();
    ResultRows(deleted);
    script_.ResultHead();
    sql_.Add("select * from RestSalesRep_TEMP");
    script_.ResultTail();
  }

 private:
  std::string Converted(const std::string& value) const {
    return TDc_AccFunctions::CorrectFieldCurrency(value, B + ".cur_id", B + ".cur_equal", a_.Currency, rate_, true);
  }
  // Rounds inside SQL, so with 2 digits it writes round(value,2). Sums are rounded after adding
  // up, not bill by bill.
  std::string Round(const std::string& value) const { return "round(" + value + "," + digits_ + ")"; }
  // The kind decides which bills survive: "inner" drops a bill without a matching row in the
  // joined table, "Left outer" keeps it with nulls.
  std::string AddTbJoin(const char* kind) const {
    return " " + std::string(kind) + " JOIN " + T + " ON (billList_TEMP.Bill_ID = " + T + ".Bill_id) ";
  }
  // A bill without a table counts at once, a table bill once it has a closing time. The two tests
  // are joined by an "or" without outer brackets, so an "and" appended after it would bind to the
  // second test alone; the item class query therefore writes its own bracketed form.
  static constexpr const char* kFinished = "where (billList_TEMP.TB_ID=0) or !isnull(billList_TEMP.tb_Closedt)";

  // Selects the bills of the report once, with every form filter applied. Later tables join to
  // this list and need not repeat the filters.
  void BillList() {
    const TBc_StorFunctions& stor = StorFunctions(session_);
    const std::string total = stor.CorrectBilltotalPrivilage(false, false, false, false, B);
    script_.MemoryTable("billList_TEMP");
    sql_.Add("select " + B + ".bill_id ");
    // The value is signed by the bill type: a total of 100 gives 100 when BType_iO is -1 and -100
    // when it is 1. Returns can thus be added up with sales and reduce the sum.
    sql_.Add("," + Converted(total) + "*BType_iO*-1 as BTotal");
    sql_.Add(",Pay_Type");
    // A return bill is given the present time as its closing time, so it never counts as an open
    // table. Later queries must name billList_TEMP when they read this column, or they miss that
    // change.
    sql_.Add(",if(WorkasResturn='Y',now(),tb_Closedt) as tb_Closedt");
    sql_.Add("," + B + ".TB_ID");
    sql_.Add(",Operation_Kind,WorkasResturn");
    sql_.Add("," + Converted("bill_disc") + "*BType_iO*-1 as bill_disc");
    sql_.Add("," + Converted("bill_vatval") + "*BType_iO*-1 as bill_vatval");
    // This total stays in the bill's own currency and without a sign. The payment breakdown needs
    // it that way, since it reports per currency and applies the sign itself.
    sql_.Add("," + total + " as BCurTotal");
    sql_.Add("," + B + ".cur_id as BillCurId");
    sql_.Add(",currency.Cur_Name as BillCurName");
    sql_.Add("," + B + ".User_ID");
    sql_.Add(",BType_iO");
    sql_.Add(" FROM ");
    sql_.Add("   " + B + " ");
    sql_.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
    TDc_AccFunctions::AddCurrBulletinjoin(&sql_, B + ".Movement_Date", std::to_string(a_.Currency), "Currency_Bulletin");
    sql_.Add(" inner join currency on (currency.cur_id=" + B + ".cur_id)");
    // The payment rows are joined just when a method is chosen. They can repeat a bill, which the
    // group by at the end undoes.
    if (a_.PayMethod > 0) sql_.Add(" Left outer JOIN " + P + " ON (" + B + ".Bill_ID = " + P + ".bp_bill_id) ");
    // The section is reached through the table, so a section filter needs this join even when no
    // table code was given.
    if (a_.TbCode || a_.Section) sql_.Add(" left outer join tb on " + B + ".tb_id=tb.tb_id");
    if (a_.Section) sql_.Add(" left outer JOIN  section on tb.TB_SecID=section.Sec_ID");
    // An inner join is enough here, because a bill without a delivery row cannot match the chosen
    // driver.
    if (a_.Driver) sql_.Add(" INNER JOIN " + V + " ON (" + B + ".Bill_ID = " + V + ".bdel_Billid) ");
    sql_.Add(" left outer JOIN " + T + " ON (" + B + ".Bill_ID = " + T + ".Bill_id) ");
    // This test gives the WHERE its first term, so each optional filter below can start with "and"
    // whichever of them are used.
    sql_.Add(" where " + B + ".bill_id>0");
    // When no bill type condition could be added, this line adds a restriction instead of letting
    // every type through.
    if (!AddBillTypeCondition(sql_, a_.BillTypes, "BType_ID")) sql_.Add("  AND(BType_ID in (''))");
    if (a_.From.Value() > 0) sql_.Add("AND(Movement_Date >= " + SqlDateStr(a_.From) + ")");
    if (a_.Section) sql_.Add("And section.Sec_ID= " + std::to_string(a_.Section));
    if (a_.To.Value() > 0) sql_.Add("AND(Movement_Date <= " + SqlDateStr(a_.To) + ")");
    stor.AddBillGeneralConDtions(&sql_, true, B, false);
    if (a_.PayChoice == 1) sql_.Add("  AND(" + B + ".Pay_Type = " + SqlQuotedStr("Y") + ")");
    if (a_.PayChoice == 2) sql_.Add("  AND(" + B + ".Pay_Type = " + SqlQuotedStr("N") + ")");
    if (a_.TbCode) sql_.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a_.TbCode)));
    if (a_.Driver) sql_.Add("and " + V + ".Bdel_DriverId=" + std::to_string(a_.Driver));
    if (a_.User) sql_.Add("  AND(" + B + ".User_ID = " + std::to_string(a_.User) + ")");
    if (a_.Delegate) sql_.Add("  AND(" + B + ".Del_id = " + std::to_string(a_.Delegate) + ")");
    if (a_.OrderKind > -1) sql_.Add("  AND(" + B + ".Operation_Kind = " + std::to_string(a_.OrderKind) + ")");
    // Method 1 also takes cash bills that have no payment row. The payment breakdown follows the
    // same rule by counting a missing type as 1, so the two must change together.
    if (a_.PayMethod > 0)
      sql_.Add("and (" + P + ".bp_type=" + std::to_string(a_.PayMethod) +
               (a_.PayMethod == 1 ? " or (Pay_Type='Y' and isnull(bp_type) )" : "") + ")");
    if (a_.Waiter) sql_.Add(" and " + T + ".garcon_id = " + std::to_string(a_.Waiter));
    // These bounds apply to the time of day on every date in the range: 10:00 to 14:00 over three
    // days takes those hours of each day.
    if (a_.TimeFrom.Value() > 0) sql_.Add(" and (" + B + ".`Create_Time` >= " + SqlTimeStr(a_.TimeFrom) + ")");
    if (a_.TimeTo.Value() > 0) sql_.Add(" and (" + B + ".`Create_Time` <= " + SqlTimeStr(a_.TimeTo) + ")");
    // The list used here comes from Get_CCsons for the chosen cost centre, so the filter is an
    // "in" and not a test for one id.
    if (a_.CostCentre) sql_.Add("And " + B + ".cc_id in " + AccFunctions(session_).Get_CCsons(a_.CostCentre));
    // These conditions are part of the WHERE and remove bills, whereas the log report adds the
    // same ones to its joins, where they just empty columns.
    Functions(session_).AddBranshBill(&sql_, "bill_type.BType_ID", true, false);
    AddBranchConditions(session_, sql_, "bill_brid", a_.Branch);
    // A bill with two payment rows of the chosen pay type is still one bill.
    if (a_.PayMethod > 0) sql_.Add("group by " + B + ".bill_id");
    // Closes the statement MemoryTable opened.
    sql_.Add(");");
    // The key makes the many joins on bill_id cheap and also enforces the rule that a bill is
    // listed once: a repeated id makes this step fail.
    sql_.Add("ALTER TABLE  billList_TEMP");
    sql_.Add("  ADD PRIMARY KEY (bill_id);");
  }

  void Figures() {
    // One row of totals over the finished bills. Adding up 1 or 0 per bill counts those that meet
    // a test, so many figures come from a single pass. With no finished bill the sums are null,
    // not 0.
    script_.MemoryTable("CloseTb_TEMP");
    sql_.Add("select ");
    sql_.Add("sum(if(Pay_Type='Y',1,0)) as CashBillsCount");
    sql_.Add(",sum(if(Pay_Type!='Y',1,0)) as LaterBillsCount");
    sql_.Add("," + Round("sum(if(Pay_Type='Y',BTotal,0))") + " as CashBillsVal");
    sql_.Add("," + Round("sum(if(Pay_Type!='Y',BTotal,0))") + " as LaterBillsVal");
    sql_.Add(",sum(1) as BillsCount");
    sql_.Add(",sum(if(WorkasResturn='Y',1,0)) as ReturnBillsCount");
    sql_.Add("," + Round("sum(BTotal)") + " as BillsVal");
    sql_.Add("," + Round("sum(if(WorkasResturn='Y',BTotal,0))") + " as ReturnBillsVal");
    // Table bills are valued by TB_ID and all others by their operation kind, so a bill with a
    // table is not counted a second time under its kind.
    sql_.Add("," + Round("sum(if(TB_ID!=0,BTotal,0))") + " as TBBillsVal");
    // The position in this array is the operation kind, from 0 to 3. Reordering the names would
    // put values under the wrong caption.
    const char* kinds[] = {"op_ExtrernalBillsVal", "op_intrernalBillsVal", "op_deliverBillsVal", "op_LaterBillsVal"};
    for (int k = 0; k < 4; ++k)
      sql_.Add("," + Round("sum(if(TB_ID=0 and Operation_Kind=" + std::to_string(k) + ",BTotal,0))") + " as " + kinds[k]);
    sql_.Add("," + Round("sum(bill_disc)") + "  as bill_disc");
    sql_.Add("," + Round("sum(bill_vatval)") + "  as bill_vatval");
    sql_.Add("," + Round("sum(Ifnull(section_taxval,0))") + "  as section_taxval");
    sql_.Add("," + Round("sum(Ifnull(bill_taxVal,0))") + "  as bill_taxVal");
    // A bill without a number of persons counts as one client.
    sql_.Add(",sum(Ifnull(Person_num,1)) as ClientCount");
    sql_.Add("," + Round("AVG(BTotal)") + "  as BillAvg");
    sql_.Add("From billList_TEMP ");
    // The outer join keeps bills that have no row there; their taxes count as 0 in the sums above.
    sql_.Add(AddTbJoin("Left outer"));
    sql_.Add(kFinished);
    sql_.Add(");");

    // Open tables are the bills still without a closing time. The inner join leaves out bills with
    // no matching row.
    script_.MemoryTable("OpenTb_TEMP");
    sql_.Add("select count(*) as OpendTb");
    sql_.Add("," + Round("sum(BTotal)") + " as OpendTbBillsVal");
    sql_.Add("From billList_TEMP ");
    sql_.Add(AddTbJoin("inner"));
    sql_.Add("where isnull(billList_TEMP.tb_Closedt)");
    sql_.Add(");");

    script_.MemoryTable("TbStat_TEMP");
    sql_.Add("select count(distinct(Tb_id)) as UsedTbCount");
    // Minutes are cut off per bill before averaging: 2750 seconds give 45. Bills of 45 and 30
    // minutes average 37.5, which the result row rounds up to 38.
    sql_.Add(",avg(Floor((UNIX_TIMESTAMP( billList_TEMP.tb_Closedt ) - UNIX_TIMESTAMP( tb_opendt ))/60)) as TbUseTimeAVG");
    sql_.Add(",min(tb_opendt) as FirstTbOpen");
    sql_.Add(",max(billList_TEMP.tb_Closedt) as LastTbClose");
    sql_.Add("from billList_TEMP ");
    sql_.Add(AddTbJoin("inner"));
    sql_.Add("where !isnull(billList_TEMP.tb_Closedt)");
    sql_.Add(");");
  }

  // The line value of a quantity column in the chosen currency, from the line table joined to
  // the selected bills and the stores of the lines.
  void LineValueSources(bool withClasses, const std::string& where) {
    // In MySQL the comma binds weaker than JOIN, so the ON conditions below cannot refer to
    // Storage. It is tied to the lines in the WHERE, by either their source or their target store.
    sql_.Add("FROM");
    sql_.Add("    Storage,");
    sql_.Add("    " + D);
    sql_.Add("    INNER JOIN billList_TEMP ON (" + D + ".Bill_ID = billList_TEMP.Bill_ID)");
    // The bill itself is joined again because LineValue needs its currency and rate, which are not
    // taken from the list of selected bills.
    sql_.Add("    INNER JOIN " + B + " ON (" + B + ".Bill_ID = billList_TEMP.Bill_ID)");
    sql_.Add("    INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID)");
    // The item and its class are joined for the class breakdown alone; the free items need one sum
    // and no grouping.
    if (withClasses) {
      sql_.Add("  INNER JOIN material ON (" + D + ".process_material_id = material.Material_id)");
      sql_.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID= material.Material_Class_ID)");
    }
    sql_.Add("  INNER join units units1 on ((" + D + ".Unit_ID = units1.Ut_Id) )");
    // The caller's text must begin with "where", since everything after it starts with "and". An
    // "or" inside it must be in brackets.
    sql_.Add(where);
    sql_.Add("And     ((" + D + ".Store_From_ID = Storage.Storage_ID) OR");
    sql_.Add("     (" + D + ".Store_TO_ID = Storage.Storage_ID))");
    // Without the manufacturing option, lines that belong to a process are left out.
    if (!session_.Options().DEF_HASManf) sql_.Add("And " + D + ".process_id=0");
    Functions(session_).AddGeneralStorCondtions(&sql_, "storage", "Storage_ID");
  }
  // Builds the SQL sum of price, converted and divided by the unit factor, times quantity and
  // sign. With price 10, bill rate 3, chosen rate 2 and unit factor 5, the converted price is 15
  // and the price per base unit 3; an amount of 4 gives 12. When the bill already has the chosen
  // currency, its own rate stands on both sides and cancels out.
  std::string LineValue(const std::string& quantity) const {
    const std::string price =
        session_.user().CorrectPricePrivilage(false, false, false, false, false, "ut_equal", "bill_type", D);
    return "sum(((" + price + "* " + B + ".cur_equal / (if(" + B + ".cur_id= " + std::to_string(a_.Currency) + "," +
           B + ".cur_equal," + SqlFloatStr(rate_) + ")))" + " / units1.Ut_Equal )*" + D + "." + quantity +
           "*billList_TEMP.BType_iO*-1)";
  }

  void Breakdowns() {
    // Amounts are grouped by pay type and currency and are not converted. A cash bill without
    // payment rows counts as one payment of its full total in its own currency; a credit bill
    // without them adds 0. So a cash bill of 100 without rows and a payment of 50 by type 1 in the
    // same currency give one row of 150.
    script_.MemoryTable("BillPayes_TEMP");
    sql_.Add("select " + Round("sum(if(isnull(bp_id),if(Pay_Type='Y',BCurTotal,0),bp_val)*billList_TEMP.BType_iO*-1)") +
             " as Val");
    sql_.Add(",if(isnull(bp_id),'Cash',Pt_name) as Pt_name");
    sql_.Add(",if(isnull(bp_id),BillCurName,Cur_Name) as Cur_Name");
    sql_.Add(",if(isnull(bp_type),1,bp_type) as Nbp_id");
    sql_.Add(",if(isnull(bp_id),BillCurId,bp_curid) as Ncurid");
    sql_.Add("from billList_TEMP ");
    sql_.Add(" Left outer JOIN " + P + " ON (billList_TEMP.Bill_ID = " + P + ".bp_bill_id) ");
    sql_.Add(" Left outer JOIN paytype ON (" + P + ".bp_type = paytype.pt_id) ");
    sql_.Add(" Left outer JOIN currency on (currency.cur_id=" + P + ".bp_curid)");
    sql_.Add(kFinished);
    sql_.Add("group by Nbp_id,Ncurid");
    sql_.Add("order by Nbp_id,Ncurid");
    sql_.Add(");");

    script_.MemoryTable("BillClasses_TEMP");
    sql_.Add("Select");
    sql_.Add(" " + Round(LineValue("Amount")) + " as MAtProPrice");
    sql_.Add("," + LangName(session_, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name") + " ");
    // The finished test is written out in brackets here because more "and" conditions follow it.
    LineValueSources(true, "where ((billList_TEMP.TB_ID=0) or !isnull(billList_TEMP.tb_Closedt)) and Amount!=0");
    // Items above the user's level are left out of the class sums, so these can add up to less
    // than the value of the bills.
    sql_.Add("and material.per_level<=" + std::to_string(session_.user().per_level) + " ");
    sql_.Add("group by material_class.Material_Class_ID");
    sql_.Add("order by Material_Class_Code");
    sql_.Add(");");

    // Adds up finished bills per user. The inner join leaves out a bill whose user is not found.
    script_.MemoryTable("BillUses_TEMP");
    sql_.Add("select Name as Uname");
    sql_.Add("," + Round("sum(BTotal)") + " as UserTotal");
    sql_.Add("from billList_TEMP ");
    sql_.Add(" inner JOIN user_permissions ON (billList_TEMP.User_ID = user_permissions.User_Permissions_ID) ");
    sql_.Add(kFinished);
    sql_.Add("group by  User_ID order by bill_id");
    sql_.Add(");");

    // Both joins are inner, so bills without a waiter are missing here and the waiters' sums need
    // not reach the total value of the bills.
    script_.MemoryTable("BillGarsons_TEMP");
    sql_.Add("select " + LangName(session_, "garcon_Name", "garcon_EName", "garcon_Name") + " ");
    sql_.Add("," + Round("sum(BTotal)") + " as GarsonTotal");
    sql_.Add("from billList_TEMP ");
    sql_.Add(AddTbJoin("inner"));
    sql_.Add(" inner JOIN garcon ON (" + T + ".garcon_ID = garcon.garcon_ID) ");
    sql_.Add(kFinished);
    sql_.Add("group by  " + T + ".garcon_ID order by billList_TEMP.bill_id");
    sql_.Add(");");
  }

  static std::string Caption(int term) { return SqlQuotedStr(TermText(term)); }
  // An empty row with type 0 separates the groups of the summary.
  void Blank() { sql_.Add("insert into RestSalesRep_TEMP values(0,'','');"); }
  void Heading(int id, int term) {
    sql_.Add("insert into RestSalesRep_TEMP values(" + std::to_string(id) + "," + Caption(term) + ",'');");
  }
  // Opens a bracket that the tail must close: the tail starts with a comma and the second value
  // and ends in ");". If its select finds no row, nothing is inserted, and that is how zero
  // figures stay out of the report.
  void Value(int id, int term, const std::string& tail) {
    sql_.Add("insert into RestSalesRep_TEMP (select " + std::to_string(id) + "," + Caption(term) + tail);
  }
  // Inserts one row per row of the source table. The tail supplies both the label and the value,
  // and it ends in ";" alone because no bracket was opened.
  void List(int id, const std::string& tail) {
    sql_.Add("insert into RestSalesRep_TEMP select " + std::to_string(id) + tail);
  }

  // Adds the rows in the order they should appear; the final select does not sort. The row type
  // numbers are not that order, as 38 and 39 come in between 4 and 5.
  void ResultRows(double deleted) {
    script_.MemoryTable("RestSalesRep_TEMP");
    // The select of cast constants gives the table its column types, with room for 255 characters
    // of text. It also leaves one dummy row, which the truncate removes before the real rows go
    // in.
    sql_.Add("select");
    sql_.Add("cast(0 as    decimal) as RowType_ID,");
    sql_.Add("cast('' as char(255)) as col_operation,");
    sql_.Add("cast('' as char(255)) as col_note");
    sql_.Add(");");
    sql_.Add("truncate RestSalesRep_TEMP ;");
    // The two closing brackets end the join condition and the select that Value opened. The next
    // text has no such ending, because its users still add conditions to it.
    const std::string lineTimes = " from " + D + " INNER JOIN billList_TEMP ON (" + D + ".Bill_ID = billList_TEMP.Bill_ID));";
    const std::string tbBills = " From billList_TEMP" + AddTbJoin("inner");
    Value(1, 7624, ",min(Bill_CreateTime)" + lineTimes);
    Value(2, 7625, ",max(Bill_CreateTime)" + lineTimes);
    Blank();
    Value(3, 3650, ",CashBillsCount from CloseTb_TEMP );");
    Value(4, 7626, ",CashBillsVal from CloseTb_TEMP);");
    Value(38, 7997, ",ReturnBillsCount from CloseTb_TEMP );");
    Value(39, 7996, ",ReturnBillsVal from CloseTb_TEMP);");
    Value(5, 3649, ",LaterBillsCount from CloseTb_TEMP);");
    Value(6, 7627, ",LaterBillsVal from CloseTb_TEMP);");
    Value(7, 198, ",BillsCount from CloseTb_TEMP);");
    Value(8, 4388, ",BillsVal from CloseTb_TEMP);");
    Blank();
    // The deleted value was worked out beforehand and goes in as a plain number.
    Value(9, 7628, "," + SqlFloatStr(deleted) + ");");
    sql_.Add("insert into RestSalesRep_TEMP (");
    sql_.Add("Select 10," + Caption(2538) + ",");
    // A sum over no free items is null, so it is turned into 0 and the row still appears. The
    // condition has no finished test, so gifts on open tables count too.
    sql_.Add(" ifnull(" + Round(LineValue("Mat_Gift")) + ",0)");
    LineValueSources(false, "where  Mat_Gift!=0");
    sql_.Add(");");
    Blank();
    Heading(11, 7629);
    const std::pair<int, const char*> kinds[] = {{1228, "TBBillsVal"},
                                                 {3038, "op_ExtrernalBillsVal"},
                                                 {3039, "op_intrernalBillsVal"},
                                                 {2138, "op_deliverBillsVal"},
                                                 {2134, "op_LaterBillsVal"}};
    // The five kinds share row type 12. A kind whose value is 0 or null gives no row.
    for (const auto& [term, field] : kinds)
      Value(12, term, "," + std::string(field) + " from CloseTb_TEMP where " + field + "!=0);");
    Blank();
    Heading(13, 7630);
    // Amount and currency name are joined into one text, since payments in different currencies
    // stand below each other.
    List(14, ",Pt_name,concat(Val,' ',Cur_Name) from BillPayes_TEMP where Val!=0;");
    Blank();
    Heading(15, 7631);
    List(16, ",Uname,UserTotal from BillUses_TEMP;");
    // The blank row and the heading are selected from the waiters' table with limit 1, so they
    // appear once if there is a waiter and not at all if there is none.
    sql_.Add("insert into RestSalesRep_TEMP select 0,'','' from BillGarsons_TEMP limit 1;");
    sql_.Add("insert into RestSalesRep_TEMP select 17," + Caption(7632) + ",'' from BillGarsons_TEMP limit 1;");
    List(18, ",garcon_Name ,GarsonTotal from BillGarsons_TEMP;");
    Blank();
    Heading(19, 7633);
    List(20, ",Material_Class_Name ,MAtProPrice from BillClasses_TEMP;");
    // The separator appears when at least one of the four figures below it is not 0, which avoids
    // an empty group.
    sql_.Add("insert into RestSalesRep_TEMP (select 0,'','' from CloseTb_TEMP where bill_vatval!=0 or bill_taxVal!=0 or "
             "section_taxval!=0 or bill_disc!=0);");
    Value(21, 3748, ",bill_vatval from CloseTb_TEMP where bill_vatval!=0 );");
    Value(22, 2242, ",bill_taxVal from CloseTb_TEMP where bill_taxVal!=0 );");
    Value(23, 2246, ",section_taxval from CloseTb_TEMP where section_taxval!=0 );");
    Value(25, 613, ",bill_disc from CloseTb_TEMP where bill_disc!=0);");
    // The whole group of open tables, its separator included, depends on the same count and is
    // missing when no table is open.
    sql_.Add("insert into RestSalesRep_TEMP (select 0,'','' from OpenTb_TEMP where OpendTb!=0);");
    Value(26, 7634, ",'' from OpenTb_TEMP where OpendTb!=0);");
    Value(27, 7635, ",OpendTb from OpenTb_TEMP where OpendTb!=0);");
    Value(28, 7636, ",OpendTbBillsVal from OpenTb_TEMP where OpendTb!=0);");
    // This total takes in open and closed table bills alike. A sum always returns a row, so the
    // having clause is needed to drop it when there are no such bills.
    Value(29, 7637, "," + Round("sum(BTotal)") + " as x" + tbBills + " having !isnull(x) );");
    Blank();
    Value(30, 7638, ",ClientCount from CloseTb_TEMP);");
    Value(31, 7639, ",BillAvg from CloseTb_TEMP);");
    // Counts the closed bills of each table and keeps the smallest count: tables with 3, 5 and 2
    // bills give 2.
    Value(32, 7640, ",UsedTbCount from TbStat_TEMP);");
    Value(33, 7641, ",count(*) as x" + tbBills +
                        " where !isnull(billList_TEMP.tb_Closedt) group by Tb_id  order by x limit 1);");
    // The minutes are rounded up and the unit text is put behind them. A null average makes the
    // whole text null.
    Value(34, 7642, ",Concat(Ceil(TbUseTimeAVG)," + Caption(759) + ") from TbStat_TEMP);");
    Value(35, 7643, ",FirstTbOpen from TbStat_TEMP);");
    Value(37, 7644, ",LastTbClose from TbStat_TEMP);");
  }

  Tu_session& session_;
  TReportScript& script_;
  SqlLines& sql_;
  const RestSalesArgs& a_;
  std::string B, D, T, V, P;
  double rate_ = 1;
  std::string digits_;
};

}  // namespace detail_restaurant_sales

void GetRestaurantSallesRepReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  // One reading of the clock serves as the default of both dates and both times.
  const TDateTime now = Now();
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = now});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = now});
  f.Period("frm_period", 5);
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, false, now, "", true, 20);
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, now, "", true, 20);
  f.EndGroup();
  // The values are the codes PayChoice expects: 0 adds no condition, 1 and 2 select on the pay
  // type.
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = TermItems({{181, 0}, {351, 1}, {2135, 2}}), .selected = ""});
  f.Combo({.name = "cb_PayMethod", .caption = 3122, .items = FillPayMethodComboItems(session), .selected = ""});
  // All kinds has to be -1, because 0 is the first real kind.
  f.Combo({.name = "cb_ordertype", .caption = 193,
           .items = TermItems({{181, -1}, {3038, 0}, {3039, 1}, {2138, 2}, {2134, 3}}, -1), .selected = "-1"});
  f.Int({.name = "Edt_Tbid", .caption = 184, .def = 0});
  f.Category("PageSourcesOptions", 141);
  f.MultiCombo({.name = "Frm_Bills", .caption = 41, .items = FillDocTypeCheckList(session, dtkSellBill),
                .selected = "", .withFilter = true, .style = 1});
  f.Category("TabSheet3", 189);
  f.Frame({.name = "F_Section", .caption = 256, .level = 10, .tag = 70, .defaultId = 0});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Frame({.name = "frm_garson", .caption = 192, .level = 20, .tag = 39, .defaultId = 0});
  f.Frame({.name = "frm_Driver", .caption = 191, .tag = 121, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "frm_del", .caption = 190, .level = 30, .tag = 37, .defaultId = 0});
  f.Frame({.name = "Frm_cc", .caption = 1327, .tag = 163, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
}

void GetRestaurantSallesRepReportColumnHeader(Tu_session&, bj::object& dest, TJsonHelper&) {
  // The row type is passed as a reference column. The three names are exactly the columns of the
  // work table that the final select returns.
  AddRefColumns(dest, {"RowType_ID"});
  AddReportColumns(dest, {
      {"col_operation", 3784, 1, true, 5},
      {"col_note", 105, 1, true, 5},
  });
}

void DoRestaurantSallesRepReport(TReportRun& run) {
  using namespace detail_restaurant_sales;
  const TReportParams p(run.Session, run.Json);
  RestSalesArgs a;
  a.Period = p.Int("frm_period", 9);
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  // An empty default date has the value 0, which the summary reads as no time bound.
  a.TimeFrom = p.Date("Dtp_FrmTme", TDateTime());
  a.TimeTo = p.Date("Dtp_Totime", TDateTime());
  // The default has to be given here: a missing value read as 0 would select the first kind
  // instead of all.
  a.OrderKind = p.Int("cb_ordertype", -1);
  a.PayChoice = p.Int("Cb_BillPayType");
  a.PayMethod = p.Int("cb_PayMethod");
  a.TbCode = p.Int("Edt_Tbid");
  a.Section = p.Int("F_Section");
  a.User = p.Int("frm_users");
  a.Waiter = p.Int("frm_garson");
  a.Driver = p.Int("frm_Driver");
  a.Currency = p.Int("Frm_Currency", 1);
  a.Delegate = p.Int("frm_del");
  a.Branch = p.Int("frm_bransh");
  a.BillTypes = p.IdList("Frm_Bills");
  a.CostCentre = p.Int("Frm_cc");
  // The period is turned into dates once, before either reader, so the deleted lines and the
  // summary cover the same days.
  SessionPeriodToDates(run.Session, a.Period, a.From, a.To);
  a.Period = 9;
  // This runs its own query to the end before the summary script is built, because the result goes
  // into the script as a number.
  const double deleted = DeletedLinesValue(run.Session, a);
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, GetRestaurantSallesRepReportColumnHeader)));
  // Build just collects the statements. They take effect with the Run below, so both calls are
  // needed.
  SummaryBuilder(run.Session, script, a).Build(deleted);
  script.Run();
}

}  // namespace quenda
