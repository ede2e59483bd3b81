// TExtensionSettings: the installation's names that the plug-in host, the webhooks and the
// branch-synchronisation launcher use; the folders themselves are the session's settings
// (application files and this computer's data folder). Hosts may change them at start; tests
// point them at their own. Nothing here is read from company data, so a path from data can
// only name a file inside the installation's folders.
#pragma once

#include <string>

#include "core/service/service_settings.h"

namespace quenda {

class Tu_session;

struct TExtensionSettings {
  // Where plug-in libraries live; empty: "plugins/" in the program's data folder.
  std::string PluginDir;
  // The branch-synchronisation program inside the session's application files folder.
  std::string SyncProgramName = "Sync.exe";
  // The server service (callback channels) asked whether a synchronisation program runs.
  TServerServiceSettings ServerService;
};

// The process-wide settings (set at program start, read afterwards).
TExtensionSettings& ExtensionSettings();

// The server-service settings with the account passwords that the installation's settings
// file sets: the session's file, or without a session the shared "config.ini".
TServerServiceSettings ServerServiceSettings(const Tu_session* session = nullptr);

// Tells the program's other running instances `kind`: a callback channel opened for
// the one message on the broadcast channel "QuendaCallack", with the session's computer,
// company, user and program as its description. Best effort: a broker that cannot be reached
// is not the caller's failure.
void BroadcastToInstances(const Tu_session& session, long long kind);

// The folder of plug-in libraries: an absolute path with a trailing '/'.
std::string PluginFolder();

}  // namespace quenda
