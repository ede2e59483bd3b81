#include "agent/common/main_thread.h"

#include <atomic>

namespace quenda {

void LoopQueue::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  cv_.notify_all();
}

size_t LoopQueue::RunPending() {
  size_t ran = 0;
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(mutex_);
      if (work_.empty()) return ran;
      next = std::move(work_.front());
      work_.pop_front();
    }
    next();
    ++ran;
  }
}

bool LoopQueue::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    RunPending();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    if (!cv_.wait_until(lock, deadline, [&] { return !work_.empty(); })) {
      lock.unlock();
      RunPending();
      return done();
    }
  }
}

namespace {
std::atomic<MainThreadQueue*> g_queue{nullptr};
}  // namespace

LoopQueue& DefaultLoopQueue() {
  static LoopQueue queue;
  return queue;
}

MainThreadQueue& GetMainThreadQueue() {
  MainThreadQueue* q = g_queue.load();
  return q ? *q : DefaultLoopQueue();
}

void SetMainThreadQueue(MainThreadQueue* queue) { g_queue.store(queue); }

}  // namespace quenda
