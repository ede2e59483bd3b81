// The paper notes (cheques, promissory notes) a client pays a bill with: each is checked as an
// operation of type 1 on the note before the bill is saved and, for an outgoing bill, booked
// as that operation when the bill is saved.
#include <string>

#include "bills/model/bill.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "session/base/session.h"
#include "vouchers/paper_operation.h"

namespace quenda {

namespace detail_bill_paper_payments {

constexpr int kPaymentOperation = 1;  // operation type 1: a note given as a payment

}  // namespace detail_bill_paper_payments

std::unique_ptr<TDC_GetPaper> TDc_bill::PaperNotePaymentOperation(const TPaymentType& payment) const {
  auto op = std::make_unique<TDC_GetPaper>(*Fsession, 0, detail_bill_paper_payments::kPaymentOperation, 0,
                                           payment.CardSn());
  op->SetClassExternalEvents(FDialogMsg);
  op->SetPaymentVal(payment.PayVal());
  op->SetAccID(ClientAccId());
  op->SetCcId(Fcc_id);
  return op;
}

bool TDc_bill::CheckPaperNotePayments() {
  TBillPayments& payments = *banklpayinfo_;
  for (int i = 0; i < payments.Count(); ++i)
    if (payments[i].pay_type() == -1 && !PaperNotePaymentOperation(payments[i])->CheckVaildData()) return false;
  return true;
}

void TDc_bill::BookPaperNotePayments(const std::string& ANote) {
  if (bill_type().BType_iO != -1) return;
  TBillPayments& payments = *banklpayinfo_;
  for (int i = payments.Count() - 1; i >= 0; --i) {
    if (payments[i].pay_type() != -1) continue;
    std::unique_ptr<TDC_GetPaper> op = PaperNotePaymentOperation(payments[i]);
    // The note is booked on the bill's own date, which the bill's checks have asked about.
    op->SetClassExternalEvents({});
    op->SetMaturityDate(FMovement_Date.DateOnly());
    op->SetClientAccId(ClientManipulateId());
    op->SetPn_OPNote(ANote);
    op->SetBill_id(bill_id);
    op->Save();
    payments.Delete(i);
  }
}

}  // namespace quenda
