/*
 * Keeps the process-wide extension settings in one function-local static and derives from them the
 * server-service accounts, the plug-in folder and a one-message broadcast. ServerServiceSettings
 * fills in a copy, so the account passwords do not enter the shared object. BroadcastToInstances
 * opens its channel with that copy and drops any error.
 */
#include "admin/extensions/extension_settings.h"

#include <filesystem>

#include "common/platform/computer_info.h"
#include "core/service/callback.h"
#include "helpers/company/company.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

TExtensionSettings& ExtensionSettings() {
  static TExtensionSettings settings;
  return settings;
}

TServerServiceSettings ServerServiceSettings(const Tu_session* session) {
  TServerServiceSettings settings = ExtensionSettings().ServerService;
  if (session)
    session->ini_option().ApplyServiceAccounts(settings);
  else
    TIni_option::ReadServiceAccounts(settings);
  return settings;
}

void BroadcastToInstances(const Tu_session& session, long long kind) {
  try {
    const TBC_company* company = session.company();
    const TCallBackIdentity who{session.ComputerInfo().ComputerName(), company ? company->Comp_Id : 0,
                                session.user().Name, session.HostProgramId(), ""};
    TBC_CallBack callback(ServerServiceSettings(&session), who, {}, true);
    callback.CreateDataSnapReciver("QuendaCallack");
    callback.BroadCastMsg(kind, "", "QuendaCallack");
  } catch (...) {
    // The other instances refresh on their own schedule as well.
  }
}

std::string PluginFolder() {
  const std::string& dir = ExtensionSettings().PluginDir;
  if (dir.empty()) return TIni_option::GetProgramTempDir() + "plugins/";
  // An absolute path: dlopen searches the system's library path for a name without a folder.
  std::string folder = std::filesystem::absolute(dir).string();
  // The name was not empty, so its absolute form has a last character to look at. "/opt/plug"
  // becomes "/opt/plug/", because PluginPath appends the file name directly.
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace quenda
