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
  settings.master_database = db;
  auto session = std::make_unique<Tu_session>(settings);
  if (!session->OpenCompanyConnection()) throw std::runtime_error("cannot open the company database");
  if (user_id != 0) session->user().SetUserInfo(user_id);
  return session;
}

void RunCompanyStep(Tconnection& company, int step_id) {
  TDC_Account_update update(company, "test", UpgradeEnvironment{});
  for (const auto& step : TDC_Account_update::Registry())
    if (step.Id == step_id) return step.routine(update);
  throw std::runtime_error("no company step " + std::to_string(step_id));
}

}  // namespace quenda::test
