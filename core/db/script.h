// Scripts of many statements. The splitter cuts a text at the delimiter (";" by default)
// outside quotes ('...', "...", `...`) and comments (-- , #, /* */), and follows DELIMITER
// lines, so that stored routines whose bodies hold ";" can be created from one text. The
// statements keep their comments (executable /*! */ comments reach the server unchanged);
// statements that hold nothing but blanks and comments are dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/sql_lines.h"

namespace quenda {

class TMyConnection;

std::vector<std::string> SplitSqlScript(std::string_view script);
// The same statements, handed to `statement` in order without copying them; it answers false
// to stop.
void ForEachSqlStatement(std::string_view script, const std::function<bool(std::string_view)>& statement);

// Runs a script on a connection. By default its statements travel several to a round trip
// and the first error stops the script and raises; with an error handler they run one by
// one, and the handler may answer true to skip the failing statement and go on.
class TSqlScript {
 public:
  explicit TSqlScript(TMyConnection& connection) : connection_(connection) {}

  SqlLines& SQL() { return sql_; }
  void SetOnError(std::function<bool(const EDatabaseError& error, const std::string& statement)> handler) {
    on_error_ = std::move(handler);
  }
  void Execute();
  // Runs `text` the same way without touching SQL().
  void Execute(std::string_view text);

 private:
  TMyConnection& connection_;
  SqlLines sql_;
  std::function<bool(const EDatabaseError&, const std::string&)> on_error_;
};

}  // namespace quenda
