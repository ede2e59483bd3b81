// Watches the statements a connection sends while it lives, and finds those that MySQL would
// refuse for naming one TEMPORARY table twice (error 1137, "Can't reopen table"): MariaDB, the
// server of the tests, runs them.
#pragma once

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/my_connection.h"
#include "core/db/script.h"

namespace quenda::test {

class StatementWatch {
 public:
  explicit StatementWatch(TMyConnection& link) : link_(link) {
    link_.SetOnStatement([this](std::string_view sql) {
      for (std::string& s : SplitSqlScript(sql)) seen_.push_back(std::move(s));
    });
  }
  ~StatementWatch() { link_.SetOnStatement(nullptr); }
  StatementWatch(const StatementWatch&) = delete;
  StatementWatch& operator=(const StatementWatch&) = delete;

  const std::vector<std::string>& Seen() const { return seen_; }

  // "<table>: <statement>" for each statement that reads or writes a temporary table of the
  // watched run more than once. Texts in quotes are left out.
  std::vector<std::string> TempTablesNamedTwice() const {
    static const std::regex quoted(R"('(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*")");
    static const std::regex created(R"(create\s+temporary\s+table\s+(?:if\s+not\s+exists\s+)?`?(\w+))",
                                    std::regex::icase);
    static const std::regex dropped(R"(drop\s+(?:temporary\s+)?table\s+(?:if\s+exists\s+)?`?(\w+))", std::regex::icase);
    static const std::regex used(R"(\b(?:from|join|update|into)\s+`?(\w+))", std::regex::icase);
    std::set<std::string> temps;
    std::vector<std::string> out;
    for (const std::string& statement : seen_) {
      const std::string s = std::regex_replace(statement, quoted, "''");
      std::smatch m;
      if (std::regex_search(s, m, dropped)) temps.erase(Lower(m[1]));
      if (std::regex_search(s, m, created)) temps.insert(Lower(m[1]));
      std::map<std::string, int> uses;
      for (auto it = std::sregex_iterator(s.begin(), s.end(), used); it != std::sregex_iterator(); ++it)
        if (temps.count(Lower((*it)[1]))) ++uses[Lower((*it)[1])];
      for (const auto& [table, n] : uses)
        if (n > 1) out.push_back(table + ": " + statement.substr(0, 300));
    }
    return out;
  }

 private:
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  TMyConnection& link_;
  std::vector<std::string> seen_;
};

}  // namespace quenda::test
