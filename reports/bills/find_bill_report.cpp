// Report 42: the bill list with payments per payment type, remaining credit and totals by
// direction.
#include "reports/bills/find_bill_report.h"

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/bills/bill_source_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_find_bill {

// Names the custom-field set of bills for this report. The form, the grouping, the column header
// and the SQL joins all pass this same value, so the fields a user can tick are the ones the query
// knows how to join.
constexpr int kBillCard = 2;

// Tells whether the bills must first be narrowed through their document lines. StoreState belongs
// here although it is no line filter, because the SotrNotranfers flag it tests is computed only in
// the store list. A new filter on line stores has to be added here too, or the list is not built
// and the filter has no effect.
bool NeedsStoreList(const TFindBillArgs& a) {
  return a.Store || a.FromStore || a.ToStore || a.NoStoreEffect || a.StoreState != 0;
}

// Appends the filters shared by the store list and the bill list, so that both choose bills by the
// same rules. The pieces start with "and", so the caller must already have opened a WHERE with one
// term. Some column names carry no bill table prefix or name the client table, so the caller must
// also have joined bill_type and client. B is the name of the bills table in use.
void AddConditions(Tu_session& session, SqlLines& sql, const TFindBillArgs& a, const std::string& B) {
  TBc_AccFunctions& acc = AccFunctions(session);
  if (!a.CustomConditions.empty()) sql.Add(ConditionsOnTable(a.CustomConditions, "bill", B));
  // Here -1 means no filter, because 0 is one of the real choices in the form's VAT combo.
  if (a.VatState != -1) sql.Add("  AND(bill_vatstat = " + std::to_string(a.VatState) + ")");
  if (a.Direction) sql.Add("  AND(BType_iO = " + std::to_string(a.Direction) + ")");
  // The check time counts only for bill types that show it, as in the bill list, where the column
  // is null for other types. Comparing date() and not the full time keeps bills from any hour of
  // the last day.
  if (a.CheckFrom.Value() > 0) {
    sql.Add("AND(date(Bill_CheckTime) >= " + SqlDateStr(a.CheckFrom) + ")");
    sql.Add("AND(btype_showRdate = 'Y')");
  }
  if (a.CheckTo.Value() > 0) {
    sql.Add("AND(date(Bill_CheckTime) <= " + SqlDateStr(a.CheckTo) + ")");
    sql.Add("AND(btype_showRdate = 'Y')");
  }
  if (a.From.Value() > 0) sql.Add("AND(" + B + ".Movement_Date >= " + SqlDateStr(a.From) + ")");
  if (a.To.Value() > 0) sql.Add("AND(" + B + ".Movement_Date <= " + SqlDateStr(a.To) + ")");
  const bool fromTime = a.TimeFrom.Value() != 0, toTime = a.TimeTo.Value() != 0;
  // With 1 May to 3 May and 22:00 to 06:00, the start time is not before the end time, so the
  // result is one unbroken range from 1 May 22:00 to 3 May 06:00, the daytime of 2 May included.
  // Equal times take this branch as well. Both dates are needed, since the range is built from
  // them.
  if (fromTime && toTime && a.TimeFrom.TimeOnly() >= a.TimeTo.TimeOnly() && a.From.Value() != 0 &&
      a.To.Value() != 0) {
    // A window that runs across midnight: one range from the first day to the last.
    sql.Add(" and (bill_cdatetime >= " +
            SqlDateTimeStr(TDateTime(a.From.DateOnly().Value() + a.TimeFrom.TimeOnly())) + ")");
    sql.Add(" and (bill_cdatetime <= " + SqlDateTimeStr(TDateTime(a.To.DateOnly().Value() + a.TimeTo.TimeOnly())) +
            ")");
  } else {
    // Here the window applies to each day by itself: 09:00 to 12:00 over a week keeps the mornings
    // of all seven days. One bound alone is enough, and a time whose value is 0 counts as not
    // given.
    if (fromTime) sql.Add(" and (time(bill_cdatetime) >= " + SqlTimeStr(a.TimeFrom) + ")");
    if (toTime) sql.Add(" and (time(bill_cdatetime) <= " + SqlTimeStr(a.TimeTo) + ")");
  }
  if (!a.Notes.empty()) sql.Add("AND(" + B + ".Notes like " + SqlQuotedStr("%" + a.Notes + "%") + ")");
  if (a.NoBond) sql.Add("AND(" + B + ".Bill_Bonds_ID = 0)");
  if (a.CostCentre) sql.Add("And " + B + ".cc_id in " + acc.Get_CCsons(a.CostCentre));
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, B, false);
  if (!a.Reference.empty()) sql.Add(" And  " + B + ".R_ID = " + SqlQuotedStr(a.Reference));
  // Only 1 and 2 filter, as 'Y' and 'N'; another value leaves both kinds of bill in.
  if (a.PayType == 1 || a.PayType == 2)
    sql.Add("  AND(" + B + ".Pay_Type = " + SqlQuotedStr(a.PayType == 1 ? "Y" : "N") + ")");
  // A false result does not leave the bill types open: a list holding nothing but an empty text
  // goes in as the condition instead.
  if (!AddBillTypeCondition(sql, a.BillTypes, "BType_ID")) sql.Add("  AND(BType_ID in (''))");
  if (a.Pos) sql.Add("and " + B + ".Pos_id=" + std::to_string(a.Pos));
  if (a.JustPosBills) sql.Add("and " + B + ".Pos_id!=0");
  if (a.BillTid) sql.Add(" And  " + B + ".bill_tid = " + std::to_string(a.BillTid));
  if (a.BillTidFrom > 0) sql.Add(" And  " + B + ".bill_tid >= " + std::to_string(a.BillTidFrom));
  if (a.BillTidTo > 0) sql.Add(" And  " + B + ".bill_tid <= " + std::to_string(a.BillTidTo));
  if (a.User) sql.Add("  AND(" + B + ".User_ID = " + std::to_string(a.User) + ")");
  // Zero is a filter value here, unlike in most id filters around it, which treat 0 as not set.
  // That is why the form and the request reader both use -1 for no choice.
  if (a.OrderType >= 0) sql.Add("  AND(" + B + ".Operation_Kind = " + std::to_string(a.OrderType) + ")");
  if (a.Account) sql.Add("and " + B + ".bill_id in (" + AccountBillIds(session, a.Account) + ")");
  if (a.Delegate) sql.Add("and " + B + ".Del_id=" + std::to_string(a.Delegate));
  // A bill without a client has a null ID_GROUP from the outer join, so it drops out as soon as a
  // client group is chosen.
  if (a.ClientGroup) sql.Add(" and ( client.ID_GROUP in " + acc.Get_ClientGorupssons(a.ClientGroup, true) + ")");
  Functions(session).AddBranshBill(&sql);
  AddBranchConditions(session, sql, B + ".bill_brid", a.Branch);
  AddDestinationBranchCondition(session, sql, B + ".bill_tobrid", a.ToBranch);
}

// Builds a helper table of the bills that have at least one line matching the store filters.
// AddBillList joins it with an inner join, so it acts as a filter and also brings the
// SotrNotranfers flag along. It has to be created before the bill list and can be dropped right
// after it.
void AddStoreList(Tu_session& session, SqlLines& sql, const TFindBillArgs& a, const TBillSourceTables& t) {
  const std::string& B = t.B;
  const std::string& D = t.D;
  AddMemoryTableHead(sql, "billStrlist_TEMP");
  sql.Add("select " + B + ".bill_id ");
  // The flag is 1 when the bill type works with stores, does not take effect on them by itself,
  // and both store ids add up to 0. A type without stores gets 0, so it lands on the same side as
  // bills whose stores are filled in.
  sql.Add(" ,  (BType_autoeffectstor<>'Y' and (BType_Has_Store=1) and ((Store_From_ID+Store_To_ID)=0)) as SotrNotranfers");
  sql.Add(" FROM ");
  sql.Add("   " + B + " ");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   iNNER JOIN " + D + " ON (" + D + ".Bill_ID = " + B + ".Bill_ID)");
  // The conditions may name the client (client group).
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  // Gives the WHERE its first term, since the conditions that follow begin with "and".
  sql.Add(" where " + B + ".bill_id>0");
  AddConditions(session, sql, a, B);
  AddLineStoreConditions(sql, D, a.Store, a.FromStore, a.ToStore);
  if (a.NoStoreEffect) sql.Add("and ((Store_From_ID+Store_To_ID)=0)");
  // One row per bill matters for the sums made later. A bill with three matching lines would
  // otherwise join three times, and each of its payments would be added three times.
  sql.Add("group by " + B + ".bill_id");
  sql.Add(");");
}

// The bill list table: one row per bill with its payments per payment type.
void AddBillList(Tu_session& session, SqlLines& sql, const TFindBillArgs& a, const TBillSourceTables& t,
                 const TbillPaymentArr& kinds, const std::string& F1, const std::string& J, bool storeList) {
  const TBC_Options& o = session.Options();
  const std::string& B = t.B;
  const std::string& P = t.P;
  // Sign factor put before the total, the payment columns and the remaining credit alike, so that
  // one row keeps a consistent sign. With BType_iO 1 an amount of 250 becomes -250, with BType_iO
  // -1 it stays 250. Without the option the text is empty and the amounts are left as they are.
  const std::string S = a.SignByDirection ? "-1*BType_iO*" : "";
  const std::string E = StorFunctions(session).CorrectBilltotalPrivilage(false, false, false, false, B);
  const std::string N = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
  // One payment expressed in the currency of its bill. In the same currency the value is taken as
  // it is, otherwise it goes through both rates: 100 paid at rate 3.75 on a bill with rate 2.5
  // counts as 100 * 3.75 / 2.5 = 150.
  const std::string payVal = "if(bp_curid=" + B + ".cur_id,bp_val,bp_val*bp_cur_equal/" + B + ".Cur_Equal)";
  // The server's own engine: a MEMORY table stores every text at its full declared width, which
  // at a company's size makes the list tens of megabytes and slow to fill, and refuses the notes.
  AddWorkTableHead(sql, "billlist_TEMP");
  // The bills lead the join: left to itself the server may start from the one-row currency table
  // and read every bill of the currency through that index before the period narrows them. The
  // tables that can narrow the bills better (the store list, waiters, drivers, custom fields)
  // leave the order to the server.
  const bool billsFirst = !storeList && !a.Waiter && !a.Driver && J.empty();
  // STRAIGHT_JOIN makes MySQL read the tables in the order they are written, so the bills table
  // must stay first in the FROM clause below.
  sql.Add(billsFirst ? "SELECT STRAIGHT_JOIN " : "SELECT ");
  sql.Add("   " + B + ".Bill_ID  , ");
  sql.Add("   " + B + ".Bill_Type_ID  , ");
  sql.Add("   " + B + ".Movement_Date  , ");
  sql.Add("   " + B + ".Bill_No, ");
  // The alias Bill_Bonds_ID does not carry the id stored in the bill: the report shows the
  // voucher's series or its Bn_Origin under this name.
  sql.Add("   if(bond_type_id=0,ifnull(acc_bonds.bn_series,0),Bn_Origin)  as Bill_Bonds_ID ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("   ,client.Client_ID ");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("   ,client.Client_F_Name, ");
  sql.Add("   client.Client_Acc_ID, ");
  sql.Add("   bill_type.BType_iO, ");
  sql.Add("   " + B + ".bill_tid");
  sql.Add(" ,  bill_cdatetime ");
  sql.Add(" ,  " + S + E + " total");
  sql.Add(" ,  currency.cur_code");
  sql.Add(" , if(" + B + ".Pay_Type='Y'," + SqlQuotedStr(TermText(351)) + "," + SqlQuotedStr(TermText(2135)) +
          ") as pT");
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(",tb.TB_Code");
  sql.Add("," + B + ".r_id");
  sql.Add("," + B + ".Cur_Id");
  sql.Add("," + B + ".Cur_Equal");
  sql.Add("," + StorFunctions(session).Get_Sql_OperationKindName() + " as optype");
  // Null for types that do not show the check time, in step with the check date filter in
  // AddConditions.
  sql.Add(" ,if(btype_showRdate='Y',date(" + B + ".Bill_CheckTime),null) as Bill_CheckTime ");
  sql.Add("," + LangName(session, "CC_Name", "CC_eName", "CC_Name"));
  sql.Add("," + B + ".Notes");
  // Each payment type yields an amount column and an approval number column. Their names come from
  // GetFindBillPayKinds, and the header and the summary use the same names, so the three have to
  // work from the same list.
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string id = std::to_string(kinds[i].Ptid);
    // A null bp_type means the outer join found no payment line. Such a bill with Pay_Type 'Y'
    // counts as paid in full under the first kind: Total 500 with bill_insval 50 shows 450 here
    // and 0 under the other kinds. With Pay_Type 'N' it shows 0. The order of the kinds therefore
    // matters, because only the first one gets this rule.
    if (i == 0)
      sql.Add(",sum(" + S + " (if(isnull(bp_type),if(Pay_Type='Y',Total-bill_insval,0),round(if(bp_type=" + id + "," +
              payVal + ",0)," + N + "))");
    else
      // In the bill's currency, as the first kind and the remaining credit.
      sql.Add(",sum(" + S + "(if(bp_type=" + id + "," + payVal + ",0) ");
    // Both branches above leave two parentheses open. This one closes the factor that the sign
    // multiplies, the next one closes the sum.
    sql.Add(")");
    sql.Add(") as " + kinds[i].ColName);
    // group_concat skips nulls, so only the card numbers of this payment type are joined, and a
    // bill without any gets null. The cast cuts the text at 225 characters.
    sql.Add(",cast(group_concat(if(bp_type=" + id + ",bp_cardSn,null)) as char(225)) as " + kinds[i].ColApprovalNo);
  }
  // Remaining credit of a Pay_Type 'N' bill: total less insurance less its payments. A total of
  // 1000 with insurance 100 and payments of 300 and 200 leaves 400. Without payment lines there is
  // a single joined row, so Payment_Val is subtracted once: 250 would leave 650. Other bills get
  // 0.
  sql.Add("," + S + "if(Pay_Type='N',round(" + E + "-bill_insval- sum(if(isnull(bp_type),Payment_Val,(" + payVal +
          ") ) )," + N + "),0) as bill_laterval");
  sql.Add(",ifnull(" + LangExpr(session, "br_name", "br_latinname") + "," + SqlQuotedStr(TermText(2929)) +
          ") as br_name");
  // The raw code is kept beside its worded form pT, because the summary groups by it; User_ID and
  // bill_brid below serve as grouping keys in the same way.
  sql.Add("," + B + ".Pay_Type");
  sql.Add("," + B + ".User_ID");
  sql.Add("," + B + ".bill_brid");
  sql.Add(",cb_CurEqaul");
  if (o.EnableInsurance) sql.Add(" ,  bill_insval");
  // This column exists only in billStrlist_TEMP. It can be selected because a StoreState other
  // than 0 also makes NeedsStoreList true, which brings that table into the join.
  if (a.StoreState != 0) sql.Add(" ,  SotrNotranfers");
  // MySQL does not see aliases inside the same select list, so Bill_Bonds_ID here is the stored
  // column and not the voucher number selected under that name above.
  sql.Add(" ,  (BType_autogeneratebn<>'Y' and (BType_Has_Bond=1) and (Bill_Bonds_ID=0)) as BondNotranfers");
  if (a.GroupBy[1]) sql.Add("   ," + B + ".Bill_ID  as rowid ");
  if (!F1.empty()) sql.Add("," + F1);
  sql.Add(" FROM ");
  sql.Add("   " + B + " ");
  sql.Add("   INNER JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.CurId), "Currency_Bulletin");
  sql.Add("   left outer JOIN acc_costcenter ON (" + B + ".cc_id = acc_costcenter.CC_Id) ");
  sql.Add(" inner join currency on (currency.cur_id=" + B + ".cur_id)");
  // The waiter and driver tables are joined only when they are filtered on, since an inner join
  // would otherwise drop the bills that have no row there.
  if (a.Waiter) sql.Add(" INNER JOIN " + t.T + " ON (" + B + ".Bill_ID = " + t.T + ".Bill_id) ");
  if (a.Driver) sql.Add(" INNER JOIN " + t.V + " ON (" + B + ".Bill_ID = " + t.V + ".bdel_Billid) ");
  if (storeList) sql.Add(" inner JOIN billStrlist_TEMP ON (" + B + ".Bill_ID = billStrlist_TEMP.Bill_ID) ");
  // A bill appears once per payment here, which is why the payment columns are sums while the
  // total is taken without one. Another join that yields several rows per bill would multiply
  // those sums.
  sql.Add(" Left outer JOIN " + P + " ON (" + B + ".Bill_ID = " + P + ".bp_bill_id) ");
  // An outer join keeps bills without a client in the list; choosing a client further down removes
  // them.
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  sql.Add(" left outer join acc_bonds on acc_bonds.Bn_Id=" + B + ".Bill_Bonds_ID");
  sql.Add(" left outer join tb on " + B + ".tb_id=tb.tb_id");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=" + B + ".User_ID");
  sql.Add("left outer join  comp_branchs on (" + B + ".bill_brid=comp_branchs.br_id)");
  if (!J.empty()) sql.Add(J);
  sql.Add(" WHERE ");
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  if (a.Waiter) sql.Add(" and garcon_id = " + std::to_string(a.Waiter));
  if (a.Client) sql.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.Driver) sql.Add("and " + t.V + ".Bdel_DriverId=" + std::to_string(a.Driver));
  // The text goes into the statement as it stands, so it must be a complete condition written by
  // the program. One that contains "or" needs its own parentheses, or it would loosen the
  // conditions around it.
  if (!a.SpecialCondition.empty()) sql.Add(" and " + a.SpecialCondition);
  if (a.Table) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.Table)));
  // The pay type chooses bills, not payment lines: a chosen bill keeps all its payments, so
  // that its other pay types and its remaining credit stay whole.
  if (a.PayMethod > 0)
    sql.Add("and (" + B + ".Bill_ID in (select bp_bill_id from " + P + " where bp_type=" +
            std::to_string(a.PayMethod) + ")" +
            (a.PayMethod == 1 ? " or (Pay_Type='Y' and not exists (select 1 from " + P + " where " + P +
                                    ".bp_bill_id=" + B + ".Bill_ID))"
                              : "") +
            ")");
  AddConditions(session, sql, a, B);
  sql.Add("group by " + B + ".bill_id");
  // These tests wait for HAVING because total is an alias, which a WHERE cannot see. The value
  // bounds are compared with the bill's own amount, before any conversion to the report currency.
  bool having = false;
  if (a.ValueFrom > 0) AddHaving(sql, having, "total >=" + SqlFloatStr(a.ValueFrom) + " ");
  if (a.ValueTo > 0) AddHaving(sql, having, "total <=" + SqlFloatStr(a.ValueTo) + " ");
  // StoreState 1 keeps the bills whose flag is not 1, another nonzero value keeps the flagged
  // ones. VoucherState works the same way on BondNotranfers.
  if (a.StoreState) AddHaving(sql, having, a.StoreState == 1 ? "SotrNotranfers!=1 " : "SotrNotranfers=1 ");
  if (a.VoucherState) AddHaving(sql, having, a.VoucherState == 1 ? "BondNotranfers!=1 " : "BondNotranfers=1 ");
  sql.Add(");");
}

// Collapses billlist_TEMP to one row per combination of the chosen keys. Columns that are neither
// key nor sum hold the value of some bill in the group, which the server accepts only while
// ONLY_FULL_GROUP_BY is off. If no key is chosen, the sums give a single row.
void AddSummarySelect(Tu_session& session, SqlLines& sql, const TFindBillArgs& a, const TbillPaymentArr& kinds,
                      const std::string& F2, const std::string& F3, double rate) {
  // Converts a column with the currency and rate of its own row. It has to stand inside the sum,
  // because one group can hold bills in several currencies.
  auto C = [&](const std::string& f) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.CurId, rate, f, "cur_id", "cur_equal", "");
  };
  // Grouping by bill type keeps the amounts as listed, since a type has one direction. Other
  // groupings can mix directions, so they are netted: for one client, 500 with BType_iO -1 and 200
  // with BType_iO 1 give 500 - 200 = 300.
  const std::string G = a.GroupBy[1] || a.GroupBy[2] ? "" : "*BType_iO*-1";
  sql.Add("select ");
  // Bill_ID is 0 because a summary row stands for no single bill.
  for (const char* line : {"   0 as Bill_ID   ", "   ,Bill_Type_ID   ", "   ,Movement_Date   ", "   ,Bill_No ",
                           "   ,Bill_Bonds_ID ", "   ,BType_Name ", "   ,Client_ID ", "   ,Client_Name ",
                           "   ,Client_F_Name ", "   ,Client_Acc_ID ", "   ,BType_iO ", "   ,bill_tid",
                           "   ,bill_cdatetime "})
    sql.Add(line);
  sql.Add("  ,sum((" + C("total") + ")" + G + " ) as total");
  if (session.Options().EnableInsurance) sql.Add("  ,sum((" + C("bill_insval") + ")" + G + " ) as bill_insval");
  for (const char* line : {" ,cur_code", " ,pT", " ,User ", ",TB_Code", ",r_id", ",Cur_Id", ",Cur_Equal", ",optype ",
                           " ,Bill_CheckTime ", " ,CC_Name ", ",Notes", ",cb_CurEqaul"})
    sql.Add(line);
  for (const TbillPayment& k : kinds) {
    sql.Add(",sum((" + C(k.ColName) + ") " + G + ") as " + k.ColName);
    sql.Add(",group_concat(" + k.ColApprovalNo + ") as " + k.ColApprovalNo);
  }
  sql.Add(",sum((" + C("bill_laterval") + ") " + G + ") as bill_laterval");
  sql.Add(",br_name");
  if (!F3.empty()) sql.Add("," + F3);
  sql.Add("from billlist_TEMP");
  bool grouped = false;
  // The numbers are the item values of the form's ch_GroupBy control. Item 1 is absent because it
  // asks for the plain bill rows, which GetFindBillReport selects without this function.
  const std::pair<int, const char*> keys[] = {{2, "Bill_Type_ID"}, {3, "Client_ID"}, {4, "Movement_Date"},
                                              {5, "Pay_Type"},     {6, "bill_brid"}, {7, "User_ID"}};
  for (const auto& [item, field] : keys)
    if (a.GroupBy[item]) AddGroupBy(sql, grouped, field);
  // Custom fields come after the fixed keys, so a grouping by client and a custom field gives one
  // row per pair.
  if (!F2.empty()) AddGroupBy(sql, grouped, F2);
}

}  // namespace detail_find_bill

// Reads the payment types and names their columns by position, not by id: the third row gets
// Cnst_Pt_3 and Approval_No_3 whatever its pt_id is. The header and the report each call this for
// themselves, so their columns match only as long as the query returns the same types in the same
// order.
void GetFindBillPayKinds(Tu_session& session, TbillPaymentArr& kinds) {
  kinds.clear();
  auto q = session.Connection().CreateQuery();
  Functions(session).BuildPayTypeListSql(q->SQL(), false, 0, true);
  q->Open();
  for (int n = 1; !q->Eof(); q->Next(), ++n)
    kinds.push_back({.Ptid = q->FieldByName("pt_id").AsInteger(),
                     .ColName = "Cnst_Pt_" + std::to_string(n),
                     .ColApprovalNo = "Approval_No_" + std::to_string(n),
                     .Name = q->FieldByName("pt_name").AsString()});
}

// Describes the search form. A control such as DatetimeFrom is read back under its name in
// ReadBillListFilters, so renaming one means changing both places.
void GetFindBillReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.TextVariable("SpecailCondition");
  f.BoolVariable("JustPosBills", false);
  f.IntVariable("BTIO", 0);
  f.Group("GroupBox1", 0, 3);
  f.Text({.name = "suiNumberEdit1", .caption = 107});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 5, .def = 0});
  f.Frame({.name = "Frame_Acc1", .caption = 134, .level = 5, .tag = 9});
  f.Frame({.name = "Frm_Stor", .caption = 185, .tag = 8});
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  f.Combo({.name = "cb_PayMethod", .caption = 3122, .items = FillPayMethodComboItems(session)});
  f.Text({.name = "EAcc_Notes", .caption = 105});
  f.EndGroup();
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10, .def = Now()});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Group("GroupBox20", 0, 4);
  // The item values double as indexes into the GroupBy flags, where 1 lists single bills and 2 to
  // 7 select the summary keys. The branch item, value 6, is offered only when branches are shown.
  TControlItems items = TermItems({{165, 1}, {178, 2}, {134, 3}, {24, 4}, {177, 5}, {60, 7}}, 1);
  if (ShowBranches(session)) items.push_back(TermItems({{61, 6}}).front());
  // Custom fields share the combo with the fixed items, and DoFindBillReport later picks them out
  // of the same control with GetCheckedCustomFieldIds.
  std::vector<std::pair<std::string, int>> custom;
  TCustomFields::AddCustomFieldsToGroup(session, custom, detail_find_bill::kBillCard, TermText(165));
  for (const auto& [caption, value] : custom)
    items.push_back({.ItemId = value, .ItemName = caption, .ItemValue = value});
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10, .items = std::move(items), .style = 1});
  f.EndGroup();
  f.Group("GroupBox30", 0, 4);
  // The values 1 to 5 are positions in the orders array of GetFindBillReport, so both lists have
  // to change together.
  f.Combo({.name = "ch_OrderBy", .caption = 1364,
           .items = TermItems({{165, 1}, {178, 2}, {24, 3}, {134, 4}, {107, 5}}, 1)});
  f.EndGroup();
  f.Category("TabSheet5", 141);
  f.MultiCombo({.name = "Frm_bill", .caption = 41, .items = FillDocTypeCheckList(session, dtkBill),
                .withFilter = true, .style = 1});
  f.Combo({.name = "cb_BillSource", .caption = 2504, .visible = !o.AutoPostPosBills,
           .items = TermItems({{41, 0}, {1037, 1}}, 0)});
  f.Category("TabSheet2", 143);
  f.Group("GroupBox10", 186, 1);
  json.AddType_Date("DRFrom", TermText(25), true, false, Now(), "", true, 100, false);
  json.AddType_Date("to_RDate", TermText(26), true, false, Now(), "", true, 100, false);
  f.EndGroup();
  f.Group("GroupBox3", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 179, .level = 30, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 180, .level = 30, .def = 0.0});
  f.EndGroup();
  f.Group("GroupBox4", 0, 3);
  f.Int({.name = "edt_FrmBillTid", .caption = 2843, .def = 0});
  f.Int({.name = "edt_ToBillTid", .caption = 2842, .def = 0});
  f.Check({.name = "CHNo_Bond", .caption = 183, .def = false});
  f.Check({.name = "Ch_NoStorEffect", .caption = 182, .def = false});
  f.Check({.name = "Ch_ShowInInvoicesAsNeg", .caption = 1454, .def = false});
  f.Combo({.name = "cb_StorTransferStat", .caption = 376, .items = FillStorTransferStatComboItems(session)});
  f.Combo({.name = "cb_AccTransferStat", .caption = 3153, .items = FillAccTransferStatComboItems(session)});
  f.Combo({.name = "cb_billvatstat", .captionText = "VAT", .visible = o.EnableVat,
           .items = TermItems({{7937, -1}, {3754, 0}, {3755, 1}, {3756, 2}, {431, 3}}, -1)});
  f.Int({.name = "Edt_Tbid", .caption = 184, .def = 0});
  f.Combo({.name = "cb_ordertype", .caption = 193, .items = FillOrderTypeComboItems(session), .selected = "-1"});
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, false, Now(), "", true, 20, false);
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, Now(), "", true, 20, false);
  f.EndGroup();
  f.Category("TabSheet3", 189);
  f.Frame({.name = "Frm_FmStor", .caption = 187, .tag = 8});
  f.Frame({.name = "frm_toStor", .caption = 188, .tag = 8});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.Frame({.name = "frm_garson", .caption = 192, .tag = 39});
  f.Frame({.name = "frm_acc", .caption = 1338, .tag = 0});
  f.Frame({.name = "frm_Driver", .caption = 191, .tag = 121});
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163});
  f.Frame({.name = "Frm_CustGrp", .caption = 20, .tag = 33});
  f.Frame({.name = "frm_Pos", .caption = 2154, .tag = 41});
  f.Frame({.name = "frm_del", .caption = 190, .level = 30, .tag = 37});
  TStockFilterForm::Currency(f, 135, 20);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 5});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .level = 100, .defaultId = 0});
  f.Category("TabCustomFields", 194);
  f.CustomFields(detail_find_bill::kBillCard);
}

// Describes the result columns for the current grouping. It reads ch_GroupBy from the request just
// as the report does, so that the columns offered fit the select that will run. The field names
// must match those produced by AddBillList and AddSummarySelect.
void GetFindBillReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper& json) {
  using detail_find_bill::kBillCard;
  const TReportParams p(session, json);
  // Eight slots, so that the item values 1 to 7 can be used as indexes directly.
  bool g[8];
  ReadBillGroupBy(p, g);
  const bool rows = g[1];
  const bool rdate = rows && TDc_bill::CheckIfTThereIsBillTypeUseRdate(session);
  constexpr auto kText = TColFilter::Textbox;
  constexpr auto kList = TColFilter::Checked;
  AddRefColumns(dest, {"Bill_ID", "SotrNotranfers"});
  // What the grouping leaves without meaning cannot be shown: a summary row's bill number or
  // client is that of one bill of the group.
  AddReportColumns(dest, {
      {"bill_tid", 176, 1, true, 5, kText, rows},
      {"r_id", 107, 1, true, 100, kText, rows},
      {"BType_Name", 178, 1, true, 5, kList, rows || g[2]},
      {"br_name", 61, 1, true, 30, kList, ShowBranches(session) && (rows || g[6])},
      {"bill_cdatetime", 531, 1, true, 100, kText, rows},
      {"Movement_Date", 352, 4, true, 100, kText, rows || g[4], ftNormal, "center", 5},
      {"Client_Name", 220, 1, true, 100, kText, rows || g[3]},
      {"Bill_Bonds_ID", 151, 1, true, 100, kText, rows},
      {"total", 3037, 3, true, 5, kText},
      {"cur_code", 135, 1, true, 20, kList, rows},
      {"pT", 177, 1, true, 20, kList, rows || g[5]},
      {"User", 60, 1, true, 100, kList, rows || g[7]},
      {"TB_Code", 1787, 1, true, 100, kText, rows},
      {"optype", 193, 1, true, 100, kList, rows},
      {"Bill_CheckTime", 186, 1, true, 100, kText, rdate},
      {"CC_Name", 43, 1, true, 100, kList, rows},
      {"Notes", 105, 1, true, 100, kText, rows},
  });
  // Added under the same option that puts bill_insval into both selects; without it the field is
  // not in the result.
  if (session.Options().EnableInsurance) AddReportColumn(dest, {"bill_insval", 380, 3, true, 100, kText});
  TbillPaymentArr kinds;
  GetFindBillPayKinds(session, kinds);
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The first kind is captioned with term 351, the text that pT shows for Pay_Type 'Y', because
    // it also takes in such bills without payment lines. It gets no approval number column,
    // although the query fills one.
    if (i == 0) {
      AddReportColumn(dest, {kinds[i].ColName.c_str(), 351, 3, true, 100, kText});
      continue;
    }
    AddReportColumn(dest, {kinds[i].ColName.c_str(), 0, 3, true, 100, kText}, kinds[i].Name);
    // Approval numbers belong to single payments, so the column is offered only in the bill list
    // and not in a summary.
    AddReportColumn(dest, {kinds[i].ColApprovalNo.c_str(), 5975, 1, true, 100, kText, rows},
                    TermText(5975) + " - " + kinds[i].Name);
  }
  AddReportColumn(dest, {"bill_laterval", 4943, 3, true, 100, kText});
  AddCustomFieldColumns(session, dest, kBillCard, "center", true, true, p.Control("ch_GroupBy"), false);
}

// Hooks the totals into the step that follows the run and passes on the handler that was there
// before. When the rows go into a caller's table, the settings come back unchanged and no totals
// are computed.
TReportOpen WithBillListTotals(TReportOpen open, TQuery* qryTotal, int curId, double rate) {
  // The totals read the bill list before it is dropped, on the connection that made it.
  if (!open.AddResultsToTempTable.empty()) return open;
  // The same conversion as in the summary, so that bills in different currencies can be added. The
  // lambda below copies this text, because it runs after this function has returned.
  const std::string total = TDc_StorFunctions::CorrectBillValForCurrency(curId, rate, "total", "cur_id", "cur_equal", "");
  open.AAfterExecutePro = TotalsOnRunConnection(
      qryTotal, [total](SqlLines& sql) { AddBillListTotalsSql(sql, total); },
      [] { return std::string(kDropBillListSql); }, std::move(open.AAfterExecutePro));
  return open;
}

// Fills only part of the arguments. DoFindBillReport adds the grouping, point of sale, transfer
// states, VAT state, bill types, source, times and sign; another caller has to set those itself or
// accept the defaults of TFindBillArgs.
void ReadBillListFilters(const TReportParams& p, TFindBillArgs& a) {
  a.From = p.FromDate("DatetimeFrom");
  a.To = p.ToDate("DateTimeTo");
  a.CurId = p.Int("Frm_Currency", 1);
  a.Period = p.Int("frm_period", 9);
  a.Account = p.Int("frm_acc");
  a.BillTid = p.Int("suiNumberEdit2");
  a.BillTidFrom = p.Int("edt_FrmBillTid");
  a.BillTidTo = p.Int("edt_ToBillTid");
  a.OrderType = p.Int("cb_ordertype", -1);
  a.Reference = p.Text("suiNumberEdit1");
  a.PayType = p.Int("Cb_BillPayType");
  a.PayMethod = p.Int("cb_PayMethod");
  a.CostCentre = p.Int("Frm_cc");
  a.JustPosBills = p.Bool("JustPosBills");
  a.Store = p.Int("Frm_Stor");
  a.FromStore = p.Int("Frm_FmStor");
  a.ToStore = p.Int("frm_toStor");
  a.Direction = p.Int("BTIO");
  // An empty date is the fallback, so a missing bound adds no check time condition.
  a.CheckFrom = p.Date("DRFrom", TDateTime());
  a.CheckTo = p.Date("to_RDate", TDateTime());
  a.Notes = p.Text("EAcc_Notes");
  a.CustomConditions = p.CustomFieldConditions("");
  a.NoStoreEffect = p.Bool("Ch_NoStorEffect");
  a.NoBond = p.Bool("CHNo_Bond");
  a.ClientGroup = p.Int("Frm_CustGrp");
  a.Client = p.Int("Frame_Acc1");
  a.Delegate = p.Int("frm_Del");
  a.Waiter = p.Int("frm_garson");
  a.Driver = p.Int("frm_Driver");
  a.User = p.Int("frm_users");
  a.Branch = p.Int("frm_bransh");
  a.ToBranch = p.Int("frm_tobr");
  a.Table = p.Int("Edt_Tbid");
  a.ValueFrom = p.Float("edt_frmVal");
  a.ValueTo = p.Float("edt_toval");
  a.Order = p.Int("ch_OrderBy", 1);
  // "SpecailCondition" of the form is not read: SQL text from a request never reaches the server.
}

// Runs the report for a request: it gathers the arguments, prepares header and totals, then hands
// the query to GetFindBillReport. The fill has to be complete before that call, because it is
// moved into the open settings.
void DoFindBillReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TFindBillArgs a;
  ReadBillListFilters(p, a);
  ReadBillGroupBy(p, a.GroupBy);
  GetCheckedCustomFieldIds(run.Session, detail_find_bill::kBillCard, a.GroupCustomFields, p.Control("ch_GroupBy"));
  a.Pos = p.Int("frm_Pos");
  a.StoreState = p.Int("cb_StorTransferStat");
  a.VoucherState = p.Int("cb_AccTransferStat");
  a.VatState = p.Int("cb_billvatstat", -1);
  a.BillTypes = p.IdList("Frm_Bill");
  a.Source = p.Int("cb_BillSource");
  a.TimeFrom = p.Date("Dtp_FrmTme", TDateTime());
  a.TimeTo = p.Date("Dtp_Totime", TDateTime());
  a.SignByDirection = p.Bool("Ch_ShowInInvoicesAsNeg");

  // Without the dispatcher's second query the run brings its own for the totals.
  const TSecondQueryTotals second(run);
  // The pointer is borrowed from second, which lives to the end of this function and so outlasts
  // the run that uses it.
  TQuery* total = second.Query();
  bj::object header;
  // The header is built only when there is a result object to receive it; otherwise an empty one
  // goes to the fill.
  if (run.res) GetFindBillReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  const std::pair<const char*, int> totals[] = {{"totalBill", 6337},    {"CountBill", 198},    {"totalinBill", 200},
                                                {"CountinBill", 9364},  {"totalOutBill", 201}, {"CountoutBill", 9365},
                                                {"totalExBill", 199},   {"CountexBill", 9366}};
  for (const auto& [field, term] : totals) fill.Total(field, term, second.Value(field));
  GetFindBillReport(run.Qry, total, run.Session, a, OpenWithFill(run, std::move(fill)));
}

// Puts the report together as one script: the store list if needed, the bill list, then the select
// that returns rows or a summary. The steps depend on each other through the temporary tables, so
// their order is fixed.
void GetFindBillReport(TQuery& qry, TQuery* qryTotal, Tu_session& session, const TFindBillArgs& args,
                       TReportOpen open) {
  using namespace detail_find_bill;
  // A working copy, because the chosen period can replace From and To. That must happen before the
  // conditions are written, since they read both dates.
  TFindBillArgs a = args;
  // Fetched once for the current time and used for both the summary and the totals, so the two
  // agree.
  const double rate = AccFunctions(session).GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // These stay empty without custom fields, and the places that use them then add nothing. F1 and
  // J go into the bill list, F2 holds the grouping keys and F3 the columns of the summary.
  std::string F1, F2, J, F3;
  if (!a.GroupCustomFields.empty())
    TCustomFields::AddGroupedCustomFieldsToQuery(session, a.GroupCustomFields, F1, F2, J, F3, kBillCard);
  const TBillSourceTables t = BillSourceTables(session, a.Source);
  TbillPaymentArr kinds;
  GetFindBillPayKinds(session, kinds);

  // Has to be read before the next statement, which moves open away.
  const bool toTable = !open.AddResultsToTempTable.empty();
  TReportScript script(qry, WithBillListTotals(std::move(open), qryTotal, a.CurId, rate));
  SqlLines& sql = script.SQL();
  const bool storeList = NeedsStoreList(a);
  if (storeList) AddStoreList(session, sql, a, t);
  AddBillList(session, sql, a, t, kinds, F1, J, storeList);
  if (storeList) sql.Add("drop temporary table   IF  EXISTS  billStrlist_TEMP  ;");
  // Without a target table, the totals step set up in WithBillListTotals receives the drop
  // statement, as it still has to read the list. With one there is no such step, so the script
  // drops the list itself.
  if (toTable) script.AddCleanup(kDropBillListSql);
  script.ResultHead();
  if (a.GroupBy[1])
    sql.Add("select * from billlist_TEMP");
  else
    AddSummarySelect(session, sql, a, kinds, F2, F3, rate);
  // Indexed by the order value: 3 sorts by date and then by bill id. Entry 0 only fills the
  // position, and a value outside 1 to 5 leaves the rows unsorted.
  const char* orders[] = {"", "ORDER BY Bill_Type_ID,bill_tid", "ORDER BY Bill_Type_ID", "ORDER BY Movement_Date,bill_id",
                          "ORDER BY Client_Name", "ORDER BY Bill_Type_ID,R_ID"};
  if (a.Order >= 1 && a.Order <= 5) sql.Add(orders[a.Order]);
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
