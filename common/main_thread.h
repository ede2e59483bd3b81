// The main-thread queue: work that must run on the program's main thread (widgets, session
// objects, delayed calls) is posted here from any thread. The programs bind it to their event
// loop; tests and tools without one use SimpleMainLoop and drain it themselves. Tasks run in
// the order of their due time, and tasks due at the same time in the order they were posted.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace quenda {

class MainThreadQueue {
 public:
  virtual ~MainThreadQueue() = default;
  // Runs `task` on the main thread once, no sooner than `delay` from now. Thread-safe.
  virtual void Post(std::function<void()> task, std::chrono::milliseconds delay = {}) = 0;
};

// The queue of this process; null until a program or test installs one.
void SetMainThreadQueue(MainThreadQueue* queue);
MainThreadQueue* GetMainThreadQueue();

// Runs `method` once after `delay_ms` milliseconds on the main thread. Throws std::logic_error
// when no main-thread queue is installed.
void CallAfterDelay(int delay_ms, std::function<void()> method);

// A main-thread queue drained by the thread that calls its Run methods.
class SimpleMainLoop : public MainThreadQueue {
 public:
  void Post(std::function<void()> task, std::chrono::milliseconds delay = {}) override;
  // Runs the tasks that are due now; returns how many ran.
  size_t RunPending();
  // Runs tasks as they come due until `done` holds (checked after each task) or the time is
  // up; returns whether `done` held.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  using Clock = std::chrono::steady_clock;
  using Key = std::pair<Clock::time_point, uint64_t>;
  bool TakeDue(Clock::time_point now, std::function<void()>& task);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<Key, std::function<void()>> tasks_;
  uint64_t next_seq_ = 0;
};

}  // namespace quenda
