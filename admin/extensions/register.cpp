#include "admin/extensions/register.h"

#include "session/base/session_parts.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_privileges.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/extensions/webhook.h"

namespace quenda {

void RegisterExtensionSessionParts() {
  RegisterSessionPart<TBc_Ptp>();
  RegisterSessionPart<TDc_WebHooks>();
  RegisterSessionPart<TBC_Plugin>();
  SetPluginPermissionsReader(&GetPluginAppPermissions);
}

}  // namespace quenda
