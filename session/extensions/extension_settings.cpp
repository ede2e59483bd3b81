/*
 * Keeps one settings object for the whole process and builds the plugin folder from it, with a
 * closing slash unless the path is empty.
 */
#include "session/extensions/extension_settings.h"

namespace quenda {

TExtensionSettings& ExtensionSettings() {
  static TExtensionSettings settings;
  return settings;
}

std::string PluginFolder() {
  std::string dir = ExtensionSettings().PluginDir.empty() ? ExtensionSettings().ApplicationFilesDir
                                                          : ExtensionSettings().PluginDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace quenda
