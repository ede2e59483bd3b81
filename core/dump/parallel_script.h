// TParallelScript: runs the program's own dump scripts (a safety copy, a template) with the rows
// of different tables on several connections (TStatementLanes). Statements "INSERT INTO `table`
// ..." go to a connection of their table, except for tables created in the script with a
// primary key and no other unique key, whose statements go to every connection in turn. SET and
// USE statements run on the caller's connection and on every other connection before its next
// statement; any other statement waits until every connection is idle and runs on the caller's
// connection, so that a table exists before its rows arrive and indexes or triggers come after
// them. After a transaction or lock statement, a temporary table or an executable comment (whose
// effect is not known) the rest runs on the caller's connection alone, as the whole script does
// inside the caller's transaction scope.
//
// The first failing statement raises, from Execute or Finish, once the other connections have
// stopped; statements of other tables that ran meanwhile stay executed.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace quenda {

class Tconnection;
class TStatementLanes;

class TParallelScript {
 public:
  // connections: how many may run rows at once, the caller's not counted (at least 1).
  TParallelScript(Tconnection& connection, int connections);
  ~TParallelScript();
  TParallelScript(const TParallelScript&) = delete;
  TParallelScript& operator=(const TParallelScript&) = delete;

  // Queues or runs the statements of one script; what was queued may still be running.
  void Execute(std::string_view script);
  // Waits until everything queued ran; raises the first error.
  void Finish();

 private:
  void Run(std::string statement);

  Tconnection& main_;
  std::unique_ptr<TStatementLanes> lanes_;
  std::set<std::string> spread_;  // tables whose rows go to every connection in turn
  bool serial_ = false;
};

}  // namespace quenda
