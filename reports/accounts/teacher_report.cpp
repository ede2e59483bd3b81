/*
 * Builds an account ledger with running balances. The form values are read into TTeacherBookArgs,
 * and GetTeacherBookReport writes one SQL script from them: the matching lines go into tbl1_TEMP
 * with a sequence number, earlier lines may be folded into an opening line, and a final select
 * computes the balances along that sequence. The helper functions append to the same SQL text, so
 * their call order is the order of the statement. Select items, joins, opening line and column
 * header depend on the same switches and have to stay in step.
 */
#include "reports/accounts/teacher_report.h"

#include <boost/json.hpp>
#include <cmath>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "stock/forms/form_helpers.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace {

// Custom-field cards of the ledger.
constexpr int kBondCard = 3, kBondLineCard = 6, kAccountCard = 15;
constexpr int kCurrencyDiffOrigin = 56, kBillOrigin = 65, kPaperNoteOrigin = 57;

// Ends in its own semicolon and tolerates a table that does not exist, so it can stand anywhere in
// the script as a whole statement.
std::string TeacherDrop(const std::string& name) { return "drop temporary table IF  EXISTS  " + name + ";"; }

// Decides whether BillList_TEMP is built, joined and dropped. A filter added to AddBillList must
// be tested here too, otherwise it has no effect when it is the only one set.
bool HasBillFilter(const TTeacherBookArgs& a) {
  return a.BillClient || !a.BillRef.empty() || a.BillNumber || a.BillPayType || a.Table || a.Waiter ||
         a.BillDelegate;
}

// The bills that pass the bill filters, as the MEMORY table BillList_TEMP.
void AddBillList(Tu_session& session, SqlLines& sql, const TTeacherBookArgs& a) {
  // The create below does nothing if the table exists, so without this drop a table left on the
  // connection would be reused with its old rows.
  sql.Add("drop temporary table IF  EXISTS  BillList_TEMP  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS BillList_TEMP  ENGINE = MEMORY  AS (");
  // The join to add_tb can return a bill several times; DISTINCT keeps one row each, which the
  // primary key added at the end requires.
  for (const char* line : {"SELECT", "DISTINCT(bill.bill_id) as billid", "FROM", "Bill",
                           "INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)"})
    sql.Add(line);
  if (a.Waiter) sql.Add("INNER JOIN add_tb ON (bill.Bill_ID = add_tb.Bill_id)");
  if (a.Table) sql.Add("left outer join tb on bill.tb_id=tb.tb_id");
  sql.Add("WHERE");
  // Also gives the WHERE a first condition that is present in every case, so the optional filters
  // below can all begin with AND.
  sql.Add("(bill_type.BType_ID <> -5)");
  if (a.Waiter) sql.Add("and garcon_id = " + std::to_string(a.Waiter));
  if (a.BillClient) sql.Add("And (bill.Client_ID = " + std::to_string(a.BillClient) + ")");
  if (TBc_StorFunctions* stor = session.StorFunctions()) stor->AddBillGeneralConDtions(&sql, true, "bill", false);
  if (!a.BillRef.empty()) sql.Add("And  R_ID = " + SqlQuotedStr(a.BillRef, true));
  // 1 selects the bills marked Y and 2 those marked N; another value adds no condition.
  if (a.BillPayType == 1) sql.Add("AND(Bill.Pay_Type = " + SqlQuotedStr("Y") + ")");
  if (a.BillPayType == 2) sql.Add("AND(Bill.Pay_Type = " + SqlQuotedStr("N") + ")");
  if (a.BillNumber) sql.Add("And  bill_tid = " + std::to_string(a.BillNumber));
  // The number entered is compared with the table's code as text, not with tb_id. Bills without a
  // table have a null code after the outer join and drop out here.
  if (a.Table) sql.Add("And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.Table)));
  if (a.BillDelegate) sql.Add("AND(bill.Del_id = " + std::to_string(a.BillDelegate) + ")");
  Functions(session).AddBranshBill(&sql);
  AddBranchConditions(session, sql, "bill_brid", a.Branch);
  sql.Add(");");
  sql.Add("ALTER TABLE  BillList_TEMP  ADD PRIMARY KEY (billid);");
}

// An amount converted into a currency, rounded to the extended price digits.
struct Amounts {
  std::string digits;
  bool sum;
  // Rounds each line before summing, so an opening amount equals the sum of the rounded lines it
  // replaces. With digits 4 and sum set, MM_Val becomes " ,sum(round(MM_Val ,4)) as MM_Val";
  // without sum the aggregate name is missing and the brackets stay.
  std::string Item(const std::string& expr, const std::string& alias) const {
    return " ," + std::string(sum ? "sum" : "") + "(round(" + expr + " ," + digits + ")) as " + alias;
  }
};

// The bulletin argument names the rate table as joined in AddFrom, so an expression made here is
// usable only in a statement that has that join.
std::string Converted(int curId, double rate, const std::string& value, const std::string& bulletin) {
  return TDc_AccFunctions::CorrectMMValForCurrency(curId, rate, value, true, bulletin, false);
}

// Writes the select items and collects in customJoins the joins that the custom-field items need.
// It must therefore run before AddFrom, which puts those joins into the statement.
void AddLineItems(Tu_session& session, SqlLines& sql, const TTeacherBookArgs& a, double rate,
                  const std::string& digits, std::string& customJoins) {
  const TBC_Options& o = session.Options();
  // Amounts are summed in two cases: OneResult, where no GROUP BY follows and the whole selection
  // becomes one row, and PastBalance, where the grouping folds the earlier lines. In the second
  // case a line of the period forms its own group, so its sum is its own amount.
  const Amounts am{digits, a.OneResult || a.PastBalance};
  sql.Add("acc_moneymoves.MM_Id,");
  sql.Add("acc_moneymoves.MM_Bn_Id,");
  sql.Add("acc_moneymoves.MM_Acc_Id");
  sql.Add(am.Item(Converted(a.CurId, rate, "MM_Val", "currency_bulletin"), "MM_Val"));
  // The position in the list is the suffix of the columns, such as MM_Val0 for the first currency,
  // and also of the bulletin join in AddFrom. The column header uses the same numbering.
  for (size_t i = 0; i < a.Currencies.size(); ++i) {
    const CurRec& c = a.Currencies[i];
    const std::string n = std::to_string(i), bulletin = "currency_bulletin" + n;
    sql.Add(am.Item(Converted(c.Cur_Id, c.Cur_Equal, "MM_Val", bulletin), "MM_Val" + n));
    sql.Add("," + TDc_AccFunctions::CorrectFieldCurEqual("acc_moneymoves.cur_equal", true, bulletin) + " as cur_equal" +
            n);
  }
  // Each line falls wholly into one of the two columns and puts 0 into the other, so together they
  // make up MM_Val: an audited 50 and an unaudited 30 give 50 and 30.
  if (a.AuditedBalance) {
    sql.Add(am.Item(Converted(a.CurId, rate, "if(acc_moneymoves.mm_audit=1,MM_Val,0)", "currency_bulletin"),
                    "AuditedVal"));
    sql.Add(am.Item(Converted(a.CurId, rate, "if(acc_moneymoves.mm_audit=1,0,MM_Val)", "currency_bulletin"),
                    "NotAuditedVal"));
  }
  sql.Add("  ,acc_moneymoves.MM_CC");
  sql.Add("," + TDc_Functions::GetBondNoteSQl(false) + " as MM_Note");
  for (const char* line : {"  ,acc_moneymoves.MM_BD_ID", "  ,acc_moneymoves.Cur_Id", "  ,acc_moneymoves.Cur_Equal",
                           "  ,acc_bonds.Bn_Id", "  ,acc_bonds.Bn_Type"})
    sql.Add(line);
  // Chooses the number shown to the user: the voucher's own id when it has no origin, the bill
  // number for origin 65, the paper note's number for origin 57, and otherwise the stored origin.
  // The stored value stays available as Bn_Origin2.
  sql.Add("  ,if(Bn_Origin=0,Bn_ID,case acc_bonds.Bn_Orgin2");
  sql.Add("  when " + std::to_string(kBillOrigin) + " then (select bill.bill_tid from bill where bill_id=Bn_OrginId)");
  sql.Add("  when " + std::to_string(kPaperNoteOrigin) + " then pn_tid");
  sql.Add("  else Bn_Origin");
  sql.Add("  end) as Bn_Origin");
  // For vouchers of type 1 that come from a paper note the reference is taken from the note
  // instead of the line.
  sql.Add("  ,if(bn_type=1  and Bn_Orgin2 =" + std::to_string(kPaperNoteOrigin) +
          ",pnt_enternalnum,acc_moneymoves.mm_r_id) as Bill_RId");
  for (const char* line : {"  ,acc_moneymoves.mm_Date", ",Bn_Origin as Bn_Origin2", "  ,acc_bonds.Bn_Orgin2",
                           "  ,acc_bonds.Bn_Note", "  ,acc_bonds.Bn_CTime", " ,acc_bonds.Bn_UserId"})
    sql.Add(line);
  // The company's select item of the account's display name; a company without one shows code
  // and name.
  sql.Add("," + ShowingAccNameItem(o, AccountNameTables::AccountAndLine,
                                   "concat(acc_account.Acc_Code,'-',acc_account.Acc_Name) as acnc"));
  sql.Add("," + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  sql.Add("  ,acc_conformity.con_id");
  Functions(session).GetBnOrginName(&sql, true, "bn_orginname");
  sql.Add(", bond_type_id");
  sql.Add("," + LangName(session, "acc_account1.Acc_Name", "acc_account1.Acc_ename", "RAccName"));
  sql.Add("  ,if(acc_moneymoves.mm_audit=1," + SqlQuotedStr(TermText(3901)) + "," + SqlQuotedStr(TermText(2424)) +
          " ) as mm_audit");
  sql.Add("  ,acc_bonds.bn_isposted");
  if (ShowBranches(session)) sql.Add("," + LangName(session, "br_name", "br_latinname", "br_name"));
  // Marks the lines before the start date; AddOpeningLine finds the folded rows by this flag.
  sql.Add(",mm_date<" + SqlDateStr(a.From) + " as IsPreBalance");
  sql.Add(",Acc_Bonds.bn_series");
  sql.Add(",acc_account.Acc_Code");
  // The amount as stored, without conversion into the report currency or rounding.
  sql.Add("  ,acc_moneymoves.MM_Val as orginalval");
  // Valued with the line's own currency and rate rather than the report's, which lets the final
  // select keep a separate balance for each currency.
  if (a.GroupByCur)
    sql.Add(am.Item(TDc_AccFunctions::CorrectMMValForCurrency("acc_moneymoves.cur_id", "acc_moneymoves.cur_equal",
                                                              "MM_Val", false, "", false),
                    "curval"));
  sql.Add("  ,currency.Cur_Name");
  sql.Add("  ,currency.Cur_Code");
  sql.Add(" ,user_permissions.Name as User");
  // The client joins in AddFrom depend on the same test; without them these names would have no
  // table.
  if (o.UseSameAccForClients || a.ClientColumns)
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "del_Name", "del_EName", "del_Name"));
  for (int card : {kBondCard, kBondLineCard}) {
    std::string join, captions;
    TCustomFields::AddCustomFieldsToQuery(session, sql, join, captions, card);
    if (!join.empty()) customJoins += join + "\n";
  }
  sql.Add(",mm_vatper");
}

// Expects the tables of the accounts and bills to exist already when accTable or billList name
// them. Cost centre, delegate, paper note and the like are outer joins, so a line that lacks one
// of them still reaches the ledger.
void AddFrom(Tu_session& session, SqlLines& sql, const TTeacherBookArgs& a, const std::string& accTable,
             bool billList, const std::string& customJoins) {
  sql.Add("FROM");
  sql.Add("Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)");
  sql.Add("inner join acc_account on (acc_account.acc_id=acc_moneymoves.MM_Acc_Id)");
  sql.Add("INNER JOIN currency ON (acc_moneymoves.Cur_Id = currency.Cur_id)");
  AddAccListJoin(sql, accTable);
  auto bulletin = [&](int curId, const std::string& table) {
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(curId), table);
    // Lands in the ON clause of the join just written, so it must follow directly. With RateType 1
    // no bulletin row can then match, while the table name stays valid for the expressions that
    // mention it.
    if (a.RateType == 1) sql.Add("and false");
  };
  bulletin(a.CurId, "Currency_Bulletin");
  // The text holds the table and an alias, such as Currency_Bulletin0, because the same table is
  // joined once more for each currency.
  for (size_t i = 0; i < a.Currencies.size(); ++i)
    bulletin(a.Currencies[i].Cur_Id, "Currency_Bulletin Currency_Bulletin" + std::to_string(i));
  sql.Add("left outer join acc_costcenter on (acc_costcenter.cc_id=acc_moneymoves.mm_cc)");
  // Matches voucher and account together; the voucher alone would attach the record to the lines
  // of its other accounts as well.
  sql.Add("left outer join acc_conformity on ((acc_conformity.con_bondid=acc_moneymoves.mm_bn_id)");
  sql.Add("and");
  sql.Add("(acc_conformity.con_accid=acc_moneymoves.mm_acc_id) )");
  sql.Add("left outer join acc_account acc_account1 ON (acc_moneymoves.MM_RAcc_Id = acc_account1.Acc_Id)");
  sql.Add("left outer JOIN delegate ON (delegate.del_ID = acc_moneymoves.mm_delid)");
  sql.Add("left outer join paper_note ON " + TDc_AccFunctions::GetPaperJoinwithMMCondition("acc_bonds", "acc_moneymoves"));
  if (ShowBranches(session)) sql.Add("left outer join comp_branchs on (comp_branchs.br_id=acc_bonds.bond_brid)");
  sql.Add("left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
  if (billList) TDc_AccFunctions::AddBillListFilter("BillList_TEMP", &sql);
  if (session.Options().UseSameAccForClients || a.ClientColumns) {
    sql.Add("left outer join client_accs on (client_accs.client_accid=acc_moneymoves.client_accid)");
    sql.Add("left outer join client on (client.client_id=client_accs.client_id)");
  }
  sql.Add("left outer join user_permissions on user_permissions.User_Permissions_ID=acc_bonds.Bn_UserId");
  if (!customJoins.empty()) sql.Add(customJoins);
}

// Adds the filters in the terms of the joined tables. Select aliases are not visible in a WHERE,
// so converted amounts are written out again here.
void AddWhere(Tu_session& session, SqlLines& sql, const TTeacherBookArgs& a, double rate, const std::string& digits) {
  TBc_AccFunctions& acc = AccFunctions(session);
  const std::string level = std::to_string(session.user().per_level);
  sql.Add("WHERE");
  // The user's level is checked on the line and on the voucher: at level 3, a line of level 5
  // stays hidden even in a voucher of level 2. Being present in every case, it also lets the later
  // filters start with AND.
  sql.Add("acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
  // When an opening line is wanted the start date must not cut off earlier lines, since their sum
  // is the opening balance. The grouping in GetTeacherBookReport separates them instead.
  if (a.From.Value() > 0 && (a.OneResult || !a.PastBalance)) sql.Add("and mm_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() > 0) sql.Add("And mm_Date <= " + SqlDateStr(a.To));
  if (a.UserId) sql.Add("and acc_bonds.Bn_UserId=" + std::to_string(a.UserId));
  if (a.PostedOnly) TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (a.UnpostedOnly) TDc_AccFunctions::AddUnPostedBnCondition(&sql);
  TDc_AccFunctions::FilterBondForSpecialBillAcss(&sql, a.BillAccs);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  if (a.Audit != -1) sql.Add("and acc_moneymoves.mm_audit=" + std::to_string(a.Audit));
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  if (!a.LineRef.empty()) sql.Add("AND mm_r_id = " + SqlQuotedStr(a.LineRef, true));
  // The outer brackets put both notes under the NOT, so with exclusion a match in either the
  // voucher's or the line's note removes the line.
  if (!a.Note.empty()) {
    const std::string pattern = SqlQuotedStr("%" + a.Note + "%");
    sql.Add(" and ( " + std::string(a.NoteExclusion ? "not" : "") + "(Bn_Note  LIKE " + pattern);
    sql.Add("or acc_moneymoves.MM_Note  LIKE " + pattern);
    sql.Add("))");
  }
  // Without an opening balance, vouchers up to this id are left out. With one they have to stay,
  // because the group key folds them into the opening amount.
  if (a.OpeningBond > 0 && !a.PastBalance) sql.Add(" And BN_Id > " + std::to_string(a.OpeningBond));
  if (a.Delegate) sql.Add(" And mm_delid = " + std::to_string(a.Delegate));
  // Amounts are signed, with credits negative and debits positive, so 1 selects credits and 2
  // debits.
  if (a.MovementKind == 1) sql.Add(" And acc_moneymoves.MM_Val < 0");
  if (a.MovementKind == 2) sql.Add(" And acc_moneymoves.MM_Val > 0");
  if (a.CounterAcc) {
    const std::string sons = acc.Get_Accsons(a.CounterAcc, false, false);
    // An IN with an empty list is not valid SQL, so -1 takes the place of a missing account list.
    sql.Add("And MM_RAcc_Id in " + (sons.empty() ? std::string("(-1)") : "(" + sons + ")"));
  }
  // With all currencies shown the lines of the others are kept, and AddFinalSelect masks the
  // amounts column by column instead.
  if (a.ReportCurOnly && !a.AllCurrencies) sql.Add("And acc_moneymoves.Cur_Id= " + std::to_string(a.CurId));
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  // Compares the converted and rounded amount without its sign, so a range from 100 to 200 finds a
  // debit of 150 as well as a credit of 150.
  const std::string value = "  and abs((round(" + Converted(a.CurId, rate, "MM_Val", "currency_bulletin") + " ," +
                            digits + ")) ) ";
  if (a.ValueFrom > 0) sql.Add(value + ">=" + SqlFloatStr(a.ValueFrom));
  if (a.ValueTo > 0) sql.Add(value + "<=" + SqlFloatStr(a.ValueTo));
  // A voucher of type 0 is looked up by its own id, the other types by their stored origin: 12
  // finds voucher 12 of type 0 and vouchers of other types with origin 12.
  if (a.BondNumber > 0) {
    const std::string n = std::to_string(a.BondNumber);
    sql.Add(" and ( ((Bn_Type=0 ) and (Bn_ID=" + n + ")) " + " or (    (Bn_Type!=0) and (Bn_Origin=" + n +
            ")  )  ) ");
  }
  if (a.OriginFrom) sql.Add("And Bn_Origin>= " + std::to_string(a.OriginFrom));
  if (a.OriginTo) sql.Add("And Bn_Origin<= " + std::to_string(a.OriginTo));
  // The texts go in unchanged, so each one must bring its own leading AND.
  for (const std::string* c : {&a.BondConditions, &a.LineConditions, &a.AccountConditions})
    if (!c->empty()) sql.Add(*c);
}

// The ledger order of the lines: by account (order 1), by currency (grouped by currency), then
// by date, voucher and line.
std::string LineOrder(const TTeacherBookArgs& a, bool qualified) {
  // The qualified form is needed where several joined tables have a Cur_Id. Order 1 with grouping
  // by currency gives account, currency, date, voucher, line; the line id at the end settles the
  // order within one voucher.
  return std::string(a.Order == 1 ? "MM_Acc_ID," : "") +
         (a.GroupByCur ? (qualified ? "acc_moneymoves.Cur_Id," : "Cur_Id,") : "") + " mm_Date ,Bn_Id ,mm_id ";
}

// Clears the descriptive columns of the folded rows, which otherwise show the values of some
// earlier line, and leaves the amounts alone so that the balance starts from them. Every column
// set here must exist in tbl1_TEMP, so the optional ones repeat the tests of AddLineItems.
void AddOpeningLine(Tu_session& session, SqlLines& sql, const TTeacherBookArgs& a) {
  sql.Add(" update tbl1_TEMP set MM_Id=0");
  for (const char* line : {"  ,MM_Bn_Id=0", "  ,MM_Acc_Id=0", "  ,MM_CC=0"}) sql.Add(line);
  sql.Add(",MM_Note=" + SqlQuotedStr(TermText(1689)));
  for (const char* line :
       {"  ,MM_BD_ID=0", "  ,Cur_Equal=0", "  ,Bn_Id=0", "  ,Bn_Type=0", "  ,Bill_RId=''", "  ,mm_Date=0",
        ",Bn_Origin2=0", "  ,Bn_Orgin2=0", "  ,Bn_Origin=0", "  ,orginalval=0", "  ,Bn_Note=''", "  ,Bn_CTime=null",
        " ,Bn_UserId=0", ",acnc=''", "  ,CC_Name=''", "  ,con_id=0", "  ,bn_orginname=''", ", bond_type_id=0",
        "  ,RAccName=''", "  ,mm_audit=''", "  ,bn_isposted=''"})
    sql.Add(line);
  if (ShowBranches(session)) sql.Add("  ,br_name=''");
  sql.Add(",bn_series=0");
  sql.Add(",Acc_Code=''");
  // Grouped by currency there is one opening line per currency, and each keeps its currency name
  // and code.
  if (!a.GroupByCur) {
    sql.Add("  ,Cur_Name=''");
    sql.Add("  ,Cur_Code=''");
  }
  sql.Add(" ,User =''");
  if (session.Options().UseSameAccForClients) sql.Add(" ,Client_Name =''");
  sql.Add(" ,del_Name =''");
  for (int card : {kBondCard, kBondLineCard}) TCustomFields::AddCustomFieldsValues(session, sql, card, nullptr, true);
  sql.Add(" where IsPreBalance=1;");
}

// The running sums over the lines in ledger order.
std::string Running(const std::string& expr, const std::string& partition = "") {
  return RunningSum(expr, "LineSeq", partition);
}

void AddFinalSelect(SqlLines& sql, const TTeacherBookArgs& a) {
  const std::string cur = std::to_string(a.CurId);
  // With ReportCurOnly a line in another currency stays in the list but counts as 0 in the
  // balance; C places the same restriction on debit and credit.
  const std::string V = a.ReportCurOnly ? "if(cur_id=" + cur + ",MM_Val,0)" : "MM_Val";
  const std::string C = a.ReportCurOnly ? "and (cur_id=" + cur + ")" : "";
  const std::string diff = std::to_string(kCurrencyDiffOrigin);
  // Splits the signed amount into two positive columns: -30 becomes debit 0 and credit 30. A zero
  // line gives 0 on both sides.
  const std::string debit = "if((MM_Val>=0) " + C + ",MM_Val,0)", credit = "if((MM_Val<=0) " + C + ",MM_Val*-1,0)";
  sql.Add("select tbl1_TEMP.*");
  sql.Add(",tbl1_TEMP.Bn_ID as rowid");
  sql.Add(",tbl1_TEMP.MM_Acc_Id as RefID");
  // Sums along LineSeq, so amounts of 100, -30 and 50 give balances of 100, 70 and 120.
  sql.Add("," + Running(V) + "  as bal");
  sql.Add("," + debit + " as madean");
  sql.Add("," + credit + " as daen");
  sql.Add("," + Running(debit) + " as totalmadean");
  sql.Add("," + Running(credit) + " as totaldaen");
  for (size_t i = 0; i < a.Currencies.size(); ++i) {
    const std::string n = std::to_string(i), v = "MM_Val" + n;
    const std::string Ci = a.ReportCurOnly ? "and (cur_id=" + std::to_string(a.Currencies[i].Cur_Id) + ")" : "";
    // Vouchers of origin 56 count in the main balance above but not in the columns of the single
    // currencies, neither here nor in their running balance.
    sql.Add(",if((" + v + ">=0) and (Bn_Orgin2<>" + diff + ") " + Ci + "," + v + ",0) as madean" + n);
    sql.Add(",if((" + v + "<=0) and (Bn_Orgin2<>" + diff + ")  " + Ci + "," + v + "*-1,0) as daen" + n);
    sql.Add("," + Running("if((Bn_Orgin2<>" + diff + ")  " + Ci + "," + v + ",0)") + " as bal" + n);
  }
  if (a.GroupByCur) {
    sql.Add(",if((curval>=0) and (Bn_Orgin2<>" + diff + ") ,curval,0) as madeancur");
    sql.Add(",if((curval<=0) and (Bn_Orgin2<>" + diff + ")  ,curval*-1,0) as daencur");
    // the own-currency balance restarts at every change of currency in ledger order
    sql.Add("," + Running("if((Bn_Orgin2<>" + diff + ")  ,curval,0)", "CurRun") + " as balcur");
    sql.Add("FROM (select CurStarts.*," + Running("CurStart") + " as CurRun");
    // Marks a 1 where the currency differs from the previous line, and the running sum of the
    // marks numbers the stretches: currencies 1, 1, 2, 1 give marks 1, 0, 1, 1 and runs 1, 1, 2,
    // 3. The null-safe comparison makes the first line a start, as it has no predecessor. The
    // outer query keeps the name tbl1_TEMP because the select items refer to it.
    sql.Add("from (select tbl1_TEMP.*,if(Cur_Id <=> lag(Cur_Id) over (order by LineSeq),0,1) as CurStart from "
            "tbl1_TEMP) CurStarts) tbl1_TEMP");
  } else {
    sql.Add("FROM tbl1_TEMP");
  }
  sql.Add("ORDER BY LineSeq");
}

}  // namespace

// Returns the currencies other than the basic one. Both the report arguments and the column header
// call this, and they meet through the position in the list, so the fixed sort order is what puts
// each amount under the right caption.
TCurArray GetTeacherReportCurrencyList(Tu_session& session) {
  TQuery q(&session.Connection());
  q.SQL().Add("select ");
  q.SQL().Add("Cur_id,Cur_Code,IsBasic,Cur_Equal");
  q.SQL().Add("from currency order by IsBasic,Cur_id");
  q.Open();
  TCurArray list;
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.FieldByName("IsBasic").AsString() == "Y") continue;
    CurRec c;
    c.Cur_Id = static_cast<int>(q.FieldByName("Cur_id").AsInteger());
    c.Cur_Code = q.FieldByName("Cur_Code").AsString();
    c.Cur_Equal = q.FieldByName("Cur_Equal").AsFloat();
    list.push_back(std::move(c));
  }
  return list;
}

void GetTeacherBookReport(TQuery& qry, Tu_session& session, const TTeacherBookArgs& args, TReportOpen open) {
  TTeacherBookArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  // The report currency's rate is taken as of now, whatever the period; rates by date come in
  // through the bulletin join.
  const double rate = acc.GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // The per-currency columns follow the list itself, so it is emptied when the switch is off, even
  // if the caller filled it.
  if (!a.AllCurrencies) a.Currencies.clear();
  // A single summed row has no separate opening line, so OneResult overrides the opening balance.
  const bool opening = a.PastBalance && !a.OneResult;
  const std::string digits = acc.GetRoundPRiceExtraDigits();

  // A sub-query writing into a result table adds its statements after the caller's.
  const bool keepText = open.JustFillSql && !open.AddResultsToTempTable.empty();
  // The flag is worked out beforehand because open is moved away here and must not be read
  // afterwards.
  TReportScript script(qry, std::move(open), keepText);
  SqlLines& sql = script.SQL();
  const bool billList = HasBillFilter(a);
  // The bill and account tables are written first, since the main statement joins them.
  if (billList) AddBillList(session, sql, a);
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);

  std::string customJoins;
  sql.Add("drop temporary table   IF  EXISTS  tbl1_TEMP  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS tbl1_TEMP  ENGINE = MEMORY  AS (");
  sql.Add("SELECT");
  AddLineItems(session, sql, a, rate, digits, customJoins);
  // Window functions are evaluated after the grouping, so the opening line gets a number like the
  // other rows. The number is stored, and so the order survives when AddOpeningLine sets the date
  // to 0.
  sql.Add(",row_number() over (order by " + LineOrder(a, true) + ") as LineSeq");
  AddFrom(session, sql, a, accTable, billList, customJoins);
  AddWhere(session, sql, a, rate, digits);
  if (opening) {
    std::string group = "group by if(mm_Date<" + SqlDateStr(a.From);
    if (a.OpeningBond > 0) group += " or (bn_id<=" + std::to_string(a.OpeningBond) + ")";
    group += ",0,MM_Id ) ";
    // Adds an opening line per account or per currency, in step with the sort order; otherwise the
    // amounts of different accounts or currencies would merge into one.
    if (a.Order == 1) group += ",MM_Acc_ID";
    if (a.GroupByCur) group += ",acc_moneymoves.Cur_Id";
    sql.Add(group);
  }
  sql.Add("ORDER BY " + LineOrder(a, true));
  sql.Add(");");
  if (opening) AddOpeningLine(session, sql, a);

  // Balances have to be summed from the oldest line on. For newest first the finished rows are
  // therefore stored in TempSort and only then read in reverse, each with its balance unchanged.
  const bool newestFirst = a.Order == 2;
  if (newestFirst)
    AddMemoryTableHead(sql, "TempSort");
  else
    script.ResultHead();
  AddFinalSelect(sql, a);
  if (newestFirst) {
    sql.Add(");");
    script.ResultHead();
    sql.Add("select *  FROM TempSort");
    // The opening line carries the date 0 and so comes last in this order, after the lines that
    // build on it.
    sql.Add("ORDER BY " + std::string(a.GroupByCur ? "Cur_Id," : "") + " mm_Date desc,Bn_Id desc,mm_id desc");
    script.AddCleanup(TeacherDrop("TempSort"));
  }
  script.ResultTail();
  // Temporary tables live as long as the connection, so each one created by this script is dropped
  // once the result has been read.
  if (!accTable.empty()) script.AddCleanup(TeacherDrop(accTable));
  if (billList) script.AddCleanup(TeacherDrop("BillList_TEMP"));
  script.AddCleanup(TeacherDrop("tbl1_TEMP"));
  script.Run();
}

// Reads the currency switches from the form again, so the header shows the columns that the select
// produces for the same input.
void GetTeacherReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const bool allCur = p.Bool("Ch_ShowAllCur"), byCur = p.Bool("Ch_GroupbyCur");
  const TCurArray currencies = allCur ? GetTeacherReportCurrencyList(session) : TCurArray();
  const bool branches = ShowBranches(session);
  using F = TColFilter;
  AddRefColumns(header, {"Bn_ID", "mm_id", "Bn_Type", "Bn_Origin2", "con_id", "MM_Acc_Id", "bond_type_id",
                         "bn_isposted"});
  AddReportColumns(header, {
      {"Bn_Origin", 151, 2, true, 100},
      {"bn_series", 2993, 2, false, 100, F::Untyped},
      {"bn_orginname", 251, 1, true, 20, F::Checked},
      {"Bill_RId", 107, 1, true, 100},
      {"Acc_Code", 243, 1, false, 100, F::Untyped},
      {"acnc", 1338, 1, true, 5},
      {"CC_Name", 43, 1, false, 100, F::Checked},
      {"br_name", 61, 1, false, 100, F::Checked, branches},
      {"mm_Date", 24, 4, true, 5, F::None},
      {"madean", 79, 3, true, 5},
      {"daen", 81, 3, true, 5},
      {"totalmadean", 2219, 3, false, 100, F::Untyped},
      {"totaldaen", 2220, 3, false, 100, F::Untyped},
      {"bal", 82, 3, true, 5},
  });
  for (size_t i = 0; i < currencies.size(); ++i) {
    const std::string n = std::to_string(i), code = " " + currencies[i].Cur_Code;
    const std::string fields[] = {"madean" + n, "daen" + n, "bal" + n};
    const int terms[] = {79, 81, 82};
    // The caption is the general term followed by the currency code, so the three amount columns
    // of each currency can be told apart.
    for (int k = 0; k < 3; ++k) AddReportColumn(header, {fields[k].c_str(), 0, 3}, TermText(terms[k]) + code);
    const std::string rate = "Cur_equal" + n;
    AddReportColumn(header, {rate.c_str(), 276, 3});
  }
  AddReportColumns(header, {
      {"MM_Note", 70, 1, true, 5},
      {"orginalval", 529, 3, false, 100},
      {"Cur_Code", 135, 1, byCur, 100},
      {"cur_equal", 276, 3, false, 100, F::Untyped, true, ftCurrency},
  });
  // These fields exist only when the lines are grouped by currency, as the select adds them under
  // the same switch.
  if (byCur) {
    const std::string own = " - " + TermText(2917);
    AddReportColumn(header, {"madeancur", 0, 3}, TermText(79) + own);
    AddReportColumn(header, {"daencur", 0, 3}, TermText(81) + own);
    AddReportColumn(header, {"balcur", 0, 3}, TermText(82) + own);
  }
  AddReportColumns(header, {
      {"RAccName", 1304, 1, true, 100},
      {"User", 60, 1, false, 100, F::Untyped},
      {"mm_audit", 4583, 1, false, 100},
      {"Bn_Note", 2997, 1, false, 100},
  });
  if (session.Options().UseSameAccForClients) AddReportColumn(header, {"Client_Name", 134, 1, true, 100});
  AddReportColumn(header, {"del_Name", 190, 1, true, 100});
  for (int card : {kBondCard, kBondLineCard}) AddCustomFieldColumns(session, header, card, "center", true, false);
}

// The audit totals need the columns that AddLineItems writes for AuditedBalance, so auditTotals
// should be true only if the arguments had that switch on.
TReportFill TeacherReportFill(const TReportRun& run, bool auditTotals) {
  bj::object header;
  if (run.res) GetTeacherReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  fill.Sum("madean").Sum("daen");
  auto debit = [](const TRepTotals& s) { return std::fabs(SumOf(s, "madean")); };
  auto credit = [](const TRepTotals& s) { return std::fabs(SumOf(s, "daen")); };
  fill.Total("madean", 79, debit).Total("daen", 81, credit);
  // Taken from the two column sums, not from the last running balance: debits of 500 and credits
  // of 620 give -120.
  fill.Total("total", 82, [debit, credit](const TRepTotals& s) { return debit(s) - credit(s); });
  if (auditTotals) {
    fill.Sum("auditedval").Sum("notauditedval");
    fill.Total("audit", 149, [](const TRepTotals& s) { return SumOf(s, "auditedval"); });
    fill.Total("notaudit", 148, [](const TRepTotals& s) { return SumOf(s, "notauditedval"); });
  }
  return fill;
}

// The page names are the keys under which ReadTeacherSharedArgs fetches the conditions, so both
// places must agree.
void AddVoucherCustomFieldPages(TReportForm& f) {
  f.Category("PageCustomFieldsSearch", 194);
  f.CustomFields(kBondCard, "Bond");
  f.Category("PageCustomFieldsSearchBnDet", TermText(4910) + " - " + TermText(194));
  f.CustomFields(kBondLineCard, "BondDetails");
  f.BoolVariable("GetAuditedBalance", false);
}

// OneValueControls hides the choices that make no sense for a single summed row: grouping by
// currency, all currencies and the sort order.
void GetTeacherReportParamSearch(Tu_session& session, TJsonHelper& json, bool OneValueControls) {
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .mandatory = true, .tag = 23, .multi = true,
           .defaultId = 0});
  f.Frame({.name = "frm_AginstAcc", .caption = 1304, .tag = 23});
  f.Frame({.name = "frm_cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 5);
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Int({.name = "edt_bntid", .caption = 151, .def = 0});
  f.Text({.name = "edt_bnRid", .caption = 107});
  // Not shown to the user; its value arrives in OpeningBond, the voucher id up to which lines
  // count as opening balance.
  f.Int({.name = "Ebondid", .caption = 180, .visible = false, .def = 0});
  f.Category("PageAdvanced", 189);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 1338, .level = 30, .tag = 23});
  f.Category("PageOtherOpts", 143);
  f.Group("RzPanel_grouprep_ledger1", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 179, .def = 0});
  f.Float({.name = "edt_toval", .caption = 180, .def = 0});
  f.EndGroup();
  f.Combo({.name = "Rb_movementkind", .caption = 5550, .items = TermItems({{147, 0}, {3566, 1}, {4958, 2}})});
  f.Combo({.name = "cb_status_ledger", .caption = 2594, .items = TermItems({{147, 0}, {4841, 1}, {4840, 2}})});
  // 0 is a real choice here, the unaudited lines, so -1 stands for no filter. AddWhere tests for
  // -1, and ReadTeacherArgs uses it as the default.
  f.Combo({.name = "cb_audit_ledger", .caption = 2835, .items = TermItems({{147, -1}, {149, 1}, {148, 0}})});
  f.Group("RzPanel_grouprep_ledger2", 0, 2);
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}})});
  f.Text({.name = "ENote"});
  f.EndGroup();
  f.Check({.name = "Ch_GroupbyCur", .caption = 9427, .visible = !OneValueControls,
           .def = session.Options().SeperateAccsbyCur});
  f.Check({.name = "ch_ShowSpecificCur", .caption = 145, .def = false});
  f.Check({.name = "Ch_ShowAllCur", .caption = 144, .visible = !OneValueControls, .def = false});
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
  f.Category("tab_bills", 41);
  f.Frame({.name = "frm_billClient", .caption = 134, .tag = 5});
  f.Frame({.name = "frm_billdel", .caption = 190, .tag = 37});
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  f.Combo({.name = "cb_billaccs", .caption = 2235, .items = FillBillAccsComboItems(session)});
  f.Group("Grp_BillId", 0, 3);
  f.Int({.name = "edt_billid", .caption = 176, .def = 0});
  f.Text({.name = "edt_r_id", .caption = 107});
  f.EndGroup();
  f.Int({.name = "Edt_Tbid", .caption = 184, .def = 0});
  f.Frame({.name = "frm_garson", .caption = 192, .tag = 39});
  f.Category("PageOther", 3526);
  DateRangeGroup(f, "GroupBox1", 10);
  f.Group("group_ratetype", 0, 4);
  TControlItems order = TermItems({{106, 0}, {1338, 1}, {5072, 2}});
  // Addresses the third entry by its position in the list above, so a new entry in front of it
  // would shift the caption to the wrong choice.
  order[2].ItemName = TermText(5072) + " (" + TermText(106) + ")";
  f.Combo({.name = "cb_order", .caption = 486, .visible = !OneValueControls, .items = order});
  f.Combo({.name = "Cb_RateType", .caption = 8158, .items = TermItems({{8160, 0}, {8159, 1}}, 0)});
  f.EndGroup();
  f.Group("Grp_BillId", 0, 4);
  // ReadTeacherSharedArgs falls back to the same value when the control is missing; the two
  // defaults should stay equal.
  f.Check({.name = "Ch_showPastBal", .caption = 1334, .def = true});
  f.EndGroup();
  AddVoucherCustomFieldPages(f);
  f.Category("PageCustomFieldsAccount", TermText(2881) + " - " + TermText(194));
  f.CustomFields(kAccountCard, "Acc");
}

// Lists which form controls can be set from outside, under which name and with which kind of
// value. The adjacent string pieces join into one JSON text, so each item but the last must end in
// a comma.
std::string GetTeacherReportRtdParams() {
  return R"({"items":[{"name":"Frame_Acc1","fname":"Acc","value":"IntVal"},)"
         R"({"name":"frm_cc","fname":"CostCenter","value":"IntVal"},)"
         R"({"name":"DFrom","fname":"From","value":"DateVal"},)"
         R"({"name":"DTo","fname":"To","value":"DateVal"},)"
         R"({"name":"frm_period","fname":"period","value":"IntVal"}]})";
}

// Reads the part of the arguments that does not depend on the ledger's own controls; fields not
// set here keep the defaults of TTeacherBookArgs until the caller fills them.
TTeacherBookArgs ReadTeacherSharedArgs(const TReportParams& p) {
  TTeacherBookArgs a;
  a.CurId = p.Int("Frm_Currency", 0);
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Period = p.Int("frm_period", 0);
  a.PastBalance = p.Bool("Ch_showPastBal", true);
  a.CostCentre = p.Int("frm_cc");
  a.Note = p.Text("ENote");
  a.NoteExclusion = p.Int("cb_notestate");
  a.Delegate = p.Int("frm_del");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.Branch = p.Int("Frm_bransh");
  a.BondNumber = p.Int("edt_bntid");
  a.LineRef = p.Text("edt_bnRid");
  a.RateType = p.Int("Cb_RateType");
  a.BondConditions = p.CustomFieldConditions("PageCustomFieldsSearch");
  a.LineConditions = p.CustomFieldConditions("PageCustomFieldsSearchBnDet");
  return a;
}

TTeacherBookArgs ReadTeacherArgs(Tu_session& session, const TReportParams& p, bool OneResult) {
  TTeacherBookArgs a = ReadTeacherSharedArgs(p);
  a.UserId = p.Int("frm_users");
  a.BillAccs = p.Int("cb_billaccs");
  a.Audit = p.Int("cb_audit_ledger", -1);
  // Posted and unposted become two flags, of which at most one is set; 0 or a missing value leaves
  // both off and shows all vouchers.
  const int status = p.Int("cb_status_ledger", -1);
  a.PostedOnly = status == 1;
  a.UnpostedOnly = status == 2;
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MultiSelect1");
  a.OpeningBond = p.Int("Ebondid");
  a.MovementKind = p.Int("Rb_movementkind");
  a.CounterAcc = p.Int("frm_AginstAcc");
  a.ReportCurOnly = p.Bool("ch_ShowSpecificCur");
  a.AllCurrencies = p.Bool("Ch_ShowAllCur");
  a.ValueFrom = p.Float("edt_frmVal");
  a.ValueTo = p.Float("edt_ToVal");
  a.BillClient = p.Int("Frm_BillClient");
  a.BillRef = p.Text("edt_r_id");
  a.BillNumber = p.Int("edt_billid");
  a.BillPayType = p.Int("Cb_BillPayType");
  a.Table = p.Int("Edt_Tbid");
  a.Waiter = p.Int("Frm_garson");
  a.BillDelegate = p.Int("Frm_billdel");
  a.Order = p.Int("cb_order");
  // Runs a query, so it is done only when the columns are wanted.
  if (a.AllCurrencies) a.Currencies = GetTeacherReportCurrencyList(session);
  a.OneResult = OneResult;
  a.AccountConditions = p.CustomFieldConditions("PageCustomFieldsAccount");
  a.AuditedBalance = p.Bool("GetAuditedBalance");
  a.GroupByCur = p.Bool("Ch_GroupbyCur");
  return a;
}

void DoTeacherReport(TReportRun& run) {
  // The arguments are read first because AuditedBalance also decides which totals the fill
  // collects.
  const TTeacherBookArgs a = ReadTeacherArgs(run.Session, TReportParams(run.Session, run.Json), run.OneResult);
  GetTeacherBookReport(run.Qry, run.Session, a, OpenWithFill(run, TeacherReportFill(run, a.AuditedBalance)));
}

}  // namespace quenda
