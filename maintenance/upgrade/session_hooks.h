// Lets sessions upgrade their databases while they connect: the company database through
// Update_Acocunt on the session's company connection, the master database through
// Update_AcocuntM. Call once at program start (tests: in their set-up), with the folder of the
// packaged files ending with a separator.
#pragma once

#include <string>

#include "maintenance/upgrade/account_update.h"

namespace quenda {

class Tu_session;

void RegisterSessionUpgrades(const std::string& ApplicationFilesDir);
// The upgrade environment of a session's program: the registered packaged-files folder.
UpgradeEnvironment SessionUpgradeEnvironment(const Tu_session& session);

}  // namespace quenda
