// TSQLThread: a named background query. It opens a connection of its own (same settings and
// after-connect command as the query it came from), runs a copy of the SQL there and hands
// its own opened query to the caller's procedure.
//
// Names: when a thread with a non-empty name starts, it becomes the newest of that name and
// sends "kill query <id>;" for the running statement of an older thread of the same name; a
// thread that is no longer the newest when its statement returns drops its result (its
// AProc does not run, its AEndProc does). A thread without a name always delivers and
// cancels nothing. An error of the statement ends the thread without a result (only AEndProc).
// A procedure that raises is reported on standard error; the thread still runs AEndProc.
// With `synced` both procedures run through the main-thread queue (common/main_thread.h)
// and the worker waits for them; otherwise they run on the worker. The thread frees its query
// and connection when it ends.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/db/connection_settings.h"
#include "core/db/query.h"

namespace quenda {

class TSQLThread {
 public:
  struct Request {
    ConnectionSettings settings;
    std::string after_connect;
    std::string name;
    std::string sql;
    TQuery::AfterOpenProc proc;
    TQuery::EndProc end_proc;
    std::string param;
    bool synced = false;
    // While it holds true, the query that asked for the thread still exists.
    std::shared_ptr<std::atomic<bool>> owner_alive;
  };

  // Starts the thread and returns at once. A synced request needs an installed main-thread
  // queue (std::logic_error otherwise).
  static void Start(Request request);

  // Finds the newest thread named ThreadName. KillQuery: cancels its statement on the server
  // and waits until the thread ends; otherwise only marks it cancelled (its result is
  // dropped). False when no such thread runs.
  static bool KillThread(const std::string& ThreadName, bool KillQuery);
  // True when the newest thread named ThreadName has finished its statement (its rows are
  // being delivered); false when none runs or it is still executing.
  static bool ThreadSQLExecuted(const std::string& ThreadName);
  // Waits until every background query has ended; for program exit and tests.
  static void WaitForAll();

 private:
  friend struct SqlThreadWorker;
  static void OpenQuery(TQuery& query, const std::string& sql) { query.OpenSql(sql); }
};

}  // namespace quenda
