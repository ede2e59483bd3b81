// A peer for the tests of the network readers: it takes one connection on a listening socket,
// reads the request and then sends whatever the test's step sends, until the step says stop,
// the other side has gone or the test ends. It counts the bytes that went out.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>

namespace quenda::test {

class FloodingPeer {
 public:
  using Step = std::function<bool(int fd, int64_t& sent)>;  // false ends
  // Takes over the listening socket.
  FloodingPeer(int listener, Step step) : step_(std::move(step)), listener_(listener) {
    thread_ = std::thread([this] { Run(); });
  }
  ~FloodingPeer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  FloodingPeer(const FloodingPeer&) = delete;
  FloodingPeer& operator=(const FloodingPeer&) = delete;

  int64_t Sent() const { return sent_; }
  // Sends all of `bytes`, counting them; false when the other side is gone.
  static bool SendAll(int fd, std::string_view bytes, int64_t& sent) {
    while (!bytes.empty()) {
      ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += n;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

 private:
  bool Ready(int fd) const {
    pollfd p{fd, POLLIN, 0};
    while (!stop_)
      if (::poll(&p, 1, 20) > 0) return true;
    return false;
  }
  void Run() {
    if (!Ready(listener_)) return;
    int c = ::accept(listener_, nullptr, nullptr);
    char buf[8192];
    if (Ready(c) && ::recv(c, buf, sizeof buf, 0) > 0) {
      int64_t sent = 0;
      while (!stop_ && step_(c, sent)) sent_ = sent;
      sent_ = sent;
    }
    ::close(c);
  }

  Step step_;
  int listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> sent_{0};
  std::thread thread_;
};

}  // namespace quenda::test
