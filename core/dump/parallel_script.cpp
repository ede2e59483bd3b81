/*
 * Cuts a script into statements, sorts each by its leading words and hands it to the lanes as
 * rows, session setting or serial statement. Two things are remembered between statements: the
 * tables whose rows may be spread, learnt from their CREATE TABLE, and a serial flag that is never
 * cleared once set, after which nothing is sorted any more.
 */
#include "core/dump/parallel_script.h"

#include <cctype>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/dump/statement_lanes.h"

namespace quenda {

namespace {

enum class StatementKind { kRows, kSession, kSerial, kOther };

// `word` must be in lower case, as only `s` is folded. "use" matches "USE `a`" but not "user",
// since no letter or digit may follow.
bool StartsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return s.size() == word.size() || !std::isalnum(static_cast<unsigned char>(s[word.size()]));
}

std::string LowerPrefix(std::string_view s, std::size_t n) {
  std::string lower;
  for (char c : s.substr(0, n)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The statement's kind; for rows, the table they go to (as written, quotes included).
StatementKind Classify(std::string_view s, std::string& table) {
  if (s.starts_with("/*")) return StatementKind::kSerial;
  // a temporary table lives on the caller's connection only
  if (StartsWithWord(s, "create") && LowerPrefix(s, 40).find("temporary") != std::string::npos)
    return StatementKind::kSerial;
  if (StartsWithWord(s, "insert")) {
    s.remove_prefix(6);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    if (!StartsWithWord(s, "into")) return StatementKind::kOther;
    s.remove_prefix(4);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    if (s.empty() || s.front() != '`') return StatementKind::kOther;
    // A doubled backquote belongs to the name: in "`a``b`" the quote at 2 is followed by another,
    // so the search resumes at 4 and ends at 5.
    std::size_t end = s.find('`', 1);
    while (end != std::string_view::npos && end + 1 < s.size() && s[end + 1] == '`') end = s.find('`', end + 2);
    if (end == std::string_view::npos) return StatementKind::kOther;
    table = std::string(s.substr(0, end + 1));
    return StatementKind::kRows;
  }
  for (std::string_view w : {"start", "begin", "commit", "rollback", "lock", "unlock", "xa", "savepoint", "release"})
    if (StartsWithWord(s, w)) return StatementKind::kSerial;
  // A SET that names autocommit changes how rows are committed, so it ends the parallel part
  // instead of being replayed on the lanes.
  if (StartsWithWord(s, "set"))
    return LowerPrefix(s, 64).find("autocommit") != std::string::npos ? StatementKind::kSerial : StatementKind::kSession;
  return StartsWithWord(s, "use") ? StatementKind::kSession : StatementKind::kOther;
}

// "CREATE TABLE `name` ..." of a table whose rows may go in on several connections at once: a
// primary key orders its rows whatever order they come in, and without other unique keys
// concurrent inserts take no locks that could deadlock. Gives the quoted name, else "".
std::string SplittableTable(std::string_view s) {
  if (!StartsWithWord(s, "create")) return {};
  std::string lower = LowerPrefix(s, s.size());
  std::size_t at = lower.find("table");
  std::size_t quote = lower.find('`', at);
  if (at == std::string::npos || lower.compare(0, at, "create ") != 0 || quote == std::string::npos) return {};
  std::size_t end = lower.find('`', quote + 1);
  if (end == std::string::npos || lower.find("primary key") == std::string::npos ||
      lower.find("unique") != std::string::npos)
    return {};
  // Cut from `s`, not from `lower`: Classify gives the name as written, and the two must match
  // exactly in spread_.
  return std::string(s.substr(quote, end - quote + 1));
}

}  // namespace

TParallelScript::TParallelScript(Tconnection& connection, int connections) : main_(connection) {
  // Rows sent over other connections would fall outside a transaction the caller has open.
  serial_ = connections < 1 || main_.get_my_connection()->Transaction().depth > 0;
  TStatementLanes::Options options;
  options.lanes = connections;
  options.settings = main_.Settings();
  options.after_connect = main_.AfterConnectCommand();
  // Asks the server, as a USE may have moved the caller away from the database in its settings.
  if (!serial_) options.settings.database = main_.RunSelect("SELECT DATABASE()", "").AsString();
  lanes_ = std::make_unique<TStatementLanes>(main_, std::move(options));
}

TParallelScript::~TParallelScript() = default;

void TParallelScript::Run(std::string statement) {
  std::string table;
  const StatementKind kind = serial_ ? StatementKind::kOther : Classify(statement, table);
  if (kind == StatementKind::kRows) return lanes_->Rows(table, spread_.count(table) > 0, std::move(statement));
  if (kind == StatementKind::kSerial) serial_ = true;
  if (kind == StatementKind::kSession) return lanes_->Session(std::move(statement));
  lanes_->Serial(statement);
  // Reached only when the statement succeeded: a CREATE that fails raises above, and its table is
  // not spread.
  if (std::string name = SplittableTable(statement); !name.empty()) spread_.insert(std::move(name));
}

void TParallelScript::Execute(std::string_view script) {
  // Each statement is copied, because a queued one may outlive the caller's text.
  ForEachSqlStatement(script, [&](std::string_view statement) {
    Run(std::string(statement));
    return true;
  });
}

void TParallelScript::Finish() { lanes_->Finish(); }

}  // namespace quenda
