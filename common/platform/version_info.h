// Version data of program files. Executables here carry no version resource; the running
// program knows its own version, other files have none.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The version of an executable as four numbers joined by points ("1.0.0.0"): the program's
// own version for the running executable, empty for any other file.
std::string GetExeFileVersion(const std::string& file_name);

// A string value of the file's version resource; empty, as for a file without one.
std::string GetFileVersionInfoValue(const std::string& file_name, std::string_view key);

}  // namespace quenda
