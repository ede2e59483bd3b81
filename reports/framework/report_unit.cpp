/*
 * Keeps the routines of each report id in one process-wide registry and supplies what a run needs
 * while it moves between threads. Units register first, and the dispatcher then looks them up by
 * id. During a run, TReportRunState passes on one error at most and tells whether a newer run has
 * started, RunOnCallerThread hands single steps from a worker to the main-thread queue, and
 * EntryCallback chains a unit's fill step to the dispatcher's procedure.
 */
#include "reports/framework/report_unit.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>

#include "common/main_thread.h"

namespace quenda {

namespace {

struct UnitRegistry {
  std::mutex mutex;
  std::map<int, TReportUnit> units;
};

// The registry is built on first use, so units may register from static initialisers in whatever
// order these run.
UnitRegistry& Units() {
  static UnitRegistry registry;
  return registry;
}

}  // namespace

TReportRunState::TReportRunState(int repid, TReportErrorPro onError, std::shared_ptr<std::atomic<int>> latest,
                                 std::shared_ptr<std::atomic<bool>> async, bool nested)
    : repid_(repid), on_error_(std::move(onError)), latest_(std::move(latest)), async_(std::move(async)) {
  // With the counter at 4, a new run makes it 5 and takes 5, and a run nested in it also takes 5.
  // The next run makes it 6, and both then count as superseded. Without a counter a run is never
  // superseded.
  if (latest_) number_ = nested ? latest_->load() : ++*latest_;
  if (!async_) async_ = std::make_shared<std::atomic<bool>>(false);
}

void TReportRunState::Error(int code, const std::string& message) {
  // The atomic exchange lets one call through even when the caller's thread and a worker report
  // together.
  if (reported_.exchange(true)) return;
  if (on_error_) on_error_(code, message);
}

void RegisterReportUnit(int repid, TReportUnit unit) {
  UnitRegistry& r = Units();
  std::lock_guard lock(r.mutex);
  // Replacing a unit assigns into the same map entry, so pointers already handed out see the new
  // routines, without the lock.
  r.units[repid] = std::move(unit);
}

const TReportUnit* FindReportUnit(int repid) {
  UnitRegistry& r = Units();
  std::lock_guard lock(r.mutex);
  auto it = r.units.find(repid);
  // Entries are never erased, so the pointer stays valid after the lock is released.
  return it == r.units.end() ? nullptr : &it->second;
}

void RegisterReportUnit(int repid, void (*run)(TReportRun& run), TPlainHeaderPro header, TPlainFormPro form) {
  // RtdParams stays empty, so a report registered this way counts as one that cannot be saved.
  TReportUnit unit;
  unit.Do = run;
  unit.ColumnHeader = [header](Tu_session& s, boost::json::object& columns, TJsonHelper& json, const TReportCall&) {
    header(s, columns, json);
  };
  unit.ParamSearch = [form](Tu_session& s, TJsonHelper& json, const TReportCall&) { form(s, json); };
  RegisterReportUnit(repid, std::move(unit));
}

void RunOnCallerThread(bool threaded, std::function<void()> step, std::function<bool()> abandoned) {
  if (!threaded) {
    step();
    return;
  }
  MainThreadQueue* queue = GetMainThreadQueue();
  if (!queue) throw std::logic_error("a threaded report step for the caller's thread needs a main-thread queue");
  struct Handover {
    std::mutex m;
    std::condition_variable cv;
    bool started = false, done = false, dropped = false;
    std::exception_ptr error;
  };
  // Shared ownership keeps the handover alive for the posted step after the worker has given up
  // and left.
  auto h = std::make_shared<Handover>();
  queue->Post([h, step = std::move(step)] {
    {
      std::lock_guard lock(h->m);
      if (h->dropped) return;  // the worker gave the run up: the caller's objects may be gone
      h->started = true;
    }
    std::exception_ptr error;
    // The step runs without the lock, so the worker can go on with its timed waits; the exception
    // is kept for the worker and does not reach the main loop.
    try {
      step();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(h->m);
    h->error = error;
    h->done = true;
    h->cv.notify_all();
  });
  // The step uses the caller's objects, which the caller keeps until the run ends: the worker
  // waits for it, unless the run is given up before the step has started.
  std::unique_lock lock(h->m);
  while (!h->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return h->done; })) {
    // `abandoned` is asked with the mutex held, so the step cannot start between the answer and
    // the drop. Once started, a step is waited for to its end, even if the run is superseded.
    if (!h->started && abandoned && abandoned()) {
      h->dropped = true;
      throw std::runtime_error("the report run was given up");
    }
  }
  if (h->error) std::rethrow_exception(h->error);
}

bool CallerThreadReachable() { return GetMainThreadQueue() != nullptr; }

TAfterExecutePro EntryCallback(const TReportRun& run, TFillPro fill) {
  // Captures copies of the pointer and procedures, not the run itself, so the callback may outlive
  // `run`; the object behind `res` must still exist when it fires.
  return [res = run.res, fill = std::move(fill), next = run.Open.AAfterExecutePro](TQuery& qry,
                                                                                    const std::string& text) {
    if (res && fill) fill(qry, *res);
    if (next) next(qry, text);
  };
}

}  // namespace quenda
