// The company options whose text names SQL: the account-name expression and the previous
// year's database. Neither reaches a statement unless the program can read it as what it is for.
// The previous year is a link in the master between two of its companies, written only by a
// save of a user who holds the settings right in both; the option's text alone opens nothing.
#include <iostream>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "session/base/user.h"

namespace quenda {
namespace {

constexpr int kRefusedOptionCode = 1460;
constexpr int kNoAccountNameTerm = 10591;
constexpr int kNoYearFileTerm = 10592;
constexpr int kNoSettingsRightTerm = 10613;

bool IsAdministrator(int user_id) { return user_id == 1; }

}  // namespace

void TDC_Options::DropLastYearLink(Tconnection& master, const std::string& company_database) {
  master.execute_script("delete from company_year_files where cyf_database=" + SqlQuotedStr(company_database));
}

namespace {

}  // namespace

void TDC_Options::LogLine(const std::string& line) const {
  if (Hooks().LogLine) {
    Hooks().LogLine(FSession, line);
    return;
  }
  std::clog << line << std::endl;
}

bool TDC_Options::IsListedYearFile(const std::string& database) const {
  const std::string& company = FSession.Connection().database();
  if (!IsPlainName(database) || SameText(database, company)) return false;
  try {
    return FSession.MConnection()
               .RunSelect("select count(*) from company_year_files where cyf_database=" + SqlQuotedStr(company) +
                              " and cyf_year_database=" + SqlQuotedStr(database),
                          Variant(int64_t{0}))
               .ToInt64() > 0;
  } catch (const EDatabaseError&) {
    return false;  // a master without the list lists nothing
  }
}

std::string TDC_Options::LastYearDatabase() const {
  const std::string name(TrimView(LastYearFile));
  if (name.empty()) return name;
  if (IsListedYearFile(name)) return name;
  // The name as data: a line break in it cannot start a line of its own in the log.
  std::string shown = name.substr(0, 64);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  LogLine("company option LastYearFile: \"" + shown +
          "\" is not linked to this company as its previous year and is not used");
  return "";
}

void TDC_Options::DropRefusedTexts() {
  if (!TrimView(showingAccName).empty() && !AccountNameExpression(showingAccName, AccountNameTables::AccountAndLine)) {
    LogLine("company option showingAccName is no account name expression and is not used");
    showingAccName.clear();
  }
  if (!LastYearFile.empty() && LastYearDatabase().empty()) LastYearFile.clear();
}

bool TDC_Options::IsOtherCompany(const std::string& database) const {
  if (!IsPlainName(database) || SameText(database, FSession.Connection().database())) return false;
  try {
    return FSession.MConnection()
               .RunSelect("select count(*) from company where Comp_DataBase=" + SqlQuotedStr(database),
                          Variant(int64_t{0}))
               .ToInt64() > 0;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// The session's user is a user of `database` too (the same login name and password) who may
// change its settings there, and may change them here.
bool TDC_Options::MayChangeSettingsOf(const std::string& database) const {
  const TBC_user& user = FSession.user();
  if (user.UserID == 0 || user.Login_Name.empty() || user.Password.empty() ||
      !user.Check_privileges(kSettingsPrivilege))
    return false;
  try {
    auto q = FSession.MConnection().CreateQuery();
    q->SQL().Add("select User_Permissions_ID,Is_Active,Permision from " + QuotedName(database) +
                 ".user_permissions where User_Name=" + SqlQuotedStr(user.Login_Name) +
                 " and upper(Password)=upper(" + SqlQuotedStr(user.Password) + ")");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      if (!RowYes(*q, "Is_Active", true)) continue;
      if (IsAdministrator(RowInt(*q, "User_Permissions_ID"))) return true;
      TUserPermissions rights;
      rights.Load_Permission(RowText(*q, "Permision"));
      if (rights.Grants(kSettingsPrivilege, 0)) return true;
    }
  } catch (const EDatabaseError&) {
  }
  return false;
}

void TDC_Options::CheckOptionValue(const std::string& FieldKey, const std::string& FieldValue) const {
  const std::string_view value = TrimView(FieldValue);
  if (value.empty()) return;
  std::string rest;
  if (SameText(FieldKey, "showingAccName") &&
      !AccountNameExpression(value, AccountNameTables::AccountAndLine, &rest))
    throw EAccountException::CreateErrCode(TermText(kNoAccountNameTerm) + ": \"" + rest + "\"", kRefusedOptionCode);
  if (!SameText(FieldKey, "LastYearFile")) return;
  const std::string database(value);
  if (!IsOtherCompany(database))
    throw EAccountException::CreateErrCode(TermText(kNoYearFileTerm) + ": \"" + database + "\"", kRefusedOptionCode);
  if (!MayChangeSettingsOf(database))
    throw EAccountException::CreateErrCode(TermText(kNoSettingsRightTerm) + ": \"" + database + "\"",
                                           kRefusedOptionCode);
}

void TDC_Options::RecordLastYearLink(const std::string& FieldValue) {
  Tconnection& master = FSession.MConnection();
  const std::string company = FSession.Connection().database();
  DropLastYearLink(master, company);
  const std::string database(TrimView(FieldValue));
  if (database.empty()) return;
  master.execute_script("insert into company_year_files (cyf_database,cyf_year_database) values (" +
                        SqlQuotedStr(company) + "," + SqlQuotedStr(database) + ")");
}

}  // namespace quenda
