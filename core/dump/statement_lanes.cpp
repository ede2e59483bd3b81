#include "core/dump/statement_lanes.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/dump/growth_watch.h"

namespace quenda {

namespace {

// Bytes of statements queued (the running ones among them) that one more may not take past:
// what a restore holds besides its window. Some statements of the writer's size for every
// connection keep them all busy; a statement longer than what is left waits until the queue is
// empty, so that long statements are held one at a time.
constexpr std::size_t kQueueBytes = 16u << 20;

struct Queued {
  std::string sql, label;
};

// Runs `run`; an error of a labelled statement raises as its label and the server's message.
template <typename Run>
void Labelled(const std::string& label, Run run) {
  try {
    run();
  } catch (const EDatabaseError& e) {
    if (label.empty()) throw;
    throw EDatabaseError(e.ErrorCode(), label + ": " + ServerMessage(e));
  }
}

}  // namespace

struct TStatementLanes::Impl {
  struct Lane {
    std::unique_ptr<Tconnection> connection;
    std::deque<Queued> queue;
    std::size_t bytes = 0;
    std::size_t session_applied = 0;
    bool busy = false;
    std::thread thread;
  };

  Tconnection& main;
  const Options options;
  std::vector<std::unique_ptr<Lane>> lanes;
  std::map<std::string, Lane*> lane_of_table;
  std::size_t turn = 0;
  std::optional<TOneStatementPerQuery> one_statement;  // the main connection's

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> session;  // the session statements so far, in order
  std::size_t queued = 0;  // bytes of every lane's statements
  std::exception_ptr error;
  bool stopping = false;

  Impl(Tconnection& c, Options o) : main(c), options(std::move(o)) {
    if (options.watch) {
      main.get_my_connection()->Connect();
      options.watch->Watch(main.get_my_connection()->ServerThreadId());
    }
    if (options.one_statement_per_query) one_statement.emplace(*main.get_my_connection());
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

  // The next lane in turn; new lanes open until there are as many as the options allow.
  Lane& NextLane() {
    if (lanes.size() < static_cast<std::size_t>(std::max(options.lanes, 1))) {
      auto fresh = std::make_unique<Lane>();
      fresh->connection = std::make_unique<Tconnection>(options.settings);
      fresh->connection->SetAfterConnectCommand(options.after_connect);
      fresh->connection->get_my_connection()->SetMultiStatements(!options.one_statement_per_query);
      if (options.watch) {
        fresh->connection->get_my_connection()->Connect();
        options.watch->Watch(fresh->connection->get_my_connection()->ServerThreadId());
      }
      Lane* lane = fresh.get();
      lanes.push_back(std::move(fresh));
      lane->thread = std::thread([this, lane] { Work(*lane); });
      return *lane;
    }
    return *lanes[turn++ % lanes.size()];
  }

  void Work(Lane& lane) {
    TMyConnection& c = *lane.connection->get_my_connection();
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || !lane.queue.empty(); });
      if (stopping) return;
      Queued statement = std::move(lane.queue.front());
      lane.queue.pop_front();
      lane.busy = true;
      std::vector<std::string> settings(session.begin() + static_cast<std::ptrdiff_t>(lane.session_applied),
                                        session.end());
      lane.session_applied = session.size();
      lock.unlock();
      std::exception_ptr failed;
      try {
        for (const auto& s : settings) c.ExecuteStatement(s);
        Labelled(statement.label, [&] { c.ExecuteStatement(statement.sql); });
        if (options.watch) options.watch->Ran(c.AffectedRows(), statement.sql.size());
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      lane.bytes -= statement.sql.size();
      queued -= statement.sql.size();
      lane.busy = false;
      if (failed && !error) error = failed;
      if (failed) {
        queued -= lane.bytes;
        lane.bytes = 0;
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

  void Queue(Lane& lane, Queued statement) {
    const std::size_t size = statement.sql.size();
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return error || queued == 0 || queued + size <= kQueueBytes; });
    if (error) {
      lock.unlock();
      Raise();
    }
    lane.bytes += size;
    queued += size;
    lane.queue.push_back(std::move(statement));
    changed.notify_all();
  }

  void RunOnMain(const std::string& statement, const std::string& label = {}) {
    Barrier();
    Labelled(label, [&] { main.get_my_connection()->ExecuteStatement(statement); });
    if (options.watch) options.watch->Ran(main.get_my_connection()->AffectedRows());
  }
};

TStatementLanes::TStatementLanes(Tconnection& main, Options options)
    : impl_(std::make_unique<Impl>(main, std::move(options))) {}

TStatementLanes::~TStatementLanes() = default;

void TStatementLanes::Rows(const std::string& table, bool spread, std::string statement, std::string label) {
  Impl& d = *impl_;
  Impl::Lane* lane = nullptr;
  if (spread) {
    lane = &d.NextLane();
  } else if (auto it = d.lane_of_table.find(table); it != d.lane_of_table.end()) {
    lane = it->second;
  } else {
    lane = d.lane_of_table[table] = &d.NextLane();
  }
  d.Queue(*lane, {std::move(statement), std::move(label)});
}

void TStatementLanes::Serial(const std::string& statement, const std::string& label) {
  impl_->RunOnMain(statement, label);
}

void TStatementLanes::Session(std::string statement) {
  impl_->RunOnMain(statement);
  std::lock_guard lock(impl_->mutex);
  impl_->session.push_back(std::move(statement));
}

void TStatementLanes::Finish() { impl_->Barrier(); }

}  // namespace quenda
