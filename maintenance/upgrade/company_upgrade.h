// The drivers that start the upgrades for the company object: the company database's upgrade
// on the session's connection when it is on that database, else on a connection of its own
// made from the master connection's account; and the master database's upgrade.
// Callers may rely on the session's connection staying open and unchanged, on an own
// connection being closed afterwards whatever happened, and on every failure reaching them.
#pragma once

#include <string>

#include "core/service/service_settings.h"
#include "maintenance/upgrade/account_update.h"

namespace quenda {

class Tconnection;
class Tu_session;

// `SessionConnection` may be null. Gives the engine's result.
bool Update_Acocunt(Tconnection* SessionConnection, Tconnection& MasterConnection, const std::string& Comp_DataBase,
                    const std::string& Comp_Name, const UpgradeEnvironment& environment, bool ForceUpdateMarluxFiles,
                    TShowProgress ShowUpdateProgress = {}, TIncProgress IncUpdateProgress = {},
                    TCloseProgress CloseUpdateProgress = {}, Tu_session* ParentSession = nullptr);

void Update_AcocuntM(Tconnection& MConnection, const std::string& ApplicationFilesDir,
                     const std::string& MySqlServiceName = "",
                     const TServiceAccount& EntityAccount = TServerServiceSettings().entity_account);

}  // namespace quenda
