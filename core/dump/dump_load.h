// TDumpLoader: puts what TDumpParser read of a dump into one database as statements of our own
// (dump_build.h), on connections of its own, the rows of different tables at once
// (TStatementLanes). The caller's connections are not touched.
//
// Its connections run in a session that the program sets and no file changes, also when they
// connect again: the program's sql_mode with NO_AUTO_VALUE_ON_ZERO (a zero in an AUTO_INCREMENT
// column stays zero), autocommit on, foreign key checks off (a table may come before those it
// refers to), lock waits of a few seconds and never past the restore's deadline, one statement
// per query, and on MariaDB a time bound on every statement (MySQL 8.0 bounds reads only; there
// the growth watch ends a statement past its bound). The parser's sessions (the character set of
// the texts, the time zone of TIMESTAMP values) are set by statements of ours before the
// statements that follow them. A statement that fails raises EDatabaseError naming its stream
// (SetStream) and its number there, and the server's message.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/db/connection_settings.h"
#include "core/dump/dump_parse.h"

namespace quenda {

class Tconnection;
class TGrowthWatch;
class TStatementLanes;

class TDumpLoader {
 public:
  // `settings`: the account and database of the connections; `connections`: how many may run
  // rows at once, besides the one that runs everything else; `statement`: how long one statement
  // may run on MariaDB.
  // `deadline`: when the restore must have ended, if it must.
  TDumpLoader(const ConnectionSettings& settings, int connections, std::chrono::seconds statement,
              TGrowthWatch* watch = nullptr,
              std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  ~TDumpLoader();
  TDumpLoader(const TDumpLoader&) = delete;
  TDumpLoader& operator=(const TDumpLoader&) = delete;

  // How the statements that follow are named in an error: `stream "Dump Stream"`, say.
  void SetStream(std::string stream) { stream_ = std::move(stream); }
  // Queues or runs one statement; `sessions`: the parser's. Errors raise here or from Finish.
  void Run(TDumpStatement&& statement, const std::vector<TDumpSession>& sessions);
  void Finish();

 private:
  std::string Label(const TDumpStatement& statement) const;

  std::unique_ptr<Tconnection> main_;
  std::unique_ptr<TStatementLanes> lanes_;
  std::set<std::string> spread_;  // tables whose rows go to every connection in turn, lower case
  std::size_t session_ = 0;
  std::string charset_, time_zone_;  // the connections' own
  std::string stream_;
};

}  // namespace quenda
