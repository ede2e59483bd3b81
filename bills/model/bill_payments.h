// TBillPayments: the payments that settle a bill (cash in several currencies, payment types
// such as cards, client points, paper notes), owned by the bill as `banklpayinfo` or free
// standing (the point of sale keeps lists of its own), with their total in the bill's
// currency. TPaymentType is one payment.
//
// What callers may rely on:
// - Every change of an amount, Clear, Delete and FromQuendaJson end in UpdateTotalPaid: a list
//   bound to a bill hands its total to the bill as the bill's cash paid (Payment_Val).
// - A payment without a currency of its own follows the list's currency and rate.
// - Amounts stay unrounded; totals round each converted amount to the price decimals.
// - Nothing here raises a business error; database errors pass through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "common/datetime.h"

namespace quenda {

class Tu_session;
class TDc_bill;
class TBillPayments;
class TBC_Bond;

class TPaymentType {
 public:
  explicit TPaymentType(TBillPayments& AParentBillPayments) : FParentBillPayments(&AParentBillPayments) {}

  // Copies every value through the source's properties (an empty currency becomes the source
  // list's), the amount last.
  void Assgin(const TPaymentType& ASource);
  boost::json::object AsQuendaJson() const;
  void FromQuendaJson(const boost::json::object& Param);

  // The JSON of AsQuendaJson with the currency text, card expiry and holder.
  boost::json::object ToJson() const;

  int pay_typeid() const { return Fpay_typeid; }
  const std::string& pay_typename() const { return Fpay_typename; }
  int pay_type() const { return Fpay_type; }  // 0 cash kind, 1 a payment type, -1 a paper note
  int Acc_id() const { return FAcc_id; }
  void SetAcc_id(int v) { FAcc_id = v; }
  const std::string& CardSn() const { return FCardSn; }
  int ChargeAccid() const { return FChargeAccid; }
  double ChargePer() const { return FChargePer; }
  double ChargeLimit() const { return FChargeLimit; }
  const std::string& CurCode() const { return FCurCode; }
  TDateTime CardExp() const { return FCardExp; }
  const std::string& CardHolder() const { return FCardHolder; }
  int Curid() const;        // the payment's currency, else the list's
  double CurEqual() const;  // its rate, else the list's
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

// What Generate_PtArrMoneyMoves needs of the bill and its voucher.
struct TPaymentMovesArgs {
  int INoutBill = -1;  // the bill type's direction: 1 incoming, -1 outgoing
  int CCid = 0;
  bool cost4client = false;
  TDateTime BillDate;
  std::string Bill_rid;
  int PackageAcc = 0;
  int Bill_PreLevel = 0;
  int CashAccid = 0;
  int ClientAccId = 0;
  bool IsCash = false;
};

// A rounding line of a bill's voucher: what amounts converted into the bill's currency and
// rounded to its price digits leave of a balance that holds in the basic currency.
struct TBillRemainderLine {
  double value = 0;  // 0: nothing to book
  int cur = 0;
  double rate = 0;
};
// The remainder `local` (in the basic currency) in the bill's currency `cur` at `rate` when that
// currency carries it to the price digits, else in the basic currency 1 at its rate 1: a cent
// of the basic currency is no whole cent of a currency worth three.
TBillRemainderLine BillRemainderLine(Tu_session& session, double local, int cur, double rate);

class TBillPayments {
 public:
  TBillPayments(Tu_session& session, TDc_bill* Bill);
  virtual ~TBillPayments();
  TBillPayments(const TBillPayments&) = delete;
  TBillPayments& operator=(const TBillPayments&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TPaymentType& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  void Clear(bool ClearBillInfo);
  // Removes the payment at Index (nothing beyond the end), then takes the bill's currency again.
  void Delete(int Index);
  void SetCur(int ABillCurId, double ABillCurEqual);
  // Every payment in currency aCurId takes aCurEqual as its own rate; totals stay.
  void UpdatCurEqual(int aCurId, double aCurEqual);
  // The total paid, handed to the bill as its cash payment.
  void UpdateTotalPaid();

  // ---- totals -----------------------------------------------------------------------------
  double CalcTotalPaid(bool JustPositiveVal) const;
  // The money returned to the client (the negative payments), as a positive number.
  double CalcTotalReturn() const;
  // The total without the final rounding, stored in TotalPaid.
  double ReCalcPtArrTotal();
  // The cash payments (kind 0) in currency Curid.
  double GetTotalCash(int Curid, double CurEqual) const;

  // ---- adding payments ----------------------------------------------------------------------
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
  // A payment of a configured payment type (never the client-points type); nothing when the
  // type is not found. Always false.
  bool AddingPayTypePayment(int APT_id, int BillCurId, double BillCurEqual, const std::string& BillCurCode,
                            double Pval, const std::string& ACArdId, TDateTime AExp, const std::string& ACArdHolder);
  // Records a cash payment in the given currency (replacing the cash payment of that currency).
  bool AddPaymentToPt(int ABillCurId, double ABillCurEqual, const std::string& ABillCurCode, double APaymentVal);
  // Change given back in cash, kept as a negative cash payment beside the single positive one.
  bool DecCashPaymentFromPtAt(int BillCurId, double BillCurEqaul, double DecVal);
  void Assgin(const TBillPayments& ASource);
  void AddPayments(const TBillPayments& ASource);
  // Merges the cash payments of one currency; a single cash payment in the bill's currency that
  // equals the bill total leaves no payment at all.
  void CompressPayments(double ABilTotal);

  // ---- questions on the payments ------------------------------------------------------------
  bool CheckIfAccExists(int AccId) const;
  // True for no payment, or one payment in the bill's currency.
  bool CheckPtChange(int BillCurId) const;
  int GetPtArrHavepaperNoteIndex() const;
  bool ChecIfPtArrHavepaperNote() const { return GetPtArrHavepaperNoteIndex() >= 0; }
  bool CheckIfPaymentHasPt() const { return ChecIfPtArrHavepaperNote(); }
  // False when a paper-note payment exceeds what its note still holds.
  bool checkPtArrPapers() const;
  bool ChecIfPtArrHavePointsPay() const;
  // The points payments in points, and their value in the basic currency.
  double GetPointsTotal() const;
  double GetPointsVal() const;

  // ---- captions ----------------------------------------------------------------------------
  std::string GetPaymentTypeCap(bool CashBill) const;
  std::string GetPaymentCap(double DefVal) const;
  std::string GetRemainCap(double DefVal) const;
  std::string GetPaymentDetTypeCap(bool CashBill, bool GetPayments, bool GetReturn,
                                   const TBillPayments* AddtionalBillPayment) const;
  // The print variables of the paper note paid with ("PaperNoteInfo"), as lines.
  void AddPaperNotePrintInfo(std::vector<std::string>& str, bool FOrDesgin) const;

  // ---- storage and journal lines -------------------------------------------------------------
  // The rows of bill_paymentsdet (Pmode 1 inserts only, any other mode replaces the bill's rows);
  // answers the id of the last row written, 0 for none.
  int insup_PtArr(int Pmode, int BillId, int BillCurId, double BillCurEqual);
  // The stored payment rows of a bill (none unless the bill has a cash payment).
  void LoadBillPayments(int ABill_id, int ABillCurId, double ABillCurEqual, const std::string& ABillCurCode,
                        double APaymentVal, bool AIsCashBill, double AbillVal, const std::string& ATbName);
  // The journal lines of the payments (payment -52, card charge -51, rounding -55) added to the
  // voucher being built; a payment without an account takes the cash account. The rounding line
  // takes what payments in other currencies leave against the paid total, so that the payment
  // lines balance the bill's paid line.
  void Generate_PtArrMoneyMoves(const TPaymentMovesArgs& a, TBC_Bond& BC_Bond);

  // ---- JSON --------------------------------------------------------------------------------
  boost::json::array AsQuendaJson();
  boost::json::array BillPaymentssAsJson() { return AsQuendaJson(); }
  // Appends one payment per element; existing payments stay.
  void FromQuendaJson(const boost::json::array& Param);

  int BillCurId() const;
  double BillCurEqual() const;
  double BilTotal() const;
  void SetBillCurId(int v) { FBillCurId = v; }
  void SetBillCurEqual(double v) { FBillCurEqual = v; }
  void SetBilTotal(double v) { FBilTotal = v; }

  double TotalPaid = 0;

 private:
  friend class TPaymentType;
  // A payment's amount in the bill's currency, unrounded.
  double InBillCurrency(const TPaymentType& p) const;
  double RoundVal(double v) const;
  std::string Fmt(double v) const;
  // The payments of the points type, from the last (value per point with `per_point`).
  double PointsSum(bool per_point) const;
  void AppendCopies(const TBillPayments& ASource);
  // After copying payments in: a bound list lines its cash payment up with the bill.
  void AfterCopy();

  Tu_session* Fsession;
  TDc_bill* FBill;
  int FBillCurId = 0;
  double FBillCurEqual = 0;
  double FBilTotal = 0;
  std::vector<std::unique_ptr<TPaymentType>> items_;
};

}  // namespace quenda
