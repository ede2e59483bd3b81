// Settings files with Windows INI semantics, read, changed and read again.
#include "common/ini_file.h"
#include "fuzz/fuzz_target.h"

QUENDA_FUZZ_TARGET(ini_file) {
  // The file is rewritten with the input's bytes here, so changes left on disk by the previous
  // input cannot reach this one.
  quenda::IniFile ini(quenda::fuzz::ScratchFile("settings.ini", quenda::fuzz::Text(data, size)));
  for (const char* section : {"print", "cloud", "Account"}) {
    for (const char* key : {"username", "brokerport", "cloudprintstart", "CON_PASSWORD"}) {
      ini.ReadString(section, key, "");
      ini.ReadInteger(section, key, -1);
      ini.ReadBool(section, key, false);
    }
  }
  // These changes use sections and keys from the loops above, so they may hit entries the input
  // already has as well as new ones. The last read asks for the brokerport text "8883" as an
  // integer.
  ini.WriteString("cloud", "brokerport", "8883");
  ini.WriteBool("print", "cloudprintstart", true);
  ini.DeleteKey("print", "username");
  ini.ReadInteger("cloud", "brokerport", 0);
  return 0;
}

QUENDA_FUZZ_SEEDS(ini_file) {
  const std::string path = quenda::fuzz::ScratchFile("seed.ini", "; the agent's settings\r\n[print]\r\n");
  quenda::IniFile ini(path);
  ini.WriteString("print", "username", "\"quoted user\"");
  ini.WriteString("print", "printcode", "نص");
  ini.WriteBool("print", "cloudprintstart", false);
  ini.WriteString("proxy", "server", " proxy.example ");
  ini.WriteInteger("cloud", "brokerport", 8883);
  ini.WriteString("cloud", "brokerpwd", "enc1:AAAA");
  ini.WriteInteger("Account", "CON_PASSWORD", -0x7fffffff);
  // The seed is taken from disk and not from the ini object, so UpdateFile has to come before
  // ReadFile.
  ini.UpdateFile();
  return {{"settings", quenda::fuzz::ReadFile(path)}};
}
