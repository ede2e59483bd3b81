// TStatementLanes: runs the statements of a restore on a main connection and on up to N more,
// the rows of different tables at once. Rows go to a connection of their table, so that one
// table's rows keep their order, or, spread, to every connection in turn. Any other statement
// waits until every connection is idle and runs on the main connection, so that a table exists
// before its rows arrive. A session statement runs the same way and, on every other connection,
// before that connection's next statement.
//
// With a growth watch, every connection's server session is watched and the rows each statement
// changed are counted (TGrowthWatch), which may end the run.
//
// The first failing statement raises, from the call that queues or runs one or from Finish,
// once the other connections have stopped; statements of other tables that ran meanwhile stay
// executed. A statement given a label raises as the label and the server's message, without its
// text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/db/connection_settings.h"

namespace quenda {

class Tconnection;
class TGrowthWatch;

class TStatementLanes {
 public:
  struct Options {
    int lanes = 1;                   // connections besides the main one (at least 1)
    ConnectionSettings settings;     // of the other connections
    std::string after_connect;       // their after-connect command
    bool one_statement_per_query = false;  // a connection's server refuses a text of two
    TGrowthWatch* watch = nullptr;
  };

  TStatementLanes(Tconnection& main, Options options);
  ~TStatementLanes();
  TStatementLanes(const TStatementLanes&) = delete;
  TStatementLanes& operator=(const TStatementLanes&) = delete;

  // `table`: a key of the table the rows go to; `label`: what names the statement in its error.
  void Rows(const std::string& table, bool spread, std::string statement, std::string label = {});
  void Serial(const std::string& statement, const std::string& label = {});
  void Session(std::string statement);
  // Waits until everything queued ran; raises the first error.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenda
