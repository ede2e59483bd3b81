/*
 * Builds and runs a private MariaDB server in one pass of the constructor: make a folder,
 * initialise a data folder in it, start the server, then poll its socket until it answers. Both
 * programs go through Run, which appends their output to one log in that folder. A step that fails
 * records a test failure and leaves running_ false, and the destructor cleans up what had been
 * made by then.
 */
#include "testsupport/scratch_server.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "testsupport/services.h"

namespace quenda::test {

namespace {

namespace fs = std::filesystem;

// Runs a program and waits for it; its output goes to `log`.
int Run(const std::vector<std::string>& argv, const std::string& log, bool wait, pid_t* started = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Append mode lets the install step and the server share one log; stderr then follows stdout
    // into it.
    FILE* out = std::freopen(log.c_str(), "a", stdout);
    if (out) dup2(fileno(stdout), STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails, as for a program that is not on the PATH; a waiting parent
    // reads 127.
    _exit(127);
  }
  if (pid < 0) return -1;
  if (started) *started = pid;
  // Here 0 says only that the fork worked: the caller must reap the child itself.
  if (!wait) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and counts as -1, like a failed fork.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Connects as root and runs `sql` when given; true when the server answered.
bool Answers(const std::string& socket, const char* sql = nullptr) {
  MYSQL* db = mysql_init(nullptr);
  // With a null host the client library uses the socket path, so this also works under
  // --skip-networking.
  bool ok = mysql_real_connect(db, nullptr, "root", "", nullptr, 0, socket.c_str(), 0) != nullptr;
  if (ok && sql) ok = mysql_query(db, sql) == 0;
  mysql_close(db);
  return ok;
}

// Binds to port 0, so that the kernel picks an unused port, and reads the choice back; answers 0
// when either call fails.
unsigned FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  unsigned port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

}  // namespace

ScratchServer::ScratchServer(const std::vector<std::string>& options, bool tcp) {
  std::string base = Env("QUENDA_TEST_WORKDIR");
  if (base.empty()) base = fs::temp_directory_path();
  std::string pattern = base + "/scratch-server.XXXXXX";
  // mkdtemp fills in the X's in place, so `pattern` then holds the real folder name.
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a folder for a scratch server in " << base;
    return;
  }
  dir_ = pattern;
  socket_ = dir_ + "/mysqld.sock";
  const std::string data = dir_ + "/data", log = dir_ + "/server.log";
  std::vector<std::string> install{"mariadb-install-db", "--no-defaults", "--datadir=" + data, "--user=root",
                                   "--auth-root-authentication-method=normal", "--skip-test-db"};
  install.insert(install.end(), options.begin(), options.end());
  if (Run(install, log, true) != 0) {
    ADD_FAILURE() << "mariadb-install-db failed: see " << log;
    return;
  }
  std::vector<std::string> server{"mariadbd", "--no-defaults", "--datadir=" + data, "--socket=" + socket_,
                                  "--user=root", "--skip-log-bin", "--innodb-buffer-pool-size=32M",
                                  "--tmpdir=" + dir_};
  if (tcp) {
    port_ = FreePort();
    server.push_back("--port=" + std::to_string(port_));
    server.push_back("--bind-address=127.0.0.1");
  } else {
    server.push_back("--skip-networking");
  }
  server.insert(server.end(), options.begin(), options.end());
  Run(server, log, false, &pid_);
  // Reaps a server that has already ended; pid_ becomes -1 so that the destructor does not signal
  // a pid that is no longer ours.
  auto exited = [this] {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  };
  // At most 300 rounds with 100 ms between them, about 30 seconds plus the probes; a server that
  // exits early ends the wait at once.
  for (int i = 0; i < 300 && !Answers(socket_) && !exited(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // As the shared test server: MySQL 8.0's default mode, the stricter of the two servers'.
  running_ = pid_ > 0 && Answers(socket_,
                                 "SET GLOBAL sql_mode='ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,"
                                 "NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
  if (!running_) ADD_FAILURE() << "the scratch server did not come up: see " << log;
}

ScratchServer::~ScratchServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // The server must have ended before its folder is removed, since it writes there until then.
    waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

}  // namespace quenda::test
