// AgentLoop: the thread that owns the agent's state (the GUI thread in the program). Other
// threads, such as the MQTT library's, hand work to it with Post; timers run on it too.
// SimpleLoop is a plain implementation for tests and benchmarks, run by the thread that calls
// RunUntil.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace quenda {

class AgentLoop {
 public:
  using Task = std::function<void()>;
  virtual ~AgentLoop() = default;
  // Both may be called from any thread.
  virtual void Post(Task task) = 0;
  virtual void PostDelayed(int milliseconds, Task task) = 0;
};

class SimpleLoop : public AgentLoop {
 public:
  void Post(Task task) override { PostDelayed(0, std::move(task)); }
  void PostDelayed(int milliseconds, Task task) override;
  // Runs tasks until `done` is true (checked between tasks and every 10 ms) or the time-out;
  // true when done.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Runs tasks for the given time.
  void RunFor(std::chrono::milliseconds time) {
    RunUntil([] { return false; }, time);
  }

 private:
  struct Timed {
    std::chrono::steady_clock::time_point due;
    unsigned long seq;
    Task task;
  };
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Timed> tasks_;  // a heap, earliest first
  unsigned long seq_ = 0;
};

}  // namespace quenda
