#include "startup/business_startup.h"

#include <mutex>

#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/session_binding.h"
#include "maintenance/upgrade/session_hooks.h"
#include "session/extensions/register.h"
#include "session/menus/menu_session.h"
#include "session/users/login_steps.h"
#include "stock/service/stor_functions.h"

namespace quenda {

void StartBusinessLayer() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterCompanySessionPart();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterUsersSessionParts();
    RegisterExtensionSessionParts();
    RegisterMenuSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterSessionUpgrades();
  });
}

}  // namespace quenda
