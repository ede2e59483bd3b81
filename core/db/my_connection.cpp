#include "core/db/my_connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <cctype>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "common/sql_text.h"
#include "core/db/session_mode.h"
#include "core/db/sql_scan_p.h"

namespace quenda {

namespace {

// The wire character set: "utf8" means the server's full UTF-8.
std::string WireCharset(const ConnectionSettings& s) {
  std::string cs = sqlscan::Lower(s.charset);
  if (cs.empty() || cs == "utf8" || cs == "utf8mb3") return "utf8mb4";
  return cs;
}

std::string LocalZoneOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  long off = local.tm_gmtoff / 60;
  int minutes = static_cast<int>(std::labs(off) % (24 * 60));
  char buf[16];
  std::snprintf(buf, sizeof buf, "'%c%02d:%02d'", off < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return buf;
}

// Whether error messages must not show a statement. Secret columns and option keys are named in
// many ways (Password, backup_password, wh_pwd, MailPass, web_pass, Token), so any mention
// anywhere in the text, also inside a quoted value, hides the whole statement.
bool MayHoldSecret(std::string_view sql) {
  static constexpr std::string_view kSecretMarks[] = {"pass", "pwd", "identified", "secret", "token"};
  const std::string lower = sqlscan::Lower(sql);
  for (std::string_view mark : kSecretMarks)
    if (lower.find(mark) != std::string::npos) return true;
  return false;
}

// Errors after which the client handle is dead: the next use connects afresh.
bool LostConnection(unsigned code) {
  return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == 1927 /* connection killed */ ||
         code == 4031 /* closed by the server for inactivity */;
}

// Tables are named in mixed case and looked up in any case, which only a server that folds
// table names (lower_case_table_names=1) accepts: a server without it is refused at once, not
// with a missing table later.
void RequireCaseFoldedNames(MYSQL* db) {
  std::string value;
  if (mysql_query(db, "SELECT @@lower_case_table_names") == 0) {
    if (MYSQL_RES* res = mysql_store_result(db)) {
      if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0]) value = row[0];
      mysql_free_result(res);
    }
  }
  if (value.empty()) throw EDatabaseError(mysql_errno(db), mysql_error(db));
  if (value == "0")
    throw EDatabaseError(0,
                         "The database server keeps table names case-sensitive (lower_case_table_names=0). "
                         "This program needs a server initialised with lower_case_table_names=1; on MySQL 8.0 "
                         "the setting can be given only when the server's data folder is initialised.");
}

std::mutex g_observer_guard;
std::shared_ptr<const std::function<void(TMyConnection&)>> g_connect_observer;

std::shared_ptr<const std::function<void(TMyConnection&)>> ConnectObserver() {
  std::lock_guard lock(g_observer_guard);
  return g_connect_observer;
}

enum class TxControl { None, Skip, Rollback };

// Statements that would end a transaction scope early.
TxControl ClassifyTransactionControl(std::string_view sql) {
  std::string w = sqlscan::LeadingWords(sql, 3);
  auto is = [&](std::string_view p) { return w == p || (w.size() > p.size() && w.compare(0, p.size(), p) == 0 && w[p.size()] == ' '); };
  if (is("rollback")) return TxControl::Rollback;
  if (w == "commit" || w == "commit work" || w == "begin" || w == "begin work" || is("start transaction") ||
      is("set autocommit"))
    return TxControl::Skip;
  return TxControl::None;
}

// Inside a transaction scope, a statement that would end it early is not sent (a rollback also
// fails the scope): true when `sql` is to be skipped.
bool SkippedInScope(TMyConnection& connection, std::string_view sql) {
  if (connection.Transaction().depth == 0) return false;
  TxControl tx = ClassifyTransactionControl(sql);
  if (tx == TxControl::Rollback) connection.Report(EDatabaseError(0, "rollback inside a transaction scope"));
  return tx != TxControl::None;
}

// Definitions (routine bodies hold ";") and other schema changes are sent on their own.
bool TravelsInBatch(std::string_view sql) {
  const std::string w = sqlscan::LeadingWords(sql, 1);
  return w != "create" && w != "alter" && w != "drop" && w != "delimiter";
}

}  // namespace

TMyConnection::TMyConnection(ConnectionSettings settings) : settings_(std::move(settings)) {}

TMyConnection::~TMyConnection() { Disconnect(); }

void TMyConnection::SetSettings(const ConnectionSettings& settings) {
  Disconnect();
  settings_ = settings;
}

bool TMyConnection::Connected() const { return db_ != nullptr; }

void TMyConnection::Connect() {
  if (db_) return;
  // The client library would otherwise log in as this computer's user.
  if (settings_.user.empty()) throw Report(EDatabaseError(CR_CONNECTION_ERROR, kNoAdministratorAccount));
  MYSQL* db = mysql_init(nullptr);
  if (!db) throw Report(EDatabaseError(CR_OUT_OF_MEMORY, "cannot create a MySQL client handle"));
  std::string cs = WireCharset(settings_);
  mysql_options(db, MYSQL_SET_CHARSET_NAME, cs.c_str());
  const unsigned int no_local_files = 0;
  mysql_options(db, MYSQL_OPT_LOCAL_INFILE, &no_local_files);
  if (settings_.connect_timeout > 0) mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &settings_.connect_timeout);
  // The first statement of the server session, before anything of ours runs.
  std::string init = kSessionSqlMode;
  if (TimeZoneAlignment()) init += ", time_zone = " + LocalZoneOffset();
  mysql_options(db, MYSQL_INIT_COMMAND, init.c_str());
  const ConnectionSettings& s = settings_;
  unsigned long flags = CLIENT_MULTI_RESULTS | (multi_statements_ ? CLIENT_MULTI_STATEMENTS : 0);
  try {
    if (!mysql_real_connect(db, s.socket.empty() ? s.host.c_str() : nullptr, s.user.c_str(), s.password.c_str(),
                            s.database.empty() ? nullptr : s.database.c_str(), s.port,
                            s.socket.empty() ? nullptr : s.socket.c_str(), flags))
      throw EDatabaseError(mysql_errno(db), mysql_error(db));
    RequireCaseFoldedNames(db);
  } catch (const EDatabaseError& e) {
    mysql_close(db);
    throw Report(e);
  }
  db_ = db;
  try {
    if (transaction_.depth > 0) ExecuteUnfiltered("START TRANSACTION");
    if (after_connect_) after_connect_(*this);
    if (auto observer = ConnectObserver()) (*observer)(*this);
  } catch (...) {
    Disconnect();
    throw;
  }
}

void TMyConnection::Disconnect() {
  if (db_) mysql_close(db_);
  db_ = nullptr;
  kept_.clear();
  deferred_.clear();
  announced_.clear();
  read_ahead_.answers.clear();
  if (transaction_.depth > 0) Report(EDatabaseError(0, "connection closed inside a transaction scope"));
}

unsigned long TMyConnection::ServerThreadId() const { return db_ ? mysql_thread_id(db_) : 0; }

std::uint64_t TMyConnection::AffectedRows() const { return affected_; }

std::string TMyConnection::ConnectString() const {
  const ConnectionSettings& s = settings_;
  std::string out = "host=" + s.host + ";port=" + std::to_string(s.port) + ";";
  if (!s.socket.empty()) out += "socket=" + s.socket + ";";
  out += "user=" + s.user + ";database=" + s.database + ";charset=" + s.charset + ";";
  return out;
}

std::string TMyConnection::Escape(std::string_view text) {
  MYSQL* db = Handle();
  std::string out(text.size() * 2 + 1, '\0');
  unsigned long n = mysql_real_escape_string(db, out.data(), text.data(), static_cast<unsigned long>(text.size()));
  out.resize(n);
  return out;
}

void TMyConnection::SetAfterConnectHook(std::function<void(TMyConnection&)> hook) { after_connect_ = std::move(hook); }

void TMyConnection::SetConnectObserver(std::function<void(TMyConnection&)> observer) {
  std::lock_guard lock(g_observer_guard);
  g_connect_observer = observer ? std::make_shared<const std::function<void(TMyConnection&)>>(std::move(observer))
                                : nullptr;
}

void TMyConnection::SetOnError(std::function<void(const EDatabaseError&)> handler) { on_error_ = std::move(handler); }

void TMyConnection::SetOnStatement(std::function<void(std::string_view)> observer) {
  on_statement_ = std::move(observer);
}

void TMyConnection::SetMultiStatements(bool on) {
  if (on == multi_statements_) return;
  multi_statements_ = on;  // also for the next connect when the server cannot be told now
  if (db_ &&
      mysql_set_server_option(db_, on ? MYSQL_OPTION_MULTI_STATEMENTS_ON : MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0)
    RaiseLastError();
}

TOneStatementPerQuery::TOneStatementPerQuery(TMyConnection& connection)
    : connection_(connection), multi_(connection.MultiStatements()) {
  try {
    connection_.SetMultiStatements(false);
  } catch (...) {
    // the destructor does not run for a constructor that raises: the connection must not stay
    // in one-statement mode for its next connect
    PutBack();
    throw;
  }
}

TOneStatementPerQuery::~TOneStatementPerQuery() { PutBack(); }

void TOneStatementPerQuery::PutBack() noexcept {
  try {
    connection_.SetMultiStatements(multi_);
  } catch (const EDatabaseError&) {
    // a connection that failed is closed: it connects afresh with its own setting
  }
}

MYSQL* TMyConnection::Handle() {
  Connect();
  return db_;
}

const EDatabaseError& TMyConnection::Report(const EDatabaseError& error) {
  if (transaction_.depth > 0 && !transaction_.failed) {
    transaction_.failed = true;
    transaction_.first_error = error.what();
    transaction_.first_code = error.ErrorCode();
  }
  if (transaction_.depth > 0 && MayRunAgain(error.ErrorCode())) {
    transaction_.conflict_code = error.ErrorCode();
    ++lost_statements_;
  }
  if (on_error_) on_error_(error);
  return error;
}

namespace {

// Whether the server refused a statement for a broken copy of a trigger ("Trigger 'name' has an
// error in its body: ...", or "Unknown trigger has ..." when it cannot tell which); the name, when
// it tells, goes to `name`. The error number is the one of the failed parse (1064, 1065...).
bool BrokenTrigger(std::string_view message, std::string& name) {
  constexpr std::string_view kNamed = "Trigger '", kTail = "' has an error in its body";
  constexpr std::string_view kUnknown = "Unknown trigger has an error in its body";
  name.clear();
  if (message.substr(0, kUnknown.size()) == kUnknown) return true;
  if (message.substr(0, kNamed.size()) != kNamed) return false;
  const size_t end = message.find(kTail, kNamed.size());
  if (end == std::string_view::npos) return false;
  name = std::string(message.substr(kNamed.size(), end - kNamed.size()));
  return true;
}

// Runs a statement of the connection's own upkeep, past the observers; its answer and its error
// are dropped.
void RunQuietly(MYSQL* db, const std::string& sql) {
  if (mysql_real_query(db, sql.data(), sql.size()) != 0) return;
  do {
    if (MYSQL_RES* res = mysql_store_result(db)) mysql_free_result(res);
  } while (mysql_next_result(db) == 0);
}

// Rows of two columns, as text.
std::vector<std::pair<std::string, std::string>> Pairs(MYSQL* db, const std::string& sql) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (mysql_real_query(db, sql.data(), sql.size()) != 0) return rows;
  if (MYSQL_RES* res = mysql_store_result(db)) {
    while (MYSQL_ROW row = mysql_fetch_row(res))
      if (row[0] && row[1]) rows.emplace_back(row[0], row[1]);
    mysql_free_result(res);
  }
  return rows;
}

// Whether `word` stands in `text` as a whole word, letter case ignored.
bool Names(const std::string& text, const std::string& word) {
  const std::string t = sqlscan::Lower(text), w = sqlscan::Lower(word);
  const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1))
    if ((at == 0 || !part(t[at - 1])) && (at + w.size() == t.size() || !part(t[at + w.size()]))) return true;
  return false;
}

}  // namespace

void TMyConnection::ReopenBrokenTrigger() {
  if (!broken_trigger_ || !db_ || (db_->server_status & SERVER_STATUS_IN_TRANS)) return;
  const BrokenTriggerNote note = std::move(*broken_trigger_);
  broken_trigger_.reset();
  std::vector<std::pair<std::string, std::string>> tables;  // schema, table
  if (!note.name.empty()) {
    tables = Pairs(db_, "select trigger_schema, event_object_table from information_schema.triggers where "
                        "trigger_name=" + SqlQuotedStr(note.name) +
                            " order by trigger_schema=database() desc limit 1");
  } else {
    // The server did not say which: the tables of the statement that have triggers, or else
    // every table of the database that has one.
    const auto all = Pairs(db_, "select distinct trigger_schema, event_object_table from "
                                "information_schema.triggers where trigger_schema=database()");
    for (const auto& t : all)
      if (Names(note.sql, t.second)) tables.push_back(t);
    if (tables.empty()) tables = all;
  }
  if (tables.empty()) return;
  // Any change to a table's triggers makes the server open it afresh, reading every trigger
  // again; a trigger made and dropped at once changes nothing else (and needs no right beyond
  // the ones that made the program's triggers). A table another session holds is not waited
  // for long.
  RunQuietly(db_, "SET @quenda_lock_wait=@@SESSION.lock_wait_timeout, SESSION lock_wait_timeout=5");
  for (const auto& [schema, table] : tables) {
    const std::string reopen = SqlBackquoted(schema) + ".`quenda_reopen`";
    RunQuietly(db_, "CREATE TRIGGER " + reopen + " BEFORE INSERT ON " + SqlBackquoted(schema) + "." +
                        SqlBackquoted(table) + " FOR EACH ROW SET @quenda_reopen=1");
    RunQuietly(db_, "DROP TRIGGER IF EXISTS " + reopen);
  }
  RunQuietly(db_, "SET SESSION lock_wait_timeout=@quenda_lock_wait");
}

void TMyConnection::RaiseLastError(std::string_view sql) {
  unsigned code = mysql_errno(db_);
  if (std::string name; BrokenTrigger(mysql_error(db_), name)) {
    broken_trigger_ = BrokenTriggerNote{std::move(name), std::string(sql)};
    code = kTriggerReopened;
  }
  std::string msg;
  if (sql.empty()) {
    msg = mysql_error(db_);
  } else if (MayHoldSecret(sql)) {
    // The server's own text quotes the statement ("near '...'", "Duplicate entry '...'"): it goes
    // too, and the error number alone tells what failed.
    msg = "(the statement and the server's message are not shown: they may hold a secret)";
  } else {
    msg = std::string(mysql_error(db_)) + "\nSQL: " + std::string(sql.substr(0, 2000));
  }
  EDatabaseError error(code, msg);
  if (code == kDeadlock && transaction_.depth > 0) {
    // The server rolled the whole transaction back: a new one starts at once, so that what a
    // writer that swallows errors sends next does not commit on its own. The scope rolls it back.
    // The ROLLBACK, a no-op here, shows the server's log that no open transaction is committed.
    Report(error);
    if (mysql_real_query(db_, "ROLLBACK", 8) != 0 || mysql_real_query(db_, "START TRANSACTION", 17) != 0)
      Disconnect();
    throw error;
  }
  if (LostConnection(code)) {
    // Reported first: a scope fails with the lost statement, not with the close.
    Report(error);
    Disconnect();
    throw error;
  }
  Report(error);
  if (transaction_.depth == 0) ReopenBrokenTrigger();
  throw error;
}

void TMyConnection::ExecuteStatement(std::string_view sql) {
  if (MYSQL_RES* res = ExecuteForResult(sql)) mysql_free_result(res);
}

void TMyConnection::ExecuteUnfiltered(std::string_view sql) {
  if (MYSQL_RES* res = Run(sql)) mysql_free_result(res);
}

MYSQL_RES* TMyConnection::ExecuteForResult(std::string_view sql) {
  if (SkippedInScope(*this, sql)) return nullptr;
  return Run(sql);
}

MYSQL_RES* TMyConnection::Run(std::string_view sql) {
  if (broken_trigger_ && transaction_.depth == 0) ReopenBrokenTrigger();
  if (!deferred_.empty()) {
    std::vector<std::string> sent;
    sent.swap(deferred_);
    // A rollback undoes them anyway.
    if (sqlscan::LeadingWords(sql, 1) != "rollback") {
      const size_t deferred = sent.size();
      sent.emplace_back(sql);
      return SendBatch(sent, nullptr, deferred);
    }
  }
  See(sql);
  return Send(sql);
}

void TMyConnection::See(std::string_view sql, bool outdate) {
  if (on_statement_) on_statement_(sql);
  if (outdate) Outdate(sql);
}

void TMyConnection::Outdate(std::string_view sql) {
  if (kept_.empty() && read_ahead_.answers.empty() && announced_.empty()) return;
  const std::string w = sqlscan::LeadingWords(sql, 1);
  if (w == "rollback") {
    kept_.clear();
    announced_.clear();
    read_ahead_.answers.clear();
    return;
  }
  if (w == "commit") {
    announced_.clear();
    std::erase_if(kept_, [](const auto& entry) { return entry.second.transaction_only; });
    return;
  }
  if (kept_.empty() || w == "select" || w == "show" || w == "set" || w == "start" || w == "begin") return;
  const std::string lower = sqlscan::Lower(sql);
  // Many kept reads name the same tables: each is looked for in the statement once. The keys
  // are copies: the entries whose names they are go while the map is still asked.
  std::map<std::string, bool> named;
  auto names = [&](const std::string& table) {
    auto [at, fresh] = named.try_emplace(table, false);
    if (fresh) at->second = lower.find(table) != std::string::npos;
    return at->second;
  };
  std::erase_if(kept_, [&names](const auto& entry) {
    for (const std::string& table : entry.second.tables)
      if (names(table)) return true;
    return false;
  });
}

MYSQL_RES* TMyConnection::ExecuteBatchForResult(const std::vector<std::string>& statements) {
  std::vector<std::string> sent;
  sent.swap(deferred_);
  const size_t deferred = sent.size();
  for (const std::string& stmt : statements)
    if (!SkippedInScope(*this, stmt)) sent.push_back(stmt);
  return SendBatch(sent, nullptr, deferred);
}

std::vector<MYSQL_RES*> TMyConnection::ExecuteBatchForResults(const std::vector<std::string>& statements) {
  std::vector<std::string> sent;
  sent.swap(deferred_);
  const size_t deferred = sent.size();
  for (const std::string& stmt : statements)
    if (!SkippedInScope(*this, stmt)) sent.push_back(stmt);
  std::vector<MYSQL_RES*> all;
  try {
    SendBatch(sent, &all, deferred);
  } catch (...) {
    for (MYSQL_RES* res : all) mysql_free_result(res);
    throw;
  }
  return all;
}

MYSQL_RES* TMyConnection::SendBatch(const std::vector<std::string>& statements, std::vector<MYSQL_RES*>* all,
                                    size_t deferred) {
  // Round trips, not statements, are what a save of many small statements waits for.
  constexpr size_t kBatchBytes = 256 * 1024;
  std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> kept(nullptr, mysql_free_result);
  std::string batch;
  auto keep = [&kept](MYSQL_RES* res) {
    if (res) kept.reset(res);
  };
  auto flush = [&] {
    if (batch.empty()) return;
    std::string text;
    text.swap(batch);
    keep(Send(text, all));
  };
  // A kept write outdated the kept reads when it was kept; whatever was kept since was read
  // after it, so its text need not be searched again.
  for (size_t i = 0; i < statements.size(); ++i) {
    const std::string& stmt = statements[i];
    if (!multi_statements_ || !TravelsInBatch(stmt)) {
      flush();
      See(stmt, i >= deferred);
      keep(Send(stmt, all));
      continue;
    }
    if (!batch.empty() && batch.size() + stmt.size() > kBatchBytes) flush();
    See(stmt, i >= deferred);
    // A new line first: a trailing "--" comment must not swallow the separator.
    if (!batch.empty()) batch += "\n;\n";
    batch += stmt;
  }
  flush();
  return kept.release();
}

void TMyConnection::FlushDeferred() {
  if (deferred_.empty()) return;
  std::vector<std::string> sent;
  sent.swap(deferred_);
  if (MYSQL_RES* res = SendBatch(sent, nullptr, sent.size())) mysql_free_result(res);
}

void TMyConnection::AfterCommit(std::function<void()> notice) {
  if (transaction_.depth > 0) transaction_.after_commit.push_back(std::move(notice));
  else notice();
}

void TMyConnection::Defer(std::string sql) {
  if (transaction_.depth == 0) {
    ExecuteStatement(sql);
    return;
  }
  // What it will change is outdated now: a kept read must not answer from before it.
  Outdate(sql);
  deferred_.push_back(std::move(sql));
}

MYSQL_RES* TMyConnection::Send(std::string_view sql, std::vector<MYSQL_RES*>* all) {
  MYSQL* db = Handle();
  affected_ = 0;
  if (mysql_real_query(db, sql.data(), static_cast<unsigned long>(sql.size())) != 0) RaiseLastError(sql);
  MYSQL_RES* kept = nullptr;
  for (;;) {
    // read before the next result resets it
    if (const my_ulonglong rows = mysql_affected_rows(db); rows != static_cast<my_ulonglong>(-1)) affected_ = rows;
    MYSQL_RES* res = mysql_store_result(db);
    if (res && all) {
      all->push_back(res);
    } else if (res) {
      if (kept) mysql_free_result(kept);
      kept = res;
    } else if (mysql_field_count(db) != 0) {
      if (kept) mysql_free_result(kept);
      RaiseLastError(sql);
    }
    int next = mysql_next_result(db);
    if (next == 0) continue;
    if (next > 0) {
      if (kept) mysql_free_result(kept);
      RaiseLastError(sql);
    }
    return kept;
  }
}

}  // namespace quenda

namespace quenda {

std::string FirstCellText(MYSQL_RES* res) {
  std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> owned(res, mysql_free_result);
  if (!res) return {};
  MYSQL_ROW row = mysql_fetch_row(res);
  if (!row || !row[0]) return {};
  return std::string(row[0], mysql_fetch_lengths(res)[0]);
}

}  // namespace quenda
