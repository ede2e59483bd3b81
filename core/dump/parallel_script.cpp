#include "core/dump/parallel_script.h"

#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/dump/growth_watch.h"

namespace quenda {

namespace {

// Bytes of statements queued for one connection before the reader of the script waits.
constexpr std::size_t kQueueBytes = 64u << 20;

enum class StatementKind { kRows, kSession, kSerial, kOther };

bool StartsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return s.size() == word.size() || !std::isalnum(static_cast<unsigned char>(s[word.size()]));
}

std::string LowerPrefix(std::string_view s, std::size_t n) {
  std::string lower;
  for (char c : s.substr(0, n)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The statement's kind; for rows, the table they go to (as written, quotes included).
StatementKind Classify(std::string_view s, std::string& table) {
  if (s.starts_with("/*")) return StatementKind::kSerial;
  // a temporary table lives on the caller's connection only
  if (StartsWithWord(s, "create") && LowerPrefix(s, 40).find("temporary") != std::string::npos)
    return StatementKind::kSerial;
  if (StartsWithWord(s, "insert")) {
    s.remove_prefix(6);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    if (!StartsWithWord(s, "into")) return StatementKind::kOther;
    s.remove_prefix(4);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    if (s.empty() || s.front() != '`') return StatementKind::kOther;
    std::size_t end = s.find('`', 1);
    while (end != std::string_view::npos && end + 1 < s.size() && s[end + 1] == '`') end = s.find('`', end + 2);
    if (end == std::string_view::npos) return StatementKind::kOther;
    table = std::string(s.substr(0, end + 1));
    return StatementKind::kRows;
  }
  for (std::string_view w : {"start", "begin", "commit", "rollback", "lock", "unlock", "xa", "savepoint", "release"})
    if (StartsWithWord(s, w)) return StatementKind::kSerial;
  if (StartsWithWord(s, "set"))
    return LowerPrefix(s, 64).find("autocommit") != std::string::npos ? StatementKind::kSerial : StatementKind::kSession;
  return StartsWithWord(s, "use") ? StatementKind::kSession : StatementKind::kOther;
}

// "CREATE TABLE `name` ..." of a table whose rows may go in on several connections at once: a
// primary key orders its rows whatever order they come in, and without other unique keys
// concurrent inserts take no locks that could deadlock. Gives the quoted name, else "".
std::string SplittableTable(std::string_view s) {
  if (!StartsWithWord(s, "create")) return {};
  std::string lower = LowerPrefix(s, s.size());
  std::size_t at = lower.find("table");
  std::size_t quote = lower.find('`', at);
  if (at == std::string::npos || lower.compare(0, at, "create ") != 0 || quote == std::string::npos) return {};
  std::size_t end = lower.find('`', quote + 1);
  if (end == std::string::npos || lower.find("primary key") == std::string::npos ||
      lower.find("unique") != std::string::npos)
    return {};
  return std::string(s.substr(quote, end - quote + 1));
}

}  // namespace

struct TParallelScript::Impl {
  struct Lane {
    std::unique_ptr<Tconnection> connection;
    std::deque<std::string> queue;
    std::size_t bytes = 0;
    std::size_t session_applied = 0;
    bool busy = false;
    std::thread thread;
  };

  Tconnection& main;
  const std::size_t max_lanes;
  const bool single;  // one statement per query
  TGrowthWatch* const watch;
  ConnectionSettings lane_settings;
  std::vector<std::unique_ptr<Lane>> lanes;
  std::map<std::string, Lane*> lane_of_table;
  std::set<std::string> splittable;  // tables whose rows go to every lane in turn
  std::size_t turn = 0;
  bool serial = false;
  std::optional<TOneStatementPerQuery> one_statement;  // the caller's connection while `single`

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> session;  // SET and USE statements so far, in order
  std::exception_ptr error;
  bool stopping = false;

  Impl(Tconnection& c, int connections, bool one_statement_per_query, TGrowthWatch* w)
      : main(c),
        max_lanes(static_cast<std::size_t>(std::max(connections, 1))),
        single(one_statement_per_query),
        watch(w) {
    serial = connections < 1 || main.get_my_connection()->Transaction().depth > 0;
    if (watch) {
      main.get_my_connection()->Connect();
      watch->Watch(main.get_my_connection()->ServerThreadId());
    }
    lane_settings = main.Settings();
    if (!serial) lane_settings.database = main.RunSelect("SELECT DATABASE()", "").AsString();
    if (single) one_statement.emplace(*main.get_my_connection());
  }

  ~Impl() { Stop(); }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (auto& l : lanes)
      if (l->thread.joinable()) l->thread.join();
  }

  // The next lane in turn; new lanes open until there are max_lanes.
  Lane& NextLane() {
    if (lanes.size() < max_lanes) {
      auto fresh = std::make_unique<Lane>();
      fresh->connection = std::make_unique<Tconnection>(lane_settings);
      fresh->connection->SetAfterConnectCommand(main.AfterConnectCommand());
      fresh->connection->get_my_connection()->SetMultiStatements(!single);
      if (watch) {
        fresh->connection->get_my_connection()->Connect();
        watch->Watch(fresh->connection->get_my_connection()->ServerThreadId());
      }
      Lane* lane = fresh.get();
      lanes.push_back(std::move(fresh));
      lane->thread = std::thread([this, lane] { Work(*lane); });
      return *lane;
    }
    return *lanes[turn++ % lanes.size()];
  }

  Lane& LaneFor(const std::string& table) {
    if (splittable.count(table)) return NextLane();
    if (auto it = lane_of_table.find(table); it != lane_of_table.end()) return *it->second;
    return *(lane_of_table[table] = &NextLane());
  }

  void Work(Lane& lane) {
    TMyConnection& c = *lane.connection->get_my_connection();
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || !lane.queue.empty(); });
      if (stopping) return;
      std::string statement = std::move(lane.queue.front());
      lane.queue.pop_front();
      lane.busy = true;
      std::vector<std::string> settings(session.begin() + static_cast<std::ptrdiff_t>(lane.session_applied),
                                        session.end());
      lane.session_applied = session.size();
      lock.unlock();
      std::exception_ptr failed;
      try {
        for (const auto& s : settings) c.ExecuteStatement(s);
        c.ExecuteStatement(statement);
        if (watch) watch->Ran(c.AffectedRows(), statement.size());
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      lane.bytes -= statement.size();
      lane.busy = false;
      if (failed && !error) error = failed;
      if (failed) {
        for (auto& q : lane.queue) lane.bytes -= q.size();
        lane.queue.clear();
      }
      changed.notify_all();
    }
  }

  [[noreturn]] void Raise() {
    std::exception_ptr e = error;
    Stop();
    try {
      std::rethrow_exception(e);
    } catch (const EDatabaseError& d) {
      throw main.get_my_connection()->Report(d);
    }
  }

  // Waits until every lane is idle; raises the first error of a lane.
  void Barrier() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] {
      if (error) return true;
      for (auto& l : lanes)
        if (l->busy || !l->queue.empty()) return false;
      return true;
    });
    if (error) {
      lock.unlock();
      Raise();
    }
  }

  void Queue(Lane& lane, std::string statement) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return error || lane.bytes < kQueueBytes; });
    if (error) {
      lock.unlock();
      Raise();
    }
    lane.bytes += statement.size();
    lane.queue.push_back(std::move(statement));
    changed.notify_all();
  }

  void Run(std::string statement) {
    std::string table;
    StatementKind kind = serial ? StatementKind::kOther : Classify(statement, table);
    if (kind == StatementKind::kRows) return Queue(LaneFor(table), std::move(statement));
    Barrier();
    if (kind == StatementKind::kSerial) serial = true;
    main.get_my_connection()->ExecuteStatement(statement);
    if (watch) watch->Ran(main.get_my_connection()->AffectedRows());
    if (std::string name = SplittableTable(statement); !name.empty()) splittable.insert(std::move(name));
    if (kind == StatementKind::kSession) {
      std::lock_guard lock(mutex);
      session.push_back(std::move(statement));
    }
  }
};

TParallelScript::TParallelScript(Tconnection& connection, int connections, bool one_statement_per_query,
                                 TGrowthWatch* watch)
    : impl_(std::make_unique<Impl>(connection, connections, one_statement_per_query, watch)) {}

TParallelScript::~TParallelScript() = default;

void TParallelScript::Execute(std::string_view script, const std::vector<std::size_t>& left_out) {
  std::size_t number = 0;
  auto skip = left_out.begin();
  ForEachSqlStatement(script, [&](std::string_view statement) {
    ++number;
    if (skip != left_out.end() && *skip == number) {
      ++skip;
      return true;
    }
    impl_->Run(std::string(statement));
    return true;
  });
}

void TParallelScript::Finish() { impl_->Barrier(); }

}  // namespace quenda
