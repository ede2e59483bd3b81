// A paper note: clearing, loading, checks, saving through the stock library's paper-note
// writer (with its voucher built by this library), deletion with its vouchers, the state and
// remaining value recomputed from its operation vouchers, renumbering and JSON.
#include "vouchers/paper_note.h"

#include <boost/json.hpp>
#include <cmath>
#include <map>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/row_version.h"
#include "core/db/document_transaction.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/posting/bill_side_deletes.h"
#include "stock/writers/paper_note_writer.h"
#include "core/db/row_statement.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/json_read_p.h"
#include "vouchers/paper_note_vouchers_p.h"
#include "vouchers/session_access_p.h"
#include "stock/writers/document_versions.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

using vouchers_detail::kPaperNoteCard;
using vouchers_detail::kPaperNoteDocuments;
using vouchers_detail::kPaperNoteRights;
constexpr int kPaperAttachments = 5;
constexpr const char* kUuidGuard = "PnU7";

using vouchers_detail::N;

using vouchers_detail::Day;

}  // namespace

// ---- counter-accounts ----------------------------------------------------------------------------

boost::json::object TPaperAcc::ToJson() const {
  return {{"Acc_Id", Acc_Id}, {"CC_Id", CC_Id}, {"Acc_Val", Acc_Val}, {"Acc_Note", Acc_Note}};
}

// Appends one entry as given. Entries for the same account are not merged, so two calls with one
// Acc_Id leave two records.
void TPaperAccs::AddRecord(int AAcc_Id, int ACC_Id, double AAcc_Val, const std::string& AAcc_Note) {
  auto acc = std::make_unique<TPaperAcc>();
  acc->Acc_Id = AAcc_Id;
  acc->CC_Id = ACC_Id;
  acc->Acc_Val = AAcc_Val;
  acc->Acc_Note = AAcc_Note;
  FList.push_back(std::move(acc));
}

// Rebuilds the list of counter-accounts from the movement lines of voucher pn_bnid. It returns
// true in either case, so the result does not tell whether the voucher is split. An empty list
// does: the lines hold at most one distinct account.
bool TPaperAccs::LoadPaperAccs(int pn_InOut, int pn_bnid) {
  Clear();
  Tconnection& c = Fsession->Connection();
  // The note's direction decides which side of the voucher is read: lines with MM_BD_ID=-1 for a
  // nonzero pn_InOut, lines tied to a positive MM_BD_ID for zero.
  const std::string filter = pn_InOut != 0 ? "MM_BD_ID=-1" : "MM_BD_ID>0";
  const int64_t accounts = c.RunSelect("select count(Distinct(mm_acc_id)) from acc_moneymoves where " + filter +
                                           "  and MM_Bn_Id=" + N(pn_bnid),
                                       Variant(0))
                               .ToInt64(0);
  // Distinct accounts are counted, not lines. Two lines on the same account count as 1 and leave
  // the list empty, while two accounts over three lines load all three.
  if (accounts <= 1) return true;
  auto q = c.CreateQuery();
  // The sign of the movement is dropped, so Acc_Val holds a plain amount and the side has to be
  // known from the note's direction. Ordering by MM_Id keeps the entries in the order their lines
  // were stored.
  q->SQL().Add("select acc_id,abs(mm_val) as mm_val,mm_Note");
  q->SQL().Add(",acc_moneymoves.MM_CC");
  q->SQL().Add("from acc_moneymoves ");
  q->SQL().Add("  INNER JOIN acc_account ON (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id)");
  q->SQL().Add("  left outer JOIN acc_costcenter ON (acc_moneymoves.MM_CC = acc_costcenter.CC_Id)");
  q->SQL().Add("where " + filter + " and MM_Bn_Id=" + N(pn_bnid) + " order by MM_Id");
  q->Open();
  for (; !q->Eof(); q->Next())
    AddRecord(q->FieldByName("acc_id").AsInteger(), q->FieldByName("MM_CC").AsInteger(),
              q->FieldByName("mm_val").AsFloat(), q->FieldByName("mm_Note").AsString());
  return true;
}

// ---- the note ----------------------------------------------------------------------------------

TDC_PaperNote::TDC_PaperNote(Tu_session& usersession) : FUsersession(usersession) {
  // The order of these steps matters. LoadCustomFieldsType reads the type's field setting and
  // needs the field and value objects, and Clear asks for the type's default branch and fills in
  // the custom field defaults.
  PaperNoteType = std::make_unique<TBC_PaperNoteType>(usersession);
  paperCustomField = std::make_unique<TCustomFields>();
  PaperCustomFieldsVal = std::make_unique<TCustomFieldsVal>(paperCustomField.get());
  LoadCustomFieldsType();
  Clear();
}

TDC_PaperNote::~TDC_PaperNote() {
  // The values were built on a raw pointer to paperCustomField, so they go before the fields they
  // point to.
  PaperCustomFieldsVal.reset();
  paperCustomField.reset();
  PaperNoteType.reset();
}

int TDC_PaperNote::PaperTypeId() const { return PaperNoteType->pnt_id; }

// Switches the type together with the custom fields it offers. Setting the id the note already has
// does nothing, so it does not reread a type that changed in the database.
void TDC_PaperNote::SetPaperTypeId(int Value) {
  if (Value == PaperTypeId()) return;
  PaperNoteType->LoadPaperType(Value);
  LoadCustomFieldsType();
}

void TDC_PaperNote::LoadCustomFieldsType() {
  // Values follow their field: a note a group saves under the group's type, which offers other
  // fields, would otherwise store each value in another field's column.
  const std::map<int, TCustomFieldVal> kept = paperCustomField->ValuesById(*PaperCustomFieldsVal);
  // The new type's fields are loaded between taking the values by field id and putting them back
  // by the same ids. Taking them after this call would pair the old values with the new fields.
  paperCustomField->GetCustomFieldForCard(FUsersession, kPaperNoteCard, nullptr, -1, false,
                                          PaperNoteType->Pnt_customfields, -1, "custom_fields", "", "", true, false);
  paperCustomField->SetValuesById(kept, *PaperCustomFieldsVal);
}

// Resets the note to a new one for the current user. The paper type is kept, and the default
// branch is looked up for it. With pn_id at 0 the next SaveData inserts. FStoredStamp is not
// touched here, so LoadPaperData resets it separately.
void TDC_PaperNote::Clear() {
  Tu_session& s = FUsersession;
  // The database server's clock is used, so workstations with different clocks start their notes
  // from the same time.
  const TDateTime now = s.Connection().NowServer();
  pn_releasedate = pn_MaturityDate = now;
  pn_id = pn_tid = 0;
  pn_number.clear();
  pn_InOut = pn_fto_accid = pn_fto_ccid = pn_accid = pn_ccid = 0;
  pn_value = 0;
  TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  pn_curid = acc.GetBasicCurrencyId();
  pn_curequal = acc.GetCurEqual(pn_curid, TDateTime());
  pn_note.clear();
  pn_prelevel = 0;
  pn_uid = s.user().UserID;
  pn_brid = vouchers_detail::Branch(s).GetDefBranchForType(kPaperNoteDocuments, PaperTypeId());
  pn_Cdatetime = now;
  pb_bnid = pn_stat = pn_orgin = pn_orginid = 0;
  // No release date has been stored yet. LoadPaperData sets this, and CheckData passes it on as
  // the former date of an edited note.
  FApn_releasedate = TDateTime();
  pn_ComValue = pn_remainVal = 0;
  pnt_enternalnum.clear();
  pn_payee.clear();
  pn_drawer.clear();
  pn_drawee.clear();
  Pn_Sn.clear();
  pnt_bankid = pnt_exporterbankid = pn_delid = 0;
  // A cleared note gets its own uuid at once. The JSON form does not carry the uuid, so a note
  // filled by FromQuendaJson keeps this one.
  Fpn_uuid = vouchers_detail::Fn(s).GetNewUuid(true);
  pn_iscache = pn_FPOnly = pn_DueDate = pn_CO = false;
  pn_ClientId = pn_Client_accid = pn_mseries = 0;
  paperCustomField->SetCustomFieldsDefaluts(s, *PaperCustomFieldsVal, false);
}

std::vector<std::string> TDC_PaperNote::StoredStampSql(int id, bool Locking) const {
  return VersionStampSql(PaperNoteVersions(), id, Locking);
}

// Joins the stored versions into one comparable text. Callers treat an empty result as a note that
// no longer exists. With Locking set, the read also takes the row locks, which hold until the
// surrounding transaction ends, so such a call belongs inside one.
std::string TDC_PaperNote::ReadStoredStamp(int id, bool Locking) const {
  return ReadStamp(FUsersession.Connection(), StoredStampSql(id, Locking));
}

// Fills the object from its row and remembers the stamp that a later save or delete compares. If
// there is no such row, the object is left cleared with no stamp and the result is false.
bool TDC_PaperNote::LoadPaperData(int id) {
  Tu_session& s = FUsersession;
  // Read first: a change made while the note loads refuses its save rather than passing.
  const std::string stamp = ReadStoredStamp(id, false);
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select * from paper_note where pn_id=" + N(id) + " limit 1");
  q->Open();
  if (q->IsEmpty()) {
    Clear();
    FStoredStamp.clear();
    return false;
  }
  FStoredStamp = stamp;
  auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
  auto flt = [&](const char* c) { return q->FieldByName(c).AsFloat(); };
  auto text = [&](const char* c) { return q->FieldByName(c).AsString(); };
  // A null date becomes the zero TDateTime, which the checks read as "no date".
  auto date = [&](const char* c) { return q->FieldByName(c).IsNull() ? TDateTime() : q->FieldByName(c).AsDateTime(); };
  pn_id = num("pn_id");
  // The type comes before the custom field values at the end of this method, because the type
  // decides which fields those values are read into.
  SetPaperTypeId(num("pn_type"));
  pn_tid = num("pn_tid");
  pn_number = text("pn_number");
  pn_releasedate = date("pn_releasedate");
  pn_MaturityDate = date("pn_MaturityDate");
  pn_InOut = num("pn_InOut");
  pn_fto_accid = num("pn_fto_accid");
  pn_fto_ccid = num("pn_fto_ccid");
  pn_accid = num("pn_accid");
  pn_ccid = num("pn_ccid");
  pn_value = flt("pn_value");
  pn_curid = num("pn_curid");
  pn_curequal = flt("pn_curequal");
  pn_note = text("pn_note");
  pn_prelevel = num("pn_prelevel");
  pn_uid = num("pn_uid");
  pn_brid = num("pn_brid");
  pn_Cdatetime = date("pn_Cdatetime");
  pb_bnid = num("pb_bnid");
  pn_stat = num("pn_stat");
  pn_orgin = num("pn_orgin");
  pn_orginid = num("pn_orginid");
  pn_ComValue = flt("pn_ComValue");
  pn_remainVal = flt("pn_remainVal");
  pnt_enternalnum = text("pnt_enternalnum");
  pnt_bankid = num("pnt_bankid");
  pn_payee = text("pn_payee");
  pnt_exporterbankid = num("pnt_exporterbankid");
  pn_delid = num("pn_delid");
  pn_drawer = text("pn_drawer");
  pn_drawee = text("pn_drawee");
  Fpn_uuid = text("pn_uuid");
  // The flags are stored as letters. A value other than "Y", an empty one included, reads as
  // false.
  pn_iscache = text("pn_iscache") == "Y";
  pn_FPOnly = text("pn_FPOnly") == "Y";
  pn_DueDate = text("pn_DueDate") == "Y";
  pn_CO = text("pn_CO") == "Y";
  pn_ClientId = num("pn_ClientId");
  pn_Client_accid = num("pn_Client_accid");
  pn_mseries = num("pn_mseries");
  Pn_Sn = text("Pn_Sn");
  // Keeps the stored release date apart from the editable one, so that CheckData can hand both to
  // the date check when the user moves the note to another day.
  FApn_releasedate = pn_releasedate;
  paperCustomField->FillCustomFieldsArrayFrmQry(s, *PaperCustomFieldsVal, *q, false, true);
  return true;
}

// Looks the note up by its printed number. An unknown number becomes id 0, and if no row has that
// id, LoadPaperData clears the object and returns false. The query sets no order, so among notes
// sharing a number it does not define which one is loaded.
bool TDC_PaperNote::LoadPaperByPnNummber(const std::string& AVal) {
  const int64_t id =
      FUsersession.Connection()
          .RunSelect("select pn_id from paper_note where pn_number=" + SqlQuotedStr(AVal), Variant(0))
          .ToInt64(0);
  return LoadPaperData(static_cast<int>(id));
}

// The default account follows the direction: pnt_payacc for a nonzero pn_InOut, pnt_recacc for
// zero. WriteNote falls back on it when the note names no account.
int TDC_PaperNote::getdefaccid() const {
  return pn_InOut != 0 ? PaperNoteType->pnt_payacc : PaperNoteType->pnt_recacc;
}

int TDC_PaperNote::GetNewPn_Tid() const { return GetNewPn_Tid(FUsersession, PaperTypeId()); }

// Takes the highest number of the type plus one: 15 when the highest is 14, and 1 for a type
// without notes. Gaps below the highest are not filled. The locks last as long as the caller's
// transaction, so the number stays reserved only if the note is written in that transaction.
int TDC_PaperNote::GetNewPn_Tid(Tu_session& ASession, int Apn_type) {
  // A locking read: it sees the numbers other sessions committed meanwhile.
  return static_cast<int>(
      ASession.Connection()
          .RunSelect("select ifnull(max(pn_tid),0)+1 from paper_note where pn_type= " + N(Apn_type) + " for update",
                     Variant(1))
          .ToInt64(1));
}

void TDC_PaperNote::LockTypeNumbers(Tu_session& ASession, int Apn_type) {
  // The vouchers' numbering first, as a voucher with notes takes them: a note that books its
  // own voucher then never waits for a lock that such a voucher holds while waiting for it.
  Tconnection& c = ASession.Connection();
  LockVoucherNumbering(c);
  // The type's own row serves as the lock. It exists even when the type has no notes yet, so the
  // first two notes of a type also wait for one another.
  c.RunSelect("select pnt_id from paper_notetype where pnt_id=" + N(Apn_type) + " for update", Variant(0));
}

void TDC_PaperNote::SetClassExternalEvents(TErrorMsg ErrorMsg, TDialogMsg DialogMsg, TShowProgress ShowProgress,
                                           TIncProgress IncProgress, TCloseProgress CloseProgress) {
  FEvents = {std::move(ErrorMsg), std::move(DialogMsg), std::move(ShowProgress), std::move(IncProgress),
             std::move(CloseProgress)};
}

void TDC_PaperNote::SetPn_uuid(const std::string& APn_uuid, const std::string& APwd) {
  if (APwd == kUuidGuard) Fpn_uuid = APn_uuid;
}

// Tests the note before saving. Refusals come in two ways: an exception with a term and a code, or
// a plain false from the checks that are passed on to helpers. A caller has to handle both.
// SaveData runs this before its transaction opens, so a refusal leaves nothing written.
bool TDC_PaperNote::CheckData() {
  Tu_session& s = FUsersession;
  Tconnection& c = s.Connection();
  const bool edit = pn_id != 0;
  if (vouchers_detail::Fn(s).CheckReadOnlymod(true)) return false;
  if (!vouchers_detail::Fn(s).CheckTransactionDate(pn_releasedate, edit, FApn_releasedate, FEvents.DialogMsg, 2001, false))
    return false;
  if (PaperTypeId() == 0) throw vouchers_detail::MissingValue(s, 2008, 9343);
  if (pn_fto_accid == 0) throw vouchers_detail::MissingValue(s, 2002, 1338);
  if (pn_value == 0) throw vouchers_detail::MissingValue(s, 2003, 529);
  if (vouchers_detail::TrimText(pn_number).empty()) throw vouchers_detail::MissingValue(s, 2004, 537);
  TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  if (!acc.CheckClientCurrencyValidation(pn_fto_accid, pn_curid)) throw EAccountException(Term(s, 4664), 2005);
  // An account that belongs to a client cannot be used alone: the note must name the client too,
  // because the client's own limits below are read through pn_ClientId.
  if (pn_ClientId == 0 && acc.CheckIFAccForClient(pn_fto_accid)) throw EAccountException(Term(s, 7184), 2006);
  if (pn_ClientId != 0) {
    const std::string client = N(pn_ClientId);
    // A client without a row counts as allowed, since the default is "Y". A stored "N" refuses the
    // note.
    if (c.RunSelect("select client_pc_AllowPaperNote from client where client_id=" + client, Variant("Y"))
            .ToString("Y") == "N")
      throw EAccountException(Term(s, 3125), 2006);
    const int64_t days =
        c.RunSelect("select client_pc_PaperNoteDayslimit from client where client_id=" + client, Variant(0))
            .ToInt64(0);
    // The limit counts from today, not from the release date. With a limit of 90 days, a note
    // maturing 90 days from now passes and one maturing in 91 days is refused. A limit of 0 means
    // none.
    if (days != 0 && Day(pn_MaturityDate.AddDays(-static_cast<double>(days))) > Day(Today()))
      throw EAccountException(Term(s, 4805), 2007);
  }
  const double max_value = s.Options().MaxAllowedVal;
  // The limit is compared with the value times its rate. With a limit of 10000, a note of 3000 at
  // rate 4 comes to 12000 and is refused. A limit of 0 switches the test off.
  if (max_value > 0 && max_value < pn_value * pn_curequal) throw EAccountException(Term(s, 9472), 2003);
  if (!vouchers_detail::Branch(s).CheckTransActionOverBranch(pn_brid)) return false;
  if (!edit && s.user().Check_user_privileges_spec(kPaperNoteRights, PaperTypeId(), 5)) {
    TDateTime created = pn_MaturityDate;
    if (!acc.CheckEditPermissionByPeriod(created, MyInsert, pn_releasedate)) return false;
  }
  // Maturity before release is refused for direction 1 alone. Whole days are compared, so a
  // maturity earlier on the same day passes, and a note without a maturity date is not tested.
  if (pn_InOut == 1 && pn_MaturityDate.Value() != 0 && Day(pn_MaturityDate) < Day(pn_releasedate))
    throw EAccountException(Term(s, 4805), 2007);
  return vouchers_detail::CheckFields(s, *paperCustomField, pn_id, PaperCustomFieldsVal.get());
}

bool TDC_PaperNote::SaveData(bool CheckDataVaildation, int ABondSeries, TDC_Bond* AAddDetToBnId,
                             bool AUpdateBondHeader, bool ASaveBond, const TPaperAccs* AMultiAccs_Arr,
                             bool AGenerateToAccMoneyMoves, bool AOnlyGererateBond, bool UpdateBnOrginId,
                             bool AddEndOfPnInsertUpdateDelete) {
  // Done before CheckData, so a note with this flag passes the maturity tests: a zero date lies
  // far before the client's day limit, and the comparison with the release date skips it.
  if (pn_iscache) pn_MaturityDate = TDateTime();
  if (CheckDataVaildation && !CheckData()) return false;
  // A failed try gives back the number and ids it took, so that the note can be saved again.
  const int id = pn_id, tid = pn_tid, voucher = pb_bnid;
  // The lambda may run a second time when the first run loses to another session's locks, so each
  // run has to start from the same fields.
  RunDocumentTransaction(FUsersession.Connection(), [&] {
    try {
      WriteNote(CheckDataVaildation, ABondSeries, AAddDetToBnId, AUpdateBondHeader, ASaveBond, AMultiAccs_Arr,
                AGenerateToAccMoneyMoves, AOnlyGererateBond, UpdateBnOrginId, AddEndOfPnInsertUpdateDelete);
    } catch (...) {
      // Without this, a new note whose insert was rolled back would keep its pn_id. The second run
      // would then take it for an edit of a row that does not exist and refuse it. The rethrow
      // lets RunDocumentTransaction see the failure and decide on a rerun.
      pn_id = id;
      pn_tid = tid;
      pb_bnid = voucher;
      throw;
    }
  });
  return true;
}

// One run of the save, in this order: locks, numbers, the row with its voucher, custom fields,
// recomputed state, commit. A nonzero pn_id makes it an edit. It changes pn_id, pn_tid and pb_bnid
// on the way, and SaveData puts them back if it throws.
void TDC_PaperNote::WriteNote(bool CheckDataVaildation, int ABondSeries, TDC_Bond* AAddDetToBnId,
                              bool AUpdateBondHeader, bool ASaveBond, const TPaperAccs* AMultiAccs_Arr,
                              bool AGenerateToAccMoneyMoves, bool AOnlyGererateBond, bool UpdateBnOrginId,
                              bool AddEndOfPnInsertUpdateDelete) {
  Tu_session& s = FUsersession;
  Tconnection& c = s.Connection();
  // Read committed, as bills save: what is read after a lock sees every commit before it.
  TTransactionScope tx(c, "READ COMMITTED");
  const bool edit = pn_id != 0;
  // An edit of a note deleted on another workstation since it was loaded would write a voucher
  // of no note, one of a note changed since would undo that change: refused, under the note's
  // row lock.
  if (edit) {
    // An empty stamp means the note is gone and refuses the edit in all cases. The comparison
    // applies when this object holds a stamp from loading or an earlier save. Without one, the
    // note merely has to exist.
    const std::string stored = ReadStoredStamp(pn_id, true);
    if (stored.empty() || (!FStoredStamp.empty() && stored != FStoredStamp))
      throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
  }
  // Sessions saving notes of one type at once draw and check numbers one after the other.
  if (!edit) LockTypeNumbers(s, PaperTypeId());
  // The number is drawn under the locks just taken, so two sessions saving the same type do not
  // draw at once. It replaces the number CheckData saw, and a second run draws again.
  if (!edit && FDrawNumber) pn_number = FDrawNumber();
  // With this option, a pn_tid that another note of the type already holds is not refused but
  // replaced. An edit returns to its stored number. A new note drops to 0 and draws one below: if
  // 12 is taken and 15 is the highest, it becomes 16.
  if (CheckDataVaildation && s.Options().ReleasePnIds) {
    const int64_t taken = c.RunSelect("select pn_id from paper_note where pn_type= " + N(PaperTypeId()) +
                                          " and pn_id!=" + N(pn_id) + " and pn_tid=" + N(pn_tid),
                                      Variant(0))
                              .ToInt64(0);
    if (taken != 0)
      pn_tid = edit ? static_cast<int>(
                          c.RunSelect("select pn_tid from paper_note where pn_id=" + N(pn_id), Variant(0)).ToInt64(0))
                    : 0;
  }
  // Has to follow the test above, which hands over a taken number as 0. A free number chosen by
  // the caller is kept.
  if (!edit && pn_tid == 0) pn_tid = GetNewPn_Tid();
  TPaperNote row;
  row.pn_type = PaperTypeId();
  row.pn_tid = pn_tid;
  row.pn_number = vouchers_detail::TrimText(pn_number);
  row.pn_releasedate = pn_releasedate;
  row.pn_MaturityDate = pn_MaturityDate;
  row.pn_InOut = pn_InOut;
  row.pn_fto_accid = pn_fto_accid;
  row.pn_fto_ccid = pn_fto_ccid;
  // The default account goes into the row alone. The object's pn_accid stays 0 until the note is
  // loaded again.
  row.pn_accid = pn_accid != 0 ? pn_accid : getdefaccid();
  row.pn_ccid = pn_ccid;
  row.pn_value = pn_value;
  row.pn_curid = pn_curid;
  row.pn_curequal = pn_curequal;
  row.pn_note = pn_note;
  row.pn_prelevel = pn_prelevel;
  row.pn_uid = pn_uid;
  row.pn_brid = pn_brid;
  // The row takes the time of this save, for edits too. The object's own pn_Cdatetime is not
  // written.
  row.pn_Cdatetime = Now();
  row.pb_bnid = pb_bnid;
  row.pn_stat = pn_stat;
  row.pn_orgin = pn_orgin;
  row.pn_orginid = pn_orginid;
  row.pn_ComValue = pn_ComValue;
  // The full value is right for a new note, which has no operations yet. For an edit it is
  // provisional: UpdatePaperStat subtracts the operations again further down, in the same
  // transaction.
  row.pn_remainVal = pn_iscache ? 0 : pn_value;
  row.pnt_enternalnum = vouchers_detail::TrimText(pnt_enternalnum);
  row.pnt_bankid = pnt_bankid;
  row.pn_payee = vouchers_detail::TrimText(pn_payee);
  row.pnt_exporterbankid = pnt_exporterbankid;
  row.Bond_Type_ID = PaperNoteType->pnt_bntypeid;
  row.pn_delid = pn_delid;
  row.pn_drawer = vouchers_detail::TrimText(pn_drawer);
  row.pn_drawee = vouchers_detail::TrimText(pn_drawee);
  row.pn_uuid = Fpn_uuid;
  row.Pn_Sn = Pn_Sn;
  row.pn_iscache = pn_iscache;
  row.pn_FPOnly = pn_FPOnly;
  row.pn_DueDate = pn_DueDate;
  row.pn_CO = pn_CO;
  row.pn_ClientId = pn_ClientId;
  row.pn_Client_accid = pn_Client_accid;
  row.pn_mseries = pn_mseries;
  TPaperNoteBondArgs args;
  args.Caption = PaperNoteType->Display_Name;
  args.BondSeries = ABondSeries;
  args.Voucher = AAddDetToBnId;
  args.BuildHeader = AUpdateBondHeader;
  args.SaveVoucher = ASaveBond;
  args.CounterAccs = AMultiAccs_Arr;
  args.CounterLines = AGenerateToAccMoneyMoves;
  args.SetOriginId = UpdateBnOrginId;
  args.Fields = paperCustomField.get();
  args.Values = PaperCustomFieldsVal.get();
  TPaperNoteWrite how;
  // A voucher is made if the type asks for one, except for notes of origin -1.
  how.MakeVoucher = PaperNoteType->pnt_genbn && pn_orgin != -1;
  how.JustVoucher = AOnlyGererateBond;
  how.AddToPtpLog = AddEndOfPnInsertUpdateDelete;
  how.VoucherArgs = &args;
  const OPerationMode mode = edit ? Myedit : MyInsert;
  // From here on pn_id is set for a new note too. The voucher lookup and the custom fields below
  // need it.
  pn_id = static_cast<int>(insup_paper_note(s, mode, pn_id, row, how));
  // The voucher is written inside insup_paper_note, and its id reaches the object by reading the
  // row back.
  pb_bnid = static_cast<int>(c.RunSelect("select pb_bnid from paper_note where pn_id=" + N(pn_id), Variant(0)).ToInt64(0));
  paperCustomField->SaveRecord(s, pn_id, PaperCustomFieldsVal.get());
  // Works on the database row. The object's pn_stat and pn_remainVal keep their old values until
  // the note is loaded again.
  if (edit) UpdatePaperStat(s, pn_id);
  // An object without a stamp commits plainly and stays without one. Otherwise the stamp is
  // renewed with the commit, so that this object's next save does not mistake its own changes for
  // another session's.
  if (FStoredStamp.empty()) tx.Commit();
  else FStoredStamp = tx.CommitAfterRead(StoredStampSql(pn_id, false));
}

// Deletes the note with its operation vouchers, and with its own voucher too if DeletePaperBond is
// set. It returns false for an unsaved note, a declined question or a note already gone, and
// throws 1403 if the note changed since it was loaded.
bool TDC_PaperNote::DeletePaperNot(const TPaperRecycleProc& SendToRecycle, bool ForecDelete, bool AddToPtpLog,
                                   const std::string& TransActionLogUuid, bool, bool DeletePaperBond) {
  if (pn_id == 0) return false;
  Tu_session& s = FUsersession;
  Tconnection& c = s.Connection();
  SqlLines sql;
  sql.Add("select");
  sql.Add("Bn_Id,Bn_Date,Bn_Orgin2 ");
  sql.Add("from acc_bonds");
  sql.Add("  INNER JOIN acc_moneymoves ON (acc_moneymoves.MM_bn_Id = acc_bonds.bn_Id)");
  sql.Add("where MM_BD_ID=" + N(pn_id));
  sql.Add("and Bn_Orgin2 in (" + N(kBnOriginPaperOperation) +
          (DeletePaperBond ? "," + N(kBnOriginPaperNote) : std::string()) + ")");
  // A voucher can have several lines for the note. Grouping lists it once, so it is deleted once
  // and counts once in the question below.
  sql.Add("group by Bn_Id");
  auto q = c.CreateQuery();
  q->SQL().Add(sql.Text());
  q->Open();
  std::vector<int> vouchers;
  for (; !q->Eof(); q->Next()) vouchers.push_back(q->FieldByName("Bn_Id").AsInteger());
  // More than one voucher needs both a yes from the host's dialog and ForecDelete. A host without
  // a dialog callback therefore gets a refusal. A note with its own voucher and one operation
  // counts 2 when DeletePaperBond is set and 1 when it is not.
  if (vouchers.size() > 1) {
    const bool yes = FEvents.DialogMsg && FEvents.DialogMsg(Term(s, 4737), false);
    if (!(yes && ForecDelete)) return false;
  }
  bool deleted = false;
  RunDocumentTransaction(c, [&] {
    TTransactionScope tx(c);
    const std::string stored = ReadStoredStamp(pn_id, true);
    // Another session deleted the note first. The scope ends without a commit and the method
    // returns false, with no exception.
    if (stored.empty()) return;
    if (!FStoredStamp.empty() && stored != FStoredStamp) throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
    // Runs while the note and its vouchers are still stored, so the callback can read them. It is
    // called again if the transaction runs a second time, so it must bear being repeated.
    if (SendToRecycle) SendToRecycle();
    for (int voucher : vouchers) DeleteBondById(s, voucher, false, false, true, "getnewuuid", true);
    if (pn_orgin == 3) DeletePaperClientPoints(s, pn_id);
    DeleteAttachments(s, 0, kPaperAttachments, pn_id, 0, 0, true, "getnewuuid");
    c.execute_script("delete from paper_note where pn_id=" + N(pn_id));
    LogPaperNoteTransaction(s, MyDel, pn_id, Fpn_uuid, PaperTypeId(), pn_orgin, AddToPtpLog, TransActionLogUuid);
    tx.Commit();
    // Set after the commit, so a run that failed before it is not reported as a deletion.
    deleted = true;
  });
  return deleted;
}

void TDC_PaperNote::DeletePaperClientPoints(Tu_session& Session, int APn_Id) {
  Session.Connection().RunCommand("delete from client_points where cp_origin=1 and cp_origin_id=" + N(APn_Id));
}

// Returns the bank's account, or the account of operation type 1 when no bank is given. A bank
// that is not found gives 0, without falling back on the operation type.
int TDC_PaperNote::GetCashPaperCashAcc(Tu_session& Session, int ABankId) {
  const std::string sql = ABankId != 0 ? "select bank_accid from banks where bank_id=" + N(ABankId)
                                       : "select Pnop_SAccId from paper_operationtype where Pnop_id=1";
  return static_cast<int>(Session.Connection().RunSelect(sql, Variant(0)).ToInt64(0));
}

bool TDC_PaperNote::CheckISPaperBond(int BnOrgin) {
  return BnOrgin == kBnOriginPaperNote || BnOrgin == kBnOriginPaperOperation;
}

// Recomputes the remaining value and the state from the note's operation vouchers rather than
// adjusting the stored figures, so it can be repeated without changing the result. WriteNote runs
// it inside its open transaction. Creating and dropping temporary tables does not commit that
// transaction in MySQL, which is why the drops must keep the word "temporary".
void TDC_PaperNote::UpdatePaperStat(Tu_session& Session, int pn_id) {
  const std::string P = N(Session.Options().COUNT_AFTER_COMMA_PRICE);
  const std::string id = N(pn_id);
  SqlLines sql;
  // Temporary tables live as long as the connection. A leftover from an earlier call would make
  // "IF NOT EXISTS" keep the old rows, so it is dropped first.
  sql.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS tbl_TEMP  ENGINE = MEMORY  AS (");
  sql.Add("select MM_Val,Pnop_direction,acc_moneymoves.cur_equal,acc_moneymoves.cur_id,MM_BD_ID,Bn_Orgin2,Bn_Date,"
          "Bn_Id,bn_extref1    ");
  sql.Add("  From acc_bonds  ");
  sql.Add("  inner JOIN acc_moneymoves ON (MM_Bn_ID = Bn_ID)");
  sql.Add("  inner JOIN paper_operationType ON (Pnop_id = bn_extref1)");
  sql.Add(" where ");
  sql.Add("Bn_Orgin2 in (" + N(kBnOriginPaperOperation) + ")");
  sql.Add(" and  MM_BD_ID=" + id + ");");
  sql.Add("drop temporary table   IF  EXISTS  tbl_TEMP2  ;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS tbl_TEMP2  ENGINE = MEMORY  AS (");
  sql.Add("SELECT");
  // Amounts are converted to the note's currency and added to its value with the sign of their
  // operation. A note of 1000 with an operation of 300 and direction -1 leaves 700. In the note's
  // own currency the rate cancels out. Otherwise 50 at rate 4, with the note's currency at 2,
  // counts as 100.
  sql.Add("  (ROUND(IFNULL(SUM((((ABS(MM_Val)*Pnop_direction)  * tbl_TEMP.cur_equal) ");
  sql.Add("  / IF(tbl_TEMP.cur_id = paper_note.pn_curid, tbl_TEMP.cur_equal, currency.Cur_Equal)) ), 0)"
          "+paper_note.pn_value," + P + ")) AS MM_Val");
  // The operation of the newest voucher by id, not by date. With vouchers ordered downwards the
  // list may read "9,4,2", and its first element, 9, is taken. If the list is cut at the server's
  // length limit, the first element is still whole.
  sql.Add("  , ifnull(cast((SUBSTRING_INDEX(GROUP_CONCAT(ifnull(bn_extref1,0) order by Bn_Id desc) ,',',1)) as "
          "DECIMAL),0) as lastPnop_id");
  // A note without operations has one joined row of nulls, which gives operation 0 and direction
  // -1. Its remaining value is then its full value and its state becomes 0.
  sql.Add("  , ifnull(cast((SUBSTRING_INDEX(GROUP_CONCAT(ifnull(Pnop_direction,-1) order by Bn_Id desc) ,',',1)) as "
          "DECIMAL),-1) as lastPnop_direction");
  sql.Add(",pn_iscache,pn_id");
  sql.Add("FROM");
  sql.Add("  paper_note");
  // The outer join keeps the note when it has no operations, for instance after the last one was
  // deleted. With an inner join its state would not be reset.
  sql.Add("  left outer JOIN tbl_TEMP ON (MM_BD_ID =paper_note.pn_id)");
  sql.Add("  INNER JOIN currency ON (currency.cur_id = paper_note.pn_curid)");
  sql.Add("  where");
  sql.Add("  pn_id=" + id);
  sql.Add("order by Bn_Date,Bn_Id");
  sql.Add(");");
  sql.Add("update paper_note inner join tbl_TEMP2 on (paper_note.pn_id=tbl_TEMP2.pn_id) set "
          "pn_remainVal=if(paper_note.pn_iscache='Y',0,MM_Val) ");
  // While a reducing operation leaves something open, the state stays 0. After 300 of 1000 it is
  // 0. After the other 700 nothing remains, and it becomes the id of the last operation. A note
  // flagged pn_iscache gets state 1 and remaining value 0 in any case.
  sql.Add(",pn_stat=if((paper_note.pn_iscache='Y'),1,if((lastPnop_direction=-1 and (MM_Val>0)),0,lastPnop_id) );");
  sql.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");
  sql.Add("drop temporary table   IF  EXISTS  tbl_TEMP2  ;");
  Session.Connection().RunCommand(sql);
}

// Renumbers the notes released in a period, type by type, by release date and then pn_id. A zero
// date leaves that end of the period open.
void TDC_PaperNote::ResortPaper(Tu_session& Session, TDateTime Frmdate, TDateTime Todate) {
  const TDateTime lock = Session.Options().AccFileLockDate;
  // Notes up to the lock date keep their numbers. With a lock on 31 March, a start of 1 March
  // becomes 1 April. An open start moves as well, since zero lies before the lock date.
  if (lock.Value() != 0 && Day(lock) >= Day(Frmdate)) Frmdate = TDateTime(Day(lock) + 1);
  std::vector<std::string> conditions;
  if (Frmdate.Value() != 0) conditions.push_back("AND(pn_releasedate >= " + SqlDateStr(Frmdate) + ")");
  if (Todate.Value() != 0) conditions.push_back("AND(pn_releasedate <= " + SqlDateStr(Todate) + ")");
  Tconnection& c = Session.Connection();
  // One transaction: the numbers are cleared before they are given again, and a refusal half way
  // would leave notes without one.
  TTransactionScope tx(c);
  SqlLines release;
  // Numbers in the period are released first, so they do not count towards the highest one below.
  // The same conditions select the notes that are renumbered, and the two must stay alike, or
  // notes would end up without a number or with a changed one.
  release.Add("update paper_note set pn_tid=null  where pn_tid!=0 ");
  for (const std::string& cond : conditions) release.Add(cond);
  c.RunCommand(release);
  auto types = c.CreateQuery();
  types->SQL().Add("select pnt_id from  paper_notetype");
  types->Open();
  for (; !types->Eof(); types->Next()) {
    const int type = types->Fields(0).AsInteger();
    // Continues after the highest number the type still holds outside the released notes. If 40 is
    // the highest left, the first note gets 41. This has to be read after the release above.
    int next = GetNewPn_Tid(Session, type);
    auto notes = c.CreateQuery();
    // Does not test pn_tid, so a note of the period that had no number before gets one here too.
    notes->SQL().Add("select pn_id from paper_note where pn_id!=0  ");
    for (const std::string& cond : conditions) notes->SQL().Add(cond);
    notes->SQL().Add("and pn_type=" + N(type));
    notes->SQL().Add(" order by pn_releasedate,pn_id");
    notes->Open();
    // The statements are collected while the query is read and run afterwards together. A type
    // without notes in the period sends nothing.
    std::vector<std::string> script;
    for (; !notes->Eof(); notes->Next())
      script.push_back("update paper_note set pn_tid=" + N(next++) + " where pn_id=" + N(notes->Fields(0).AsInteger()) +
                       " ;");
    if (!script.empty()) c.RunCommand(script);
  }
  tx.Commit();
}

// ---- JSON ----------------------------------------------------------------------------------------

namespace {

// The fields the JSON form writes and reads by their own names.
template <class Note, class F>
void ForEachField(Note& n, F&& f) {
  // One list serves both directions: ToJson passes a const note and FromQuendaJson a writable one.
  // A field added here is written and read at once, and its name is part of the format. The type
  // id and the uuid are not in the list. The type travels separately as pn_typeid.
  f("pn_id", n.pn_id);
  f("pn_tid", n.pn_tid);
  f("pn_number", n.pn_number);
  f("pn_releasedate", n.pn_releasedate);
  f("pn_MaturityDate", n.pn_MaturityDate);
  f("pn_InOut", n.pn_InOut);
  f("pn_fto_accid", n.pn_fto_accid);
  f("pn_fto_ccid", n.pn_fto_ccid);
  f("pn_accid", n.pn_accid);
  f("pn_ccid", n.pn_ccid);
  f("pn_value", n.pn_value);
  f("pn_curid", n.pn_curid);
  f("pn_curequal", n.pn_curequal);
  f("pn_note", n.pn_note);
  f("pn_prelevel", n.pn_prelevel);
  f("pn_uid", n.pn_uid);
  f("pn_brid", n.pn_brid);
  f("pn_Cdatetime", n.pn_Cdatetime);
  f("pb_bnid", n.pb_bnid);
  f("pn_stat", n.pn_stat);
  f("pn_orgin", n.pn_orgin);
  f("pn_orginid", n.pn_orginid);
  f("pn_ComValue", n.pn_ComValue);
  f("pn_remainVal", n.pn_remainVal);
  f("pnt_enternalnum", n.pnt_enternalnum);
  f("pnt_bankid", n.pnt_bankid);
  f("pn_payee", n.pn_payee);
  f("pnt_exporterbankid", n.pnt_exporterbankid);
  f("pn_delid", n.pn_delid);
  f("pn_drawer", n.pn_drawer);
  f("pn_drawee", n.pn_drawee);
  f("pn_iscache", n.pn_iscache);
  f("pn_FPOnly", n.pn_FPOnly);
  f("pn_DueDate", n.pn_DueDate);
  f("pn_CO", n.pn_CO);
  f("pn_ClientId", n.pn_ClientId);
  f("pn_Client_accid", n.pn_Client_accid);
  f("pn_mseries", n.pn_mseries);
  f("Pn_Sn", n.Pn_Sn);
}

struct TJsonOut {
  boost::json::object& o;
  void operator()(const char* k, int v) const { o[k] = v; }
  void operator()(const char* k, double v) const { o[k] = v; }
  // Without its own overload a bool would be promoted to int and written as 1 or 0 instead of true
  // or false.
  void operator()(const char* k, bool v) const { o[k] = v; }
  void operator()(const char* k, const std::string& v) const { o[k] = v; }
  // Dates are written as the plain number inside TDateTime, and TJsonIn reads them back the same
  // way.
  void operator()(const char* k, TDateTime v) const { o[k] = v.Value(); }
};

// Reads a member if its key is present and leaves it alone otherwise. A partial document therefore
// keeps the defaults that Clear has set.
struct TJsonIn {
  const boost::json::object& o;
  void operator()(const char* k, int& v) const {
    if (vouchers_detail::JsonAt(o, k)) v = vouchers_detail::JsonIntAt(o, k);
  }
  void operator()(const char* k, double& v) const {
    if (vouchers_detail::JsonAt(o, k)) v = vouchers_detail::JsonNumberAt(o, k);
  }
  void operator()(const char* k, bool& v) const {
    if (vouchers_detail::JsonAt(o, k)) v = vouchers_detail::JsonBoolAt(o, k);
  }
  void operator()(const char* k, std::string& v) const {
    if (vouchers_detail::JsonAt(o, k)) v = vouchers_detail::JsonTextAt(o, k);
  }
  void operator()(const char* k, TDateTime& v) const {
    if (vouchers_detail::JsonAt(o, k)) v = TDateTime(vouchers_detail::JsonNumberAt(o, k));
  }
};

void PutDateParts(boost::json::object& o, const char* prefix, TDateTime d) {
  const DateParts p = d.Date();
  o[std::string(prefix) + "Year"] = p.year;
  o[std::string(prefix) + "Month"] = p.month;
  o[std::string(prefix) + "Day"] = p.day;
}

// Builds a date from the three keys PutDateParts writes, such as dateYear, dateMonth and dateDay.
// One missing part counts as -1 and gives back def, as does a date that does not exist, such as 30
// February.
TDateTime DateFromParts(const boost::json::object& o, const char* prefix, TDateTime def) {
  auto part = [&](const char* name) -> int {
    auto it = o.find(std::string(prefix) + name);
    return it == o.end() ? -1 : static_cast<int>(vouchers_detail::JsonNumber(it->value()));
  };
  const int y = part("Year"), m = part("Month"), d = part("Day");
  if (y < 0 || m < 0 || d < 0 || !TDateTime::IsValidDate(y, m, d)) return def;
  return TDateTime::FromDate(y, m, d);
}

}  // namespace

boost::json::object TDC_PaperNote::ToJson() const {
  boost::json::object o;
  ForEachField(*this, TJsonOut{o});
  return o;
}

// Replaces the whole content of AResJson, so a caller's own keys have to be added afterwards. The
// dates appear twice, as numbers and as parts, and a reader may use either.
void TDC_PaperNote::AsQuendaJson(boost::json::object& AResJson) const {
  AResJson = ToJson();
  AResJson.erase("PaperNoteType");
  AResJson["pn_typeid"] = PaperTypeId();
  PutDateParts(AResJson, "date", pn_releasedate);
  PutDateParts(AResJson, "matdate", pn_MaturityDate);
  AResJson["pn_customer_manipulateid"] = pn_Client_accid;
  AResJson["pn_receiptnumber"] = pnt_enternalnum;
}

// Fills the note from a document, without saving or checking it. Missing keys keep the defaults of
// a cleared note. A nonzero pn_id in the document makes the next SaveData an edit.
void TDC_PaperNote::FromQuendaJson(const boost::json::object& AResJson) {
  Tu_session& s = FUsersession;
  Clear();
  ForEachField(*this, TJsonIn{AResJson});
  int type = 0;
  TJsonIn{AResJson}("pn_typeid", type);
  // Loads the type directly, not through SetPaperTypeId, so it is read afresh even when the id is
  // the current one. A document without pn_typeid loads type 0.
  PaperNoteType->LoadPaperType(type);
  LoadCustomFieldsType();
  // The date parts win over the numeric dates read above, which serve as the fallback when the
  // parts are incomplete or invalid.
  pn_MaturityDate = DateFromParts(AResJson, "matdate", pn_MaturityDate);
  pn_releasedate = DateFromParts(AResJson, "date", pn_releasedate);
  TJsonIn{AResJson}("pn_customer_manipulateid", pn_Client_accid);
  TJsonIn{AResJson}("pn_receiptnumber", pnt_enternalnum);
  // Clear chose the default branch for the type the object had before. It has to be looked up
  // again now that the document's type is loaded.
  if (AResJson.find("pn_brid") == AResJson.end())
    pn_brid = vouchers_detail::Branch(s).GetDefBranchForType(kPaperNoteDocuments, PaperTypeId());
  int user = 0;
  TJsonIn{AResJson}("pn_userid", user);
  // The user comes from pn_userid or else from the session. A pn_uid key in the document is read
  // with the other fields but has no effect, since it is overwritten here.
  pn_uid = user > 0 ? user : s.user().UserID;
  TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  // The account comes first, because the lookup on the next line uses it together with the client.
  // Values given in the document are kept.
  if (pn_fto_accid == 0) pn_fto_accid = acc.GetClientAccid(pn_ClientId);
  if (pn_Client_accid == 0) pn_Client_accid = acc.GetClientManipulateId(pn_ClientId, pn_fto_accid);
}

}  // namespace quenda
