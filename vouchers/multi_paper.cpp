/*
 * Keeps a group of paper notes that are entered, checked and saved together under one origin and
 * origin id. Loading takes a stamp of the stored group first and then the notes; an edit compares
 * that stamp again under locks before it replaces anything. Saving runs the checks on request,
 * then writes the group in one document transaction: lock or number, delete the old notes on an
 * edit, save each note, then the shared voucher if there is one. The notes, the counter-accounts
 * and the group's id change in memory during a save, so a snapshot puts them back when it fails.
 */
#include "vouchers/multi_paper.h"

#include <cmath>

#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/db/query.h"
#include "core/db/row_version.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/dates/date_text.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/ptp_launcher.h"
#include "stock/writers/paper_note_writer.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/bc_bond.h"
#include "vouchers/session_access_p.h"
#include "vouchers/voucher_error.h"
#include "vouchers/voucher_side.h"
#include "stock/writers/document_versions.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

using vouchers_detail::kPaperNoteCard;
using vouchers_detail::kPaperNoteRights;
constexpr int kPaperNoteTransfers = 4;
constexpr int kGroupOrigin = 1;

using vouchers_detail::N;
using vouchers_detail::Day;

// What a failed save gives back, so that the group can be saved again: its number, each note's
// ids, numbers and origin, and the counter-accounts the first note's voucher took.
class TGroupSnapshot {
 public:
  // Must be built before the save touches the group: the save zeroes note ids, assigns numbers and
  // empties the counter-accounts. Everything is copied by value except the group itself, which is
  // held by reference.
  explicit TGroupSnapshot(TDc_MutiPaper& group) : group_(group), origin_id_(group.pn_orginid) {
    for (int i = 0; i < group.Count(); ++i) {
      const TBC_PaperNote& n = *group.GetItem(i);
      notes_.push_back({n.pn_id, n.pn_tid, n.pb_bnid, n.pn_mseries, n.pn_orgin, n.pn_orginid});
    }
    for (int i = 0; i < group.PaperAccs->Count(); ++i) accs_.push_back((*group.PaperAccs)[i]);
  }
  // Notes are matched by position, so none may be added, removed or reordered between the snapshot
  // and this call. The counter-accounts are rebuilt from the copies because the save clears them
  // after the first note it writes.
  void Restore() {
    group_.pn_orginid = origin_id_;
    for (int i = 0; i < group_.Count(); ++i) {
      TBC_PaperNote& n = *group_.GetItem(i);
      const Note& was = notes_.at(static_cast<size_t>(i));
      n.pn_id = was.id;
      n.pn_tid = was.tid;
      n.pb_bnid = was.voucher;
      n.pn_mseries = was.series;
      n.pn_orgin = was.origin;
      n.pn_orginid = was.origin_id;
    }
    group_.PaperAccs->Clear();
    for (const TPaperAcc& a : accs_) group_.PaperAccs->AddRecord(a.Acc_Id, a.CC_Id, a.Acc_Val, a.Acc_Note);
  }

 private:
  struct Note {
    int id, tid, voucher, series, origin, origin_id;
  };
  TDc_MutiPaper& group_;
  int origin_id_;
  std::vector<Note> notes_;
  std::vector<TPaperAcc> accs_;
};

}  // namespace

// The order matters: the type object and the field container must exist before
// LoadCustomFieldsType reads one into the other, and Clear needs the counter-account list.
TDc_MutiPaper::TDc_MutiPaper(Tu_session& session) : Fsession(session) {
  PaperNoteType = std::make_unique<TBC_PaperNoteType>(session);
  PaperAccs = std::make_unique<TPaperAccs>(session);
  paperCustomField = std::make_unique<TCustomFields>();
  LoadCustomFieldsType();
  Clear(false);
}

TDc_MutiPaper::~TDc_MutiPaper() { Clear(false); }

// Emptying the stamp also switches off the changed-document check, since LockStoredGroup accepts a
// group without one. LoadMultiPn therefore clears first and reads the stamp afterwards.
void TDc_MutiPaper::Clear(bool AInitForInsert) {
  FList.clear();
  PaperAccs->Clear();
  FStoredStamp.clear();
  if (AInitForInsert) InitForInsert();
}

// The id taken here is provisional, being read without a lock. WriteGroup reads it again under the
// numbering locks when it inserts, so another station may have moved it on by then.
void TDc_MutiPaper::InitForInsert() {
  pn_orgin = kGroupOrigin;
  GetNewOrginId();
}

void TDc_MutiPaper::GetNewOrginId() { pn_orginid = NewOrginId(""); }

// The lock text is appended to the select as it is: empty for a plain read, " for update" inside
// the save. With a highest stored id of 41 the answer is 42; with no group stored, ifnull makes it
// 1.
int TDc_MutiPaper::NewOrginId(const std::string& lock) const {
  return static_cast<int>(Fsession.Connection()
                              .RunSelect("select ifnull(max(pn_orginid),0)+1 from paper_note where pn_orgin=" +
                                             N(kGroupOrigin) + lock,
                                         Variant(0))
                              .ToInt64(0));
}

// The group owns the note; the returned pointer stays valid while others are added, because the
// list holds pointers, and ends with DeleteItem or Clear.
TBC_PaperNote* TDc_MutiPaper::CreatePaperNote() {
  FList.push_back(std::make_unique<TBC_PaperNote>(Fsession));
  return FList.back().get();
}

// The index is not checked, so the caller must pass one from 0 to Count() - 1. Later notes move
// down by one.
void TDc_MutiPaper::DeleteItem(int AIndex) { FList.erase(FList.begin() + AIndex); }

void TDc_MutiPaper::ClearUNPaidPaper() {
  // Runs from the end so that a deletion shifts only notes already looked at.
  for (int i = Count() - 1; i >= 0; --i)
    if (!GetItem(i)->HaveOPerations()) DeleteItem(i);
}

TBC_PaperNote* TDc_MutiPaper::GetItemById(int Apn_id) const {
  for (const auto& note : FList)
    if (note->pn_id == Apn_id) return note.get();
  return nullptr;
}

double TDc_MutiPaper::GetTotal() const {
  double total = 0;
  for (const auto& note : FList) total += note->pn_value;
  return total;
}

bool TDc_MutiPaper::CheckIfHaveOperation() const {
  for (const auto& note : FList)
    if (note->HaveOPerations()) return true;
  return false;
}

// Numbers run per paper type, starting at 1. On an insert WriteGroup calls this once and gives the
// same number to each note it writes.
int TDc_MutiPaper::GetNewSerial() const {
  // Inside the save, under the numbering locks; the locking read sees what others committed.
  return static_cast<int>(Fsession.Connection()
                              .RunSelect("select ifnull(max(pn_mseries),0)+1 from paper_note where pn_type=" +
                                             N(PaperTypeId()) + " for update",
                                         Variant(0))
                              .ToInt64(0));
}

void TDc_MutiPaper::LoadCustomFieldsType() {
  paperCustomField->GetCustomFieldForCard(Fsession, kPaperNoteCard, nullptr, -1, false,
                                          PaperNoteType->Pnt_customfields, -1, "custom_fields", "", "", true, false);
}

int TDc_MutiPaper::PaperTypeId() const { return PaperNoteType->pnt_id; }

// The custom-field definitions depend on the type, so they are reloaded with it. An unchanged type
// returns early and spares both reads.
void TDc_MutiPaper::SetPaperTypeId(int Value) {
  if (Value == PaperTypeId()) return;
  PaperNoteType->LoadPaperType(Value);
  LoadCustomFieldsType();
}

void TDc_MutiPaper::SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TShowProgress ShowProgress,
                                           TIncProgress IncProgress, TCloseProgress CloseProgress) {
  FEvents = {std::move(ErrorMsg), std::move(DialogMsg), std::move(ShowProgress), std::move(IncProgress),
             std::move(CloseProgress)};
}

bool TDc_MutiPaper::LoadMultiPn(int APnOrgin, int APnOrginId) {
  Clear(false);
  // An origin of -1 is taken as 0, both for the select below and for a later save.
  pn_orgin = APnOrgin == -1 ? 0 : APnOrgin;
  pn_orginid = APnOrginId;
  // Before the notes: a change made while they load makes a later save refused, never taken.
  FStoredStamp = ReadStamp(Fsession.Connection(), StoredStampSql(false));
  auto q = Fsession.Connection().CreateQuery();
  q->SQL().Add("SELECT");
  q->SQL().Add("  paper_note.pn_id,pn_type");
  q->SQL().Add("FROM");
  q->SQL().Add("  paper_note");
  q->SQL().Add("where ");
  q->SQL().Add("pn_orgin=" + N(pn_orgin));
  q->SQL().Add("and pn_orginid=" + N(pn_orginid));
  q->SQL().Add("order by paper_note.pn_id");
  q->Open();
  // A group without stored notes still counts as loaded; the type and the counter-accounts are
  // then left alone.
  if (q->IsEmpty()) return true;
  // The first row's type becomes the type of the whole group.
  SetPaperTypeId(q->FieldByName("pn_type").AsInteger());
  for (; !q->Eof(); q->Next()) {
    TBC_PaperNote* note = CreatePaperNote();
    note->LoadPaper(q->FieldByName("pn_id").AsInteger());
    note->ForgetStoredStamp();  // the group's stamp holds its notes
  }
  // The counter-accounts are not stored with the group; they are read back through the voucher of
  // the note with the highest id.
  const TBC_PaperNote& last = *FList.back();
  PaperAccs->LoadPaperAccs(last.pn_InOut, last.pb_bnid);
  return true;
}

// ---- permissions -------------------------------------------------------------------------------

bool TDc_MutiPaper::HasBit(int bit) const {
  return Fsession.user().Check_user_privileges_spec(kPaperNoteRights, PaperTypeId(), bit);
}

void TDc_MutiPaper::RequireBit(int bit) const {
  if (!HasBit(bit)) throw EAccountException(Term(Fsession, 2924), 1403);
}

// Without a Ptp object there is no such restriction and the call passes.
void TDc_MutiPaper::RequireEditable() const {
  const TBc_Ptp* ptp = Fsession.Ptp();
  if (ptp != nullptr && !ptp->CheckIfTableEditable("@PaperNote", PaperTypeId()))
    throw EAccountException(Term(Fsession, 3000), 1403);
}

bool TDc_MutiPaper::CheckAdd() {
  RequireBit(2);
  RequireEditable();
  return !vouchers_detail::Fn(Fsession).CheckReadOnlymod(true);
}

// Shared by CheckEdit (bit 3) and Checkdelete (bit 4); both need bit 5 as well. Missing rights, a
// table that is not editable and a delete of notes with operations throw, while read-only mode, an
// empty group and the period check answer false. The first note stands for the group in the period
// and transfer checks.
bool TDc_MutiPaper::CheckChange(int bit) {
  if (vouchers_detail::Fn(Fsession).CheckReadOnlymod(true)) return false;
  RequireBit(bit);
  RequireEditable();
  RequireBit(5);
  if (bit == 4 && CheckIfHaveOperation())
    throw EAccountException(Term(Fsession, 3561) + " " + Term(Fsession, 4743), 1403);
  if (FList.empty()) return false;
  const TBC_PaperNote& first = *FList.front();
  TDateTime created = first.pn_Cdatetime;
  if (!vouchers_detail::AccFn(Fsession).CheckEditPermissionByPeriod(created, Myedit, first.pn_MaturityDate))
    return false;
  TBc_Ptp* ptp = Fsession.Ptp();
  return ptp == nullptr || ptp->CheckTrasferdEditPer(first.pn_id, kPaperNoteTransfers);
}

bool TDc_MutiPaper::CheckEdit() { return CheckChange(3); }
bool TDc_MutiPaper::Checkdelete() { return CheckChange(4); }

// ---- checks and saving -------------------------------------------------------------------------

bool TDc_MutiPaper::CheckData(bool IsInsert) {
  Tu_session& s = Fsession;
  Tconnection& c = s.Connection();
  if (vouchers_detail::Fn(s).CheckReadOnlymod(true)) return false;
  // Zero-value notes are included here, unlike in the per-note loop below. The code depends on
  // whether the group has counter-accounts: 6001 without, 6002 with.
  for (const auto& note : FList)
    if (note->pn_fto_accid == 0) throw EAccountException(Term(s, 3196), PaperAccs->Count() == 0 ? 6001 : 6002);
  if (GetTotal() == 0) throw EAccountException(Term(s, 3197), 6004);
  if (FList.empty()) return true;
  const TBC_PaperNote& first = *FList.front();
  TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  if (first.pn_fto_accid != 0 && !acc.CheckClientCurrencyValidation(first.pn_fto_accid, first.pn_curid))
    throw EAccountException(Term(s, 4664), 6005);
  int64_t day_limit = 0;
  if (first.pn_ClientId != 0) {
    const std::string client = N(first.pn_ClientId);
    // A client that is not found counts as allowed, because the default is "Y"; only a stored "N"
    // refuses.
    if (c.RunSelect("select client_pc_AllowPaperNote from client where client_id=" + client, Variant("Y"))
            .ToString("Y") == "N")
      throw EAccountException(Term(s, 3125), 6006);
    day_limit = c.RunSelect("select client_pc_PaperNoteDayslimit from client where client_id=" + client, Variant(0))
                    .ToInt64(0);
  }
  if (!vouchers_detail::Branch(s).CheckTransActionOverBranch(first.pn_brid)) return false;
  // The first note too: the group saves its notes without their own checks, so a first note
  // without a number or a due date would be stored as it is.
  for (int i = 0; i < Count(); ++i) {
    TBC_PaperNote& note = *GetItem(i);
    // WriteGroup does not store a note of value 0, so its number, due date and custom fields do
    // not matter.
    if (note.pn_value == 0) continue;
    if (vouchers_detail::TrimText(note.pn_number).empty()) throw EAccountSubException(Term(s, 4355), 6007, &note);
    // A year before 2000 is treated as no due date. Notes flagged pn_iscache need none.
    if (!note.pn_iscache && note.pn_MaturityDate.Date().year < 2000)
      throw EAccountSubException(Term(s, 5650), 6009, &note);
    // A limit of 0 means no limit. With a limit of 30 and today as day 100, a note due on day 130
    // passes (130 - 30 = 100), while one due on day 131 gives 101 and is refused.
    if (day_limit != 0 && !note.pn_iscache &&
        Day(note.pn_MaturityDate.AddDays(-static_cast<double>(day_limit))) > Day(Today()))
      throw EAccountSubException(Term(s, 4805), 6009, &note);
    vouchers_detail::CheckFields(s, *note.paperCustomField, note.pn_id, note.PaperCustomFieldsVal.get(), "", &note);
  }
  if (!vouchers_detail::Fn(s).CheckTransactionDate(first.pn_releasedate, !IsInsert, first.pn_releasedate, FEvents.DialogMsg,
                                                    6003, false))
    return false;
  const DateOptions dates = DateOptionsOf(s.Options());
  if (!CheckLockDate(dates, first.pn_releasedate))
    throw EAccountException(Term(s, 4812) + " " + Date2Str(dates, s.Options().AccFileLockDate), 6003);
  if (!IsInsert) return true;
  for (const auto& note : FList) {
    if (note->pn_iscache) continue;
    if (!HasBit(5)) return true;
    TDateTime due = note->pn_MaturityDate;
    return acc.CheckEditPermissionByPeriod(due, MyInsert, due);
  }
  return true;
}

// False means a check declined and nothing was written; other failures arrive as exceptions. A
// caller that passes false for the checks must have run them itself.
bool TDc_MutiPaper::SaveData(OPerationMode mode, bool CheckDataVaildation, TDC_Bond* AAddDetToBnId) {
  if (CheckDataVaildation && !CheckData(mode == MyInsert)) return false;
  return DoSave(mode, AAddDetToBnId);
}

// The snapshot is taken once, outside the transaction body, so if the body runs again it starts
// from the values the group had before the first attempt.
bool TDc_MutiPaper::DoSave(OPerationMode mode, TDC_Bond* AAddDetToBnId) {
  // Lines written into the caller's voucher cannot be taken back here: that voucher's save is
  // the one to run again.
  TGroupSnapshot snapshot(*this);
  RunDocumentTransaction(
      Fsession.Connection(),
      [&] {
        try {
          WriteGroup(mode, AAddDetToBnId);
        } catch (...) {
          snapshot.Restore();
          throw;
        }
      },
      [&] { return AAddDetToBnId == nullptr; });
  return true;
}

std::vector<std::string> TDc_MutiPaper::StoredStampSql(bool Locking) const {
  // The group has no row of its own: its stamp is its notes with their versions, and the
  // versions of the vouchers the save writes for the notes (one for the group, or one a note).
  // With Locking the notes are read for update and the vouchers' versions in share mode.
  const std::string group = "pn_orgin=" + N(pn_orgin) + " and pn_orginid=" + N(pn_orginid);
  // Builds "count:sum" over the rows, each row adding the crc32 of "id:version". Notes 7 and 9
  // with versions 2 and 0 give 2 and crc32('7:2') + crc32('9:0'), so an added, removed or newly
  // versioned note alters the text. No rows give "0:0", and a note without a version row counts as
  // version 0.
  const auto digest = [](const std::string& id, const std::string& version) {
    return "concat(count(*),':',ifnull(sum(crc32(concat(" + id + ",':'," + version + "))),0))";
  };
  return {"select concat_ws('|'," + digest("n.pn_id", "ifnull(v.dv_ver,0)") + ",(select " +
          digest("b.dv_id", "b.dv_ver") + " from doc_versions b where b.dv_doc=" + N(VoucherVersions().doc) +
          " and b.dv_id in (select pb_bnid from paper_note where " + group + ")" +
          (Locking ? " lock in share mode" : "") + ")) from paper_note n left join doc_versions v on v.dv_doc=" +
          N(PaperNoteVersions().doc) + " and v.dv_id=n.pn_id where n.pn_orgin=" + N(pn_orgin) +
          " and n.pn_orginid=" + N(pn_orginid) + (Locking ? " for update" : "")};
}

// Must run inside the save's transaction and before its first write: the locking read keeps the
// notes from being changed by others between the comparison and the rewrite. An empty stamp means
// the group was not loaded from the database, so there is nothing to compare.
void TDc_MutiPaper::LockStoredGroup() const {
  if (FStoredStamp.empty()) return;
  if (ReadStamp(Fsession.Connection(), StoredStampSql(true)) != FStoredStamp)
    throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
}

void TDc_MutiPaper::WriteGroup(OPerationMode mode, TDC_Bond* AAddDetToBnId) {
  Tu_session& s = Fsession;
  Tconnection& c = s.Connection();
  TTransactionScope tx(c);
  // Remembered now because the loop empties the counter-accounts after the first note it saves.
  const bool multi = PaperAccs->Count() > 0;
  // Grouped means that all notes share one voucher, either the caller's or one made here.
  // Otherwise each note is saved without a shared voucher.
  const bool grouped = s.Options().BuildGroupedBnForMultPn || AAddDetToBnId != nullptr;
  std::unique_ptr<TBC_Bond> own;
  TDC_Bond* group = AAddDetToBnId;
  if (group == nullptr && grouped) {
    own = std::make_unique<TBC_Bond>(s, true);
    group = own.get();
  }
  int series = 0, number = 0;
  if (mode == Myedit) {
    // The notes of a voucher or a bill are checked with their document.
    if (AAddDetToBnId == nullptr) LockStoredGroup();
    if (own) {
      own->LoadBond(static_cast<int>(c.RunSelect("select pb_bnid from paper_note where pn_orgin=" + N(pn_orgin) +
                                                     " and pn_orginid=" + N(pn_orginid),
                                                 Variant(0))
                                         .ToInt64(0)));
      // Deleting the notes below deletes this voucher too; it is written again from them.
      own->ForgetStoredStamp();
      // The voucher keeps its series across the edit; it is handed to each note's save below.
      series = own->bn_series;
    }
    DeletePaperNotesByOrigin(s, pn_orgin, pn_orginid, false, {}, FEvents);
    // The loaded lines would otherwise be counted together with the ones the notes add again.
    if (own) own->Acc_moneymovesList->Clear();
  } else {
    // Group ids span all types: the vouchers' numbering lock, which the type's lock takes first,
    // keeps two stations from reading one maximum. A voucher without notes reads no number.
    const bool group = pn_orgin == kGroupOrigin;
    if (group || Count() > 0) TDC_PaperNote::LockTypeNumbers(s, PaperTypeId());
    // Replaces the provisional id from InitForInsert. Only groups of the group origin are numbered
    // here; with another origin the id set by the caller stays.
    if (group) pn_orginid = NewOrginId(" for update");
    if (Count() > 0) number = GetNewSerial();
  }
  std::vector<bool> was_stored;
  for (int i = 0; i < Count(); ++i) {
    TBC_PaperNote& note = *GetItem(i);
    // Read before the id is zeroed below, and before the skip, so that the entries stay aligned
    // with the notes for the log at the end.
    was_stored.push_back(note.pn_id != 0);
    const bool operations = note.HaveOPerations();
    // Notes of value 0 are left out, and so are notes with operations unless the group shares one
    // voucher.
    if (note.pn_value == 0 || (operations && !grouped)) continue;
    if (mode == MyInsert) note.pn_mseries = number;
    note.pn_orgin = pn_orgin;
    note.pn_orginid = pn_orginid;
    // A group without a type keeps its notes' own types: type 0 has no row, and loading it would
    // refuse the save with "no such type".
    if (PaperTypeId() != 0) note.SetPaperTypeId(PaperTypeId());
    // A note without operations goes into its save without an id, while one with operations keeps
    // the id it has. The snapshot brings the old ids back if the save fails.
    if (!operations) note.pn_id = 0;
    // True only for the note at index 0, and only when the voucher is not the caller's.
    const bool first_own = i == 0 && AAddDetToBnId == nullptr;
    // The counter-accounts belong to the first note saved. With three of them, that note gets the
    // filled list and true for the flag after it; later notes get an empty list and false. A group
    // that had none passes true each time.
    note.SaveData(false, series, group, first_own, !grouped, PaperAccs.get(), !multi || PaperAccs->Count() > 0,
                  operations && mode == Myedit, grouped && first_own, !grouped);
    PaperAccs->Clear();
  }
  if (grouped && AAddDetToBnId == nullptr) {
    // Saved only after the loop, when the notes' lines are in the voucher. The header values come
    // from the first note and the amount is the total of the group.
    if (Count() > 0 && group->Acc_moneymovesList->Count() > 0) {
      const TBC_PaperNote& first = *GetItem(0);
      SavePaperNoteBond(s, mode, *group, nullptr, nullptr, first.pn_orginid, first.pn_orgin, group->bn_series == 0,
                        first.pn_releasedate, first.pn_fto_accid, GetTotal(), first.pn_curequal, first.pn_curid);
      // The notes were written before the voucher had its final id, so they are linked to it
      // afterwards, in one batch.
      std::vector<std::string> links;
      for (const auto& note : FList)
        links.push_back("update paper_note set pb_bnid=" + N(group->Bn_Id) + " where pn_id=" + N(note->pn_id) + ";");
      if (!links.empty()) c.RunCommand(links);
    }
    for (int i = 0; i < Count(); ++i) {
      const TBC_PaperNote& note = *GetItem(i);
      const std::string uuid = vouchers_detail::Fn(s).GetGuidByid("paper_note", "pn_uuid", note.pn_id, "pn_id");
      // Logged as an edit or an insert by the id the note had before the loop, since by now a
      // rewritten note has a new one.
      LogPaperNoteTransaction(s, was_stored[static_cast<size_t>(i)] ? Myedit : MyInsert, note.pn_id, uuid,
                              PaperTypeId(), note.pn_orgin, true, "getnewuuid");
    }
  }
  // Fills the list that the loop emptied from the first note's voucher, so that the group in
  // memory again shows its counter-accounts.
  if (multi && Count() > 0) PaperAccs->LoadPaperAccs(GetItem(0)->pn_InOut, GetItem(0)->pb_bnid);
  if (AAddDetToBnId == nullptr) {
    // Keeps the stamp of the state just written, so that the same object can be saved again
    // without its own change being taken for someone else's. With a caller's voucher the stamp is
    // not renewed, as the check is left to that document.
    FStoredStamp = tx.CommitAfterRead(StoredStampSql(false));
  } else {
    tx.Commit();
  }
}

}  // namespace quenda
