// Drains a SimpleMainLoop until `done` holds, checking it at least every 10 ms as well, since
// what it watches may change on other threads (an MQTT client's, the spooler).
#pragma once

#include <chrono>
#include <functional>

#include "common/main_thread.h"

namespace quenda::test {

inline bool RunLoopUntil(SimpleMainLoop& loop, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!loop.RunUntil(done, std::chrono::milliseconds(10)))
    if (std::chrono::steady_clock::now() >= end) return false;
  return true;
}

}  // namespace quenda::test
