#include "agent/app/tests/private_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "testsupport/standin/standin_process.h"
#include "testsupport/services.h"

extern char** environ;

namespace quenda::test {

namespace {

bool Listens(unsigned port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

}  // namespace

PrivateBroker::PrivateBroker(const std::string& folder, bool rogue) : conf_(folder + "mosquitto.conf") {
  RequireMqtt();
  const auto& tls = RequireTls();
  std::ifstream base(Env("QUENDA_MQTT_CONF"));
  std::ofstream out(conf_);
  port_ = FreeLoopbackPort();
  for (std::string line; std::getline(base, line);) {
    if (line.rfind("listener ", 0) == 0) line = "listener " + std::to_string(port_) + " 127.0.0.1";
    if (line.rfind("log_dest ", 0) == 0) line = "log_dest file " + folder + "mosquitto.log";
    if (rogue && line.rfind("certfile ", 0) == 0) line = "certfile " + tls.rogue_cert;
    if (rogue && line.rfind("keyfile ", 0) == 0) line = "keyfile " + tls.rogue_key;
    out << line << "\n";
  }
}

void PrivateBroker::Start() {
  std::string conf = conf_;
  char* argv[] = {const_cast<char*>("mosquitto"), const_cast<char*>("-c"), conf.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid_, "mosquitto", &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) throw std::runtime_error("cannot start mosquitto");
  for (int i = 0; i < 200 && !Listens(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  if (!Listens(port_)) throw std::runtime_error("the private broker did not come up");
}

void PrivateBroker::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace quenda::test
