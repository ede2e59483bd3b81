/*
 * Deletes vouchers, paper notes, installment plans and payment conditions, and saves a condition's
 * voucher. Work on a voucher or note is handed to the one registered TVoucherSide, while plan and
 * condition rows are removed by SQL here. Routines that remove both read the ids they need first,
 * then deal with the vouchers, and delete their own rows last, because those rows are what leads
 * to the vouchers. No transaction is opened here, so a caller that needs all or nothing must hold
 * one.
 */
#include "stock/writers/voucher_deletes.h"

#include <vector>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/session.h"
#include "stock/writers/journal.h"
#include "core/db/row_statement.h"

namespace quenda {
namespace {

// Returns a reference to the pointer so that SetVoucherSide can assign through it. The object is
// not owned: whoever registers it must keep it alive until it is replaced or reset to null.
TVoucherSide*& Side() {
  static TVoucherSide* side = nullptr;
  return side;
}

// Collects the first column of every row before returning, so callers can delete the rows behind
// the ids without disturbing an open query.
std::vector<int64_t> Ids(Tconnection& c, const std::string& sql) {
  auto q = c.CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  std::vector<int64_t> ids;
  for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsLargeInt());
  return ids;
}

}  // namespace

void SetVoucherSide(TVoucherSide* side) { Side() = side; }

bool DeleteBond(Tu_session& session, int64_t id, bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                const std::string& TransActionLogUuid, bool CheckPaymentdiscount) {
  if (id == 0 || Side() == nullptr) return false;
  return Side()->DeleteBond(session, id, JustRelease, ForeceDelete, AddToPtpLog, TransActionLogUuid,
                            CheckPaymentdiscount);
}

bool DeletePaperNote(Tu_session& session, int64_t id, bool ForecDelete, bool DeletePaperBond, bool withprogress,
                     const std::string& TransActionLogUuid, bool AddToPtpLog, const TPaperRecycle& SendToRecycle,
                     const TPaperNoteDeleteEvents& events) {
  if (id == 0 || Side() == nullptr) return false;
  // Only business errors are turned into a message and false; others, such as database errors,
  // still reach the caller.
  try {
    return Side()->DeletePaperNote(session, id, ForecDelete, DeletePaperBond, TransActionLogUuid, AddToPtpLog,
                                   SendToRecycle, events);
  } catch (const EAccountException& e) {
    if (events.ErrorMsg) events.ErrorMsg(e.Message());
    return false;
  }
}

bool DeletePaperNotesByOrigin(Tu_session& session, int origin_kind, int64_t origin_id, bool AllNotes,
                              const std::function<void()>& OnBeforeDelete, const TPaperNoteDeleteEvents& events) {
  if (origin_kind == 0) return false;
  std::string sql = "select pn_id from paper_note where pn_orgin=" + SqlInt(origin_kind) +
                    " and pn_orginid=" + SqlInt(origin_id);
  // The outer parentheses keep the "or" inside this document; without them, notes in state 0 of
  // every other document would match too.
  if (!AllNotes) sql += " and ((pn_iscache='Y') or (pn_stat=0))";
  // The list is fixed before OnBeforeDelete runs, so what the callback changes cannot alter which
  // notes are tried. The callback runs even when the list is empty.
  const std::vector<int64_t> notes = Ids(session.Connection(), sql);
  if (OnBeforeDelete) OnBeforeDelete();
  for (int64_t note : notes)
    DeletePaperNote(session, note, false, true, true, "getnewuuid", true, {}, events);
  return true;
}

bool DeleteInstallment(Tu_session& session, int64_t id, bool JustDetach, const TDialogMsg& DialogMsg) {
  Tconnection& c = session.Connection();
  std::vector<std::string> script;
  if (JustDetach) {
    script.push_back("update installment set Ins_Orgin=0,Ins_OrginId=0 where Ins_id= " + SqlInt(id) + " ;");
  } else {
    // The join goes through installment_details, so the vouchers must be found before the script
    // below removes those rows.
    const std::vector<int64_t> vouchers =
        Ids(c, "SELECT acc_bonds.Bn_Id FROM acc_bonds inner join installment_details on "
               "(installment_details.Ind_Id =acc_bonds.Bn_OrginId ) WHERE (acc_bonds.Bn_Orgin2 = 2) And "
               "( installment_details.Ind_Ins_Id=" + SqlInt(id) + ")");
    if (!vouchers.empty()) {
      // Stays false without a callback, and its negation is passed as JustRelease, so vouchers are
      // deleted only after an explicit yes.
      bool delete_them = false;
      if (DialogMsg)
        delete_them = DialogMsg(TermText(4725) + "  " + std::to_string(id) + TermText(4726) + "\u061F", false);
      for (int64_t voucher : vouchers) DeleteBond(session, voucher, !delete_them, false, true, "getnewuuid", true);
    }
    // The deletes are only queued here and run after the voucher loop; if a voucher refuses by
    // raising, the plan and its details are still in place.
    script.push_back("Delete from installment_details where Ind_Ins_id = " + SqlInt(id) + " ;");
    script.push_back("Delete from Installment where Ins_id = " + SqlInt(id) + " ;");
  }
  c.RunCommand(script);
  return true;
}

void SavePaymentConditionVoucher(Tu_session& session, int64_t pc_id, const TPaymentCondition& row,
                                 const TPaymentConditionVoucher& voucher) {
  if (Side() == nullptr) return;
  // Starts with the voucher already on the row, and link reads it by reference when called. With
  // pc_Bnid 40, a save answering 41 records 41, while a failing save writes 40 back before the
  // error goes on.
  int64_t voucher_id = row.pc_Bnid;
  auto link = [&] {
    session.Connection().RunCommand("update payment_conditions set pc_Bnid=" + SqlInt(voucher_id) +
                                    " where pc_id=" + SqlInt(pc_id));
  };
  try {
    voucher_id = Side()->SavePaymentConditionVoucher(session, pc_id, row, voucher.PrivateVoucher, voucher.bn_uuid);
  } catch (...) {
    link();
    throw;
  }
  link();
}

bool DeletePaymentCondition(Tu_session& session, int64_t id, int origin_kind, int64_t origin_id,
                            const std::string& TransActionLogUuid) {
  Tconnection& c = session.Connection();
  if (id == 0)
    id = c.RunSelect("select pc_id from payment_conditions where pc_Orgin=" + SqlInt(origin_kind) +
                         " and pc_Orginid=" + SqlInt(origin_id),
                     Variant(0))
             .ToInt64();
  if (id == 0) return false;
  auto q = c.CreateQuery();
  // Read before the row is deleted, since the voucher id and the uuid for the journal exist only
  // there. If the id has no row, origin becomes 0: no voucher is touched, nothing is journaled,
  // and the result is still true.
  q->SQL().Add("select pc_Orgin,pc_Bnid,pc_uuid from payment_conditions where pc_id=" + SqlInt(id));
  q->Open();
  const int origin = q->IsEmpty() ? 0 : q->FieldByName("pc_Orgin").AsInteger();
  const int64_t voucher = q->IsEmpty() ? 0 : q->FieldByName("pc_Bnid").AsLargeInt();
  const std::string uuid = q->IsEmpty() ? "" : q->FieldByName("pc_uuid").AsString();
  // The voucher goes first, so a refusal raised here leaves the condition and its link to the
  // voucher intact.
  if (origin == 3 && voucher != 0) DeleteBond(session, voucher, false, false, true, "getnewuuid", true);
  c.RunCommand("delete from payment_conditions where pc_id=" + SqlInt(id));
  if (origin == 3) LogPaymentConditionTransaction(session, id, MyDel, TransActionLogUuid, true, uuid);
  return true;
}

}  // namespace quenda
