// The agent's settings, kept in "rivovur.ini" in the data folder. Section "print" holds the
// login (username, printpwd, printcode) and cloudprintstart (run on start up); section "proxy"
// the HTTP proxy (server, port); section "cloud" where the controller and the broker are and
// the ANSI code page of the command streams. Passwords are kept sealed by a SecretBox. A
// password found in clear (a hand-written file) is taken once and sealed when the settings are
// next saved.
#pragma once

#include <string>

namespace quenda {

class SecretBox;

struct AgentSettings {
  // [print]
  std::string username;
  std::string printpwd;  // in clear in memory only
  std::string printcode;
  bool cloudprintstart = false;
  // [proxy]
  std::string proxy_server;
  int proxy_port = 0;
  // [cloud]
  std::string controller;     // e.g. "https://cloud.example:443"; the login path is added to it
  std::string controller_ca;  // certificate authorities to trust; empty: the system's
  std::string broker_host;
  int broker_port = 8883;
  std::string broker_user;
  std::string broker_password;  // in clear in memory only
  std::string broker_ca;
  std::string codepage = "windows-1256";
  // True when a password was read in clear and should be sealed by the next save.
  bool needs_sealing = false;
};

extern const char kSettingsFileName[];  // "rivovur.ini"
extern const char kKeyFileName[];       // "rivovur.key"

AgentSettings LoadAgentSettings(const std::string& data_dir, const SecretBox& box);
void SaveAgentSettings(const std::string& data_dir, const SecretBox& box, const AgentSettings& settings);

}  // namespace quenda
