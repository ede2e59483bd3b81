#include "core/dump/restore_account.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "common/comma_text.h"
#include "common/hash.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/server_account.h"
#include "core/dump/dump_text.h"
#include "core/types/account_exception.h"

namespace quenda {

namespace {

constexpr const char* kPrefix = "qrestore_";
constexpr std::size_t kMaxUserName = 32;
// The restore account's sessions are ended as it goes; a session the server has not let go of
// by then would hold what the put-back drops.
constexpr auto kSessionsGone = std::chrono::seconds(10);
// Seconds a session that was ended may take to let go of the restore lock it held.
constexpr std::chrono::seconds::rep kEndingSession = 2;

// What a dump's tables and rows need: REPLACE deletes, LOCK TABLES reads, foreign keys refer.
constexpr const char* kRights = "SELECT, INSERT, DELETE, CREATE, DROP, ALTER, REFERENCES, LOCK TABLES";

// Random, and of every kind of character a password policy may ask for.
std::string NewPassword() { return "Q-" + HexText(RandomBytes(16)) + "z"; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string TRestoreAccount::UserName(const std::string& database) {
  // the server folds database names: one account for every spelling of the name
  const std::string name = kPrefix + Sha256Hex(Lower(database));
  return name.substr(0, kMaxUserName);
}

TRestoreAccount::TRestoreAccount(Tconnection& admin, std::string database)
    : admin_(admin), database_(std::move(database)), user_(UserName(database_)), form_(admin_) {
  // The account's password is new at every restore, so every restore logs in the first time.
  password_ = NewPassword();
  const std::string identified = form_.Identified(password_);
  Run("CREATE USER IF NOT EXISTS " + Account() + identified + " ACCOUNT LOCK");
  // nothing of an account made before stays: no demand of the connection, no limit
  Run("ALTER USER " + Account() + identified +
      " REQUIRE NONE WITH MAX_QUERIES_PER_HOUR 0 MAX_UPDATES_PER_HOUR 0 MAX_CONNECTIONS_PER_HOUR 0 "
      "MAX_USER_CONNECTIONS 0 ACCOUNT UNLOCK");
  Run("REVOKE ALL PRIVILEGES, GRANT OPTION FROM " + Account());
  // In a database-level grant "_" and "%" match any character unless escaped; a MySQL server
  // with partial revokes takes every character as it stands.
  const bool literal =
      !admin_.RunSelect("SHOW GLOBAL VARIABLES LIKE 'partial_revokes'", Variant()).IsNull() &&
      Lower(admin_.RunSelect("SELECT @@GLOBAL.partial_revokes", Variant(std::string())).ToString()) != "0";
  std::string pattern;
  for (char c : database_) {
    if (!literal && (c == '_' || c == '%')) pattern += '\\';
    pattern += c;
  }
  Run(std::string("GRANT ") + kRights + " ON " + QuoteIdent(pattern) + ".* TO " + Account());
}

TRestoreAccount::~TRestoreAccount() {
  if (abandoned_) return;
  try {
    // The plug-in stays as the constructor made it: ALTER USER keeps it.
    Run("ALTER USER " + Account() + " IDENTIFIED BY " + SqlQuotedStr(NewPassword()) + " ACCOUNT LOCK");
    EndSessions(kSessionsGone);
  } catch (const std::exception&) {
    // the administrator's connection is gone: the password of this restore dies with it unused
  }
}

bool TRestoreAccount::EndSessions(std::chrono::milliseconds wait) {
  const std::string sessions = "SELECT GROUP_CONCAT(ID ORDER BY ID) FROM information_schema.PROCESSLIST WHERE USER = " +
                               SqlQuotedStr(user_);
  const auto until = std::chrono::steady_clock::now() + wait;
  std::set<unsigned long long> ended;  // each session is asked once
  for (;;) {
    std::vector<std::string> left;
    SplitToStrArray(admin_.RunSelect(sessions, Variant(std::string())).ToString(), ",", left, true, true);
    if (left.empty()) return true;
    for (const std::string& text : left)
      if (const unsigned long long id = std::stoull(text); ended.insert(id).second)
        admin_.RunCommand("KILL CONNECTION " + std::to_string(id));
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string TRestoreAccount::Account() const { return form_.Account(user_); }

void TRestoreAccount::Run(const std::string& sql) { admin_.execute_script(sql); }

ConnectionSettings TRestoreAccount::Settings() const {
  ConnectionSettings s = admin_.Settings();
  s.user = user_;
  s.password = password_;
  s.database = database_;
  return s;
}

std::string TRestoreLock::Name(const std::string& database) {
  // at most 64 characters, the limit of both servers
  return "quenda.restore." + Sha256Hex(Lower(database)).substr(0, 40);
}

TRestoreLock::TRestoreLock(Tconnection& connection, const std::string& database)
    : connection_(connection), name_(Name(database)) {
  if (!Take(0)) throw EAccountException::CreateTerm(10610, 211);
}

TRestoreLock::~TRestoreLock() {
  // a connection that is gone has let go of it anyway
  connection_.RunCommand("DO RELEASE_LOCK(" + SqlQuotedStr(name_) + ")");
}

bool TRestoreLock::Take(int wait) {
  if (connection_.RunSelect("SELECT GET_LOCK(" + SqlQuotedStr(name_) + ", " + std::to_string(wait) + ")", Variant(0))
          .ToInt64() != 1)
    return false;
  holder_ = connection_.get_my_connection()->ServerThreadId();
  return true;
}

bool TRestoreLock::Held() {
  try {
    return connection_.RunSelect("SELECT IFNULL(IS_USED_LOCK(" + SqlQuotedStr(name_) + "), 0)", Variant(0)).ToInt64() ==
           static_cast<std::int64_t>(holder_);
  } catch (const EDatabaseError&) {
    return false;  // the session is gone, and the lock with it
  }
}

bool TRestoreLock::Regain(std::chrono::seconds wait) {
  try {
    return Take(static_cast<int>(std::max<std::chrono::seconds::rep>(wait.count(), kEndingSession)));
  } catch (const EDatabaseError&) {
    return false;
  }
}

}  // namespace quenda
