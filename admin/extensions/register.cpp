#include "admin/extensions/register.h"

#include "session/base/session.h"
#include "session/base/session_parts.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_privileges.h"
#include "admin/extensions/ptp_launcher.h"
#include "admin/extensions/webhook.h"

namespace quenda {
namespace {

// After the options and the table catalogue: a login reads the company's webhooks afresh, so
// that the bills of this login post to the hooks registered until now.
constexpr int kWebHooksLoginStep = 40;

void LoadWebHooksAtLogin(Tu_session& session, int) {
  if (TDc_WebHooks* hooks = session.WebHooks()) hooks->load();
}

}  // namespace

void RegisterExtensionSessionParts() {
  RegisterSessionPart<TBc_Ptp>();
  RegisterSessionPart<TDc_WebHooks>();
  Tu_session::RegisterLoginStep(kWebHooksLoginStep, &LoadWebHooksAtLogin);
  RegisterSessionPart<TBC_Plugin>();
  SetPluginPermissionsReader(&GetPluginAppPermissions);
}

}  // namespace quenda
