#include "agent/app/agent_loop.h"

#include <algorithm>

namespace quenda {

namespace {
bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
}  // namespace

void SimpleLoop::PostDelayed(int milliseconds, Task task) {
  {
    std::lock_guard lock(mu_);
    tasks_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds), seq_++,
                      std::move(task)});
    std::push_heap(tasks_.begin(), tasks_.end(), [](auto& a, auto& b) { return Later(a, b); });
  }
  cv_.notify_one();
}

bool SimpleLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + timeout;
  auto later = [](auto& a, auto& b) { return Later(a, b); };
  while (true) {
    if (done()) return true;
    auto now = Clock::now();
    if (now >= end) return false;
    Task task;
    {
      std::unique_lock lock(mu_);
      if (!tasks_.empty() && tasks_.front().due <= now) {
        std::pop_heap(tasks_.begin(), tasks_.end(), later);
        task = std::move(tasks_.back().task);
        tasks_.pop_back();
      } else {
        // Wake now and then: `done` may watch what other threads change.
        auto wake = std::min(end, now + std::chrono::milliseconds(10));
        if (!tasks_.empty()) wake = std::min(wake, tasks_.front().due);
        cv_.wait_until(lock, wake);
      }
    }
    if (task) task();
  }
}

}  // namespace quenda
