/*
 * Produces a client's statement: movements, cash bills, bill lines and discounts merged into one
 * dated list with running balances. Builder writes the SQL as a chain of memory tables: raw rows,
 * the bills among them, their details, the merged list, then the select with balances. Record
 * types set in that SQL order the rows within a bill and steer how WriteStatement fills, colours
 * and totals them. The parts are merged by column position, so their column lists must stay in
 * step. The handler gathers session data first, because the fill may run on a worker.
 */
#include "reports/accounts/customer_statement_report.h"

#include <boost/json.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/mat_spec_sql.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_customer_statement {

// Compared with Bn_Orgin2 to tell which kind of document a voucher came from.
constexpr int kBillOrigin = 65, kPaperOrigin = 57, kCurrencyDiffOrigin = 56;

// True when the movement has the sign of BType_IO: -200 on a type with -1, or 200 on a type with
// 1. Such rows get record type 7 instead of 3, and the same description as the counter-row of a
// cash bill. A BType_IO of 0 matches neither case.
const char* const kDirection = "(MM_val<0 and BType_IO=-1) or (MM_val>0 and BType_IO=1)";
// A note outside a series has pn_mseries null or 0, and a row without a note has null from the
// left join; these count as no series.
const char* const kSeries = "(!isnull(pn_mseries) and pn_mseries!=0)";
constexpr int kBillCard = 2, kBillLineCard = 7;

// The position in the currency list is the suffix that links MM_Val0, madean0 and bal0 across
// query, header and fill.
std::string Suffix(size_t i) { return std::to_string(i); }

// The order of the merged list; `desc` for newest first (currency and line id stay ascending).
std::string OrderList(bool byCurrency, bool desc) {
  // Within one bill the record type gives the sequence: the bill (3 or 4), its lines (5),
  // discounts (6), counter-movements (7). Descending turns this into 7, 6, 5, 3, so the bill
  // stands below its details, while its lines keep their ascending ids.
  const std::string d = desc ? " desc" : "";
  return std::string(byCurrency ? "cur_id," : "") + "mm_Date" + d + ",MM_Bn_Id" + d + ",Bn_OriginId" + d +
         ",RecordType" + d + ",Bill_detail_id,MM_Id" + d;
}

// The item sections "Mat_Col1".."Mat_Col6" and the specification columns of a bill line, or their
// empty placeholders; every part of the merged list writes them in the same place.
void SectionAndSpecColumns(Tu_session& session, SqlLines& sql, bool line) {
  StorFunctions(session).addmatcolres(sql, true, false, !line, "Bill_detail");
  AddMatSpecSelectFieldsToSql(line && session.Options().EnabelMultiItemSpecification, session.lang_id(), sql, -1);
}

// The item columns of a row that is not a bill line.
void ItemPlaceholders(Tu_session& session, SqlLines& sql, const std::string& D, const std::string& V) {
  // D and V are SQL expressions, so plain text must arrive already quoted. The sequence mirrors
  // the item columns written by BillLines, with which these placeholders are merged by position.
  sql.Add("  ,0 as    process_material_id");
  sql.Add("  ," + D + " as    Mat_NAme");
  sql.Add("  ,'' as    Mat_Code");
  sql.Add("  ,'' as    Mat_Unit");
  sql.Add("  ,0.00 as  ItemPrice ");
  sql.Add("  ," + V + " as  ItemRowPrice ");
  sql.Add("  ,0.00 as  Amount ");
  for (const char* c : {",0 as Bill_detail_id", ",0.00 as MatDiscount", ",0.00 as bd_dicountper", ",0.00 as MatAdd",
                        ",0.00 as Mat_Gift", ",0.00 as m_length", ",0.00 as m_width", ",0.00 as m_height",
                        ",0.00 as m_count", ",0.00 as RowVat", ",0.00 as bd_vatper"})
    sql.Add(c);
  SectionAndSpecColumns(session, sql, false);
  sql.Add(",'' as m_sn");
}

// Holds the arguments with the period resolved and writes the whole statement script through
// Write. The parts share the rate, the digit settings and the mode flags that the constructor sets
// once. It keeps references to the session and the account helper, so both must outlive it.
class Builder {
 public:
  Builder(Tu_session& session, TCustomerStatementArgs a) : s_(session), a_(std::move(a)), acc_(AccFunctions(session)) {
    // The period can replace From and To, so it is resolved before from_ is built from the date.
    SessionPeriodToDates(s_, a_.Period, a_.From, a_.To);
    rate_ = acc_.GetCurEqual(a_.CurId, Now());
    digits_ = acc_.GetRoundPRiceExtraDigits();
    pdigits_ = std::to_string(Functions(s_).GetRoundPriceDigits());
    level_ = std::to_string(s_.user().per_level);
    // Opening balance (6), note series (10) and one row per voucher (13) fold several movements
    // into one row. The value columns then become sums, and Movements adds the group by they need.
    sumMode_ = a_.Has(6) || a_.Has(10) || a_.Has(13);
    // Decides how a cash bill appears: as two rows that cancel each other, or as one row kept out
    // of the balance.
    showCash_ = s_.Options().ShowMadeanDaenInCashBill;
    from_ = SqlDateStr(a_.From);
    LoadReportFields(s_, bills_, kBillCard);
    LoadReportFields(s_, lines_, kBillLineCard);
  }

  void Write(TReportScript& script) {
    SqlLines& sql = script.SQL();
    script.MemoryTable("ClientTransActions_TEMP");
    // The raw rows are wrapped in an outer select so that the filters below can use the final
    // Cc_ID and Del_id, which are aliases inside the union.
    sql.Add("select * from ( ");
    Movements(sql);
    if (a_.Has(4)) CashBills(sql);
    sql.Add(") as trasQry");
    if (a_.CostCentre || a_.Delegate) {
      sql.Add("where  MM_Id  !=-1");
      if (a_.CostCentre) sql.Add("and  Cc_ID  in " + acc_.Get_CCsons(a_.CostCentre));
      if (a_.Delegate) sql.Add("and  Del_id  = " + std::to_string(a_.Delegate));
    }
    sql.Add(");");
    const bool details = a_.Has(7), discounts = a_.Has(11);
    if (details || discounts) {
      // One row per bill, so that a bill with several movements does not get its lines or
      // discounts repeated. Both detail parts join this table, so it has to be filled from the
      // movements before them.
      script.MemoryTable("Bill_TEMP");
      sql.Add("select MM_Bn_Id,mm_audit,Bn_Orgin2,Bn_OriginId,mm_Date,Client_AccId,Cur_Id,Cur_Equal,MM_Id,MM_Acc_Id,con_id,"
              "Client_acc_Type,client_id ");
      sql.Add("from ClientTransActions_TEMP where Bn_Orgin2=" + std::to_string(kBillOrigin));
      sql.Add("group by Bn_OriginId");
      sql.Add(");");
      if (details) BillLines(script);
      if (discounts) BillDiscounts(script);
    }
    // select * unites the parts by position, not by name. A column added to Movements needs its
    // counterpart at the same place in CashBills and in the detail parts, or values land under the
    // wrong name.
    script.MemoryTable("Client_TEMP");
    sql.Add("select * from ClientTransActions_TEMP");
    if (details) sql.Add("union select * from BillDetails_TEMP");
    if (discounts) sql.Add("union select * from BillDetailsDiscount_TEMP");
    sql.Add("ORDER BY " + OrderList(a_.Has(12), false));
    sql.Add(");");
    FinalSelect(script);
  }

 private:
  // "   ,[sum](round(<value in the currency> ,digits)) as <name>".
  std::string ValueColumn(const std::string& converted, const std::string& name) const {
    return std::string("   ,") + (sumMode_ ? "sum" : "") + "(round(" + converted + " ," + digits_ + ")) as " + name;
  }
  std::string Bulletin(size_t i) const { return "currency_bulletin" + Suffix(i); }
  // The rate history of the report currency on the date; with rate type 1 it never matches, so
  // each line keeps its own stored rate.
  void ReportBulletinJoin(SqlLines& sql, const std::string& date) const {
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, date, std::to_string(a_.CurId), "currency_bulletin");
    if (a_.RateType == 1) sql.Add("and false");
  }
  void BulletinJoins(SqlLines& sql, const std::string& date) const {
    // One rate history serves the report currency and one aliased join each listed currency, so a
    // single row can show its value in several currencies.
    ReportBulletinJoin(sql, date);
    for (size_t i = 0; i < a_.Currencies.size(); ++i) {
      TDc_AccFunctions::AddCurrBulletinjoin(&sql, date, std::to_string(a_.Currencies[i].Cur_Id),
                                            "currency_bulletin " + Bulletin(i));
      if (a_.RateType == 1) sql.Add("and false");
    }
  }
  std::string Audit() const {
    return "  ,if(acc_moneymoves.mm_audit=1," + SqlQuotedStr(TermText(3901)) + "," + SqlQuotedStr(TermText(2424)) +
           " ) as mm_audit";
  }
  std::string Like() const { return SqlQuotedStr("%" + a_.Note + "%"); }
  std::string Lang(const std::string& ar, const std::string& en, const std::string& alias) const {
    return LangName(s_, ar, en, alias);
  }

  // The item placeholders described by D and the closing columns of a movement or cash-bill row.
  void MoveTail(SqlLines& sql, const std::string& D, const std::string& costCentre, const std::string& delegate) const {
    // Expects the caller's select to join bill, client_accs and acc_conformity, whose columns are
    // named here. costCentre and delegate are expressions too, because movements fall back from
    // one source to another and cash bills do not.
    ItemPlaceholders(s_, sql, D, "0.00");
    CustomColumns(sql, lines_, true);
    sql.Add(",con_id ");
    sql.Add(",Client_acc_Type ");
    sql.Add("," + costCentre + " as Cc_ID ");
    sql.Add("," + delegate + " as Del_id ");
    sql.Add("," + TDc_AccFunctions::CorrectFieldCurrency("bill.bill_vatval", "bill.cur_id", "bill.cur_equal", a_.CurId, rate_,
                                                        true, "currency_bulletin") +
            " as BillVat");
    sql.Add(",client_accs.client_id");
  }

  void Movements(SqlLines& sql) const {
    // Option 5 measures a paper note by pn_value-pn_remainval instead of its movement value: 1000
    // with a pn_remainval of 400 gives 600, while 1000 with a pn_remainval of 1000 gives 0 and is
    // dropped by the having clause at the end.
    const std::string X =
        a_.Has(5) ? "if(bn_type=1  and Bn_Orgin2=" + std::to_string(kPaperOrigin) +
                        ",round(pn_value-pn_remainval,4)*if(pn_InOut=0,-1,1),acc_moneymoves.MM_Val)"
                  : "acc_moneymoves.MM_Val";
    sql.Add("SELECT ");
    sql.Add("  acc_moneymoves.MM_Id");
    sql.Add("  ,acc_moneymoves.MM_Bn_Id");
    sql.Add("  ,acc_moneymoves.MM_Acc_Id");
    sql.Add(ValueColumn(TDc_AccFunctions::CorrectMMValForCurrency(a_.CurId, rate_, "MM_Val", true, "currency_bulletin", true),
                        "MM_Val"));
    // The currency columns stand between MM_Val and curval. CashBills and DetailHead repeat this
    // loop at the same place with the same two columns per currency.
    for (size_t i = 0; i < a_.Currencies.size(); ++i) {
      const TStatementCurrency& c = a_.Currencies[i];
      sql.Add(ValueColumn(TDc_AccFunctions::CorrectMMValForCurrency(c.Cur_Id, c.Cur_Equal, "MM_Val", true, Bulletin(i), true),
                          "MM_Val" + Suffix(i)));
      sql.Add("," + TDc_AccFunctions::CorrectFieldCurEqual("acc_moneymoves.cur_equal", true, Bulletin(i)) +
              " as cur_equal" + Suffix(i));
    }
    // With the movement's own currency and rate as the target, the amount stays in the currency it
    // was entered in.
    if (a_.Has(12))
      sql.Add(ValueColumn(TDc_AccFunctions::CorrectMMValForCurrency("acc_moneymoves.cur_id", "acc_moneymoves.cur_equal",
                                                                    "MM_Val", false, "", true),
                          "curval"));
    const std::string bill = std::to_string(kBillOrigin), paper = std::to_string(kPaperOrigin);
    // Record types: 1 before the start date, 3 for a bill's movement, 7 for a bill's movement that
    // meets kDirection, 2 for the rest. The date is tested first: with a start of 1 March, a
    // February bill is 1 and not 3.
    sql.Add(",if(mm_date<" + from_ + ",1,if(Bn_Orgin2=" + bill + ",if(" + kDirection + ",7,3),2)) as Recordtype");
    sql.Add("  ,if(bn_type=1  and Bn_Orgin2=" + paper + ",pnt_enternalnum,acc_moneymoves.mm_r_id)  as R_ID,");
    sql.Add("  abs(" + X + ") as MM_CurVal,");
    const std::string note = TDc_Functions::GetBondNoteSQl(false);
    // With option 10 one row stands for a whole series, so its note shows the range of note
    // numbers, such as 101~112.
    sql.Add("  " + (a_.Has(10) ? "if(" + std::string(kSeries) + ",concat(min(pn_tid),'~',max(pn_tid))," + note + ")" : note) +
            " as MM_Note,");
    sql.Add("  acc_moneymoves.Cur_Id,");
    sql.Add("  acc_moneymoves.Cur_Equal,");
    sql.Add("  acc_moneymoves.m_amount,");
    sql.Add("  case acc_bonds.Bn_Orgin2");
    sql.Add("  when " + bill + " then bill.bill_tid");
    // A merged series shows its series number, since no single note number would fit the row.
    sql.Add("  when " + paper + " then " + (a_.Has(10) ? "if(pn_mseries>0,pn_mseries,pn_tid)" : "pn_tid"));
    sql.Add("  else Bn_Origin");
    sql.Add("  end as Bn_Origin_Tid");
    Functions(s_).GetBnOrginName(&sql, true, "Bn_OriginName");
    sql.Add("  ,Bn_OrginId as   Bn_OriginId,");
    sql.Add("  acc_moneymoves.mm_Date,");
    sql.Add("acc_moneymoves.Client_AccId");
    sql.Add("," + Lang("acc_account1.Acc_Name", "acc_account1.Acc_ename", "RAccName"));
    sql.Add(Audit());
    sql.Add(",Bn_Orgin2");
    sql.Add("  ," + Lang("acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
    // The maturity date of a paper note comes first; without one, the date of the bill's payment
    // condition is used.
    sql.Add(",ifnull(paper_note.pn_MaturityDate,pc_MaturityDate) as pn_MaturityDate");
    sql.Add(",currency.Cur_Code");
    sql.Add(",Acc_Bonds.bn_isposted");
    CustomColumns(sql, bills_, false);
    MoveTail(sql, "if(Bn_Orgin2=" + bill + " and (" + kDirection + ")," + SqlQuotedStr(TermText(2147)) + ",'')",
             "ifnull(bill.cc_id,MM_CC)", "ifnull(ifnull(paper_note.pn_delid,bill.Del_id),mm_delid)");
    sql.Add("FROM");
    sql.Add("   Acc_Bonds inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)");
    sql.Add("  inner join currency ON (currency.cur_id = acc_moneymoves.Cur_Id)");
    BulletinJoins(sql, "acc_moneymoves.mm_Date");
    sql.Add("  left outer join acc_account acc_account1 ON (acc_moneymoves.MM_RAcc_Id = acc_account1.Acc_Id)");
    sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=acc_moneymoves.mm_cc)");
    sql.Add("  left outer join paper_note ON " + TDc_AccFunctions::GetPaperJoinwithMMCondition("acc_bonds", "acc_moneymoves"));
    sql.Add("  left outer JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id");
    // The origin test is needed because Bn_OrginId holds ids of different kinds of documents, and
    // one of another kind could equal a bill's id.
    sql.Add("  left outer join bill ON (acc_bonds.Bn_Orgin2=" + bill + " and bill_id=Bn_OrginId)");
    sql.Add("  left outer JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
    // When clients share an account, the account condition alone would bring in the movements of
    // the others, so the inner join demands this client. Otherwise the left join adds the client's
    // data without dropping a movement.
    if (s_.Options().UseSameAccForClients && a_.Client)
      sql.Add("  inner join client_accs ON (client_accs.Client_accId=acc_moneymoves.Client_AccId) and  client_accs.client_id=" +
              std::to_string(a_.Client));
    else
      sql.Add("  left outer join client_accs ON (client_accs.Client_accId=acc_moneymoves.Client_AccId)");
    sql.Add("  left outer join acc_conformity ON (acc_conformity.con_bondid=acc_moneymoves.MM_Bn_Id and con_accid=mm_acc_id)");
    sql.Add("  left outer join payment_conditions ON (payment_conditions.pc_Orgin=2 and payment_conditions.pc_Orginid=bill.bill_id)");
    sql.Add("WHERE MM_Bn_ID > -1");
    sql.Add("AND MM_Acc_ID = " + std::to_string(a_.Acc));
    if (a_.Audit != -1) sql.Add("and acc_moneymoves.mm_audit=" + std::to_string(a_.Audit));
    // With neither flag set no condition is added and posted and unposted vouchers both stay in.
    if (a_.Posted) TDc_AccFunctions::AddPostedBnCondition(&sql);
    if (a_.Unposted) TDc_AccFunctions::AddUnPostedBnCondition(&sql);
    AddBranchConditions(s_, sql, "bond_brid", a_.Branch);
    // Lets a movement in through its own cost centre or through its bill's. Write then tests the
    // final Cc_ID, which prefers the bill's: a movement whose own centre matches while its bill
    // names a centre outside the filter passes here and is dropped there.
    if (a_.CostCentre) {
      const std::string sons = acc_.Get_CCsons(a_.CostCentre);
      sql.Add("AND  ");
      sql.Add("(");
      sql.Add("( MM_CC in " + sons + ")");
      sql.Add(" or ((Acc_Bonds.Bn_Orgin2=" + bill + ") and (bill.cc_id in " + sons + ")) ");
      sql.Add(")");
    }
    // The delegate can come from the movement, the bill or the paper note. As with the cost
    // centre, Write tests the one that ends up in the row, the note's before the bill's before the
    // movement's.
    if (a_.Delegate) {
      const std::string id = std::to_string(a_.Delegate);
      sql.Add("AND  ");
      sql.Add("(");
      sql.Add("( mm_delid = " + id + ")");
      sql.Add(" or ((Acc_Bonds.Bn_Orgin2=" + bill + ") and (bill.Del_id = " + id + ")) ");
      sql.Add(" or ((Acc_Bonds.Bn_Orgin2=" + paper + ") and (paper_note.pn_delid = " + id + ")) ");
      sql.Add(")");
    }
    // With option 6 the earlier movements stay in, and the group by folds them into the opening
    // row; without it they are cut off here.
    if (!a_.Has(6) && a_.From.Value() != 0) sql.Add("AND acc_moneymoves.mm_Date >= " + from_);
    if (a_.To.Value() != 0) sql.Add("AND acc_moneymoves.mm_Date <= " + SqlDateStr(a_.To));
    sql.Add("And acc_moneymoves.per_level<= " + level_ + " ");
    sql.Add(" And Acc_Bonds.per_level<= " + level_ + " ");
    if (a_.BondBound) sql.Add(" And Bn_Id > " + std::to_string(a_.BondBound));
    if (!a_.Note.empty()) {
      sql.Add("and");
      sql.Add("(");
      // The negation covers both notes, so with NoteState 1 a row that has the text in either of
      // them is left out.
      sql.Add(std::string(" ( ") + (a_.NoteState == 1 ? "not" : "") + "(Bn_Note  LIKE " + Like());
      sql.Add("or acc_moneymoves.MM_Note  LIKE " + Like() + "))");
      sql.Add(")");
    }
    sql.Add("And (not ((acc_moneymoves.MM_BD_ID= -57) and (acc_bonds.Bn_Orgin2=" + bill + ")))");
    if (!a_.Has(8)) sql.Add("And acc_moneymoves.client_accid= " + std::to_string(a_.SubAcc));
    // With currency columns on (option 1) the rows stay in, and FinalSelect applies the currency
    // test column by column instead.
    if (a_.Has(2) && !a_.Has(1)) sql.Add("And acc_moneymoves.Cur_Id= " + std::to_string(a_.CurId));
    Functions(s_).AddAccResourceFilter(a_.BondTypes, a_.BillTypes, &sql);
    TDc_AccFunctions::CorrectCurrency(a_.CurId, &sql);
    if (sumMode_) {
      // Movements before the start share key 0 and fold into one opening row; the others keep
      // their own id, or that of their voucher with option 13. Under option 10 a series has key 0
      // as well, and the two keys added below tell it apart: the opening row has (0,0,0), series
      // 12 of note type 3 has (0,3,12).
      sql.Add("group by if(mm_Date<" + from_ + (a_.Has(10) ? std::string(" or ") + kSeries + " " : "") + ",0," +
              (a_.Has(13) ? "bn_id" : "MM_Id") + " ) ");
      if (a_.Has(10)) sql.Add(",if(mm_Date<" + from_ + ",0,pn_type),if(mm_Date<" + from_ + ",0,pn_mseries)");
      // Gives one opening row per currency, which the separate balances by currency need.
      if (a_.Has(12)) sql.Add(",acc_moneymoves.Cur_Id");
    }
    if (a_.Has(5)) sql.Add("having MM_CurVal!=0");
  }

  // Adds the client's cash bills that were not booked to the client's account. The amounts come
  // from the bill itself, since the left joins may find no voucher line for it.
  void CashBills(SqlLines& sql) const {
    TBc_StorFunctions& stor = StorFunctions(s_);
    const std::string T = stor.CorrectBilltotalPrivilage(false, false, false, true, "bill");
    // With showCash_ each bill is doubled by the small table of 1 and -1: a bill of 500 gives 500
    // as type 4 and -500 as type 7, so both sides show and the balance ends where it was. Without
    // it there is a single row of type 4, which FinalSelect keeps out of the sums.
    const std::string isBill = showCash_ ? "*TblPapymenttbl.Isbill" : "";
    auto total = [&](const std::string& converted) { return ",round(" + converted + " ," + pdigits_ + ")" + isBill; };
    sql.Add("union");
    sql.Add("SELECT");
    sql.Add("ifnull(acc_moneymoves.MM_Id,0 ) as MM_Id");
    sql.Add(",ifnull(acc_moneymoves.MM_Bn_Id,0 ) as MM_Bn_Id");
    sql.Add("," + std::to_string(a_.Acc) + " as MM_Acc_Id");
    sql.Add(total(TDc_StorFunctions::CorrectBillValForCurrency(a_.CurId, rate_, T, "bill.cur_id", "bill.cur_equal",
                                                              "currency_bulletin")) +
            " as MM_Val ");
    for (size_t i = 0; i < a_.Currencies.size(); ++i) {
      const TStatementCurrency& c = a_.Currencies[i];
      sql.Add(total(TDc_StorFunctions::CorrectBillValForCurrency(c.Cur_Id, c.Cur_Equal, T, "bill.cur_id", "bill.cur_equal",
                                                                Bulletin(i))) +
              " as MM_Val" + Suffix(i));
      // The bill's own rate where the bulletin has none: a cash bill may have no voucher line.
      sql.Add("," + TDc_AccFunctions::CorrectFieldCurEqual("bill.cur_equal", true, Bulletin(i)) + " as cur_equal" + Suffix(i));
    }
    if (a_.Has(12))
      sql.Add(total(TDc_StorFunctions::CorrectBillValForCurrency("acc_moneymoves.cur_id", "acc_moneymoves.cur_equal", T,
                                                                "bill.cur_id", "bill.cur_equal", "")) +
              " as curval");
    sql.Add(showCash_ ? ",if(Isbill=1,4,7) as Recordtype" : ",4 as Recordtype");
    sql.Add(",Bill.R_ID");
    // In the bill's own currency, as a voucher line's value is in its own.
    sql.Add(",round(" + T + " ," + pdigits_ + ") as MM_CurVal ");
    // A MEMORY table takes no TEXT column: the notes (TEXT in the tables) go in as bounded texts.
    sql.Add(",left(bill.Notes,512) as MM_Note");
    sql.Add(",bill.Cur_Id");
    sql.Add(",bill.Cur_Equal");
    sql.Add(",ifnull(acc_moneymoves.m_amount,0) as m_amount");
    sql.Add(",bill_tid as Bn_Origin_Tid");
    sql.Add("," + Lang("BType_Name", "BType_EName", "Bn_OriginName"));
    sql.Add(",bill.bill_id as Bn_OriginId");
    sql.Add(",bill.Movement_Date as mm_Date");
    sql.Add(",bill.Client_AccId ");
    sql.Add("," + Lang("acc_account1.Acc_Name", "acc_account1.Acc_ename", "RAccName"));
    sql.Add(Audit());
    sql.Add("," + std::to_string(kBillOrigin) + " as Bn_Orgin2");
    sql.Add("  ," + Lang("acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
    sql.Add(",Cast(null as date) as pn_MaturityDate");
    sql.Add(",currency.Cur_Code");
    sql.Add(",ifnull(Acc_Bonds.bn_isposted,'Y') as bn_isposted");
    CustomColumns(sql, bills_, false);
    std::string D = "if(ifnull(acc_moneymoves.MM_Bn_Id,0)=0," + SqlQuotedStr(TermText(2989)) + "," +
                    SqlQuotedStr(TermText(3026)) + ")";
    if (showCash_) D = "if(Isbill=1," + D + "," + SqlQuotedStr(TermText(2147)) + ")";
    MoveTail(sql, D, "bill.cc_id", "bill.Del_id");
    sql.Add("FROM");
    sql.Add("  Bill");
    sql.Add("  INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
    sql.Add("  inner join currency ON (currency.cur_id = bill.Cur_Id)");
    BulletinJoins(sql, "bill.Movement_Date");
    sql.Add("  left outer join Acc_Bonds on (Bill.Bill_Bonds_ID=acc_bonds.bn_id)");
    // Picks the voucher line that represents the bill, by account when payment_val is 0 and by
    // mm_bd_id and sign otherwise. The tests belong in the join condition: moved to the where
    // clause, they would drop bills that have no such line.
    sql.Add("  left outer join acc_moneymoves on (MM_Bn_ID = Bn_ID and (");
    sql.Add("   (MM_Acc_Id=Bill_Madeen_Acc and (BType_iO in(-1,0)) and payment_val=0)");
    sql.Add("    or (MM_Acc_Id=BType_Daen_Acc and (BType_iO in(1)) and payment_val=0)");
    sql.Add("    or  (mm_val>0 and (BType_iO in(-1,0)) and payment_val!=0 and mm_bd_id=-52)");
    sql.Add("    or (mm_val<0 and (BType_iO in(1)) and payment_val!=0 and mm_bd_id=-52 )");
    sql.Add("))");
    sql.Add("  left outer join acc_account acc_account1 ON (acc_moneymoves.MM_RAcc_Id = acc_account1.Acc_Id)");
    sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=bill.cc_id)");
    sql.Add("  left outer join client_accs ON (client_accs.Client_accId=bill.Client_AccId)");
    sql.Add("  left outer join acc_conformity ON (acc_conformity.con_bondid=acc_moneymoves.MM_Bn_Id)");
    // The comma joins the two-row table without a condition, which is what doubles the bills. The
    // group by must then include Isbill, or the pair would collapse into one row.
    if (showCash_) sql.Add(",(select 1 as Isbill union select -1) as TblPapymenttbl");
    sql.Add("WHERE");
    sql.Add("  (Bill.Client_ID = " + std::to_string(a_.Client) + ") ");
    sql.Add(" And (bill_type.BType_Has_Bond = 1)  ");
    if (a_.From.Value() != 0) sql.Add("AND Movement_Date >=" + from_);
    if (a_.To.Value() != 0) sql.Add("AND Movement_Date <=" + SqlDateStr(a_.To));
    sql.Add("AND Pay_Type = \"Y\"");
    // A bill booked to the client's account on either side is already covered by Movements; listed
    // here as well it would count twice.
    sql.Add(" And (Bill.Bill_Madeen_Acc <> " + std::to_string(a_.Acc) + ")  ");
    sql.Add(" And (Bill.Bill_Dean_Acc <> " + std::to_string(a_.Acc) + ")  ");
    if (a_.Audit != -1) sql.Add("and acc_moneymoves.mm_audit=" + std::to_string(a_.Audit));
    if (!a_.Note.empty())
      sql.Add(std::string("AND ( ") + (a_.NoteState == 1 ? "not" : "") + "(bill.Notes  LIKE " + Like() + "))");
    if (a_.BondBound) sql.Add(" And Bill_Bonds_ID > " + std::to_string(a_.BondBound));
    if (!a_.Has(8)) sql.Add("And Bill.Client_accid= " + std::to_string(a_.SubAcc) + " ");
    // An absent or empty type list does not mean every type here: it restricts the select to type
    // -1.
    if (a_.BillTypes && !a_.BillTypes->empty())
      sql.Add("And bill_type.BType_ID in (" + IntsToCommaText(*a_.BillTypes) + ") ");
    else
      sql.Add("And bill_type.BType_ID = -1  ");
    if (a_.CostCentre) sql.Add("AND Bill.cc_id in " + acc_.Get_CCsons(a_.CostCentre));
    if (a_.Delegate) sql.Add("AND Bill.Del_id = " + std::to_string(a_.Delegate));
    if (a_.Has(2) && !a_.Has(1)) sql.Add("And Bill.Cur_Id= " + std::to_string(a_.CurId));
    Functions(s_).AddBranshBill(&sql);
    AddBranchConditions(s_, sql, "bill_brid", a_.Branch);
    stor.AddBillGeneralConDtions(&sql, true, "bill", false);
    sql.Add(showCash_ ? "group by bill_id,Isbill" : "group by bill_id");
  }

  // The columns every bill-detail row takes from the bill it belongs to, up to the item columns.
  void DetailHead(SqlLines& sql, int recordType, const std::string& note, const std::string& ccName) const {
    // The row repeats the date, voucher and bill id of its bill so that it sorts next to it. The
    // amount columns are 0, so a detail row leaves the running balances as they are.
    sql.Add("Bill_TEMP.MM_Id");
    sql.Add(",Bill_TEMP.MM_Bn_Id");
    sql.Add(",Bill_TEMP.MM_Acc_Id");
    sql.Add(",0 as MM_Val ");
    for (size_t i = 0; i < a_.Currencies.size(); ++i) {
      sql.Add(",0 as MM_Val" + Suffix(i));
      sql.Add(",'' as cur_equal" + Suffix(i));
    }
    if (a_.Has(12)) sql.Add(",0 as curval ");
    sql.Add("," + std::to_string(recordType) + " as Recordtype");
    sql.Add(",0 as R_ID");
    sql.Add(",0 as MM_CurVal ");
    sql.Add("," + note + " as MM_Note");
    sql.Add(",Bill_TEMP.Cur_Id");
    sql.Add(",Bill_TEMP.Cur_Equal");
    sql.Add(",0 as m_amount");
    sql.Add(",0 as Bn_Origin_Tid");
    sql.Add(",'' as Bn_OriginName");
    sql.Add(",Bill_TEMP.Bn_OriginId");
    sql.Add(",Bill_TEMP.mm_Date");
    sql.Add(",Bill_TEMP.Client_AccId ");
    sql.Add(",'' as RAccName ");
    sql.Add(" ,Bill_TEMP.mm_audit");
    sql.Add(",Bill_TEMP.Bn_Orgin2");
    sql.Add("  ," + ccName);
    sql.Add(",Cast(null as date) as pn_MaturityDate");
    sql.Add(",currency.Cur_Code");
    sql.Add(",'Y' as bn_isposted");
    CustomColumns(sql, bills_, false);
  }
  void DetailTail(SqlLines& sql) const {
    sql.Add(" ,Bill_TEMP.con_id");
    sql.Add(",Bill_TEMP.Client_acc_Type");
    // Cost centre and delegate can be 0 because Write has filtered on them before the details are
    // added.
    sql.Add(",0 as Cc_ID ");
    sql.Add(",0 as del_ID ");
    sql.Add(",0 as BillVat ");
    sql.Add(",Bill_TEMP.client_id ");
  }
  void DateBounds(SqlLines& sql, const std::string& column) const {
    if (a_.From.Value() != 0) sql.Add("AND " + column + " >=" + from_);
    if (a_.To.Value() != 0) sql.Add("AND " + column + " <=" + SqlDateStr(a_.To));
  }

  void BillLines(TReportScript& script) const {
    SqlLines& sql = script.SQL();
    const bool perItem = a_.Has(9);
    const std::string P = TDc_StorFunctions::CorrectBillValForCurrency(
        a_.CurId, rate_,
        s_.user().CorrectPricePrivilage(false, false, false, false, false, "units1.Ut_Equal", "bill_type", "Bill_detail"),
        "bill.cur_id", "bill.cur_equal", "currency_bulletin");
    // Dividing by the unit's factor gives the quantity in the line's own unit: an Amount of 24
    // with a ut_equal of 12 shows as 2. The gift quantity is converted the same way.
    const std::string amount = "(Bill_detail.Amount /  units1.ut_equal)";
    const std::string vat = TDc_AccFunctions::CorrectFieldCurrency(StorFunctions(s_).GetBillItemVat(false, false, "Bill_detail"),
                                                                   "bill.cur_id", "bill.cur_Equal", a_.CurId, rate_, true,
                                                                   "currency_bulletin");
    script.MemoryTable("BillDetails_TEMP");
    sql.Add("SELECT ");
    DetailHead(sql, 5, "left(bill_detail.Acc_Notes,512)", Lang("details_cc.CC_Name", "details_cc.CC_eName", "CC_Name"));
    sql.Add("      ,bill_detail.process_material_id");
    sql.Add("  ," + Lang("material.Material_aname", "material.Material_ename", "Mat_NAme"));
    sql.Add("      ,material.Material_Code as Mat_Code");
    sql.Add("      ,cast(if(isnull(calcut.CalcUt_Name),units1.ut_name,calcut.CalcUt_Name) as char(100))  as Mat_Unit");
    sql.Add("   ,round(" + P + " ," + digits_ + ") as ItemPrice ");
    // With option 9 equal items of a bill become one row. Each line is rounded before it is added,
    // so the total matches the sum of the lines when they are listed singly.
    if (perItem) {
      sql.Add("   ,sum(round(" + P + "*" + amount + " ," + digits_ + ")) as ItemRowPrice ");
      sql.Add(",sum(" + amount + ") as Amount");
    } else {
      sql.Add("   ,round(" + P + "*" + amount + " ," + digits_ + ") as ItemRowPrice ");
      sql.Add("," + amount + " as Amount");
    }
    for (const char* c : {",Bill_detail.Bill_detail_id", ",Bill_detail.MatDiscount", ",Bill_detail.bd_dicountper",
                          ",Bill_detail.MatAdd", ",(Bill_detail.Mat_Gift/  units1.ut_equal) as Mat_Gift",
                          ",Bill_detail.m_length", ",Bill_detail.m_width", ",Bill_detail.m_height", ",Bill_detail.m_count"})
      sql.Add(c);
    sql.Add(std::string("      ,") + (perItem ? "sum(round(" : "round(") + vat + "," + digits_ + (perItem ? "))" : ")") +
            " as RowVat");
    sql.Add(",Bill_detail.bd_vatper");
    SectionAndSpecColumns(s_, sql, true);
    sql.Add(",bill_detail.m_sn");
    CustomColumns(sql, lines_, false);
    DetailTail(sql);
    sql.Add("FROM");
    sql.Add("  Bill");
    sql.Add("  INNER JOIN Bill_TEMP ON ( Bill_TEMP.Bn_OriginId=bill.bill_id)");
    sql.Add("  INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
    sql.Add("  INNER JOIN bill_detail ON (Bill.Bill_ID = bill_detail.Bill_ID)");
    sql.Add("  inner join currency ON (currency.cur_id = bill.Cur_Id)");
    sql.Add("  INNER JOIN material ON (bill_detail.process_material_id = material.Material_id)");
    sql.Add("  INNER join units units1 on ((Bill_detail.unit_id = units1.Ut_Id)  )");
    // Joins just the report currency's history, since DetailHead writes zeros for the listed
    // currencies.
    ReportBulletinJoin(sql, "bill.Movement_Date");
    sql.Add("  left outer join calcut on (calcut.CalcUt_id=bill_detail.CalcUt_id)");
    AddMatSpecJoinsToSql(s_.Options().EnabelMultiItemSpecification, sql, "Bill_detail.bd_colorid", "Bill_detail.bd_sizeid",
                         "Bill_detail.bd_Sourceid", "Bill_detail.bd_percentid", -1);
    sql.Add("  left outer join acc_costcenter details_cc on (details_cc.cc_id=bill_detail.bd_ccid)");
    sql.Add(" where   (Bill_Detail.process_id = 0)");
    // The folded opening row can carry the id of a bill dated before the range; the bounds keep
    // the lines of that bill out.
    DateBounds(sql, "Movement_Date");
    // The line's own notes, which the row shows: the bill's notes are one text for all its lines,
    // so grouping by them would merge lines of different notes under one of those notes.
    if (perItem)
      sql.Add("group by bill.Bill_ID,bill_detail.process_material_id,bill_detail.Price,bill_detail.Acc_Notes,"
              "Bill_Detail.CalcUt_id,bill_detail.Expire_Date");
    sql.Add(");");
  }

  void BillDiscounts(TReportScript& script) const {
    SqlLines& sql = script.SQL();
    const bool perLine = a_.Has(3);
    const std::string M = TDc_AccFunctions::CorrectMMValForCurrency(a_.CurId, rate_, "acc_moneymoves.MM_Val", true,
                                                                    "currency_bulletin", false);
    // BType_iO turns the movement's sign relative to the bill type: -30 on a type with -1 becomes
    // 30, and on a type with 1 it stays -30.
    const std::string signedValue = "round(" + M + " *bill_type.BType_iO," + digits_ + ")";
    // With option 3 there is a row per movement, described by its account's name. Otherwise the
    // bill's movements are summed, and the sign of the sum picks one of two labels: -30 takes the
    // first, 0 or more the second.
    const std::string D =
        perLine ? AccountName()
                : "if(sum(" + signedValue + ")<0," + SqlQuotedStr(TermText(2781) + " " + TermText(124)) + "," +
                      SqlQuotedStr(TermText(2781) + " " + TermText(375)) + ")";
    script.MemoryTable("BillDetailsDiscount_TEMP");
    sql.Add("SELECT");
    DetailHead(sql, 6, "left(acc_moneymoves.MM_Note,512)", "'' as cc_name");
    ItemPlaceholders(s_, sql, D, std::string(perLine ? "" : "Sum") + "(" + signedValue + ")");
    CustomColumns(sql, lines_, true);
    DetailTail(sql);
    sql.Add("  from acc_moneymoves ");
    // The account is joined for its name alone, which the summed row does not show.
    if (perLine) sql.Add("   inner join acc_account on(acc_moneymoves.MM_Acc_Id = acc_account.acc_id)");
    sql.Add("  INNER JOIN Bill_TEMP ON (Bill_TEMP.MM_Bn_Id=acc_moneymoves.MM_Bn_Id)");
    sql.Add("  INNER JOIN bill ON (Bill.Bill_ID = Bill_TEMP.Bn_OriginId)");
    sql.Add("  INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
    sql.Add("  inner join currency ON (currency.cur_id = acc_moneymoves.Cur_Id)");
    ReportBulletinJoin(sql, "acc_moneymoves.mm_Date");
    sql.Add("where MM_BD_ID in (-50,-1)");
    sql.Add(" and mm_racc_autoset='Y' ");
    DateBounds(sql, "acc_moneymoves.mm_Date");
    if (!perLine) {
      // Movements of a bill that cancel out, such as 30 and -30, leave no row.
      sql.Add("group by  Bn_OriginId");
      sql.Add("having  ItemRowPrice!=0 ");
    }
    sql.Add(");");
  }
  // The account's name by language as a bare expression.
  std::string AccountName() const { return LangExpr(s_, "acc_account.Acc_Name", "acc_account.Acc_ename"); }

  void FinalSelect(TReportScript& script) const {
    SqlLines& sql = script.SQL();
    // Balances are accumulated oldest first in both cases. For newest first the finished rows are
    // stored in TempSort and then listed in reverse, so each keeps the balance reached after it:
    // 100 and then -40 give 100 and 60, and the 60 is listed on top.
    const bool desc = a_.Order == 1;
    const std::string order = OrderList(a_.Has(12), false);
    if (desc)
      script.MemoryTable("TempSort");
    else
      script.ResultHead();
    // Without showCash_ a cash bill has no counter-row, so counting it would raise the balance by
    // the whole bill. Type 4 is therefore excluded from the debit, credit and balance columns.
    const std::string R = showCash_ ? "" : " and (RecordType!=4)";
    const std::string C = a_.Has(2) ? "and (cur_id=" + std::to_string(a_.CurId) + ")" : "";
    const std::string noDiff = "(Bn_Orgin2<>" + std::to_string(kCurrencyDiffOrigin) + ")";
    sql.Add("select Client_TEMP.*");
    sql.Add("," + RunningSum(showCash_ ? "mm_val" : " if(RecordType!=4,mm_val,0)", order) + "  as bal");
    // A zero value meets both conditions and gives 0 on both sides. The credit keeps its minus
    // sign here; WriteStatement removes it.
    sql.Add(",if((MM_Val>=0) " + C + R + ",MM_Val,0) as madean");
    sql.Add(",if((MM_Val<=0) " + C + R + ",MM_Val,0) as daen");
    for (size_t i = 0; i < a_.Currencies.size(); ++i) {
      const std::string n = Suffix(i), v = "MM_Val" + n;
      // With option 2 a currency's columns count just the rows entered in that currency. Rows of
      // origin 56 count in the report currency's columns but not in those of the listed currencies
      // or the row's own currency.
      const std::string Ci = a_.Has(2) ? "and (cur_id=" + std::to_string(a_.Currencies[i].Cur_Id) + ")" : "";
      sql.Add(",if((" + v + ">=0) and " + noDiff + " " + Ci + R + "," + v + ",0) as madean" + n + " ");
      sql.Add(",if((" + v + "<=0) and " + noDiff + "  " + Ci + R + "," + v + ",0) as daen" + n);
      sql.Add("," + RunningSum("if(" + noDiff + "  " + Ci + R + "," + v + ",0)", order) + " as bal" + n);
    }
    if (a_.Has(12)) {
      sql.Add(",if((curval>=0) and " + noDiff + " ,curval,0) as madeancur");
      sql.Add(",if((curval<=0) and " + noDiff + "  ,curval*-1,0) as daencur");
      // The own-currency balance restarts with each currency, which the order keeps together.
      sql.Add("," + RunningSum("if(" + noDiff + "  ,curval,0)", order, "Cur_Id") + " as balcur");
    }
    sql.Add("FROM Client_TEMP");
    if (desc) {
      sql.Add(");");
      script.ResultHead();
      sql.Add("select *  FROM TempSort");
      sql.Add("ORDER BY " + OrderList(a_.Has(12), true));
    } else {
      sql.Add("ORDER BY " + order);
    }
    script.ResultTail();
  }

  // The bill and bill-line fields: every part of the merged list selects both in the same
  // places, with values where its row has the record and empty otherwise.
  void CustomColumns(SqlLines& sql, const TCustomFields& fields, bool empty) const {
    fields.AddFieldsToQuery(sql, false, "", true, "", true, false, empty, s_);
  }

  Tu_session& s_;
  // Loaded once and used by each part of the union, so that the parts select the same number of
  // custom columns in the same order.
  TCustomFields bills_, lines_;
  TCustomerStatementArgs a_;
  TBc_AccFunctions& acc_;
  double rate_ = 1;
  std::string digits_, pdigits_, level_, from_;
  bool sumMode_ = false, showCash_ = false;
};

}  // namespace detail_customer_statement

TStatementCurrencies GetStatmentCurrencies(Tu_session& session) {
  // Returns the currencies whose IsBasic is N. The fixed order by Cur_id matters, because header
  // and query may each load the list and a suffix must mean the same currency in both.
  auto q = session.Connection().CreateQuery();
  q->SQL().Add("select ");
  q->SQL().Add("Cur_id,Cur_Code,IsBasic,Cur_Equal");
  q->SQL().Add("from currency order by IsBasic,Cur_id");
  q->Open();
  TStatementCurrencies list;
  for (q->First(); !q->Eof(); q->Next())
    if (q->FieldByName("IsBasic").AsString() == "N")
      list.push_back({q->FieldByName("Cur_id").AsInteger(), q->FieldByName("Cur_Code").AsString(),
                      q->FieldByName("Cur_Equal").AsFloat()});
  return list;
}

void GetCustomerStatmentReport(TQuery& qry, Tu_session& session, const TCustomerStatementArgs& args, TReportOpen open) {
  detail_customer_statement::Builder builder(session, args);
  TReportScript script(qry, std::move(open));
  // Write assembles the statements; they are executed by Run as one script.
  builder.Write(script);
  script.Run();
}


namespace detail_customer_statement {

// Reads the submitted form directly, since the header can be requested without report arguments
// being built.
bool OptionOn(const TReportParams& p, int option) { return IntArrayContains(option, p.Ids("cb_show_options")); }

// Serves both the header request and the report itself, so that equal options give equal columns.
// The names are the keys WriteStatement puts into a row, and some differ from the query's: contra
// holds RAccName, gift holds Mat_Gift, and total holds ItemRowPrice on bill lines.
void DeclareColumns(Tu_session& session, bj::object& header, bool perCurrency, bool ownCurrency,
                    const TStatementCurrencies& currencies, const StrArray& sections) {
  using F = TColFilter;
  const TBC_Options& o = session.Options();
  AddReportColumn(header, {"rowstyle", 0, 1, false, 100, F::None, false}, "rowstyle");
  AddRefColumns(header, {"Client_Id", "MM_Acc_Id", "process_material_id", "MM_Bn_Id", "bn_isposted", "Bn_OriginId",
                         "Orgintid", "MM_Id", "Recordtype", "con_id"});
  AddReportColumns(header, {
      {"Client_acc_Type", 3008, 1},
      {"Bn_Origin_Tid", 151, 1, true, 5},
      {"Bn_OriginName", 251, 1, true, 5},
      {"R_ID", 107, 1},
      {"mm_Date", 24, 4, true, 5},
      {"madean", 79, 3, true, 5},
      {"daen", 81, 3, true, 5},
      {"bal", 82, 3, true, 5},
      {"Cur_Code", 135, 1, ownCurrency},
      {"MM_CurVal", 529, 3, false},
  });
  // The three columns of the row's own currency reuse the captions of the main ones, so a suffix
  // is added to tell them apart.
  if (ownCurrency) {
    const std::string own = " - " + TermText(2917);
    AddReportColumn(header, {"madeancur", 79, 3}, TermText(79) + own);
    AddReportColumn(header, {"daencur", 81, 3}, TermText(81) + own);
    AddReportColumn(header, {"balcur", 82, 3}, TermText(82) + own);
  }
  AddReportColumn(header, {"Mat_Code", 243, 1, false});
  AddReportColumn(header, {"description", 0, 1}, "------");
  for (int card : {kBillCard, kBillLineCard}) AddCustomFieldColumns(session, header, card, "center", true, true);
  for (size_t j = 0; j < sections.size(); ++j) {
    const std::string field = "Mat_Col" + std::to_string(j + 1);
    AddReportColumn(header, {field.c_str(), 0, 1, false, 100, F::Untyped}, sections[j]);
  }
  // The same session options reach WriteStatement through FillSpec and decide whether the matching
  // row values are written.
  const bool spec = o.EnabelMultiItemSpecification, measure = o.ISThereMeasurementUnit, vat = o.EnableVat;
  AddReportColumns(header, {
      {"m_sn", 248, 1},
      {"Mcolor", 556, 1, false, 100, F::Textbox, spec},
      {"Msize", 557, 1, false, 100, F::Textbox, spec},
      {"MSource", 253, 1, false, 100, F::Textbox, spec},
      {"MPercent", 558, 1, false, 100, F::Textbox, spec},
      {"m_length", 506, 1, false, 100, F::Textbox, measure},
      {"m_width", 508, 1, false, 100, F::Textbox, measure},
      {"m_height", 3011, 1, false, 100, F::Textbox, measure},
      {"m_count", 278, 1, false, 100, F::Textbox, measure},
      {"Amount", 128, 3},
      {"Mat_Unit", 501, 1},
      {"ItemPrice", 2782, 3},
      {"total", 123, 3},
  });
  AddReportColumn(header, {"discount", 613, 3, false}, TermText(613) + " %");
  AddReportColumn(header, {"discount2", 613, 3, false});
  AddReportColumn(header, {"extra", 5640, 3, false});
  AddReportColumn(header, {"extra2", 5640, 3, false}, TermText(5640) + " %");
  AddReportColumns(header, {
      {"gift", 3010, 3, false},
      {"bd_vatper", 2465, 3, false, 100, F::Textbox, vat},
      {"RowVat", 578, 3, false, 100, F::Textbox, vat},
      {"note", 105, 1, true, 5},
      {"contra", 1304, 1, false},
      {"cc", 43, 1, false, 100, F::Checked},
      {"pn_MaturityDate", 7547, 1, false},
      {"mm_audit", 2835, 1, false},
  });
  if (!perCurrency) return;
  for (size_t i = 0; i < currencies.size(); ++i) {
    const std::string n = Suffix(i), code = " " + currencies[i].Cur_Code;
    const std::string md = "madean" + n, dn = "daen" + n, bl = "bal" + n, ce = "Cur_equal" + n;
    AddReportColumn(header, {md.c_str(), 79, 3}, TermText(79) + code);
    AddReportColumn(header, {dn.c_str(), 81, 3}, TermText(81) + code);
    AddReportColumn(header, {bl.c_str(), 82, 3}, TermText(82) + code);
    AddReportColumn(header, {ce.c_str(), 276, 3});
  }
}

// One origin's sub-total of the statement.
struct OriginTotal {
  // The shown document name is the key, so origins with the same name share one total.
  std::string name;
  double sum = 0;
  int count = 0;
};

// Plain copies of what the fill needs from the session and the arguments, so that WriteStatement
// works without touching the session.
struct FillSpec {
  bool perCurrency = false, ownCurrency = false, showCash = false, vat = false, measure = false, spec = false;
  // These counts must fit the columns of the query: with two listed currencies the fill reads
  // madean0 and madean1, and a count of 3 would ask for a madean2 that was not selected.
  size_t currencies = 0, sections = 0;
  StrArray billFields, lineFields;  // the aliases of the custom fields
  double uncollected = 0;
};

// Makes one pass over the merged list, then adds a closing row, a total per document name and the
// footer totals. Rounding applies to the values written to a row, while the sums use the figures
// as read.
void WriteStatement(TQuery& q, bj::object& res, const TReportEnv& env, const FillSpec& s) {
  const bool round = env.ReportsRoundResults();
  double debit = 0, credit = 0, net = 0, check = 0;
  std::vector<OriginTotal> origins;
  bool any = false;
  for (q.First(); !q.Eof(); q.Next()) {
    any = true;
    bj::object& row = TJsonHelper::AddData(res);
    auto field = [&](const std::string& name) { return q.FieldByName(name).AsFloat(); };
    auto text = [&](const char* key, const char* name) { row[key] = q.FieldByName(name).AsString(); };
    auto num = [&](const std::string& key, double v) { row[key] = round ? env.RoundFloat(v, ftNormal) : v; };
    // A null date leaves its key out of the row instead of writing a made-up date.
    auto date = [&](const char* key, const char* name) {
      const TField& f = q.FieldByName(name);
      if (!f.IsNull()) row[key] = env.DateToStr(f.AsDateTime());
    };
    row["client_id"] = q.FieldByName("client_id").AsString();
    const std::string type = q.FieldByName("Recordtype").AsString();
    // The order of the tests matters: a con_id of 1 or more gives red bold even to a row whose
    // type has a colour of its own.
    if (q.FieldByName("con_id").AsFloat() >= 1)
      row["rowstyle"] = "color:red;font-style:bold";
    else if (type == "1" || type == "4")
      row["rowstyle"] = "color:red";
    else if (type == "3")
      row["rowstyle"] = "color:black;font-style:bold";
    else if (type == "7")
      row["rowstyle"] = "color:blue";
    else if (type == "5")
      row["rowstyle"] = "color:green";
    else
      row["rowstyle"] = "color:black";
    // The opening row stands for many vouchers, so the number, date and note of one of them would
    // mislead. It gets a title here and its amounts further down.
    if (type == "1") {
      row["Bn_OriginName"] = TermText(1689);
    } else if (type == "5") {
      for (const char* f : {"MM_Acc_Id", "MM_Id", "m_sn", "Bn_OriginId", "Cur_Code", "process_material_id", "Mat_Unit",
                            "Mat_Code"})
        text(f, f);
      text("note", "MM_Note");
      if (s.measure)
        for (const char* f : {"m_length", "m_width", "m_height", "m_count"}) text(f, f);
      if (s.vat) {
        num("bd_vatper", field("bd_vatper"));
        num("RowVat", field("RowVat"));
      }
      text("cc", "CC_Name");
      text("description", "Mat_NAme");
      num("Amount", field("Amount"));
      num("ItemPrice", field("ItemPrice"));
      num("gift", field("Mat_Gift"));
      const double value = field("ItemRowPrice");
      num("total", value);
      num("discount", field("bd_dicountper"));
      num("discount2", field("MatDiscount"));
      num("extra", field("MatAdd"));
      // An addition of 30 on a value of 200 gives 3000/200=15. A value of 0 is replaced by 1 to
      // keep the division defined.
      row["extra2"] = RoundToDigit(field("MatAdd") * 100 / (value == 0 ? 1 : value), -2, 2);
      for (size_t j = 1; j <= s.sections; ++j) {
        const std::string col = "Mat_Col" + std::to_string(j);
        row[col] = q.FieldByName(col).AsString();
      }
      if (s.spec)
        for (const char* f : {"Mcolor", "Msize", "MSource", "MPercent"}) text(f, f);
      for (const std::string& f : s.lineFields) row[f] = q.FieldByName(f).AsString();
    } else if (type == "6") {
      for (const char* f : {"MM_Acc_Id", "Bn_OriginId", "Cur_Code"}) text(f, f);
      text("description", "Mat_NAme");
      text("note", "MM_Note");
      num("total", field("ItemRowPrice"));
    } else {
      for (const char* f : {"MM_Bn_Id", "MM_Id", "Bn_OriginId", "Cur_Code", "MM_CurVal", "bn_isposted", "Client_acc_Type",
                            "Bn_OriginName", "R_ID", "Bn_Origin_Tid", "mm_audit", "con_id", "MM_Acc_Id"})
        text(f, f);
      text("Orgintid", "Bn_Origin_Tid");
      text("description", "Mat_NAme");
      text("contra", "RAccName");
      text("cc", "CC_Name");
      text("note", "MM_Note");
      date("pn_MaturityDate", "pn_MaturityDate");
      date("mm_Date", "mm_Date");
      if (s.vat) num("RowVat", field("BillVat"));
      // A movement that carries a quantity is shown like an item: 250 over a quantity of 5 gives a
      // price of 50. The test for more than 0 also guards the division.
      if (const double amount = field("m_amount"); amount > 0) {
        const double value = std::fabs(field("MM_Val"));
        num("Amount", amount);
        num("ItemPrice", value / amount);
        num("total", value);
      }
      // The bill's custom fields go on the bill's own row and are not repeated on its
      // counter-movement of type 7.
      if (type == "3" || type == "4")
        for (const std::string& f : s.billFields) row[f] = q.FieldByName(f).AsString();
    }
    // Types 5 and 6 explain a bill whose amount is already in its own row, so they take no part in
    // balances or totals.
    if (type != "5" && type != "6") {
      const double madean = std::fabs(field("madean")), daen = std::fabs(field("daen"));
      num("madean", madean);
      num("daen", daen);
      num("bal", field("bal"));
      for (size_t i = 0; i < s.currencies; ++i) {
        const std::string n = std::to_string(i);
        num("madean" + n, std::fabs(field("madean" + n)));
        num("daen" + n, std::fabs(field("daen" + n)));
        num("bal" + n, field("bal" + n));
        num("Cur_equal" + n, field("cur_equal" + n));
      }
      if (s.ownCurrency) {
        num("madeancur", std::fabs(field("madeancur")));
        num("daencur", std::fabs(field("daencur")));
        num("balcur", field("balcur"));
      }
      // Keeps the sums in line with the balance column of the query, which also leaves type 4 out
      // unless showCash is set.
      if (type != "4" || s.showCash) {
        // A positive value goes to debit, the rest to credit without the sign: 300 and -120 give
        // debit 300, credit 120 and net 180.
        const double v = field("MM_Val");
        (v > 0 ? debit : credit) += std::fabs(v);
        net += v;
        check += net;
      }
      // Taken from the row and not from the query, so that the opening balance is totalled under
      // its own title.
      const std::string origin = json::GetStr(row, "Bn_OriginName");
      auto it = std::find_if(origins.begin(), origins.end(), [&](const OriginTotal& t) { return t.name == origin; });
      // Adding an element can move the vector's storage, so the iterator returned by insert has to
      // replace the old one. New names go to the end, which lists the totals in order of first
      // appearance.
      if (it == origins.end()) it = origins.insert(origins.end(), OriginTotal{origin});
      // A cash bill left out of the balance has 0 on both sides here: it adds nothing to the sum
      // but still counts as one document.
      it->sum += madean - daen;
      ++it->count;
    }
    row["Recordtype"] = type;
  }
  if (any && check != 0) {
    bj::object& row = TJsonHelper::AddData(res);
    row["description"] = TermText(1130);
    // The query yields types 1 to 7; 8 marks the closing row added here.
    row["Recordtype"] = "8";
    row["madean"] = debit;
    row["daen"] = credit;
    row["bal"] = net;
  }
  for (const OriginTotal& t : origins) {
    bj::object& sec = TJsonHelper::AddsecData(res);
    sec["TypeName"] = t.name;
    sec["Val"] = t.sum;
    sec["Count"] = t.count;
  }
  json::EnsureArray(res, "totals");
  // The final balance takes the uncollected notes off the net: debit 1000, credit 600 and
  // uncollected 150 give 250.
  const std::pair<const char*, std::pair<int, double>> totals[] = {
      {"total", {82, net}},
      {"daen", {81, credit}},
      {"maden", {79, debit}},
      {"UNcollectedPn", {154, s.uncollected}},
      {"finalbalance", {155, debit - credit - s.uncollected}},
  };
  for (const auto& [name, t] : totals) TJsonHelper::AddTotal(res, name, TermText(t.first), env.Format(t.second, ftNormal));
}

}  // namespace detail_customer_statement

void GetCustomerStatmentReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  using namespace detail_customer_statement;
  // Options 1 and 12 add columns, so they are read from the form before the header can be
  // declared.
  const TReportParams p(session, form);
  DeclareColumns(session, header, OptionOn(p, 1), OptionOn(p, 12), GetStatmentCurrencies(session),
                 SectionNames(session));
}

void GetCustomerStatmentReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TBC_Options& o = session.Options();
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc_Client", .caption = 134, .level = 5, .mandatory = true, .tag = 9});
  f.Frame({.name = "Frm_CustGrp", .caption = 136, .visible = session.HostProgramId() == 0, .tag = 33});
  CurrencyFrame(f, 5);
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163});
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  f.Int({.name = "Ebondid", .caption = 180, .visible = false, .def = 0});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = o.AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.Combo({.name = "cb_dealingtype", .caption = 3008, .items = TermItems({{23, 0}, {1421, 1}, {3291, 2}}, 0)});
  f.EndGroup();
  f.Category("TabSheet2", 141);
  TypeListCombos(f);
  f.Category("tab_advanced", 143);
  // Makes an entry from a finished caption, for texts put together from several terms; TermItems
  // is given single term numbers.
  const auto item = [](int value, const std::string& caption, bool on) {
    TControlItem i;
    i.ItemValue = value;
    i.ItemName = caption;
    i.Itemselected = on;
    return i;
  };
  const std::string details = TermText(138) + " - ";
  // The first number of an entry is the option that Has() tests. The position in the list carries
  // no meaning, so entries can be moved but not renumbered.
  const TControlItems options = {
      item(1, TermText(144), false),         item(12, TermText(9427), o.SeperateAccsbyCur),
      item(2, TermText(145), false),         item(4, TermText(152), true),
      item(5, TermText(150), false),         item(6, TermText(137), true),
      item(7, details + TermText(502), true), item(11, details + TermText(372), true),
      item(3, TermText(146), false),         item(8, TermText(139), true),
      item(9, TermText(140), false),         item(13, TermText(196) + " " + TermText(273), false),
      item(10, TermText(8572), false),
  };
  f.MultiCombo({.name = "cb_show_options", .caption = 5550, .items = options, .selected = "", .style = 1});
  // In the handler 1 sets the posted flag and 2 the unposted flag; 0 sets neither and keeps both
  // kinds.
  f.Combo({.name = "cb_status_statment", .caption = 2594, .items = TermItems({{147, 0}, {4841, 1}, {4840, 2}})});
  f.Combo({.name = "cb_audit_statment", .caption = 2835, .items = TermItems({{147, -1}, {149, 1}, {148, 0}})});
  f.Int({.name = "edt_BnSerial", .caption = 151, .def = 0});
  NoteFilterGroup(f);
  f.Group("group_ratetype", 0, 4);
  f.Combo({.name = "Cb_RateType", .caption = 8158, .items = TermItems({{8160, 0}, {8159, 1}}, 0)});
  TControlItems order = TermItems({{106, 0}});
  order.push_back(item(1, TermText(5072) + " (" + TermText(106) + ")", false));
  f.Combo({.name = "cb_order", .caption = 486, .items = order});
  f.EndGroup();
}

void DoCustomerStatmentReport(TReportRun& run) {
  using namespace detail_customer_statement;
  Tu_session& session = run.Session;
  const TReportParams p(session, run.Json);
  TCustomerStatementArgs a;
  const int clientId = p.Int("Frame_Acc_Client", 1);
  {
    // The client's account; none (no rows) for an unknown client, one above the user's level or,
    // unless the request says otherwise, one without sub-accounts.
    auto q = session.Connection().CreateQuery();
    SqlLines& sql = q->SQL();
    sql.Add("SELECT client.Client_ID,client.Client_Acc_ID");
    sql.Add("FROM client");
    // The inner join is what leaves out a client without sub-accounts. It can return a row per
    // sub-account, but the two selected columns come from client and are the same in each, so
    // reading the first row is enough.
    if (p.Bool("Ch_withoutClientAccs", true))
      sql.Add("  INNER JOIN client_accs ON (client_accs.Client_Id = client.Client_ID)");
    sql.Add("where client.client_id=" + std::to_string(clientId));
    sql.Add("AND(client.per_level <= " + std::to_string(session.user().per_level) + " )");
    q->Open();
    if (!q->Eof()) {
      a.Acc = q->FieldByName("Client_Acc_ID").AsInteger();
      a.Client = q->FieldByName("Client_ID").AsInteger();
    }
  }
  // Numbers outside 1 to 13 are dropped, so the option set holds just the known items.
  for (int item : p.Ids("cb_show_options"))
    if (item >= 1 && item <= 13) a.Options.insert(item);
  // The size of this list sets the number of currency columns in the query; without option 1 it is
  // not loaded here.
  if (a.Has(1)) a.Currencies = GetStatmentCurrencies(session);
  const int status = p.Int("cb_status_statment", -1);
  a.Posted = status == 1;
  a.Unposted = status == 2;
  a.BillTypes = p.Ids("Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Period = p.Int("frm_period", 0);
  a.SubAcc = LookupExtraId(p, "Frame_Acc_Client");
  a.CostCentre = p.Int("Frm_cc");
  a.Branch = p.Int("frm_bransh");
  a.BondBound = p.Int("Ebondid");
  a.Delegate = p.Int("frm_del");
  // The value for no filter is -1, because 0 is an audit state that can be asked for.
  a.Audit = p.Int("cb_audit_statment", -1);
  a.Note = p.StrVal("ENote");
  a.NoteState = p.Int("cb_notestate");
  a.RateType = p.Int("Cb_RateType");
  a.Order = p.Int("cb_order");
  a.CurId = p.Int("Frm_Currency", 0);

  bj::object header;
  FillSpec spec;
  const StrArray sections = SectionNames(session);
  // The query has the columns Mat_Col1 to Mat_Col6, so the fill must not ask for a seventh.
  spec.sections = std::min<size_t>(sections.size(), 6);
  if (run.res) {
    // With option 1 the header takes the very list the query is built from, so that the suffixes
    // of captions and values agree.
    DeclareColumns(session, header, a.Has(1), a.Has(12), a.Has(1) ? a.Currencies : GetStatmentCurrencies(session),
                   sections);
    // The fill may run on a worker: everything it needs of the session is read here.
    TBc_AccFunctions& acc = AccFunctions(session);
    const int curId = p.Int("Frm_Currency", 1);
    // Depends on the client, currency, branch and end date, not on the other filters of the
    // statement such as cost centre or note text.
    spec.uncollected = acc.GetAccRemainPaperNote(acc.GetClientAccid(clientId), clientId, curId, a.Branch,
                                                 acc.GetCurrencyEqual(curId, TDateTime()), p.Date("DTo", TDateTime()));
  }
  // Loads the same two cards through the same helper as Builder, so that the aliases the fill
  // reads are columns of the query.
  for (const auto& [card, aliases] : {std::pair{kBillCard, &spec.billFields}, std::pair{kBillLineCard, &spec.lineFields}}) {
    TCustomFields fields;
    LoadReportFields(session, fields, card);
    *aliases = FieldAliases(fields);
  }
  spec.perCurrency = a.Has(1);
  spec.ownCurrency = a.Has(12);
  // Taken from the list handed to Builder, which keeps the fill's loop within the selected
  // columns.
  spec.currencies = a.Currencies.size();
  spec.showCash = session.Options().ShowMadeanDaenInCashBill;
  spec.vat = session.Options().EnableVat;
  spec.measure = session.Options().ISThereMeasurementUnit;
  spec.spec = session.Options().EnabelMultiItemSpecification;
  const TReportEnv env(session, run.Output);
  // The header is moved into the closure and env and spec are copied, so the fill owns its data
  // after the locals here are gone. The header is empty afterwards and must not be read below this
  // line.
  TFillPro fill = [header = std::move(header), env, spec](TQuery& qry, bj::object& res) {
    for (const auto& [key, value] : header) json::PutKey(res, key, value);
    WriteStatement(qry, res, env, spec);
  };
  GetCustomerStatmentReport(run.Qry, session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
