// The voucher's life: construction, clearing, header values, totals, the voucher type with its
// process-wide cache, and loading a stored voucher with its lines and paper notes.
#include "vouchers/bond.h"

#include <map>
#include <mutex>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/editing_list.h"
#include "vouchers/bond_hooks.h"
#include "vouchers/bond_relations.h"
#include "vouchers/journal_tags.h"
#include "vouchers/multi_paper.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::LangField;

// Holds a voucher's header, lines, paper notes and type together and fills them from the database.
// A load runs from the header to the notes and then the lines; the header sets the type, which
// decides the custom fields and whether VAT is folded into the lines, so it must be known before
// the lines are read. Clear empties the voucher's content, while InitForRepeatBond only cuts its
// ties to a stored record and keeps the lines. Lines keep their own currency and rate, and the
// totals convert them to the voucher's. Types shared between sessions sit in one cache behind a
// mutex.
constexpr int kBondEditLock = 34;
constexpr int kBondCard = 3;
constexpr int kBondLineCard = 6;
using vouchers_detail::kVoucherNotesOrigin;

// The process-wide voucher-type cache, filled for one session cache id at a time.
struct TBondTypeCache {
  // Guards both the map and cache_id, which have to change together.
  std::mutex mu;
  // Shared pointers let a caller keep using a type after the cache has been emptied.
  std::map<int, std::shared_ptr<TDC_bond_type>> types;
  std::string cache_id;
};

// The static is built on the first call, and the language makes that safe when several threads
// arrive at once.
TBondTypeCache& TypeCache() {
  static TBondTypeCache cache;
  return cache;
}

// ids holds the field list of a voucher type, or "-" where the callers apply no filter by type.
void LoadCardFields(Tu_session& s, TCustomFields& fields, int card, const std::string& ids) {
  fields.GetCustomFieldForCard(s, card, nullptr, -1, false, ids, -1, "custom_fields", "", "", true, false);
}

}  // namespace

TDC_Bond::TDC_Bond(Tu_session& session, bool FilterCustomFieldsByType)
    : bond_type(&session), FSession(&session), FFilterCustomFieldsByType(FilterCustomFieldsByType) {
  BondCustomField = std::make_unique<TCustomFields>();
  BnDetailsCustomField = std::make_unique<TCustomFields>();
  LoadCardFields(session, *BnDetailsCustomField, kBondLineCard, "-");
  // Keeps a pointer to BondCustomField, so that object must exist first and must not be replaced
  // later.
  BondCustomFieldsVal = std::make_unique<TCustomFieldsVal>(BondCustomField.get());
  Acc_moneymovesList = std::make_unique<TDc_Acc_moneymovesList>(session, *this);
  LoadBondCustomFields();
  MutiPaper = std::make_unique<TDc_MutiPaper>(session);
  SpecialBondRelationList = std::make_unique<TDC_BondReleationsList>(session);
  // Comes last because Clear reaches into the line list, the relations, the paper notes and the
  // custom-field values, which must all exist by then.
  Clear();
}

TDC_Bond::~TDC_Bond() {
  // SetEditMode registers the lock with this object's address; removing it here keeps the list
  // from holding a pointer to a destroyed voucher.
  if (LockOnEdit && FSession->EditingList() != nullptr) FSession->EditingList()->Delete(kBondEditLock, this);
}

// Leaves the voucher type as it is: FBond_Type_ID and bond_type keep their values, and a caller
// that needs another type sets it afterwards, as LoadBondHeader does.
void TDC_Bond::Clear() {
  Bn_Type = kBnTypeGeneral;
  Bn_Note.clear();
  Cur_Id = 1;
  Cur_Equal = 1;
  bond_r_id.clear();
  per_level = 0;
  bond_brid = 0;
  bn_series = 0;
  bn_total = 0;
  bn_isposted = true;
  Acc_moneymovesList->Clear();
  SpecialBondRelationList->Clear();
  MutiPaper->Clear(false);
  FPaperArr.clear();
  InitForRepeatBond();
  BondCustomField->SetCustomFieldsDefaluts(*FSession, *BondCustomFieldsVal, false);
}

// Turns the present content into a new, unsaved voucher. Lines, note, currency and type stay; id,
// origin, external references and uuid are replaced, so the next save cannot be taken for the old
// record.
void TDC_Bond::InitForRepeatBond() {
  const TDateTime now = FSession->Connection().NowServer();
  Bn_Id = 0;
  // The stamp describes the stored row this object was read from, and a new voucher has no such
  // row.
  FStoredStamp.clear();
  Bn_Origin = 0;
  Bn_Date = now;
  Bn_CTime = now;
  Bn_UserId = FSession->user().UserID;
  Bn_Orgin2 = 0;
  Bn_OrginId = 0;
  // Made here like a bill's: asking the server costs every voucher a round trip.
  bn_uuid = vouchers_detail::Fn(*FSession).GetNewUuid(false);
  bn_extref1 = 0;
  bn_extref2 = 0;
  // The lines get the very moment given to the header, so rates looked up by line date and by
  // voucher date agree.
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) Acc_moneymovesList->GetItem(i)->Setmm_date(now);
}

void TDC_Bond::Set_acc_bonds_Variables(int fld_Bn_Id, int fld_Bn_Type, int fld_Bn_Origin, TDateTime fld_Bn_Date,
                                       const std::string& fld_Bn_Note, TDateTime fld_Bn_CTime, int fld_Bn_UserId,
                                       int fld_Cur_Id, double fld_Cur_Equal, int fld_Bn_Orgin2, int fld_Bn_OrginId,
                                       const std::string& fld_Bn_R_id, int fld_Bn_type_id, int fld_Bn_pr_level,
                                       int fld_bond_brid, int Fld_bn_serial, const std::string& fld_bn_uuid,
                                       int fld_bn_extref1, int fld_bn_extref2) {
  Bn_Id = fld_Bn_Id;
  Bn_Type = fld_Bn_Type;
  Bn_Origin = fld_Bn_Origin;
  Bn_Date = fld_Bn_Date;
  Bn_Note = fld_Bn_Note;
  Bn_CTime = fld_Bn_CTime;
  Bn_UserId = fld_Bn_UserId;
  Cur_Id = fld_Cur_Id;
  Cur_Equal = fld_Cur_Equal;
  Bn_Orgin2 = fld_Bn_Orgin2;
  Bn_OrginId = fld_Bn_OrginId;
  bond_r_id = fld_Bn_R_id;
  // The setter also loads the type and its custom fields; a plain assignment would leave those of
  // the previous type in place.
  SetBond_Type_ID(fld_Bn_type_id);
  per_level = fld_Bn_pr_level;
  bond_brid = fld_bond_brid;
  bn_series = Fld_bn_serial;
  bn_uuid = fld_bn_uuid;
  bn_extref1 = fld_bn_extref1;
  bn_extref2 = fld_bn_extref2;
}

void TDC_Bond::AdjustCurEqualToDate() {
  const TBc_AccFunctions& acc = vouchers_detail::AccFn(*FSession);
  Cur_Equal = acc.GetCurEqual(Cur_Id, Bn_Date);
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    TDc_Acc_moneymoves& line = *Acc_moneymovesList->GetItem(i);
    // A line in the voucher's currency copies the voucher's rate even if its own date differs, so
    // 100 on the line still counts as 100 in the voucher. Only lines in other currencies are
    // looked up by their own date.
    line.SetCur_Equal(line.Cur_Id() == Cur_Id ? Cur_Equal : acc.GetCurEqual(line.Cur_Id(), line.mm_date()));
  }
}

double TDC_Bond::GetLineValInBondCur(const TDc_Acc_moneymoves& line) const {
  // A voucher without a rate (a template that names none) counts its lines at rate 1.
  const double rate = TDc_AccFunctions::CorrectCurEqual(Cur_Equal);
  // Goes through the base currency: a line of 100 at rate 3.75 in a voucher at rate 1.5 counts as
  // 3.75 * 100 / 1.5 = 250, where CorrectCurEqual leaves both rates unchanged.
  return TDc_AccFunctions::CorrectCurEqual(line.Cur_Equal()) * line.MM_Val() / (rate == 0 ? 1 : rate);
}

void TDC_Bond::CalcTotal() {
  bn_total = 0;
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    const TDc_Acc_moneymoves& line = *Acc_moneymovesList->GetItem(i);
    // Only one side is added, because both sides of a balanced voucher would cancel out. Lines of
    // 60, 40 and -100 at equal rates give a total of 100.
    if (line.MM_Val() > 0) bn_total += GetLineValInBondCur(line);
  }
}

// The signed difference between the two sides in the voucher's currency: 100 and -90 give 10, a
// balanced voucher gives 0. The sum is a double and is not rounded, so conversion can leave a tiny
// remainder.
double TDC_Bond::GetBonddef() const {
  double sum = 0;
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    const TDc_Acc_moneymoves& line = *Acc_moneymovesList->GetItem(i);
    // Lines with no account chosen yet do not count towards the difference.
    if (line.MM_Acc_Id() > 0) sum += GetLineValInBondCur(line);
  }
  return sum;
}

void TDC_Bond::SetBond_Type_ID(int Value) {
  // Setting the same type again does nothing, so it does not pick up a type definition changed in
  // the meantime.
  if (Value == FBond_Type_ID) return;
  FBond_Type_ID = Value;
  // Must precede the rest: the paper type and the custom-field list below are both read from the
  // loaded type.
  bond_type.LoadBondType(Value, true);
  if (Value != 0 && bond_type.Bntype_Pntid != 0) {
    MutiPaper->SetPaperTypeId(bond_type.Bntype_Pntid);
  } else {
    // This branch also serves real types that name no paper type; only type 0 is marked as
    // general.
    if (Value == 0) bond_type.WorkAsGeneralBn = true;
    MutiPaper->PaperNoteType->clear();
  }
  LoadBondCustomFields();
}

void TDC_Bond::LoadBondCustomFields() {
  // Values follow their field: a voucher whose type offers other fields (a reversal turns a typed
  // voucher into a general one) would otherwise save each value in another field's column.
  const std::map<int, TCustomFieldVal> kept = BondCustomField->ValuesById(*BondCustomFieldsVal);
  // Filtering takes both a type and the constructor's flag; otherwise the unfiltered list is
  // loaded.
  const bool by_type = FBond_Type_ID != 0 && FFilterCustomFieldsByType;
  LoadCardFields(*FSession, *BondCustomField, kBondCard, by_type ? bond_type.Bntype_customfields : "-");
  // The values were taken out before the field list was reloaded and are put back by field id, not
  // by position.
  BondCustomField->SetValuesById(kept, *BondCustomFieldsVal);
}

// False only when the type uses VAT and the VAT lines were not asked for. The line query and the
// line values both follow this one answer; if they differed, VAT would be counted twice or lost.
bool TDC_Bond::GetLoadVatAccs() const { return FLoadVatAccs || !bond_type.bn_usevat; }

void TDC_Bond::SetEditMode(bool Value) {
  if (Value == FEditMode) return;
  if (Value) {
    std::string message;
    // Asked only on entering edit mode, and before any change, so a refusal leaves the mode and
    // the lock as they were.
    if (BondDocumentHooks().CheckApprovalIsStarted(*FSession, "acc_bonds", bn_uuid, message, Myedit))
      throw EAccountException(message, 1);
  }
  if (LockOnEdit && FSession->EditingList() != nullptr) {
    TEditingList& locks = *FSession->EditingList();
    // Released under the uuid remembered when the lock was taken. bn_uuid may already belong to
    // another voucher, since LoadBond fills it before it calls SetEditMode(false).
    if (!FLastbn_uuid.empty()) locks.Delete(kBondEditLock, FLastbn_uuid);
    FLastbn_uuid.clear();
    if (Value) {
      FLastbn_uuid = bn_uuid;
      locks.Add(kBondEditLock, FLastbn_uuid, this, 0, 0);
    }
  }
  FEditMode = Value;
}

// The result tells only whether the header exists; a voucher without lines still gives true. Edit
// mode ends in either case.
bool TDC_Bond::LoadBond(int Bn_id_Val) {
  Clear();
  const bool found = LoadBondHeader(Bn_id_Val);
  if (found) {
    MutiPaper->LoadMultiPn(kVoucherNotesOrigin, Bn_Id);
    LoadBondDetaild(Bn_Id);
  }
  SetEditMode(false);
  return found;
}

bool TDC_Bond::LoadBondHeader(int Bn_id_Val) {
  Clear();
  // Read first: a change made between the two reads then refuses the save rather than passing.
  const std::string stamp = ReadStoredStamp(Bn_id_Val, false);
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select * from acc_bonds where bn_id=" + std::to_string(Bn_id_Val));
  q->Open();
  // The object stays cleared with Bn_Id at 0, which DeleteBondById relies on for a missing
  // voucher.
  if (q->IsEmpty()) return false;
  auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
  Bn_Id = num("Bn_Id");
  Bn_Type = num("Bn_Type");
  Bn_Origin = num("Bn_Origin");
  Bn_Date = q->FieldByName("Bn_Date").AsDateTime();
  // Keeps the date as loaded, apart from Bn_Date, which can be edited afterwards.
  ABn_Date = Bn_Date;
  Bn_Note = q->FieldByName("Bn_Note").AsString();
  Bn_CTime = q->FieldByName("Bn_CTime").AsDateTime();
  Bn_UserId = num("Bn_UserId");
  Cur_Id = num("Cur_Id");
  Cur_Equal = q->FieldByName("Cur_Equal").AsFloat();
  Bn_Orgin2 = num("Bn_Orgin2");
  Bn_OrginId = num("Bn_OrginId");
  bond_r_id = q->FieldByName("bond_r_id").AsString();
  // Has to come before the custom-field values are read at the end, because it loads the field
  // list they are placed by.
  SetBond_Type_ID(num("Bond_Type_ID"));
  per_level = num("per_level");
  bond_brid = num("bond_brid");
  bn_series = num("bn_series");
  bn_uuid = q->FieldByName("bn_uuid").AsString();
  bn_extref1 = num("bn_extref1");
  bn_extref2 = num("bn_extref2");
  bn_isposted = q->FieldByName("bn_isposted").AsString() == "Y";
  bn_total = q->FieldByName("bn_total").AsFloat();
  BondCustomField->FillCustomFieldsArrayFrmQry(*FSession, *BondCustomFieldsVal, *q, false, true);
  // Set only once the whole header is read; an exception on the way leaves the stamp empty, as
  // Clear made it.
  FStoredStamp = stamp;
  return true;
}

std::string TDC_Bond::LoadBondDetaildSql(int Bn_id_Val) const {
  Tu_session& s = *FSession;
  const std::string acc_name = ShowingAccNameItem(s.Options(), AccountNameTables::AccountAndLine,
                                                  LangField(s, "acc_account.Acc_Name", "acc_account.Acc_ename", "acnc"));
  SqlLines sql;
  sql.Add("select acc_moneymoves.* ");
  sql.Add("  ," + acc_name);
  TDc_Acc_moneymoves::AddDisplayColumns(s, sql);
  sql.Add("FROM");
  sql.Add("  acc_moneymoves");
  // The inner joins drop a line whose account or currency row is missing. Client, counter account
  // and cost centre are optional and therefore use outer joins.
  sql.Add("  INNER JOIN acc_account ON (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id)");
  sql.Add("  INNER JOIN currency ON (acc_moneymoves.Cur_Id = currency.Cur_id)");
  sql.Add("  left outer join client_accs on (client_accs.client_accid=acc_moneymoves.client_accid)");
  sql.Add("  left outer join client on (client.client_id=client_accs.client_id)");
  sql.Add("  left outer join acc_account acc_account1 ON (acc_moneymoves.MM_RAcc_Id = acc_account1.Acc_Id)");
  sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=acc_moneymoves.MM_CC)");
  sql.Add("Where");
  sql.Add(" MM_Bn_ID = " + std::to_string(Bn_id_Val));
  // When VAT is folded, lines tagged as VAT are left out because their amount comes back through
  // mm_vatval of the other lines. Tagged lines with mm_vatper 0 are kept.
  if (!GetLoadVatAccs()) {
    const std::string tag = std::to_string(kMmTagVat);
    sql.Add(" and ((MM_BD_ID != " + tag + ")");
    sql.Add(" or (MM_BD_ID = " + tag + " and mm_vatper=0))");
  }
  // The comparison gives 0 for amounts of zero or more and 1 for negative ones, so the positive
  // side comes first and MM_Id orders each side. Amounts -50, 30, 20 come out as 30, 20, -50.
  if (s.Options().OrderMMByMadeanThenDaen && !bond_type.WorkAsclientpayment)
    sql.Add("order by (acc_moneymoves.MM_Val < 0),acc_moneymoves.MM_Id ");
  else
    sql.Add("order by acc_moneymoves.MM_Id");
  return sql.Text();
}

bool TDC_Bond::LoadBondDetaild(int Bn_id_Val) {
  Tu_session& s = *FSession;
  Acc_moneymovesList->Clear();
  // All details are read in one query and grouped by line id, which saves a query for each line.
  std::map<int, std::vector<TDc_Acc_mmdet>> details;
  {
    auto d = s.Connection().CreateQuery();
    d->SQL().Add("select acc_mmdet.*");
    d->SQL().Add("from acc_mmdet");
    d->SQL().Add("  INNER JOIN acc_moneymoves ON (acc_moneymoves.MM_Id = acc_mmdet.mmdet_mm_id)");
    d->SQL().Add("where MM_Bn_ID=" + std::to_string(Bn_id_Val));
    d->Open();
    for (; !d->Eof(); d->Next())
      details[d->FieldByName("mmdet_mm_id").AsInteger()].push_back(
          {d->FieldByName("mmdet_mm_val").AsFloat(), d->FieldByName("mmdet_mm_date").AsDateTime()});
  }
  auto q = s.Connection().CreateQuery();
  q->SQL().Add(LoadBondDetaildSql(Bn_id_Val));
  q->Open();
  const bool fold_vat = !GetLoadVatAccs();
  for (; !q->Eof(); q->Next()) {
    auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
    auto flt = [&](const char* c) { return q->FieldByName(c).AsFloat(); };
    auto text = [&](const char* c) { return q->FieldByName(c).AsString(); };
    // With folding, a line of 100 with a VAT amount of 15 is loaded as 115, and the separate VAT
    // line is absent from the query.
    const double value = flt("MM_Val") + (fold_vat ? flt("mm_vatval") : 0);
    TDc_Acc_moneymoves* line = Acc_moneymovesList->Add(
        num("MM_Acc_Id"), value, num("MM_CC"), text("MM_Note"), num("MM_BD_ID"), num("Cur_Id"), flt("Cur_Equal"),
        num("Client_accid"), text("IS_Basic"), flt("m_amount"), q->FieldByName("mm_date").AsDateTime(),
        text("mm_r_id"), num("mm_RAcc_id"), num("per_level"), num("mm_delid"), true, flt("mm_vatper"),
        flt("mm_vatval"));
    BnDetailsCustomField->FillCustomFieldsArrayFrmQry(s, *line->BnDetailsFieldsVal, *q, false, true);
    // The name acnc is also passed where LoadBondDetaildSql builds the account name column; the
    // two must stay the same.
    line->SetAddinfoFrom(*q, "acnc");
    auto found = details.find(num("MM_Id"));
    if (found != details.end())
      for (const TDc_Acc_mmdet& d : found->second) line->AddMmDet(d.mmdet_val, d.mmdet_date);
  }
  return Acc_moneymovesList->Count() > 0;
}

std::shared_ptr<const TDC_bond_type> TDC_Bond::GetCachBondType(Tu_session& session, int Bond_Type_id_Val) {
  TBondTypeCache& cache = TypeCache();
  // Held during the database read too, so a second caller waits and then finds the type in the
  // map. The mutex is not recursive: nothing called while loading may come back to this cache.
  std::lock_guard<std::mutex> lock(cache.mu);
  // The cache serves one cache id at a time; a session with another id empties it, even when it
  // asks for type 0.
  if (session.SessionCachId() != cache.cache_id) {
    cache.types.clear();
    cache.cache_id = session.SessionCachId();
  }
  // Type 0 has no stored definition, so callers must expect a null pointer.
  if (Bond_Type_id_Val == 0) return nullptr;
  auto found = cache.types.find(Bond_Type_id_Val);
  if (found != cache.types.end()) return found->second;
  auto type = std::make_shared<TDC_bond_type>(&session);
  type->LoadBondType(Bond_Type_id_Val, false);
  // Shared by every session: it must not keep the loading one.
  type->Detach();
  // Stored only after loading and detaching, so a load that throws leaves no half-filled type
  // behind.
  cache.types[Bond_Type_id_Val] = type;
  return type;
}

void TDC_Bond::ClearCachBondType() {
  TBondTypeCache& cache = TypeCache();
  std::lock_guard<std::mutex> lock(cache.mu);
  // cache_id stays, so the next request simply loads its type again; pointers already handed out
  // remain valid.
  cache.types.clear();
}

int TDC_Bond::GetBondStartNum(Tu_session& Session, int Bond_Type_id_Val) {
  // The numbering starts at 1 when the query yields no value.
  return static_cast<int>(
      Session.Connection()
          .RunSelect("select bn_startbnid from bond_type where bn_typeid=" + std::to_string(Bond_Type_id_Val),
                     Variant(1))
          .ToInt64(1));
}

int TDC_Bond::GetBnOrginId(Tu_session& aSession, int aBn_Id) {
  // An id without a voucher gives 0, the same answer as a voucher whose origin id is 0.
  return static_cast<int>(
      aSession.Connection()
          .RunSelect("Select Bn_OrginId from acc_bonds where bn_id=" + std::to_string(aBn_Id), Variant(0))
          .ToInt64(0));
}

}  // namespace quenda
