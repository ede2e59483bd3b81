/*
 * Logs in as the temporary restore account, runs the statements a dump needs and then a list of
 * forbidden ones, and checks through separate connections that nothing outside the database
 * changed. The account object is built, destroyed and built again over the same database name, so
 * the last part relies on the user that the first part leaves on the server.
 */
#include "core/dump/restore_account.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "testsupport/scratch_db.h"

namespace quenda {
namespace {

using test::RawSql;

// The account's grants, without the password digest that changes with every restore.
std::string Grants(const TRestoreAccount& account) {
  std::string out;
  for (const auto& row : RawSql().Query("SHOW GRANTS FOR '" + account.User() + "'@'" + account.Host() + "'")) {
    std::string grant = row[0].value_or("");
    // Everything from the clause to the end of the line goes, so a grant is compared only up to
    // its account name; lines without the clause stay whole.
    if (const auto at = grant.find(" IDENTIFIED BY"); at != std::string::npos) grant.erase(at);
    out += grant + "\n";
  }
  return out;
}

// Whatever the statements of a file try, a connection of the restore account reaches nothing
// beyond its database: the server refuses it.
TEST(RestoreAccount, ItsConnectionsReachNothingButTheirDatabase) {
  const std::string db = test::ScratchDatabase("acct_1");
  // a database whose name the first matches when "_" is taken as a pattern
  std::string sibling = db;
  // The second character of the scratch name has to be "_" for this to match as a pattern: a_b
  // gives aXb.
  sibling[1] = 'X';
  const std::string other = test::ScratchDatabase("acct_other");
  RawSql root;
  root.Exec("CREATE DATABASE `" + sibling + "`; CREATE TABLE `" + other + "`.t (a INT); INSERT INTO `" + other +
            "`.t VALUES (1)");
  const std::string folder = (std::filesystem::temp_directory_path() / ("acct." + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  const std::string canary = folder + "/canary.txt";
  // The unnamed stream is destroyed at the end of this statement, so the file is closed and
  // complete before the server is asked for it.
  std::ofstream(canary) << "secret";
  RawSql bystander;
  // This id is the target of the KILL below, so the connection has to stay open until the check
  // that it still answers.
  const std::string bystander_id = bystander.Scalar("SELECT CONNECTION_ID()");

  Tconnection admin(test::TestSettings(db));
  auto account = std::make_unique<TRestoreAccount>(admin, db);
  EXPECT_LE(account->User().size(), 32u);
  EXPECT_EQ(TRestoreAccount::UserName(db), TRestoreAccount::UserName("T" + db.substr(1)));
  {
    // The connection lives in this block only, so it is gone before the account is reset below.
    Tconnection restore(account->Settings());
    // what a dump's tables and rows need
    for (const char* sql :
         {"CREATE TABLE t (a INT PRIMARY KEY, b INT, FOREIGN KEY (b) REFERENCES t (a)) ENGINE=InnoDB",
          "INSERT INTO t VALUES (1, NULL)", "REPLACE INTO t VALUES (1, 1)", "ALTER TABLE t DISABLE KEYS",
          "LOCK TABLES t WRITE", "UNLOCK TABLES", "DROP TABLE t"})
      EXPECT_NO_THROW(restore.execute_script(sql)) << sql;
    // Without the right to read files LOAD_FILE gives NULL instead of an error, so the refusal
    // shows as the default value and not as an exception.
    EXPECT_EQ(restore.RunSelect("SELECT LOAD_FILE('" + canary + "')", Variant("none")).ToString(), "none");
    for (const std::string& sql : std::initializer_list<std::string>{
             "INSERT INTO `" + other + "`.t VALUES (2)", "RENAME TABLE `" + other + "`.t TO t",
             "DROP TABLE `" + other + "`.t", "CREATE TABLE `" + sibling + "`.t (a INT)",
             "CREATE TABLE t (a INT) DATA DIRECTORY = '" + folder + "'",
             "SELECT 1 INTO OUTFILE '" + folder + "/out.txt'", "SET GLOBAL general_log_file = '" + folder + "/g.log'",
             "KILL " + bystander_id, "SELECT COUNT(*) FROM information_schema.INNODB_TRX",
             "CREATE TABLE t (a INT)", "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1",
             "CREATE PROCEDURE p() SELECT 1", "CREATE VIEW v AS SELECT 1", "CREATE TEMPORARY TABLE tt (a INT)",
             "CREATE USER 'someone'@'localhost'", "GRANT ALL ON *.* TO CURRENT_USER()",
             "LOAD DATA LOCAL INFILE '" + canary + "' INTO TABLE t"}) {
      // a table t exists from here on, so that a refusal is one of rights, not of a missing table
      if (sql == "CREATE TABLE t (a INT)") {
        // The loop above dropped its own t, so this create succeeds.
        EXPECT_NO_THROW(restore.execute_script(sql));
        continue;
      }
      EXPECT_THROW(restore.execute_script(sql), EDatabaseError) << sql;
    }
  }
  // An insert that got through would give "1,2", and after a rename or drop the query itself would
  // fail.
  EXPECT_EQ(RawSql(other).Scalar("SELECT GROUP_CONCAT(a) FROM t"), "1");
  EXPECT_EQ(bystander.Scalar("SELECT 1"), "1");
  // Only the canary may be there; an out.txt, a g.log or a table's data file would raise the
  // count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::string escaped;
  // A grant takes the database name as a pattern, so "_" is escaped: a_b is listed as a\_b, which
  // no longer matches aXb.
  for (char c : db) escaped += c == '_' ? std::string("\\_") : std::string(1, c);
  const std::string expected_grants = "GRANT USAGE ON *.* TO `" + account->User() + "`@`" + account->Host() +
                                      "`\nGRANT SELECT, INSERT, DELETE, CREATE, DROP, REFERENCES, ALTER, LOCK "
                                      "TABLES ON `" + escaped + "`.* TO `" + account->User() + "`@`" +
                                      account->Host() + "`\n";
  // The whole text is compared, so one privilege too many fails as surely as a missing one.
  EXPECT_EQ(Grants(*account), expected_grants);

  // Once the restore ends, nobody logs in as the account; the next restore starts it afresh.
  const ConnectionSettings used = account->Settings();
  account.reset();
  EXPECT_THROW(Tconnection(used).open_connecttion(), EDatabaseError);
  const std::string name = "'" + TRestoreAccount::UserName(db) + "'@'localhost'";
  // ALTER USER needs an existing user, so the account must still be on the server although nobody
  // can log in. The foreign grant and the login limits are leftovers that the next restore has to
  // clear.
  admin.execute_script("GRANT SELECT ON `" + other + "`.* TO " + name + "; ALTER USER " + name +
                       " REQUIRE SSL WITH MAX_USER_CONNECTIONS 1");
  account = std::make_unique<TRestoreAccount>(admin, db);
  EXPECT_EQ(Grants(*account), expected_grants);
  EXPECT_NE(account->Settings().password, used.password);
  EXPECT_NO_THROW(Tconnection(account->Settings()).open_connecttion());
  account.reset();
  root.Exec("DROP DATABASE `" + sibling + "`");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quenda
