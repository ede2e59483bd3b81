#include "core/dump/restore_account.h"

#include <cctype>

#include "common/hash.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/dump/dump_text.h"

namespace quenda {

namespace {

constexpr const char* kPrefix = "qrestore_";
constexpr std::size_t kMaxUserName = 32;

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
    : admin_(admin), database_(std::move(database)), user_(UserName(database_)) {
  host_ = admin_.RunSelect("SELECT SUBSTRING_INDEX(USER(), '@', -1)", Variant(std::string("localhost"))).ToString();
  password_ = NewPassword();
  Run("CREATE USER IF NOT EXISTS " + Account() + " IDENTIFIED BY " + SqlQuotedStr(password_) + " ACCOUNT LOCK");
  // nothing of an account made before stays: no demand of the connection, no limit
  Run("ALTER USER " + Account() + " IDENTIFIED BY " + SqlQuotedStr(password_) +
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
  try {
    Run("ALTER USER " + Account() + " IDENTIFIED BY " + SqlQuotedStr(NewPassword()) + " ACCOUNT LOCK");
  } catch (const std::exception&) {
    // the administrator's connection is gone: the password of this restore dies with it unused
  }
}

std::string TRestoreAccount::Account() const { return SqlQuotedStr(user_) + "@" + SqlQuotedStr(host_); }

void TRestoreAccount::Run(const std::string& sql) { admin_.execute_script(sql); }

ConnectionSettings TRestoreAccount::Settings() const {
  ConnectionSettings s = admin_.Settings();
  s.user = user_;
  s.password = password_;
  s.database = database_;
  return s;
}

}  // namespace quenda
