#include "common/main_thread.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace quenda {

namespace {
std::atomic<MainThreadQueue*> g_queue{nullptr};
}  // namespace

void SetMainThreadQueue(MainThreadQueue* queue) { g_queue = queue; }

MainThreadQueue* GetMainThreadQueue() { return g_queue; }

void CallAfterDelay(int delay_ms, std::function<void()> method) {
  MainThreadQueue* queue = g_queue;
  if (!queue) throw std::logic_error("CallAfterDelay: no main-thread queue installed");
  queue->Post(std::move(method), std::chrono::milliseconds(delay_ms < 0 ? 0 : delay_ms));
}

void SimpleMainLoop::Post(std::function<void()> task, std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(mutex_);
    tasks_.emplace(Key{Clock::now() + delay, next_seq_++}, std::move(task));
  }
  wake_.notify_all();
}

bool SimpleMainLoop::TakeDue(Clock::time_point now, std::function<void()>& task) {
  if (tasks_.empty() || tasks_.begin()->first.first > now) return false;
  task = std::move(tasks_.begin()->second);
  tasks_.erase(tasks_.begin());
  return true;
}

size_t SimpleMainLoop::RunPending() {
  size_t ran = 0;
  for (auto now = Clock::now();; ++ran) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (!TakeDue(now, task)) return ran;
    }
    task();
  }
}

bool SimpleMainLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (!done()) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      while (!TakeDue(Clock::now(), task)) {
        if (Clock::now() >= deadline) return false;
        auto next = tasks_.empty() ? deadline : std::min(deadline, tasks_.begin()->first.first);
        wake_.wait_until(lock, next);
      }
    }
    task();
  }
  return true;
}

}  // namespace quenda
