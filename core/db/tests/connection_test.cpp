#include <gtest/gtest.h>

#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

class ConnectionTest : public DbTest {};

TEST_F(ConnectionTest, RunSelectGivesFirstColumnOfFirstRowOrTheDefault) {
  conn().RunCommand("create table t (id int primary key, name varchar(20), note varchar(20)) engine=InnoDB;"
                    "insert into t values (1,'a',null),(2,'b','x')");
  EXPECT_EQ(conn().RunSelect("select name, id from t order by id").AsString(), "a");
  EXPECT_EQ(conn().RunSelect("select id from t where id=9", 42).AsInt64(), 42);
  EXPECT_EQ(conn().RunSelect("select note from t where id=1", "none").AsString(), "none");
  EXPECT_EQ(conn().RunSelect("select id from t where id=2").kind(), Variant::Kind::Int);
  try {
    conn().RunSelect("select nosuchcolumn from t");
    FAIL() << "no error raised";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), 1054u);
  }
}

TEST_F(ConnectionTest, RunCommandSwallowsErrorsAndKeepsStatementsBeforeTheFailure) {
  EXPECT_TRUE(conn().RunCommand("   \n "));
  EXPECT_TRUE(conn().RunCommand("create table t (id int)"));
  EXPECT_FALSE(conn().RunCommand("insert into t values (1); insert into nosuch values (2); insert into t values (3)"));
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id) from t"), "1");
  EXPECT_FALSE(conn().RunCommand(SqlLines{"selec 1"}));
  EXPECT_TRUE(conn().RunCommand(std::vector<std::string>{"insert into t", "values (5)"}));
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id order by id) from t"), "1,5");
}

TEST_F(ConnectionTest, ExecuteInsertAnswersTheNewIdOrTheGivenValue) {
  conn().RunCommand("create table t (id int auto_increment primary key, v varchar(10))");
  conn().RunCommand("insert into t values (null,'x')");
  EXPECT_EQ(conn().ExecuteInsert("insert into t set id=null, v='y' ;commit", 0, true), 2);
  EXPECT_EQ(conn().ExecuteInsert("update t set v='z' where id=2 ;commit", 2, true), 2);
  EXPECT_EQ(conn().ExecuteInsert("insert into t set id=null, v='w'", 0, false), 0);
  EXPECT_EQ(RawSql(db_).Scalar("select count(*) from t"), "3");
  EXPECT_THROW(conn().ExecuteInsert("insert into nosuch set id=null", 0, true), EDatabaseError);
}

}  // namespace
}  // namespace quenda::test
