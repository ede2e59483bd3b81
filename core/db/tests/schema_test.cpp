/*
 * Tests the schema side of Tconnection: it changes columns, indexes, tables and whole databases,
 * then asks the server's information_schema what really happened. SchemaTest works on one small
 * table, item, that is created before each test. DatabaseDropTest builds its own database full of
 * triggers and damages it, by a drop ended midway or by stray files, before DropDatabase has to
 * remove it. Those tests call Make again after a complete drop, since the next round or the
 * cleanup expects the database to be there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_error.h"

#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

class SchemaTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().RunCommand("create table item (id int primary key, name varchar(40), code varchar(10)) engine=InnoDB");
  }
  // Ordered by position, so a column added with "after name" can be checked for its place and not
  // just its presence.
  std::string Columns() {
    return RawSql(db_).Scalar("select group_concat(column_name order by ordinal_position) from "
                              "information_schema.columns where table_schema=database() and table_name='item'");
  }
  // The statistics table has one row per indexed column, so without distinct an index over two
  // columns would be listed twice.
  std::string Indexes() {
    return RawSql(db_).Scalar("select group_concat(distinct index_name order by index_name) from "
                              "information_schema.statistics where table_schema=database() and table_name='item'");
  }
};

TEST_F(SchemaTest, ColumnHelpersAddAlterAndDropOnlyWhenTheyShould) {
  EXPECT_TRUE(conn().Add_Column("price", "item", "decimal(12,2) NOT NULL DEFAULT 0 COMMENT 'x' after name"));
  // An existing column gives false and keeps its type, as the decimal(12,2) read below confirms. A
  // type the server refuses also gives false instead of an exception.
  EXPECT_FALSE(conn().Add_Column("price", "item", "int"));
  EXPECT_FALSE(conn().Add_Column("bad", "item", "nosuchtype"));
  EXPECT_EQ(Columns(), "id,name,price,code");
  EXPECT_TRUE(conn().CheckColumnIfExists("price", "item"));
  EXPECT_EQ(conn().GetColumnType("price", "item"), "decimal(12,2)");
  EXPECT_EQ(conn().GetColumnType("missing", "item"), "");
  EXPECT_EQ(conn().Get_Column_length("name", "item"), 40);
  EXPECT_EQ(conn().Get_Column_length("missing", "item"), 0);

  EXPECT_TRUE(conn().alter_Column("name", "item", "alter table item modify column name varchar(80)"));
  EXPECT_EQ(conn().Get_Column_length("name", "item"), 80);
  // The statement is the caller's own, and false is the answer when the column it is meant for
  // doesn't exist.
  EXPECT_FALSE(conn().alter_Column("missing", "item", "alter table item modify column missing int"));

  ASSERT_TRUE(conn().RunCommand("insert into item (id, name, code) values (1, 'a', 'c1')"));
  // 'c1' would fit in varchar(3), so the null read afterwards comes from the emptying and not from
  // the narrowing.
  conn().AddUpdateTbColumn("code", "item", "varchar(3)", true, true);  // emptied, then narrowed
  EXPECT_EQ(conn().GetColumnType("code", "item"), "varchar(3)");
  EXPECT_EQ(RawSql(db_).Scalar("select ifnull(code,'null') from item"), "null");
  conn().AddUpdateTbColumn("extra", "item", "int default 7", false, false);
  EXPECT_EQ(RawSql(db_).Scalar("select extra from item"), "7");

  EXPECT_TRUE(conn().Drop_Column("extra", "item"));
  EXPECT_FALSE(conn().Drop_Column("extra", "item"));
  // A missing column is an ordinary false, but a missing table throws.
  EXPECT_THROW(conn().CheckColumnIfExists("id", "nosuch"), EDatabaseError);
}

TEST_F(SchemaTest, IndexNamesFollowPrefixAndFirstColumn) {
  // With two columns this unique index is named UK_M_name: the prefix, M_, then the first column.
  conn().AddIndex("item", "name,code", "UK_", true);
  conn().AddIndex("item", "code", "IX_", false);
  conn().AddIndex("item", "code", "UK_M_", true);  // one column: the prefix and the column
  conn().AddIndex("item", "name", "UK_M_", false);  // the name exists (other columns): left alone
  conn().AddFullTextIndex("item", "name", "FT_");
  EXPECT_EQ(Indexes(), "FT_name,IX_code,PRIMARY,UK_M_code,UK_M_name");
  // Still both columns, which proves that the later call for name alone did not rebuild the index.
  EXPECT_EQ(RawSql(db_).Scalar("select group_concat(column_name order by seq_in_index) from "
                               "information_schema.statistics where table_schema=database() and index_name='UK_M_name'"),
            "name,code");
  EXPECT_TRUE(conn().DropIndex("item", "code", "IX_"));
  EXPECT_FALSE(conn().DropIndex("item", "code", "IX_"));
  EXPECT_EQ(Indexes(), "FT_name,PRIMARY,UK_M_code,UK_M_name");
  EXPECT_THROW(conn().AddIndex("nosuch", "a", "IX_", false), EDatabaseError);
}

TEST_F(SchemaTest, TableAndUserChecks) {
  EXPECT_TRUE(conn().CheckTableIfExists("item"));
  EXPECT_TRUE(conn().CheckTableIfExists("item", db_));
  EXPECT_FALSE(conn().CheckTableIfExists("nosuch"));
  conn().RunCommand("create table other (id int)");
  // The stale entry must be gone afterwards: the list is replaced, not appended to.
  std::vector<std::string> tables{"stale"};
  conn().GetTablesList(tables);
  EXPECT_EQ(tables, (std::vector<std::string>{"item", "other"}));
  EXPECT_TRUE(conn().DropTableIfExists("other"));
  // The table is already gone, yet the answer is true: it tells that the table is absent, not that
  // this call removed it.
  EXPECT_TRUE(conn().DropTableIfExists("other", db_));
  EXPECT_FALSE(conn().CheckTableIfExists("other"));

  EXPECT_TRUE(conn().CheckUserIfExists(RequireDb().user));
  // The quote must be escaped for this to come back as a plain false instead of an SQL error.
  EXPECT_FALSE(conn().CheckUserIfExists("no'such"));
  EXPECT_FALSE(conn().CheckIfQueryHaveResult({"select id from item", "where id = 1"}));
  conn().RunCommand("insert into item values (1,'a','b'),(5,'e','b'),(3,'c','x')");
  EXPECT_TRUE(conn().CheckIfQueryHaveResult({"select id from item", "where id = 1"}));
  EXPECT_EQ(conn().maxindex("item", "id"), 5);
  // The extra column and value narrow the rows: code 'x' leaves just id 3, and a value no row has
  // gives 0.
  EXPECT_EQ(conn().maxindex("item", "id", "code", "x"), 3);
  EXPECT_EQ(conn().maxindex("item", "id", "code", "none"), 0);
}

TEST_F(SchemaTest, NamesThatAreNotPlainIdentifiersAreRefused) {
  // Names become part of the statement text, where a parameter can't stand in for them, so
  // anything but a plain identifier has to throw before it is sent.
  const std::vector<std::string> bad = {"item; drop table item", "item`", "it em", "a.b.c", ""};
  for (const std::string& name : bad) {
    EXPECT_THROW(conn().CheckColumnIfExists("id", name), EDatabaseError) << name;
    EXPECT_THROW(conn().DropTableIfExists(name), EDatabaseError) << name;
    EXPECT_THROW(conn().maxindex(name, "id"), EDatabaseError) << name;
  }
  EXPECT_THROW(conn().AddIndex("item", "name) , add column x int, add index (code", "IX_", false), EDatabaseError);
  // A column list may still hold spaces and a sort direction, so the check must accept more here
  // than a bare name.
  EXPECT_TRUE(conn().AddIndex("item", "code , name desc", "IX_", false));
  EXPECT_TRUE(conn().CheckTableIfExists("item"));
  EXPECT_EQ(conn().GetCreateDataBase("acc_2"),
            "create database IF not EXISTS acc_2 CHARACTER SET utf8 COLLATE utf8_general_ci;");
  EXPECT_THROW(conn().GetCreateDataBase("x; drop database y"), EDatabaseError);
}

TEST(SqlTextHelpers, CorrectSqlAndCast) {
  // Values are joined as they come, without quoting: 'a' brings its own quotes and null stays a
  // keyword.
  EXPECT_EQ(Tconnection::CorrectSQL({"1", "'a'", "null"}), "1,'a',null");
  EXPECT_EQ(Tconnection::CorrectSQL({}), "");
  EXPECT_EQ(Tconnection::AddCastToFields("qty", "decimal(12,2)"), "cast(qty as decimal(12,2))");
}


// A database of tables with triggers, as a company is: the server keeps a name file per trigger.
class DatabaseDropTest : public ::testing::Test {
 protected:
  // Make and Names both count to this, so the trigger names handed to DropDatabase match the ones
  // created.
  static constexpr int kTables = 120;
  void SetUp() override {
    // The process id keeps test runs that share a server out of each other's database.
    db_ = "t_dropwhole_" + std::to_string(::getpid());
    RawSql().Exec("DROP DATABASE IF EXISTS `" + db_ + "`");
    Make();
  }
  // Uses DropDatabase with the trigger names because a test that stopped halfway may leave files
  // that a plain drop fails on. Errors are swallowed so that cleanup doesn't decide the result.
  void TearDown() override {
    try {
      Tconnection(TestSettings()).DropDatabase(db_, Names());
    } catch (const std::exception&) {
    }
  }
  // The tables and triggers are created without "if not exists", so this needs the database to be
  // absent or empty.
  void Make() {
    std::string sql = "CREATE DATABASE IF NOT EXISTS `" + db_ + "`;";
    for (int i = 0; i < kTables; ++i) {
      const std::string t = "`" + db_ + "`.t" + std::to_string(i);
      sql += "CREATE TABLE " + t + " (id int primary key, a int) engine=InnoDB;CREATE TRIGGER `" + db_ + "`.tu" +
             std::to_string(i) + " AFTER UPDATE ON " + t + " FOR EACH ROW SET @x=1;";
    }
    RawSql().Exec(sql);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kTables; ++i) names.push_back("tu" + std::to_string(i));
    return names;
  }
  // A plain DROP DATABASE that the server ends at its statement time bound, tried with longer
  // bounds until one ends after the tables went: what a killed drop leaves.
  bool InterruptedPlainDrop() {
    // The bound grows by half each time, 0.001, 0.0015, 0.00225 seconds and so on, which gives at
    // most 19 tries below 2 seconds.
    for (double bound = 0.001; bound < 2; bound *= 1.5) {
      try {
        // Bound and drop go in one call so that both apply to the same session.
        RawSql().Exec("SET SESSION max_statement_time=" + std::to_string(bound) + "; DROP DATABASE `" + db_ + "`");
        Make();  // dropped whole within the bound: again, with a longer one
      } catch (const std::exception&) {
        // The drop failed although no table is left, which is the state wanted. If some tables
        // remain, the next round drops further with a longer bound.
        if (RawSql().Scalar("select count(*) from information_schema.tables where table_schema='" + db_ + "'") == "0")
          return true;
      }
    }
    return false;
  }
  std::string db_;
};

TEST_F(DatabaseDropTest, ADropEndedMidwayLeavesADatabaseTheNextDropTakesWhole) {
  // Whether a drop ends at that point depends on timing, so not reaching it skips the test instead
  // of failing it.
  if (!InterruptedPlainDrop()) GTEST_SKIP() << "no drop ended between its tables and its triggers";
  // The server's own drop can no longer finish: the triggers' name files stay behind.
  try {
    RawSql().Exec("DROP DATABASE `" + db_ + "`");
    FAIL() << "the plain drop should have failed";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Directory not empty"), std::string::npos) << e.what();
  }
  Tconnection c(TestSettings());
  // The tables that owned the triggers are gone, so the names have to come from the caller.
  c.DropDatabase(db_, Names());
  EXPECT_EQ(RawSql().Scalar("select count(*) from information_schema.schemata where schema_name='" + db_ + "'"), "0");

  // Ended at any moment, the program's drop leaves what a second one drops.
  Make();
  for (double bound = 0.001; bound < 2; bound *= 1.5) {
    Tconnection bounded(TestSettings());
    // Set on the same connection that then drops, so the bound applies to the statements
    // DropDatabase sends.
    bounded.execute_script("SET SESSION max_statement_time=" + std::to_string(bound));
    try {
      bounded.DropDatabase(db_);
      // Finished within its bound, so longer bounds would interrupt nothing more.
      break;
    } catch (const EDatabaseError&) {
    }
    // A new connection has no such bound, so this drop can run to its end on whatever the first
    // one left.
    Tconnection again(TestSettings());
    again.DropDatabase(db_, Names());
    EXPECT_EQ(RawSql().Scalar("select count(*) from information_schema.schemata where schema_name='" + db_ + "'"), "0")
        << bound;
    Make();
  }
}

// What the server sometimes leaves beside a table's trigger file while it changes it, also
// where the making of the table's first trigger failed and the table has none.
TEST_F(DatabaseDropTest, ATriggerFilesCopyTheServerLeftBehindIsCleared) {
  const std::string folder = RawSql().Scalar("select @@datadir") + "/" + db_ + "/";
  // The test plants files in the server's data folder, which works only where that folder can be
  // reached as a local path.
  if (!std::filesystem::exists(folder + "t0.TRG")) GTEST_SKIP() << "the server's files are not on this computer";
  for (const bool has_triggers : {true, false}) {
    SCOPED_TRACE(has_triggers ? "beside a table with triggers" : "beside a table without");
    // Without tu1, table t1 has no trigger, so its copy lies beside no trigger file of its own.
    if (!has_triggers) RawSql().Exec("DROP TRIGGER `" + db_ + "`.tu1");
    const std::string table = has_triggers ? "t0" : "t1";
    std::filesystem::copy_file(folder + "t0.TRG", folder + table + ".TRG-");
    Tconnection c(TestSettings());
    EXPECT_TRUE(c.DropDatabase(db_));
    EXPECT_EQ(RawSql().Scalar("select count(*) from information_schema.schemata where schema_name='" + db_ + "'"), "0");
    // The folder is checked as well as the schema list, because a leftover file would keep it on
    // disk.
    EXPECT_FALSE(std::filesystem::exists(folder));
    Make();
  }
  // An earlier drop took the tables and left the copy: the caller names the tables it had.
  std::filesystem::copy_file(folder + "t0.TRG", folder + "t2.TRG-");
  // The copy is made before this loop because t0.TRG goes away with its table.
  for (int i = 0; i < kTables; ++i) RawSql().Exec("DROP TABLE `" + db_ + "`.t" + std::to_string(i));
  Tconnection c(TestSettings());
  // With t2 dropped, the server no longer lists the table whose name the copy carries, so the
  // third argument supplies it.
  EXPECT_TRUE(c.DropDatabase(db_, Names(), {"t1", "t2"}));
  EXPECT_FALSE(std::filesystem::exists(folder));
  Make();
}

}  // namespace
}  // namespace quenda::test
