// Libraries that serve their clients from threads of their own (the MQTT client library) end
// those threads only after their last client has gone, on their own time. A program that
// returns from main at once can cut such a thread off half way through its exit, before its
// thread-local storage (OpenSSL's random generators of that thread) is freed, which the leak
// check at exit then reports. Test and benchmark programs wait a moment for them first.
#pragma once

#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace quenda::test {

inline void WaitForLibraryThreads(std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  const auto others = [] {
    std::error_code ec;
    const std::filesystem::directory_iterator tasks("/proc/self/task", ec);
    return ec ? 0 : std::distance(tasks, std::filesystem::directory_iterator()) - 1;
  };
  while (others() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace quenda::test
