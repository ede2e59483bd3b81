// Where the test servers are. scripts/test starts private MariaDB, mosquitto and CUPS servers
// and exports their addresses; a test that needs one of them fails with a clear message when
// it is missing, so that a suite run without servers never passes silently.
#pragma once

#include <string>

namespace quenda::test {

struct DbServer {
  std::string host;
  unsigned port = 0;
  std::string socket;
  std::string user;
  std::string password;
};

struct MqttServer {
  std::string host;
  unsigned port = 0;
  std::string user;
  std::string password;
  std::string ca_file;        // the authority that signed the broker's certificate
  std::string rogue_ca_file;  // an authority nobody should trust
};

struct TlsFiles {
  std::string ca, cert, key;              // trusted server certificate for local stand-ins
  std::string rogue_ca, rogue_cert, rogue_key;
};

// Each of these fails the current test (FAIL()) when its server is not configured.
const DbServer& RequireDb();
// The read-only replica of the test server (scripts/services start DIR ... replica ...), on the
// same account; and the one database the test server writes to its binary log for it.
const DbServer& RequireReplica();
std::string ReplicatedDatabase();
const MqttServer& RequireMqtt();
const TlsFiles& RequireTls();
// The CUPS socket and test printer name; sets CUPS_SERVER for the process.
std::string RequirePrinter();

// Reads an environment variable, empty when unset.
std::string Env(const char* name);

}  // namespace quenda::test
