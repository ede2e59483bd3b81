// Texts between UTF-8, which the program uses everywhere, and a workstation's ANSI code page
// ("windows-1256" unless set), which Windows peers and file formats of the suite read. ICU
// converts; a character the code page lacks becomes the code page's substitute character.
#pragma once

#include <string>

namespace quenda {

inline constexpr char kDefaultAnsiCodePage[] = "windows-1256";

// Both throw std::invalid_argument when ICU does not know the code page.
std::string AnsiToUtf8(const std::string& bytes, const std::string& codepage);
std::string Utf8ToAnsi(const std::string& text, const std::string& codepage);
// The same, leaving the text as it is for a code page ICU does not know.
std::string AnsiToUtf8OrAsIs(const std::string& bytes, const std::string& codepage);
std::string Utf8ToAnsiOrAsIs(const std::string& text, const std::string& codepage);

}  // namespace quenda
