#include "maintenance/upgrade/account_update.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/platform/version_info.h"
#include "common/sql_text.h"
#include "common/version_str.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/my_connection.h"
#include "core/files/script_file.h"
#include "core/types/arrays.h"
#include "core/types/account_exception.h"
#include "maintenance/upgrade/packaged_file.h"
#include "session/base/options.h"
#include "stock/writers/document_versions.h"

namespace quenda {

namespace {

constexpr int kRenumberedFrom = 941;
constexpr int kRenumberedTo = 926;
constexpr const char* kRenumberedName = "Adding Branch to resturant taxes";

// Keeps the lowest-id row of each group of one computer pass; the kept list must be whole
// before anything is deleted, so the connection's GROUP_CONCAT limit is raised first.
void KeepFirstComputerOptions(Tconnection& connection, const std::string& where, const std::string& group_by) {
  std::string kept = connection
                         .RunSelect("SELECT GROUP_CONCAT(ID_) FROM (SELECT MIN(ID) AS ID_ FROM controls_options WHERE " +
                                        where + " GROUP BY " + group_by + ") AS TEMP124",
                                    Variant(std::string("-1")))
                         .ToString();
  connection.RunCommand(std::vector<std::string>{"delete from controls_options",
                                                "WHERE id not in (" + IdListText(kept, "-1") + ") AND " + where + ";",
                                                "commit;"});
}

}  // namespace

UpgradeEnvironment ProgramUpgradeEnvironment(const std::string& ApplicationFilesDir, int FeatureId) {
  UpgradeEnvironment environment;
  environment.ApplicationFilesDir = ApplicationFilesDir;
  environment.VersionChecks = IsAccAppAssigned() && (FeatureId == 0 || FeatureId == 23);
  environment.ProgramVersion = GetExeFileVersion("/proc/self/exe");
  return environment;
}

TDC_Account_update::TDC_Account_update(Tconnection& connection, std::string CompanyName,
                                       UpgradeEnvironment environment)
    : Fconnection(connection), FCompanyName(std::move(CompanyName)), FEnvironment(std::move(environment)) {}

void TDC_Account_update::SetClassExternalEvents(TShowProgress ShowProgress, TIncProgress IncProgress,
                                                TCloseProgress CloseProgress) {
  FShowProgress = std::move(ShowProgress);
  FIncProgress = std::move(IncProgress);
  FCloseProgress = std::move(CloseProgress);
}

bool TDC_Account_update::UpdateProject_Account(bool ForceUpdateMarluxFiles) {
  return UpdateProject_Account(ForceUpdateMarluxFiles, Registry());
}

bool TDC_Account_update::UpdateProject_Account(bool ForceUpdateMarluxFiles, const std::vector<Step>& registry) {
  // The steps read the company's data, which a restored file may have brought: a text the
  // server takes holds one statement only (this layer splits scripts itself).
  TOneStatementPerQuery one_statement(*Fconnection.get_my_connection());
  RefuseNewerDatabase(registry.empty() ? 0 : registry.back().Id);
  UpdateStoredProcedures(ForceUpdateMarluxFiles);
  UpdatePackagedFile("Perm.dll", "Acc_UserPermissions", ForceUpdateMarluxFiles, "acc_permfilever");
  FLastUpdateAvilable = 0;
  FlastupdateId = Fconnection.RunSelect("select max(update_id) from update_database", Variant(0)).AsInt();
  if (FlastupdateId == kRenumberedFrom &&
      Fconnection
              .RunSelect("select update_name from update_database where update_id=" + std::to_string(kRenumberedFrom),
                         Variant(std::string()))
              .ToString() == kRenumberedName) {
    Fconnection.RunCommand("update update_database set update_id=" + std::to_string(kRenumberedTo) +
                           " where update_id=" + std::to_string(kRenumberedFrom));
    FlastupdateId = kRenumberedTo;
  }
  std::exception_ptr step_error;
  try {
    const int level = FlastupdateId;
    for (const Step& step : registry) RunUpdateStep(step.Id, step.Description, step.Date, step.AuthorTag, step.routine);
    // A step's own statements may have changed a bill table's columns.
    if (Fconnection.RunSelect("select max(update_id) from update_database", Variant(0)).AsInt() != level)
      CreateDocumentVersionTriggers(Fconnection);
  } catch (...) {
    step_error = std::current_exception();
  }
  // Runs whether or not a step raised; an exception of a check takes the place of the step's.
  RemoveDuplicateComputerOptions();
  CheckVersions();
  CheckServerVersion(Fconnection.RunSelect("select version()", Variant(std::string("8"))).ToString());
  if (step_error) std::rethrow_exception(step_error);
  return true;
}

// An older program must not touch a database a newer one has moved on: not its routines, not
// its files, not one step. The same checks run again after the registry.
// Read with plain statements: the routines the option reader calls may be what is missing.
void TDC_Account_update::RefuseNewerDatabase(int LastKnownStep) {
  if (!FEnvironment.VersionChecks) return;
  int level = 0;
  std::string d;
  try {
    level = Fconnection.RunSelect("select max(update_id) from update_database", Variant(0)).AsInt();
    d = Fconnection.RunSelect("select OP_Value from a_options where OP_Var='quendaversion'", Variant(std::string()))
            .ToString();
  } catch (const EDatabaseError&) {
    return;  // a database without those tables was made by no program of this suite
  }
  const std::string& v = FEnvironment.ProgramVersion;
  if (level > LastKnownStep) throw EAccountException::CreateTerm(2931, 301);
  if (!v.empty() && v != "0" && !d.empty() && d != "0" && CompareVersionStr(d, v, false) == 1)
    throw EAccountException::CreateTerm(2931, 301);
}

void TDC_Account_update::CheckVersions() {
  if (!FEnvironment.VersionChecks) return;
  if (FLastUpdateAvilable < FlastupdateId) throw EAccountException::CreateTerm(2931, 301);
  const std::string& v = FEnvironment.ProgramVersion;
  if (v.empty() || v == "0") return;
  std::string d = TDC_Options::GetOption_Account("quendaversion", v, Fconnection, "a_options");
  if (d.empty() || d == "0") return;
  if (CompareVersionStr(d, v, false) == 1) throw EAccountException::CreateTerm(2931, 301);
  if (CompareVersionStr(d, v, true) == -1)
    TDC_Options::SaveOption_account(Fconnection, "quendaversion", v, "a_options");
}

void CheckServerVersion(std::string server_version) {
  for (size_t at; (at = server_version.find("rc,")) != std::string::npos;) server_version.erase(at, 3);
  if (CompareVersionStr("8.0.23", server_version, false) == 1) throw EAccountException::CreateTerm(2932, 302);
}

void TDC_Account_update::RunUpdateStep(int Id, const std::string& Description, const std::string& Date,
                                       const std::string& AuthorTag, Routine routine) {
  FLastUpdateAvilable = Id;
  if (Id <= FlastupdateId) return;
  routine(*this);
  std::string values = Tconnection::CorrectSQL({std::to_string(Id), SqlQuotedStr(Description, true),
                                                SqlQuotedStr(AuthorTag, true), SqlQuotedStr(Date, true), "CURDATE()"});
  Fconnection.RunCommand(std::vector<std::string>{
      "INSERT INTO update_database(update_id,update_name,update_desc,update_date,create_date)", "VALUES(", values,
      ");COMMIT;"});
}

void TDC_Account_update::UpdateStoredProcedures(bool ForceUpdateMarluxFiles) {
  bool force = ForceUpdateMarluxFiles;
  if (!force)
    force = !Fconnection.CheckIfQueryHaveResult(
        {"SHOW Procedure STATUS where Db=DATABASE() and Name like \"acc_%\""});
  UpdatePackagedFile("accspro.dll", "Acc_StoredProcedures", force, "acc_sprofilever");
  // The script passes over a statement the server refuses, so a routine it could not make (a
  // wait on the server's routine table, which every company shares, cut short by a lock wait)
  // would leave the company refusing every login that reads its options. It runs once more, and
  // a routine still missing stops the upgrade.
  const std::string path = FEnvironment.ApplicationFilesDir + "accspro.dll";
  std::string script;
  if (!LoadScriptFile(path, "Acc_StoredProcedures", 0, script)) return;
  const std::vector<std::string> names = ScriptRoutineNames(script);
  if (MissingRoutines(names) == 0) return;
  int version = 0;
  ExecuteScriptFile(Fconnection, path, "Acc_StoredProcedures", 0, true, version);
  if (const int missing = MissingRoutines(names); missing > 0) {
    std::string which;
    for (const std::string& n : names)
      if (MissingRoutines({n}) > 0) which += (which.empty() ? "" : ", ") + n;
    throw EDatabaseError(0, "the company's stored routines: " + std::to_string(missing) + " could not be made (" +
                                which + ")");
  }
}

std::vector<std::string> TDC_Account_update::ScriptRoutineNames(const std::string& script) {
  std::vector<std::string> names;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    for (const std::string_view head : {"CREATE PROCEDURE ", "CREATE FUNCTION "})
      if (line.starts_with(head)) {
        std::string name = line.substr(head.size());
        name = name.substr(0, name.find_first_of("( \r"));
        if (name.size() > 1 && name.front() == '`' && name.back() == '`') name = name.substr(1, name.size() - 2);
        if (!name.empty()) names.push_back(name);
      }
  return names;
}

int TDC_Account_update::MissingRoutines(const std::vector<std::string>& names) {
  if (names.empty()) return 0;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ",") + SqlQuotedStr(n);
  const int64_t there =
      Fconnection
          .RunSelect("SELECT COUNT(DISTINCT ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                     "DATABASE() AND ROUTINE_NAME IN (" + list + ")",
                     Variant(int64_t{0}))
          .ToInt64();
  std::set<std::string> distinct;  // the server compares routine names without case
  for (std::string n : names) {
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    distinct.insert(n);
  }
  return static_cast<int>(distinct.size() - there);
}

void TDC_Account_update::UpdatePackagedFile(const std::string& FileName, const std::string& FileHeader, bool Force,
                                            const std::string& OptionName) {
  std::string path = FEnvironment.ApplicationFilesDir + FileName;
  if (!std::filesystem::exists(path)) throw EAccountException::CreateTerm(2930, 300);
  try {
    int stored = Force ? 0
                       : StoredFileVersion(Fconnection
                                               .RunSelect("select OP_Value from a_options where OP_Var=" +
                                                              SqlQuotedStr(OptionName),
                                                          Variant(std::string("0")))
                                               .ToString());
    int version = 0;
    if (ExecuteScriptFile(Fconnection, path, FileHeader, stored, true, version))
      TDC_Options::SaveOption_account(Fconnection, OptionName, std::to_string(version), "a_options");
  } catch (const std::exception&) {
    // the packaged files never stop an upgrade once they are there
  }
}

void TDC_Account_update::RemoveDuplicateComputerOptions() {
  Fconnection.RunCommand("SET SESSION group_concat_max_len = 5000000");
  KeepFirstComputerOptions(Fconnection, "COMPUTER_NAME='127.0.0.1'", "USER_ID,CONTROL_ID");
  KeepFirstComputerOptions(Fconnection, "COMPUTER_NAME<>'127.0.0.1'", "CONTROL_ID,COMPUTER_NAME");
}

void TDC_Account_update::DoShowProgress(int TotalParts) {
  if (FShowProgress) FShowProgress("Updating Program please wait and do not turn off", TotalParts);
}

void TDC_Account_update::DoIncProgress(bool CloseOnComplete) {
  if (FIncProgress) FIncProgress(CloseOnComplete);
}

void TDC_Account_update::DoCloseProgress() {
  if (FCloseProgress) FCloseProgress();
}

}  // namespace quenda
