// Report 737: reference bills with their next bill type and follow-up state.
#include "reports/bills/find_ref_report.h"

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_hooks.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "reports/accounts/account_pieces.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/bills/bill_source_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_find_ref {

constexpr int kBillCard = 2;

// "  AND(<column> in (ids))"; no bill passes an empty list, and a double quote is no filter.
void AddTypeCondition(SqlLines& sql, const std::string& column, const std::string& types) {
  // RegisterFindRefBills passes the lone quote for the next types. It has to be caught before the
  // parsing below, where a text without ids becomes the list that nothing passes.
  if (types == "\"") return;
  // The parentheses are optional: "(3,7)" and "3,7" both give the ids 3 and 7. Parsing to integers
  // and writing them out again means that no raw text of the argument gets into the SQL. The size
  // test keeps substr from being called on a single "(".
  const IntArray ids = ParseIdList(types.size() >= 2 && types.front() == '(' ? types.substr(1, types.size() - 2) : types);
  sql.Add("  AND(" + column + " in " + (ids.empty() ? std::string("('')") : IdListInParens(ids)) + ")");
}

// T is the table or alias that holds the validity days: btype_nextbill while the next types are
// joined, billReflist_TEMP once they are stored. The days belong to the next type, not to the
// bill's own. With 10 days, a bill of 1 March runs to 11 March and counts as expired from 12 March
// on, as the comparison is strict. Days of 0 never expire; null days give null or false, so a
// negated use needs care.
std::string Expired(const std::string& T) {
  return T + ".BType_refOrginvalidationDays > 0 and DATE_ADD(Movement_Date,INTERVAL " + T +
         ".BType_refOrginvalidationDays DAY) < curdate()";
}

// Text that lets the bills of ExtraBills through whatever their state. It starts with " or", so it
// has to stand inside the parentheses of the state condition; outside them it would override every
// condition before it.
std::string OrExtra(const TFindRefArgs& a) {
  return a.ExtraBills.empty() ? "" : " or (bill.bill_id in " + IdListInParens(a.ExtraBills) + ")";
}

// The state filter of the next-type list (ref) or of the line list.
void AddStateCondition(SqlLines& sql, const TFindRefArgs& a, bool ref) {
  // The line list does not join the next type, so it cannot test expiry: there state 1 means just
  // status 0, and state 4 adds nothing. AddRefList applies the full test afterwards, so the line
  // list may let through too much but must not drop a bill that the later test would keep.
  std::string c;
  switch (a.State) {
    case 1:
      // The ifnull is needed for bills without a next type. Their validity days are null, "not
      // (null)" is null again, and the WHERE would drop them; read as 0 days they count as still
      // valid.
      c = ref ? "(bill.bill_status=0 and (ifnull(btype_nextbill.BType_refOrginvalidationDays,0)=0 or not (" +
                    Expired("btype_nextbill") + ")))"
              : "(bill.bill_status=0)";
      break;
    case 2: c = "(bill.bill_status=1)"; break;
    case 3: c = "(bill.bill_status=2)"; break;
    case 4:
      if (!ref) return;
      c = "(bill.bill_status=0 and " + Expired("btype_nextbill") + ")";
      break;
    default: return;
  }
  // The outer parentheses tie the state and the extra bills into one condition, so an extra bill
  // skips the state test but still has to pass the other filters.
  sql.Add(" and (" + c + OrExtra(a) + ")");
}

// Shared by the line list, the next-type list and the bill list. A condition added here must
// therefore work in all three queries, whose common tables are bill and bill_type; one on
// bill_detail belongs in AddLineList. Each text brings its own "and", because every caller has
// already written a first condition after WHERE.
void AddConditions(Tu_session& session, SqlLines& sql, const TFindRefArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  // Added as it stands, so the text must open with its own "and", unlike SpecialCondition, which
  // gets one from AddBillList.
  if (!a.CustomConditions.empty()) sql.Add(a.CustomConditions);
  if (a.Direction) sql.Add("  AND(BType_iO = " + std::to_string(a.Direction) + ")");
  for (const auto& [date, op] : {std::pair{a.CheckFrom, ">="}, std::pair{a.CheckTo, "<="}})
    if (date.Value() > 0) {
      // date() cuts the time off, so a bill checked at 15:00 on the last day still passes "<=".
      // Either bound also limits the result to types with btype_showRdate 'Y'.
      sql.Add(std::string("AND(date(Bill_CheckTime) ") + op + " " + SqlDateStr(date) + ")");
      sql.Add("AND(bill_type.btype_showRdate = 'Y')");
    }
  if (a.From.Value() > 0) sql.Add("AND(Movement_Date >= " + SqlDateStr(a.From) + ")");
  if (a.To.Value() > 0) sql.Add("AND(Movement_Date <= " + SqlDateStr(a.To) + ")");
  if (!a.Notes.empty()) sql.Add("AND(Bill.Notes like " + SqlQuotedStr("%" + a.Notes + "%") + ")");
  if (a.NoBond) sql.Add("AND(bill.Bill_Bonds_ID = 0)");
  if (a.CostCentre) sql.Add("And bill.cc_id in " + acc.Get_CCsons(a.CostCentre));
  StorFunctions(session).AddBillGeneralConDtions(&sql, true, "bill", false);
  if (!a.Reference.empty()) sql.Add(" And  R_ID = " + SqlQuotedStr(a.Reference));
  if (a.PayType == 1 || a.PayType == 2)
    sql.Add("  AND(Bill.Pay_Type = " + SqlQuotedStr(a.PayType == 1 ? "Y" : "N") + ")");
  AddTypeCondition(sql, "bill_type.BType_ID", a.BillTypes);
  if (a.Pos) sql.Add("and bill.Pos_id=" + std::to_string(a.Pos));
  if (a.JustPosBills) sql.Add("and bill.Pos_id!=0");
  if (a.BillId) sql.Add(" And  bill.Bill_id = " + std::to_string(a.BillId));
  if (a.BillTid) sql.Add(" And  bill_tid = " + std::to_string(a.BillTid));
  if (a.BillTidFrom > 0) sql.Add(" And  bill_tid >= " + std::to_string(a.BillTidFrom));
  if (a.BillTidTo > 0) sql.Add(" And  bill_tid <= " + std::to_string(a.BillTidTo));
  if (a.User) sql.Add("  AND(bill.User_ID = " + std::to_string(a.User) + ")");
  if (a.OrderType >= 0) sql.Add("  AND(bill.Operation_Kind = " + std::to_string(a.OrderType) + ")");
  if (a.Account) sql.Add("and bill.bill_id in (" + AccountBillIds(session, a.Account) + ")");
  if (a.Delegate) sql.Add("and bill.Del_id=" + std::to_string(a.Delegate));
  if (a.ClientGroup) sql.Add(" and ( bill.client_id in " + acc.Get_ClientIdByGorup(a.ClientGroup) + ")");
  Functions(session).AddBranshBill(&sql);
  // A bill belongs to a branch it was made in or moved to.
  if (TBC_branch* br = session.Branch()) {
    // An empty text means there is no branch restriction to add. The whole pair is then left out,
    // as the second half alone would leave a stray "or" behind the opening parenthesis.
    const std::string own = br->addbranchConditionToSql("bill_brid", nullptr, "", "");
    if (!own.empty()) sql.Add("and (" + own + " " + br->addbranchConditionToSql("bill_tobrid", nullptr, "", " or ") + ")");
    Tconnection* conn = &session.Connection();
    if (a.Branch)
      sql.Add("and (" + br->addbranchSonsoSql(a.Branch, "bill_brid", nullptr, conn, "") + " " +
              br->addbranchSonsoSql(a.Branch, "bill_tobrid", nullptr, conn, " or ") + ")");
    AddDestinationBranchCondition(session, sql, "bill_tobrid", a.ToBranch);
  }
}

// True when a filter looks at the lines of a bill. The bill list itself must not join bill_detail:
// it sums payments over its joined rows, so a bill with three lines would show three times the
// amount received. These filters therefore run first, into a table of bill ids.
bool NeedsLineList(const TFindRefArgs& a) {
  return a.Store || a.FromStore || a.ToStore || a.NoStoreEffect || a.WithLines;
}

// Fills billStrlist_TEMP with the bills that have a matching line. All line filters test the same
// line: with FromStore 3 and ToStore 5, a bill with one line from 3 to 4 and another from 6 to 5
// does not qualify. The grouping leaves one row per bill, which the join in AddBillList relies on.
void AddLineList(Tu_session& session, SqlLines& sql, const TFindRefArgs& a) {
  AddMemoryTableHead(sql, "billStrlist_TEMP");
  sql.Add("select bill.bill_id");
  sql.Add(" FROM Bill");
  sql.Add("   INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   iNNER JOIN bill_detail ON (bill_detail.Bill_ID = bill.Bill_ID)");
  sql.Add(" where bill.bill_id>0");
  AddConditions(session, sql, a);
  // Store accepts the store on either side of the line, while FromStore and ToStore below each
  // test one side.
  if (a.Store)
    sql.Add("and ((bill_detail.Store_From_ID=" + std::to_string(a.Store) + ")or (bill_detail.Store_To_ID=" +
            std::to_string(a.Store) + "))");
  if (a.FromStore) sql.Add("and (bill_detail.Store_From_ID=" + std::to_string(a.FromStore) + ")");
  if (a.ToStore) sql.Add("and (bill_detail.Store_To_ID=" + std::to_string(a.ToStore) + ")");
  if (a.NoStoreEffect) sql.Add("and ((Store_From_ID+Store_To_ID)=0)");
  if (a.WithLines) {
    // Without lines no bill can hold one of them.
    sql.Add(" and (");
    // Keeps the SQL valid as well: empty parentheses after "and" would be a syntax error.
    if (a.Lines.empty()) sql.Add("false");
    // The entries are alternatives joined by "or", so one shared line is enough for a bill to be
    // found; it need not hold all of them.
    for (size_t i = 0; i < a.Lines.size(); ++i) {
      const TFindRefLine& l = a.Lines[i];
      std::string c = std::string(i ? "or " : "") + "(Process_Material_ID=" + std::to_string(l.Material);
      if (!l.Sn.empty()) c += "and  m_sn=" + SqlQuotedStr(l.Sn);
      const std::pair<const char*, int> specs[] = {
          {"bd_colorid", l.Color}, {"bd_sizeid", l.Size}, {"bd_Sourceid", l.Source}, {"bd_percentid", l.Percent}};
      for (const auto& [col, id] : specs)
        if (id) c += std::string("and  ") + col + "=" + std::to_string(id);
      sql.Add(c + ")");
    }
    sql.Add("     )");
    AddStateCondition(sql, a, false);
  }
  sql.Add("group by bill.bill_id");
  sql.Add(");");
}

// Fills billReflist_TEMP with the bills that pass the filters, each with its possible next types.
// AddBillList joins this table with an inner join, so a bill missing here is missing from the
// report. Thanks to the left join, a bill without a next type stays, with null in the next-type
// columns.
void AddRefList(Tu_session& session, SqlLines& sql, const TFindRefArgs& a) {
  AddMemoryTableHead(sql, "billReflist_TEMP");
  sql.Add("select bill.bill_id, btype_nextbill.BType_refOrginvalidationDays, btype_nextbill.BType_ID");
  sql.Add("," + LangName(session, "btype_nextbill.BType_Name", "btype_nextbill.BType_EName", "NextBillBType_Name"));
  // A store is kept when all lines of the bill agree on it: lines from stores 4 and 4 give 4,
  // lines from 4 and 7 give 0. AddBillList reads FrmStorId and ToStorId under the same GroupBy[1]
  // test, so the places have to change together.
  if (a.GroupBy[1]) {
    sql.Add(",if(count(distinct(bill_detail.Store_From_ID))>1,0,bill_detail.Store_From_ID)  as FrmStorId");
    sql.Add(",if(count(distinct(bill_detail.Store_To_ID))>1,0,bill_detail.Store_To_ID)  as ToStorId");
  }
  sql.Add(" FROM Bill");
  sql.Add("   INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID) ");
  sql.Add("   iNNER JOIN bill_detail ON (bill_detail.Bill_ID = bill.Bill_ID)");
  // Only an open bill has a next type: every type that names the bill's type among its origins.
  sql.Add("   left outer join bill_type btype_nextbill on (bill.Bill_Type_ID = if(bill.bill_status<>0 or "
          "LOCATE(concat('\"',bill.Bill_Type_ID,'\"'),ifnull(btype_nextbill.btype_refbills,''))=0,0,bill.Bill_Type_ID)");
  // This belongs in the ON clause, between the text above and the closing parenthesis. There an
  // unwanted next type merely fails to join and the bill stays; in the WHERE it would remove the
  // bill as well.
  AddTypeCondition(sql, "btype_nextbill.BType_ID", a.NextBillTypes);
  sql.Add(")");
  sql.Add(" where bill.bill_id>0");
  AddConditions(session, sql, a);
  // Tested per bill and next type. An open bill with two next types, one of them past its validity
  // days, gives one row under state 1 and the other under state 4.
  AddStateCondition(sql, a, true);
  // Must match the grouping at the end of AddBillList. If this table kept two next types for a
  // bill that is grouped there by bill alone, each payment would be summed twice. With one row per
  // bill, the next type shown is that of any one of its joined rows.
  sql.Add(a.OneRowPerBill ? "group by bill.bill_id" : "group by bill.bill_id,btype_nextbill.BType_ID");
  sql.Add(");");
}

// Builds billlist_TEMP, one row per bill or per bill and next type, from which both the result and
// the totals are read. It joins the tables made by AddLineList (when lineList is set) and
// AddRefList, so those must already have been added to the script.
void AddBillList(Tu_session& session, SqlLines& sql, const TFindRefArgs& a, const TbillPaymentArr& kinds,
                 bool lineList) {
  const TBC_Options& o = session.Options();
  const std::string E = StorFunctions(session).CorrectBilltotalPrivilage(false, false, false, false, "bill");
  const std::string N = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
  const std::string expired = "(bill.bill_status=0 and " + Expired("billReflist_TEMP") + ")";
  // The server's own engine, as the bill list's: a MEMORY table holds every text at full width.
  AddWorkTableHead(sql, "billlist_TEMP");
  sql.Add("SELECT bill.Bill_ID, bill.Bill_Type_ID, bill.Movement_Date, bill.Bill_No");
  // Despite the alias, the column holds no bond key: it is bn_series (0 when null) where
  // bond_type_id is 0, and Bn_Origin otherwise.
  sql.Add(",if(bond_type_id=0,ifnull(acc_bonds.bn_series,0),Bn_Origin)  as Bill_Bonds_ID ");
  sql.Add("," + LangName(session, "bill_type.BType_Name", "bill_type.BType_EName", "BType_Name"));
  sql.Add(",client.Client_ID");
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add(",client.Client_F_Name, client.Client_Acc_ID, bill_type.BType_iO, bill.bill_tid, bill_cdatetime");
  sql.Add(",  " + E + " total");
  sql.Add(",  currency.cur_code");
  sql.Add(", if(bill.Pay_Type='Y'," + SqlQuotedStr(TermText(351)) + "," + SqlQuotedStr(TermText(2135)) + ") as pT");
  sql.Add(",user_permissions.Name as User, bill.r_id, bill.Cur_Id, bill.Cur_Equal");
  // elt counts from 1, hence the "+1": status 0 takes the first text. Expiry is tested first,
  // since an expired bill still has status 0. Without a next type the test is null, which if()
  // treats as false, so the status text is used.
  sql.Add(",if(" + expired + "," + SqlQuotedStr(TermText(3135)) + ",elt(bill.bill_status+1," +
          SqlQuotedStr(TermText(8349)) + "," + SqlQuotedStr(TermText(6471)) + "," + SqlQuotedStr(TermText(6385)) +
          ")) as RefStatCap");
  // The same state as a number: 0 to 2 from the bill, 3 for expired. It is one less than the
  // matching State filter, where 0 stands for all.
  sql.Add(",if(" + expired + ",3,bill.bill_status) as RefStat");
  sql.Add(",bill_type.BType_refmanualclose");
  sql.Add("," + LangName(session, "CC_Name", "CC_eName", "CC_Name"));
  sql.Add(",bill.Notes");
  // Brings a payment into the currency of the bill. A payment of 100 with bp_cur_equal 3 on a bill
  // with Cur_Equal 1.5 counts as 100*3/1.5 = 200; in the same currency it is taken unchanged.
  const std::string payVal = "if(bp_curid=bill.cur_id,bp_val,bp_val*bp_cur_equal/bill.Cur_Equal)";
  // The first kind also takes the cash bills that have no payment row, recognised by a null
  // bp_type. Such a bill with a Total of 80 and an insurance share of 20 counts as 60 received; a
  // credit bill without payments counts as 0. Reordering the kinds would move these amounts to
  // another column.
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string id = std::to_string(kinds[i].Ptid);
    if (i == 0)
      sql.Add(",sum((if(isnull(bp_type),if(Pay_Type='Y',Total-bill_insval,0),round(if(bp_type=" + id + "," + payVal +
              ",0)," + N + "))))  as " + kinds[i].ColName);
    else
      // In the bill's currency, as the first kind and the remaining credit.
      sql.Add(",sum((if(bp_type=" + id + "," + payVal + ",0) ))  as " + kinds[i].ColName);
  }
  sql.Add(",ifnull(" + LangExpr(session, "comp_branchs.br_name", "comp_branchs.br_latinname") + "," +
          SqlQuotedStr(TermText(2929)) + ") as br_name");
  sql.Add(",bill.Pay_Type, bill.User_ID, bill.bill_brid");
  // -1 marks a type that has no destination branch, so that it differs from a bill whose
  // bill_tobrid is 0.
  sql.Add(",if(bill_type.BType_brxchange='N',-1,bill.bill_tobrid) as bill_tobrid");
  sql.Add(",cb_CurEqaul");
  sql.Add(",billReflist_TEMP.BType_ID as NextBillTypeId, billReflist_TEMP.NextBillBType_Name");
  if (a.GroupBy[1]) {
    sql.Add("," + LangName(session, "storage.Storage_Name", "storage.Storage_EName", "Storage_Name"));
    sql.Add("," + LangName(session, "tostorage.Storage_Name", "tostorage.Storage_EName", "ToStorage_Name"));
    sql.Add(",if(bill_type.BType_brxchange='N','',ifnull(" +
            LangExpr(session, "comp_tobranchs.br_name", "comp_tobranchs.br_latinname") + "," +
            SqlQuotedStr(TermText(2929)) + ")) as tobr_name");
  }
  sql.Add(" FROM Bill");
  sql.Add("   INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(a.CurId), "Currency_Bulletin");
  sql.Add("   left outer JOIN acc_costcenter ON (bill.cc_id = acc_costcenter.CC_Id) ");
  sql.Add(" inner join currency on (currency.cur_id=bill.cur_id)");
  // The waiter and driver tables are joined just when their filter is set. As these are inner
  // joins, adding them without a filter would lose the bills that have no row there.
  if (a.Waiter) sql.Add(" INNER JOIN add_tb ON (bill.Bill_ID = add_tb.Bill_id) ");
  if (a.Driver) sql.Add(" INNER JOIN bill_delivery ON (bill.Bill_ID = bill_delivery.bdel_Billid) ");
  if (lineList) sql.Add(" inner JOIN billStrlist_TEMP ON (bill.Bill_ID = billStrlist_TEMP.Bill_ID) ");
  sql.Add(" inner JOIN billReflist_TEMP ON (bill.Bill_ID = billReflist_TEMP.Bill_ID) ");
  sql.Add(" Left outer JOIN bill_paymentsdet ON (bill.Bill_ID = bill_paymentsdet.bp_bill_id) ");
  sql.Add("   LEFT OUTER JOIN client ON (bill.Client_ID = client.Client_ID) ");
  sql.Add(" left outer join acc_bonds on acc_bonds.Bn_Id=bill.Bill_Bonds_ID");
  sql.Add(" left outer join tb on bill.tb_id=tb.tb_id");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=bill.User_ID");
  sql.Add("left outer join  comp_branchs on (bill.bill_brid=comp_branchs.br_id)");
  if (a.GroupBy[1]) {
    sql.Add("left outer join storage on (storage.Storage_ID=billReflist_TEMP.FrmStorId)");
    sql.Add("left outer join storage tostorage on (tostorage.Storage_ID=billReflist_TEMP.ToStorId)");
    sql.Add("left outer join comp_branchs comp_tobranchs on (bill_type.BType_brxchange<>'N' and "
            "bill.bill_tobrid=comp_tobranchs.br_id)");
  }
  sql.Add(" WHERE ");
  sql.Add("   (bill_type.BType_ID <> -5)   ");
  if (a.Waiter) sql.Add(" and garcon_id = " + std::to_string(a.Waiter));
  if (a.Client) sql.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.Driver) sql.Add("and bill_delivery.Bdel_DriverId=" + std::to_string(a.Driver));
  if (!a.SpecialCondition.empty()) sql.Add(" and " + a.SpecialCondition);
  if (!a.ExceptBills.empty()) sql.Add(" and bill.bill_id not in " + IdListInParens(a.ExceptBills));
  if (a.Table) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.Table)));
  // The condition works on payment rows, so the sums above see just the rows that pass: a bill
  // paid 50 by kind 1 and 30 by kind 2, filtered by kind 2, shows 30 under kind 2 and nothing
  // under kind 1. Kind 1 also accepts cash bills without payment rows, which have no bp_type to
  // compare.
  if (a.PayMethod > 0)
    sql.Add("and (bill_paymentsdet.bp_type=" + std::to_string(a.PayMethod) +
            (a.PayMethod == 1 ? " or (Pay_Type='Y' and isnull(bp_type) )" : "") + ")");
  AddConditions(session, sql, a);
  // Bills without a next type have a null NextBillTypeId and form one row each, as MySQL groups
  // nulls together.
  sql.Add(a.OneRowPerBill ? "group by bill.bill_id" : "group by bill.bill_id,NextBillTypeId");
  // The bounds test the alias "total", which a WHERE could not see. A bound of 0 means none. The
  // flag tells AddHaving whether a condition has already been written.
  bool having = false;
  if (a.ValueFrom > 0) AddHaving(sql, having, "total >=" + SqlFloatStr(a.ValueFrom) + " ");
  if (a.ValueTo > 0) AddHaving(sql, having, "total <=" + SqlFloatStr(a.ValueTo) + " ");
  sql.Add(");");
}

// Condenses billlist_TEMP into one row per combination of the chosen keys, with the amounts
// converted to the currency CurId at `rate`. Bill_ID is 0 because a row stands for many bills.
// Columns that are neither key nor sum hold the value of some bill in the group;
// GetFindRefReportColumnHeader offers them just when their key is chosen.
void AddSummarySelect(SqlLines& sql, const TFindRefArgs& a, const TbillPaymentArr& kinds, double rate) {
  auto C = [&](const std::string& f) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.CurId, rate, f, "cur_id", "cur_equal", "");
  };
  // Grouped by type, the bills of a row share one direction and need no sign. Otherwise opposite
  // directions offset each other: 100 with BType_iO -1 counts as +100, 30 with BType_iO 1 as -30,
  // and the sum is 70.
  const std::string G = a.GroupBy[2] ? "" : "*BType_iO*-1";
  sql.Add("select 0 as Bill_ID, Bill_Type_ID, Movement_Date, Bill_No, Bill_Bonds_ID, BType_Name, Client_ID,");
  sql.Add(" Client_Name, Client_F_Name, Client_Acc_ID, BType_iO, bill_tid, bill_cdatetime");
  sql.Add("  ,sum((" + C("total") + ")" + G + " ) as total");
  sql.Add(" ,cur_code, pT, User, r_id, Cur_Id, Cur_Equal, RefStatCap, RefStat, BType_refmanualclose, CC_Name, Notes");
  sql.Add(" ,cb_CurEqaul");
  for (const TbillPayment& k : kinds) sql.Add(",sum((" + C(k.ColName) + ") " + G + ") as " + k.ColName);
  sql.Add(",br_name");
  sql.Add("from billlist_TEMP");
  bool grouped = false;
  // Item 1 is missing because it asks for single bills, which do not come through here. With no
  // key chosen there is no GROUP BY, and the sums fall into a single row.
  const std::pair<int, const char*> keys[] = {{2, "Bill_Type_ID"}, {3, "Client_ID"}, {4, "Movement_Date"},
                                              {5, "Pay_Type"},     {6, "bill_brid"}, {7, "User_ID"}};
  for (const auto& [item, field] : keys)
    if (a.GroupBy[item]) AddGroupBy(sql, grouped, field);
}

// The bill types some type may be made from (or that are closed by hand); (-1) when none.
TControlItems OriginTypeItems(Tu_session& session) {
  // btype_refbills keeps each id in double quotes, which lets AddRefList search for "3" without
  // hitting 13. The quotes are removed here so that ParseIdList can read the joined lists. An id
  // may occur several times; that does no harm, as the list is used just to look ids up.
  const std::string list = session.Connection()
                               .RunSelect("select replace(group_concat(btype_refbills),'\"','') from bill_type "
                                          "where ifnull(btype_refbills,'')<>'' or BType_refmanualclose='Y'",
                                          Variant(""))
                               .ToString();
  IntArray ids = ParseIdList(list);
  if (ids.empty()) ids.push_back(-1);
  TControlItems items;
  for (TControlItem& item : FillDocTypeCheckList(session, dtkBill))
    if (std::find(ids.begin(), ids.end(), item.ItemValue) != ids.end()) items.push_back(std::move(item));
  return items;
}

IntArray AllValues(const TControlItems& items) {
  IntArray out;
  for (const TControlItem& i : items) out.push_back(i.ItemValue);
  return out;
}

}  // namespace detail_find_ref

// Describes the search form. The control names are the keys under which the values are read back,
// by DoFindRefReport, ReadBillListFilters and ReadBillGroupBy, so a name has to be changed on both
// sides.
void GetFindRefReportParamSearch(Tu_session& session, TJsonHelper& json) {
  using namespace detail_find_ref;
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  json.AddIntegerVariable("posid", 0);
  json.AddStringVariable("SpecailCondition", "");
  json.AddStringVariable("ExceptBilllist", "");
  f.BoolVariable("JustPosBills", false);
  json.AddIntegerVariable("BTIO", 0);
  f.Group("GroupBox1", 0, 3);
  f.Text({.name = "suiNumberEdit1", .caption = 107, .level = 20});
  f.Int({.name = "suiNumberEdit2", .caption = 176, .level = 5, .def = 0});
  f.EndGroup();
  f.Frame({.name = "Frame_Acc1", .caption = 134, .level = 5, .tag = 9});
  f.Frame({.name = "Frm_Stor", .caption = 185, .tag = 8});
  // The item values are those of TFindRefArgs::State, handled in AddStateCondition; 0 sets no
  // filter.
  f.Combo({.name = "Cb_RefType", .caption = 2594, .level = 10,
           .items = TermItems({{23, 0}, {8349, 1}, {6471, 2}, {6385, 3}, {3135, 4}}, 0)});
  f.Text({.name = "EAcc_Notes", .caption = 105});
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10, .def = Now()});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Group("GroupBox20", 0, 4);
  // The values are indexes into GroupBy and have to agree with the keys in AddSummarySelect. The
  // branch item, 6, is offered just to sessions that see branches, like the br_name column.
  TControlItems items = TermItems({{165, 1}, {178, 2}, {134, 3}, {24, 4}, {177, 5}, {60, 7}}, 1);
  if (ShowBranches(session)) items.push_back(TermItems({{61, 6}}).front());
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10, .items = std::move(items), .style = 1});
  f.EndGroup();
  f.Group("GroupBox30", 0, 4);
  // The values index the `orders` array in GetFindRefReport, so both lists must keep the same
  // numbering.
  f.Combo({.name = "ch_OrderBy", .caption = 1364, .items = TermItems({{165, 1}, {178, 2}, {24, 3}, {134, 4}, {107, 5}}, 1)});
  f.EndGroup();

  // Every listed type is chosen at first.
  f.Category("TabSheet5", 141);
  TControlItems origins = OriginTypeItems(session);
  // The ids must be collected before the next statement moves the items into the control. The same
  // holds for the next types below.
  const IntArray originIds = AllValues(origins);
  f.MultiCombo({.name = "Frm_bill", .caption = 41, .level = 30, .items = std::move(origins), .withFilter = true,
                .style = 1});
  json.SetControlValue("Frm_bill", Variant(IntArrayJoin(originIds, ",")));
  f.Category("Tab_RefBillType", 4873);
  TControlItems next = FillDocTypeCheckList(session, dtkBill);
  const IntArray nextIds = AllValues(next);
  f.MultiCombo({.name = "Frm_RefbillTypes", .caption = 41, .level = 30, .items = std::move(next), .withFilter = true,
                .style = 1});
  json.SetControlValue("Frm_RefbillTypes", Variant(IntArrayJoin(nextIds, ",")));

  f.Category("TabSheet2", 143);
  f.Group("GroupBox10", 186, 1);
  json.AddType_Date("DRFrom", TermText(25), true, false, Now(), "", true, 100, false);
  json.AddType_Date("to_RDate", TermText(26), true, false, Now(), "", true, 100, false);
  f.EndGroup();
  f.Group("GroupBox3", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 179, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 180, .def = 0.0});
  f.EndGroup();
  f.Group("GroupBox4", 0, 3);
  f.Int({.name = "edt_FrmBillTid", .caption = 2843, .def = 0});
  f.Int({.name = "edt_ToBillTid", .caption = 2842, .def = 0});
  f.EndGroup();
  f.Check({.name = "CHNo_Bond", .caption = 183, .def = false});
  f.Check({.name = "Ch_NoStorEffect", .caption = 182, .def = false});

  f.Category("TabSheet3", 189);
  f.Frame({.name = "Frm_FmStor", .caption = 187, .tag = 8});
  f.Frame({.name = "frm_toStor", .caption = 188, .tag = 8});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.Frame({.name = "frm_acc", .caption = 1338, .tag = 0});
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163});
  f.Frame({.name = "Frm_CustGrp", .caption = 20, .tag = 33});
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  CurrencyFrame(f, 100);
  f.BranchFrame({.name = "frm_bransh", .caption = 61});
  f.BranchFrame({.name = "frm_tobr", .caption = 355, .defaultId = 0});
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  f.Combo({.name = "cb_PayMethod", .caption = 3122, .items = FillPayMethodComboItems(session)});
  f.Category("TabCustomFields", 194);
  f.CustomFields(kBillCard);
}

// Builds the columns from the grouping in the request, so that they fit the SELECT which
// GetFindRefReport chooses for the same grouping.
void GetFindRefReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  bool g[8];
  ReadBillGroupBy(p, g);
  // The summary SELECT returns no NextBillBType_Name, tobr_name, Storage_Name or ToStorage_Name,
  // so these columns depend on `rows` alone and not on another key.
  const bool rows = g[1];
  const bool branches = ShowBranches(session);
  constexpr auto kText = TColFilter::Textbox;
  constexpr auto kList = TColFilter::Checked;
  constexpr auto kAny = TColFilter::Untyped;
  AddRefColumns(dest, {"Bill_ID", "RefStat", "bill_tobrid", "NextBillTypeId", "BType_refmanualclose"});
  // Which columns may be shown follows the grouping; hidden ones start hidden whatever it is.
  AddReportColumns(dest, {
      {"bill_tid", 176, 1, true, 5, kText, rows},
      {"r_id", 107, 1, false, 100, kAny, rows},
      {"BType_Name", 178, 1, true, 100, kList, rows || g[2]},
      {"RefStatCap", 2594, 1, true, 5, kList, rows},
      {"NextBillBType_Name", 8351, 1, true, 20, kList, rows},
      {"br_name", 61, 1, true, 100, kList, branches && (rows || g[6])},
      {"tobr_name", 355, 1, false, 100, kList, branches && rows},
      {"bill_cdatetime", 531, 4, false, 100, kAny, rows},
      {"Movement_Date", 352, 4, true, 100, kText, rows || g[4]},
      {"Client_Name", 220, 1, true, 100, kText, rows || g[3]},
      {"Bill_Bonds_ID", 151, 1, false, 100, kAny, rows},
      {"total", 3037, 3, true, 5, kText},
      {"cur_code", 135, 1, true, 100, kList, rows},
      {"pT", 177, 1, true, 100, kList, rows || g[5]},
      {"User", 60, 1, true, 100, kList, rows || g[7]},
      {"CC_Name", 43, 1, true, 100, kList, rows},
      {"Storage_Name", 185, 1, false, 100, kList, rows},
      {"ToStorage_Name", 188, 1, false, 100, kList, rows},
      {"Notes", 105, 1, true, 100, kText, rows},
  });
}

// Turns the request into TFindRefArgs: first the filters shared with the bill list, then those of
// this report. The result is then filled through GetFindRefReport.
void DoFindRefReport(TReportRun& run) {
  using namespace detail_find_ref;
  const TReportParams p(run.Session, run.Json);
  TFindRefArgs a;
  ReadBillListFilters(p, a);
  ReadBillGroupBy(p, a.GroupBy);
  a.BillTypes = p.IdList("Frm_bill");
  a.NextBillTypes = p.IdList("Frm_RefbillTypes");
  a.Pos = p.Int("posid");
  a.ExceptBills = ParseIdList(p.Text("ExceptBilllist"));
  a.State = p.Int("Cb_RefType");

  // Holds the query for the totals. That query is opened inside GetFindRefReport, after the two
  // totals have been registered with `fill`, so this object has to live until that call returns.
  const TSecondQueryTotals second(run);
  bj::object header;
  if (run.res) GetFindRefReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  fill.Total("totalBill", 197, second.Value("totalBill"));
  fill.Total("CountBill", 198, second.Value("CountBill"));
  GetFindRefReport(run.Qry, second.Query(), run.Session, a, OpenWithFill(run, std::move(fill)));
}

void GetFindRefReport(TQuery& qry, TQuery* qryTotal, Tu_session& session, const TFindRefArgs& args,
                      TReportOpen open) {
  using namespace detail_find_ref;
  // A copy, because SessionPeriodToDates may change From and To according to the period. It has to
  // run before the lists are built, since AddConditions reads both dates.
  TFindRefArgs a = args;
  // The rate of today, not of the bill dates; it serves both the summary rows and the totals
  // query.
  const double rate = AccFunctions(session).GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  TbillPaymentArr kinds;
  GetFindBillPayKinds(session, kinds);

  // Has to be read before `open` is moved away in the next statement.
  const bool toTable = !open.AddResultsToTempTable.empty();
  TReportScript script(qry, WithBillListTotals(std::move(open), qryTotal, a.CurId, rate));
  SqlLines& sql = script.SQL();
  const bool lineList = NeedsLineList(a);
  // The order matters: AddBillList reads both helper tables, so they are made before it and
  // dropped after it.
  if (lineList) AddLineList(session, sql, a);
  AddRefList(session, sql, a);
  AddBillList(session, sql, a, kinds, lineList);
  if (lineList) sql.Add("drop temporary table   IF  EXISTS  billStrlist_TEMP  ;");
  sql.Add("drop temporary table   IF  EXISTS  billReflist_TEMP  ;");
  // When rows go to a result table, no totals are opened and the script drops the bill list
  // itself. Otherwise the open returned by WithBillListTotals still needs the table for the totals
  // and drops it afterwards, so a cleanup here would come too early.
  if (toTable) script.AddCleanup(kDropBillListSql);
  script.ResultHead();
  // Single rows show the amounts as billlist_TEMP holds them, without the conversion to CurId that
  // the summary makes.
  if (a.GroupBy[1])
    sql.Add("select * from billlist_TEMP");
  else
    AddSummarySelect(sql, a, kinds, rate);
  const char* orders[] = {"", "ORDER BY Bill_Type_ID,bill_tid", "ORDER BY Bill_Type_ID", "ORDER BY Movement_Date",
                          "ORDER BY Client_Name", "ORDER BY Bill_Type_ID,R_ID"};
  // Entry 0 is a filler so that the form values 1 to 5 can serve as the index. Any other value
  // leaves the rows unsorted instead of reading outside the array.
  if (a.Order >= 1 && a.Order <= 5) sql.Add(orders[a.Order]);
  script.ResultTail();
  script.Run();
}

// Installs a search that runs this report for a given bill and returns the ids of its possible
// origins: open bills of the given types that share a line with it, under the branch filter of its
// own branch.
void RegisterFindRefBills() {
  SetFindRefReport([](Tu_session& session, TDc_bill& bill, const std::string& billTypes,
                      const std::string& oldOrigins) {
    TFindRefArgs a;
    // Bills already linked as origins may have left status 0; as extra bills they are still found,
    // provided they pass the other filters.
    a.ExtraBills = ParseIdList(oldOrigins);
    a.WithLines = true;
    const TDc_bill_detailsList& lines = bill.bill_detailsList();
    for (int i = 0; i < lines.Count(); ++i) {
      const TDc_bill_detail& l = lines[i];
      // Lines without a material cannot identify an origin. If none remains, Lines is empty while
      // WithLines is set, and the search finds nothing, not even the old origins.
      if (l.Material_ID == 0) continue;
      a.Lines.push_back({.Material = l.Material_ID, .Sn = l.m_sn(), .Color = l.Colorid(), .Size = l.Sizeid(),
                         .Source = l.Sourceid(), .Percent = l.Percentid()});
    }
    a.Order = 1;
    a.State = 1;
    // The lone quote switches the next-type filter off, whereas an empty text would let no next
    // type join.
    a.NextBillTypes = "\"";
    a.BillTypes = billTypes;
    a.Branch = bill.bill_brid();
    a.OrderType = -1;
    a.CurId = 1;
    a.Period = 9;
    a.OneRowPerBill = false;
    auto qry = session.Connection().CreateQuery();
    auto total = session.Connection().CreateQuery();
    GetFindRefReport(*qry, total.get(), session, a, TReportOpen{});
    IntArray found;
    // GroupBy keeps its default, item 1, so the rows carry real bill ids; a summary would return
    // 0. One id is added per row, so a bill with two next types is listed twice.
    for (; !qry->Eof(); qry->Next()) found.push_back(qry->FieldByName("bill_id").AsInteger());
    return found;
  });
}

}  // namespace quenda
