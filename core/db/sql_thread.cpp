#include "core/db/sql_thread.h"

#include <cstdio>
#include <stdexcept>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "common/main_thread.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"

namespace quenda {

struct SqlThreadWorker {
  static void Open(TQuery& query, const std::string& sql) { TSQLThread::OpenQuery(query, sql); }
};

namespace {

using namespace std::chrono_literals;

struct ThreadState {
  std::string name;
  ConnectionSettings settings;
  std::atomic<unsigned long> server_id{0};
  std::atomic<bool> executing{false};  // the statement was sent
  std::atomic<bool> executed{false};   // the statement returned
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
};
using StatePtr = std::shared_ptr<ThreadState>;

// Every running thread, and the newest one of each name.
class Registry {
 public:
  ~Registry() {
    std::set<StatePtr> running;
    {
      std::lock_guard lock(mutex_);
      running = running_;
    }
    for (const StatePtr& st : running) Cancel(st, true);
    WaitForAll();
  }

  // Registers a new thread; returns the older thread of the same name, if any runs.
  StatePtr Add(const StatePtr& st) {
    std::lock_guard lock(mutex_);
    running_.insert(st);
    if (st->name.empty()) return nullptr;
    StatePtr old = newest_[st->name];
    newest_[st->name] = st;
    return old && !old->finished ? old : nullptr;
  }
  void Remove(const StatePtr& st) {
    std::lock_guard lock(mutex_);
    st->finished = true;
    running_.erase(st);
    auto it = newest_.find(st->name);
    if (it != newest_.end() && it->second == st) newest_.erase(it);
    cv_.notify_all();
  }
  bool IsNewest(const StatePtr& st) {
    if (st->name.empty()) return true;
    std::lock_guard lock(mutex_);
    auto it = newest_.find(st->name);
    return it != newest_.end() && it->second == st;
  }
  StatePtr Newest(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = newest_.find(name);
    return it == newest_.end() ? nullptr : it->second;
  }
  void WaitFinished(const StatePtr& st) {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return st->finished.load(); });
  }
  void WaitForAll() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return running_.empty(); });
  }

  // Marks the thread cancelled; with `kill` sends "kill query" for its running statement
  // from a connection of its own.
  static void Cancel(const StatePtr& st, bool kill) {
    st->cancelled = true;
    if (!kill || !st->executing || st->executed || st->server_id == 0) return;
    try {
      Tconnection killer(st->settings);
      SendKill(killer, st);
    } catch (const std::exception&) {
      // The statement ends on its own; its result is dropped all the same.
    }
  }
  static void SendKill(Tconnection& via, const StatePtr& st) {
    via.RunCommand("kill query " + std::to_string(st->server_id.load()) + ";");
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::set<StatePtr> running_;
  std::map<std::string, StatePtr> newest_;
};

Registry& Threads() {
  static Registry registry;
  return registry;
}

// Runs `work` on the main thread and waits for it, unless the thread is cancelled or its owner
// goes meanwhile: a main thread waiting for every worker (at exit) runs no queued work.
void RunSynced(const StatePtr& st, std::function<void()> work, const std::shared_ptr<std::atomic<bool>>& alive) {
  struct Done {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  auto done = std::make_shared<Done>();
  MainThreadQueue* queue = GetMainThreadQueue();
  if (!queue) return;  // checked when the thread was asked for; removed since
  queue->Post([work = std::move(work), done] {
    work();
    std::lock_guard lock(done->m);
    done->done = true;
    done->cv.notify_all();
  });
  std::unique_lock lock(done->m);
  while (!done->cv.wait_for(lock, 50ms, [&] { return done->done; }))
    if (st->cancelled || (alive && !alive->load())) return;
}

// Cancels an older thread of the same name: kills its statement, and kills again while it
// has not returned for a short while, since a kill that reaches the server before the
// statement does nothing. Gives up after a second; the older result is dropped anyway.
void KillOlder(Tconnection& conn, const StatePtr& old) {
  old->cancelled = true;
  for (int i = 0; i < 100 && !old->finished && !old->executed; ++i) {
    if (i % 20 == 0 && old->executing && old->server_id) Registry::SendKill(conn, old);
    std::this_thread::sleep_for(10ms);
  }
}

void Work(const StatePtr& st, const StatePtr& older, TSQLThread::Request r) {
  auto owner_alive = [&] { return !r.owner_alive || r.owner_alive->load(); };
  // The owner is asked on the worker first, and once more on the main thread, where it lives.
  // A procedure that raises must not end the process (nothing above a worker, or above a task
  // of the main-thread queue, could catch it): its error is reported and the thread goes on.
  auto deliver = [&](std::function<void()> f) {
    if (!owner_alive()) return;
    auto guarded = [f = std::move(f), alive = r.owner_alive, name = r.name] {
      if (alive && !alive->load()) return;
      try {
        f();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "background query %s: procedure failed: %s\n", name.c_str(), e.what());
      } catch (...) {
        std::fprintf(stderr, "background query %s: procedure failed\n", name.c_str());
      }
    };
    if (r.synced) RunSynced(st, std::move(guarded), r.owner_alive);
    else guarded();
  };
  std::shared_ptr<Tconnection> conn;
  std::shared_ptr<TQuery> query;
  bool ok = false;
  try {
    conn = std::make_shared<Tconnection>(r.settings);
    conn->SetAfterConnectCommand(r.after_connect);
    conn->Connect();
    st->server_id = conn->get_my_connection()->ServerThreadId();
    if (older) KillOlder(*conn, older);
    if (Threads().IsNewest(st) && !st->cancelled) {
      query = std::make_shared<TQuery>(conn.get());
      query->SQL().SetText(r.sql);
      st->executing = true;
      if (Threads().IsNewest(st)) SqlThreadWorker::Open(*query, r.sql);
      st->executed = true;
      ok = query->Active();
    }
  } catch (const std::exception&) {
    ok = false;  // an error of the statement ends the thread without a result
  }
  st->executed = true;
  if (ok && r.proc && Threads().IsNewest(st) && !st->cancelled) {
    deliver([proc = r.proc, query, conn, st, param = r.param] {
      if (!st->cancelled && Threads().IsNewest(st)) proc(*query, param);
    });
  }
  if (r.end_proc) deliver([end = r.end_proc, param = r.param] { end(param); });
  query.reset();
  conn.reset();
}

}  // namespace

void TSQLThread::Start(Request request) {
  if (request.synced && !GetMainThreadQueue())
    throw std::logic_error("a synced background query needs an installed main-thread queue");
  auto st = std::make_shared<ThreadState>();
  st->name = request.name;
  st->settings = request.settings;
  StatePtr older = Threads().Add(st);
  std::thread([st, older, r = std::move(request)]() mutable {
    Work(st, older, std::move(r));
    Threads().Remove(st);
  }).detach();
}

bool TSQLThread::KillThread(const std::string& ThreadName, bool KillQuery) {
  StatePtr st = Threads().Newest(ThreadName);
  if (!st) return false;
  Registry::Cancel(st, KillQuery);
  if (KillQuery) Threads().WaitFinished(st);
  return true;
}

bool TSQLThread::ThreadSQLExecuted(const std::string& ThreadName) {
  StatePtr st = Threads().Newest(ThreadName);
  return st && st->executed;
}

void TSQLThread::WaitForAll() { Threads().WaitForAll(); }

}  // namespace quenda
