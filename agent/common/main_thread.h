// MainThreadQueue: the one way work reaches the main thread. Worker threads post closures;
// the program's main loop runs them in posting order. The GUI programs bind it to their event
// loop; tests and hosts without a GUI use LoopQueue and pump it themselves.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quenda {

class MainThreadQueue {
 public:
  virtual ~MainThreadQueue() = default;
  // Thread-safe; the closure runs later on the main thread.
  virtual void post(std::function<void()> work) = 0;
};

// A plain queue pumped by whoever owns the main thread.
class LoopQueue : public MainThreadQueue {
 public:
  void post(std::function<void()> work) override;
  // Runs every closure posted so far, and those they post; returns how many ran.
  size_t RunPending();
  // Runs closures as they arrive until `done` holds or the timeout passes; returns `done()`.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> work_;
};

// The process's queue. Until a program installs its own, a process-wide LoopQueue serves.
MainThreadQueue& GetMainThreadQueue();
// Installs `queue` (not owned; nullptr restores the default LoopQueue).
void SetMainThreadQueue(MainThreadQueue* queue);
// The default LoopQueue, for hosts that pump it themselves.
LoopQueue& DefaultLoopQueue();

}  // namespace quenda
