// TParallelScript: runs the scripts of a restore with the rows of different tables on several
// connections. Statements "INSERT INTO `table` ..." go to a connection of their table, so that
// one table's rows keep their order, except for tables created in the script with a primary
// key and no other unique key, whose statements go to every connection in turn. SET and USE
// statements run on the caller's connection and are repeated on every other connection before
// its next statement; any other statement waits until every connection is idle and runs on the
// caller's connection, so that a table exists before its rows arrive and indexes or triggers
// come after them. After a transaction or lock statement, a temporary table or an executable
// comment (whose effect is not known) the rest runs on the caller's connection alone, as the
// whole script does inside the caller's transaction scope.
//
// With a growth watch, every connection's server session is watched and the rows each statement
// changed are counted (TGrowthWatch), which may end the script.
//
// The first failing statement raises, from Execute or Finish, once the other connections have
// stopped; statements of other tables that ran meanwhile stay executed. With one statement per
// query, every connection takes exactly the statements the script is cut into and the server
// refuses a statement that would carry another behind it (multi-statements off, restored on the
// caller's connection afterwards).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quenda {

class Tconnection;
class TGrowthWatch;

class TParallelScript {
 public:
  // connections: how many may run rows at once, the caller's not counted (at least 1).
  TParallelScript(Tconnection& connection, int connections, bool one_statement_per_query = false,
                  TGrowthWatch* watch = nullptr);
  ~TParallelScript();
  TParallelScript(const TParallelScript&) = delete;
  TParallelScript& operator=(const TParallelScript&) = delete;

  // Queues or runs the statements of one script; what was queued may still be running. The
  // statements numbered in `left_out` (from 1, as ForEachSqlStatement hands them, ascending)
  // are not run.
  void Execute(std::string_view script, const std::vector<std::size_t>& left_out = {});
  // Waits until everything queued ran; raises the first error.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenda
