#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "common/platform/process.h"
#include "common/text_util.h"

extern char** environ;

namespace quenda {

namespace fs = std::filesystem;

namespace {

struct SpawnOptions {
  std::string workdir;
  bool quiet = false;
};

// Starts `file` (looked up in PATH when it has no slash); returns 0 and the pid, or errno.
int Spawn(const std::string& file, const std::vector<std::string>& args, const SpawnOptions& opt, pid_t& pid) {
  std::vector<std::string> argv_store{file};
  argv_store.insert(argv_store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_store) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!opt.workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, opt.workdir.c_str());
  if (opt.quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  int rc = posix_spawnp(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

// The exit code of the child, 128 + signal when a signal ended it.
int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : status;
}

// Reaps a child that nobody waits for, so that it does not stay a zombie.
void Reap(pid_t pid) {
  std::thread([pid] { Wait(pid); }).detach();
}

bool IsExecutableFile(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view params) {
  std::vector<std::string> args;
  std::string current;
  bool in_arg = false, quoted = false;
  for (size_t i = 0; i < params.size(); ++i) {
    char c = params[i];
    if (quoted && (c == '\\' || c == '"') && i + 1 < params.size() && params[i + 1] == '"') {
      current += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      in_arg = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_arg) args.push_back(std::move(current));
      current.clear();
      in_arg = false;
    } else {
      current += c;
      in_arg = true;
    }
  }
  if (in_arg) args.push_back(std::move(current));
  return args;
}

bool ShellExecuteAndWait(const std::string& file, std::string_view params, bool hidden) {
  pid_t pid;
  if (Spawn(file, SplitCommandLine(params), {"", hidden}, pid) != 0) return false;
  Wait(pid);
  return true;
}

void ShellOpen(const std::string& file, std::string_view params) {
  pid_t pid;
  int rc = IsExecutableFile(file) ? Spawn(file, SplitCommandLine(params), {}, pid)
                                  : Spawn("xdg-open", {file}, {"", true}, pid);
  if (rc == 0) Reap(pid);
}

int RunInActiveUserSession(const std::string& exe, std::string_view params, bool wait) {
  pid_t pid;
  std::string folder = fs::path(exe).parent_path().string();
  int rc = Spawn(exe, SplitCommandLine(params), {folder, false}, pid);
  if (rc != 0) return rc;
  if (!wait) {
    Reap(pid);
    return 0;
  }
  return Wait(pid);
}

bool IsProcessRunning(std::string_view name) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
    if (ec) continue;  // processes of other users or kernel threads
    if (exe.string() == name || SameText(exe.filename().string(), name)) return true;
  }
  return false;
}

}  // namespace quenda
