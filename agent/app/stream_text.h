// Turns the bytes of a command stream into UTF-8 text. The cloud side writes the stream in the
// workstation's ANSI code page (a setting, "windows-1256" unless set); ICU converts it.
#pragma once

#include <string>

namespace quenda {

// Throws std::invalid_argument when the code page is unknown.
std::string AnsiToUtf8(const std::string& bytes, const std::string& codepage);

}  // namespace quenda
