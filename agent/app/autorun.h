// "Run on start up": on Linux an XDG autostart entry named after the autorun value
// ($XDG_CONFIG_HOME/autostart/<name>.desktop, else ~/.config/autostart/...).
#pragma once

#include <string>

namespace quenda {

// Writes or removes the entry; false when it cannot be written.
bool SetAutorun(const std::string& name, const std::string& program, bool enabled);
bool AutorunEnabled(const std::string& name);
// The path of the running program.
std::string ProgramPath();

}  // namespace quenda
