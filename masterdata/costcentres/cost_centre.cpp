// Loading, checking, saving and deleting one cost centre.

#include "masterdata/costcentres/cost_centre.h"

#include <memory>

#include "common/datetime.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/name_lock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "stock/writers/attachment_deletes.h"
#include "stock/writers/master_writers.h"

namespace quenda {

namespace {

constexpr int kCostCentreCardKind = 5;
constexpr int kCostCentreAttachments = 13;
// A code that sorts after every sibling, so that renumbering puts the centre last.
constexpr const char* kParkedCode = "99999999999999999999999999999999999999999999999";

std::string Id(int id) { return std::to_string(id); }

// Never returns, so the checks that call it need no return of their own. Note the order: code
// first, then text.
[[noreturn]] void Refuse(int code, const std::string& message) {
  throw EAccountException::CreateErrCode(message, code);
}
std::string Missing(int term) { return TermText(2880) + " " + TermText(term); }
std::string Repeated(int term) { return TermText(2899) + " ( " + TermText(term) + ")"; }

// The default is a NULL Variant, so NULL stands for "no row". The first selected column must
// therefore be one that is not NULL, such as an id.
bool Exists(Tconnection& c, const std::string& sql) { return !c.RunSelect(sql, Variant()).IsNull(); }

}  // namespace

TDC_cc::TDC_cc(Tu_session& session) : Fsession(session) { Clear(false); }

// Without a dialog handler the caller's default is the answer; AskReEncode passes false, so no
// renumbering happens when nobody can be asked.
bool TDC_cc::DialogMsg(const std::string& Msg, bool DefaultResult) const {
  return FDialogMsg ? FDialogMsg(Msg, true) : DefaultResult;
}

void TDC_cc::Clear(bool SetDefaults) {
  // The father is kept when defaults are wanted, so the next new centre starts under the same
  // parent. It must be back in place before the code is generated, as the code depends on it.
  const int father = cc_Fatherid;
  CC_Id = 0;
  CC_Name.clear(), cc_Code.clear(), CC_eName.clear(), cc_uuid.clear(), CC_Note.clear();
  per_level = 0, cc_Sons = 0, cc_type = 0;
  SubCCs.clear();
  cc_Fatherid = SetDefaults ? father : 0;
  if (!SetDefaults) return;
  cc_uuid = Fsession.Functions()->GetNewUuid(true);
  cc_Code = GeneratCCCode(cc_Fatherid);
}

// Clears first, so an unknown id returns false and leaves an empty centre with CC_Id 0 instead of
// the previous data.
bool TDC_cc::Load(int AId) {
  Clear(false);
  Tconnection& c = Fsession.Connection();
  std::unique_ptr<TQuery> q = c.CreateQuery();
  q->SQL().Add("select * from acc_costcenter where CC_Id=" + Id(AId));
  q->Open();
  if (q->IsEmpty()) return false;
  CC_Id = q->FieldByName("CC_Id").AsInteger();
  CC_Name = q->FieldByName("CC_Name").AsString();
  cc_Code = q->FieldByName("cc_Code").AsString();
  CC_eName = q->FieldByName("CC_eName").AsString();
  cc_uuid = q->FieldByName("cc_uuid").AsString();
  CC_Note = q->FieldByName("CC_Note").AsString();
  per_level = q->FieldByName("per_level").AsInteger();
  cc_Fatherid = q->FieldByName("cc_Fatherid").AsInteger();
  cc_Sons = q->FieldByName("cc_Sons").AsInteger();
  cc_type = q->FieldByName("cc_type").AsInteger();
  // Only type 1 has members. The query object is reused, so its text must be cleared before the
  // new statement is added. Sorting by ccs_Id gives a fixed member order.
  if (cc_type == 1) {
    q->close();
    q->SQL().Clear();
    q->SQL().Add("select ccs_ccId from cc_sons where ccs_FId=" + Id(CC_Id) + " order by ccs_Id");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) SubCCs.push_back(q->Fields(0).AsInteger());
  }
  return true;
}

void TDC_cc::CheckCompanyAndComputer() const {
  Fsession.Functions()->CheckReadOnlymod(true);
  Fsession.Functions()->CheckInUpCard(kCostCentreCardKind);
}

// The centre's own row is excluded, so an edit that keeps its name passes. The value is quoted but
// the column goes into the statement as it is, so pass a fixed column name.
bool TDC_cc::IsTaken(const std::string& column, const std::string& value) const {
  return Exists(Fsession.Connection(), "SELECT CC_Id FROM acc_costcenter WHERE " + column + " = " +
                                           SqlQuotedStr(value) + " AND CC_Id <> " + Id(CC_Id));
}

// Reports failure by throwing, never by returning false; the first failed check ends it. The empty
// checks ignore surrounding blanks.
bool TDC_cc::CheckData(OPerationMode mode) {
  CheckCompanyAndComputer();
  if (TrimView(CC_Name).empty()) Refuse(4301, Missing(535));
  if (TrimView(cc_Code).empty()) Refuse(4306, Missing(243));
  if (IsTaken("CC_Name", CC_Name)) Refuse(4302, Repeated(43));
  if (IsTaken("CC_code", cc_Code)) Refuse(4306, Repeated(243));
  if (cc_type == 1 && SubCCs.empty()) Refuse(4303, Missing(43));
  // An existing centre must not get a father from its own branch, which would cut that branch off
  // the tree in a loop.
  if (mode == Myedit && Fsession.Functions()->IsInBranch(cc_Fatherid, CC_Id, "CC_Id", "cc_Fatherid", "acc_costcenter"))
    Refuse(4304, TermText(3534));
  return true;
}

// Needs the final CC_Id, so it runs after the row is written. An edit deletes the old members even
// if the type is no longer 1, which clears them on a change of type. For centre 7, the list 3, 0,
// 7, 9 stores just 3 and 9.
void TDC_cc::WriteMembers(OPerationMode mode) {
  Tconnection& c = Fsession.Connection();
  if (mode == Myedit) c.RunCommand("delete from cc_sons where ccs_FId= " + Id(CC_Id));
  if (cc_type != 1) return;
  for (int member : SubCCs)
    if (member > 0 && member != CC_Id)
      c.RunCommand("insert into cc_sons values (null," + Id(CC_Id) + "," + Id(member) + ",0);");
}

bool TDC_cc::SaveData(OPerationMode mode, bool ACheckData) {
  // Repeated members are removed before they can be stored twice; other types give up their list.
  if (cc_type == 1)
    IntArrayDistinct(SubCCs);
  else
    SubCCs.clear();
  // A failed save gives the centre back its id, uuid and code, so that saving again inserts it.
  const int old_id = CC_Id;
  const std::string old_uuid = cc_uuid, old_code = cc_Code;
  try {
    // The name and code checks see every centre saved before this one; the renumbering the user
    // agrees to is part of the save, as the item card's is.
    TNamesScope scope(Fsession.Connection(), "acc_costcenter");
    if (ACheckData) CheckData(mode);
    // An empty uuid and the marker text "getnewuuid" both ask for a new one; a centre that already
    // has one keeps it.
    if (cc_uuid.empty() || cc_uuid == "getnewuuid") cc_uuid = Fsession.Functions()->GetNewUuid(true);
    TCostCenterRow row;
    row.CC_Name = CC_Name, row.CC_Note = CC_Note, row.cc_Code = cc_Code, row.CC_eName = CC_eName;
    row.cc_uuid = cc_uuid, row.cc_type = cc_type, row.cc_Fatherid = cc_Fatherid, row.per_level = per_level;
    row.CC_UId = Fsession.user().UserID;
    row.CC_CTime = Now();
    // The returned id goes into the object at once, because the member rows and the renumbering
    // below use it.
    CC_Id = static_cast<int>(insup_acc_costcenter(Fsession, mode == Myedit, CC_Id, row));
    WriteMembers(mode);
    // Runs before the commit, so a failure while renumbering makes the whole save fail.
    AskReEncode();
    scope.Commit();
  } catch (...) {
    CC_Id = old_id, cc_uuid = old_uuid, cc_Code = old_code;
    throw;
  }
  return true;
}

// A code whose length differs from the siblings' breaks the code scheme of the level; the user
// may have the level renumbered with this centre last.
void TDC_cc::AskReEncode() {
  // Applies only below a parent and with the option on; top-level codes are left alone.
  if (cc_Fatherid <= 0 || !Fsession.Options().ReEncodeAccCode) return;
  Tconnection& c = Fsession.Connection();
  const std::string code(TrimView(cc_Code));
  // Compares with the longest sibling code. Among 101 and 102, a new 1030 has length 4 against 3
  // and raises the question. With no siblings the default is the code's own length, so nothing is
  // asked.
  const int64_t siblings_length =
      c.RunSelect("select max(CHAR_LENGTH(cc_Code)) from acc_costcenter where cc_Fatherid=" + Id(cc_Fatherid) +
                      " and CC_Id<>" + Id(CC_Id) + "  limit 1",
                  Variant(static_cast<int64_t>(code.size())))
          .ToInt64();
  if (static_cast<int64_t>(code.size()) == siblings_length || !DialogMsg(TermText(3533), false)) return;
  // Must be stored before ReEncodeCC, which reads the order of the children from the table.
  c.RunCommand(std::string("update acc_costcenter set cc_Code='") + kParkedCode + "' where cc_id=" + Id(CC_Id));
  ReEncodeCC(cc_Fatherid);
  // Renumbering changes the table, not this object, so the code is read back.
  cc_Code = c.RunSelect("select cc_Code from acc_costcenter where CC_Id=" + Id(CC_Id), Variant("")).ToString();
}

// Refuses while accounts are tied to the subtree, child centres exist or money moves use the
// centre. The checks come before the transaction, so a refusal has changed nothing.
bool TDC_cc::Delete() {
  CheckCompanyAndComputer();
  Tconnection& c = Fsession.Connection();
  const std::string subtree = Fsession.AccFunctions()->Get_CCsons(CC_Id);
  // The subtree text goes straight after "in", so an empty one must skip the query; it would not
  // be valid SQL.
  if (!subtree.empty() && Exists(c, "select acc_ccid from acc_sons where acc_ccid in " + subtree))
    Refuse(4305, TermText(3536));
  if (Exists(c, "select CC_Id from acc_costcenter where cc_Fatherid = " + Id(CC_Id))) Refuse(4304, TermText(3537));
  if (Exists(c, "select MM_Id from acc_moneymoves where MM_CC = " + Id(CC_Id))) Refuse(4305, TermText(3538));
  {
    TTransactionScope scope(c);
    // The father's count changes in the same transaction as the row, so the two cannot drift apart
    // if a later step fails.
    Fsession.StorFunctions()->Change_SonsCount(cc_Fatherid, "acc_costcenter", "CC_Id", "cc_Fatherid", "cc_Sons", false);
    c.RunCommand("delete from cc_acc where cc_id= " + Id(CC_Id));
    c.RunCommand("delete from cc_sons where ccs_FId= " + Id(CC_Id));
    c.RunCommand("delete from acc_costcenter   where CC_Id= " + Id(CC_Id));
    // An attachment that cannot go raises and the centre stays; the files go once the delete
    // has committed.
    DeleteAttachments(Fsession, 0, kCostCentreAttachments, CC_Id, 0, 0, true);
    scope.Commit();
  }
  // Comes after the commit: the steps above need CC_Id and cc_Fatherid, and a failed delete leaves
  // the object as it was.
  Clear(false);
  return true;
}

}  // namespace quenda
