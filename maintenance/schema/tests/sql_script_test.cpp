/*
 * Runs SplitSqlScript over a table of scripts and compares each result, in order, with the
 * expected statements, which carry no closing semicolon, outer blanks or comments. The failing
 * script is printed, so one loop serves all the cases.
 */
#include "maintenance/schema/sql_script.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

using Statements = std::vector<std::string>;

TEST(SplitSqlScript, SplitsWhereTheServerClientWould) {
  struct Case {
    // A `--` opens a comment only when a blank follows, so `select 5--3` stays whole while `-- a;
    // comment` disappears.
    const char* script;
    Statements want;
  } cases[] = {
      {"select 1; select 2;", {"select 1", "select 2"}},
      {"select 1", {"select 1"}},
      {"select ';' ; select \"a;b\"; select `x;y`", {"select ';'", "select \"a;b\"", "select `x;y`"}},
      {"select 'it''s;' ; select 'a\\';b'", {"select 'it''s;'", "select 'a\\';b'"}},
      {"-- a; comment\nselect 1; # another;\nselect 2 /* c; */;", {"select 1", "select 2"}},
      {"select 5--3;", {"select 5--3"}},
      {";;  ;\n", {}},
      {"DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END $$\nDELIMITER ;\nselect 3;",
       {"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END", "select 3"}},
      {"select 'DELIMITER $$'; select 4;", {"select 'DELIMITER $$'", "select 4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSqlScript(c.script), c.want) << c.script;
}

}  // namespace
}  // namespace quenda
