// ConnectionSettings: where a connection goes and as whom. The caller fills them from its
// configuration; nothing here is built into the program, no account either. The administrator
// account that a connection made without an explicit account uses is a process-wide setting.
#pragma once

#include <string>

namespace quenda {

struct ConnectionSettings {
  std::string host = "127.0.0.1";
  unsigned port = 3306;
  std::string socket;  // a local socket path; when set it is used instead of host and port
  std::string user;
  std::string password;
  std::string database;
  // "utf8" asks the server for its full four-byte UTF-8 (utf8mb4) on the wire, so that every
  // character round-trips; the name "utf8" itself is what the schema helpers write.
  std::string charset = "utf8";
  bool use_unicode = true;
  // Seconds a connect (the server's greeting included) may take; 0 leaves it to the client
  // library, which waits as long as the network does.
  unsigned connect_timeout = 0;

  // Reads QUENDA_DB_HOST, QUENDA_DB_PORT, QUENDA_DB_SOCKET, QUENDA_DB_USER,
  // QUENDA_DB_PASSWORD and QUENDA_DB_DATABASE; unset variables keep the defaults above.
  static ConnectionSettings FromEnvironment();
};

// The server's administrator account: used by connections created for a host and port only.
// Empty until a session reads it from its settings file; a connection without an account is
// refused when it connects, with kNoAdministratorAccount.
struct DbAccount {
  std::string user;
  std::string password;
};
inline constexpr const char* kNoAdministratorAccount =
    "No database administrator account is set: give AdminUser and AdminPassword in section Account of config.ini";
DbAccount AdministratorAccount();
void SetAdministratorAccount(const DbAccount& account);

// When on (the default), every connection sets the server session's time zone to this
// computer's offset from UTC right after connecting ("SET @@session.time_zone = ").
// A session switches it off so that its connections keep the server's zone.
void SetTimeZoneAlignment(bool on);
bool TimeZoneAlignment();

}  // namespace quenda
