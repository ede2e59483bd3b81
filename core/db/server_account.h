// TServerAccountForm: how the program writes the server accounts it makes for itself (the
// restore account of a company, the record-lock account of a master), learnt once from the
// administrator's connection that makes them.
//
// What callers may rely on:
// - Host is the host the server sees that connection come from, so an account made at it
//   logs in from where the program runs.
// - Identified gives the password clause that lets the account's first login work over TCP
//   without TLS on either server: on MySQL the native password plug-in where the server has it
//   active (the default SHA-2 plug-in needs the server's RSA key on such a login), else the
//   server's default, for which the client library asks the key.
#pragma once

#include <string>

namespace quenda {

class Tconnection;

class TServerAccountForm {
 public:
  // Reads the host, the server's version and its plug-ins; raises EDatabaseError.
  explicit TServerAccountForm(Tconnection& admin);

  const std::string& Host() const { return host_; }
  // 'user'@'host', both quoted.
  std::string Account(const std::string& user) const;
  // " IDENTIFIED [WITH mysql_native_password] BY '...'".
  std::string Identified(const std::string& password) const;
  static std::string Identified(const std::string& server_version, bool native_password, const std::string& password);

 private:
  std::string host_, version_;
  bool native_password_ = false;
};

}  // namespace quenda
