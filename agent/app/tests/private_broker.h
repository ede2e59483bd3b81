// A mosquitto broker of one test's own, made from the test broker's configuration on another
// port, so that a test may stop and start it (or give it an untrusted certificate) without
// disturbing the tests that share the main broker.
#pragma once

#include <sys/types.h>

#include <string>

namespace quenda::test {

class PrivateBroker {
 public:
  // With rogue, the broker presents a certificate of an authority nobody trusts.
  PrivateBroker(const std::string& folder, bool rogue);
  ~PrivateBroker() { Stop(); }
  void Start();  // returns once it listens
  void Stop();
  unsigned port() const { return port_; }

 private:
  std::string conf_;
  unsigned port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace quenda::test
