#include "bills/model/bill_payments.h"

#include "agent/common/numbers.h"
#include "bills/model/bill.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"

namespace quenda {

int TPaymentType::Curid() const { return FCurid != 0 ? FCurid : FParentBillPayments->BillCurId(); }

double TPaymentType::CurEqual() const {
  return FCurEqual != 0 || FCurid != 0 ? FCurEqual : FParentBillPayments->BillCurEqual();
}

void TPaymentType::SetPayVal(double v) {
  if (v == FPayVal) return;
  FPayVal = v;
  FParentBillPayments->UpdateTotalPaid();
}

TBillPayments::TBillPayments(Tu_session& session, TDc_bill* Bill) : Fsession(&session), FBill(Bill) { Clear(true); }

TBillPayments::~TBillPayments() {
  FBill = nullptr;  // the bill is going away with its payments: nothing to hand over
  items_.clear();
}

int TBillPayments::BillCurId() const { return FBill ? FBill->cur_id() : FBillCurId; }
double TBillPayments::BillCurEqual() const { return FBill ? FBill->Cur_Equal() : FBillCurEqual; }
double TBillPayments::BilTotal() const { return FBill ? FBill->BillTotal() : FBilTotal; }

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
  SetCur(BillCurId(), BillCurEqual());
}

void TBillPayments::SetCur(int ABillCurId, double ABillCurEqual) {
  FBillCurId = ABillCurId;
  FBillCurEqual = ABillCurEqual;
  TotalPaid = CalcTotalPaid(false);
}

double TBillPayments::CalcTotalPaid(bool JustPositiveVal) const {
  double sum = 0;
  for (const auto& p : items_) {
    if (JustPositiveVal && p->PayVal() <= 0) continue;
    const double v =
        p->Curid() == BillCurId() ? p->PayVal() : p->PayVal() * p->CurEqual() / NonZeroDivisor(BillCurEqual());
    sum += BillRound(*Fsession, v, ftNormal);
  }
  return BillRound(*Fsession, sum, ftNormal);
}

void TBillPayments::UpdateTotalPaid() {
  TotalPaid = CalcTotalPaid(false);
  if (FBill) FBill->SetPaymentValField(TotalPaid);
}

bool TBillPayments::ChecIfPtArrHavepaperNote() const {
  for (const auto& p : items_)
    if (p->pay_type() == -1) return true;
  return false;
}

int TBillPayments::GetIndexOfPayment(int pay_typeid, int pay_type, int Curid, bool IspositiveVal,
                                     bool checkPaymenetSign, const std::string& CardSn) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const TPaymentType& p = *items_[i];
    if (p.pay_typeid() != pay_typeid || p.pay_type() != pay_type || p.Curid() != Curid) continue;
    if (!CardSn.empty() && p.CardSn() != CardSn) continue;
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
    const int at = GetIndexOfPayment(1, 0, BillCurId_, Pval > 0, CheckPaymentSgin, "");
    if (at >= 0) {
      TPaymentType& p = *items_[static_cast<size_t>(at)];
      p.SetPayVal(p.PayVal() + Pval);
      return;
    }
  }
  AddRecord(1, 0, "Cash", 0, "", 0, 0, 0, BillCurId_, BillCurEqual_, BillCurCode, TDateTime(), "", Pval, false, false);
}

bool TBillPayments::AddPaymentToPt(int ABillCurId, double ABillCurEqual, const std::string& ABillCurCode,
                                   double APaymentVal) {
  FBillCurId = ABillCurId;
  FBillCurEqual = ABillCurEqual;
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

void TBillPayments::LoadBillPayments(int ABill_id, int ABillCurId, double ABillCurEqual, const std::string&,
                                     double APaymentVal, bool, double, const std::string& ATbName) {
  Clear(false);
  if (APaymentVal == 0 || ABill_id == 0) return;
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  for (const char* line : {"select ", "bp_val ", ",bp_curid ", ",bp_cur_equal ", ",bp_cardSn ",
                           ",bp_expdate as bp_expdate ", ",bp_cardowner ", ",bp_type ", ",bp_per ", ",bp_limit ",
                           ",bp_acc_id ", ",pt_name", ",pt_chargeaccid", ",pt_type", ",Cur_Name", "from"})
    s.Add(line);
  s.Add(ATbName);
  s.Add("inner join paytype on (paytype.pt_id=" + ATbName + ".bp_type)");
  s.Add("inner join currency on (currency.Cur_id=" + ATbName + ".bp_curid)");
  s.Add("where bp_bill_id=" + std::to_string(ABill_id));
  s.Add("order by bp_id");
  q->Open();
  TotalPaid = APaymentVal;
  FBillCurId = ABillCurId;
  FBillCurEqual = ABillCurEqual;
  for (; !q->Eof(); q->Next()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    AddRecord(F("bp_type").AsInteger(), F("pt_type").AsInteger(), F("pt_name").AsString(), F("bp_acc_id").AsInteger(),
              F("bp_cardSn").AsString(), F("pt_chargeaccid").AsInteger(), F("bp_per").AsFloat(),
              F("bp_limit").AsFloat(), F("bp_curid").AsInteger(), F("bp_cur_equal").AsFloat(),
              F("Cur_Name").AsString(), F("bp_expdate").AsDateTime(), F("bp_cardowner").AsString(),
              F("bp_val").AsFloat(), false, false);
  }
}

}  // namespace quenda
