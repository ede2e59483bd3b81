// Saving a voucher (header, custom fields, paper notes, lines, relations and the after-save
// processing) as one transaction; posting a stored voucher; deleting a voucher's relations,
// details or the whole voucher.
#include <algorithm>
#include <set>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/document_transaction.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/row_version.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "session/sync/ptp.h"
#include "helpers/functions/functions.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "session/base/bond_facts.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/ptp_launcher.h"
#include "stock/posting/bill_side_deletes.h"
#include "core/db/row_statement.h"
#include "stock/writers/voucher_deletes.h"
#include "vouchers/bond.h"
#include "vouchers/bond_hooks.h"
#include "vouchers/bond_relations.h"
#include "vouchers/journal_tags.h"
#include "vouchers/multi_paper.h"
#include "vouchers/paper_note.h"
#include "vouchers/session_access_p.h"
#include "stock/writers/document_versions.h"

namespace quenda {
namespace {

using vouchers_detail::YN;

using vouchers_detail::kVoucherNotesOrigin;
constexpr int kVoucherAttachments = 6;

using vouchers_detail::N;

std::vector<int> IdColumn(Tconnection& c, const std::string& sql) {
  auto q = c.CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  std::vector<int> ids;
  for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
  return ids;
}

std::string StoredUuid(Tconnection& c, int bn_id) {
  return c.RunSelect("select bn_uuid from acc_bonds where Bn_Id = " + N(bn_id), Variant("")).ToString();
}

// A stored paper note of the voucher whose lines the save writes anew: its id (the detail id of
// its counter lines), and the account and value of its main line.
struct TOwnNoteLines {
  int id = 0;
  int account = 0;
  double main_value = 0;
  bool main_dropped = false;
};

// The voucher's stored own notes that write their lines again during this save: those still in
// its list (they add their lines again) and, when the save deletes the others (an edit), the
// cash notes and the notes without operations. `all` tells whether that is every stored note.
std::vector<TOwnNoteLines> RewrittenOwnNotes(const TDC_Bond& bond, bool notes_deleted, bool& all) {
  auto q = bond.Session().Connection().CreateQuery();
  q->SQL().Add("select pn_id,pn_accid,pn_value,pn_InOut,pn_iscache,pn_stat from paper_note where pn_orgin=" +
               N(kVoucherNotesOrigin) + " and pn_orginid=" + N(bond.Bn_Id));
  q->Open();
  std::vector<TOwnNoteLines> notes;
  all = true;
  for (; !q->Eof(); q->Next()) {
    const int id = q->FieldByName("pn_id").AsInteger();
    const bool deleted = notes_deleted && (q->FieldByName("pn_iscache").AsString() == "Y" ||
                                           q->FieldByName("pn_stat").AsInteger() == 0);
    if (!deleted && bond.MutiPaper->GetItemById(id) == nullptr) {
      all = false;
      continue;
    }
    const int in_out = q->FieldByName("pn_InOut").AsInteger();
    const double direction = in_out != 0 ? in_out : -1;
    notes.push_back({id, q->FieldByName("pn_accid").AsInteger(), -direction * q->FieldByName("pn_value").AsFloat()});
  }
  return notes;
}

// A loaded voucher holds the lines an earlier save took from its own notes; the notes add theirs
// again while it is saved, so those copies go first. Counter lines carry their note's id; a
// main line (tag -1, basic) is known by its note's account, and by its value too while some
// stored note keeps its lines (each main line then stands for one note).
void DropOwnNoteLines(TDC_Bond& bond, bool notes_deleted) {
  if (bond.Bn_Id == 0) return;
  bool all = true;
  std::vector<TOwnNoteLines> notes = RewrittenOwnNotes(bond, notes_deleted, all);
  if (notes.empty()) return;
  const TBc_Functions& fn = vouchers_detail::Fn(bond.Session());
  auto is_main_of = [&](const TDc_Acc_moneymoves& line, const TOwnNoteLines& n) {
    if (line.MM_BD_ID() != kMmTagExtraCostVat || line.IS_Basic() != "Y" || line.MM_Acc_Id() != n.account) return false;
    return all || (!n.main_dropped && fn.RoundVal(line.MM_Val(), ftNormal) == fn.RoundVal(n.main_value, ftNormal));
  };
  TDc_Acc_moneymovesList& lines = *bond.Acc_moneymovesList;
  for (int i = lines.Count() - 1; i >= 0; --i) {
    const TDc_Acc_moneymoves& line = *lines.GetItem(i);
    auto owner = std::find_if(notes.begin(), notes.end(), [&](const TOwnNoteLines& n) {
      return line.MM_BD_ID() == n.id || is_main_of(line, n);
    });
    if (owner == notes.end()) continue;
    if (line.MM_BD_ID() != owner->id) owner->main_dropped = true;
    lines.Delete(i);
  }
}

}  // namespace

bool TDC_Bond::GetTypeAutoPost() const {
  if (Bn_Type != kBnTypeGeneral || FBond_Type_ID == 0) return true;
  return FSession->Connection()
             .RunSelect("select Bntype_autopost from bond_type where bn_typeid=" + N(FBond_Type_ID), Variant("Y"))
             .ToString("Y") == "Y";
}

bool TDC_Bond::PostedFlagFor(TBnPostType BnPostType) const {
  if (BnPostType == BEA_Posted) return true;
  if (BnPostType == BEA_NotPosted) return false;
  return GetTypeAutoPost();
}

bool TDC_Bond::CorrectDiff() {
  const TBc_Functions& fn = vouchers_detail::Fn(*FSession);
  for (int i = 0; i < Acc_moneymovesList->Count(); ++i) {
    TDc_Acc_moneymoves& line = *Acc_moneymovesList->GetItem(i);
    line.SetMM_Val(fn.RoundVal(line.MM_Val(), ftNormal));
  }
  return true;
}

void TDC_Bond::CollectPaperIds(bool AddLineIds, bool ForEdit, bool ForDelete) {
  if (!TDC_PaperNote::CheckISPaperBond(Bn_Orgin2)) return;
  if (AddLineIds || ForEdit)
    for (int i = 0; i < Acc_moneymovesList->Count(); ++i)
      if (const int note = Acc_moneymovesList->GetItem(i)->MM_BD_ID(); note > 0) FPaperArr.push_back(note);
  if (!ForDelete && !ForEdit) return;
  std::string sql = "select Distinct(MM_BD_ID) from acc_moneymoves where MM_Bn_Id=" + N(Bn_Id) + " and MM_BD_ID>0";
  if (!FPaperArr.empty()) sql += " and (not (MM_BD_ID in (" + IntArrayJoin(FPaperArr, ",") + ")))";
  for (int note : IdColumn(FSession->Connection(), sql)) FPaperArr.push_back(note);
}

void TDC_Bond::WriteHeaderUpdate(bool posted) {
  std::vector<std::string> lines;
  lines.push_back("update acc_bonds set Bn_Date=" + SqlDateStr(Bn_Date));
  lines.push_back(", Bn_Note= " + SqlQuotedStr(Bn_Note));
  lines.push_back(",Cur_Id= " + N(Cur_Id));
  lines.push_back(", Cur_Equal= " + SqlFloat(Cur_Equal));
  lines.push_back(" , bond_brid= " + N(bond_brid));
  lines.push_back(" , bond_type_id= " + N(FBond_Type_ID));
  lines.push_back(" , bond_r_id= " + SqlQuotedStr(bond_r_id, true));
  lines.push_back(" , Bn_OrginId= " + N(Bn_OrginId));
  if (Bn_Origin != 0) lines.push_back(" , Bn_Origin= " + N(Bn_Origin));
  lines.push_back(" , per_level= " + N(per_level));
  lines.push_back(" , bn_extref1= " + N(bn_extref1));
  lines.push_back(" , bn_extref2= " + N(bn_extref2));
  if (Bn_UserId != 0) lines.push_back(" , Bn_UserId= " + N(Bn_UserId));
  lines.push_back(" , bn_isposted= " + SqlQuotedStr(YN(posted)));
  lines.push_back(", bn_total= " + SqlFloat(bn_total));
  lines.push_back("  where Bn_Id=" + N(Bn_Id) + " ;");
  SqlLines script;
  for (const std::string& l : lines) script.Add(l);
  FSession->Connection().execute_script(script);
}

void TDC_Bond::WriteHeaderInsert(bool posted, bool GenerateNewSerial, bool UseSameBondTid,
                                 bool CheckBranchForbn_series) {
  Tu_session& s = *FSession;
  Tconnection& c = s.Connection();
  if (!GenerateNewSerial && bn_series != 0 && !UseSameBondTid) {
    std::string used = "select Bn_Id from acc_bonds where bn_series=" + N(bn_series);
    if (CheckBranchForbn_series) used += " and bond_brid=" + N(bond_brid);
    if (!c.RunSelect(used, Variant()).IsNull()) GenerateNewSerial = true;
  }
  // A series drawn here for a voucher whose number needs nothing else stays on the server (a
  // session variable) until the insert: the lock, the locking read and the insert then travel
  // together, and the save learns the number with the new row's id.
  const bool origin_is_series = Bn_Type == kBnTypeGeneral && FBond_Type_ID == 0 && Bn_Origin == 0;
  const bool series_on_server = per_level != kBnUnnumberedLevel && (GenerateNewSerial || bn_series == 0) &&
                                (origin_is_series || !(Bn_Type == kBnTypeGeneral && Bn_Origin == 0));
  if (series_on_server) {
    std::string lock = VoucherNumberingLock(c);
    while (!lock.empty() && (lock.back() == ';' || lock.back() == ' ')) lock.pop_back();
    if (!lock.empty()) c.DeferCommand(lock);
    c.DeferCommand("set @quenda_bn_series=(select ifnull(max(bn_series),0)+1 from acc_bonds for update)");
  } else if (per_level != kBnUnnumberedLevel) {
    // A locking read sees the numbers other sessions committed meanwhile; the lock and the
    // read travel together.
    if (GenerateNewSerial || bn_series == 0)
      bn_series = static_cast<int>(c.RunSelect(VoucherNumberingLock(c) +
                                                   "select ifnull(max(bn_series),0)+1 from acc_bonds for update",
                                               Variant(1))
                                       .ToInt64(1));
    else
      LockVoucherNumbering(c);
    // A number the caller gave stays (a paper note numbers its vouchers with the note's id).
    if (origin_is_series)
      Bn_Origin = bn_series;
    else if (Bn_Type == kBnTypeGeneral && Bn_Origin == 0)
      Bn_Origin = GetNewBondId(s, true, FBond_Type_ID, bond_brid, Bn_Date, Acc_moneymovesList->GetBAsicAcc());
  }
  if (Bn_Id != 0 && !c.RunSelect("select Bn_Id from acc_bonds where Bn_Id=" + N(Bn_Id), Variant()).IsNull())
    Bn_Id = 0;
  // Made here rather than by the server, so that the save knows it without reading it back.
  if (bn_uuid == kGetNewUuid) bn_uuid = vouchers_detail::Fn(s).GetNewUuid(false);
  std::string sql =
      " INSERT INTO acc_bonds (Bn_Id,Bn_Type,Bn_Origin,Bn_Date,Bn_Note,Bn_CTime,Bn_UserId,Cur_Id,Cur_Equal,Bn_Orgin2,"
      "Bn_OrginId,bond_r_id,Bond_Type_ID,per_level,bond_brid,bn_series,bn_uuid,bn_extref1,bn_extref2,bn_isposted,"
      "bn_total) VALUES ( \n";
  const std::vector<std::string> values = {Bn_Id == 0 ? "null" : N(Bn_Id),
                                           N(Bn_Type),
                                           series_on_server && origin_is_series ? "@quenda_bn_series" : N(Bn_Origin),
                                           SqlDateStr(Bn_Date),
                                           SqlQuotedStr(Bn_Note),
                                           SqlDateTimeStr(Bn_CTime),
                                           N(Bn_UserId),
                                           N(Cur_Id),
                                           SqlFloat(Cur_Equal),
                                           N(Bn_Orgin2),
                                           N(Bn_OrginId),
                                           SqlQuotedStr(bond_r_id, true),
                                           N(FBond_Type_ID),
                                           N(per_level),
                                           N(bond_brid),
                                           series_on_server ? "@quenda_bn_series" : N(bn_series),
                                           SqlQuotedStr(bn_uuid),
                                           N(bn_extref1),
                                           N(bn_extref2),
                                           SqlQuotedStr(YN(posted))};
  for (const std::string& v : values) sql += v + ",\n";
  sql += SqlFloat(bn_total) + ")";
  if (Bn_Orgin2 == kBnOriginBillPayment)
    sql += " ;  \nupdate bill set Bill_Bonds_ID=" + (Bn_Id != 0 ? N(Bn_Id) : std::string("LAST_INSERT_ID()")) +
           " where bill_id=" + N(Bn_OrginId);
  if (series_on_server) {
    TClientDataSet row;
    c.execute_query(sql + ";\nselect " + (Bn_Id != 0 ? N(Bn_Id) : std::string("LAST_INSERT_ID()")) +
                        ",@quenda_bn_series",
                    row);
    Bn_Id = static_cast<int>(row.Fields(0).AsLargeInt());
    bn_series = static_cast<int>(row.Fields(1).AsLargeInt());
    if (origin_is_series) Bn_Origin = bn_series;
  } else {
    Bn_Id = static_cast<int>(c.ExecuteInsert(sql, Bn_Id, true));
  }
  if (Bn_Type == kBnTypeGeneral)
    BondDocumentHooks().CheckDocSignIn(s, bond_brid, 1, FBond_Type_ID, Bn_Id, Bn_Origin, 1, Bn_Date,
                                       TDateTime(Bn_CTime.TimeOnly()), per_level);
}

std::vector<std::string> TDC_Bond::StoredStampSql(int BnId, bool Locking) const {
  // The voucher's version, which any write of it, its journal lines or its paper notes moves.
  static_assert(kVoucherNotesOrigin == 4, "the version triggers name a voucher's notes by origin 4");
  return VersionStampSql(VoucherVersions(), BnId, Locking);
}

std::string TDC_Bond::ReadStoredStamp(int BnId, bool Locking) const {
  if (BnId == 0) return {};
  return ReadStamp(FSession->Connection(), StoredStampSql(BnId, Locking));
}

OPerationMode TDC_Bond::LockStoredBond(OPerationMode mode) {
  if (mode != Myedit) return mode;
  const std::string stored = ReadStoredStamp(Bn_Id, true);
  if (!FStoredStamp.empty() && stored != FStoredStamp)
    throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
  // A voucher built in memory for an id that is not stored is written anew.
  return stored.empty() ? MyInsert : Myedit;
}

bool TDC_Bond::SaveData(OPerationMode mode, bool AddToEndOfBondInUp, bool FixAgainstAcc, bool AddToPtpLog,
                        const std::string& TransActionLogUuid, bool GenerateNewSerial, bool UseSameBondTid,
                        bool CheckBranchForbn_series, TBnPostType BnPostType, bool AllowAutoLink) {
  // A failed try gives back what it took from statements that were rolled back, so that the
  // voucher can be saved again; one that changed the lines or wrote paper notes cannot run again.
  const int id = Bn_Id, origin = Bn_Origin, series = bn_series, lines = Acc_moneymovesList->Count();
  const std::string uuid = bn_uuid;
  const IntArray papers = FPaperArr;
  bool saved = false;
  RunDocumentTransaction(
      FSession->Connection(),
      [&] {
        try {
          saved = DoSaveData(mode, AddToEndOfBondInUp, FixAgainstAcc, AddToPtpLog, TransActionLogUuid,
                             GenerateNewSerial, UseSameBondTid, CheckBranchForbn_series, BnPostType, AllowAutoLink);
        } catch (...) {
          Bn_Id = id;
          Bn_Origin = origin;
          bn_series = series;
          bn_uuid = uuid;
          FPaperArr = papers;
          throw;
        }
      },
      [&] { return MutiPaper->Count() == 0 && Acc_moneymovesList->Count() == lines; });
  return saved;
}

bool TDC_Bond::DoSaveData(OPerationMode mode, bool AddToEndOfBondInUp, bool FixAgainstAcc, bool AddToPtpLog,
                          const std::string& TransActionLogUuid, bool GenerateNewSerial, bool UseSameBondTid,
                          bool CheckBranchForbn_series, TBnPostType BnPostType, bool AllowAutoLink) {
  Tu_session& s = *FSession;
  Tconnection& c = s.Connection();
  // Read committed, as bills save: a remaining value or number read after its lock sees every
  // commit before it.
  const bool outermost = c.get_my_connection()->Transaction().depth == 0;
  TTransactionScope tx(c, "READ COMMITTED");
  LockBalances(c);
  CorrectDiff();
  CollectPaperIds(mode == MyInsert, mode == Myedit, false);
  const OPerationMode effective = LockStoredBond(mode);
  DropOwnNoteLines(*this, effective == Myedit);
  if (per_level == kBnUnnumberedLevel) {
    bn_series = 0;
    Bn_Origin = 0;
  }
  CalcTotal();
  std::string link_list;
  TDC_BondList discounts;
  bn_isposted = PostedFlagFor(BnPostType);
  if (effective == Myedit) {
    if (s.Options().AutoLinkePayments || Bn_Orgin2 == kBnOriginBillPayment)
      link_list = TDC_BondReleations::GetRelatedBnList(s, Bn_Id);
    WriteHeaderUpdate(bn_isposted);
    DeleteBondDetails();
  } else {
    WriteHeaderInsert(bn_isposted, GenerateNewSerial, UseSameBondTid, CheckBranchForbn_series);
  }
  BondCustomField->SaveRecord(s, Bn_Id, BondCustomFieldsVal.get());
  MutiPaper->pn_orgin = kVoucherNotesOrigin;
  MutiPaper->pn_orginid = Bn_Id;
  MutiPaper->SaveData(effective, false, this);
  if (FixAgainstAcc) Acc_moneymovesList->CorrectAgainstAcc(s);
  Acc_moneymovesList->InsertAll(s, Bn_Id, Bn_Orgin2 == kBnOriginCurrencyDiff, bn_isposted);
  MakeRelations(discounts);
  if (AddToEndOfBondInUp)
    EndOfBondInsertUpdateDelete(s, effective, Bn_Id, Bn_Type, Bn_Orgin2,
                                effective == MyInsert ? bn_uuid : StoredUuid(c, Bn_Id), FBond_Type_ID,
                                AddToPtpLog, TransActionLogUuid, Bn_OrginId, link_list, AllowAutoLink, &discounts);
  if (CheckPaymentdiscount)
    for (auto& discount : discounts) TDC_BondReleations::SaveDiscountBOnd(*discount);
  // A voucher that is a document of its own (or was loaded) learns the stamp of what it
  // stored; one that another document writes is built anew by it every time.
  if (outermost || !FStoredStamp.empty()) {
    FStoredStamp = tx.CommitAfterRead(StoredStampSql(Bn_Id, false));
  } else {
    tx.Commit();
  }
  return true;
}

void TDC_Bond::MakeRelations(TDC_BondList& discounts) {
  for (int i = 0; i < SpecialBondRelationList->Count(); ++i) {
    const TDC_BondReleationsRecord& r = *SpecialBondRelationList->GetItem(i);
    TDC_BondReleations::AddPAymentToBond(*FSession, Bn_Id, r.Bn_ID, r.Bn_AccId, r.Bn_Client_accId, r.Bn_CurID,
                                         r.Bn_CurEqual, r.Bn_PaymentVal, r.Bn_OrginVal, Bn_Date, r.Bn_Date,
                                         r.CheckPaymentdiscount, YN(r.AutoLinke), &discounts);
  }
}

void TDC_Bond::DeleteBondDetails() {
  DeleteBOndRealtionsByBnid(*FSession, Bn_Id, 0, 0, false, CheckPaymentdiscount);
  FSession->Connection().execute_script("call acc_delete_bonddetatis(" + N(Bn_Id) + ")");
}

void TDC_Bond::DeleteBOndRealtionsByBnid(Tu_session& Session, int Bn_id, int Fbnid, int Sbnid, bool AddToPtp,
                                         bool CheckPaymentdiscount) {
  Tconnection& c = Session.Connection();
  std::vector<int> discounts;
  if (CheckPaymentdiscount) {
    SqlLines sql;
    sql.Add("select distinct(bn_id) as bn_id");
    sql.Add("from acc_bonds");
    sql.Add("inner join  ( ");
    sql.Add("select br_fbn_id,br_sbn_id from ");
    sql.Add("bond_relations where");
    if (Bn_id != 0)
      sql.Add("  ((br_fbn_id=" + N(Bn_id) + ") or (br_sbn_id=" + N(Bn_id) + "))");
    else
      sql.Add("  (((br_fbn_id=" + N(Sbnid) + ") and (br_sbn_id=" + N(Fbnid) + ")))");
    sql.Add(") as x on (Bn_OrginId=x.br_fbn_id) or (Bn_OrginId=x.br_sbn_id)");
    sql.Add(" where Bn_Orgin2=" + N(kBnOriginFastPayDiscount));
    discounts = IdColumn(c, sql.Text());
  }
  TBc_Ptp* ptp = Session.Ptp();
  if (Bn_id != 0) {
    c.execute_script("delete from bond_relations where (br_fbn_id=" + N(Bn_id) + ") or (br_sbn_id=" + N(Bn_id) + ")");
    if (AddToPtp && ptp != nullptr) ptp->AddBnArrToTransactions_log({Bn_id});
  } else if (Fbnid != 0 && Sbnid != 0) {
    c.execute_script("delete from bond_relations where ((br_fbn_id=" + N(Fbnid) + ") and (br_sbn_id=" + N(Sbnid) +
                     ")) or  ((br_fbn_id=" + N(Sbnid) + ") and (br_sbn_id=" + N(Fbnid) + "))");
    if (AddToPtp && ptp != nullptr) ptp->AddBnArrToTransactions_log({Sbnid});
  }
  for (int id : discounts) {
    TDC_Bond discount(Session, true);
    // One failing discount voucher does not keep the others; inside the caller's transaction a
    // database error still fails the whole.
    try {
      if (discount.LoadBondHeader(id)) discount.DeleteBondRecord(false, false, true, "getnewuuid");
    } catch (const std::exception&) {
    }
  }
}

void TDC_Bond::EndOfBondInsertUpdateDelete(Tu_session& Session, OPerationMode mode, int bn_id, int Bn_orgin,
                                           int Bn_orgin2, const std::string& bn_uuid_val, int bn_typeid,
                                           bool AddToPtpLog, const std::string& TransActionLogUuid, int Bn_Orgin2Id,
                                           std::string TryToLinkWithSpecialBn, bool AllowAutoLink,
                                           TDC_BondList* ADiscountList) {
  Tconnection& c = Session.Connection();
  const bool auto_link = AllowAutoLink && Session.Options().AutoLinkePayments;
  std::string special;
  if (mode == Myedit && Bn_orgin == kBnTypeGeneral) {
    std::string& list = TryToLinkWithSpecialBn;
    if (auto_link && list.empty()) list = TDC_BondReleations::GetRelatedBnList(Session, bn_id);
    if (Bn_orgin2 == kBnOriginBillPayment && list.empty()) {
      list = TDC_BondReleations::GetRelatedBnList(Session, bn_id);
    } else if (Bn_orgin2 == kBnOriginBillVoucher && list.empty()) {
      const int64_t bill_voucher =
          c.RunSelect("select Bill_Bonds_ID from bill where bill_id=" + N(Bn_Orgin2Id), Variant(0)).ToInt64(0);
      if (bill_voucher != 0) list = N(bill_voucher);
    }
    if (!list.empty()) list += "," + N(bn_id);
    if (!auto_link) special = list;
  }
  if (auto_link || !special.empty()) {
    std::string excepted;
    if (ADiscountList != nullptr)
      for (const auto& d : *ADiscountList) excepted += (excepted.empty() ? "" : ",") + N(d->Bn_OrginId);
    auto q = c.CreateQuery();
    q->SQL().Add("SELECT distinct(client_accs.client_id) as clientid");
    q->SQL().Add(",currency.Cur_id,currency.Cur_Equal");
    q->SQL().Add(",Client.IsSuplier");
    q->SQL().Add(",client_accs.Acc_Id,client_accs.Client_accId");
    q->SQL().Add("FROM `acc_moneymoves`");
    q->SQL().Add("inner join  client_accs on (client_accs.client_accid=acc_moneymoves.client_accid)");
    q->SQL().Add("inner join  Client on (Client.Client_ID=client_accs.Client_ID)");
    q->SQL().Add("inner join  acc_account on (acc_account.Acc_Id=client_accs.Acc_Id)");
    q->SQL().Add("inner join  currency on (currency.Cur_id=acc_account.Cur_id)");
    q->SQL().Add("where mm_bn_id=" + N(bn_id));
    q->Open();
    for (; !q->Eof(); q->Next()) {
      TDC_BondReleations relations(Session);
      relations.GetRelatedBond(q->FieldByName("Acc_Id").AsInteger(), q->FieldByName("Client_accId").AsInteger(),
                               q->FieldByName("Cur_id").AsInteger(), q->FieldByName("Cur_Equal").AsFloat(),
                               q->FieldByName("IsSuplier").AsString() == "Y" ? BRT_Daen : BRT_Madean, 0, 0, 0, true,
                               "", TDateTime(), TDateTime(), special, excepted, "-100", "-100", ABT_NOtZero,
                               TryToLinkWithSpecialBn);
      relations.MAkeRelations(true, auto_link, CheckPaymentdiscount, ADiscountList);
    }
  }
  if (AddToPtpLog && Session.Ptp() != nullptr)
    Session.Ptp()->AddBnToTransactions_log(mode, Bn_orgin, Bn_orgin2, bn_id, bn_uuid_val, bn_typeid,
                                           TransActionLogUuid);
  if (TDC_PaperNote::CheckISPaperBond(Bn_orgin2))
    for (int note : std::set<int>(FPaperArr.begin(), FPaperArr.end())) TDC_PaperNote::UpdatePaperStat(Session, note);
  TBondDocumentHooks& hooks = BondDocumentHooks();
  if (mode == MyInsert) hooks.StartApprovalProcess(Session, "acc_bonds", bn_uuid_val);
  if (mode == Myedit) hooks.EditApprovalProcess(Session, "acc_bonds", bn_uuid_val);
  if (mode == MyDel) hooks.DeleteApprovalProcess(Session, "acc_bonds", bn_uuid_val);
}

bool TDC_Bond::SetBnPosted() {
  Tu_session& s = *FSession;
  std::string message;
  if (BondDocumentHooks().CheckApprovalIsLocked(s, "acc_bonds", bn_uuid, message, Myedit, "TransferAcc"))
    throw EAccountException(message, 1);
  if (bn_isposted || Bn_Id <= 0) return false;
  Tconnection& c = s.Connection();
  TTransactionScope tx(c);
  LockBalances(c);
  c.execute_script("call acc_SetBnPosted(" + N(Bn_Id) + ")");
  EndOfBondInsertUpdateDelete(s, Myedit, Bn_Id, Bn_Type, Bn_Orgin2, StoredUuid(c, Bn_Id), FBond_Type_ID, true,
                              "getnewuuid", Bn_OrginId, "", true, nullptr);
  tx.Commit();
  return true;
}

bool TDC_Bond::DeleteBondRecord(bool JustRelease, bool ForeceDelete, bool AddToPtpLog,
                                const std::string& TransActionLogUuid) {
  const IntArray papers = FPaperArr;
  bool deleted = false;
  RunDocumentTransaction(FSession->Connection(), [&] {
    try {
      deleted = DoDeleteBondRecord(JustRelease, AddToPtpLog, TransActionLogUuid);
    } catch (...) {
      FPaperArr = papers;
      throw;
    }
  });
  return deleted;
}

void TDC_Bond::ReleaseFromOrigin(Tu_session& Session, int OriginKind, int OriginId, bool AddToPtpLog) {
  Tconnection& c = Session.Connection();
  auto q = c.CreateQuery();
  q->SQL().Add("select Bn_Id,Bn_Type,bn_uuid,Bond_Type_ID from acc_bonds where Bn_Orgin2=" + N(OriginKind) +
               " and Bn_OrginId=" + N(OriginId));
  q->Open();
  if (q->IsEmpty()) return;
  std::vector<int> ids;
  for (; !q->Eof(); q->Next()) ids.push_back(q->FieldByName("Bn_Id").AsInteger());
  c.execute_script("update acc_bonds set Bn_Orgin2=0,Bn_OrginId=0 where Bn_Id in (" + IntArrayJoin(ids, ",") + ")");
  TBc_Ptp* ptp = Session.Ptp();
  if (!AddToPtpLog || ptp == nullptr) return;
  for (q->First(); !q->Eof(); q->Next())
    ptp->AddBnToTransactions_log(Myedit, q->FieldByName("Bn_Type").AsInteger(), 0, q->FieldByName("Bn_Id").AsInteger(),
                                 q->FieldByName("bn_uuid").AsString(), q->FieldByName("Bond_Type_ID").AsInteger(),
                                 "getnewuuid");
}

bool TDC_Bond::DoDeleteBondRecord(bool JustRelease, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  Tu_session& s = *FSession;
  Tconnection& c = s.Connection();
  TTransactionScope tx(c);
  LockBalances(c);
  // A copy deletes only what it loaded; a voucher no longer stored is not deleted again.
  const std::string stored = ReadStoredStamp(Bn_Id, true);
  if (stored.empty()) return false;
  if (!FStoredStamp.empty() && stored != FStoredStamp) throw EAccountException::CreateTerm(kTermDocumentChanged, 1403);
  CollectPaperIds(false, false, true);
  SqlLines script;
  if (Bn_Orgin2 == kBnOriginInstallment)
    script.Add("update installment_details set Ind_Ispaied='N' where Ind_Id=" + N(Bn_OrginId) + " ; ");
  if (JustRelease) {
    script.Add("update acc_bonds set Bn_Orgin2=0,Bn_OrginId=0 where Bn_Id=" + N(Bn_Id) + " ; ");
  } else {
    if (CountBondConformities(s, Bn_Id) > 0)
      script.Add("DELETE  FROM acc_conformity WHERE Con_bondid = " + N(Bn_Id) + " ;");
    DeleteBondDetails();
    script.Add("DELETE  FROM acc_bonds WHERE Bn_ID = " + N(Bn_Id) + " ;");
  }
  DeleteAttachments(s, 0, kVoucherAttachments, Bn_Id, 0, 0, true, "getnewuuid");
  DeletePaperNotesByOrigin(s, kVoucherNotesOrigin, Bn_Id, true);
  c.execute_script(script);
  EndOfBondInsertUpdateDelete(s, MyDel, Bn_Id, Bn_Type, Bn_Orgin2, bn_uuid, FBond_Type_ID, AddToPtpLog,
                              TransActionLogUuid, 0, "", true, nullptr);
  tx.Commit();
  return true;
}

}  // namespace quenda
