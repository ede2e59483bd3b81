// The achievement script of the target reports: for one subject, the bills that count, then per
// kind of target line (items, classes, item groups, all items) the quantity and value sold in
// each period with running totals, and the union of the kinds.
#include <string>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/bills/target_reports_p.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_target_achievement {

// "col in (list)", false for an empty list ("()" is no SQL).
std::string InList(const std::string& col, const std::string& list, bool negate = false) {
  // Both an empty text and "()" have at most two characters, while the shortest real list, such as
  // "(5)", has three. An empty list matches nothing, so its negation matches every row.
  if (list.size() <= 2) return negate ? "true" : "false";
  return col + (negate ? " not in " : " in ") + list;
}

// Writes the script step by step into the caller's lines and runs nothing itself. Each kind of
// target line goes from a working table of bill lines to a result table named after the kind, and
// Build joins those. The object keeps references to its arguments, so it must not outlive them.
class TAchievement {
 public:
  TAchievement(Tu_session& session, SqlLines& sql, const TTargetRun& r, const TTargetFilters& f)
      : session_(session), sql_(sql), r_(r), f_(f), stor_(StorFunctions(session)) {
    lv_ = std::to_string(session.user().per_level);
    extra_ = Functions(session).GetRoundPRiceExtraDigits();
    driver_ = std::string(r.F.Prefix) == "driver";
    // The prefix of the subject names both the table of target lines and its key column: "driver"
    // gives driver_target_detail here and driver_target_id in DetailWhere.
    detail_ = std::string(r.F.Prefix) + "_target_detail";
    target_ = std::to_string(r.S.TargetId);
  }

  // The bill list comes first because LineSources joins it for each kind. Kinds that the target
  // does not use get no tables, and the list of kinds keeps the final union to the tables that
  // were made.
  void Build() {
    BillList();
    std::vector<std::pair<std::string, int>> kinds;
    // "()" is the empty list of items; the groups and classes are real containers and are tested
    // with empty().
    if (r_.S.Mats != "()") {
      Items();
      kinds.emplace_back("mats", 1);
    }
    if (!r_.S.Groups.empty()) {
      Groups();
      // The back quotes are needed because groups is a reserved word on some MySQL servers.
      kinds.emplace_back("`groups`", 2);
    }
    if (!r_.S.Classes.empty()) {
      Classes();
      kinds.emplace_back("classes", 3);
    }
    if (r_.S.AllMat) {
      AllItems();
      kinds.emplace_back("allmats", 3);
    }
    // The union matches columns by position, so the result tables of all kinds must list the same
    // columns in the same order. At least one kind is required: with none, the parentheses would
    // stay empty, which is no SQL.
    sql_.Add("select * from (");
    for (size_t i = 0; i < kinds.size(); ++i)
      sql_.Add(std::string(i ? " union all " : "") + "select " + kinds[i].first + ".*, d_index as d, " +
               std::to_string(kinds[i].second) + " as o from " + kinds[i].first);
    // Rows come out by period, then by the rank given to the kind, then by target line and its
    // minimum. Classes and all items share rank 3.
    sql_.Add(") as x order by d, o, mat_id, minimum_target");
  }

 private:
  // Turns a value of a bill into the currency of the target. With bill rate 3.75 and target rate
  // 1.25, a value of 10 becomes 10*3.75/1.25 = 30. When both are the same currency the bill's own
  // rate is divided out, so 10 stays 10 even if the rate has changed since. CurEqual must not be
  // zero.
  std::string Conv(const std::string& value, const std::string& t) const {
    return "(" + value + ")*" + t + ".cur_equal/if(" + t + ".cur_id=" + std::to_string(r_.CurId) + "," + t +
           ".cur_equal," + SqlFloatStr(r_.CurEqual) + ")";
  }
  // A voucher run starts strictly after the last voucher's date, so bills of that day are not
  // counted again; a report includes its first day.
  std::string Lower() const {
    return f_.VoucherMode ? " > " + SqlDateStr(r_.LastVoucher) : " >= " + SqlDateStr(f_.From);
  }
  // A voucher run drops target lines without sales. In a report they stay, with null amounts.
  std::string Join() const { return f_.VoucherMode ? "inner" : "left outer"; }

  // Each piece starts with "and", so a where clause must already be open. The client test uses
  // "=", so for clients SubjectIds has to hold one id without commas; drivers and delegates may
  // bring several.
  void BillConditions() {
    if (driver_)
      sql_.Add("and bill_delivery.Bdel_DriverId in (" + r_.SubjectIds + ")");
    else if (std::string(r_.F.Prefix) == "client")
      sql_.Add("and bill.client_id = " + r_.SubjectIds);
    else
      sql_.Add("and bill.Del_id in (" + r_.SubjectIds + ")");
    if (session_.Options().TargetFrmVoucheredBills) sql_.Add("and bill_type.BType_Has_Bond = 1");
    if (f_.Client && std::string(r_.F.Prefix) != "client")
      sql_.Add("AND (Bill.Client_ID = " + std::to_string(f_.Client) + ") ");
    Functions(session_).AddBranshBill(&sql_);
    AddBranchConditions(session_, sql_, "bill_brid", f_.Branch);
    stor_.AddBillGeneralConDtions(&sql_, true, "bill", false);
  }

  std::string BillJoins() const {
    // BillConditions refers to bill_delivery for drivers, so the statement needs this join. Being
    // an inner join, it leaves out bills without a delivery record.
    return driver_ ? " inner join bill_delivery on (bill.Bill_ID=bill_delivery.bdel_Billid)" : "";
  }

  // Leaves the counted bills in billlist_temp with the date that decides their period. Normally
  // that is the bill's own date; when only collected bills count, a credit bill must be fully paid
  // and takes the date of its last payment.
  void BillList() {
    AddMemoryTableHead(sql_, "billlist_temp");
    if (!r_.S.CollectedBills) {
      sql_.Add("select bill.Bill_ID as BID, bill.Movement_Date as bdate");
      sql_.Add("from bill inner join bill_type on (Bill.Bill_Type_ID = bill_type.BType_ID)" + BillJoins());
      sql_.Add("where bill.bill_id<>0 and bill.Movement_Date" + Lower() +
               " and bill.Movement_Date <= " + SqlDateStr(f_.To));
      BillConditions();
      sql_.Add(");");
      return;
    }
    const std::string D = std::to_string(Functions(session_).GetRoundPriceDigits());
    // A relation links two vouchers and the bill's voucher may stand on either side, so the table
    // is read twice with the sides swapped. The date and the branch come from the paying side,
    // "own"; the other side is renamed br_fbn_id in both halves, so the join below needs one
    // condition.
    auto half = [&](const char* own, const char* other) {
      sql_.Add(std::string("select br_id,") + other + " as br_fbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,bn_date");
      sql_.Add(std::string("from bond_relations inner join acc_bonds on (bn_id=") + own + ")");
      sql_.Add("where bn_id<>0 and bn_date <= " + SqlDateStr(f_.To) + " and bn_date" + Lower());
      // Only the chosen branch: a payment taken at another branch's desk still collects a bill.
      if (!f_.VoucherMode && f_.Branch != 0 && session_.Branch())
        session_.Branch()->addbranchSonsoSql(f_.Branch, "bond_brid", &sql_, &session_.Connection(), "and");
    };
    // Payments are converted to the bill's currency and added to what was paid on the bill itself.
    // A credit bill of 100 with Payment_Val 40 and a payment of 60 has remainval 0 and counts;
    // with a payment of 35 it has 25 left and does not. A cash bill subtracts its own total and so
    // gives 0.
    sql_.Add("select BID, bdate from (");
    sql_.Add("select bill.Bill_ID as BID");
    // A credit bill counts on the day of its last payment.
    sql_.Add(",if(bill.Pay_Type='Y',bill.Movement_Date,max(rel.bn_date)) as bdate");
    // Rounded to the price digits: what floating-point leaves of a paid bill is nothing left to pay.
    sql_.Add(",round(bill.total-if(bill.Pay_Type='Y',bill.total,bill.Payment_Val+ifnull(abs(sum(round(ifnull(rel.br_value,0)"
             "*ifnull(rel.br_Cur_equal,1)/if(rel.br_Cur_id=bill.cur_id,ifnull(rel.br_Cur_equal,1),bill.cur_equal)," +
             D + "))),0))," + D + ") as remainval");
    sql_.Add("from bill inner join bill_type on (Bill.Bill_Type_ID = bill_type.BType_ID)" + BillJoins());
    // An outer join, since a cash bill has no payments to match and must still pass.
    sql_.Add("left outer join (");
    half("br_sbn_id", "br_fbn_id");
    sql_.Add("union all");
    half("br_fbn_id", "br_sbn_id");
    // The voucher number alone is not enough: the relation must also be on the account that the
    // bill type's direction selects, or payments on another account of the same voucher would
    // count.
    sql_.Add(") as rel on (rel.br_fbn_id=bill.Bill_Bonds_ID and "
             "rel.br_accid=if(bill_type.BType_iO=1,bill.Bill_Dean_Acc,bill.Bill_Madeen_Acc))");
    // Cash bills are limited by their own date. Credit bills are limited through the payments, of
    // which at least one must have been joined.
    sql_.Add("where bill.bill_id<>0 and ((bill.Pay_Type='Y' and bill.Movement_Date" + Lower() +
             " and bill.Movement_Date <= " + SqlDateStr(f_.To) + ") or (bill.Pay_Type='N' and rel.br_id is not null))");
    BillConditions();
    // Grouping folds the payment rows of a bill back into one, which max and sum above rely on.
    // The remainder is an aggregate, so it is tested outside the subquery.
    sql_.Add("group by bill.Bill_ID) as paid where remainval=0);");
  }

  // Direction -1 adds to the quantity sold and direction 1 takes away: 5 sold and 2 returned give
  // 5-2 = 3. Another direction gives null, which the callers turn into 0.
  std::string RecordAmount() const {
    const std::string c = std::to_string(session_.Options().COUNT_AFTER_COMMA_COUNT);
    return "round(case bill_type.BType_iO when -1 then round(Bill_detail.Amount,3) when 1 then "
           "round(-Bill_detail.Amount,3) else NULL end," + c + ")";
  }
  // The price comes back per line unit and is divided down to the base unit, to match quantities
  // counted in base units: 24 for a box of 12 gives 2. The privilege rules decide what the user
  // gets to see.
  std::string CostPrice() const {
    const std::string cost = session_.user().CorrectCostPricePrivilage(
        false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn", "bill_type.per_level",
        "Bill_detail.costprice", false, "Bill_detail.Amount", "units.Ut_Equal", false);
    return "round((" + cost + ")/units.Ut_Equal," + extra_ + ")";
  }
  // The first matching period wins, both ends included, and a date outside all of them gets -2. At
  // least one period is needed, because a case without a when is no SQL.
  std::string PeriodIndex() const {
    std::string out = "case";
    for (size_t i = 0; i < r_.Periods.size(); ++i)
      out += " when billlist_temp.bdate between " + SqlDateStr(r_.Periods[i].From) + " and " +
             SqlDateStr(r_.Periods[i].To) + " then " + std::to_string(i);
    return out + " else -2 end";
  }
  // The common columns of a kind's first working table.
  void LineColumns() {
    // The leading comma expects the caller to have written its own first columns.
    sql_.Add(",bill_type.per_level as b_perlevel,bill_type.BType_iO,bill_type.WorkasResturn");
    sql_.Add("," + CostPrice() + " as c_price");
    sql_.Add(",bill.cur_equal,bill.cur_id");
    sql_.Add(",ifnull(" + RecordAmount() + ",0) as RecordAmount");
    sql_.Add("," + PeriodIndex() + " as datindex");
    sql_.Add(",bill.Bill_ID as bid,Bill_detail.bill_detail_id as bdid");
  }
  void LineSources() {
    // The text continues a from clause that already holds Bill_detail. The inner join with
    // billlist_temp is what limits the lines to the counted bills and supplies bdate for
    // PeriodIndex.
    sql_.Add("inner join bill on (bill.Bill_ID=Bill_detail.Bill_ID)");
    sql_.Add("inner join billlist_temp on (bill.bill_id=billlist_temp.BID)");
    sql_.Add("inner join units on (units.Ut_Id=Bill_detail.Unit_ID)");
    sql_.Add("inner join bill_type on (Bill.Bill_Type_ID = bill_type.BType_ID)");
    // The parenthesis stays open until the store conditions are added. They belong to the join,
    // not to the where clause, so a line without a matching store is kept unless a store filter is
    // set.
    sql_.Add("left outer join Storage on ((Storage.Storage_ID=Bill_detail.Store_From_ID or "
             "Storage.Storage_ID=Bill_detail.Store_TO_ID) ");
    Functions(session_).AddGeneralStorCondtions(&sql_, "Storage", "Storage_ID", true);
    sql_.Add(")");
  }
  // Opens the where clause and ends with a complete condition, so callers may go on with "and". A
  // voucher run skips the filters for items and stores.
  void FilterBlock() {
    sql_.Add("WHERE bill.bill_id!=0");
    Functions(session_).AddGeneralMatCondtions(&sql_, false, "Bill_detail.process_material_id", true);
    if (!f_.VoucherMode) {
      stor_.AddMatGroupCondition(&sql_, f_.ItemGroup, "Bill_detail.Process_Material_ID", "in");
      if (!f_.Stores.empty()) sql_.Add("and " + InList("Storage.Storage_ID", f_.Stores));
      if (!f_.ClassItems.empty()) sql_.Add("and " + InList("Bill_detail.process_material_id", f_.ClassItems));
      if (f_.Items != "('')") sql_.Add("and " + InList("Bill_detail.process_material_id", f_.Items));
    }
    // This word needs a condition after it. ItemsUnion writes either nothing or a bracketed
    // condition that ends in "and", and the level test below closes both forms.
    sql_.Add("And");
    if (f_.ItemGroup == 0 && f_.ClassItems.empty() && f_.Items == "('')") ItemsUnion();
    sql_.Add(" Bill_detail.per_level<= " + lv_);
  }
  // Keeps the working tables to the items the target names.
  void ItemsUnion() {
    // The terms are joined with "or" and bracketed as a whole, otherwise the conditions around
    // them would bind to single terms. An empty group adds "false", which changes nothing in an
    // "or". A target that names no items writes nothing and leaves the lines unrestricted.
    std::vector<std::string> terms;
    for (int g : r_.S.Groups) {
      const std::string items = stor_.GetItemGruopItems(g);
      terms.push_back(InList("Process_Material_ID", "(" + items + ")"));
    }
    if (r_.S.Mats != "()") terms.push_back(InList("Bill_detail.process_material_id", r_.S.Mats));
    for (const TTargetClass& c : r_.S.Classes) terms.push_back(InList("Bill_detail.process_material_id", c.Items));
    if (terms.empty()) return;
    std::string text;
    for (const std::string& t : terms) text += (text.empty() ? "" : " or ") + t;
    sql_.Add("(" + text + ") and");
  }
  // The running total of a kind's rows per key and period, in the order of the bills and lines.
  void Running(const std::string& table, const std::string& source, const std::string& key,
               const std::string& extra) {
    AddMemoryTableHead(sql_, table);
    sql_.Add("select " + key + " as m_id, datindex as d_index, RecordAmount");
    // The sum restarts for each key and period. Ordering by bill and line fixes which line crosses
    // the maximum, on which Capped depends.
    sql_.Add("," + RunningSum("RecordAmount", "bid,bdid", key + ",datindex") + " as currentsum");
    sql_.Add(",b_perlevel,BType_iO as b_BType_iO,WorkasResturn as b_WorkasResturn,c_price,cur_equal,cur_id" +
             extra);
    sql_.Add("from " + source + ");");
  }
  std::string Terms(const std::string& d) const {
    const auto& t = r_.F.DetailTerms;
    return "," + d + ".minimum_target," + d + ".maximum_target," + d + "." + t[0] + "," + d + "." + t[1] + "," + d +
           "." + t[2] + "," + d + ".acc_id," + d + ".cc_id";
  }
  // The quantity counted up to the maximum, `scale` turning base quantities into line units.
  std::string Capped(const std::string& scale) const {
    // With a maximum of 100, a line of 30 that brings the total to 110 had 80 before it and counts
    // 100-80 = 20. A next line of 10 starts at 110 and counts 0. A maximum of 0 means no limit and
    // the whole line counts. The text relies on the aliases t and d.
    const std::string now = "t.currentsum" + scale, before = "(t.currentsum-t.RecordAmount)" + scale;
    return "if(d.maximum_target<>0 and " + now + ">d.maximum_target,if(" + before +
           ">d.maximum_target,0,d.maximum_target-" + before + "),t.RecordAmount" + scale + ")";
  }
  void Having() {
    // A report shows target lines whether they are reached or not; a voucher run keeps those that
    // are.
    if (!f_.VoucherMode) return;
    // An accumulative target also stays reached beyond its maximum. With limits 10 and 20, an
    // amount of 25 passes only if this part is added.
    const std::string more = r_.S.Accumulative ? " or {} > maximum_target" : "";
    auto reached = [&](const char* col) {
      std::string m = more;
      if (!m.empty()) m.replace(m.find("{}"), 2, col);
      return std::string("(") + col + " between minimum_target and maximum_target" + m + ")";
    };
    // Target type 2 is measured by value and type 1 by quantity.
    sql_.Add("having (" + reached("realv") + " and target_type = 2) or (" + reached("selled_amt") +
             " and target_type = 1)");
  }
  // Grouping, the reached condition and the order that close a kind's result table.
  void Tail(const std::string& groupBy, const std::string& order) {
    // SQL fixes this order of clauses. The last line also closes the parenthesis opened by
    // AddMemoryTableHead.
    sql_.Add("group by " + groupBy);
    Having();
    sql_.Add("order by " + order + ");");
  }
  std::string DetailWhere(int kind) const {
    return "where d." + std::string(r_.F.Prefix) + "_target_id=" + target_ + " and d.mat_type=" + std::to_string(kind);
  }
  // Items that the target names themselves are counted on their own lines, so classes and groups
  // leave them out.
  std::string NotOwnItems(const std::string& col) const {
    return r_.S.Mats != "()" ? " and " + InList(col, r_.S.Mats, true) : "";
  }

  void Items() {
    AddMemoryTableHead(sql_, "mat_temp1");
    sql_.Add("select Bill_detail.Process_Material_ID");
    LineColumns();
    sql_.Add("from Bill_detail inner join material on (material.Material_id=Bill_detail.Process_Material_ID)");
    LineSources();
    FilterBlock();
    sql_.Add(");");
    Running("mat_temp2", "mat_temp1", "Process_Material_ID", "");
    AddMemoryTableHead(sql_, "mats");
    const std::string conv = Conv("t.c_price", "t");
    // For this kind the target line's mat_id is the id of a unit, not of an item: the item is
    // found through units.Ut_Mat_ID.
    sql_.Add("select 1 as mat_type, d.target_type, d.mat_id");
    // Quantities are summed in base units and shown in the target's unit, so 36 pieces with a box
    // of 12 are 3.
    sql_.Add(",round(sum(t.RecordAmount)/units.ut_equal," + extra_ + ") as selled_amt");
    // For a value target v is the maximum itself. Otherwise the capped quantity is in target units
    // while c_price is per base unit, hence the factor ut_equal. The column realv is the value
    // without the cap.
    sql_.Add(",if(d.target_type=2,d.maximum_target,round(sum(" + Capped("/units.ut_equal") + "*" + conv +
             "*units.ut_equal)," + extra_ + ")) as v");
    sql_.Add(",round(sum(t.RecordAmount*" + conv + ")," + extra_ + ") as realv");
    sql_.Add(Terms("d") + ",t.d_index");
    sql_.Add("," + LangName(session_, "material.Material_aname", "material.Material_ename", "Mat_NAme"));
    sql_.Add(",material.Material_code as Mat_Code, units.ut_name");
    sql_.Add("from " + detail_ + " d inner join units on (d.mat_id=units.Ut_Id)");
    sql_.Add("inner join material on (material.Material_id=units.Ut_Mat_ID)");
    sql_.Add(Join() + " join mat_temp2 t on (t.m_id=material.Material_id)");
    sql_.Add(DetailWhere(1));
    // Grouping by d.id keeps several steps for one item apart, each with its own minimum and
    // maximum.
    Tail("t.m_id, t.d_index, d.id", "d_index, d.mat_id, minimum_target");
  }

  void Classes() {
    // Name and id use the same conditions in the same order, so they agree. An item of two classes
    // falls to the one listed first and counts once.
    std::string name = "case", cls = "case", any;
    for (const TTargetClass& c : r_.S.Classes) {
      const std::string in = InList("material.Material_id", c.Items);
      name += " when " + in + " then " + SqlQuotedStr(c.Name);
      cls += " when " + in + " then " + std::to_string(c.Id);
      any += (any.empty() ? "" : " or ") + in;
    }
    AddMemoryTableHead(sql_, r_.F.ClassItems);
    sql_.Add("select material.Material_id, 2 as mat_type, material.Material_Class_ID");
    sql_.Add("," + name + " end as cls_name," + cls + " end as cls");
    sql_.Add("from material where " + any + " group by material.Material_id);");
    AddMemoryTableHead(sql_, "class_temp1");
    sql_.Add(std::string("select ci.cls as Process_ID, Bill_detail.Process_Material_ID, ci.cls_name as Mat_NAme, ") +
             "'' as Mat_code");
    LineColumns();
    sql_.Add(std::string("from ") + r_.F.ClassItems + " ci");
    sql_.Add("inner join Bill_detail on (Bill_detail.Process_Material_ID=ci.Material_id)");
    sql_.Add("inner join material on (material.Material_id=ci.Material_id)");
    LineSources();
    FilterBlock();
    // Items counted by their own lines or by one of the target's groups are taken out, so a sale
    // does not count for the class as well.
    sql_.Add(NotOwnItems("material.Material_id"));
    stor_.AddMatGroupCondition(&sql_, r_.S.Groups, "material.Material_id", "not in");
    sql_.Add(");");
    Running("class_temp2", "class_temp1", "Process_ID", ",Process_Material_ID,Mat_NAme,Mat_code");
    AddMemoryTableHead(sql_, "classes");
    const std::string conv = Conv("t.c_price", "t");
    sql_.Add("select 3 as mat_type, d.target_type, t.m_id as mat_id, sum(t.RecordAmount) as selled_amt");
    sql_.Add(",if(d.target_type=2,d.maximum_target,round(sum(" + Capped("") + "*" + conv + ")," + extra_ + ")) as v");
    sql_.Add(",round(sum(t.RecordAmount*" + Conv("if(t.b_perlevel<=" + lv_ + ",t.c_price,0)", "t") +
             "/units.Ut_Equal)," + extra_ + ") as realv");
    sql_.Add(Terms("d") + ",t.d_index, t.Mat_NAme, t.Mat_code as Mat_Code, '--' as ut_name");
    sql_.Add("from " + detail_ + " d " + Join() + " join class_temp2 t on (t.m_id=d.mat_id)");
    // The first-unit condition matters: an item with three units would otherwise join three times
    // and triple the sums.
    sql_.Add(Join() + " join units on (units.Ut_Mat_ID=t.Process_Material_ID and " +
             TDc_Functions::Get_SQl_FirstUnitCondition("units") + ")");
    sql_.Add(DetailWhere(2));
    Tail("d.mat_id, t.d_index, d.id", "d_index, d.mat_id, minimum_target");
  }

  void Groups() {
    AddMemoryTableHead(sql_, "group_temp1");
    // An item that belongs to two of the chosen groups gives its lines once for each, with the
    // group's id as key.
    sql_.Add("select mat_group.mg_ID as Process_ID, Bill_detail.Process_Material_ID");
    LineColumns();
    sql_.Add("from mat_group inner join mat_group_det on (mat_group_det.mg_ID=mat_group.mg_ID)");
    sql_.Add("inner join material on (material.Material_id=mat_group_det.mat_ID)");
    sql_.Add("inner join Bill_detail on (Bill_detail.Process_Material_ID=material.Material_id)");
    LineSources();
    FilterBlock();
    sql_.Add("and mat_group.mg_ID in (" + IntArrayJoin(r_.S.Groups, ",") + ") ");
    sql_.Add(NotOwnItems("mat_group_det.Mat_ID"));
    sql_.Add(");");
    // The item is carried along because the result table joins on group and item together.
    Running("group_temp2", "group_temp1", "Process_ID", ",Process_Material_ID");
    AddMemoryTableHead(sql_, "`groups`");
    const std::string conv = Conv("t.c_price", "t");
    sql_.Add("select 3 as mat_type, d.target_type, d.mat_id, sum(t.RecordAmount) as selled_amt");
    sql_.Add(",if(d.target_type=2,d.maximum_target,round(sum(" + Capped("") + "*" + conv + ")," + extra_ + ")) as v");
    sql_.Add(",round(sum(t.RecordAmount*" + conv + ")," + extra_ + ") as realv");
    sql_.Add(Terms("d") + ",t.d_index");
    sql_.Add("," + LangName(session_, "mat_group.mg_Name", "mat_group.mg_eName", "Mat_NAme"));
    sql_.Add(",'' as Mat_Code, '--' as ut_name");
    sql_.Add("from " + detail_ + " d " + Join() + " join mat_group on (mat_group.mg_ID=d.mat_id)");
    sql_.Add(Join() + " join mat_group_det on (mat_group_det.mg_ID=mat_group.mg_ID)");
    // The item's rows of this group only: an item of two of the subject's groups counts once in each.
    sql_.Add(Join() + " join group_temp2 t on (t.m_id=mat_group.mg_ID and t.Process_Material_ID=mat_group_det.mat_ID)");
    sql_.Add(DetailWhere(3));
    Tail("d.mat_id, t.d_index, d.id", "d_index, d.mat_id, minimum_target");
  }

  // Works with one row per bill, not per line, and takes the value from the bill total. There is
  // no running total, so no cap applies and v equals realv.
  void AllItems() {
    AddMemoryTableHead(sql_, "allmat_temp1");
    sql_.Add("select bill.bill_id as allbid, bill_type.per_level as b_perlevel");
    // The factor gives the total the same sign as the quantity: direction -1 makes it positive,
    // direction 1 negative.
    sql_.Add(",(" + stor_.CorrectBilltotalPrivilage(false, false, true, false, "bill") + ")*bill_type.BType_iO*-1 as total");
    sql_.Add(",bill.cur_equal,bill.cur_id");
    sql_.Add(",sum(ifnull(" + RecordAmount() + ",0)) as RecordAmount");
    sql_.Add("," + PeriodIndex() + " as d_index");
    sql_.Add("from material inner join Bill_detail on (Bill_detail.Process_Material_ID=material.Material_id)");
    LineSources();
    FilterBlock();
    sql_.Add("group by bill.bill_id order by d_index, bill.bill_id);");
    AddMemoryTableHead(sql_, "allmats");
    sql_.Add("select 4 as mat_type, d.target_type, d.mat_id, sum(t.RecordAmount) as selled_amt");
    const std::string value = "round(sum(" + Conv("t.total", "t") + ")," + extra_ + ")";
    sql_.Add("," + value + " as v," + value + " as realv");
    sql_.Add(Terms("d") + ",t.d_index");
    sql_.Add("," + SqlQuotedStr(TermText(2188)) + " as Mat_NAme, '' as Mat_Code, '--' as ut_name");
    // The target's conditions stand in the join itself. It is an inner join in both modes, so
    // without counted bills this kind gives no row.
    sql_.Add("from " + detail_ + " d inner join allmat_temp1 t on (d." + std::string(r_.F.Prefix) +
             "_target_id=" + target_ + " and d.mat_type=4)");
    Tail("t.d_index, d.id", "d_index, minimum_target");
  }

  Tu_session& session_;
  SqlLines& sql_;
  const TTargetRun& r_;
  const TTargetFilters& f_;
  TBc_StorFunctions& stor_;
  std::string lv_, extra_, detail_, target_;
  bool driver_ = false;
};

}  // namespace detail_target_achievement

void BuildTargetAchievement(Tu_session& session, SqlLines& sql, const TTargetRun& r, const TTargetFilters& f) {
  detail_target_achievement::TAchievement(session, sql, r, f).Build();
}

}  // namespace quenda
