#include "maintenance/upgrade/session_hooks.h"

#include "helpers/company/company.h"
#include "maintenance/upgrade/company_upgrade.h"
#include "session/base/session.h"
#include "session/base/session_upgrades.h"

namespace quenda {
namespace {

std::string& FilesDir() {
  static std::string dir;
  return dir;
}

bool UpgradeCompany(Tu_session& session, const TShowProgress& show, const TIncProgress& inc,
                    const TCloseProgress& close) {
  TBC_company* company = session.company();
  if (!company) return true;
  return Update_Acocunt(&session.Connection(), session.MConnection(), company->Comp_DataBase, company->Comp_Name,
                        SessionUpgradeEnvironment(session), false, show, inc, close);
}

void UpgradeMaster(Tu_session& session) { Update_AcocuntM(session.MConnection(), FilesDir()); }

}  // namespace

UpgradeEnvironment SessionUpgradeEnvironment(const Tu_session& session) {
  return ProgramUpgradeEnvironment(FilesDir(), session.FeatureId());
}

void RegisterSessionUpgrades(const std::string& ApplicationFilesDir) {
  FilesDir() = ApplicationFilesDir;
  SetSessionUpgrades({&UpgradeCompany, &UpgradeMaster});
}

}  // namespace quenda
