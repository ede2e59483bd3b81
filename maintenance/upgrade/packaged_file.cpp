#include "maintenance/upgrade/packaged_file.h"

#include <charconv>

#include "core/db/connection.h"
#include "core/db/script.h"
#include "core/files/script_file.h"

namespace quenda {

bool ExecuteScriptFile(Tconnection& connection, const std::string& path, const std::string& header,
                       int stored_version, bool continue_on_errors, int& version) {
  std::string name;
  if (!ReadScriptFileHeader(path, name, version)) return false;
  std::string script;
  if (!LoadScriptFile(path, header, stored_version, script)) return false;
  if (!connection.Connected()) connection.Connect();
  TSqlScript runner(*connection.get_my_connection());
  if (continue_on_errors) runner.SetOnError([](const EDatabaseError&, const std::string&) { return true; });
  runner.Execute(script);
  return true;
}

int StoredFileVersion(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace quenda
