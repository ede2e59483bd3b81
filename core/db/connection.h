// Tconnection: the business code's connection to the MySQL server and the helpers it uses on it:
// one-value selects, scripts, inserts that answer the new id, queries, the query cache and the
// schema helpers.
//
// What callers may rely on:
// - A connection starts closed. Changing server, port or database closes it; Connect or any
//   statement opens it again. After every connect the after-connect command runs.
// - RunSelect, ExecuteInsert, execute_query, execute_script and the schema readers raise
//   EDatabaseError; RunCommand and the schema writers swallow errors and answer false.
// - Every text is split into statements by this layer (quotes, comments, DELIMITER), so one
//   text may hold many statements; they travel to the server several to a round trip (schema
//   changes and definitions alone), and those before a failing one stay executed.
// - Inside a TTransactionScope (transaction.h) the trailing ";commit" of writers does not
//   commit; the scope commits or rolls back the whole.
// - Outside values must not reach SQL unquoted: texts go through SqlQuotedStr or query
//   parameters; table and column names given to the schema helpers must be plain identifiers
//   ([A-Za-z0-9_$], optionally "db.name" or in backquotes), otherwise the helper refuses.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/variant.h"
#include "core/db/connection_settings.h"
#include "core/db/db_error.h"
#include "core/db/sql_lines.h"

namespace quenda {

class TMyConnection;
class TQuery;
class TClientDataSet;

class Tconnection;

// Announces the ids of the lines a document is about to write, by kind of read, for the
// length of the scope (see Tconnection::ReadAheadIds). Scopes nest; the outermost one drops
// whatever answers are left when it ends.
class TReadAheadScope {
 public:
  TReadAheadScope(Tconnection& connection, std::map<std::string, std::vector<int64_t>> ids);
  ~TReadAheadScope();
  TReadAheadScope(const TReadAheadScope&) = delete;
  TReadAheadScope& operator=(const TReadAheadScope&) = delete;

 private:
  TMyConnection& connection_;
  std::map<std::string, std::vector<int64_t>> saved_;
};

class Tconnection {
 public:
  // Wraps `connection` (never freed here) or, when null, creates an own connection for the
  // administrator account (AdministratorAccount()); sets host and port. Starts closed.
  Tconnection(const std::string& ServerName, unsigned ServerPort, TMyConnection* Connection = nullptr);
  // An own connection with the given settings (account, database, character set included).
  explicit Tconnection(const ConnectionSettings& settings);
  ~Tconnection();
  Tconnection(const Tconnection&) = delete;
  Tconnection& operator=(const Tconnection&) = delete;

  TMyConnection* get_my_connection() const { return my_; }
  ConnectionSettings Settings() const;

  // Opening and closing; open errors raise EDatabaseError.
  void open_connecttion();
  void Close_connecttion();
  void Connect();
  void SetConnected(bool on);
  bool GetConnected() const;  // open and a database selected
  bool Connected() const;     // open

  // Properties. Setting server, port, database, user, password or character set closes.
  const std::string& server() const;
  const std::string& Getserver() const { return server(); }
  void Setserver(const std::string& host);
  unsigned Getport() const;
  void Setport(unsigned port);
  const std::string& UserName() const;
  void SetUserName(const std::string& user);
  const std::string& password() const;
  void Setpassword(const std::string& password);
  const std::string& database() const;
  const std::string& Getdatabase() const { return database(); }
  void Setdatabase(const std::string& name);
  const std::string& Charset() const;
  void SetCharset(const std::string& charset);
  bool UseUniCode() const;
  void SetUseUniCode(bool on);

  // Copies port, account, character set, Unicode flag and after-connect command of `from`;
  // the database only with SetDatabase, the host only with SetHost.
  void AssginConnectionProperty(const Tconnection& from, bool SetDatabase, bool SetHost);
  // Stored and run after every connect; run at once when open (errors raise).
  void SetAfterConnectCommand(const std::string& sql);
  const std::string& AfterConnectCommand() const { return after_connect_; }

  // The server's current date and time: read once with "select now()", then derived from the
  // computer's clock (quenda::Now()) and the kept difference; read again when the computer's
  // clock jumps against the steady tick counter.
  TDateTime NowServer();

  // First column of the first row, or Def for no row or NULL; errors raise.
  Variant RunSelect(const std::string& SelStr, const Variant& Def = Variant(), bool AUCacheQuery = false);
  // The same, the value written to `result`.
  void RunSelect(const std::string& SelStr, const Variant& Def, Variant& result, bool AUCacheQuery = false) {
    result = RunSelect(SelStr, Def, AUCacheQuery);
  }
  // Runs one text, lines or texts as one script; true also for a blank text; errors
  // swallowed (false).
  bool RunCommand(const std::string& sql);
  bool RunCommand(const SqlLines& lines);
  bool RunCommand(const std::vector<std::string>& texts);
  // PrValue 0 with GetLastInsertId: runs MySql, then "select LAST_INSERT_ID() as id", and
  // answers that id; otherwise runs MySql as a script and answers PrValue. Errors raise.
  int64_t ExecuteInsert(const std::string& MySql, int64_t PrValue = 0, bool GetLastInsertId = true);
  // Runs the statements as one batch and loads the last result into `data`; true when the
  // data set is active. Errors raise.
  bool execute_query(const std::string& sql, TClientDataSet& data);
  bool execute_query(const SqlLines& sql, TClientDataSet& data);
  bool execute_query(const std::vector<std::string>& texts, TClientDataSet& data);
  // A write whose answer nobody waits for (one statement). Inside a transaction scope it
  // travels with the next statement sent on this connection (the commit at the latest), so it
  // costs no round trip of its own; its error raises there and fails the scope. Outside a
  // scope it runs at once, its error swallowed as by RunCommand (answer false).
  bool DeferCommand(const std::string& sql);
  // Runs the lines as one script without a result; errors raise.
  void execute_script(const SqlLines& sql);
  void execute_script(const std::string& sql);

  // Reads of data that the program treats as fixed while it works (definitions, the set-up
  // of accounts and documents): the answer to the first read of a text is kept on the
  // connection, later reads of the same text are answered from it. A kept answer is dropped
  // when a statement other than a read that names one of `tables` runs on this connection,
  // on a rollback, when the connection closes, and by ForgetKeptReads (which the session's
  // new cache generation calls). Writes through other connections are not seen. Errors raise.
  // With UntilTransactionEnd the answer is kept only while the transaction scope that read it
  // lasts (data other workstations may change, such as account shares or sign-off chains);
  // outside a scope such a read is not kept at all.
  void OpenKept(const std::string& sql, const std::vector<std::string>& tables, TClientDataSet& into,
                bool UntilTransactionEnd = false);
  void ForgetKeptReads();
  // Announces a read that OpenKept(sql, tables, ..., true) is expected to make later in the open
  // transaction: it rides with the transaction's next OpenTogether (or with the first kept read
  // that is not answered yet), after the writes in front, and its answer is kept until the
  // transaction ends. A read announced but never made costs no round trip of its own. Outside
  // a scope nothing is announced.
  void AnnounceKept(const std::string& sql, const std::vector<std::string>& tables);

  // Read-ahead. While a document writes many lines, one statement may answer a kind of read
  // for all coming lines at once. The writer that knows those reads stay true until each line
  // makes its own (no line changes what another line reads) opens a TReadAheadScope naming
  // the ids of the lines; a reader then fetches the answers of every announced id at its first
  // read, leaves each under the exact text of the single read it replaces (PutReadAhead), and
  // every later read takes its own answer once (TakeReadAhead) instead of asking the server.
  // Outside a scope nothing is announced and nothing is kept.
  const std::vector<int64_t>& ReadAheadIds(const std::string& kind) const;
  void PutReadAhead(const std::string& sql, std::shared_ptr<const TClientDataSet> rows);
  bool TakeReadAhead(const std::string& sql, TClientDataSet& into);
  // True once per text within a scope: whether the fetch of that text is still to run.
  bool FirstReadAheadFetch(const std::string& sql);

  // Runs reads of one statement each in one round trip (with the kept writes and then `before`,
  // writes of one statement each, in front of them, and the announced reads behind); the query
  // at i holds the answer of reads[i]. Errors raise.
  std::vector<std::unique_ptr<TQuery>> OpenTogether(const std::vector<std::string>& reads,
                                                    const std::vector<std::string>& before = {});

  // A new query on this connection, owned by the caller.
  std::unique_ptr<TQuery> CreateQuery();

  // Query cache. While enabled, OpenCacheQuery hands out an already open cached query with the
  // same SQL text in place of `query`, or opens `query` and keeps it; cached queries refuse
  // close and FreeCacheQuery leaves them alone. Enabling nests: EnabelQueryCache(true) adds a
  // level, EnabelQueryCache(false) removes one; the cache empties when the last level goes.
  void OpenCacheQuery(std::shared_ptr<TQuery>& query);
  void FreeCacheQuery(std::shared_ptr<TQuery>& query);
  void CloseCacheQuery(std::shared_ptr<TQuery>& query);
  void EnabelQueryCache(bool on);
  void SetEnabelQueryCache(bool on) { EnabelQueryCache(on); }
  bool QueryCacheEnabled() const;
  // Program-wide permission for query caching (on by default).
  static void SetQueryCacheAllowed(bool allowed);

  // The largest value of `column` in `table` (among rows whose `related_column` equals
  // `related_value`, when a related column is given); 0 when none.
  int64_t maxindex(const std::string& table, const std::string& column, const std::string& related_column = "",
                   const Variant& related_value = Variant());
  // Joins the texts with "," (no trailing comma).
  static std::string CorrectSQL(const std::vector<std::string>& texts);
  // "cast(" field " as " type ")".
  static std::string AddCastToFields(const std::string& field, const std::string& type);

  // Schema helpers. DataType is the rest of a column definition and may carry NOT NULL,
  // defaults, a comment and an "after" clause.
  bool Add_Column(const std::string& FieldName, const std::string& TableName, const std::string& DataType);
  bool alter_Column(const std::string& FieldName, const std::string& TableName, const std::string& AlterStatement);
  bool Drop_Column(const std::string& FieldName, const std::string& TableName);
  void AddUpdateTbColumn(const std::string& FieldName, const std::string& TableName, const std::string& DataType,
                         bool EmptyFieldB4Alter, bool AlterColumnIFExits);
  bool CheckColumnIfExists(const std::string& FieldName, const std::string& TableName);
  bool CheckTableIfExists(const std::string& tbname, const std::string& ADbName = "");
  bool CheckUserIfExists(const std::string& AUser);
  bool CheckIfQueryHaveResult(const std::vector<std::string>& lines);
  bool AddIndex(const std::string& TblName, const std::string& FieldsName, const std::string& IndexPrifex,
                bool AIsUnique);
  bool AddFullTextIndex(const std::string& TblName, const std::string& FieldsName, const std::string& IndexPrifex);
  bool DropIndex(const std::string& TblName, const std::string& FieldsName, const std::string& IndexPrifex);
  bool DropTableIfExists(const std::string& tbname, const std::string& ADbName = "");
  int Get_Column_length(const std::string& FieldName, const std::string& TableName);
  std::string GetColumnType(const std::string& FieldName, const std::string& TableName);
  std::string GetCreateDataBase(const std::string& ADbName) const;
  // DROP DATABASE IF EXISTS, its triggers dropped one by one first: a drop the server ends
  // midway (a kill, a statement time bound) leaves the name files of the triggers of the tables
  // it dropped, and no later drop of that database can succeed ("Directory not empty"). A
  // trigger's own drop is whole or nothing, and also clears such a file an earlier drop left:
  // AlsoTriggers names triggers the database may have had (the program's own). The database is
  // dropped only once no trigger is left in it; else, and when the drop fails, raises. A trigger
  // file's copy the server left behind is cleared and the drop runs again; AlsoTables names
  // tables the database may have had, for a drop that an earlier one left without tables. False
  // when there was no such database.
  bool DropDatabase(const std::string& ADbName, const std::vector<std::string>& AlsoTriggers = {},
                    const std::vector<std::string>& AlsoTables = {});
  void GetTablesList(std::vector<std::string>& AList);

 private:
  void InstallHook();
  void RunAfterConnect(TMyConnection& c);
  void ChangeSettings(const ConnectionSettings& s);
  // Runs a script; raises. Used by the raising and the swallowing forms alike.
  void RunScript(const std::string& text);
  bool RunSwallowed(const std::string& text);

  std::unique_ptr<TMyConnection> owned_;
  TMyConnection* my_;
  std::string after_connect_;
  // NowServer state
  bool now_known_ = false;
  double server_offset_ = 0;  // server time minus computer time, in days
  TDateTime last_local_;
  std::chrono::steady_clock::time_point last_tick_;
  // query cache
  int cache_level_ = 0;
  std::map<std::string, std::shared_ptr<TQuery>> cache_;
};

}  // namespace quenda
