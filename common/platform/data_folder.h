// The computer's common application-data folder, where programs keep data that outlives a run.
// On Linux there is no machine-wide folder that a desktop user may write, so the folder is the
// user's data home: $QUENDA_COMMON_APPDATA when set (tests and relocated installs), else
// $XDG_DATA_HOME, else ~/.local/share. Callers get a path that ends with '/' and exists.
#pragma once

#include <string>

namespace quenda {

// The common application-data folder followed by ASubFolder and a path delimiter; the folder is
// created when missing. When no common folder is known (no variable and no home) and
// AExeDirFallback is set, the folder of the running program; otherwise an empty text.
std::string GetCommonAppDataDir(const std::string& ASubFolder, bool AExeDirFallback);

// The folder of the running program, with a trailing delimiter.
std::string GetProgramDir();

// The folder of the installation's application files (the packaged database files and the
// report library): lib/quenda/ of the prefix the running program is installed in, found from
// the program's own folder, when it holds them; otherwise the program's folder.
std::string GetApplicationFilesDir();

}  // namespace quenda
