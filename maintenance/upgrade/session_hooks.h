// Lets sessions upgrade their databases while they connect: the company database through
// Update_Acocunt on the session's company connection, the master database through
// Update_AcocuntM, both with the packaged files of the session's settings (ApplicationFilesDir).
// Call once at program start (tests: in their set-up).
#pragma once

#include <string>

#include "maintenance/upgrade/account_update.h"

namespace quenda {

class Tu_session;

void RegisterSessionUpgrades();
// The upgrade environment of a session's program and settings.
UpgradeEnvironment SessionUpgradeEnvironment(const Tu_session& session);

}  // namespace quenda
