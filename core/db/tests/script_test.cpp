/*
 * Checks how a text of several SQL statements is cut apart and run. The first test compares the
 * splitter's answers with a table of expected lists and asks nothing of a server. The later ones
 * run whole scripts over the fixture's connection and read the effect back, partly through RawSql.
 */
#include <gtest/gtest.h>

#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/script.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

TEST(SplitSqlScript, CutsAtTheDelimiterOutsideQuotesAndComments) {
  struct Case {
    std::string script;
    std::vector<std::string> statements;
  };
  const std::vector<Case> cases = {
      {"select 1; select 2", {"select 1", "select 2"}},
      {"select ';' ; select \"a;b\"; select `c;d`", {"select ';'", "select \"a;b\"", "select `c;d`"}},
      {"select 'it''s;' ; select 'a\\';b'", {"select 'it''s;'", "select 'a\\';b'"}},
      {"select 1 -- not; here\n; # nor; here\nselect 2", {"select 1 -- not; here", "# nor; here\nselect 2"}},
      {"select 1 /* a; b */ + 1;;  ; -- only a comment\n", {"select 1 /* a; b */ + 1"}},
      {"/*!40101 SET NAMES utf8 */;\nselect 1", {"/*!40101 SET NAMES utf8 */", "select 1"}},
      {"select 1--2;select 3", {"select 1--2", "select 3"}},
      {"DELIMITER $$\ncreate function f() returns int begin declare x int; set x = 1; return x; end$$\n"
       "DELIMITER ;\nselect f();",
       {"create function f() returns int begin declare x int; set x = 1; return x; end", "select f()"}},
      {"delimiter //\nselect 1//select 2//\ndelimiter ;\nselect 3", {"select 1", "select 2", "select 3"}},
      {"select delimiter_col from t; select 2", {"select delimiter_col from t", "select 2"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSqlScript(c.script), c.statements) << c.script;
}

class ScriptTest : public DbTest {};

TEST_F(ScriptTest, ScriptWithDelimiterCreatesAStoredFunctionThatASelectCalls) {
  const std::string script =
      "drop function if exists add_tax;\n"
      "DELIMITER $$\n"
      "CREATE FUNCTION add_tax(amount DECIMAL(12,2)) RETURNS DECIMAL(12,2) DETERMINISTIC\n"
      "BEGIN\n"
      "  DECLARE rate DECIMAL(5,2); -- the rate; with a semicolon in a comment\n"
      "  SET rate = 0.15;\n"
      "  RETURN amount + amount * rate;\n"
      "END$$\n"
      "DELIMITER ;\n"
      "select add_tax(100) as total;\n";
  auto q = conn().CreateQuery();
  q->SQL().SetText(script);
  q->Open();
  // Open answers with the row of the script's last statement: 100 + 100 * 0.15 = 115.
  EXPECT_DOUBLE_EQ(q->FieldByName("total").AsFloat(), 115.0);
  EXPECT_DOUBLE_EQ(conn().RunSelect("select add_tax(10)").AsFloat(), 11.5);
}

TEST_F(ScriptTest, ErrorHandlerMaySkipAFailingStatement) {
  conn().RunCommand("create table t (id int primary key)");
  TSqlScript script(*conn().get_my_connection());
  script.SQL().SetText("insert into t values (1);\ninsert into t values (1);\ninsert into t values (2);");
  // With no handler set, the duplicate key stops the script, so the third insert never runs and
  // the table holds just 1.
  EXPECT_THROW(script.Execute(), EDatabaseError);
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id) from t"), "1");

  std::vector<unsigned> codes;
  script.SetOnError([&](const EDatabaseError& e, const std::string&) {
    codes.push_back(e.ErrorCode());
    // Answering true passes over the failing statement and lets Execute go on with the next.
    return true;
  });
  script.SQL().SetText("insert into t values (1); insert into t values (3)");
  script.Execute();
  // 1062 is the server's duplicate-key error. Row 1 is left from the first run, so the first
  // insert fails and 3 still goes in.
  EXPECT_EQ(codes, std::vector<unsigned>{1062});
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(id order by id) from t"), "1,3");
}

}  // namespace
}  // namespace quenda::test
