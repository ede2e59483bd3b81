// A connection to a fresh scratch database on the test server, for the data layer's tests.
#pragma once

#include <memory>
#include <string>

#include "core/db/connection.h"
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

inline std::unique_ptr<Tconnection> ConnectTo(const std::string& database) {
  return std::make_unique<Tconnection>(TestSettings(database));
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
