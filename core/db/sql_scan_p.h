// Lexical helpers shared by the script splitter, the parameter scanner and the clause
// builders: they step over quoted texts and comments so that nothing inside them is taken
// for SQL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenda::sqlscan {

// When a quoted text or a comment starts at `i`, the index just after it (or the end of
// `s` when it is not closed); otherwise `i`.
size_t SkipQuotedOrComment(std::string_view s, size_t i);

// True when `s` holds nothing but blanks and comments.
bool IsBlank(std::string_view s);

// The position of `word` (case-insensitive, as a whole word) in the code of `s`, outside
// quotes and comments; npos when absent. A blank in `word` matches any run of blanks.
size_t FindWord(std::string_view s, std::string_view word, size_t from = 0);

// The first words of a statement, lower-cased, comments and blanks skipped (up to `count`).
std::string LeadingWords(std::string_view s, int count);

inline bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string Lower(std::string_view s);

}  // namespace quenda::sqlscan
