// The work files that backups write beside their targets, for the tests that check none is left.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quenda::test {

// The names of the backup work files in `folder`: none once every backup into it has returned.
inline std::vector<std::string> WorkFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("~temp") && name.ends_with(".bkp")) names.push_back(name);
  }
  return names;
}

}  // namespace quenda::test
