// A session on a scratch company database, for benchmarks that time work a session does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "maintenance/upgrade/account_update.h"

namespace quenda {
class Tconnection;
class Tu_session;
}

namespace quenda::test {

// A session whose company and master database are both `db` (from CompanyDatabase), on the test
// server of the environment, with user `user_id` loaded (0: none); raises when it cannot open.
std::unique_ptr<Tu_session> CompanySession(const std::string& db, int user_id = 1);

// Runs step `step_id` of `steps` on `company`, for tests of what a single step leaves behind;
// raises when the list has no such step.
void RunUpgradeStep(const std::vector<TDC_Account_update::Step>& steps, int step_id, Tconnection& company);

// The same over every company step.
void RunCompanyStep(Tconnection& company, int step_id);

}  // namespace quenda::test
