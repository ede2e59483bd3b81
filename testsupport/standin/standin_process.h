// Runs the HTTPS stand-in of the cloud controller (cloud_controller.py beside this file), or the
// CONNECT proxy (connect_proxy.py), as a child process for the length of a test or benchmark.
// The constructor returns once it listens; the destructor stops it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quenda::test {

struct StandinOptions {
  std::string cert, key;  // the server certificate it presents
  std::string user = "quenda";
  std::string password = "secret";
  std::string root = "quenda/print/";  // the topic root it hands out
  unsigned broker_port = 8883;
};

// A loopback port where nothing listens now.
unsigned FreeLoopbackPort();

// A python script of this folder, running.
class ScriptProcess {
 public:
  ScriptProcess(const std::string& script, std::vector<std::string> args);
  ~ScriptProcess();
  ScriptProcess(const ScriptProcess&) = delete;
  ScriptProcess& operator=(const ScriptProcess&) = delete;
  unsigned port() const { return port_; }

 private:
  pid_t pid_ = -1;
  unsigned port_ = 0;
};

class CloudControllerStandin : public ScriptProcess {
 public:
  explicit CloudControllerStandin(const StandinOptions& options);
  // "https://localhost:<port>" followed by the path.
  std::string Url(const std::string& path = "") const;
};

// Tunnels CONNECT requests to this machine's loopback only.
class ConnectProxy : public ScriptProcess {
 public:
  ConnectProxy() : ScriptProcess("connect_proxy.py", {}) {}
};

}  // namespace quenda::test
