/*
 * Checks how the test server compares table names and which SQL mode a RawSql session runs in.
 */
#include <gtest/gtest.h>

#include "testsupport/scratch_db.h"

namespace quenda::test {
namespace {

TEST(MariaDbServer, ComparesTableNamesWithoutCase) {
  RawSql sql(ScratchDatabase());
  sql.Exec("CREATE TABLE Bill_Type (ID int PRIMARY KEY, Name varchar(20)) ENGINE=InnoDB");
  sql.Exec("INSERT INTO BILL_TYPE VALUES (1, 'بيع')");
  EXPECT_EQ(sql.Scalar("SELECT name FROM bill_type WHERE id = 1"), "بيع");
}

TEST(MariaDbServer, RunsInTheSqlModeTheSuiteExpects) {
  RawSql sql;
  // This is the session's mode, which RawSql sets as it connects, not the server's global one.
  std::string mode = sql.Scalar("SELECT @@sql_mode");
  for (const char* forbidden : {"ONLY_FULL_GROUP_BY", "ANSI_QUOTES", "NO_ZERO_DATE"})
    EXPECT_EQ(mode.find(forbidden), std::string::npos) << mode;
  EXPECT_EQ(sql.Scalar("SELECT @@lower_case_table_names"), "1");
}

}  // namespace
}  // namespace quenda::test
