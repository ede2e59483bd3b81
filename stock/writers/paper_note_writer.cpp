/*
 * Saves paper notes, keeps the voucher linked to each note in step and journals the change. A save
 * writes the note row first, or skips it when just the voucher is wanted, then runs the voucher
 * step and finally the journal entry, because both later steps need the note's id. Vouchers are
 * made and deleted through a registered object shared by the whole process; without one, notes are
 * saved and no voucher is touched. Notes can also be detached in bulk from the record they came
 * from.
 */
#include "stock/writers/paper_note_writer.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"
#include "stock/writers/journal.h"
#include "core/db/row_statement.h"

namespace quenda {

namespace {

// Returns a reference to the one static pointer, so the setter can replace it and readers see the
// current value. It is null until something is registered.
TPaperNoteVouchers*& Vouchers() {
  static TPaperNoteVouchers* vouchers = nullptr;
  return vouchers;
}

// Inserts or updates the note and reports through voucher_id which voucher belongs to it: the
// stored link for an existing note, the caller's pb_bnid for a new one.
int64_t WriteNoteRow(Tconnection& c, int64_t id, const TPaperNote& n, int64_t& voucher_id) {
  TRowStatement st = TRowStatement::ForId("paper_note", "pn_id", id);
  // An update leaves pb_bnid out of its columns, so the link in the row, and not the one in the
  // caller's note, is what counts.
  if (id != 0)
    voucher_id = c.RunSelect("select pb_bnid from paper_note where pn_id=" + SqlInt(id), Variant(0)).AsInt64();
  st.SetInt("pn_type", n.pn_type)
      .SetInt("pn_tid", n.pn_tid)
      .SetText("pn_number", n.pn_number)
      .Set("pn_releasedate", SqlDateStr(n.pn_releasedate))
      .Set("pn_MaturityDate", n.pn_MaturityDate.Value() == 0 ? "null" : SqlDateStr(n.pn_MaturityDate))
      .SetInt("pn_InOut", n.pn_InOut)
      .SetInt("pn_fto_accid", n.pn_fto_accid)
      .SetInt("pn_fto_ccid", n.pn_fto_ccid)
      .SetInt("pn_accid", n.pn_accid)
      .SetInt("pn_ccid", n.pn_ccid)
      .SetFloat("pn_value", n.pn_value)
      .SetInt("pn_curid", n.pn_curid)
      .SetFloat("pn_curequal", n.pn_curequal)
      .SetText("pn_note", n.pn_note)
      .SetInt("pn_prelevel", n.pn_prelevel)
      .SetInt("pn_uid", n.pn_uid)
      .SetInt("pn_brid", n.pn_brid)
      .Set("pn_Cdatetime", SqlDateTimeStr(n.pn_Cdatetime))
      .SetText("pnt_enternalnum", n.pnt_enternalnum)
      .SetInt("pnt_bankid", n.pnt_bankid)
      .SetText("pn_payee", n.pn_payee)
      .SetInt("pnt_exporterbankid", n.pnt_exporterbankid)
      .SetInt("pn_delid", n.pn_delid)
      .SetText("pn_drawer", n.pn_drawer)
      .SetText("pn_drawee", n.pn_drawee)
      .SetText("Pn_Sn", n.Pn_Sn)
      .SetYN("pn_iscache", n.pn_iscache)
      .SetYN("pn_FPOnly", n.pn_FPOnly)
      .SetYN("pn_DueDate", n.pn_DueDate)
      .SetYN("pn_CO", n.pn_CO)
      .SetInt("pn_ClientId", n.pn_ClientId)
      .SetInt("pn_Client_accid", n.pn_Client_accid)
      .SetInt("pn_mseries", n.pn_mseries);
  // Changing one of these values on an existing note therefore has no effect through this writer.
  if (st.IsInsert()) {
    // State, origin, amounts and uuid are fixed when the note is created.
    st.SetInt("pb_bnid", n.pb_bnid)
        .SetInt("pn_stat", n.pn_stat)
        .SetInt("pn_orgin", n.pn_orgin)
        .SetInt("pn_orginid", n.pn_orginid)
        .SetFloat("pn_ComValue", n.pn_ComValue)
        .SetFloat("pn_remainVal", n.pn_remainVal)
        .SetUuid("pn_uuid", n.pn_uuid);
    voucher_id = n.pb_bnid;
  }
  return st.Run(c);
}

// Has three outcomes: an edited note that no longer wants its voucher loses it, a note that wants
// one has it saved and linked, and in the remaining cases nothing happens. A new note with
// MakeVoucher off, for example, passes both tests without a write, even if it carries a voucher
// id.
void VoucherStep(Tu_session& session, OPerationMode mode, int64_t id, const TPaperNote& note, bool make,
                 int64_t voucher_id, const TPaperNoteWrite& how) {
  TPaperNoteVouchers* vouchers = Vouchers();
  if (vouchers == nullptr) return;
  Tconnection& c = session.Connection();
  if (voucher_id != 0 && mode == Myedit && !make) {
    vouchers->DeleteVoucher(session, voucher_id);
    // An update does not write the link, so the row would still name the voucher just deleted.
    c.RunCommand("update paper_note set pb_bnid=0 where pn_id=" + SqlInt(id));
    return;
  }
  if (!make) return;
  // An edited note keeps the voucher stored with it, whatever id the caller still holds.
  TPaperNote linked = note;
  // Set on a copy, because the caller's note is const and may hold an outdated id.
  linked.pb_bnid = voucher_id;
  // A voucher save that fails fails the note's transaction, which takes the link back as well:
  // there is no link to record for it.
  const std::optional<int64_t> saved = vouchers->SaveVoucher(session, mode, id, linked, how);
  // An empty result means there is no voucher id to record, so the stored link stays as it is.
  if (saved) c.RunCommand("update paper_note set pb_bnid=" + SqlInt(*saved) + " where pn_id=" + SqlInt(id));
}

}  // namespace

// Stores the pointer without taking ownership: the object must outlive the saves that use it, and
// passing null switches the voucher step off.
void SetPaperNoteVouchers(TPaperNoteVouchers* vouchers) { Vouchers() = vouchers; }

int64_t insup_paper_note(Tu_session& session, OPerationMode mode, int64_t id, const TPaperNote& note,
                         const TPaperNoteWrite& how) {
  Tconnection& c = session.Connection();
  // Origin -1 suppresses the voucher even when the caller asks for one. On an edit this counts as
  // not wanting a voucher, so one that is already linked is deleted.
  const bool make = how.MakeVoucher && note.pn_orgin != -1;
  int64_t voucher_id = 0;
  if (how.JustVoucher) {
    // Voucher-only mode needs a stored note and a voucher to make; otherwise it returns the given
    // id without writing or journalling.
    if (!make || id == 0) return id;
    voucher_id = c.RunSelect("select pb_bnid from paper_note where pn_id=" + SqlInt(id), Variant(0)).AsInt64();
  } else {
    id = WriteNoteRow(c, id, note, voucher_id);
  }
  // Without a valid note id there is nothing to link a voucher to or to journal, so the result
  // goes straight back to the caller.
  if (id < 1) return id;
  VoucherStep(session, mode, id, note, make, voucher_id, how);
  if (how.AddToPtpLog) {
    // Read back from the row, because an update does not write the uuid and the caller's note may
    // hold a different one or none.
    const std::string uuid =
        c.RunSelect("select pn_uuid from paper_note where pn_id = " + SqlInt(id), Variant("")).AsString();
    LogPaperNoteTransaction(session, mode, id, uuid, note.pn_type, note.pn_orgin, true, how.TransActionLogUuid);
  }
  return id;
}

void LogPaperNoteTransaction(Tu_session& session, OPerationMode mode, int64_t id, const std::string& uuid,
                             int64_t paper_type, int64_t origin, bool AddToPtpLog,
                             const std::string& TransActionLogUuid) {
  if (!AddToPtpLog) return;
  // Paper notes are journalled under origin 4, with the paper type as the origin type.
  WriteJournalEntry(session, {id, uuid, 4, static_cast<int>(paper_type), mode, TransActionLogUuid});
}

// Clears the origin of the notes that came from one record but keeps the notes themselves. Each
// note is updated on its own so that each gets its own journal entry, marked as an edit.
void DetachPaperNotesFromOrigin(Tu_session& session, int origin_kind, int64_t origin_id, bool AddToPtpLog) {
  Tconnection& c = session.Connection();
  auto q = c.CreateQuery();
  q->SQL().Add("select pn_id,pn_uuid,pn_type from paper_note where pn_orgin=" + SqlInt(origin_kind) +
               " and pn_orginid=" + SqlInt(origin_id));
  q->Open();
  for (; !q->Eof(); q->Next()) {
    const int64_t id = q->FieldByName("pn_id").AsLargeInt();
    // Kind and id are cleared together; a leftover id beside kind 0 would point to nothing.
    c.execute_script("update paper_note set pn_orgin=0,pn_orginid=0 where pn_id=" + SqlInt(id));
    LogPaperNoteTransaction(session, Myedit, id, q->FieldByName("pn_uuid").AsString(),
                            q->FieldByName("pn_type").AsLargeInt(), 0, AddToPtpLog, "getnewuuid");
  }
}

}  // namespace quenda
