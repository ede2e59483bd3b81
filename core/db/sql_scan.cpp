#include "core/db/sql_scan_p.h"

#include <cctype>

namespace quenda::sqlscan {

namespace {

size_t SkipQuote(std::string_view s, size_t i) {
  const char q = s[i];
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == '\\' && q != '`') {
      ++j;
    } else if (s[j] == q) {
      if (j + 1 < s.size() && s[j + 1] == q) ++j;  // doubled quote inside the text
      else return j + 1;
    }
  }
  return s.size();
}

size_t SkipToLineEnd(std::string_view s, size_t i) {
  size_t nl = s.find('\n', i);
  return nl == std::string_view::npos ? s.size() : nl + 1;
}

bool IsSqlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string Lower(std::string_view s) {
  // SQL keywords and names are ASCII; other bytes stay as they are, as tolower leaves them.
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

size_t SkipQuotedOrComment(std::string_view s, size_t i) {
  if (i >= s.size()) return i;
  char c = s[i];
  if (c == '\'' || c == '"' || c == '`') return SkipQuote(s, i);
  if (c == '#') return SkipToLineEnd(s, i);
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-' && (i + 2 == s.size() || IsSqlSpace(s[i + 2])))
    return SkipToLineEnd(s, i);
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    size_t end = s.find("*/", i + 2);
    return end == std::string_view::npos ? s.size() : end + 2;
  }
  return i;
}

bool IsBlank(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t j = SkipQuotedOrComment(s, i);
    bool comment = j != i && s[i] != '\'' && s[i] != '"' && s[i] != '`';
    // Executable comments (/*! ... */) are statements the server runs.
    if (comment && !(s[i] == '/' && i + 2 < s.size() && s[i + 2] == '!')) {
      i = j;
      continue;
    }
    if (!IsSqlSpace(s[i])) return false;
    ++i;
  }
  return true;
}

size_t FindWord(std::string_view s, std::string_view word, size_t from) {
  for (size_t i = from; i < s.size();) {
    size_t j = SkipQuotedOrComment(s, i);
    if (j != i) {
      i = j;
      continue;
    }
    if ((i == 0 || !IsIdentChar(s[i - 1])) && IsIdentChar(s[i])) {
      size_t k = i, w = 0;
      while (w < word.size() && k < s.size()) {
        if (word[w] == ' ') {
          if (!IsSqlSpace(s[k])) break;
          while (k < s.size() && IsSqlSpace(s[k])) ++k;
          ++w;
        } else if (std::tolower(static_cast<unsigned char>(s[k])) == std::tolower(static_cast<unsigned char>(word[w]))) {
          ++k, ++w;
        } else {
          break;
        }
      }
      if (w == word.size() && (k == s.size() || !IsIdentChar(s[k]))) return i;
    }
    ++i;
  }
  return std::string_view::npos;
}

std::string LeadingWords(std::string_view s, int count) {
  std::string out;
  int words = 0;
  for (size_t i = 0; i < s.size() && words < count;) {
    size_t j = SkipQuotedOrComment(s, i);
    if (j != i) {
      if (s[i] == '\'' || s[i] == '"' || s[i] == '`') break;
      i = j;
      continue;
    }
    if (IsSqlSpace(s[i])) {
      ++i;
      continue;
    }
    if (!IsIdentChar(s[i])) break;
    size_t k = i;
    while (k < s.size() && IsIdentChar(s[k])) ++k;
    if (!out.empty()) out += ' ';
    out += Lower(s.substr(i, k - i));
    ++words;
    i = k;
  }
  return out;
}

}  // namespace quenda::sqlscan
