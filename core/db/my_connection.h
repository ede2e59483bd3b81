// TMyConnection: one session with the MySQL server through the client library. It knows its
// settings, connects and disconnects, runs single statements and keeps the state that belongs
// to the server session: the after-connect hook, the error event and the open transaction
// scope. Tconnection and the queries build on it; business code rarely needs it directly.
// One connection serves one thread at a time.
#pragma once

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/connection_settings.h"
#include "core/db/db_error.h"

struct st_mysql;
struct st_mysql_res;

namespace quenda {

class TClientDataSet;

class TMyConnection {
 public:
  explicit TMyConnection(ConnectionSettings settings = {});
  ~TMyConnection();
  TMyConnection(const TMyConnection&) = delete;
  TMyConnection& operator=(const TMyConnection&) = delete;

  const ConnectionSettings& Settings() const { return settings_; }
  // Changing the settings closes the connection.
  void SetSettings(const ConnectionSettings& settings);

  // Connects (with multi-statement support unless switched off) and runs the after-connect
  // hook; a refused connection raises EDatabaseError. Connecting an open connection does nothing.
  // No connection sends a file of this computer when a statement asks for one (LOAD DATA
  // LOCAL): the program never needs it, and text from outside must not get it.
  void Connect();
  void Disconnect();
  bool Connected() const;

  // The server's id of this session (for "kill query"); 0 when closed.
  unsigned long ServerThreadId() const;
  // The rows the last statement (of a text, the last one of it) inserted, changed or deleted; 0
  // for one that changes no rows.
  std::uint64_t AffectedRows() const;
  // Host, port, socket, user and database as "key=value;" pairs; never the password.
  std::string ConnectString() const;

  // Escapes a text for use inside single quotes, by the client library's rules for the
  // connection's character set. Connects when closed.
  std::string Escape(std::string_view text);

  // Runs after every successful connect (Tconnection runs its after-connect command here).
  void SetAfterConnectHook(std::function<void(TMyConnection&)> hook);
  // Sees every database error before it is raised or swallowed.
  void SetOnError(std::function<void(const EDatabaseError&)> handler);
  // Sees the text of every statement before it is sent (tools that replay or time a run).
  void SetOnStatement(std::function<void(std::string_view sql)> observer);
  // Off: the server takes one statement per round trip and refuses a text that holds more, so
  // a checked statement cannot carry another behind it; batches then go one statement at a
  // time. Kept across reconnects.
  void SetMultiStatements(bool on);
  bool MultiStatements() const { return multi_statements_; }

  // Sees every connection of the process right after it connected (and after its hook ran), on
  // the connecting thread: for diagnostics and for tests that look at connections made deep
  // inside an operation. One observer at a time; an empty one removes it.
  static void SetConnectObserver(std::function<void(TMyConnection&)> observer);

  // Runs one statement and discards whatever it returns; raises EDatabaseError. Inside a
  // transaction scope, statements that would end the transaction early are skipped.
  void ExecuteStatement(std::string_view sql);
  // The same, keeping the last result set that has columns (the caller frees it with the
  // client library); null when the statement returned none.
  st_mysql_res* ExecuteForResult(std::string_view sql);
  // Runs one statement past the transaction-scope filter; for the scope itself.
  void ExecuteUnfiltered(std::string_view sql);
  // Runs statements in order, several to a round trip (each through the transaction-scope
  // filter and seen by the statement observer), keeping the last result set that has columns
  // (null when none); the first error raises, and the statements before it stay executed.
  // Definitions of tables and routines travel alone.
  st_mysql_res* ExecuteBatchForResult(const std::vector<std::string>& statements);
  // The same, keeping every result set that has columns, in order (the caller frees them).
  std::vector<st_mysql_res*> ExecuteBatchForResults(const std::vector<std::string>& statements);
  // A write whose answer nobody waits for: inside a transaction scope it is kept and sent in
  // the round trip of the next statement (the commit at the latest; a rollback drops it), and
  // its error raises there and fails the scope; outside a scope it runs at once and raises.
  void Defer(std::string sql);
  // Sends the kept writes now; raises their error.
  void FlushDeferred();

  // The raw client handle, connected on demand; for the data layer's own files.
  st_mysql* Handle();
  // Raises the connection's last error (after the error event saw it).
  [[noreturn]] void RaiseLastError(std::string_view sql = {});
  // Reports an error to the error event and returns it, for callers that raise or swallow it.
  const EDatabaseError& Report(const EDatabaseError& error);
  // Makes the server open afresh the table of a trigger whose cached copy broke (see
  // kTriggerReopened), once the session has no open transaction; the transaction scope calls it
  // after its rollback. Does nothing when no statement met one.
  void ReopenBrokenTrigger();

  // Transaction scope bookkeeping, used by TTransactionScope and the statement runner.
  // A connection closed inside a scope marks it failed; a reconnect inside a scope starts a new
  // transaction at once, so that nothing written afterwards commits on its own.
  // A statement that lost to another session (a deadlock or a lock wait time-out) is noted apart
  // from the first error, so that the scope's failure tells the caller to run the document again.
  // The notices kept for the commit (AfterCommit) go with the transaction.
  struct TransactionState {
    int depth = 0;
    bool failed = false;
    std::string first_error;
    unsigned first_code = 0;
    unsigned conflict_code = 0;
    int savepoints = 0;
    std::vector<std::function<void()>> after_commit;
  };
  TransactionState& Transaction() { return transaction_; }
  // Runs `notice` once the open transaction has committed, never when it is rolled back (at once
  // when none is open): for telling others about what the transaction writes. It must not raise.
  void AfterCommit(std::function<void()> notice);
  // How many statements inside transactions lost to another session (or met a broken trigger)
  // since the connection object was made; a count that outlives the scope that saw the loss.
  unsigned LostStatements() const { return lost_statements_; }

  // Answers kept for reads of data the program treats as fixed (Tconnection::OpenKept), by
  // statement text. Dropped when a statement that is not a read names one of their tables,
  // on a rollback and when the connection closes.
  struct KeptRead {
    std::vector<std::string> tables;  // lower case
    std::shared_ptr<const TClientDataSet> rows;
    bool transaction_only = false;  // dropped when the transaction ends
  };
  std::map<std::string, KeptRead>& KeptReads() { return kept_; }

  // Reads announced for the open transaction (Tconnection::AnnounceKept), waiting to ride with
  // its next round trip that answers reads. Dropped when the transaction ends and on close.
  struct AnnouncedRead {
    std::string sql;
    std::vector<std::string> tables;
  };
  std::vector<AnnouncedRead>& AnnouncedReads() { return announced_; }

  // Read-ahead answers of the open read-ahead scope (Tconnection::TakeReadAhead): the ids the
  // scope announced by kind, the answers by the text of the read each replaces, and the texts
  // of the reads that fetched them. Dropped with the scope, on a rollback and on close.
  struct ReadAhead {
    int depth = 0;
    std::map<std::string, std::vector<int64_t>> ids;
    std::map<std::string, std::shared_ptr<const TClientDataSet>> answers;
    std::set<std::string> fetched;
  };
  ReadAhead& ReadAheadState() { return read_ahead_; }


 private:
  st_mysql_res* Run(std::string_view sql);
  // Sends a text of one or more statements; observer not called. Keeps the last result set
  // that has columns, or every one of them in `all`.
  st_mysql_res* Send(std::string_view sql, std::vector<st_mysql_res*>* all = nullptr);
  // Sends statements already past the transaction filter, several to a round trip.
  // The first `deferred` of them are kept writes, whose kept reads went when they were kept.
  st_mysql_res* SendBatch(const std::vector<std::string>& statements, std::vector<st_mysql_res*>* all = nullptr,
                          size_t deferred = 0);
  // Every statement passes here before it is sent: the observer, and kept reads it outdates.
  void See(std::string_view sql, bool outdate = true);
  // Drops the kept reads and read-ahead answers that the statement outdates.
  void Outdate(std::string_view sql);

  ConnectionSettings settings_;
  st_mysql* db_ = nullptr;
  std::function<void(TMyConnection&)> after_connect_;
  std::function<void(const EDatabaseError&)> on_error_;
  std::function<void(std::string_view)> on_statement_;
  TransactionState transaction_;
  unsigned lost_statements_ = 0;
  bool multi_statements_ = true;
  std::uint64_t affected_ = 0;
  std::map<std::string, KeptRead> kept_;
  std::vector<std::string> deferred_;
  // A broken trigger copy a statement met, not yet reopened: the trigger's name (empty when the
  // server did not tell) and the statement.
  struct BrokenTriggerNote {
    std::string name, sql;
  };
  std::optional<BrokenTriggerNote> broken_trigger_;
  std::vector<AnnouncedRead> announced_;
  ReadAhead read_ahead_;
};

// The first column of the first row of `res` as text ("" for no result, no row or NULL); frees
// `res`.
std::string FirstCellText(st_mysql_res* res);

// Multi-statements off (see SetMultiStatements) while the object lives; the connection's own
// setting afterwards, also when it closed meanwhile.
class TOneStatementPerQuery {
 public:
  explicit TOneStatementPerQuery(TMyConnection& connection);
  ~TOneStatementPerQuery();
  TOneStatementPerQuery(const TOneStatementPerQuery&) = delete;
  TOneStatementPerQuery& operator=(const TOneStatementPerQuery&) = delete;

 private:
  void PutBack() noexcept;
  TMyConnection& connection_;
  const bool multi_;
};

}  // namespace quenda
