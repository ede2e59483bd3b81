// Starting and finding programs. A program is always started directly with an argument list,
// never through a shell, so a parameter text cannot run anything else; the parameter text is
// split into arguments at blanks, with double quotes grouping an argument ("" or \" inside
// quotes stands for one quote).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// The arguments of a parameter text.
std::vector<std::string> SplitCommandLine(std::string_view params);

// Starts the program with the parameters and waits until it has ended; true when it could be
// started (whatever its exit code). Desktops have no hidden windows to ask for here, so
// `hidden` only keeps the program's output off the terminal.
bool ShellExecuteAndWait(const std::string& file, std::string_view params, bool hidden);

// Opens the file with the parameters without waiting: an executable file is started with
// them, any other file is handed to the desktop's opener (xdg-open).
void ShellOpen(const std::string& file, std::string_view params);

// Starts the program with the parameters in the user's session (on this system: the session
// of the calling user), working folder the program's folder; with `wait` waits for its end.
// Returns the exit code (0 when not waiting), or the system error number when it cannot start.
int RunInActiveUserSession(const std::string& exe, std::string_view params, bool wait);

// True when a running process's executable file name (case-insensitive) or its whole path
// equals `name`.
bool IsProcessRunning(std::string_view name);

}  // namespace quenda
