// Operations on a company's own database: creation from a template, deletion, its
// administrator and its backup password.
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/hash.h"
#include "common/platform/data_folder.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dump/dump.h"
#include "core/dump/restore_account.h"
#include "helpers/company/company.h"
#include "session/base/sql_names.h"

namespace quenda {
namespace {

std::string& BackupPrefix() {
  static std::string prefix = "Qbk";
  return prefix;
}

std::string& TemplateFolderSetting() {
  static std::string folder;
  return folder;
}

// "`db`.user_permissions" of the company; throws for a database name that is not plain.
std::string AdminTable(const std::string& database) { return QuotedName(database) + ".user_permissions"; }

}  // namespace

void DC_company::DropYearLinks(const std::string& database) {
  const std::string quoted = SqlQuotedStr(database);
  FConnection->RunCommand("delete from company_year_files where cyf_database=" + quoted +
                          " or cyf_year_database=" + quoted);
}

void DC_company::SetBackupPasswordPrefix(const std::string& prefix) { BackupPrefix() = prefix; }
const std::string& DC_company::BackupPasswordPrefix() { return BackupPrefix(); }
void DC_company::SetTemplateFolder(const std::string& folder) { TemplateFolderSetting() = folder; }
std::string DC_company::TemplateFolder() {
  return TemplateFolderSetting().empty() ? GetApplicationFilesDir() : TemplateFolderSetting();
}

bool DC_company::CheckAdminUser(const std::string& UserName, const std::string& Pwd) {
  if (!IsPlainName(Comp_DataBase)) return false;
  auto q = FConnection->CreateQuery();
  q->SQL().Add("select User_Name,Password from " + AdminTable(Comp_DataBase) + " where User_Permissions_ID=1");
  q->Open();
  if (q->IsEmpty()) return false;
  // Always the digest of what was typed: a stored digest is no password.
  return q->FieldByName("User_Name").AsString() == UserName &&
         SameText(q->FieldByName("Password").AsString(), Md5HexUpper(Pwd));
}

std::string DC_company::GetBackupPwd() {
  const std::string sql =
      "select backup_password from " + AdminTable(Comp_DataBase) + " where User_Permissions_ID=1";
  return BackupPrefix() + FConnection->RunSelect(sql, Variant(std::string())).ToString();
}

bool DC_company::DatabaseNameUsed(const std::string& name) {
  const std::string quoted = SqlQuotedStr(name);
  return FConnection->RunSelect("select Comp_Id from company where Comp_DataBase=" + quoted + " limit 1",
                                Variant(int64_t{0})).ToInt64() != 0;
}

// A database of that name exists but no company names it: it becomes a company of its own.
void DC_company::RegisterRestoredDatabase(const std::string& name, int n) {
  DC_company restored(*FConnection, *FParentSession);
  restored.Comp_Name = "RestoredData#" + std::to_string(n);
  restored.Comp_DataBase = name;
  restored.comp_type = CompanyTypeText(6);
  const int year = Today().Date().year;
  restored.comp_create_date = Today();
  restored.comp_begin_date = TDateTime::FromDate(year, 1, 1);
  restored.comp_end_date = TDateTime::FromDate(year, 12, 31);
  restored.SaveData();
}

namespace {
// Database names fold to lower case on the server.
std::string CreationLockName(std::string database) {
  for (char& c : database) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return SqlQuotedStr("quenda_new_db_" + database);
}
}  // namespace

bool DC_company::TakeCreationLock(const std::string& database) {
  return FConnection->RunSelect("select get_lock(" + CreationLockName(database) + ",0)", Variant(int64_t{0}))
             .ToInt64() == 1;
}

void DC_company::EndDatabaseCreation(const std::string& database) {
  FConnection->RunCommand("do release_lock(" + CreationLockName(database) + ")");
}

std::string DC_company::CreateCompanyDatabase(const std::string& TemplateFileName, const TRestorProgress& onRestor) {
  int n = static_cast<int>(FConnection->RunSelect("select max(Comp_Id) from company", Variant(int64_t{0})).ToInt64()) + 1;
  std::string name;
  const std::string file = (std::filesystem::path(TemplateFolder()) / TemplateFileName).string();
  for (;; ++n) {
    name = "Account_" + std::to_string(n);
    if (DatabaseNameUsed(name)) continue;
    // Another workstation making a company at the same moment draws the same name: the one that
    // holds the name's lock makes the database, the other takes the next name, and neither takes
    // a database still being made for one restored.
    if (!TakeCreationLock(name)) continue;
    if (FConnection->CheckIfQueryHaveResult(
            {"select schema_name from information_schema.schemata where schema_name=" + SqlQuotedStr(name)})) {
      RegisterRestoredDatabase(name, n);
      EndDatabaseCreation(name);
      continue;
    }
    try {
      if (!Tdump::CreateDAtabaseFrmMarluxFile(*FConnection, name, onRestor, "Acc_TreeFile", file, true)) {
        EndDatabaseCreation(name);
        return "";
      }
      return name;
    } catch (const EDatabaseError& e) {
      EndDatabaseCreation(name);
      // Made meanwhile by a program that took no lock.
      if (e.ErrorCode() != kDatabaseExists) throw;
    }
  }
}

bool DC_company::DeleteCompany(bool ADropDb) {
  if (Comp_Id == 0) return false;
  if (ADropDb && (!IsPlainName(Comp_DataBase) || SameText(Comp_DataBase, FConnection->database()))) return false;
  // A restore of the company holds this lock to its end: dropped meanwhile, the database would be
  // made again by the restore's put-back, for no company.
  std::optional<TRestoreLock> restoring;
  if (ADropDb) restoring.emplace(*FConnection, Comp_DataBase);
  // The database first: dropping it commits on its own and can fail, and a company whose row went
  // before a failed drop would be reported not deleted while it is gone from the list and its
  // database stays. The row and the year links then go together.
  if (ADropDb) {
    try {
      if (!FConnection->DropDatabase(Comp_DataBase)) return false;
    } catch (const EDatabaseError&) {
      return false;
    }
  }
  TTransactionScope tx(*FConnection);
  if (!FConnection->RunCommand("delete from company where Comp_Id=" + std::to_string(Comp_Id))) return false;
  DropYearLinks(Comp_DataBase);
  tx.Commit();
  Clear();
  return true;
}

}  // namespace quenda
