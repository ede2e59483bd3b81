#include "admin/extensions/plugin_privileges.h"

#include "common/text_util.h"
#include "core/db/connection.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"
#include "admin/extensions/plugin.h"

namespace quenda {

App_Permissions GetPluginAppPermissions(Tu_session& session) {
  App_Permissions apps;
  const TBC_Plugin* host = session.Plugins();
  if (host == nullptr) return apps;
  Tconnection& c = session.Connection();
  for (const libRec& slot : host->libarr) {
    if (!slot.SenderApp) continue;
    const std::string& table = slot.SenderApp->PermissionTable;
    // The name comes from a library: it reaches SQL only as a plain name of an existing table.
    if (TrimView(table).empty() || !IsPlainName(table) || !c.CheckTableIfExists(table)) continue;
    const auto top = c.RunSelect("SELECT max(privilege_no) FROM " + QuotedName(table) + " ", 0).ToInt64();
    apps.push_back({static_cast<int>(top), slot.SenderApp->AppId, table});
  }
  return apps;
}

}  // namespace quenda
