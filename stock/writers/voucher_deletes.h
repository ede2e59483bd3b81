// Deletes that reach vouchers and paper notes: one voucher, one paper note, the notes of a
// document, an installment plan with the vouchers made from it, and a payment condition with
// the voucher it generated. Vouchers and paper notes are objects of the voucher layer above
// this library; that layer registers how one voucher and one note are deleted and how a
// payment condition's own voucher is saved (SetVoucherSide).
//
// What callers may rely on:
// - Without a registered voucher side, DeleteBond and DeletePaperNote delete nothing and answer
//   false; the row deletes of the other routines still run.
// - Refusals of the voucher layer (an audited voucher, 901) pass through DeleteBond unchanged;
//   DeletePaperNote turns business errors into an ErrorMsg call and a false result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "session/base/host_callbacks.h"
#include "stock/writers/document_writers.h"

namespace quenda {

class Tu_session;

using TPaperRecycle = std::function<void()>;

// The callbacks a paper-note delete hands to the note.
struct TPaperNoteDeleteEvents {
  TErrorMsg ErrorMsg;
  TDialogMsg DialogMsg;
  TShowProgress ShowProgress;
  TIncProgress IncProgress;
  TCloseProgress CloseProgress;
};

// The voucher layer's part.
class TVoucherSide {
 public:
  virtual ~TVoucherSide() = default;
  // Loads the voucher header and deletes (or releases) it through the voucher object.
  virtual bool DeleteBond(Tu_session& session, int64_t id, bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                          const std::string& TransActionLogUuid, bool CheckPaymentdiscount) = 0;
  // Loads the note and deletes it through the note object (business errors raise).
  virtual bool DeletePaperNote(Tu_session& session, int64_t id, bool ForecDelete, bool DeletePaperBond,
                               const std::string& TransActionLogUuid, bool AddToPtpLog,
                               const TPaperRecycle& SendToRecycle, const TPaperNoteDeleteEvents& events) = 0;
  // Builds and saves the voucher of a payment condition of origin 3 (Bn_Orgin2 62); answers
  // its id.
  virtual int64_t SavePaymentConditionVoucher(Tu_session& session, int64_t pc_id, const TPaymentCondition& row,
                                              bool PrivateVoucher, const std::string& bn_uuid) = 0;
};
// Process-wide; none (the default) deletes no vouchers or notes.
void SetVoucherSide(TVoucherSide* side);

// False for id 0.
bool DeleteBond(Tu_session& session, int64_t id, bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                const std::string& TransActionLogUuid, bool CheckPaymentdiscount);
// False for id 0; a business error goes to events.ErrorMsg (when set) and gives false.
bool DeletePaperNote(Tu_session& session, int64_t id, bool ForecDelete, bool DeletePaperBond, bool withprogress,
                     const std::string& TransActionLogUuid, bool AddToPtpLog, const TPaperRecycle& SendToRecycle,
                     const TPaperNoteDeleteEvents& events = {});
// The notes of a document: only cash notes and notes in state 0 unless AllNotes. False for
// origin kind 0.
bool DeletePaperNotesByOrigin(Tu_session& session, int origin_kind, int64_t origin_id, bool AllNotes,
                              const std::function<void()>& OnBeforeDelete = {},
                              const TPaperNoteDeleteEvents& events = {});
// JustDetach only detaches the plan from its origin. Otherwise the vouchers made from its
// instalments are deleted after a yes to the question (term 4725), released without a
// question callback or after a no; then the plan goes. True.
bool DeleteInstallment(Tu_session& session, int64_t id, bool JustDetach, const TDialogMsg& DialogMsg = {});
// Saves the voucher of condition pc_id through the voucher side and records it in pc_Bnid
// (also when the voucher side fails, before its error goes on); nothing without a side.
void SavePaymentConditionVoucher(Tu_session& session, int64_t pc_id, const TPaymentCondition& row,
                                 const TPaymentConditionVoucher& voucher);
// Id 0 finds the condition by origin (false when there is none). A condition of origin 3
// loses its voucher and is journaled.
bool DeletePaymentCondition(Tu_session& session, int64_t id, int origin_kind, int64_t origin_id,
                            const std::string& TransActionLogUuid = "getnewuuid");

}  // namespace quenda
