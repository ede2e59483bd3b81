#include "common/platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quenda {

namespace {

std::string LockPath(const std::string& name) {
  std::string safe;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    safe += ok ? c : '_';
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + safe + ".lock";
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + safe + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

bool SingleInstanceMutex(const std::string& AName, bool AKeep) {
  int fd = open(LockPath(AName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return true;
  }
  if (!AKeep) close(fd);  // closing the only descriptor lets the lock go
  return false;
}

}  // namespace quenda
