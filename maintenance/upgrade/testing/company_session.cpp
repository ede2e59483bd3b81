/*
 * Opens sessions on scratch databases and runs single upgrade steps outside the full upgrade. A
 * step run this way is looked up by its id and called directly, so the upgrade's own loop over the
 * registry takes no part.
 */
#include "maintenance/upgrade/testing/company_session.h"

#include <stdexcept>

#include "core/db/connection.h"
#include "maintenance/upgrade/account_update.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda::test {

std::unique_ptr<Tu_session> CompanySession(const std::string& db, int user_id) {
  SessionSettings settings;
  settings.server = ConnectionSettings::FromEnvironment();
  settings.company_database = db;
  // One database plays both parts, so a master query finds the company's tables here.
  settings.master_database = db;
  auto session = std::make_unique<Tu_session>(settings);
  if (!session->OpenCompanyConnection()) throw std::runtime_error("cannot open the company database");
  if (user_id != 0) session->user().SetUserInfo(user_id);
  return session;
}

void RunUpgradeStep(const std::vector<TDC_Account_update::Step>& steps, int step_id, Tconnection& company) {
  for (const auto& step : steps)
    if (step.Id == step_id) {
      // The environment is empty: a step that needs packaged files or languages finds none.
      TDC_Account_update update(company, "test", UpgradeEnvironment{});
      return step.routine(update);
    }
  throw std::runtime_error("no upgrade step " + std::to_string(step_id));
}

void RunCompanyStep(Tconnection& company, int step_id) {
  RunUpgradeStep(TDC_Account_update::Registry(), step_id, company);
}

}  // namespace quenda::test
