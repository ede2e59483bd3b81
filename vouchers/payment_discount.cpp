// Fast-payment discounts: the tier of a payment condition a payment falls in, the discount it
// earns (less the share of the bill already returned), the discount voucher (origin 63) that
// books it, and the check that keeps a return from undoing a discount already granted.
#include <cmath>
#include <sstream>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "core/db/row_statement.h"
#include "vouchers/bond_relations.h"
#include "vouchers/journal_tags.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

using vouchers_detail::N;

// The whole-number entries of a tier list: separated by blanks, each optionally in '|'.
std::vector<int> TierEntries(const std::string& text) {
  // Reads "|30| |60|" and "30 60" alike as 30, 60. The length test keeps a lone '|' from being cut
  // as if it were a pair.
  std::vector<int> entries;
  std::istringstream in(text);
  for (std::string item; in >> item;) {
    if (item.size() >= 2 && item.front() == '|' && item.back() == '|') item = item.substr(1, item.size() - 2);
    entries.push_back(StrToIntSafe(item, 0));
  }
  return entries;
}

// The tier lists are matched by position and may differ in length. An entry past the end reads as
// 0, which the tier loop takes as "no discount of this kind".
int EntryAt(const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : 0; }

// The join of the vouchers related to `voucher` on the account.
std::string RelatedJoin(int voucher, int acc) {
  // A relation row may hold the voucher on either side, so the IF picks the other one: for voucher
  // 7, both (7,12) and (12,7) join voucher 12. The join does not limit rows to the voucher, since
  // an unrelated row (3,5) would join 3. Callers must therefore also filter on br_fbn_id or
  // br_sbn_id.
  return "inner join  bond_relations on   ((acc_bonds.bn_id=if(bond_relations.br_fbn_id=" + N(voucher) +
         ",bond_relations.br_sbn_id,bond_relations.br_fbn_id ))   and (bond_relations.br_accid=" + N(acc) + "))";
}

// Inner joins, so they also act as a filter: what remains are vouchers booked for a bill whose
// type works as a return. ReturnedPart and IsReturnBillVoucher share them to agree on what counts
// as a return.
std::string BillJoins() {
  return "inner join bill on (bill.bill_id=Bn_OrginId) and (Bn_Orgin2=" + N(kBnOriginBillPayment) +
         ")\ninner join bill_type on (bill_type_id=btype_id) and ( WorkasResturn='Y')";
}

// from_where lands after the join to the voucher lines, so it may bring further joins before its
// where. max() over no rows is NULL, which comes back as a default date.
TDateTime LatestLineDate(Tconnection& c, const std::string& from_where, int acc) {
  const Variant v = c.RunSelect("SELECT\n max(mm_date)\nFROM \n  acc_bonds\ninner join acc_moneymoves on(bn_id=mm_bn_id) "
                                "and mm_acc_id=" + N(acc) + "\n" + from_where,
                                Variant());
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

// One payment condition. days, pers and vals are parallel lists: index i in each describes the
// same tier.
struct TCondition {
  std::vector<int> days, pers, vals;
  int cur = 0;
  TDateTime date;
  int origin = 0, origin_id = 0;
};

bool ReadCondition(Tconnection& c, int Sbnid, TCondition& pc) {
  auto q = c.CreateQuery();
  q->SQL().Add("select pc_disdayscount");
  q->SQL().Add(",pc_disper");
  q->SQL().Add(",pc_disval");
  q->SQL().Add(",pc_Cur_id,pc_Cur_equal,pc_value,pc_Date");
  q->SQL().Add(",pc_Orgin,pc_Orginid");
  q->SQL().Add("from payment_conditions");
  q->SQL().Add("where ");
  q->SQL().Add(" pc_bnid=" + N(Sbnid));
  q->SQL().Add("and pc_disdayscount!='' ");
  q->Open();
  if (q->IsEmpty()) return false;
  pc.days = TierEntries(q->FieldByName("pc_disdayscount").AsString());
  pc.pers = TierEntries(q->FieldByName("pc_disper").AsString());
  pc.vals = TierEntries(q->FieldByName("pc_disval").AsString());
  pc.cur = q->FieldByName("pc_Cur_id").AsInteger();
  pc.date = q->FieldByName("pc_Date").AsDateTime();
  pc.origin = q->FieldByName("pc_Orgin").AsInteger();
  pc.origin_id = q->FieldByName("pc_Orginid").AsInteger();
  return true;
}

// What of voucher Sbnid was already returned by return bills, in currency cur at rate.
double ReturnedPart(Tu_session& s, int Sbnid, int acc, int cur, double rate) {
  const std::string D = N(vouchers_detail::Fn(s).GetRoundPriceDigits());
  SqlLines sql;
  sql.Add("SELECT");
  // Each relation is converted and rounded before summing, and abs makes the side it was booked on
  // irrelevant.
  sql.Add(" sum(abs((round(" +
          TDc_AccFunctions::CorrectMMValForCurrency(cur, rate, "bond_relations.br_value", true, "currency_bulletin",
                                                    true, "bond_relations.br_Cur_equal", "br_Cur_id") +
          " ," + D + ")) )) as MM_Val");
  sql.Add("FROM ");
  sql.Add("  acc_bonds");
  sql.Add(BillJoins());
  sql.Add(RelatedJoin(Sbnid, acc));
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_bonds.bn_Date", N(cur));
  sql.Add("where bond_relations.br_fbn_id=" + N(Sbnid));
  sql.Add("or  bond_relations.br_sbn_id=" + N(Sbnid));
  return s.Connection().RunSelect(sql.Text(), Variant(0)).ToFloat(0);
}

bool IsReturnBillVoucher(Tconnection& c, int bn_id) {
  return !c.RunSelect("SELECT\n bn_id\nFROM \n  acc_bonds\n" + BillJoins() + "\nwhere bn_id=" + N(bn_id), Variant())
              .IsNull();
}

// Sbn_Val and d must already be in currency C at rate R, as CheckPaymentConditionDiscount leaves
// them. P dates the voucher and both of its lines.
void BuildDiscountVoucher(Tu_session& s, const TCondition& pc, int Fbnid, int Sbnid, double Sbn_Val, double d,
                          int C, double R, TDateTime P, TDateTime deadline, int acc, int client_acc,
                          TDC_BondList* ABondList) {
  Tconnection& c = s.Connection();
  const int discount_acc = s.Options().fastpayDiscount;
  std::string text;
  // For origin 2 the condition's origin id is a bill id, so the text can show the bill's type name
  // and number. For other origins the id itself is shown.
  if (pc.origin == 2) {
    auto q = c.CreateQuery();
    q->SQL().Add("select " + vouchers_detail::LangField(s, "BType_Name", "BType_EName", "BType_Name") +
                 ",bill.bill_tid");
    q->SQL().Add(" FROM ");
    q->SQL().Add("   Bill ");
    q->SQL().Add("   INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID) ");
    q->SQL().Add("where bill.bill_id=" + N(pc.origin_id));
    q->Open();
    text = Term(s, 2933) + " (" + (q->IsEmpty() ? "" : q->FieldByName("BType_Name").AsString()) + ": " +
           (q->IsEmpty() ? "" : q->FieldByName("bill_tid").AsString()) + ")";
  } else {
    text = Term(s, 2933) + " (" + Term(s, 2934) + ": " + N(pc.origin_id) + ")";
  }
  auto q = c.CreateQuery();
  q->SQL().Add("select ");
  q->SQL().Add("acc_bonds.per_level");
  q->SQL().Add(",acc_bonds.bond_brid");
  q->SQL().Add(",sum(mm_val*acc_moneymoves.Cur_Equal) as val");
  q->SQL().Add(",Client_accid");
  q->SQL().Add("from acc_bonds ");
  q->SQL().Add("inner join acc_moneymoves on(bn_id=mm_bn_id)");
  q->SQL().Add("where Bn_Id=" + N(Fbnid));
  q->SQL().Add("and mm_acc_id=" + N(acc));
  if (s.Options().UseSameAccForClients) q->SQL().Add("And Client_accId= " + N(client_acc));
  // With the group by, a voucher without lines on the account gives no row instead of one row of
  // NULLs, so the IsEmpty test below is enough to fall back to zeros.
  q->SQL().Add("group by Bn_Id");
  q->Open();
  const bool paying = !q->IsEmpty();
  const int level = paying ? q->FieldByName("per_level").AsInteger() : 0;
  const int branch = paying ? q->FieldByName("bond_brid").AsInteger() : 0;
  const int paying_client = paying ? q->FieldByName("Client_accid").AsInteger() : 0;
  // The discount goes on the account in the same direction as the payment. If the payment's lines
  // sum to -980 and d is 20, the account gets -20 and the discount account +20, so the voucher
  // balances. A zero sum or no paying voucher counts as negative.
  const double sign = paying && q->FieldByName("val").AsFloat() > 0 ? 1 : -1;

  auto voucher = std::make_unique<TDC_Bond>(s, true);
  voucher->CheckPaymentdiscount = false;
  // The origin and Sbnid stored here are what GetBondTOtalCashDiscount searches by, so the two
  // must change together.
  voucher->Set_acc_bonds_Variables(0, kBnTypeGeneral, 0, P, text, Now(), s.user().UserID, C, R,
                                   kBnOriginFastPayDiscount, Sbnid, "", 0, level, branch, 0, "getnewuuid", 0, 0);
  TDc_Acc_moneymovesList& lines = *voucher->Acc_moneymovesList;
  lines.Add(acc, sign * d, 0, text, kMmTagExtraCostVat, C, R, paying_client, "N", 0, P, "0", discount_acc, level, 0,
            true, 0, 0);
  lines.Add(discount_acc, -sign * d, 0, text, 0, C, R, 0, "N", 0, P, "0", acc, level, 0, true, 0, 0);
  voucher->SpecialBondRelationList->Add(false, Sbnid, Sbn_Val - d, C, R, kBnOriginFastPayDiscount, Sbnid, 0, "",
                                        deadline, Sbn_Val, d, Sbn_Val - d, "", "", acc, client_acc, false, false);
  // With a list, the voucher is handed over unsaved and the list owns it; without one it is saved
  // here at once.
  if (ABondList != nullptr) {
    ABondList->push_back(std::move(voucher));
  } else {
    TDC_BondReleations::SaveDiscountBOnd(*voucher);
  }
}

}  // namespace

// Returns the discount earned, or 0. SharedVal is both input and output: it is rewritten only when
// a discount is granted and keeps the caller's value otherwise.
double TDC_BondReleations::CheckPaymentConditionDiscount(Tu_session& Session, int Fbnid, int Sbnid, double Sbn_Val,
                                                         int Fld_Cur_id, double Fld_Cur_Equal,
                                                         double SecondBn_RemainVal, double& SharedVal,
                                                         TDateTime Fbn_date, TDateTime Sbn_date, int fld_accid,
                                                         int fld_Client_accId, bool ABuildDiscountBn,
                                                         TDC_BondList* ABondList) {
  const int discount_acc = Session.Options().fastpayDiscount;
  if (Sbn_date.Value() == 0 || discount_acc == 0) return 0;
  Tconnection& c = Session.Connection();
  const TBc_Functions& fn = vouchers_detail::Fn(Session);
  // When a voucher is to be built, the caller's date is ignored and the payment date is looked up
  // from the booked lines below. A zero Fbn_date leads to the same lookup.
  TDateTime P = ABuildDiscountBn ? TDateTime() : Fbn_date;
  double V = SharedVal;
  TCondition pc;
  if (!ReadCondition(c, Sbnid, pc)) return 0;
  int C = Fld_Cur_id;
  double R = Fld_Cur_Equal;
  // If the condition is in another currency, the amounts are multiplied by the rate and handled as
  // currency 1 at rate 1: 100 at 3.75 becomes 375. SharedVal itself stays in the field's currency;
  // V is the converted copy.
  if (pc.cur != Fld_Cur_id) {
    Sbn_Val *= R;
    SecondBn_RemainVal *= R;
    V *= R;
    C = 1;
    R = 1;
  }
  // Tiers are tried in stored order, without sorting, and the first one that carries a discount
  // and is still open decides the result. With 10 days at 5% and 30 days at 2%, a payment on day
  // 20 skips the first tier and earns 2%.
  for (size_t i = 0; i < pc.days.size(); ++i) {
    const int percent = EntryAt(pc.pers, i);
    // A percentage takes precedence; the fixed value is read only when the percentage is 0.
    const int fixed = percent == 0 ? EntryAt(pc.vals, i) : 0;
    if (percent == 0 && fixed == 0) continue;
    if (P.Value() == 0) {
      // The payment date is the latest line date among related vouchers not booked for a bill, or
      // the paying voucher's own date if that is later. A late instalment can therefore move the
      // payment to a later tier.
      P = LatestLineDate(c,
                         RelatedJoin(Sbnid, fld_accid) + "\nwhere (bond_relations.br_fbn_id=" + N(Sbnid) +
                             "\nor  bond_relations.br_sbn_id=" + N(Sbnid) + ")\nand (Bn_Orgin2!=" +
                             N(kBnOriginBillPayment) + ") ",
                         fld_accid);
      if (Fbnid != 0) {
        const TDateTime own = LatestLineDate(c, "where bn_id=" + N(Fbnid), fld_accid);
        if (own > P) P = own;
      }
    }
    const TDateTime deadline = pc.date.AddDays(pc.days[i]);
    // Whole days are compared, so the deadline day still counts: a condition of 1 March with 10
    // days accepts a payment on 11 March at 18:00.
    if (std::floor(deadline.Value()) < std::floor(P.Value())) continue;
    double d = percent != 0 ? fn.RoundVal(percent * Sbn_Val / 100, ftNormal) : fixed;
    if (d != 0 && pc.origin == 2) {
      double returned = ReturnedPart(Session, Sbnid, fld_accid, Fld_Cur_id, Fld_Cur_Equal);
      // If the paying voucher is itself a return bill, the amount now being shared counts as
      // returned too.
      if (Fbnid != 0 && IsReturnBillVoucher(c, Fbnid)) returned += SharedVal;
      // The discount shrinks in proportion to what was returned: 20 on 1000 with 250 returned
      // becomes 750 * 20 / 1000 = 15. The inner test avoids dividing by zero.
      if (returned != 0) d = fn.RoundVal((Sbn_Val - returned) * d / (Sbn_Val == 0 ? 1 : Sbn_Val), ftNormal);
    }
    // The discount is granted only if payment and discount together settle the remainder. With
    // 1000 remaining and d = 20, sharing 980 gives 0 and qualifies, while sharing 900 leaves 80
    // and does not. Rounding keeps tiny floating-point residues from deciding this.
    if (d != 0 && fn.RoundVal(std::fabs(SecondBn_RemainVal) - d - V, ftNormal) <= 0) {
      const double rest = std::fabs(SecondBn_RemainVal) - d;
      // The shared amount becomes the remainder less the discount, so sharing 1000 in that example
      // drops to 980. After a conversion it is divided by the rate to return to the field's
      // currency.
      SharedVal = C == Fld_Cur_id ? rest : fn.RoundVal(rest / Fld_Cur_Equal, ftNormal);
      if (ABuildDiscountBn)
        BuildDiscountVoucher(Session, pc, Fbnid, Sbnid, Sbn_Val, d, C, R, P, deadline, fld_accid, fld_Client_accId,
                             ABondList);
      return d;
    }
    // An open tier that is not settled ends the search; later tiers are not tried.
    return 0;
  }
  return 0;
}

void TDC_BondReleations::SaveDiscountBOnd(TDC_Bond& ABond) {
  ABond.SaveData(MyInsert, true, false, true, "getnewuuid", true, false, false, BEA_Default, false);
}

double TDC_BondReleations::GetBondTOtalCashDiscount(Tu_session& Session, int ABnId, TDateTime ADate) {
  if (ABnId <= 0) return 0;
  std::string sql = "select abs(MM_Val) from acc_moneymoves\ninner join acc_bonds on bn_id=mm_bn_id\nwhere Bn_Orgin2=" +
                    N(kBnOriginFastPayDiscount) + "\nand Bn_OrginId=" + N(ABnId) + "\nand MM_BD_ID=-1";
  // Without a date, discounts of any day match.
  if (ADate.Value() > 0) sql += "\nand mm_Date=" + SqlDateStr(ADate);
  return Session.Connection().RunSelect(sql, Variant(0)).ToFloat(0);
}

// Returns true when the return may go ahead. Missing data, such as an unknown bill, a zero value
// or no discount account, also allows it.
bool TDC_BondReleations::CheckAllowReturnBill(Tu_session& Session, int ABillId, int CurId, double CurEqual,
                                              double val, int Accid, TDateTime ABillIdDAte, int AReturnBillBondId) {
  if (ABillId <= 0 || Session.Options().fastpayDiscount == 0 || Accid == 0 || val == 0) return true;
  Tconnection& c = Session.Connection();
  auto q = c.CreateQuery();
  q->SQL().Add("select Movement_Date,Bill_Bonds_ID,Cur_Id,Cur_Equal,Total,Client_AccId from bill where bill_id=" +
               N(ABillId));
  q->Open();
  if (q->IsEmpty()) return true;
  const int voucher = q->FieldByName("Bill_Bonds_ID").AsInteger();
  const double total = q->FieldByName("Total").AsFloat();
  // Brings the bill total into CurId through both rates: 100 at 3.75 becomes 250 when CurEqual is
  // 1.5.
  const double value = q->FieldByName("Cur_Id").AsInteger() == CurId
                           ? total
                           : vouchers_detail::Fn(Session).RoundVal(
                                 total * q->FieldByName("Cur_Equal").AsFloat() / CurEqual, ftNormal);
  // A copy, because the call below may rewrite its SharedVal argument.
  double shared = val;
  // Used as a query only: no voucher is built. A remainder of 0 makes the settlement test pass for
  // a positive val, so the tier and its deadline decide.
  const double d = CheckPaymentConditionDiscount(Session, 0, voucher, value, CurId, CurEqual, 0, shared, ABillIdDAte,
                                                 q->FieldByName("Movement_Date").AsDateTime(), Accid,
                                                 q->FieldByName("Client_AccId").AsInteger(), false, nullptr);
  if (!(d > 0)) return true;
  // The highest br_id stands for the newest relation of the voucher on the account, and 0 means
  // there is none. not_bill leaves out partners booked for a bill, so that what remains are other
  // vouchers such as payments.
  auto latest_relation = [&](int bn, bool not_bill) {
    SqlLines sql;
    sql.Add("SELECT");
    sql.Add("max(br_id)");
    sql.Add("from");
    sql.Add("  acc_bonds");
    sql.Add(RelatedJoin(bn, Accid));
    sql.Add("where (bond_relations.br_fbn_id=" + N(bn));
    sql.Add("or  bond_relations.br_sbn_id=" + N(bn) + ")");
    if (not_bill) sql.Add("and Bn_Orgin2!=" + N(kBnOriginBillPayment));
    return c.RunSelect(sql.Text(), Variant(0)).ToInt64(0);
  };
  const int64_t t = latest_relation(voucher, true);
  if (!(t > 0)) return true;
  // A return without a voucher yet would come after the relation found above, so it is refused.
  if (AReturnBillBondId == 0) return false;
  // An existing return is allowed unless it has a relation newer than t. With t = 40, a newest
  // relation of 35 passes and 52 is refused; a return without relations gives 0 and passes.
  return !(latest_relation(AReturnBillBondId, false) > t);
}

}  // namespace quenda
