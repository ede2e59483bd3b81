// Writing and deleting accounts, re-encoding subtrees, passing levels on, accounts for cards.
#include <span>
#include <vector>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/card/card_text.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/rights_growth.h"
#include "stock/writers/cascade_deletes.h"
#include "stock/writers/journal.h"

namespace quenda {

namespace {

// One refusal: the routine's answer, the error code callers receive, and the number of the message
// term.
struct TAccAnswerCode {
  int answer, code, term;
};

// Answers of acc_insup_account (and -11 of the currency check) that refuse the save.
constexpr TAccAnswerCode kAccSaveRefusals[] = {{-1, 420, 2897},  {-2, 421, 2898},  {-3, 422, 2899}, {-4, 423, 2900},
                                         {-5, 424, 2901},  {-6, 425, 2902},  {-7, 426, 2903}, {-8, 427, 2904},
                                         {-9, 428, 2905},  {-10, 429, 2899}, {-11, 430, 2919}};
// Answers of acc_delete_account (and -15 for an account of type 14).
constexpr TAccAnswerCode kAccDeleteRefusals[] = {
    {-1, 400, 2882},  {-2, 401, 2883},  {-3, 402, 2884},  {-4, 403, 2885},  {-5, 404, 2886},  {-6, 405, 2887},
    {-7, 406, 2888},  {-8, 407, 2889},  {-9, 408, 2890},  {-10, 409, 2891}, {-11, 410, 2892}, {-12, 411, 2893},
    {-13, 412, 2894}, {-14, 412, 4740}, {-15, 421, 9176}, {-16, 430, 4398}};

// Returns normally for an answer that is not in the table, so ids, 0 and unlisted negatives pass
// through and the caller has to deal with them. For example, -3 from a save raises code 422 with
// term 2899, while -10 shares that term but raises 429.
void RaiseAccRefusal(std::span<const TAccAnswerCode> table, int answer) {
  for (const TAccAnswerCode& a : table)
    if (a.answer == answer) throw EAccountException::CreateTerm(a.term, a.code);
}

// As text this sorts after any shorter run of digits, so a renumbering that reads the siblings in
// code order reaches the parked account last.
constexpr const char* kAccParkedCode = "99999999999999999999999999999999999999999999999";
constexpr int kJournalAccounts = 6;

std::string AccNum(int value) { return std::to_string(value); }

// Counts characters rather than bytes, to be comparable with the CHAR_LENGTH that Save asks the
// server for. Outer blanks do not count, so " 1201 " has length 4.
size_t AccCodeLength(const std::string& code) { return Utf8Length(TrimView(code)); }

}  // namespace

// ---- data class ----------------------------------------------------------------------------

bool TDC_acc_chart::DropsUsedCurrency() const {
  // Has to run before the account is written, since it compares the stored currency list with the
  // new one. With "1,2" stored and only 1 in acc_curlist, currency 2 is checked, and a single
  // money movement in it is enough for true. Newly added currencies are not looked at.
  Tconnection& c = FUsersession.Connection();
  IntArray stored;
  SplitToIntArray(c.RunSelect("select acc_curlist from acc_account where Acc_Id=" + AccNum(Acc_Id), Variant(""))
                      .ToString(),
                  ",", stored, true, false);
  for (int cur : stored) {
    if (IntArrayContains(cur, acc_curlist)) continue;
    if (c.RunSelect("select MM_Id from acc_moneymoves where Cur_Id=" + AccNum(cur) + " and MM_Acc_Id in (" +
                        AccNum(Acc_Id) + ") limit 1",
                    Variant(0))
            .ToInt64() != 0)
      return true;
  }
  return false;
}

// The arguments are positional, so the order of these lines is the parameter order of the routine
// and must change together with it. Each helper writes its own leading comma; only the insert flag
// goes directly after the bracket. The routine's answer is returned unjudged, and Save decides on
// refusals.
int TDC_acc_chart::RunInsUp(bool IsInsert, bool ManipluateBranch, bool issyncimport, bool CorrectAccBransh) {
  SqlLines sql;
  const auto text = [&sql](const std::string& v) { sql.Add("," + SqlQuotedStr(v)); };
  const auto integer = [&sql](int v) { sql.Add("," + std::to_string(v)); };
  const auto number = [&sql](double v) { sql.Add("," + SqlFloatStr(v)); };
  const auto flag = [&sql](bool v) { sql.Add(v ? ",1" : ",0"); };
  // Reset because the variable keeps its value on the connection; an answer left by an earlier
  // save must not pass for this one.
  sql.Add("set @myres=null ;");
  sql.Add(std::string("call acc_insup_account(") + (IsInsert ? "1" : "0"));
  integer(Acc_Id);
  text(Acc_Code);
  text(Acc_Name);
  integer(Acc_FatherAcc);
  integer(Acc_FinalAcc);
  integer(Acc_Type);
  integer(Acc_Sons);
  text(Acc_IsFreez);
  number(Acc_Balance);
  // A zero time means that no creation date is known and is sent as null.
  sql.Add(Acc_CTime.Value() == 0 ? ",null" : "," + SqlDateStr(Acc_CTime));
  integer(Acc_UId);
  integer(Acc_R_ID);
  integer(Cur_Id);
  text(Acc_ename);
  integer(Acc_direct);
  integer(acc_alertdirc);
  number(acc_maxval);
  number(acc_madeanBal);
  number(acc_daenBal);
  integer(per_level);
  text(acc_note);
  integer(acc_brid);
  text(acc_uuid);
  flag(ManipluateBranch);
  flag(issyncimport);
  flag(CorrectAccBransh);
  number(acc_vatper);
  text(IntsToCommaText(acc_curlist));
  text("");  // the custom fields: written below by the program, never run by the routine
  text(acc_forcecc);
  sql.Add(",@myres);");
  sql.Add("select @myres;");
  return RunScriptInt(FUsersession.Connection(), sql);
}

int TDC_acc_chart::Save(bool IsInsert, bool ManipluateBranch, bool issyncimport, bool CorrectAccBransh,
                        bool AddToPtpLog, const std::string& TransActionLogUuid) {
  // Checked before anything is written; accounts arriving through a sync import are taken without
  // this check.
  if (!issyncimport) accCustomField.CheckCustomFieldsData(FUsersession, Acc_Id, &acc_CustomFieldsVal);
  // An account needs at least one currency, so an empty list gets the basic one. This comes before
  // the currency check, which reads the list. Cur_Id follows the first entry, whatever the caller
  // had set.
  if (acc_curlist.empty()) acc_curlist.push_back(FUsersession.AccFunctions()->GetBasicCurrencyId());
  Cur_Id = acc_curlist.front();
  if (FUsersession.Options().lockClientOtherCur && !IsInsert && DropsUsedCurrency()) RaiseAccRefusal(kAccSaveRefusals, -11);
  const int result = RunInsUp(IsInsert, ManipluateBranch, issyncimport, CorrectAccBransh);
  // A refused save keeps the account's id: the caller may correct it and save again.
  RaiseAccRefusal(kAccSaveRefusals, result);
  // Zero and negatives missing from the refusal table end here: no custom fields, no sons and no
  // journal entry are written, and Acc_Id keeps its value.
  if (result <= 0) return result;
  Acc_Id = result;
  Tconnection& c = FUsersession.Connection();
  // Column names checked against the table and values through the value formatters.
  if (accCustomField.HasCustomFields())
    c.execute_script("update acc_account set " +
                     accCustomField.GetColsSaveSqlString(FUsersession, &acc_CustomFieldsVal, false, true, false, ",",
                                                         false) +
                     " where Acc_Id=" + AccNum(Acc_Id));
  // The son rows are replaced as a whole, so fsons must hold the complete list at this point; a
  // son missing from it loses its row. Updating a spread account therefore requires that it was
  // loaded with its sons.
  if (IsSpread()) {
    c.RunCommand("delete from acc_sons where Acc_FId=" + AccNum(Acc_Id));
    for (const auto& son : fsons) {
      RunScriptInt(c, SqlLines{"set @myres=null ;", "call acc_insup_acc_sons(1", "," + AccNum(son->AccSon_Id),
                               "," + AccNum(Acc_Id), "," + AccNum(son->Acc_Id), "," + SqlFloatStr(son->Acc_Per),
                               "," + AccNum(son->acc_ccid), "," + SqlQuotedStr(son->accson_uuid), ",@myres);",
                               "select @myres;"});
    }
  }
  // Finds the longest code among the siblings, without the new account itself and without type 1.
  // The fallback is the length of the account's own code, which insert reads as "fits the scheme".
  if (IsInsert) {
    ACodeLength = static_cast<int>(
        c.RunSelect("select max(CHAR_LENGTH(acc_code)) from acc_account where Acc_FatherAcc=" + AccNum(Acc_FatherAcc) +
                        " and Acc_Id<>" + AccNum(Acc_Id) + " And Acc_Type<>1 limit 1",
                    Variant(static_cast<int64_t>(AccCodeLength(Acc_Code))))
            .ToInt64());
  }
  Journal(IsInsert ? MyInsert : Myedit, AddToPtpLog, TransActionLogUuid);
  if (IsInsert) AddIdToAdvancedPrivilage(FUsersession.user(), 2, Acc_Id, Acc_FatherAcc);
  return result;
}

// Does nothing for an account without an id. The uuid placeholder is resolved from the stored row,
// so the row must already be written, and the uuid found stays in the object.
void TDC_acc_chart::Journal(OPerationMode mode, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  if (!AddToPtpLog || Acc_Id == 0) return;
  if (acc_uuid.empty() || acc_uuid == "getnewuuid")
    acc_uuid = FUsersession.Connection()
                   .RunSelect("select acc_uuid from acc_account where Acc_Id=" + AccNum(Acc_Id), Variant(""))
                   .ToString();
  WriteJournalEntry(FUsersession, {Acc_Id, acc_uuid, kJournalAccounts, 0, mode, TransActionLogUuid});
}

// The temporary object carries nothing but the id. Its uuid is still the placeholder set by Clear,
// which makes Journal fetch the stored one.
void TDC_acc_chart::JournalEdit(Tu_session& session, int acc_id, const std::string& TransActionLogUuid) {
  TDC_acc_chart acc(session);
  acc.Acc_Id = acc_id;
  acc.Journal(Myedit, true, TransActionLogUuid);
}

// Judges type 14 by the field in memory, so the account should be loaded first. Refusals come back
// as numbers; Delete turns them into exceptions.
int TDC_acc_chart::DeleteAcc(bool AddToPtpLog, const std::string& TransActionLogUuid) {
  if (Acc_Type == 14) return -15;
  const int answer = RunScriptInt(FUsersession.Connection(),
                                  SqlLines{"set @lvres=null;", "call acc_delete_account(" + AccNum(Acc_Id) + ",@lvres);",
                                           "select @lvres;"});
  // The deleted row can no longer supply a uuid, so the entry relies on the one loaded with the
  // account.
  if (answer > 0) Journal(MyDel, AddToPtpLog, TransActionLogUuid);
  return answer;
}

// ---- business class ------------------------------------------------------------------------

std::string TBC_acc_chart::TermAsk(int term) { return TermText(term) + " "; }

// The reference is taken before the pointer moves into the list. It stays valid while the list
// grows, because only the pointers move, and ends when Clear or SetAccInfo empties the list.
TBC_acc_sons& TBC_acc_chart::add_son() {
  auto son = std::make_unique<TBC_acc_sons>();
  TBC_acc_sons& added = *son;
  fsons.push_back(std::move(son));
  return added;
}

int TBC_acc_chart::insert(bool OPtion_ReEncodeAccCode, bool ManipluateBranch, bool issyncimport,
                          bool CorrectAccBransh, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  // Save changes Acc_Id as soon as the routine has answered. If a later step fails, that id has no
  // row, so the old one is put back for another attempt.
  const int old_id = Acc_Id;
  try {
    TTransactionScope scope(Session().Connection(), kCodesIsolation);
    // The routine refuses a code in use only when it sees every committed account.
    LockCodes(Session().Connection());
    const int id = Save(true, ManipluateBranch, issyncimport, CorrectAccBransh, AddToPtpLog, TransActionLogUuid);
    // A code is off the scheme when its length differs from the longest sibling code: next to 1201
    // and 1202, a new 12003 has 5 characters against 4. Top-level accounts and sync imports are
    // never asked about.
    const bool off_scheme = Acc_FatherAcc > 0 && !issyncimport && OPtion_ReEncodeAccCode &&
                            static_cast<int>(AccCodeLength(Acc_Code)) != ACodeLength;
    if (off_scheme && Ask(2895)) {
      // Parked after every sibling, then the level is numbered afresh.
      Acc_Code = kAccParkedCode;
      // Saved as an update, since the row exists by now.
      Save(false, true, false, false, true, "getnewuuid");
      ReEncodeAcc(Acc_FatherAcc);
      // The renumbering changes only the table, so the object has to read its code back.
      Acc_Code = get_acc_Code(Acc_Id, Session().Connection());
    }
    scope.Commit();
    return id;
  } catch (...) {
    Acc_Id = old_id;
    throw;
  }
}

int TBC_acc_chart::update(bool OPtion_ReEncodeAccCode, bool ManipluateBranch, bool issyncimport,
                          bool CorrectAccBransh, bool AddToPtpLog, const std::string& TransActionLogUuid) {
  // Both questions are put before the transaction opens, so that no other station waits for the
  // code lock while the user thinks. The stored code and level are also read here because Save
  // overwrites them.
  Tconnection& c = Session().Connection();
  bool reencode = false, pass_level = false;
  const bool code_changes = get_acc_Code(Acc_Id, c) != TrimView(Acc_Code);
  if (!IsSpread() && OPtion_ReEncodeAccCode && !issyncimport && code_changes) reencode = Ask(2896);
  if (!issyncimport) {
    const int stored =
        static_cast<int>(c.RunSelect("select per_level from acc_account where Acc_ID = " + AccNum(Acc_Id), Variant(0))
                             .ToInt64());
    // The descendants are searched only when the level differs, and the question is skipped when
    // nobody would be affected.
    if (stored != per_level && HasDescendants()) pass_level = Ask(8735);
  }
  TTransactionScope scope(c, kCodesIsolation);
  // Before the routine takes the balance lock; also without a new code, as the routine's check
  // of a name in use must see an account another station is adding under that name.
  LockCodes(c);
  const int id = Save(false, ManipluateBranch, issyncimport, CorrectAccBransh, AddToPtpLog, TransActionLogUuid);
  // Comes after the save, because the codes of the children are built on the new code of this
  // account.
  if (reencode) ReEncodeAcc(id);
  if (pass_level) UpdatePerLevelForSons();
  scope.Commit();
  return id;
}

// A refusal is raised before the commit, so nothing of the attempt remains; answer -2, for
// example, becomes code 401. Only an answer of 1 gives true.
bool TBC_acc_chart::Delete(bool AddToPtpLog, const std::string& TransActionLogUuid) {
  if (Acc_Id <= 0) throw EAccountException::CreateErrCode(TermPair(2880, 2881), 400);
  TTransactionScope scope(Session().Connection());
  const int answer = DeleteAcc(AddToPtpLog, TransActionLogUuid);
  RaiseAccRefusal(kAccDeleteRefusals, answer);
  scope.Commit();
  return answer == 1;
}

// Returns without an error for id 0 or for a user lacking the privilege. The scope and the lock
// are its own because it can also be called outside insert and update.
void TBC_acc_chart::ReEncodeAcc(int accid) {
  if (accid == 0 || !Session().user().Check_privileges(667)) return;
  TTransactionScope scope(Session().Connection(), kCodesIsolation);
  LockCodes(Session().Connection());
  ReEncodeChildren(accid);
  scope.Commit();
}

// The order is read into memory first, since emptying the codes destroys it. The codes are emptied
// so that GeneratCode does not continue after the old ones. Children formerly at 1201, 1205 and
// 1209 get new codes in that same order.
void TBC_acc_chart::ReEncodeChildren(int parent) {
  Tconnection& c = Session().Connection();
  std::vector<int> children;
  {
    TQuery q(&c);
    q.SQL().Add("select Acc_Id,ifnull(Acc_FatherAcc,0)as Acc_FatherAcc from acc_account where Acc_FatherAcc=" +
                AccNum(parent) + " order by Acc_Code");
    q.Open();
    for (; !q.Eof(); q.Next()) children.push_back(q.FieldByName("Acc_Id").AsInteger());
  }
  c.RunCommand("update acc_account set Acc_Code='' where Acc_FatherAcc=" + AccNum(parent) + " ");
  for (int child : children) {
    c.RunCommand("update acc_account set Acc_Code=" + SqlQuotedStr(GeneratCode(parent, c)) +
                 " where Acc_Id=" + AccNum(child) + " ");
    // Goes deeper only after the child has its final code, from which the codes below it are
    // drawn. The recursion ends at accounts without children.
    ReEncodeChildren(child);
  }
}

// An empty list cannot serve as the test, as the account itself may be in the answer; one other id
// is enough.
bool TBC_acc_chart::HasDescendants() const {
  for (int son : Session().AccFunctions()->Get_Sons(Acc_Id, false))
    if (son != Acc_Id) return true;
  return false;
}

// Each descendant is loaded completely because Save writes all fields, not just the level. Those
// already at the level are skipped and cause no journal entry. Save is used instead of update, so
// no further questions arise, and the writes belong to the transaction of the caller.
void TBC_acc_chart::UpdatePerLevelForSons() {
  for (int son : Session().AccFunctions()->Get_Sons(Acc_Id, false)) {
    if (son == Acc_Id) continue;
    TBC_acc_chart descendant(Session());
    if (!descendant.SetAccInfo(son) || descendant.per_level == per_level) continue;
    descendant.per_level = per_level;
    descendant.Save(false, false, false, false, true, "getnewuuid");
  }
}

int TBC_acc_chart::Insert_acc_for_card(bool OPtion_ReEncodeAccCode, const std::string& accname,
                                       const std::string& acc_ename, int acc_FatherId, int acctype,
                                       const IntArray& CurId, int r_id, int accdirect, int accAlertDicrect,
                                       int Perlevel, Tu_session& UserSession, bool manipulateBranch,
                                       bool IsSyncImport, bool CorrectAccBranch, const std::string& acc_uuidParam,
                                       int Acc_idPram) {
  Tconnection& c = UserSession.Connection();
  // The name and the code are drawn under the lock, and written before it is released.
  TTransactionScope scope(c, kCodesIsolation);
  LockCodes(c);
  TBC_acc_chart acc(UserSession);
  // Blanks are trimmed before the comparison. The suffix is appended repeatedly: if "Cash" and
  // "Cash 1" are both taken, the account becomes "Cash 1 1".
  std::string name(TrimView(accname));
  while (check_acc_name_exist(name, c)) name += " 1";
  acc.Acc_ename = acc_ename;
  acc.Acc_Id = 0;
  acc.Acc_Name = name;
  acc.Acc_FatherAcc = acc_FatherId;
  acc.Acc_Code = GeneratCode(acc_FatherId, c);
  acc.Acc_Type = acctype;
  for (int cur : CurId) IntArrayAdd(cur, acc.acc_curlist, true);
  acc.Acc_R_ID = r_id;
  acc.Acc_direct = accdirect;
  acc.acc_alertdirc = accAlertDicrect;
  acc.per_level = Perlevel;
  acc.acc_uuid = acc_uuidParam;
  // A requested id that is already taken is dropped without an error; Acc_Id then stays 0 and the
  // caller must use the returned id.
  if (Acc_idPram != 0 && !CheckIfAccIdExits(Acc_idPram, c)) acc.Acc_Id = Acc_idPram;
  acc.Acc_FinalAcc = get_final_accid(acc_FatherId, c);
  // This object has no dialog callback, so a question about re-encoding counts as no and the code
  // drawn above is kept.
  const int id =
      acc.insert(OPtion_ReEncodeAccCode, manipulateBranch, IsSyncImport, CorrectAccBranch, true, "getnewuuid");
  scope.Commit();
  return id;
}

// ---- released accounts of deleted clients --------------------------------------------------

namespace {

// Lets the stock writers release or delete a client's account through the chart. Both methods load
// the account first; a missing one gives false from MakeOrdinary and is passed over by Delete.
class TChartOfReleasedAccounts : public TClientAccountChart {
 public:
  bool MakeOrdinary(Tu_session& session, int64_t acc_id) override {
    // Through the chart's own update, so that the change is journalled for the branches.
    TBC_acc_chart acc(session);
    if (!acc.SetAccInfo(static_cast<int>(acc_id))) return false;
    // Type and owner are both cleared, so the account no longer counts as a client's. The other
    // fields go back as they were loaded.
    acc.Acc_Type = 0;
    acc.Acc_R_ID = 0;
    acc.update(false, false, false, false, true, "getnewuuid");
    return true;
  }
  void Delete(Tu_session& session, int64_t acc_id) override {
    TBC_acc_chart acc(session);
    if (!acc.SetAccInfo(static_cast<int>(acc_id))) return;
    // A refusal by the delete routine reaches the caller as an EAccountException.
    acc.Delete(true, "getnewuuid");
  }
};

}  // namespace

// The writers receive a pointer, so the object is static and lives until the program ends. Calling
// this again hands over the same object.
void RegisterAccountChart() {
  static TChartOfReleasedAccounts chart;
  SetClientAccountChart(&chart);
}

}  // namespace quenda
