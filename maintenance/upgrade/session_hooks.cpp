/*
 * Gives the session layer its two upgrade callbacks, one for the company database and one for the
 * master. Both work on the connections of the session they are handed and take the folder of
 * packaged files from its settings.
 */
#include "maintenance/upgrade/session_hooks.h"

#include "helpers/company/company.h"
#include "maintenance/upgrade/company_upgrade.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"
#include "session/base/session_upgrades.h"

namespace quenda {
namespace {

bool UpgradeCompany(Tu_session& session, const TShowProgress& show, const TIncProgress& inc,
                    const TCloseProgress& close) {
  TBC_company* company = session.company();
  // A session without a company has nothing to upgrade and reports success, so true does not prove
  // that an upgrade ran.
  if (!company) return true;
  return Update_Acocunt(&session.Connection(), session.MConnection(), company->Comp_DataBase, company->Comp_Name,
                        SessionUpgradeEnvironment(session), false, show, inc, close, &session);
}

void UpgradeMaster(Tu_session& session) {
  Update_AcocuntM(session.MConnection(), session.ini_option().ApplicationFilesDir(),
                  session.ini_option().MySqlServiceName(), session.ini_option().EntityAccount());
}

}  // namespace

UpgradeEnvironment SessionUpgradeEnvironment(const Tu_session& session) {
  UpgradeEnvironment environment = ProgramUpgradeEnvironment(session.ini_option().ApplicationFilesDir(), session.FeatureId());
  // Added to what the program's environment already holds, because these two values come from the
  // session alone.
  environment.Languages = session.LanguagesList();
  environment.MySqlServiceName = session.ini_option().MySqlServiceName();
  return environment;
}

void RegisterSessionUpgrades() {
  SetSessionUpgrades({&UpgradeCompany, &UpgradeMaster});
}

}  // namespace quenda
