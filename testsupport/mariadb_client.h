// The server's own command-line client as the reference of the benchmarks.
#pragma once

#include <string>

namespace quenda::test {

// Runs `sql` with the mariadb client in batch mode on `database`, its output thrown away, and
// answers the seconds it took, the client's start and connection included. The password goes
// through an options file, never the command line; the statement through standard input.
// Throws std::runtime_error when the client fails.
double TimeMariadbClient(const std::string& database, const std::string& sql);

}  // namespace quenda::test
