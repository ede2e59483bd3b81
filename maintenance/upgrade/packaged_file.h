// Packaged SQL files: "HC7" script files in the application files folder that carry the stored
// routines, the permission list and the templates. A database keeps in an option the version of
// each file it ran; a file runs again when it is newer than that version (or when forced) and
// its version is then kept. Statements are split as the server's client splits them.
#pragma once

#include <string>

namespace quenda {

class Tconnection;

// Runs the script of the "HC7" file `path` on `connection` when the file's script name equals
// `header` exactly and its version is above `stored_version`. With `continue_on_errors` a
// failing statement is skipped; without it the first failure raises (the statements before it
// stay executed). Returns whether the script ran; `version` receives the file's version.
bool ExecuteScriptFile(Tconnection& connection, const std::string& path, const std::string& header,
                       int stored_version, bool continue_on_errors, int& version);

// The stored version text of a packaged file as a number: 0 when missing, empty or no number.
int StoredFileVersion(const std::string& text);

}  // namespace quenda
