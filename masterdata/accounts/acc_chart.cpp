// Loading an account, its codes, the class-level look-ups and its JSON.
#include "masterdata/accounts/acc_chart.h"

#include <boost/json.hpp>

#include "common/comma_text.h"
#include "common/json_util.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "helpers/accounts/acc_functions.h"
#include "masterdata/card/card_text.h"
#include "masterdata/card/tree_codes.h"
#include "masterdata/costcentres/cost_centre.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace {

// Tells the shared tree-code helpers which table holds the tree and which columns hold the code,
// the parent and the id.
constexpr TTreeCodeColumns kAccountCodes{"acc_account", "Acc_Code", "Acc_FatherAcc", "Acc_Id"};
constexpr int kAccountsCard = 15;

std::string AccId(int id) { return std::to_string(id); }

}  // namespace

// The field definitions are loaded first because they give the length of the value array, and
// Clear then writes the default values into that array.
TDC_acc_chart::TDC_acc_chart(Tu_session& usersession)
    : accCustomField(0), acc_CustomFieldsVal(nullptr), FUsersession(usersession) {
  accCustomField.GetCustomFieldForCard(usersession, kAccountsCard);
  acc_CustomFieldsVal.SetLength(accCustomField.Count());
  Clear();
}

TDC_acc_chart::~TDC_acc_chart() = default;

// The text "getnewuuid" stands for a uuid not known yet; Journal replaces it with the one stored
// in the row. Cur_Id is provisional too, as Save overwrites it with the first entry of
// acc_curlist.
void TDC_acc_chart::Clear() {
  Cur_Id = 1;
  Acc_Id = 0;
  Acc_Code.clear(), Acc_Name.clear(), Acc_ename.clear(), acc_note.clear();
  Acc_FatherAcc = Acc_FinalAcc = Acc_Type = Acc_Sons = 0;
  Acc_IsFreez = "N", acc_forcecc = "N";
  Acc_Balance = acc_maxval = acc_madeanBal = acc_daenBal = acc_vatper = 0;
  Acc_CTime = Now();
  Acc_UId = Acc_R_ID = per_level = acc_brid = 0;
  Acc_direct = acc_alertdirc = 2;
  acc_uuid = "getnewuuid";
  acc_curlist.clear();
  fsons.clear();
  ACodeLength = 0;
  accCustomField.SetCustomFieldsDefaluts(FUsersession, acc_CustomFieldsVal, false);
}

// Without a row the fields do not get the defaults of Clear: Acc_direct becomes 0 rather than 2,
// and Acc_IsFreez becomes empty rather than "N". Callers should test the result before they save
// the object.
bool TDC_acc_chart::SetAccInfo(int Id) {
  TQuery q(&FUsersession.Connection());
  q.SQL().Add("select * from acc_account where Acc_Id=" + AccId(Id));
  q.Open();
  const bool found = !q.IsEmpty();
  // These three readers touch the query only when a row was found, so the assignments below need
  // no check of their own.
  const auto text = [&](const char* name) { return found ? q.FieldByName(name).AsString() : std::string(); };
  const auto integer = [&](const char* name) { return found ? q.FieldByName(name).AsInteger() : 0; };
  const auto number = [&](const char* name) { return found ? q.FieldByName(name).AsFloat() : 0.0; };
  Cur_Id = integer("cur_id");
  Acc_Id = integer("Acc_Id");
  Acc_Code = text("Acc_Code");
  Acc_Name = text("Acc_Name");
  Acc_FatherAcc = integer("Acc_FatherAcc");
  Acc_FinalAcc = integer("Acc_FinalAcc");
  Acc_Type = integer("Acc_Type");
  Acc_Sons = integer("Acc_Sons");
  Acc_IsFreez = text("Acc_IsFreez");
  acc_forcecc = text("acc_forcecc");
  Acc_Balance = number("Acc_Balance");
  Acc_UId = integer("Acc_UId");
  Acc_R_ID = integer("acc_r_id");
  Acc_ename = text("Acc_ename");
  Acc_direct = integer("Acc_direct");
  acc_alertdirc = integer("acc_alertdirc");
  acc_maxval = number("acc_maxval");
  acc_madeanBal = number("acc_madeanBal");
  acc_daenBal = number("acc_daenBal");
  acc_vatper = number("acc_vatper");
  per_level = integer("per_level");
  acc_note = text("acc_note");
  acc_brid = integer("acc_brid");
  acc_uuid = text("acc_uuid");
  SplitToIntArray(text("acc_curlist"), ",", acc_curlist, true, false);
  if (found) accCustomField.FillCustomFieldsArrayFrmQry(FUsersession, acc_CustomFieldsVal, q, false, true);
  // Emptied on every load, so that an object used for a second account does not keep the sons of
  // the first. IsSpread looks at the Acc_Type read above; without a row that is 0 and no sons are
  // loaded.
  fsons.clear();
  if (IsSpread()) LoadSons(Id);
  return found;
}

// Appends to fsons without emptying it, which is the caller's task. Acc_FId is the spreading
// account and Acc_Id the one that receives a share; the inner join leaves out sons whose account
// has no row.
void TDC_acc_chart::LoadSons(int Id) {
  TQuery q(&FUsersession.Connection());
  for (const std::string& line : {std::string("SELECT "), std::string("  AccSon_Id,"), std::string("  acc_account.Acc_Id,"),
                                  AccNameItem() + ",", std::string("  acc_sons.Acc_Per,"),
                                  std::string("  acc_sons.acc_ccid,"), std::string("  acc_sons.accson_uuid"),
                                  std::string("FROM"), std::string("  acc_sons"),
                                  std::string("  INNER JOIN acc_account ON (acc_sons.Acc_Id = acc_account.Acc_Id)"),
                                  std::string("where"), "  acc_sons.Acc_FId=" + AccId(Id) + " ",
                                  std::string("order by AccSon_Id")})
    q.SQL().Add(line);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto son = std::make_unique<TBC_acc_sons>();
    son->AccSon_Id = q.FieldByName("AccSon_Id").AsInteger();
    son->Acc_Id = q.FieldByName("Acc_Id").AsInteger();
    son->Acc_name = q.FieldByName("acnc").AsString();
    son->Acc_Per = q.FieldByName("Acc_Per").AsFloat();
    son->acc_ccid = q.FieldByName("acc_ccid").AsInteger();
    // The query brings only the id of the cost centre, so its name is looked up for each son.
    son->acc_ccname = TDC_cc::get_cc_name(FUsersession.Languages(), son->acc_ccid, &FUsersession.Connection());
    son->accson_uuid = q.FieldByName("accson_uuid").AsString();
    // Stored through a pointer to the base type, whose virtual destructor lets the list free the
    // derived object.
    fsons.push_back(std::move(son));
  }
}

// The session's display expression of account names, as "acnc".
std::string TDC_acc_chart::AccNameItem() const {
  return ShowingAccNameItem(FUsersession.Options(), AccountNameTables::Account, "  acc_account.Acc_Name as acnc");
}

// The query needs the current Acc_Code, so it runs before Clear empties it. With codes 11, 12 and
// 13, an object at 13 moves to 12. When no lower code exists the id is 0. Clear is still needed
// before the load, as SetAccInfo fills the custom fields only from a row it has found.
void TDC_acc_chart::Set_prev_acc() {
  const int id = static_cast<int>(
      FUsersession.Connection()
          .RunSelect("select acc_id from acc_account where acc_code<" + SqlQuotedStr(Acc_Code) +
                         " order by acc_code  desc limit 1",
                     Variant(0))
          .ToInt64());
  Clear();
  SetAccInfo(id);
}

// A top-level code is the greatest existing one plus one, so 5 gives 6. Below a parent the code
// follows the last child, or is the first child code when there is no child yet. Both ways end in
// FreeTreeCode, except for an empty chart, which returns early with an empty text.
std::string TDC_acc_chart::GeneratCode(int Pid, Tconnection& conn) {
  std::string code;
  if (Pid == -1) {
    // The parent column is not null: top accounts hold 0 there.
    const SqlLines top{"select max(acc_code)+1 as Mcode", "from acc_account", "where",
                       "isnull(acc_fatheracc) or acc_fatheracc=0"};
    code = conn.RunSelect(top.Text(), Variant("")).ToString();
    if (code.empty()) return code;  // an empty chart
  } else {
    code = AfterLastChildCode(conn, kAccountCodes, Pid);
    if (code.empty()) code = FirstChildCode(conn, kAccountCodes, Pid);
  }
  return FreeTreeCode(conn, kAccountCodes, code);
}

// Only the row lock matters, not the selected value. It lasts until the surrounding transaction
// ends, so a call outside a transaction protects nothing afterwards, and the row has to exist for
// sessions to wait on each other. A transaction that already holds the lock gets it again at once,
// which lets the writers nest their calls.
void TDC_acc_chart::LockCodes(Tconnection& conn) {
  conn.RunSelect("select lock_name from acc_numbering_locks where lock_name='acc_codes' for update", Variant(""));
}

// 0 is the answer for a missing row, which works because 0 stands for "no account" in the ids.
bool TDC_acc_chart::CheckIfAccIdExits(int accid, Tconnection& conn) {
  return conn.RunSelect("select Acc_Id from acc_account where Acc_Id=" + AccId(accid), Variant(0)).ToInt64() != 0;
}

// Also sees accounts written earlier in the same transaction. A name stays free until the write
// only if the caller holds LockCodes.
bool TDC_acc_chart::check_acc_name_exist(const std::string& accname, Tconnection& conn) {
  return conn.RunSelect("select count(Acc_Name) from acc_account where Acc_Name=" + SqlQuotedStr(accname, true),
                        Variant(0))
             .ToInt64() > 0;
}

// 0 means either a top-level account or an id without a row; the two cannot be told apart here.
int TDC_acc_chart::GetAccFatherId(Tu_session& ASession, int AaccId) {
  return static_cast<int>(
      ASession.Connection()
          .RunSelect("select Acc_FatherAcc from acc_account where Acc_ID = " + AccId(AaccId), Variant(0))
          .ToInt64());
}

// Gives an empty text for an unknown id. The business class uses it to detect a changed code and
// to read back a renumbered one.
std::string TDC_acc_chart::get_acc_Code(int accid, Tconnection& conn) {
  return conn.RunSelect("select Acc_code from acc_account where Acc_ID = " + AccId(accid), Variant("")).ToString();
}

// 0 when the account is unknown. Accounts created for cards take this value over from their
// parent.
int TDC_acc_chart::get_final_accid(int accid, Tconnection& conn) {
  return static_cast<int>(
      conn.RunSelect("select Acc_FinalAcc from acc_account where Acc_ID = " + AccId(accid), Variant(0)).ToInt64());
}

// The decision lies with the stored function; only an answer of exactly 1 counts as yes.
bool TDC_acc_chart::IsinMonyMove(int accid, Tconnection& conn) {
  return conn.RunSelect("select acc_is_acc_inmoneymoves(" + AccId(accid) + ")", Variant(0)).ToInt64() == 1;
}

// Writes the fields as they are in memory without reading the account again. Son accounts, custom
// fields and ACodeLength are left out. If the session has no account functions, the ids are still
// written and their names stay empty.
void TDC_acc_chart::AsQuendaJson(boost::json::object& AResJson) const {
  const TBc_AccFunctions* acc = FUsersession.AccFunctions();
  const auto account_name = [&](int id) { return acc ? acc->GetAccName(id, true) : std::string(); };
  JsonPutInt(AResJson, "Acc_Id", Acc_Id);
  JsonPutIdName(AResJson, "Cur_Id", Cur_Id, acc ? acc->GetCurrencyName(Cur_Id) : "");
  JsonPutStr(AResJson, "Acc_Code", Acc_Code);
  JsonPutStr(AResJson, "Acc_Name", Acc_Name);
  JsonPutIdName(AResJson, "Acc_FatherAcc", Acc_FatherAcc, account_name(Acc_FatherAcc));
  JsonPutIdName(AResJson, "Acc_FinalAcc", Acc_FinalAcc, account_name(Acc_FinalAcc));
  JsonPutInt(AResJson, "Acc_Type", Acc_Type);
  JsonPutInt(AResJson, "Acc_Sons", Acc_Sons);
  JsonPutStr(AResJson, "Acc_IsFreez", Acc_IsFreez);
  JsonPutStr(AResJson, "acc_forcecc", acc_forcecc);
  JsonPutFloat(AResJson, "Acc_Balance", Acc_Balance);
  JsonPutStr(AResJson, "Acc_CTime", SqlDateTimeStr(Acc_CTime));
  JsonPutInt(AResJson, "Acc_UId", Acc_UId);
  JsonPutInt(AResJson, "Acc_R_ID", Acc_R_ID);
  JsonPutStr(AResJson, "Acc_ename", Acc_ename);
  JsonPutInt(AResJson, "Acc_direct", Acc_direct);
  JsonPutInt(AResJson, "acc_alertdirc", acc_alertdirc);
  JsonPutFloat(AResJson, "acc_maxval", acc_maxval);
  JsonPutFloat(AResJson, "acc_madeanBal", acc_madeanBal);
  JsonPutFloat(AResJson, "acc_daenBal", acc_daenBal);
  JsonPutFloat(AResJson, "acc_vatper", acc_vatper);
  JsonPutInt(AResJson, "per_level", per_level);
  JsonPutStr(AResJson, "acc_note", acc_note);
  JsonPutInt(AResJson, "acc_brid", acc_brid);
  JsonPutStr(AResJson, "acc_uuid", acc_uuid);
  // Assigning by key replaces a list already present in the object; each currency id goes out with
  // its name.
  AResJson["acc_curlist"] = IdNameArray(acc_curlist, [acc](int cur) { return acc ? acc->GetCurrencyName(cur) : ""; });
}

}  // namespace quenda
