// The bill business object: construction, the save entry, the values it answers plug-ins and
// the small rules the save path and other callers ask.
#include "bills/rules/bc_bill.h"

#include "bills/model/bill_detail.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/model/payment_condition.h"
#include "bills/rules/bill_save_p.h"
#include "core/db/my_connection.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/ptp_launcher.h"

namespace quenda {

// Takes a bill from a caller's save request to InsUpBill and holds the rules that can stop it on
// the way. SaveData may first group the lines, then check them, and writes only if the checks
// pass. Refusals in the rules here go through Refuse, which marks the bill and shows the text with
// its code. Plug-ins read the bill by value name through the function DllValues returns.
// TBillTransaction opens a READ COMMITTED scope and remembers whether it is the outermost one.
TBillTransaction::TBillTransaction(Tconnection& c) {
  // Read before the scope opens, because afterwards the depth could not tell whether a caller
  // already had a transaction running.
  outermost_ = c.get_my_connection()->Transaction().depth == 0;
  scope_.emplace(c, "READ COMMITTED");
}

TBC_bill::TBC_bill(Tu_session& session, int BType_ID, bool LoadBillDefaults, TShowStorListFunc ShowStorListFunc,
                   bool AUsePos_bill)
    : TDc_bill(session, BType_ID, LoadBillDefaults, std::move(ShowStorListFunc), AUsePos_bill) {}

TBC_bill::~TBC_bill() = default;

void TBC_bill::Refuse(const std::string& text, int code) const {
  // Set before ShowException, so the refusal is recorded even if control does not come back from
  // that call.
  FRefused = true;
  ShowException(text, code);
}

void TBC_bill::RefuseTerm(int term, int code) const { Refuse(TermText(term), code); }

std::unique_ptr<TBC_bill> TBC_bill::NewBillLikeThis(int BType_ID) const {
  auto b = std::make_unique<TBC_bill>(Session(), BType_ID, true, TShowStorListFunc{}, FUsePos_bill);
  // The progress handlers capture this bill, so the new bill must not report progress after this
  // one is destroyed.
  b->SetClassExternalEvents(
      FErrorMsg, FDialogMsg, {}, [this](const std::string& text, int parts) { DoShowProgress(text, parts); },
      [this](bool close) { DoIncProgress(close); }, [this] { DoCloseProgress(); }, {});
  return b;
}

void TBC_bill::AssignDeliveryStore(const TDc_bill_detail& from, TDc_bill_detail& to) {
  // The delivery store becomes the line's own store and the target store is passed back unchanged.
  // The source is read before the field is cleared, so both arguments may be the same line.
  to.SetOwnStores(from.bd_delvtostor, "", to.OwnToStor_Id(), to.ToStor_Name());
  to.bd_delvtostor = 0;
}

bool TBC_bill::SaveData(bool CheckDataVaildation, bool GroupSameData, bool SetAlterUser, bool GenerateNewBillTid,
                        bool ARetransFerBillDetails, bool ARetransFerBillPoints, bool AGenerateBond,
                        bool ACheckHAveItems, bool GenerateNewRid, bool AddToPtp) {
  TQueryCacheOn cache(Session().Connection());
  // Grouping comes before the checks so that they judge the lines as they will be written. The
  // lines stay grouped even if a check then refuses the save.
  if (GroupSameData) GroupSameBillDetails();
  if (CheckDataVaildation && !CheckData(true, AGenerateBond, ACheckHAveItems)) return false;
  return InsUpBill(AddToPtp, GenerateNewBillTid, SetAlterUser, ARetransFerBillDetails, false, false,
                   ARetransFerBillPoints, AGenerateBond, GenerateNewRid);
}

// Names are compared exactly, including case, and an unknown one gives DefVal. The requested type
// is ignored; savemode is 2 for an edit and 1 for a new bill.
Variant TBC_bill::SetDllVal(const std::string& ValueName, TValueType, const Variant& DefVal) const {
  if (ValueName == "param1") return bill_extref1;
  if (ValueName == "param2") return bill_extref2;
  if (ValueName == "billid") return bill_id;
  if (ValueName == "billtotal") return BillTotal();
  if (ValueName == "billdiscount") return BillDiscount();
  if (ValueName == "billadd") return BillAdd();
  if (ValueName == "guid") return bill_uuid;
  if (ValueName == "billtypeid") return Bill_Type_ID();
  if (ValueName == "savemode") return EditMode() ? 2 : 1;
  if (ValueName == "useposbill") return UsePos_bill() ? 1 : 0;
  if (ValueName == "penstotal") return BillDetialsTotal();
  if (ValueName == "branchid") return bill_brid();
  if (ValueName == "billtid") return bill_tid();
  if (ValueName == "curid") return cur_id();
  if (ValueName == "billdate") return Movement_Date().Value();
  if (ValueName == "billorigin") return Bill_Orgin;
  return DefVal;
}

TOnGetValue TBC_bill::DllValues() const {
  // The function captures this bill and reads it at each call, so it gives current values but must
  // not outlive the bill.
  return [this](const std::string& name, TValueType type, const Variant& def) { return SetDllVal(name, type, def); };
}

bool TBC_bill::CheckIfTbBillEditable() {
  // A bill under ReftransFer skips the question, and without a Ptp object nothing restricts the
  // table.
  if (ReftransFer) return true;
  TBc_Ptp* ptp = Session().Ptp();
  if (ptp && !ptp->CheckIfTableEditable("@Bill", Bill_Type_ID())) {
    RefuseTerm(3000, 1);
    return false;
  }
  return true;
}

bool TBC_bill::CheckVaildPaymentCondition() {
  if (!checkIfThereISPc(false)) return true;
  const int kind = PaymentCondition().pc_type;
  // Kind 1 needs a cash bill and kind 2 one that is not cash; other kinds, or no condition, pass.
  return !((kind == 1 && !pay_type()) || (kind == 2 && pay_type()));
}

bool TBC_bill::CheckPtArrValidation() {
  CorrectCashPtArrPayment();
  const TBc_Functions& f = *Session().Functions();
  // A cash bill has no remaining value of its own: what its payments leave open tells short
  // from over payment.
  if (banklpayinfo().TotalPaid != 0 && pay_type()) {
    // Both sides are rounded before subtracting, so fractions below the shown precision do not
    // count as a difference. A total of 100 with 90 paid leaves 10 and gives 4712; 110 paid gives
    // -10 and 4713.
    const double open = f.RoundVal(BillTotal(), ftNormal) - f.RoundVal(Payment_Val(), ftNormal);
    if (open > 0) RefuseTerm(4712, 1333);
    else if (open < 0) RefuseTerm(4713, 1334);
  }
  // Also covers a cash bill whose TotalPaid is 0 but whose payment value is set and differs from
  // the total.
  if (pay_type() && Payment_Val() != 0 && f.RoundVal(BillTotal(), ftNormal) != f.RoundVal(Payment_Val(), ftNormal))
    RefuseTerm(4714, 1335);
  return CheckPaperNotePayments();
}

bool TBC_bill::CheckIFBillEffectCost(Tu_session& session, int Fld_BtInout, bool Fld_BWorkAsReturn) {
  // An incoming bill counts unless it works as a return. An outgoing one counts only as a return
  // with ReturnBuyEffectCost on, so an ordinary outgoing bill never does.
  if (Fld_BtInout == 1 && !Fld_BWorkAsReturn) return true;
  return session.Options().ReturnBuyEffectCost && Fld_BtInout == -1 && Fld_BWorkAsReturn;
}

std::string TBC_bill::GetBillDescription() const {
  std::string s = TermText(4709) + " " + bill_type().BType_Name + TermText(4710) + std::to_string(bill_tid());
  if (!Notes().empty()) s += " (" + Notes() + ")";
  return s;
}

}  // namespace quenda
