// A connection to a fresh scratch database on the test server, for the data layer's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/server_account.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda::test {

inline ConnectionSettings TestSettings(const std::string& database = "") {
  const DbServer& s = RequireDb();
  ConnectionSettings c;
  c.host = s.host;
  c.port = s.port;
  c.user = s.user;
  c.password = s.password;
  c.database = database;
  return c;
}

// The table rights of account `user`, at the host the server sees `c` come from, in
// `database`: "table:RIGHT" items in order, joined by commas.
inline std::string TableRights(Tconnection& c, const std::string& user, const std::string& database) {
  return c
      .RunSelect("SELECT IFNULL(GROUP_CONCAT(CONCAT(TABLE_NAME, ':', PRIVILEGE_TYPE) ORDER BY TABLE_NAME, "
                 "PRIVILEGE_TYPE), '') FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE=" +
                     SqlQuotedStr("'" + user + "'@'" + TServerAccountForm(c).Host() + "'") +
                     " AND TABLE_SCHEMA=" + SqlQuotedStr(database),
                 Variant(std::string()))
      .ToString();
}

inline std::unique_ptr<Tconnection> ConnectTo(const std::string& database) {
  return std::make_unique<Tconnection>(TestSettings(database));
}

// Every column of every row the selects answer, as text: what a document's rows hold, to be
// compared whole before and after.
inline std::string EveryColumn(Tconnection& c, const std::vector<std::string>& selects) {
  std::string out;
  for (const std::string& sql : selects) {
    auto q = c.CreateQuery();
    q->SQL().Add(sql);
    q->Open();
    for (; !q->Eof(); q->Next()) {
      for (int f = 0; f < q->FieldCount(); ++f) out += q->Fields(f).AsString() + "|";
      out += "\n";
    }
  }
  return out;
}

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = ScratchDatabase("db");
    conn_ = std::make_unique<Tconnection>(TestSettings(db_));
  }
  Tconnection& conn() { return *conn_; }
  std::string db_;
  std::unique_ptr<Tconnection> conn_;
};

}  // namespace quenda::test
