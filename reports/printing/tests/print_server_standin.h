// A LAN print server on loopback for the tests: it answers the discovery datagram with its
// announcement and serves the block protocol over TCP (printers JSON, print replies), keeping
// the streams it was asked to print.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quenda::test {

// Runs a discovery thread and an accepting thread from construction to destruction, and adds a
// thread for each accepted connection, so several clients can be served at once. Reads start with
// Wait, which looks at stop_ about every 50 ms and so lets the destructor end the threads. The
// test and the serving threads share print_reply_ and printed_, guarded by mutex_; names, printers
// and ports are set before the first thread starts and stay unchanged, so they are read without
// it.
class PrintServerStandIn {
 public:
  PrintServerStandIn(std::string mac, std::string name, std::string printers_json)
      : mac_(std::move(mac)), name_(std::move(name)), printers_(std::move(printers_json)) {
    tcp_ = Bind(SOCK_STREAM, tcp_port_);
    ::listen(tcp_, 8);
    udp_ = Bind(SOCK_DGRAM, udp_port_);
    // The threads start last because they use the descriptors and the TCP port at once.
    threads_.emplace_back([this] { Accept(); });
    threads_.emplace_back([this] { Announce(); });
  }
  ~PrintServerStandIn() {
    // The descriptors are closed only after the joins, so no thread polls a closed or reused
    // number. Joining the accepting thread also ends the serving ones, since Accept joins them
    // before it returns.
    stop_ = true;
    for (auto& t : threads_) t.join();
    ::close(tcp_);
    ::close(udp_);
  }

  uint16_t tcp_port() const { return tcp_port_; }
  uint16_t udp_port() const { return udp_port_; }
  // The announcement this server sends when it hears "server".
  std::string Announcement() const {
    return "Port=" + std::to_string(tcp_port_) + "\r\nMacAddress=" + mac_ + "\r\nComputerName=" + name_ + "\r\n";
  }
  void SetPrintReply(std::string reply) {
    std::lock_guard lock(mutex_);
    print_reply_ = std::move(reply);
  }
  std::vector<std::string> Printed() {
    std::lock_guard lock(mutex_);
    return printed_;
  }

 private:
  static int Bind(int type, uint16_t& port) {
    int fd = ::socket(AF_INET, type, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The zeroed address leaves the port at 0, so the system picks a free one; getsockname then
    // tells which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) throw std::runtime_error("bind");
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
  }
  // False means only that the server is stopping; a timeout just polls again. A peer that hangs up
  // also counts as ready, and the recv after it reports the end.
  bool Wait(int fd) const {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  bool ReadExactly(int fd, std::string& out, size_t n) const {
    out.clear();
    char buf[4096];
    while (out.size() < n) {
      if (!Wait(fd)) return false;
      // Asking for no more than the missing bytes leaves the start of the next block in the
      // socket.
      ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
      if (r <= 0) return false;
      out.append(buf, static_cast<size_t>(r));
    }
    return true;
  }
  void Accept() {
    while (Wait(tcp_)) {
      int c = ::accept(tcp_, nullptr, nullptr);
      if (c >= 0) threads_serving_.emplace_back([this, c] { Serve(c); });
    }
    // Only this thread touches threads_serving_, so it needs no lock.
    for (auto& t : threads_serving_) t.join();
  }
  void Serve(int c) {
    std::string head, body;
    // A block is a four-byte length in network order and then its body: 00 00 00 08 is followed by
    // "printers". The printers reply has the same prefix, while a print reply goes out as bare
    // text.
    while (ReadExactly(c, head, 4)) {
      uint32_t len;
      std::memcpy(&len, head.data(), 4);
      if (!ReadExactly(c, body, ntohl(len))) break;
      std::string reply;
      if (body == "printers") {
        uint32_t n = htonl(static_cast<uint32_t>(printers_.size()));
        reply.assign(reinterpret_cast<const char*>(&n), 4);
        reply += printers_;
      } else {
        std::lock_guard lock(mutex_);
        // The stream is stored before the reply is sent, so a client that has its reply already
        // finds the stream in Printed().
        printed_.push_back(body);
        reply = print_reply_;
      }
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    ::close(c);
  }
  void Announce() {
    char buf[64];
    while (Wait(udp_)) {
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = ::recvfrom(udp_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n == 6 && std::string(buf, 6) == "server") {
        const std::string a = Announcement();
        ::sendto(udp_, a.data(), a.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
      }
    }
  }

  std::string mac_, name_, printers_;
  std::string print_reply_ = "done\r\n";
  std::vector<std::string> printed_;
  std::mutex mutex_;
  int tcp_ = -1, udp_ = -1;
  uint16_t tcp_port_ = 0, udp_port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
  std::vector<std::thread> threads_serving_;
};

}  // namespace quenda::test
