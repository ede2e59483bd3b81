/*
 * Maintains the kinds of operation that can be done on a note, and carries out one operation by
 * booking it in a voucher. Constructing an operation loads its type, then the note, and from both
 * proposes accounts, amount, currency and commission. Save runs a transaction that can be
 * repeated: it locks the note, reads the remaining value again, checks the operation and writes
 * balanced lines to a new voucher or a given one. The origin, note id and operation type passed to
 * a new voucher's header are what later queries use to find the note's account and the types in
 * use.
 */
#include "vouchers/paper_operation.h"

#include <cmath>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/document_transaction.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/date_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/run_answers.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/writers/document_writers.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/paper_note.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Term;

using vouchers_detail::kNoteWord;

using vouchers_detail::N;
using vouchers_detail::Day;

using vouchers_detail::Refusal;

}  // namespace

// ---- operation types ---------------------------------------------------------------------------

TDC_OperationType::TDC_OperationType(Tu_session& Session) : FSession(Session) { Clear(); }

void TDC_OperationType::Clear() {
  FPnop_id = 0;
  FPnop_uuid = vouchers_detail::Fn(FSession).GetNewUuid(true);
  Pnop_name.clear();
  Pnop_ename.clear();
  Pnop_direction = 0;
  Pnop_InitialOP = Pnop_FinalOP = true;
  Pnop_divisible = false;
  Pnop_AvilabelAfterPnops = "\"0\"";
  Pnop_FAccId = Pnop_FAccType = Pnop_SAccId = Pnop_SAccType = 0;
  Pnop_Calccommision = false;
  Pnop_BnTypeId = 0;
}

// Clearing first means that an id without a row leaves a new type with id 0 and a fresh uuid, not
// a mixture with the type held before.
bool TDC_OperationType::loadRecord(int id) {
  Clear();
  auto q = FSession.Connection().CreateQuery();
  q->SQL().Add("select paper_operationType.*");
  q->SQL().Add(vouchers_detail::LangField(FSession, "Pnop_name", "Pnop_ename", "Pnop_DisplayName", true));
  q->SQL().Add("from paper_operationType where Pnop_id=" + N(id));
  q->Open();
  if (q->IsEmpty()) return false;
  auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
  auto yes = [&](const char* c) { return q->FieldByName(c).AsString() == "Y"; };
  FPnop_id = num("Pnop_id");
  FPnop_uuid = q->FieldByName("Pnop_uuid").AsString();
  Pnop_name = q->FieldByName("Pnop_name").AsString();
  Pnop_ename = q->FieldByName("Pnop_ename").AsString();
  Pnop_DisplayName = q->FieldByName("Pnop_DisplayName").AsString();
  Pnop_direction = num("Pnop_direction");
  Pnop_InitialOP = yes("Pnop_InitialOP");
  Pnop_FinalOP = yes("Pnop_FinalOP");
  Pnop_divisible = yes("Pnop_divisible");
  Pnop_AvilabelAfterPnops = q->FieldByName("Pnop_AvilabelAfterPnops").AsString();
  Pnop_FAccId = num("Pnop_FAccId");
  Pnop_FAccType = num("Pnop_FAccType");
  Pnop_SAccId = num("Pnop_SAccId");
  Pnop_SAccType = num("Pnop_SAccType");
  Pnop_Calccommision = yes("Pnop_Calccommision");
  Pnop_BnTypeId = num("Pnop_BnTypeId");
  return true;
}

bool TDC_OperationType::CheckData() {
  // The writer stores the name trimmed: blanks alone are no name.
  if (vouchers_detail::TrimText(Pnop_name).empty()) throw EAccountException(Term(FSession, 4415), 1460);
  // A stored type is not compared with itself, so it can be saved again under its own name.
  std::string sql = "select Pnop_id from paper_operationType where Pnop_name=" + SqlQuotedStr(Pnop_name, true) + " ";
  if (FPnop_id != 0) sql += " and Pnop_id<>" + N(FPnop_id);
  if (FSession.Connection().RunSelect(sql, Variant(0)).ToInt64(0) != 0)
    throw EAccountException(Term(FSession, 6106), 1461);
  return true;
}

// Runs no check of its own, so CheckData belongs before it. The id that the writer returns is
// kept, which turns the next save of the same object into an update.
bool TDC_OperationType::SaveData() {
  TPaperOperationType row;
  row.Pnop_name = Pnop_name;
  row.Pnop_ename = Pnop_ename;
  row.Pnop_direction = Pnop_direction;
  row.Pnop_InitialOP = Pnop_InitialOP;
  row.Pnop_FinalOP = Pnop_FinalOP;
  row.Pnop_divisible = Pnop_divisible;
  row.Pnop_AvilabelAfterPnops = Pnop_AvilabelAfterPnops;
  row.Pnop_FAccType = Pnop_FAccType;
  row.Pnop_FAccId = Pnop_FAccId;
  row.Pnop_SAccType = Pnop_SAccType;
  row.Pnop_SAccId = Pnop_SAccId;
  row.Pnop_Calccommision = Pnop_Calccommision;
  row.Pnop_BnTypeId = Pnop_BnTypeId;
  row.Pnop_uuid = FPnop_uuid;
  FPnop_id = static_cast<int>(insup_paper_operationType(FSession, FPnop_id == 0 ? 1 : 2, FPnop_id, row));
  return true;
}

// Refuses type 1 whatever its use, and any type that an operation voucher names in bn_extref1,
// since those vouchers would point to a missing type. After a delete the object is a new type.
bool TDC_OperationType::deleteReocrd() {
  Tconnection& c = FSession.Connection();
  const bool used = c.RunSelect("select Bn_Id from acc_bonds where Bn_Orgin2=" + N(kBnOriginPaperOperation) +
                                    " and bn_extref1=" + N(FPnop_id),
                                Variant(0))
                        .ToInt64(0) != 0;
  if (FPnop_id == 1 || used) throw EAccountException(Term(FSession, 4740), 1462);
  c.execute_script("delete from paper_operationType where Pnop_id=" + N(FPnop_id));
  Clear();
  return true;
}

// ---- one operation -----------------------------------------------------------------------------

TDC_GetPaper::TDC_GetPaper(Tu_session& session, int Apn_id, int AoptypeId, int AAddDetToBnId,
                           const std::string& Apn_number)
    : FSession(session) {
  // A given number replaces the id passed in. It finds only a note with value remaining, so a note
  // that is used up can be opened by id alone; no match gives id 0, which LoadPaperNote refuses
  // with 1296.
  if (!Apn_number.empty())
    Apn_id = static_cast<int>(session.Connection()
                                  .RunSelect("select pn_id from paper_note where pn_number=" +
                                                 SqlQuotedStr(Apn_number, true) + " and pn_remainVal<>0",
                                             Variant(0))
                                  .ToInt64(0));
  FMadeanCC = FDaenCC = session.Options().Cur_PosCostCenter;
  // Set before PrepareOperation, which asks for the exchange rate of this date.
  FMaturityDate = Now();
  Foptype = std::make_unique<TDC_OperationType>(session);
  // The type has to be loaded before the note, because RemainFor reads its direction while the
  // note is loading.
  Foptype->loadRecord(AoptypeId);
  Fpn_id = Apn_id;
  FAddDetToBnId = AAddDetToBnId;
  LoadPaperNote();
  PrepareOperation();
}

TDC_GetPaper::~TDC_GetPaper() = default;

// A note above the user's permission level is filtered out by the query and raises the same 1296
// as a note that does not exist.
void TDC_GetPaper::LoadPaperNote() {
  Tu_session& s = FSession;
  auto q = s.Connection().CreateQuery();
  for (const char* line : {"SELECT", "*", "FROM", "  paper_note",
                           "  INNER JOIN paper_notetype ON paper_note.pn_type = paper_notetype.pnt_id", "WHERE"})
    q->SQL().Add(line);
  q->SQL().Add("  (pn_id =" + N(Fpn_id) + " ) AND");
  q->SQL().Add("  (pn_prelevel <=" + N(s.user().per_level) + " )");
  q->SQL().Add(" order by pn_id");
  q->Open();
  if (q->IsEmpty()) throw EAccountException(Term(s, 4297), 1296);
  auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
  auto text = [&](const char* c) { return q->FieldByName(c).AsString(); };
  Fpn_tid = num("pn_tid");
  Fpnt_id = num("pnt_id");
  Fpn_remainVal = RemainFor(q->FieldByName("pn_value").AsFloat(), q->FieldByName("pn_remainVal").AsFloat());
  Fpn_prelevel = num("pn_prelevel");
  Fpn_ComValue = q->FieldByName("pn_ComValue").AsFloat();
  Fpn_curid = num("pn_curid");
  Fpn_curequal = q->FieldByName("pn_curequal").AsFloat();
  Fpnt_comacc = num("pnt_comacc");
  Fpnt_acomacc = num("pnt_acomacc");
  FIsRec = num("pn_InOut") == 0;
  Fpn_fto_accid = num("pn_fto_accid");
  Fpn_Client_accid = num("pn_Client_accid");
  Fpn_accid = num("pn_accid");
  Fpn_brid = num("pn_brid");
  Fpnt_bankid = num("pnt_bankid");
  Fpnt_name = text("pnt_name");
  FPn_number = text("pn_number");
  Fpn_note = text("pn_note");
  Fpn_stat = num("pn_stat");
  Fpn_delid = num("pn_delid");
}

// Finds the account where the note rests: the first matching line of the newest voucher of this
// note. A received note rests where it was debited and an issued one where it was credited;
// direction 1 looks at the opposite side. Vouchers of the current operation type are skipped, so a
// second part payment starts from the same account as the first, not from where the first part
// went. Answers 0 when there is no such line.
int TDC_GetPaper::LastNoteAccount() const {
  const bool debit_side = (FIsRec && Foptype->Pnop_direction != 1) || (!FIsRec && Foptype->Pnop_direction == 1);
  return static_cast<int>(
      FSession.Connection()
          .RunSelect("select MM_Acc_Id from  acc_moneymoves inner join acc_bonds on "
                     "(acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id) where Bn_Orgin2 in (" +
                         N(kBnOriginPaperNote) + "," + N(kBnOriginPaperOperation) + ") and Bn_OrginId=" + N(Fpn_id) +
                         (debit_side ? " and MM_Val>0" : " and MM_Val<0") + " and bn_extref1!=" +
                         N(Foptype->Pnop_id()) + " order by bn_Id Desc,mm_id limit 1",
                     Variant(0))
          .ToInt64(0));
}

// Types 0 and 2 have a fallback: the note's own account when no voucher line is found, and the
// operation type's fixed account when the bank gives none. Only type 3, the other party, sets
// client_acc; otherwise it keeps the caller's 0 and SaveOnce looks the client up. An unknown type
// gives 0, which CheckVaildData refuses.
int TDC_GetPaper::FirstAccount(int type, int& client_acc) const {
  switch (type) {
    case 0: {
      const int last = LastNoteAccount();
      return last != 0 ? last : Fpn_accid;
    }
    case 1:
      return Foptype->Pnop_FAccId;
    case 2: {
      const int bank = Fpnt_bankid != 0 ? TDC_PaperNote::GetCashPaperCashAcc(FSession, Fpnt_bankid) : 0;
      return bank != 0 ? bank : Foptype->Pnop_FAccId;
    }
    case 3:
      client_acc = Fpn_Client_accid;
      return Fpn_fto_accid;
    default:
      return 0;
  }
}

// Differs from FirstAccount in its fallbacks: type 0 ends at the other party and type 2 at the
// cash account that the session's functions give for the fixed account.
int TDC_GetPaper::SecondAccount(int type, int& client_acc) const {
  switch (type) {
    case 0: {
      const int last = LastNoteAccount();
      // Going through case 3 also fills client_acc, which returning Fpn_fto_accid directly would
      // leave at 0.
      return last != 0 ? last : SecondAccount(3, client_acc);
    }
    case 1:
      return Foptype->Pnop_SAccId;
    case 2: {
      const int bank = Fpnt_bankid != 0 ? TDC_PaperNote::GetCashPaperCashAcc(FSession, Fpnt_bankid) : 0;
      return bank != 0 ? bank : vouchers_detail::Fn(FSession).GetspecialCashID(Foptype->Pnop_SAccId);
    }
    case 3:
      client_acc = Fpn_Client_accid;
      return Fpn_fto_accid;
    default:
      return 0;
  }
}

void TDC_GetPaper::PrepareOperation() {
  FCur_id = Fpn_curid;
  // The rate is that of the operation's date, while the note keeps its own in Fpn_curequal;
  // PnRemain and CalcRemain need both once the currencies differ.
  FCur_Equal = vouchers_detail::AccFn(FSession).GetCurEqual(Fpn_curid, FMaturityDate);
  FPaymentVal = Fpn_remainVal;
  FCommVal = Fpn_ComValue;
  FCommAcc = Fpnt_comacc;
  FCommRAcc = Fpnt_acomacc;
  FCanChangePayment = Foptype->Pnop_divisible;
  // Clearing the accounts with the value keeps a type without commission clear of checks 1305 and
  // 1306 and of the commission lines.
  if (!Foptype->Pnop_Calccommision) FCommVal = FCommAcc = FCommRAcc = 0;
  int first_client = 0, second_client = 0;
  const int first = FirstAccount(Foptype->Pnop_FAccType, first_client);
  const int second = SecondAccount(Foptype->Pnop_SAccType, second_client);
  // A received note leaves its first account (credited) for the second (debited).
  if (FIsRec) {
    FDaenAcc = first, FDaenClientAccId = first_client;
    FMadeanAcc = second, FMadeanClientAccId = second_client;
  } else {
    // An issued note is the mirror image: for 1000 the first account is debited 1000 and the
    // second credited 1000.
    FMadeanAcc = first, FMadeanClientAccId = first_client;
    FDaenAcc = second, FDaenClientAccId = second_client;
  }
}

// Ignored for a type without commission, whose value has to stay 0 because its commission accounts
// were cleared.
void TDC_GetPaper::SetCommVal(double v) {
  if (Foptype->Pnop_Calccommision) FCommVal = v;
}

std::string TDC_GetPaper::GetOPname() const { return Foptype->Pnop_DisplayName; }

// The remaining value in the operation's currency: 100 left at a note rate of 3, taken at a rate
// of 2, gives 100 * 3 / 2 = 150. A rate of 0 divides by 1 instead.
double TDC_GetPaper::PnRemain() const {
  const TBc_Functions& fn = vouchers_detail::Fn(FSession);
  if (FCur_id == Fpn_curid) return fn.RoundVal(Fpn_remainVal, ftNormal);
  return fn.RoundVal(Fpn_remainVal * Fpn_curequal / (FCur_Equal == 0 ? 1 : FCur_Equal), ftNormal);
}

// What would be left after the payment, in the operation's currency: with 100 left at rate 3 and
// 60 paid at rate 2, (300 - 120) / 2 = 90.
double TDC_GetPaper::CalcRemain() const {
  const TBc_Functions& fn = vouchers_detail::Fn(FSession);
  if (FCur_id == Fpn_curid) return fn.RoundVal(Fpn_remainVal - FPaymentVal, ftNormal);
  return fn.RoundVal((Fpn_remainVal * Fpn_curequal - FPaymentVal * FCur_Equal) / (FCur_Equal == 0 ? 1 : FCur_Equal),
                     ftNormal);
}

// Raises for a broken rule and answers false only when the user declines a later date. SaveOnce
// calls it after LockPaperNote, so the amount is compared with the value under the lock.
bool TDC_GetPaper::CheckVaildData() {
  Tu_session& s = FSession;
  const TBC_Options& o = s.Options();
  const DateOptions dates = DateOptionsOf(o);
  if (FMadeanAcc == 0) throw Refusal(s, 1302, {2880, 1338});
  // Dates are judged by the server's day, so a station with a wrong clock cannot shift the limits.
  const int server_day = Day(s.Connection().NowServer());
  if (Day(FMaturityDate) > server_day) {
    if (o.PreventSavelaterbn) throw Refusal(s, 1310, {4805});
    if (FDialogMsg && !FDialogMsg(Term(s, 4806), false)) return false;
  }
  if (Day(FMaturityDate) < server_day && o.PreventSaveBackbn) throw Refusal(s, 1310, {4805});
  if (!CheckLockDate(dates, FMaturityDate)) throw Refusal(s, 1310, {4812}, Date2Str(dates, o.AccFileLockDate));
  // By whole days, as the dates of other documents: an operation dated now on the file's last
  // day carries a time of day, and is still inside the file.
  if (Day(FMaturityDate) < Day(o.AccFileStartDate))
    throw Refusal(s, 1310, {4810, 727}, Date2Str(dates, o.AccFileStartDate));
  // A company without an end date has an open financial file.
  if (o.AccFileEndDate.Value() != 0 && Day(FMaturityDate) > Day(o.AccFileEndDate))
    throw Refusal(s, 1310, {4811, 729}, Date2Str(dates, o.AccFileEndDate));
  if (FDaenAcc == 0) throw Refusal(s, 1303, {2880, 1338});
  if (FPaymentVal == 0) throw Refusal(s, 1304, {2880, 529});
  if (FCommVal != 0 && FCommAcc == 0) throw Refusal(s, 1305, {2880, 4522});
  if (FCommVal != 0 && FCommRAcc == 0) throw Refusal(s, 1306, {2880, 1338});
  const TBc_Functions& fn = vouchers_detail::Fn(s);
  // Both sides are in the operation's currency and rounded alike, so a tiny floating-point
  // difference does not refuse payment of the full remainder.
  if (fn.RoundVal(PnRemain(), ftNormal) < fn.RoundVal(FPaymentVal, ftNormal)) throw Refusal(s, 1307, {3409});
  TBc_AccFunctions& acc = vouchers_detail::AccFn(s);
  if (!acc.CheckClientCurrencyValidation(FMadeanAcc, FCur_id))
    throw Refusal(s, 1308, {4664}, acc.GetAccName(FMadeanAcc, true));
  if (!acc.CheckClientCurrencyValidation(FDaenAcc, FCur_id))
    throw Refusal(s, 1309, {4664}, acc.GetAccName(FDaenAcc, true));
  return true;
}

void TDC_GetPaper::LockPaperNote() {
  // Another station may have moved the note since it was opened: its remaining value is read
  // again under the note's row lock, which this operation holds until it commits.
  Tu_session& s = FSession;
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select pn_value,pn_remainVal from paper_note where pn_id=" + N(Fpn_id) + " for update");
  q->Open();
  if (q->IsEmpty()) throw EAccountException(Term(s, 4297), 1296);
  const double remain = q->FieldByName("pn_remainVal").AsFloat();
  // FPaymentVal is left alone: if 1000 was proposed and another station has since taken 600, the
  // remainder becomes 400 and CheckVaildData refuses with 1307 instead of quietly paying less.
  Fpn_remainVal = RemainFor(q->FieldByName("pn_value").AsFloat(), remain);
}

// For a note of 1000 with 400 remaining, direction 1 may bring back 600, and another direction may
// take 400.
double TDC_GetPaper::RemainFor(double value, double remain) const {
  // An operation of direction 1 undoes what left the note; the others take what remains.
  return Foptype->Pnop_direction == 1 ? vouchers_detail::Fn(FSession).RoundVal(value - remain, ftNormal) : remain;
}

bool TDC_GetPaper::Save() {
  const int add_to = FAddDetToBnId;
  bool saved = false;
  TRunAnswers answers(FDialogMsg, FSession.Connection());
  RunDocumentTransaction(FSession.Connection(), [&] {
    // The checks inside the transaction ask once, however often it runs.
    TRunDialog asked(FDialogMsg, answers);
    try {
      saved = SaveOnce();
    } catch (...) {
      // SaveOnce sets this to 0 when the target voucher does not load; a repeated run has to start
      // again from the voucher the caller asked for.
      FAddDetToBnId = add_to;
      throw;
    }
  });
  return saved;
}

bool TDC_GetPaper::SaveOnce() {
  Tu_session& s = FSession;
  Tconnection& c = s.Connection();
  // One operation, one transaction: the note's check and the voucher's number are made inside
  // it, under locks held until it commits.
  TTransactionScope tx(c, "READ COMMITTED");
  LockPaperNote();
  // A user who declines the later date keeps the note as it is.
  if (!CheckVaildData()) return false;
  TBC_Bond bond(s, true);
  // A target that cannot be loaded is not an error: the operation gets a voucher of its own.
  if (FAddDetToBnId != 0 && !bond.LoadBond(FAddDetToBnId)) FAddDetToBnId = 0;
  const TDC_OperationType& op = *Foptype;
  if (FAddDetToBnId == 0) {
    // With a voucher type the number comes from that type's numbering for the branch and date;
    // without one the note's id serves as the number.
    const int number = op.Pnop_BnTypeId != 0
                           ? TDC_Bond::GetNewBondId(s, true, op.Pnop_BnTypeId, Fpn_brid, FMaturityDate, 0)
                           : Fpn_id;
    // LastNoteAccount and deleteReocrd search by the origin, note id and operation type given
    // here, so changing one of them means changing those queries too. A voucher that was loaded
    // keeps its header.
    bond.Set_acc_bonds_Variables(0, kBnTypeGeneral, number, FMaturityDate, "", Now(), s.user().UserID, FCur_id,
                                 FCur_Equal, kBnOriginPaperOperation, Fpn_id, "", op.Pnop_BnTypeId, Fpn_prelevel,
                                 Fpn_brid, 0, "getnewuuid", op.Pnop_id(), FBill_id);
  }
  auto client_of = [&c](int acc) {
    return static_cast<int>(
        c.RunSelect("select Client_accId from client_accs where Acc_Id=" + N(acc), Variant(0)).ToInt64(0));
  };
  // A client already taken from the note is kept; the lookup covers accounts chosen in another way
  // and leaves 0 when the account belongs to no client.
  if (FMadeanClientAccId == 0) FMadeanClientAccId = client_of(FMadeanAcc);
  if (FDaenClientAccId == 0) FDaenClientAccId = client_of(FDaenAcc);
  std::string text = op.Pnop_DisplayName + " " + Fpnt_name + " " + Term(s, kNoteWord) + ": " + FPn_number;
  if (!Fpn_note.empty()) text += "/" + Fpn_note;
  if (!FPn_OPNote.empty()) text += "/" + FPn_OPNote;
  const std::string basic = op.Pnop_BnTypeId != 0 ? "Y" : "N";
  // The delegate is put on the operation only when the type calculates commission and the option
  // UseDelDurPnBuild is off.
  const int delegate = !s.Options().UseDelDurPnBuild && op.Pnop_Calccommision ? Fpn_delid : 0;
  TDc_Acc_moneymovesList& lines = *bond.Acc_moneymovesList;
  auto add = [&](int acc, double value, int cc, int tag, int client, const std::string& is_basic, int against,
                 int del) {
    lines.Add(acc, value, cc, text, tag, FCur_id, FCur_Equal, client, is_basic, 0, FMaturityDate, "0", against, 0, del,
              true, 0, 0);
  };
  // The debit and credit cancel out, and only the credit line is tagged with the note's id. With
  // the accounts as PrepareOperation sets them, the basic mark falls on the second account's line
  // and the delegate on the first's, which is why both switch sides with FIsRec.
  add(FMadeanAcc, FPaymentVal, FMadeanCC, kMmTagExtraCostVat, FMadeanClientAccId, FIsRec ? basic : "N", FDaenAcc,
      FIsRec ? 0 : delegate);
  add(FDaenAcc, -FPaymentVal, FDaenCC, Fpn_id, FDaenClientAccId, FIsRec ? "N" : basic, FMadeanAcc,
      FIsRec ? delegate : 0);
  // Commission is a separate pair that balances by itself, for example +25 and -25, and does not
  // reduce the amount paid on the note.
  if (FCommVal != 0) {
    add(FCommAcc, FCommVal, 0, kMmTagPaperCommission, 0, "N", FCommRAcc, 0);
    add(FCommRAcc, -FCommVal, 0, kMmTagPaperCommission, 0, "N", FCommAcc, 0);
  }
  bond.SaveData(FAddDetToBnId != 0 ? Myedit : MyInsert, true, false, true, "getnewuuid", true, false, false,
                BEA_Default, true);
  // Also set when the lines went into an existing voucher; it then holds that voucher's id.
  FLastInsertedBN = bond.Bn_Id;
  tx.Commit();
  return true;
}

}  // namespace quenda
