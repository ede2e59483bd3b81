/*
 * Keeps one voucher type in step with its database row: the public fields are the working copy,
 * and Fbn_typeid decides whether a save updates a row or inserts one. Loading fills the fields
 * from the row, or clears them when there is none. Saving takes the name scope first, checks the
 * fields, switches off settings that contradict the type's kind, and then writes them all in one
 * statement. Every database step goes through S(), so it needs a session; a detached copy can only
 * be read.
 */
#include "vouchers/bond_type.h"

#include <cctype>
#include <memory>
#include <random>
#include <stdexcept>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/rights_growth.h"
#include "vouchers/bond.h"
#include "vouchers/session_access_p.h"

namespace quenda {
namespace {

using vouchers_detail::Fn;
using vouchers_detail::Term;

// A light colour: each of red, green and blue from 155 to 254.
int32_t RandomLightColour() {
  // One generator per thread, seeded on that thread's first call, so concurrent sessions share no
  // random state and need no lock.
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> part(0, 99);
  const int r = 155 + part(gen), g = 155 + part(gen), b = 155 + part(gen);
  // Red goes in the low byte, then green, then blue: 155, 200 and 254 give 155 + 51200 + 16646144
  // = 16697499. The top byte stays 0, so the result is never negative.
  return static_cast<int32_t>(r | (g << 8) | (b << 16));
}

// SaveStatement passes its text values through this helper and its flags through the next one; a
// new text column must do the same, because the statement is built by joining strings.
std::string Quoted(const std::string& text) { return SqlQuotedStr(text, true); }
std::string QuotedYN(bool v) { return SqlQuotedStr(vouchers_detail::YN(v), true); }

using vouchers_detail::Refusal;

}  // namespace

TDC_bond_type::TDC_bond_type(Tu_session* session) : Fsession(session) {}

// The single gate to the session: a detached copy fails here with a logic_error instead of
// following a null pointer.
Tu_session& TDC_bond_type::S() const {
  if (Fsession == nullptr) throw std::logic_error("a cached voucher type does not reach the database");
  return *Fsession;
}

// Tests Fsession directly rather than through S(), because a detached copy must still be able to
// give its name.
std::string TDC_bond_type::Display_Name() const {
  if (Fsession == nullptr) return bn_name;
  return vouchers_detail::LangVal(*Fsession, bn_name, bn_Ename);
}

void TDC_bond_type::Clear() {
  // The assignment below overwrites the session pointer too, so it is carried through the fresh
  // object. Starting from a fresh object resets every field to its initialiser in the class, so a
  // new field needs a line here only when its default for a new type differs from that.
  Tu_session* keep = Fsession;
  *this = TDC_bond_type(keep);
  bn_makebn4col = true;
  bn_color1 = kWindowBackgroundColour;
  bn_color2 = RandomLightColour();
  bn_startbnid = 1;
  Bntype_autopost = true;
  // Runs last because the assignment above emptied the uuid. It needs the session, so Clear on a
  // detached type throws after the fields have been reset.
  InitFOrRepeatBondType();
}

void TDC_bond_type::InitFOrRepeatBondType() {
  // With the id at 0, IsEditMode answers false and the next SaveData inserts; the other settings
  // stay as they are, which is what makes a loaded type a copy.
  Fbn_typeid = 0;
  bondType_order = 0;
  // Made here like a bill's: every voucher clears a type, and asking the server costs a round trip.
  bntype_uuid = Fn(S()).GetNewUuid(false);
}

int TDC_bond_type::GetNewTypeId() const {
  return static_cast<int>(S().Connection().maxindex("bond_type", "bn_typeid")) + 1;
}

// The return value does not tell success: after the call, a bn_typeid() other than 0 means the row
// was found. Both empty cases end in Clear, so no values of a previously loaded type survive.
bool TDC_bond_type::LoadBondType(int Id, bool LoadForBond) {
  if (Id == 0) {
    Clear();
    return false;
  }
  auto q = S().Connection().CreateQuery();
  q->SQL().Add("select bond_type.*");
  q->SQL().Add(" from bond_type where bn_typeid=" + std::to_string(Id));
  q->Open();
  if (q->IsEmpty()) {
    Clear();
    return false;
  }
  auto yes = [&](const char* c) { return q->FieldByName(c).AsString() == "Y"; };
  auto num = [&](const char* c) { return q->FieldByName(c).AsInteger(); };
  auto text = [&](const char* c) { return q->FieldByName(c).AsString(); };
  Fbn_typeid = num("bn_typeid");
  bn_name = text("bn_name");
  bn_defacc = num("bn_defacc");
  bn_cost4allacc = yes("bn_cost4allacc");
  bn_makebn4col = yes("bn_makebn4col");
  // The colours are read as text so that content which is not a number can fall back to a default
  // instead of failing the load.
  bn_color1 = StrToIntSafe(text("bn_color1"), kWindowBackgroundColour);
  bn_color2 = StrToIntSafe(text("bn_color2"), 0xFFFF);
  bfooter = text("bfooter");
  MenuName = text("MenuName");
  MenuEName = text("MenuEName");
  WorkAsGeneralBn = yes("WorkAsGeneralBn");
  bn_Ename = text("bn_Ename");
  WorkAsDailyBn = yes("WorkAsDailyBn");
  bn_copycount = num("bn_copycount");
  bondType_order = num("bondType_order");
  WorkAsbillpayment = yes("WorkAsbillpayment");
  bn_defcurid = num("bn_defcurid");
  bn_DefPerlevel = num("bn_DefPerlevel");
  bn_startbnid = num("bn_startbnid");
  bntype_uuid = text("bntype_uuid");
  Bntype_Defcc = num("Bntype_Defcc");
  Bntype_addclientdel = yes("Bntype_addclientdel");
  Bntype_autopost = yes("Bntype_autopost");
  Bntype_customfields = text("Bntype_customfields");
  Bntype_io = num("Bntype_io");
  Bntype_EnforceRid = yes("Bntype_EnforceRid");
  Bntype_EnforceCC = yes("Bntype_EnforceCC");
  Bntype_WorkAsBeginningBn = yes("Bntype_WorkAsBeginningBn");
  Bntype_idformat = text("Bntype_idformat");
  Bntype_MultiPayments = yes("Bntype_MultiPayments");
  Bntype_MultiPaymentsAccs = text("Bntype_MultiPaymentsAccs");
  WorkAsclientpayment = yes("WorkAsclientpayment");
  bn_usevat = yes("bn_usevat");
  bn_changevatper = yes("bn_changevatper");
  Bntype_SeriPerAcc = yes("Bntype_SeriPerAcc");
  Bntype_LoadRaccCur = yes("Bntype_LoadRaccCur");
  Bntype_ShowBrBills = yes("Bntype_ShowBrBills");
  Bntype_RaccList = text("Bntype_RaccList");
  Bntype_ShowPN = yes("Bntype_ShowPN");
  Bntype_Pntid = num("Bntype_Pntid");
  bn_vat_Acc = num("bn_vat_Acc");
  // These changes touch only the object, but SaveStatement writes every one of these fields back.
  // A type meant for editing is therefore loaded without LoadForBond, or a save would store the
  // switched-off settings.
  if (LoadForBond) {
    if (!WorkAsclientpayment) {
      Bntype_MultiPayments = false;
      Bntype_ShowPN = false;
    }
    // The order matters: the client payment test above comes first, and the note type is dropped
    // last, once Bntype_ShowPN is final. A type with Bntype_Pntid 4 but no client payment first
    // loses Bntype_ShowPN and then has Bntype_Pntid set to 0.
    Bntype_ShowPN = Bntype_ShowPN && Bntype_io != 0 && Bntype_Pntid != 0;
    if (!Bntype_ShowPN) Bntype_Pntid = 0;
    bn_usevat = bn_usevat && S().Options().EnableVat && bn_vat_Acc != 0;
  }
  return false;
}

// Walks the format once, comparing each letter with the one before it and ignoring case. "yymm##"
// passes: Y may repeat, M may follow Y, and # may follow anything. "YMY" fails at the last Y,
// which may follow only Y or B. "#Y" fails because no letter may follow #. B cannot repeat. An
// empty or blank format is valid and is left as it came.
bool TDC_bond_type::IsValidIdFormat(std::string& Format) {
  const std::string trimmed = vouchers_detail::TrimText(Format);
  if (trimmed.empty()) return true;
  Format = trimmed;
  char prev = 0;  // the previous letter, upper case; 0 before the first
  for (char raw : Format) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    auto after = [&](const char* allowed) { return prev == 0 || std::string(allowed).find(prev) != std::string::npos; };
    bool ok = false;
    switch (c) {
      case 'Y': ok = after("YB"); break;
      case 'M': ok = after("YMB"); break;
      case 'D': ok = after("YMDB"); break;
      case 'B': ok = after("YMD"); break;
      case '#': ok = true; break;
      default: ok = false;
    }
    if (!ok) return false;
    prev = c;
  }
  return true;
}

bool TDC_bond_type::CheckData() {
  Tu_session& s = S();
  if (Fn(s).CheckReadOnlymod(true)) return false;
  if (!WorkAsGeneralBn && bn_defacc == 0) throw Refusal(s, 1600, {2880, 3520});
  // The name as the save stores it, trimmed.
  const std::string name = vouchers_detail::TrimText(bn_name);
  if (name.empty()) throw Refusal(s, 1601, {2880, 1535});
  if (WorkAsclientpayment && Bntype_io == 0) throw Refusal(s, 1602, {3521});
  // The type's own id is excluded so that an edit can keep its name: saving type 5 skips row 5,
  // while row 9 with the same name refuses it. A new type has id 0 and so excludes no stored type.
  const std::string same_name = "Select bn_typeid From bond_type where " +
                                vouchers_detail::LangEquals(s, "bn_name", "bn_Ename", name) +
                                " and bn_typeid!=" + std::to_string(Fbn_typeid);
  if (s.Connection().RunSelect(same_name, Variant(0)).ToInt64() != 0) throw Refusal(s, 1601, {2899});
  // This check also writes: the format is trimmed in place, so the save stores the trimmed text.
  if (!IsValidIdFormat(Bntype_idformat)) throw Refusal(s, 1604, {5633});
  // This and the next check see the settings as entered, before SaveData switches any off, so a
  // contradictory choice is refused rather than silently dropped.
  if (Bntype_MultiPayments && !WorkAsclientpayment) throw Refusal(s, 1605, {5633});
  if (Bntype_ShowPN && Bntype_Pntid == 0) throw Refusal(s, 1606, {5633});
  return true;
}

std::string TDC_bond_type::SaveStatement() const {
  std::string sql = IsEditMode() ? "update bond_type set " : "insert bond_type set bn_typeid=null,";
  bool first = true;
  // Puts a comma before every column but the first. The insert's opening text already ends in a
  // comma after bn_typeid=null, so both forms join correctly.
  auto put = [&](const char* column, const std::string& literal) {
    sql += (first ? " " : " ,") + std::string(column) + "=" + literal;
    first = false;
  };
  auto num = [](int64_t v) { return std::to_string(v); };
  put("bn_name", Quoted(bn_name));
  put("bn_defacc", num(bn_defacc));
  put("bn_cost4allacc", QuotedYN(bn_cost4allacc));
  put("bn_makebn4col", QuotedYN(bn_makebn4col));
  put("bn_color1", num(bn_color1));
  put("bn_color2", num(bn_color2));
  put("bfooter", Quoted(bfooter));
  put("MenuName", Quoted(MenuName));
  put("MenuEName", Quoted(MenuEName));
  put("WorkAsGeneralBn", QuotedYN(WorkAsGeneralBn));
  put("bn_Ename", Quoted(bn_Ename));
  put("WorkAsDailyBn", QuotedYN(WorkAsDailyBn));
  put("bn_copycount", num(bn_copycount));
  put("bondType_order", num(bondType_order));
  put("WorkAsbillpayment", QuotedYN(WorkAsbillpayment));
  put("bn_defcurid", num(bn_defcurid));
  put("bn_DefPerlevel", num(bn_DefPerlevel));
  put("bn_startbnid", num(bn_startbnid));
  put("Bntype_Defcc", num(Bntype_Defcc));
  put("Bntype_addclientdel", QuotedYN(Bntype_addclientdel));
  put("Bntype_autopost", QuotedYN(Bntype_autopost));
  put("Bntype_customfields", Quoted(Bntype_customfields));
  put("Bntype_io", num(Bntype_io));
  put("Bntype_EnforceRid", QuotedYN(Bntype_EnforceRid));
  put("Bntype_EnforceCC", QuotedYN(Bntype_EnforceCC));
  put("Bntype_WorkAsBeginningBn", QuotedYN(Bntype_WorkAsBeginningBn));
  put("Bntype_idformat", Quoted(Bntype_idformat));
  put("Bntype_MultiPayments", QuotedYN(Bntype_MultiPayments));
  put("Bntype_MultiPaymentsAccs", Quoted(Bntype_MultiPaymentsAccs));
  put("WorkAsclientpayment", QuotedYN(WorkAsclientpayment));
  put("bn_usevat", QuotedYN(bn_usevat));
  put("bn_changevatper", QuotedYN(bn_changevatper));
  put("Bntype_SeriPerAcc", QuotedYN(Bntype_SeriPerAcc));
  put("Bntype_LoadRaccCur", QuotedYN(Bntype_LoadRaccCur));
  put("Bntype_ShowBrBills", QuotedYN(Bntype_ShowBrBills));
  put("Bntype_RaccList", Quoted(Bntype_RaccList));
  put("Bntype_ShowPN", QuotedYN(Bntype_ShowPN));
  put("Bntype_Pntid", num(Bntype_Pntid));
  put("bn_vat_Acc", num(bn_vat_Acc));
  if (IsEditMode()) {
    sql += " where  bn_typeid=" + num(Fbn_typeid);
  } else {
    // The uuid is written only on insert, so an update never changes the one in the row. An empty
    // value or the word "getnewuuid" lets the server make it.
    const bool fresh = bntype_uuid.empty() || bntype_uuid == "getnewuuid";
    sql += " ,bntype_uuid=" + (fresh ? std::string("uuid()") : Quoted(bntype_uuid));
  }
  return sql + " ;commit";
}

bool TDC_bond_type::SaveData(bool CheckDataVaildation) {
  Tu_session& s = S();
  // The name check sees every type saved before this one.
  TNamesScope scope(s.Connection(), "bond_type");
  if (CheckDataVaildation) CheckData();
  // The two steps build on each other: a general or daily type loses its direction here, and a
  // type without a direction then loses its payment and paper-note settings below.
  if (WorkAsGeneralBn || WorkAsDailyBn) {
    Bntype_io = 0;
    Bntype_SeriPerAcc = false;
  }
  if (Bntype_io == 0) {
    WorkAsclientpayment = false;
    WorkAsbillpayment = false;
    Bntype_MultiPayments = false;
    Bntype_ShowPN = false;
    Bntype_Pntid = 0;
  }
  // Taken before the write, because assigning the new id makes IsEditMode answer true.
  const bool inserting = !IsEditMode();
  // The type and the user's right to it are one write; a failure leaves the object new.
  const int old_id = Fbn_typeid;
  // The id is assigned before the right is added, so a failure there would leave an id whose row
  // was not kept. Restoring old_id lets the same object be saved again as new. The settings
  // switched off above stay off.
  try {
    Fbn_typeid = static_cast<int>(s.Connection().ExecuteInsert(SaveStatement(), Fbn_typeid, true));
    if (inserting && Fbn_typeid != 0) AddIdToPermission_details(s.user(), 2, Fbn_typeid);
    scope.Commit();
  } catch (...) {
    Fbn_typeid = old_id;
    throw;
  }
  TDC_Bond::ClearCachBondType();
  return Fbn_typeid != 0;
}

bool TDC_bond_type::CheckDelete() {
  Tu_session& s = S();
  if (Fn(s).CheckReadOnlymod(true)) return false;
  // One voucher is enough to block the deletion, hence the limit; a null result means that none
  // uses the type.
  const std::string used = "SELECT Bn_Id FROM acc_bonds WHERE  Bn_Type=1 and  Bond_Type_ID = " +
                           std::to_string(Fbn_typeid) + " limit 1";
  if (!s.Connection().RunSelect(used, Variant()).IsNull()) throw Refusal(s, 1603, {3522});
  return true;
}

bool TDC_bond_type::Delete() {
  CheckDelete();
  S().Connection().RunCommand("DELETE FROM bond_type WHERE bn_typeid = " + std::to_string(Fbn_typeid) + " ;");
  Clear();
  return true;
}

}  // namespace quenda
