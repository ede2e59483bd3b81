/*
 * Turns the environment variables of the test servers into values the tests can use. A function
 * first checks the variable that marks its service as configured and throws through Missing when
 * it is empty; most other variables are read unchecked. The structs are built on first use and
 * kept, so later changes to the environment do not reach them, while the functions that answer a
 * string read it at each call.
 */
#include "testsupport/services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace quenda::test {

// Unset and set to nothing look the same to callers, so both count as not configured.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

namespace {

[[noreturn]] void Missing(const std::string& what, const char* var) {
  throw std::runtime_error(what + " is not available: " + var +
                           " is not set. Run the tests through scripts/test, which starts the servers.");
}

// std::stoul throws on empty text, so callers check the variable first.
unsigned Port(const char* var) { return static_cast<unsigned>(std::stoul(Env(var))); }

}  // namespace

const DbServer& RequireDb() {
  // When Missing throws, the static stays uninitialised and the next call tries again, so a later
  // test gets the same message.
  static const DbServer server = [] {
    if (Env("QUENDA_DB_PORT").empty()) Missing("The MariaDB test server", "QUENDA_DB_PORT");
    return DbServer{Env("QUENDA_DB_HOST"), Port("QUENDA_DB_PORT"), Env("QUENDA_DB_SOCKET"),
                    Env("QUENDA_DB_USER"), Env("QUENDA_DB_PASSWORD")};
  }();
  return server;
}

const DbServer& RequireReplica() {
  static const DbServer server = [] {
    if (Env("QUENDA_REPLICA_PORT").empty()) Missing("The MariaDB test replica", "QUENDA_REPLICA_PORT");
    // The replica shares the primary's host and account, so the primary must be configured too.
    const DbServer& primary = RequireDb();
    return DbServer{primary.host, Port("QUENDA_REPLICA_PORT"), Env("QUENDA_REPLICA_SOCKET"), primary.user,
                    primary.password};
  }();
  return server;
}

std::string ReplicatedDatabase() {
  if (Env("QUENDA_REPLICATED_DB").empty()) Missing("The replicated database", "QUENDA_REPLICATED_DB");
  return Env("QUENDA_REPLICATED_DB");
}

const MqttServer& RequireMqtt() {
  static const MqttServer server = [] {
    if (Env("QUENDA_MQTT_PORT").empty()) Missing("The mosquitto test broker", "QUENDA_MQTT_PORT");
    return MqttServer{Env("QUENDA_MQTT_HOST"), Port("QUENDA_MQTT_PORT"), Env("QUENDA_MQTT_USER"),
                      Env("QUENDA_MQTT_PASSWORD"), Env("QUENDA_TLS_CA"), Env("QUENDA_TLS_ROGUE_CA")};
  }();
  return server;
}

const TlsFiles& RequireTls() {
  static const TlsFiles files = [] {
    if (Env("QUENDA_TLS_CA").empty()) Missing("The test certificates", "QUENDA_TLS_CA");
    return TlsFiles{Env("QUENDA_TLS_CA"),       Env("QUENDA_TLS_CERT"),       Env("QUENDA_TLS_KEY"),
                    Env("QUENDA_TLS_ROGUE_CA"), Env("QUENDA_TLS_ROGUE_CERT"), Env("QUENDA_TLS_ROGUE_KEY")};
  }();
  return files;
}

std::string RequirePrinter() {
  if (Env("CUPS_SERVER").empty() || Env("QUENDA_PRINTER").empty())
    Missing("The CUPS test spooler", "CUPS_SERVER");
  return Env("QUENDA_PRINTER");
}

}  // namespace quenda::test
