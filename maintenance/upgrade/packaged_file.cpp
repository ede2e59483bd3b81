/*
 * Reads a packaged file's header before its script is run, and turns a stored version text into a
 * number.
 */
#include "maintenance/upgrade/packaged_file.h"

#include <charconv>

#include "core/dump/dump.h"
#include "core/files/script_file.h"

namespace quenda {

bool ExecuteScriptFile(Tconnection& connection, const std::string& path, const std::string& header,
                       int stored_version, bool continue_on_errors, int& version) {
  std::string name;
  if (!ReadScriptFileHeader(path, name, version)) return false;
  return Tdump::ExecuteMarluxFile(connection, path, header, stored_version, continue_on_errors);
}

int StoredFileVersion(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: "12" gives 12, while "12a", " 12" and a number too large
  // for int give 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace quenda
