// A connection of the client library to the test server, for tests that feed raw results to
// the JSON writers.
#pragma once

#include <mysql.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/json/mysql_dataset.h"
#include "testsupport/services.h"

namespace quenda::test {

class MysqlLink {
 public:
  explicit MysqlLink(const std::string& database) : db_(mysql_init(nullptr)) {
    const DbServer& s = RequireDb();
    mysql_options(db_, MYSQL_INIT_COMMAND, "SET @quenda_test_fixture=1");
    if (!mysql_real_connect(db_, s.host.c_str(), s.user.c_str(), s.password.c_str(), database.c_str(), s.port,
                            nullptr, 0)) {
      const std::string message = mysql_error(db_);
      mysql_close(db_);
      throw std::runtime_error(message);
    }
  }
  ~MysqlLink() { mysql_close(db_); }

  std::unique_ptr<TMysqlDataSet> Open(const std::string& sql) {
    if (mysql_query(db_, sql.c_str()) != 0) throw std::runtime_error(mysql_error(db_));
    return std::make_unique<TMysqlDataSet>(mysql_store_result(db_));
  }

 private:
  MYSQL* db_;
};

}  // namespace quenda::test
