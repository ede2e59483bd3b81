#include "admin/extensions/register.h"

#include <boost/json.hpp>

#include "core/app/marlux_application.h"
#include "helpers/functions/session_binding.h"
#include "session/base/session.h"
#include "session/base/session_parts.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/plugin_json_p.h"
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

// A data request of the host-application object: the procedure, with its parameters as the
// members of a JSON object, goes to the plug-in host; a host that bound its own keeps it.
void BindDataRequests(Tu_session& session, TMarluxAccApplication& app, Tu_session::AccAppStage stage) {
  TBC_Plugin* plugins = session.Plugins();
  if (stage != Tu_session::AccAppStage::LoggedIn || app.FAccGetDataVar || !plugins) return;
  app.FAccGetDataVar = [plugins](const std::string& name, const std::string& params) {
    const boost::json::value parsed = plugin_json::Parse(params);
    const boost::json::object* values = parsed.if_object();
    const TOnGetValue get = [values](const std::string& key, TValueType type, const Variant& def) {
      const boost::json::value* v = values ? values->if_contains(key) : nullptr;
      return v ? plugin_json::ToVariant(*v, type) : def;
    };
    Variant result;
    plugins->AccGetDataVar(name, get, result);
    return result;
  };
}

}  // namespace

void RegisterExtensionSessionParts() {
  RegisterSessionPart<TBc_Ptp>();
  SetCardAdditionCheck([](const Tu_session& s, int table) { return !s.Ptp() || s.Ptp()->AllowPcToAddCard(table); });
  RegisterSessionPart<TDc_WebHooks>();
  Tu_session::RegisterLoginStep(kWebHooksLoginStep, &LoadWebHooksAtLogin);
  RegisterSessionPart<TBC_Plugin>();
  Tu_session::RegisterAccAppBinder(&BindDataRequests);
  SetPluginPermissionsReader(&GetPluginAppPermissions);
  SetInstancesRefresh([](const Tu_session& s, int kind) { BroadcastToInstances(s, kind); });
}

}  // namespace quenda
