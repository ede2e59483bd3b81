// The privileges of plug-in applications as the user editor sees them: each loaded library
// whose application object names a privilege table that the company database has, with the
// highest privilege number of that table, in load order. The users library asks for them
// through the reader that RegisterExtensionSessionParts registers.
#pragma once

#include "admin/users/user_json.h"

namespace quenda {

class Tu_session;

App_Permissions GetPluginAppPermissions(Tu_session& session);

}  // namespace quenda
