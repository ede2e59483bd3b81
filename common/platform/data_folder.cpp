#include "common/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quenda {

namespace {

std::string EnvOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::filesystem::path CommonRoot() {
  if (auto v = EnvOr("QUENDA_COMMON_APPDATA"); !v.empty()) return v;
  if (auto v = EnvOr("XDG_DATA_HOME"); !v.empty()) return v;
  if (auto v = EnvOr("HOME"); !v.empty()) return std::filesystem::path(v) / ".local" / "share";
  return {};
}

std::filesystem::path ExeDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::string WithDelimiter(const std::filesystem::path& p) {
  std::string s = p.string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace

std::string GetCommonAppDataDir(const std::string& ASubFolder, bool AExeDirFallback) {
  auto root = CommonRoot();
  if (root.empty()) return AExeDirFallback ? WithDelimiter(ExeDir()) : std::string();
  auto dir = ASubFolder.empty() ? root : root / ASubFolder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec && AExeDirFallback) return WithDelimiter(ExeDir());
  return WithDelimiter(dir);
}

std::string GetProgramDir() { return WithDelimiter(ExeDir()); }

std::string GetApplicationFilesDir() {
  const std::string program = GetProgramDir();
  const std::string installed = program + QUENDA_LIBDIR_FROM_BINDIR "/";
  std::error_code ec;
  if (std::filesystem::is_regular_file(installed + "AccM.pft", ec))
    return std::filesystem::path(installed).lexically_normal().string();
  return program;
}

}  // namespace quenda
