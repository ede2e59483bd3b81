#include "core/db/connection_settings.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace quenda {

namespace {

std::mutex g_account_mutex;
DbAccount g_account;
std::atomic<bool> g_align_time_zone{true};

void ReadEnv(const char* name, std::string& out) {
  if (const char* v = std::getenv(name)) out = v;
}

}  // namespace

ConnectionSettings ConnectionSettings::FromEnvironment() {
  ConnectionSettings s;
  ReadEnv("QUENDA_DB_HOST", s.host);
  std::string port;
  ReadEnv("QUENDA_DB_PORT", port);
  if (!port.empty()) s.port = static_cast<unsigned>(std::stoul(port));
  ReadEnv("QUENDA_DB_SOCKET", s.socket);
  ReadEnv("QUENDA_DB_USER", s.user);
  ReadEnv("QUENDA_DB_PASSWORD", s.password);
  ReadEnv("QUENDA_DB_DATABASE", s.database);
  return s;
}

DbAccount AdministratorAccount() {
  std::lock_guard lock(g_account_mutex);
  return g_account;
}

void SetAdministratorAccount(const DbAccount& account) {
  std::lock_guard lock(g_account_mutex);
  g_account = account;
}

void SetTimeZoneAlignment(bool on) { g_align_time_zone = on; }
bool TimeZoneAlignment() { return g_align_time_zone; }

}  // namespace quenda
