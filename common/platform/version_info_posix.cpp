#include <algorithm>
#include <filesystem>

#include "common/platform/version_info.h"

#ifndef QUENDA_VERSION
#define QUENDA_VERSION "0.0.0"
#endif

namespace quenda {

std::string GetExeFileVersion(const std::string& file_name) {
  std::error_code ec;
  if (!std::filesystem::equivalent(file_name, "/proc/self/exe", ec) || ec) return "";
  std::string version = QUENDA_VERSION;
  for (auto dots = std::count(version.begin(), version.end(), '.'); dots < 3; ++dots) version += ".0";
  return version;
}

std::string GetFileVersionInfoValue(const std::string&, std::string_view) {
  return "";  // no version resources on this system
}

}  // namespace quenda
