#include "admin/extensions/extension_settings.h"

#include <filesystem>

#include "session/base/ini_option.h"
#include "session/base/session.h"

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

std::string PluginFolder() {
  const std::string& dir = ExtensionSettings().PluginDir;
  if (dir.empty()) return TIni_option::GetProgramTempDir() + "plugins/";
  // An absolute path: dlopen searches the system's library path for a name without a folder.
  std::string folder = std::filesystem::absolute(dir).string();
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace quenda
