/*
 * Runs a Python script as a child process and learns its port from a pipe on its standard output.
 * The constructor blocks until the script prints "PORT" and a number; the destructor ends the
 * child and reaps it.
 */
#include "testsupport/standin/standin_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace quenda::test {

unsigned FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), len);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

ScriptProcess::ScriptProcess(const std::string& script, std::vector<std::string> args) {
  // Must come before the loop below takes pointers, since an insertion moves the strings.
  args.insert(args.begin(), {"python3", std::string(QUENDA_STANDIN_DIR) + "/" + script});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end: otherwise a script that dies before printing would never
  // give end of file, and the read below would block for ever.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + script);
  }
  FILE* out = fdopen(fds[0], "r");
  // "PORT 40123" sets port_ to 40123; end of file or other text counts as a failed start.
  if (!out || fscanf(out, "PORT %u", &port_) != 1) {
    if (out) fclose(out);
    throw std::runtime_error(script + " did not start");
  }
  // This closes the pipe's read end too, so the script cannot write to its standard output after
  // this.
  fclose(out);
}

ScriptProcess::~ScriptProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

CloudControllerStandin::CloudControllerStandin(const StandinOptions& o)
    : ScriptProcess("cloud_controller.py",
                    {"--port", "0", "--cert", o.cert, "--key", o.key, "--user", o.user, "--password", o.password,
                     "--root", o.root, "--broker-port", std::to_string(o.broker_port)}) {}

// A client that verifies the certificate compares it with the name localhost, so the certificate
// in the options must cover that name.
std::string CloudControllerStandin::Url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port()) + path;
}

}  // namespace quenda::test
