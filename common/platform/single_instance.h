// A named guard that lets one process of a user hold a name at a time, used to end a second
// start of a program at once. On Linux the name is a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder) held with flock, so a crashed holder never
// leaves the name taken: the kernel drops the lock with the process.
#pragma once

#include <string>

namespace quenda {

// True when another holder has the name already, or the guard cannot be made. Otherwise false;
// with AKeep the process then holds the name until it ends, without it the name is let go.
bool SingleInstanceMutex(const std::string& AName, bool AKeep);

}  // namespace quenda
