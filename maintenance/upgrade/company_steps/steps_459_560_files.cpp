// Company upgrade steps 526 and 552: files of this computer rather than the database, the
// device settings of the point of sale and the database server's packet limit.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/platform/computer_info.h"
#include "common/platform/services.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_459_560_p.h"
#include "session/base/ini_option.h"

namespace quenda::company_steps {

std::string r459::DefaultsFileOf(const std::string& command_line) {
  static const std::string kKey = "defaults-file=\"";
  const size_t start = command_line.find(kKey);
  if (start == std::string::npos) return "";
  const size_t from = start + kKey.size();
  const size_t end = command_line.find('"', from);
  return end == std::string::npos ? "" : command_line.substr(from, end - from);
}

void r459::RaisePacketLimit(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  try {
    std::vector<std::string> lines;
    {
      std::ifstream in(path, std::ios::binary);
      if (!in) return;
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    static const std::string kLine = "max_allowed_packet=64M";
    bool replaced = false;
    for (std::string& line : lines) {
      // Windows files keep their line ends.
      const bool cr = !line.empty() && line.back() == '\r';
      if (line.find("max_allowed_packet") == std::string::npos) continue;
      line = kLine + (cr ? "\r" : "");
      replaced = true;
      break;
    }
    if (!replaced) lines.push_back(kLine);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
  } catch (const std::exception&) {
    // The server keeps its old limit; the upgrade goes on.
  }
}

namespace {

// The business settings file is the program's own "config.ini", read as step 939 reads it:
// opened by its upper-case name it would be missing on a case-sensitive file system, and the
// step would write the defaults over the user's devices.
void Step526(TDC_Account_update&) {
  IniFile devices(TIni_option::GetProgramTempDir() + "MarluxExtention.ini");
  auto account = [](const char* key, const char* def) { return TIni_option::GetVal("Account", key, def); };
  const std::string kSection = "Extensions";
  devices.WriteInteger(kSection, "LDType", 0);
  devices.WriteInteger(kSection, "LDBaudRate", 7);
  devices.WriteString(kSection, "LDComPort", account("COM_DISPLAY", "COM1"));
  devices.WriteString(kSection, "LDUSBPort", "");
  devices.WriteBool(kSection, "LDEnabled", account("COM_DISPLAY_ALLOW", "0") == "1");
  devices.WriteInteger(kSection, "CDConnType", StrToIntSafe(account("USB_CASH_ALLOW", "0"), 0));
  devices.WriteString(kSection, "CDComPort", account("COM_CASH", "COM1"));
  devices.WriteInteger(kSection, "CDBaudRate", 0);
  devices.WriteBool(kSection, "CDEnabled", account("COM_CASH_ALLOW", "0") == "1");
  devices.WriteString(kSection, "CDPrinterName", account("Drawer_Command", ""));
  devices.WriteInteger(kSection, "CDPrinterIndex", 0);
  devices.UpdateFile();
}

void Step552(TDC_Account_update& u) {
  if (!TComputerInfo().IsLocalPc(u.Connection().server())) return;
  const std::string& service = u.Environment().MySqlServiceName;
  if (service.empty() || GetServiceStatusName(service, "") != "SERVICE_RUNNING") return;
  r459::RaisePacketLimit(r459::DefaultsFileOf(GetServiceBinaryPath(service)));
}

}  // namespace

Steps r459::FileRows() {
  return {
      {526, "update options", "2013-05-08", kAuthor, &Step526},
      {552, "update max allow packet data", "2013-09-01", kAuthor, &Step552},
  };
}

}  // namespace quenda::company_steps
