/*
 * Runs parsed statements on a main connection and lanes beside it. The constructor asks the server
 * for its kind, character set and time zone, then gives the main connection and the lanes the same
 * setup. Run switches the session when a statement needs another, queues rows by table and passes
 * everything else to Serial; a CREATE TABLE decides how later rows of that table are spread.
 * Finish must follow the last Run, since errors may come out only there.
 */
#include "core/dump/dump_load.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/session_mode.h"
#include "core/dump/dump_build.h"
#include "core/dump/growth_watch.h"
#include "core/dump/statement_lanes.h"

namespace quenda {

namespace dump_load {

// Seconds a statement of a restore may wait for a lock.
constexpr int kLockWaitSeconds = 5;

std::string LowerName(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// Takes lower case only, so LowerName comes first; the name later goes into SET NAMES unquoted.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace dump_load

TDumpLoader::TDumpLoader(const ConnectionSettings& settings, int connections, std::chrono::seconds statement,
                         TGrowthWatch* watch, std::optional<std::chrono::steady_clock::time_point> deadline) {
  const std::string mode = kSessionSqlMode;  // "SET SESSION sql_mode='...'"
  // The closing quote is cut off and put back after the added mode: sql_mode='A' becomes
  // sql_mode='A,NO_AUTO_VALUE_ON_ZERO'.
  std::string setup = mode.substr(0, mode.size() - 1) + ",NO_AUTO_VALUE_ON_ZERO', autocommit = 1, "
                      "foreign_key_checks = 0, " + LockWaits(dump_load::kLockWaitSeconds, deadline);
  main_ = std::make_unique<Tconnection>(settings);
  main_->get_my_connection()->SetMultiStatements(false);
  // MySQL has no max_statement_time and would refuse the whole SET.
  if (main_->RunSelect("SELECT VERSION()", "").AsString().find("MariaDB") != std::string::npos)
    setup += ", max_statement_time = " + std::to_string(statement.count());
  charset_ = dump_load::LowerName(main_->RunSelect("SELECT @@SESSION.character_set_client", "").AsString());
  if (!dump_load::PlainName(charset_))
    throw EDatabaseError(0, "the server names its character set otherwise than plainly");
  time_zone_ = main_->RunSelect("SELECT @@SESSION.time_zone", "").AsString();
  main_->SetAfterConnectCommand(setup);  // now, and after every connect
  TStatementLanes::Options options;
  options.lanes = connections;
  options.settings = settings;
  options.after_connect = setup;
  options.one_statement_per_query = true;
  options.watch = watch;
  lanes_ = std::make_unique<TStatementLanes>(*main_, std::move(options));
}

TDumpLoader::~TDumpLoader() = default;

void TDumpLoader::Run(TDumpStatement&& statement, const std::vector<TDumpSession>& sessions) {
  if (statement.session != session_) {
    const TDumpSession& s = sessions.at(statement.session);
    // Both are set each time, as an earlier session may have changed either; an empty one falls
    // back to the connection's own.
    lanes_->Session("SET NAMES " + (s.charset.empty() ? charset_ : s.charset) +
                    ", time_zone = " + SqlQuotedStr(s.time_zone.empty() ? time_zone_ : s.time_zone));
    session_ = statement.session;
  }
  if (auto* rows = std::get_if<TDumpRows>(&statement.what)) {
    std::string table = dump_load::LowerName(rows->table);
    const bool spread = spread_.count(table) > 0;
    // The table name was copied beforehand, as the rows are moved from here; Label reads only the
    // statement's number, which the move leaves alone.
    lanes_->Rows(table, spread, DumpRowsSql(std::move(*rows)), Label(statement));
    return;
  }
  lanes_->Serial(DumpStatementSql(statement), Label(statement));
  if (const auto* table = std::get_if<TDumpTable>(&statement.what)) {
    // Creating a table again replaces the earlier choice; a table this loader did not create is
    // not spread.
    if (table->Spreadable()) spread_.insert(dump_load::LowerName(table->name));
    else spread_.erase(dump_load::LowerName(table->name));
  }
}

std::string TDumpLoader::Label(const TDumpStatement& statement) const {
  return (stream_.empty() ? "" : stream_ + ", ") + "statement " + std::to_string(statement.number);
}

void TDumpLoader::Finish() { lanes_->Finish(); }

}  // namespace quenda
