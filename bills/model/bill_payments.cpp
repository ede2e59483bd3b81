/*
 * Holds the payments that settle a bill, converts each into the bill's currency and keeps their
 * total. An amount changes through SetPayVal, which calls back into the list's UpdateTotalPaid;
 * that recalculates TotalPaid and hands it to the bill if the list is bound to one. A bound list
 * asks the bill for currency, rate and total, while a free one uses its own fields. Payments
 * without a currency of their own read the list's stored fields in both cases, so SetCur has to
 * keep those current. Set a payment's currency and rate before its amount, because the amount
 * triggers the calculation.
 */
#include "bills/model/bill_payments.h"

#include <boost/json.hpp>

#include "common/json_util.h"
#include "common/numbers.h"
#include "common/text_util.h"
#include "bills/model/bill.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "helpers/numbers/number_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "vouchers/paper_note.h"

namespace quenda {

namespace detail_bill_payments {

constexpr int kCashTypeId = 1;  // paytype 1 is cash, kind 0

// Both the type id and the kind must match. GetTotalCash and the detail caption test the kind
// alone, so they also take in other types of kind 0.
bool IsCash(const TPaymentType& p) { return p.pay_typeid() == kCashTypeId && p.pay_type() == 0; }

}  // namespace detail_bill_payments

using detail_bill_payments::IsCash;

// ---- TPaymentType ---------------------------------------------------------------------------------

int TPaymentType::Curid() const { return FCurid != 0 ? FCurid : FParentBillPayments->FBillCurId; }

double TPaymentType::CurEqual() const {
  // The list's rate applies only when the payment has neither a rate nor a currency of its own. A
  // payment with its own currency and rate 0 answers 0.
  return FCurEqual != 0 || FCurid != 0 ? FCurEqual : FParentBillPayments->FBillCurEqual;
}

void TPaymentType::SetPayVal(double v) {
  // An unchanged amount returns before the total is recalculated, so a new currency or rate alone
  // does not reach TotalPaid through here.
  if (v == FPayVal) return;
  FPayVal = v;
  FParentBillPayments->UpdateTotalPaid();
}

void TPaymentType::Assgin(const TPaymentType& s) {
  Fpay_typeid = s.pay_typeid();
  Fpay_typename = s.pay_typename();
  Fpay_type = s.pay_type();
  FAcc_id = s.Acc_id();
  FCardSn = s.CardSn();
  FChargeAccid = s.ChargeAccid();
  FChargePer = s.ChargePer();
  FChargeLimit = s.ChargeLimit();
  FCurid = s.Curid();
  FCurEqual = s.CurEqual();
  FCurCode = s.CurCode();
  FCardExp = s.CardExp();
  FCardHolder = s.CardHolder();
  // The total is recalculated inside this call with the currency and rate copied above, so it has
  // to stay last.
  SetPayVal(s.PayVal());
}

// Currency and rate go out resolved, so a payment that followed its list is written with the
// list's values. The amount stays in the payment's own currency, unrounded.
boost::json::object TPaymentType::AsQuendaJson() const {
  boost::json::object o;
  o["pay_typeid"] = Fpay_typeid;
  o["pay_typename"] = Fpay_typename;
  o["pay_type"] = Fpay_type;
  o["CardSn"] = FCardSn;
  o["Curid"] = Curid();
  o["CurEqual"] = CurEqual();
  o["PayVal"] = FPayVal;
  o["Acc_id"] = FAcc_id;
  o["ChargeAccid"] = FChargeAccid;
  o["ChargePer"] = FChargePer;
  o["ChargeLimit"] = FChargeLimit;
  return o;
}

void TPaymentType::FromQuendaJson(const boost::json::object& p) {
  int32_t type_id = 0, kind = 0, cur = 0, acc = 0, charge_acc = 0;
  double value = 0, rate = 0, charge_per = 0, charge_limit = 0;
  std::string name, card;
  JsonGetInt(p, "pay_typeid", type_id);
  JsonGetInt(p, "pay_type", kind);
  JsonGetStr(p, "pay_typename", name);
  JsonGetFloat(p, "PayVal", value);
  JsonGetStr(p, "CardSn", card);
  JsonGetInt(p, "Curid", cur);
  JsonGetFloat(p, "CurEqual", rate);
  JsonGetInt(p, "Acc_id", acc);
  JsonGetInt(p, "ChargeAccid", charge_acc);
  JsonGetFloat(p, "ChargePer", charge_per);
  JsonGetFloat(p, "ChargeLimit", charge_limit);
  Fpay_typeid = type_id;
  Fpay_type = kind;
  Fpay_typename = name;
  // At this point the currency and rate are still the ones from before the load. The list's
  // FromQuendaJson calculates the total again once all fields are in place.
  SetPayVal(value);
  FCardSn = card;
  FCurid = cur;
  FCurEqual = rate;
  FAcc_id = acc;
  FChargeAccid = charge_acc;
  FChargePer = charge_per;
  FChargeLimit = charge_limit;
}

// ---- TBillPayments: list, currency and totals ------------------------------------------------------

TBillPayments::TBillPayments(Tu_session& session, TDc_bill* Bill) : Fsession(&session), FBill(Bill) { Clear(true); }

TBillPayments::~TBillPayments() {
  FBill = nullptr;  // the bill is going away with its payments: nothing to hand over
  items_.clear();
}

int TBillPayments::BillCurId() const { return FBill ? FBill->cur_id() : FBillCurId; }
double TBillPayments::BillCurEqual() const { return FBill ? FBill->Cur_Equal() : FBillCurEqual; }
double TBillPayments::BilTotal() const { return FBill ? FBill->BillTotal() : FBilTotal; }

double TBillPayments::RoundVal(double v) const { return BillRound(*Fsession, v, ftNormal); }

std::string TBillPayments::Fmt(double v) const {
  return Format_price_thousand(NumberOptionsOf(Fsession->Options()), ftNormal, v);
}

// With ClearBillInfo false the currency, rate and bill total stay for the next payments. The
// constructor runs this too, so binding a new list to a bill hands that bill a paid total of 0.
void TBillPayments::Clear(bool ClearBillInfo) {
  items_.clear();
  TotalPaid = 0;
  UpdateTotalPaid();
  if (ClearBillInfo) {
    FBillCurId = 0;
    FBillCurEqual = 0;
    FBilTotal = 0;
  }
}

void TBillPayments::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    items_.erase(items_.begin() + Index);
    UpdateTotalPaid();
  }
  // Runs for an index out of range as well, so the stored currency and rate are refreshed from the
  // bill either way.
  SetCur(BillCurId(), BillCurEqual());
}

// Recalculates TotalPaid but does not hand it to the bill, unlike UpdateTotalPaid.
void TBillPayments::SetCur(int ABillCurId, double ABillCurEqual) {
  FBillCurId = ABillCurId;
  FBillCurEqual = ABillCurEqual;
  TotalPaid = CalcTotalPaid(false);
}

void TBillPayments::UpdatCurEqual(int aCurId, double aCurEqual) {
  // Curid() resolves the fallback, so payments that follow the list's currency match too. With a
  // rate other than 0 they keep it from then on, even if the list's rate changes.
  for (auto& p : items_)
    if (p->Curid() == aCurId) p->FCurEqual = aCurEqual;
}

// Rates are units of the basic currency: 100 at rate 3 on a bill at rate 1.5 gives 100 * 3 / 1.5 =
// 200. In the bill's own currency the amount passes through untouched and both rates are ignored.
double TBillPayments::InBillCurrency(const TPaymentType& p) const {
  return p.Curid() == BillCurId() ? p.PayVal() : p.PayVal() * p.CurEqual() / NonZeroDivisor(BillCurEqual());
}

// Each converted amount is rounded before it is added, so the total equals the sum of the rounded
// parts. With two decimals, two payments of 3.333 give 3.33 + 3.33 = 6.66, not 6.67. The last
// rounding removes what binary addition leaves behind.
double TBillPayments::CalcTotalPaid(bool JustPositiveVal) const {
  double sum = 0;
  for (const auto& p : items_) {
    if (JustPositiveVal && p->PayVal() <= 0) continue;
    sum += RoundVal(InBillCurrency(*p));
  }
  return RoundVal(sum);
}

double TBillPayments::CalcTotalReturn() const {
  double sum = 0;
  for (const auto& p : items_)
    if (p->PayVal() < 0) sum += RoundVal(InBillCurrency(*p));
  return -sum;
}

// Changes TotalPaid only; the bill's own paid amount stays as it was.
double TBillPayments::ReCalcPtArrTotal() {
  double sum = 0;
  for (const auto& p : items_) sum += RoundVal(InBillCurrency(*p));
  TotalPaid = sum;
  return sum;
}

// Change given back counts as negative: 100 and -30 in the asked currency give 70. Only amounts
// converted from another currency are rounded.
double TBillPayments::GetTotalCash(int Curid, double CurEqual) const {
  double sum = 0;
  for (const auto& p : items_) {
    if (p->pay_type() != 0) continue;
    // A rate of 0 is the caller's fault; it is read as 1 rather than dividing by zero.
    sum += p->Curid() == Curid ? p->PayVal() : RoundVal(p->PayVal() * p->CurEqual() / NonZeroDivisor(CurEqual));
  }
  return sum;
}

void TBillPayments::UpdateTotalPaid() {
  TotalPaid = CalcTotalPaid(false);
  if (FBill) FBill->SetPaymentValField(TotalPaid);
}

// ---- adding payments ---------------------------------------------------------------------------------

int TBillPayments::GetIndexOfPayment(int pay_typeid, int pay_type, int Curid, bool IspositiveVal,
                                     bool checkPaymenetSign, const std::string& CardSn) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const TPaymentType& p = *items_[i];
    if (p.pay_typeid() != pay_typeid || p.pay_type() != pay_type || p.Curid() != Curid) continue;
    if (!CardSn.empty() && p.CardSn() != CardSn) continue;
    // An amount of 0 counts as not positive, so it matches a search for a negative one.
    if (checkPaymenetSign && (p.PayVal() > 0) != IspositiveVal) continue;
    return static_cast<int>(i);
  }
  return -1;
}

void TBillPayments::AddRecord(int pay_typeid, int pay_type, const std::string& pay_typename, int Acc_id,
                              const std::string& CardSn, int ChargeAccid, double ChargePer, double ChargeLimit,
                              int Curid, double CurEqual, const std::string& CurCode, TDateTime CardExp,
                              const std::string& CardHolder, double PayVal, bool SearchIfAlreadyAdded,
                              bool CheckPaymentSgin) {
  if (SearchIfAlreadyAdded) {
    const int at = GetIndexOfPayment(pay_typeid, pay_type, Curid, PayVal > 0, CheckPaymentSgin, CardSn);
    if (at >= 0) {
      TPaymentType& p = *items_[static_cast<size_t>(at)];
      // Only the amount grows. The entry keeps its first rate, account and charge terms, even if
      // the caller passed others.
      p.SetPayVal(p.PayVal() + PayVal);
      return;
    }
  }
  items_.push_back(std::make_unique<TPaymentType>(*this));
  TPaymentType& p = *items_.back();
  p.Fpay_typeid = pay_typeid;
  p.Fpay_type = pay_type;
  p.Fpay_typename = pay_typename;
  p.FAcc_id = Acc_id;
  p.FCardSn = CardSn;
  p.FChargeAccid = ChargeAccid;
  p.FChargePer = ChargePer;
  p.FChargeLimit = ChargeLimit;
  p.FCurid = Curid;
  p.FCurEqual = CurEqual;
  p.FCurCode = CurCode;
  p.FCardExp = CardExp;
  p.FCardHolder = CardHolder;
  p.SetPayVal(PayVal);
}

void TBillPayments::AddingCashPayment(int BillCurId_, double BillCurEqual_, const std::string& BillCurCode, double Pval,
                                      bool SearchIfAlreadyAdded, bool CheckPaymentSgin) {
  if (SearchIfAlreadyAdded) {
    // The empty card number matches any card, so cash is found by type, currency and, if asked,
    // sign.
    const int at = GetIndexOfPayment(detail_bill_payments::kCashTypeId, 0, BillCurId_, Pval > 0, CheckPaymentSgin, "");
    if (at >= 0) {
      TPaymentType& p = *items_[static_cast<size_t>(at)];
      p.SetPayVal(p.PayVal() + Pval);
      return;
    }
  }
  AddRecord(detail_bill_payments::kCashTypeId, 0, "Cash", 0, "", 0, 0, 0, BillCurId_, BillCurEqual_, BillCurCode,
            TDateTime(), "", Pval, false, false);
}

bool TBillPayments::AddingPayTypePayment(int APT_id, int BillCurId_, double BillCurEqual_,
                                         const std::string& BillCurCode, double Pval, const std::string& ACArdId,
                                         TDateTime AExp, const std::string& ACArdHolder) {
  auto q = Fsession->Connection().CreateQuery();
  Fsession->Functions()->BuildPayTypeListSql(q->SQL(), false, APT_id, false);
  q->Open();
  if (!q->IsEmpty()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    // Account and charge terms come from the configured type, currency and amount from the caller.
    // The search is off, so two payments by the same card stay two entries.
    AddRecord(F("pt_id").AsInteger(), F("pt_type").AsInteger(), F("pt_name").AsString(), F("pt_accid").AsInteger(),
              std::string(TrimView(ACArdId)), F("pt_chargeaccid").AsInteger(), F("pt_chargeper").AsFloat(),
              F("pt_chargelimit").AsFloat(), BillCurId_, BillCurEqual_, BillCurCode, AExp, ACArdHolder, Pval, false,
              false);
  }
  return false;
}

bool TBillPayments::AddPaymentToPt(int ABillCurId, double ABillCurEqual, const std::string& ABillCurCode,
                                   double APaymentVal) {
  // The list takes this currency before the tests below, so it changes even when the answer is
  // false.
  FBillCurId = ABillCurId;
  FBillCurEqual = ABillCurEqual;
  // A single payment in this currency keeps its type and takes the new amount, or is removed for
  // 0. Several payments, or one in another currency, are left alone and answer false.
  if (Count() == 1 && items_[0]->Curid() == ABillCurId) {
    if (APaymentVal != 0) items_[0]->SetPayVal(APaymentVal);
    else Clear(false);
    TotalPaid = APaymentVal;
    return true;
  }
  if (Count() > 0 || APaymentVal == 0) return false;
  TotalPaid = APaymentVal;
  AddingCashPayment(ABillCurId, ABillCurEqual, ABillCurCode, APaymentVal, false, false);
  return true;
}

bool TBillPayments::DecCashPaymentFromPtAt(int BillCurId_, double BillCurEqaul, double DecVal) {
  if (DecVal == 0) return true;
  if (Count() != 1 || !IsCash(*items_[0]) || items_[0]->Curid() != BillCurId_) return false;
  // The sign check keeps the change apart from the money received: cash 100 with DecVal 30 becomes
  // 100 and -30, total 70. A further call then finds two payments and answers false. The currency
  // text is a reference into the first payment, which stays valid during the append because the
  // vector holds pointers.
  AddingCashPayment(BillCurId_, BillCurEqaul, items_[0]->CurCode(), -DecVal, true, true);
  return true;
}

void TBillPayments::AfterCopy() {
  if (FBill) {
    // The bill adjusts first, so that the total handed over next includes what it changed.
    FBill->CorrectCashPtArrPayment();
    UpdateTotalPaid();
  }
}

// The copies belong to this list and report their amounts to it. ASource must be another list,
// since its items are walked while this one grows.
void TBillPayments::AppendCopies(const TBillPayments& ASource) {
  for (const auto& p : ASource.items_) {
    items_.push_back(std::make_unique<TPaymentType>(*this));
    items_.back()->Assgin(*p);
  }
}

void TBillPayments::Assgin(const TBillPayments& ASource) {
  Clear(false);
  AppendCopies(ASource);
  // Takes the source's total as it stands, replacing the one built up during copying. For a bound
  // list AfterCopy calculates it again.
  TotalPaid = ASource.TotalPaid;
  if (!FBill) {
    FBillCurId = ASource.BillCurId();
    FBillCurEqual = ASource.BillCurEqual();
    FBilTotal = ASource.BilTotal();
  }
  AfterCopy();
}

void TBillPayments::AddPayments(const TBillPayments& ASource) {
  // Read before copying, because each copied amount already raises TotalPaid. With 50 here and 30
  // copied it would stand at 80, and adding the source's 30 again would give 110.
  const double own = TotalPaid;
  AppendCopies(ASource);
  TotalPaid = own + ASource.TotalPaid;
  if (!FBill) {
    FBillCurId = ASource.BillCurId();
    FBillCurEqual = ASource.BillCurEqual();
    FBilTotal = ASource.BilTotal();
  }
  AfterCopy();
}

void TBillPayments::CompressPayments(double ABilTotal) {
  // Goes from the end so that a deletion does not shift entries still to be visited. Cash 100, a
  // card and cash -30 in one currency become cash 70 and the card.
  for (int i = Count() - 1; i > 0; --i) {
    if (i >= Count()) continue;
    TPaymentType& later = *items_[static_cast<size_t>(i)];
    if (!IsCash(later)) continue;
    for (int j = 0; j < i; ++j) {
      TPaymentType& earlier = *items_[static_cast<size_t>(j)];
      if (!IsCash(earlier) || earlier.Curid() != later.Curid()) continue;
      earlier.SetPayVal(earlier.PayVal() + later.PayVal());
      Delete(i);
      // After Delete the reference `later` no longer points to a payment, so the inner loop must
      // end here.
      break;
    }
  }
  if (Count() == 1 && IsCash(*items_[0]) && items_[0]->Curid() == BillCurId() && RoundVal(TotalPaid - ABilTotal) == 0)
    Clear(false);
}

// ---- questions ------------------------------------------------------------------------------------------

bool TBillPayments::CheckIfAccExists(int AccId) const {
  for (const auto& p : items_)
    if (p->Acc_id() == AccId) return true;
  return false;
}

bool TBillPayments::CheckPtChange(int BillCurId_) const {
  return items_.empty() || (items_.size() == 1 && items_[0]->Curid() == BillCurId_);
}

int TBillPayments::GetPtArrHavepaperNoteIndex() const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->pay_type() == -1) return static_cast<int>(i);
  return -1;
}

bool TBillPayments::checkPtArrPapers() const {
  const TBc_AccFunctions* acc = Fsession->AccFunctions();
  for (const auto& p : items_) {
    if (p->pay_type() != -1) continue;
    // Without account functions the remainder reads as 0, so a paper note with a positive rounded
    // amount fails the check.
    const double remain = acc ? acc->GetPaperNOteRemainValByPnNumber(p->CardSn()) : 0;
    if (remain < RoundVal(p->PayVal())) return false;
  }
  return true;
}

bool TBillPayments::ChecIfPtArrHavePointsPay() const {
  const int type = Fsession->Options().ClientPointpaytype;
  // A type of 0 or less means no points type is set; without this test, payments with type id 0
  // could match it.
  if (type <= 0) return false;
  for (const auto& p : items_)
    if (p->pay_typeid() == type) return true;
  return false;
}

double TBillPayments::PointsSum(bool per_point) const {
  const TBC_Options& o = Fsession->Options();
  if (o.ClientPointpaytype <= 0) return 0;
  double sum = 0;
  // The index is unsigned; comparing before the decrement ends the loop at 0 without wrapping
  // round.
  for (size_t i = items_.size(); i-- > 0;) {
    const TPaymentType& p = *items_[i];
    if (p.pay_typeid() != o.ClientPointpaytype) continue;
    // The rate brings the amount into the basic currency: 10 at rate 2 is worth 20, and at 0.5 per
    // point that is 40 points.
    double v = p.PayVal() * p.CurEqual();
    // A company without a point value has no points to count: 0 is read as 1.
    if (per_point) v /= NonZeroDivisor(o.PointPerOfGift);
    sum += RoundVal(v);
  }
  return sum;
}

double TBillPayments::GetPointsTotal() const { return PointsSum(true); }
double TBillPayments::GetPointsVal() const { return PointsSum(false); }

// ---- captions -------------------------------------------------------------------------------------------

std::string TBillPayments::GetPaymentTypeCap(bool CashBill) const { return BillTerm(*Fsession, CashBill ? 351 : 2135); }

std::string TBillPayments::GetPaymentCap(double DefVal) const {
  // Shows the money handed over, not the net total: 100 with -30 returned shows 100, while
  // TotalPaid is 70.
  return Fmt(items_.empty() ? DefVal : CalcTotalPaid(true));
}

std::string TBillPayments::GetRemainCap(double DefVal) const {
  if (items_.empty()) return Fmt(DefVal);
  std::string out;
  const TPaymentType* single = nullptr;
  int negatives = 0;
  for (const auto& p : items_) {
    if (p->PayVal() >= 0) continue;
    out += Fmt(-p->PayVal()) + " " + p->CurCode() + "\n";
    single = p.get();
    ++negatives;
  }
  if (!out.empty()) out.pop_back();
  // A single return in the bill's currency shows as a bare number; otherwise each return has its
  // own line with its currency. Payments without a return give an empty text.
  if (negatives == 1 && single->Curid() == BillCurId()) return Fmt(-single->PayVal());
  return out;
}

std::string TBillPayments::GetPaymentDetTypeCap(bool CashBill, bool GetPayments, bool GetReturn,
                                                const TBillPayments* AddtionalBillPayment) const {
  const bool more = AddtionalBillPayment && AddtionalBillPayment->Count() > 0;
  std::string out;
  // A cash bill paid only through the additional list shows that list alone.
  if (CashBill && items_.empty() && !more) out = BillTerm(*Fsession, 351);
  for (const auto& p : items_) {
    // An amount of 0 passes both filters and is listed whatever the flags say.
    if (p->PayVal() > 0 && !GetPayments) continue;
    if (p->PayVal() < 0 && !GetReturn) continue;
    switch (p->pay_type()) {
      case -1: out += p->pay_typename() + ":" + p->CardSn(); break;
      case 0: out += BillTerm(*Fsession, 351); break;
      case 1: out += p->pay_typename(); break;
      default: break;
    }
    out += " : " + Fmt(p->PayVal()) + " " + p->CurCode() + "\n";
  }
  if (more) {
    if (!out.empty()) out += "\n";
    // Passing no further list ends the recursion after one level.
    out += AddtionalBillPayment->GetPaymentDetTypeCap(CashBill, GetPayments, GetReturn, nullptr);
  }
  return out;
}

void TBillPayments::AddPaperNotePrintInfo(std::vector<std::string>& str, bool FOrDesgin) const {
  const int at = GetPtArrHavepaperNoteIndex();
  // For a design the lines are added even without a paper note, from a note that was never loaded.
  if (at < 0 && !FOrDesgin) return;
  TBC_PaperNote note(*Fsession);
  if (at >= 0 && !items_[static_cast<size_t>(at)]->CardSn().empty())
    note.LoadPaperByPnNummber(items_[static_cast<size_t>(at)]->CardSn());
  note.AddPrintPaperInfo(str);
}

// ---- JSON -----------------------------------------------------------------------------------------------

boost::json::array TBillPayments::AsQuendaJson() {
  boost::json::array out;
  for (const auto& p : items_) out.push_back(p->AsQuendaJson());
  // Writing JSON has a side effect on a bound list: the bill may adjust its cash payment, and the
  // total is handed over again.
  if (FBill) {
    FBill->CorrectCashPtArrPayment();
    UpdateTotalPaid();
  }
  return out;
}

void TBillPayments::FromQuendaJson(const boost::json::array& Param) {
  for (const boost::json::value& v : Param) {
    if (!v.is_object()) continue;
    items_.push_back(std::make_unique<TPaymentType>(*this));
    items_.back()->FromQuendaJson(v.as_object());
  }
  // Needed because each payment set its amount before its currency and rate were loaded.
  UpdateTotalPaid();
}

// FromQuendaJson does not read these three extra values, so they are lost on a round trip.
boost::json::object TPaymentType::ToJson() const {
  boost::json::object o = AsQuendaJson();
  o["CurCode"] = FCurCode;
  o["CardExp"] = FCardExp.Value();
  o["CardHolder"] = FCardHolder;
  return o;
}

}  // namespace quenda
