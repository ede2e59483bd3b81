// The server's own command-line client as the reference of the benchmarks.
#pragma once

#include <string>

namespace quenda::test {

// The references send their statements as the program sends them: every script runs in the
// program's own session mode (kSessionSqlMode is its first statement), on a connection that
// scripts/check-mysql8 leaves out. The password goes through an options file, never the command
// line; the statements through standard input.

// Runs `script` (whole statements, each with its delimiter) with the mariadb client in batch
// mode on `database`, its output thrown away, and answers the seconds it took, the client's start
// and connection included. `options` go on the client's command line ("--raw", "--force").
// Throws std::runtime_error when the client fails, unless `errors_allowed` (its messages are
// then thrown away too).
double TimeMariadbScript(const std::string& database, const std::string& script, const std::string& options = "",
                         bool errors_allowed = false);
// The same for one statement without its semicolon.
double TimeMariadbClient(const std::string& database, const std::string& sql);

// One statement the same way, answering the client's output (tab-separated rows, no column
// names) and setting `secs` to the time it took, reading the output included.
std::string MariadbClientOutput(const std::string& database, const std::string& sql, double& secs);

// Copies `database` of the test server to the replica with its binary-log position (the server's
// dump tool piped into its client) and starts replication from there. The database must be the
// replicated one, and nothing may write to it meanwhile. Throws std::runtime_error.
void SeedReplica(const std::string& database);
// Waits until the replica applied everything the test server logged so far; false after
// `seconds` or when replication stopped.
bool WaitForReplica(double seconds = 30);

}  // namespace quenda::test
