#include "agent/app/agent_settings.h"

#include "common/ini_file.h"
#include "common/secret_box.h"

namespace quenda {

const char kSettingsFileName[] = "rivovur.ini";
const char kKeyFileName[] = "rivovur.key";

namespace {

std::string ReadSecret(const IniFile& ini, const SecretBox& box, const char* section, const char* key,
                       bool& needs_sealing) {
  auto stored = ini.ReadString(section, key, "");
  if (stored.empty()) return "";
  if (!SecretBox::IsProtected(stored)) {
    needs_sealing = true;
    return stored;
  }
  return box.Unprotect(stored).value_or("");  // a value of another installation is no password
}

void WriteSecret(IniFile& ini, const SecretBox& box, const char* section, const char* key, const std::string& v) {
  ini.WriteString(section, key, v.empty() ? "" : box.Protect(v));
}

}  // namespace

AgentSettings LoadAgentSettings(const std::string& data_dir, const SecretBox& box) {
  IniFile ini(data_dir + kSettingsFileName);
  AgentSettings s;
  s.username = ini.ReadString("print", "username", "");
  s.printpwd = ReadSecret(ini, box, "print", "printpwd", s.needs_sealing);
  s.printcode = ini.ReadString("print", "printcode", "");
  s.cloudprintstart = ini.ReadBool("print", "cloudprintstart", false);
  s.proxy_server = ini.ReadString("proxy", "server", "");
  s.proxy_port = ini.ReadInteger("proxy", "port", 0);
  s.controller = ini.ReadString("cloud", "controller", "");
  s.controller_ca = ini.ReadString("cloud", "controllerca", "");
  s.broker_host = ini.ReadString("cloud", "broker", "");
  s.broker_port = ini.ReadInteger("cloud", "brokerport", 8883);
  s.broker_user = ini.ReadString("cloud", "brokeruser", "");
  s.broker_password = ReadSecret(ini, box, "cloud", "brokerpwd", s.needs_sealing);
  s.broker_ca = ini.ReadString("cloud", "brokerca", "");
  s.codepage = ini.ReadString("cloud", "codepage", "windows-1256");
  return s;
}

void SaveAgentSettings(const std::string& data_dir, const SecretBox& box, const AgentSettings& s) {
  IniFile ini(data_dir + kSettingsFileName);
  ini.WriteString("print", "username", s.username);
  WriteSecret(ini, box, "print", "printpwd", s.printpwd);
  ini.WriteString("print", "printcode", s.printcode);
  ini.WriteBool("print", "cloudprintstart", s.cloudprintstart);
  ini.WriteString("proxy", "server", s.proxy_server);
  ini.WriteInteger("proxy", "port", s.proxy_port);
  ini.WriteString("cloud", "controller", s.controller);
  ini.WriteString("cloud", "controllerca", s.controller_ca);
  ini.WriteString("cloud", "broker", s.broker_host);
  ini.WriteInteger("cloud", "brokerport", s.broker_port);
  ini.WriteString("cloud", "brokeruser", s.broker_user);
  WriteSecret(ini, box, "cloud", "brokerpwd", s.broker_password);
  ini.WriteString("cloud", "brokerca", s.broker_ca);
  ini.WriteString("cloud", "codepage", s.codepage);
  ini.UpdateFile();
}

}  // namespace quenda
