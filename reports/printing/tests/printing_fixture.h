// A session of the administrator on a company database shared by a suite, with the helper parts
// the report bridge reads registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

// User 2 holds no privilege.
inline constexpr const char* kNoRightsUserRow =
    "insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Permision) "
    "values (2,'clerk','clerk',3,repeat('0',1024));";

inline void RegisterPrintingSessionParts() {
  RegisterCompanySessionPart();
  RegisterBranchSessionPart();
  RegisterFunctionsSessionPart();
  RegisterAccFunctionsSessionPart();
  RegisterStorFunctionsSessionPart();
}

inline std::unique_ptr<Tu_session> PrintingSession(const std::string& db, int user_id = 1) {
  SessionSettings settings;
  settings.server = TestSettings();
  settings.company_database = db;
  settings.master_database = db;
  auto session = std::make_unique<Tu_session>(settings);
  EXPECT_TRUE(session->OpenCompanyConnection());
  session->user().SetUserInfo(user_id);
  return session;
}

}  // namespace quenda::test
