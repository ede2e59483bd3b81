#include "agent/app/autorun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quenda {

namespace {

std::filesystem::path EntryPath(const std::string& name) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path dir = config && *config ? std::filesystem::path(config)
                                                : std::filesystem::path(home ? home : "/tmp") / ".config";
  return dir / "autostart" / (name + ".desktop");
}

// Quotes an Exec argument as the desktop entry format wants it: the quoting rule first ('"',
// '`', '$' and the backslash take a backslash, '%' is doubled), then the string rule (backslashes doubled).
std::string QuoteExec(const std::string& arg) {
  std::string quoted;
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  std::string out = "\"";
  for (char c : quoted) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out + "\"";
}

}  // namespace

bool SetAutorun(const std::string& name, const std::string& program, bool enabled) {
  auto path = EntryPath(name);
  std::error_code ec;
  if (!enabled) {
    std::filesystem::remove(path, ec);
    return !ec;
  }
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path);
  out << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << QuoteExec(program)
      << "\nX-GNOME-Autostart-enabled=true\n";
  return static_cast<bool>(out);
}

bool AutorunEnabled(const std::string& name) { return std::filesystem::exists(EntryPath(name)); }

std::string ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : p.string();
}

}  // namespace quenda
