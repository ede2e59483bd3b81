/*
 * Registers the ptp, webhook and plugin parts for sessions and installs GetPluginAppPermissions as
 * the reader of plugin permissions, all in one call.
 */
#include "session/extensions/register.h"

#include "session/base/session_parts.h"
#include "session/extensions/plugin.h"
#include "session/extensions/plugin_privileges.h"
#include "session/extensions/ptp_launcher.h"
#include "session/extensions/webhook.h"

namespace quenda {

void RegisterExtensionSessionParts() {
  RegisterSessionPart<TBc_Ptp>();
  RegisterSessionPart<TDc_WebHooks>();
  RegisterSessionPart<TBC_Plugin>();
  SetPluginPermissionsReader(&GetPluginAppPermissions);
}

}  // namespace quenda
