// Small text helpers of the business layer: message lines, repeated and stripped texts,
// character lookups by 1-based code-point position, file-name cleaning, colour texts and the
// short quotes of outside values in messages.
// None of them throws; out-of-range positions and counts give empty results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// A list of text lines (SQL lines, messages).
using TStrings = std::vector<std::string>;

// AList + "," + AItem; no comma when AList is empty; AList unchanged when AItem is empty.
std::string AddCommaItem(std::string_view list, std::string_view item);
// Adds the text as a line unless it is empty.
void AddIfNotEmpty(std::string_view text, TStrings& lines);
// Appends the line to the text, "\n\r " first when the text is not empty.
void AddMsgLine(std::string_view line, std::string& text);
void AddMsgLineW(std::string& text, std::string_view line);
// The character at the 1-based position as a one-character text; empty outside the text.
std::string CharAtStr(std::string_view text, std::ptrdiff_t index);
// Occurrences of the character in the text.
size_t CountChar(std::string_view text, char32_t c);
// The text count + 1 times; empty for a negative count.
std::string RepeatStr(std::string_view text, int count);
// The text without its first and last character; empty stays empty.
std::string StripOuterChars(std::string_view text);
// The text without the characters > < " ? * : / \ |.
std::string RemoveInvalidFileNameChars(std::string_view text);
// Replaces every occurrence of the one-character code (case-insensitive) that has no Latin
// letter directly before or after it by " " + replacement + " ".
std::string ReplaceStandaloneLetter(std::string_view text, std::string_view code, std::string_view replacement);
// Texts are UTF-8 already, so the bytes pass unchanged.
std::string Utf8AsAnsiStr(std::string_view text);
// "#rrggbb" of a colour held as 0x00BBGGRR.
std::string ColorToHtmlHex(uint32_t color);
// Item `index` of the list, or the default when the index is outside the list.
std::string StringsItemDef(const TStrings& list, std::ptrdiff_t index, std::string_view def);
// ASCII case-insensitive equality (the comparison the business texts use for names).
bool SameText(std::string_view a, std::string_view b);
// The text without leading and trailing blanks and control characters.
std::string_view TrimView(std::string_view text);
// The text with &, <, > and " written as HTML entities.
std::string HtmlEscaped(std::string_view text);
// What a message may quote of a value from outside: its first `max_chars` characters in single
// quotes, followed by "..." when the value is longer, so that a refusal never repeats a huge
// input.
std::string QuotedHead(std::string_view text, size_t max_chars = 40);

}  // namespace quenda
