#include "core/db/script.h"

#include <mysql.h>

#include <cctype>

#include "core/db/my_connection.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A "DELIMITER x" line at `i`: sets `delim` and returns the index after the line, else `i`.
size_t ReadDelimiterLine(std::string_view s, size_t i, std::string& delim) {
  constexpr std::string_view kWord = "delimiter";
  if (s.size() < i + kWord.size() + 1 || !IsSpace(s[i + kWord.size()])) return i;
  if (sqlscan::Lower(s.substr(i, kWord.size())) != kWord) return i;
  size_t end = s.find('\n', i);
  if (end == std::string_view::npos) end = s.size();
  std::string_view arg = Trim(s.substr(i + kWord.size(), end - i - kWord.size()));
  size_t blank = arg.find_first_of(" \t");
  if (blank != std::string_view::npos) arg = arg.substr(0, blank);
  if (arg.empty()) return i;
  delim = std::string(arg);
  return end;
}

// Characters at which the text between two statement ends may change meaning.
struct Stops {
  bool at[256] = {};
  explicit Stops(char delim_start) {
    for (unsigned char c : std::string_view("'\"`#-/")) at[c] = true;
    at[static_cast<unsigned char>(delim_start)] = true;
  }
};

}  // namespace

void ForEachSqlStatement(std::string_view s, const std::function<bool(std::string_view)>& statement) {
  std::string delim = ";";
  Stops stops(';');
  size_t start = 0;
  bool blank = true;  // nothing but blanks and comments since `start`
  auto emit = [&](size_t end) {
    std::string_view stmt = Trim(s.substr(start, end - start));
    return stmt.empty() || sqlscan::IsBlank(stmt) || statement(stmt);
  };
  for (size_t i = 0; i < s.size();) {
    if (blank) {
      size_t after = ReadDelimiterLine(s, i, delim);
      if (after != i) {
        i = start = after;
        stops = Stops(delim[0]);
        continue;
      }
    } else {
      // Inside a statement only quotes, comments and the delimiter matter: run to the next.
      while (i < s.size() && !stops.at[static_cast<unsigned char>(s[i])]) ++i;
      if (i == s.size()) break;
    }
    size_t j = sqlscan::SkipQuotedOrComment(s, i);
    if (j != i) {
      bool quote = s[i] == '\'' || s[i] == '"' || s[i] == '`';
      if (quote || (s[i] == '/' && i + 2 < s.size() && s[i + 2] == '!')) blank = false;
      i = j;
      continue;
    }
    if (s.compare(i, delim.size(), delim) == 0) {
      if (!emit(i)) return;
      i = start = i + delim.size();
      blank = true;
      continue;
    }
    if (!IsSpace(s[i])) blank = false;
    ++i;
  }
  emit(s.size());
}

std::vector<std::string> SplitSqlScript(std::string_view s) {
  std::vector<std::string> out;
  ForEachSqlStatement(s, [&out](std::string_view stmt) {
    out.emplace_back(stmt);
    return true;
  });
  return out;
}

void TSqlScript::Execute() { Execute(sql_.Text()); }

void TSqlScript::Execute(std::string_view text) {
  if (!on_error_) {
    if (MYSQL_RES* res = connection_.ExecuteBatchForResult(SplitSqlScript(text))) mysql_free_result(res);
    return;
  }
  for (const std::string& stmt : SplitSqlScript(text)) {
    try {
      connection_.ExecuteStatement(stmt);
    } catch (const EDatabaseError& e) {
      if (!on_error_ || !on_error_(e, stmt)) throw;
    }
  }
}

}  // namespace quenda
