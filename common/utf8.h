// UTF-8 text by characters. Texts are UTF-8 std::string everywhere; where a position or a
// length counts characters (1-based positions, Arabic text included) it counts code points,
// and where a rule counts UTF-16 code units (as stored data computed on the old platform does)
// the text is converted here. Malformed bytes count as one character each and never throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenda {

// Number of code points.
size_t Utf8Length(std::string_view text);
// Up to `count` code points from the 1-based code-point position `pos` (Delphi Copy rules:
// a position below 1 counts as 1, a position past the end gives an empty text).
std::string Utf8Copy(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count = PTRDIFF_MAX);
// Decodes the code point at byte offset `at` and advances `at` past it.
char32_t Utf8Next(std::string_view text, size_t& at);
// The UTF-8 bytes of one code point.
std::string Utf8Encode(char32_t cp);
// The UTF-16 code units of the text (code points above U+FFFF become surrogate pairs).
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace quenda
