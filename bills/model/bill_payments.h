// TBillPayments: the payments that settle a bill (cash in several currencies, payment types
// such as cards, client points, paper notes), owned by the bill as `banklpayinfo`, with their
// total in the bill's currency. TPaymentType is one payment.
//
// Built so far: the list, its currency, adding and merging payments, loading the stored rows,
// the total and its hand-over to the bill as the cash paid. Writing the payment rows, the
// captions, the JSON and the journal lines come with the payment rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "agent/common/datetime.h"

namespace quenda {

class Tu_session;
class TDc_bill;
class TBillPayments;

class TPaymentType {
 public:
  explicit TPaymentType(TBillPayments& AParentBillPayments) : FParentBillPayments(&AParentBillPayments) {}

  int pay_typeid() const { return Fpay_typeid; }
  const std::string& pay_typename() const { return Fpay_typename; }
  int pay_type() const { return Fpay_type; }  // 0 cash kind, 1 a payment type, -1 a paper note
  int Acc_id() const { return FAcc_id; }
  void SetAcc_id(int v) { FAcc_id = v; }
  const std::string& CardSn() const { return FCardSn; }
  int Curid() const;         // the payment's currency, else the list's
  double CurEqual() const;   // its rate, else the list's
  double PayVal() const { return FPayVal; }
  // Stores a changed amount; the list's total follows.
  void SetPayVal(double v);

 private:
  friend class TBillPayments;
  TBillPayments* FParentBillPayments;
  int Fpay_typeid = 0;
  std::string Fpay_typename;
  int Fpay_type = 0;
  int FAcc_id = 0;
  std::string FCardSn;
  int FChargeAccid = 0;
  double FChargePer = 0, FChargeLimit = 0;
  int FCurid = 0;
  double FCurEqual = 0;
  std::string FCurCode;
  TDateTime FCardExp;
  std::string FCardHolder;
  double FPayVal = 0;
};

class TBillPayments {
 public:
  TBillPayments(Tu_session& session, TDc_bill* Bill);
  virtual ~TBillPayments();
  TBillPayments(const TBillPayments&) = delete;
  TBillPayments& operator=(const TBillPayments&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TPaymentType& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  void Clear(bool ClearBillInfo);
  void Delete(int Index);
  void SetCur(int ABillCurId, double ABillCurEqual);
  // The total paid, handed to the bill as its cash payment.
  void UpdateTotalPaid();
  double CalcTotalPaid(bool JustPositiveVal) const;
  // The first payment of that type, kind, currency and card (any card for an empty one), of
  // the same sign with checkPaymenetSign; -1 when none.
  int GetIndexOfPayment(int pay_typeid, int pay_type, int Curid, bool IspositiveVal, bool checkPaymenetSign,
                        const std::string& CardSn) const;
  void AddRecord(int pay_typeid, int pay_type, const std::string& pay_typename, int Acc_id, const std::string& CardSn,
                 int ChargeAccid, double ChargePer, double ChargeLimit, int Curid, double CurEqual,
                 const std::string& CurCode, TDateTime CardExp, const std::string& CardHolder, double PayVal,
                 bool SearchIfAlreadyAdded, bool CheckPaymentSgin);
  void AddingCashPayment(int BillCurId, double BillCurEqual, const std::string& BillCurCode, double Pval,
                         bool SearchIfAlreadyAdded, bool CheckPaymentSgin);
  bool ChecIfPtArrHavepaperNote() const;
  // Records a cash payment in the given currency (replacing the cash payment of that currency).
  bool AddPaymentToPt(int ABillCurId, double ABillCurEqual, const std::string& ABillCurCode, double APaymentVal);
  // The stored payment rows of a bill (none unless the bill has a cash payment).
  void LoadBillPayments(int ABill_id, int ABillCurId, double ABillCurEqual, const std::string& ABillCurCode,
                        double APaymentVal, bool AIsCashBill, double AbillVal, const std::string& ATbName);

  int BillCurId() const;
  double BillCurEqual() const;
  double BilTotal() const;

  double TotalPaid = 0;

 private:
  Tu_session* Fsession;
  TDc_bill* FBill;
  int FBillCurId = 0;
  double FBillCurEqual = 0;
  double FBilTotal = 0;
  std::vector<std::unique_ptr<TPaymentType>> items_;
};

}  // namespace quenda
