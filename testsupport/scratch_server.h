// A MariaDB server of a test's own, in a folder of its own, for the few tests that need a server
// configured unlike the shared test server (a setting given only when a server is initialised).
// It listens on a socket only and is stopped, with its folder removed, when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quenda::test {

class ScratchServer {
 public:
  // Initialises a data folder and starts the server with `options` given to both steps
  // (for example "--lower-case-table-names=0"); fails the current test when it cannot. With
  // `tcp` it also listens on a free loopback port.
  explicit ScratchServer(const std::vector<std::string>& options, bool tcp = false);
  ~ScratchServer();
  ScratchServer(const ScratchServer&) = delete;
  ScratchServer& operator=(const ScratchServer&) = delete;

  // True once the server answered and took its settings.
  bool Running() const { return running_; }
  // The socket; the account is root without a password.
  const std::string& Socket() const { return socket_; }
  unsigned Port() const { return port_; }

 private:
  std::string dir_, socket_;
  pid_t pid_ = -1;
  bool running_ = false;
  unsigned port_ = 0;
};

}  // namespace quenda::test
