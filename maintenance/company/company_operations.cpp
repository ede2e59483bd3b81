#include "maintenance/company/company_operations.h"

#include <memory>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dump/dump.h"
#include "core/dump/restore_account.h"
#include "core/files/packed_file.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "maintenance/backup/backup.h"
#include "masterdata/currency/bc_currency.h"
#include "maintenance/upgrade/company_upgrade.h"
#include "session/base/options.h"
#include "admin/extensions/plugin.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// Currency columns of the template file, after the chart and type indexes; the later schema
// steps add most of them, so a column the database lacks reads as empty.
const std::vector<std::string>& TemplateCurrencyColumns() {
  static const std::vector<std::string> columns = {"Cur_Name",      "Cur_Tafkit_Index", "Cur_Code",     "FracInPlural",
                                                   "FracInsingle",  "CurrInPlural",     "CurrInsingle", "eFracInsingle",
                                                   "eCurrInsingle", "cur_origin",       "cur_eorigin"};
  return columns;
}

constexpr int kTermNoBackupBeforeDelete = 11400;

void RequireText(const std::string& text, int term, int code) {
  if (TrimView(text).empty()) throw EAccountException::CreateTerm(term, code);
}

// Currency 1 of a new company, saved by the currency's own rules: a code or name that the
// template's other currencies already use is refused, not written twice.
void SaveBasicCurrency(Tconnection& conn, const TNewCompanyCurrency& c) {
  TBC_currency cur(conn, nullptr);
  cur.SetCurInfo(1);
  cur.Cur_Name = c.DataBaseCurName;
  cur.Cur_Tafkit_Index = c.DataBaseCurName;
  cur.Cur_Code = c.DataBaseCurCode;
  cur.FracInPlural = c.Cur_fracpularl;
  cur.FracInsingle = c.Cur_Frace;
  cur.CurrInPlural = c.Cur_Plural;
  cur.CurrInsingle = c.Cur_Single;
  cur.eFracInsingle = c.Cur_latinfrac;
  cur.eCurrInsingle = c.Cur_latin;
  cur.cur_origin = c.Cur_Country;
  cur.cur_eorigin = c.Cur_eCountry;
  cur.FracsInUnit = c.Cur_FracInUnits;
  cur.Save();
}

std::unique_ptr<Tconnection> ConnectionTo(const Tconnection& master, const std::string& database) {
  auto conn = std::make_unique<Tconnection>(master.server(), master.Getport());
  conn->Setdatabase(database);
  conn->open_connecttion();
  return conn;
}

}  // namespace

void TCompanyOperations::CheckNewCompany(const TNewCompanyCurrency& c) {
  if (TrimView(company_.Comp_Name).empty()) throw EAccountException(TermText(2880) + " " + TermText(535), 201);
  if (c.DataBaseCurName.empty()) throw EAccountException::CreateTerm(2911, 503);
  RequireText(c.Cur_Single, 2912, 506);
  RequireText(c.Cur_Frace, 2913, 507);
  RequireText(c.Cur_Plural, 2914, 508);
  RequireText(c.Cur_fracpularl, 2915, 509);
  if (company_.CheckAlreadyExistCompany()) throw EAccountException::CreateTerm(2910, 202);
}

bool TCompanyOperations::Insert(const UpgradeEnvironment& environment, TDateTime AccStartDate, TDateTime AccEndDate,
                                const std::string& AdminUserName, const std::string& AdminPwd, int AcctreeType,
                                const DC_company::TRestorProgress& OnCreateProgress,
                                const TNewCompanyCurrency& currency,
                                const std::vector<PluginRecord>& CompanyPlugins) {
  CheckNewCompany(currency);
  const std::string file =
      TBC_company::GetAccountTemplateFileName(AcctreeType, company_.CompanyTypeToIndex(), true);
  company_.Comp_DataBase = company_.CreateCompanyDatabase(file, OnCreateProgress);
  if (company_.Comp_DataBase.empty()) throw EAccountException::CreateTerm(2916, 207);
  company_.Comp_Id = 0;
  const bool saved = company_.SaveData();
  company_.EndDatabaseCreation(company_.Comp_DataBase);
  if (!saved) return false;  // a database without a company row is no company: not reported as made
  // The creating session runs the upgrade, as a login would: steps that touch the master
  // database or this computer act for it.
  Update_Acocunt(nullptr, company_.Connection(), company_.Comp_DataBase, company_.Comp_Name, environment, true, {}, {},
                 {}, &company_.ParentSession());
  auto conn = ConnectionTo(company_.Connection(), company_.Comp_DataBase);
  // The company's first settings are written together. Making and upgrading its database above
  // commit on their own (they make tables), so a refusal here leaves the company as its template
  // made it, with none of these settings.
  TTransactionScope tx(*conn);
  SaveBasicCurrency(*conn, currency);
  const std::string start = SqlDateStr(AccStartDate.DateOnly(), false);
  TDC_Options::SaveOption_account(*conn, "accSyear", start, "a_options");
  TDC_Options::SaveOption_account(*conn, "filelockdate", start, "a_options");
  TDC_Options::SaveOption_account(*conn, "accEyear", SqlDateStr(AccEndDate.DateOnly(), false), "a_options");
  TDC_Options::SaveOption_account(*conn, "bdate", SqlDateStr(Today(), false), "a_options");
  // Always the digest of what was typed: one that merely looks like a digest is a password too.
  conn->RunCommand(std::vector<std::string>{
      "UPDATE user_permissions SET User_Name=" + SqlQuotedStr(AdminUserName) +
          " ,Password=" + SqlQuotedStr(TDC_user::TypedPwdForm(AdminPwd)),
      ",Name=" + SqlQuotedStr("Marlux"), "WHERE User_Permissions_ID=1;COMMIT;"});
  for (const PluginRecord& plugin : CompanyPlugins)
    TDC_Plugin::InsertPluginToDatabase(*conn, plugin.pl_name, plugin.pl_pcslist, plugin.pl_userslist, 0);
  tx.Commit();
  return true;
}

bool TCompanyOperations::Delete(const std::string& UserName, const std::string& Pwd) {
  if (UserName.empty()) throw EAccountException::CreateTerm(2907, 205);
  if (Pwd.empty()) throw EAccountException::CreateTerm(2908, 206);
  if (!company_.CheckAdminUser(UserName, Pwd)) throw EAccountException::CreateTerm(2909, 204);
  // No restore of the company may run from the backup to the drop (211 otherwise, nothing done);
  // the drop takes the same lock again on the same session.
  TRestoreLock restoring(company_.Connection(), company_.Comp_DataBase);
  // The database is dropped for good: without a backup folder to take the copy first, nothing goes.
  if (!TBackup(company_.ParentSession(), company_.Comp_Id).BackupToBackupDir())
    throw EAccountException::CreateTerm(kTermNoBackupBeforeDelete, 209);
  return company_.DeleteCompany(true);
}

void TCompanyOperations::BackupDB(const std::string& BackUpFileName) {
  TBackup(company_.ParentSession(), company_.Comp_Id).BackupToDir(BackUpFileName);
}

void TCompanyOperations::BackupToBackupDir() {
  TBackup(company_.ParentSession(), company_.Comp_Id).BackupToBackupDir();
}

void TCompanyOperations::RestorBackup(const std::string& BackUpFileName) {
  TBackup(company_.ParentSession(), company_.Comp_Id).RestorDb(BackUpFileName);
}

void TCompanyOperations::ExportAccountTemplateFile(int AccChatIndex, int CompTypeIndex, const std::string& ExportDir) {
  const std::string target = ExportDir + TBC_company::GetAccountTemplateFileName(AccChatIndex, CompTypeIndex, false);
  // The company's own database: the object's connection is the master's.
  auto conn = ConnectionTo(company_.Connection(), company_.Comp_DataBase);
  std::vector<std::string> lines = {"Acc_TreeFile", std::to_string(AccChatIndex), std::to_string(CompTypeIndex)};
  auto q = conn->CreateQuery();
  q->SQL().Add("select * from currency where Cur_id=1");
  q->Open();
  for (const std::string& column : TemplateCurrencyColumns()) {
    lines.push_back(q->IsEmpty() || q->FindField(column) < 0 ? "" : q->FieldByName(column).AsString());
  }
  conn->RunCommand("Truncate table  activety;");
  std::string dump;
  Tdump::DumpToStream(*conn, dump);
  SavePackedFile(dump, target, lines);
}

}  // namespace quenda
