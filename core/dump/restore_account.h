// TRestoreAccount: the server account whose connections run the statements of a backup file
// while a restore puts it into one company's database, so that the server's own rights keep the
// file inside that database. There is one account per company database, named by a digest of
// the database name, at the host the server sees the administrator's connection come from.
// While the object lives the account is unlocked, with a password made for this restore alone,
// and holds rights on that database alone, at database level, and only those the tables and
// rows of a dump need: tables made, changed and dropped, foreign keys, rows read, written and
// replaced, tables locked. No trigger, routine, view, event or temporary table, no right of the
// whole server (files, settings, sessions, accounts), nothing on another database. When the
// object goes the account is locked again under yet another password, whatever happened. It is
// kept: a server refuses to drop an account that is the definer of objects.
//
// What callers may rely on: the constructor raises EDatabaseError when the administrator's
// connection may not make, change or grant the account (it needs CREATE USER and the granted
// rights WITH GRANT OPTION); an account made before starts again from no rights, no limits and
// no demand on its connections. "_" and "%" in the database name are granted as themselves, not
// as patterns. When the object goes, the account's sessions are ended too, and it waits a while
// until they have left the server, so that nothing of the restore holds the database after.
// The account's first login works over TCP without TLS on either server: on MySQL it
// authenticates by the native password plug-in where the server has it, else by the default
// SHA-2 plug-in, for which the client library asks the server's public key.
//
// TRestoreLock: the server-wide lock of one company database's restore or delete, held while the
// object lives, so that two restores of one company (from any workstation on the server), or a
// restore and a delete, never run at once and cannot cross each other's account passwords,
// safety copies or drops. The lock lives in its connection's server session, which a KILL, a
// network cut or the server's idle time-out may end: Held tells whether it still does, and Regain
// takes the lock again unless another session took it meanwhile. A session that takes it again
// (the same connection, nested) holds it until the last object goes.
#pragma once

#include <chrono>
#include <string>

#include "core/db/connection_settings.h"
#include "core/db/server_account.h"

namespace quenda {

class Tconnection;

class TRestoreAccount {
 public:
  TRestoreAccount(Tconnection& admin, std::string database);
  ~TRestoreAccount();
  TRestoreAccount(const TRestoreAccount&) = delete;
  TRestoreAccount& operator=(const TRestoreAccount&) = delete;

  // Settings of a connection of the account: the administrator connection's server, port,
  // socket and character set, this account and the database.
  ConnectionSettings Settings() const;
  const std::string& User() const { return user_; }
  const std::string& Host() const { return form_.Host(); }

  // The account's name for `database`: at most 32 characters, the limit of MySQL 8.0.
  static std::string UserName(const std::string& database);

  // Ends every session of the account and waits up to `wait` until none is left; false when one
  // stayed.
  bool EndSessions(std::chrono::milliseconds wait);
  // Leaves the account as it is when the object goes: another restore of the database has made
  // it its own meanwhile.
  void Abandon() { abandoned_ = true; }

 private:
  std::string Account() const;
  void Run(const std::string& sql);

  Tconnection& admin_;
  const std::string database_;
  std::string user_, password_;
  TServerAccountForm form_;
  bool abandoned_ = false;
};

class TRestoreLock {
 public:
  // Takes the lock of `database` on `connection`, which holds it until the object goes; raises
  // EAccountException 211 when another restore of the database holds it.
  TRestoreLock(Tconnection& connection, const std::string& database);
  ~TRestoreLock();
  TRestoreLock(const TRestoreLock&) = delete;
  TRestoreLock& operator=(const TRestoreLock&) = delete;

  static std::string Name(const std::string& database);
  const std::string& Name() const { return name_; }
  // The server session that holds the lock.
  unsigned long Holder() const { return holder_; }
  // Whether that session still holds it (a lost connection answers false).
  bool Held();
  // Takes the lock again, on a new session of the connection when the old one ended, waiting up
  // to `wait` (and a moment at least, for the ended one to let go); false when another session
  // holds it all that time.
  bool Regain(std::chrono::seconds wait = {});

 private:
  // GET_LOCK waiting `wait` seconds.
  bool Take(int wait);

  Tconnection& connection_;
  const std::string name_;
  unsigned long holder_ = 0;
};

}  // namespace quenda
