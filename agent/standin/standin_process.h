// Runs the HTTPS stand-in of the cloud controller (cloud_controller.py beside this file) as a
// child process for the length of a test or benchmark. The constructor returns once the stand-in
// listens; the destructor stops it.
#pragma once

#include <sys/types.h>

#include <string>

namespace quenda::test {

struct StandinOptions {
  std::string cert, key;  // the server certificate it presents
  std::string user = "quenda";
  std::string password = "secret";
  std::string root = "quenda/print/";  // the topic root it hands out
  unsigned broker_port = 8883;
};

class CloudControllerStandin {
 public:
  explicit CloudControllerStandin(const StandinOptions& options);
  ~CloudControllerStandin();
  CloudControllerStandin(const CloudControllerStandin&) = delete;
  CloudControllerStandin& operator=(const CloudControllerStandin&) = delete;

  unsigned port() const { return port_; }
  // "https://localhost:<port>" followed by the path.
  std::string Url(const std::string& path = "") const;

 private:
  pid_t pid_ = -1;
  unsigned port_ = 0;
};

}  // namespace quenda::test
