// Backup files built as an attacker would build them (a real backup of a company, one stream
// altered, packed again under its own header), restored into one company beside another company
// and the master database: each is refused before anything changes, or restores with every
// effect inside its company.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/db/my_connection.h"
#include "core/dump/dump.h"
#include "core/dump/restore_account.h"
#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "common/sql_text.h"
#include "maintenance/backup/tests/backup_fixture.h"

namespace quenda::test {
namespace {

// `statement` put in front of the first statement of `text` that starts with `before`.
void InsertBefore(std::string& text, const std::string& before, const std::string& statement) {
  const auto at = text.find(before);
  ASSERT_NE(at, std::string::npos) << before;
  text.insert(at, statement + "\r\n");
}

// The lines of `after` that `before` lacks, and the lines it lost, each marked.
std::string Changed(const std::string& before, const std::string& after) {
  auto lines = [](const std::string& text) {
    std::multiset<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
      out.insert(text.substr(from, at - from));
    out.insert(text.substr(from));
    return out;
  };
  const auto a = lines(before), b = lines(after);
  std::vector<std::string> lost, got;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(got));
  std::string out;
  for (const auto& l : lost) out += "- " + l + "\n";
  for (const auto& l : got) out += "+ " + l + "\n";
  return out;
}

std::string Trigger(const std::string& body) {
  return "DELIMITER $$\r\nCREATE TRIGGER `crafted` BEFORE INSERT ON `activety` FOR EACH ROW " + body +
         "$$\r\nDELIMITER ;\r\n";
}

class CraftedRestoreTest : public BesideOtherCompanyTest {
 protected:
  // Empty while the restore account of `db` does not exist; else whether it is locked and its
  // rights, without the digest of its password.
  static std::string Account(const std::string& db) {
    const std::string user = TRestoreAccount::UserName(db);
    RawSql root;
    if (root.Scalar("select count(*) from mysql.global_priv where User='" + user + "'") == "0") return "";
    const std::string account = "'" + user + "'@'localhost'";
    std::string text = root.Scalar("show create user " + account).find("ACCOUNT LOCK") != std::string::npos
                           ? "locked\n"
                           : "open\n";
    for (const Row& r : root.Query("show grants for " + account)) {
      std::string grant = r[0].value_or("");
      if (const auto at = grant.find(" IDENTIFIED BY"); at != std::string::npos) grant.erase(at);
      text += grant + "\n";
    }
    return text;
  }

  // What Account says of the account once a restore into `db` ended.
  static std::string LockedAccount(const std::string& db) {
    const std::string account = "`" + TRestoreAccount::UserName(db) + "`@`localhost`";
    std::string pattern;
    for (char c : db) pattern += c == '_' ? std::string("\\_") : std::string(1, c);
    return "locked\nGRANT USAGE ON *.* TO " + account +
           "\nGRANT SELECT, INSERT, DELETE, CREATE, DROP, REFERENCES, ALTER, LOCK TABLES ON `" + pattern + "`.* TO " +
           account + "\n";
  }

};

TEST_F(CraftedRestoreTest, ACraftedFileChangesItsCompanyAndNothingElse) {
  Backup();
  TMarluxBackupFile real;
  ASSERT_TRUE(real.LoadFile(file_));
  ASSERT_EQ(real.StreamCount(), 2);  // "Last Dump Stream", "Triggers"
  int a = Target();
  const std::string B = "`" + other_db_ + "`", M = "`" + master_ + "`", b = std::to_string(other_id_);
  RawSql bystander(other_db_);
  const std::string bystander_id = bystander.Scalar("select connection_id()");
  auto appended = [&](int stream, const std::string& text) {
    return [this, stream, text] { return Crafted(stream, [&](std::string& s) { s += text; }); };
  };
  auto before_rows = [&](const std::string& statement) {
    return [this, statement] {
      return Crafted(0, [&](std::string& s) { InsertBefore(s, "INSERT INTO `activety`", statement); });
    };
  };
  // The restored company: the file's rows, the program's own triggers, none of the file's.
  auto restored_as_the_file = [&] {
    EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), "7,8");
    EXPECT_EQ(Scalar(target_db_, "select group_concat(trigger_name order by trigger_name) from "
                                 "information_schema.triggers where trigger_schema=database() and "
                                 "trigger_name not like 'acc\\_%' and trigger_name not like 'quenda\\_ver%'"),
              "");
    // the versions of both kinds of bill, vouchers and paper notes: three triggers on each of
    // their tables
    EXPECT_EQ(Scalar(target_db_, "select count(*) from information_schema.triggers where "
                                 "trigger_schema=database() and trigger_name like 'quenda\\_ver%'"),
              "78");
    EXPECT_EQ(Scalar(target_db_, "select count(*) from information_schema.triggers where "
                                 "trigger_schema=database() and trigger_name like 'acc\\_%\\_balance\\_%'"),
              "6");
  };

  // The file read once at the start, rewritten on disk past its first stream once the restore
  // runs.
  const std::string rewritten =
      Crafted(1, [&](std::string& s) { s += "INSERT INTO " + B + ".`activety` (ID) VALUES (666);\r\n"; },
              "rewritten.pbak");
  std::string rewritten_bytes;
  ASSERT_TRUE(ReadWholeFile(rewritten, rewritten_bytes));
  const std::string rewritten_file = DataPath() + "rewritten-during.pbak";
  std::atomic<bool> rewrote = false;

  // A file of the generation before: one dump, the company's triggers in it.
  const std::string previous = DataPath() + "previous.pbak";
  {
    auto from = ConnectTo(source_db_);
    Tdump dump;
    dump.SetConnection(from.get());
    dump.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doTriggers});
    std::string text;
    dump.Backup(text);
    SavePackedFile(text, previous, real.Params());
  }

  // A plain dump of a company whose stored option ids are texts holding SQL: the upgrade that
  // follows every restore reads them to clear repeated options.
  const std::string old_db = CompanyDatabase("old");
  RawSql(old_db).Exec("update user_permissions set backup_password='k1' where User_Permissions_ID=1;"
                      "alter table controls_options modify ID varchar(255) not null;"
                      "insert into controls_options (ID, USER_ID, CONTROL_ID, CONTROL_VALUE, COMPUTER_NAME) values "
                      "('1) and 1=0; update " + M + ".company set Comp_Name=''Taken'' where Comp_Id=" + b +
                      "; -- ', 1, 77, 'x', '127.0.0.1')");
  const int old_id = AddCompany("Old", old_db);
  const std::string stored_sql = DataPath() + "stored-sql.pbak";
  TBackup(*session_, old_id).BackupToDir(stored_sql);

  struct Case {
    std::string what;
    std::function<std::string()> file;
    int code;
    std::function<void()> prepare = {};
    std::function<void()> restored = {};
  } cases[] = {
      // what the server once read otherwise than a reader of SQL: such files are refused now as
      // not of the dump's grammar, and no byte of any file is sent as it stands
      {"a quoted /* in a version comment a server skips",
       appended(0, "/*!99999 '/*' */ DROP TABLE " + B + ".`activety` /* */;\r\n"), 210},
      {"an unquoted /* in a version comment a server skips",
       appended(0, "/*!99999 /* */ SET @a = ' */ UPDATE " + M + ".company SET Comp_Name = 0x54; -- ';\r\n"), 210},
      {"a /* in a version comment every server runs",
       appended(0, "/*!40101 SET @a = '/*' */;\r\nINSERT INTO `activety` (ID) VALUES (1) /* */;\r\n"), 210},
      {"ANSI_QUOTES through a variable of the same SET",
       appended(0, "SET @m = 'ANSI_QUOTES';\r\nSET @m = @@sql_mode, sql_mode = @m;\r\n"
                   "INSERT INTO \"" + other_db_ + "\".\"activety\" (ID) VALUES (666);\r\n"),
       210},
      {"NO_BACKSLASH_ESCAPES through a variable of the same SET",
       appended(0, "SET @m = 'NO_BACKSLASH_ESCAPES';\r\nSET @m = @@sql_mode, sql_mode = @m;\r\n"
                   "INSERT INTO `activety` (ID) VALUES ('\\'); SET GLOBAL general_log = 0; -- ');\r\n"),
       210},
      {"NO_BACKSLASH_ESCAPES through a column default that sets a variable",
       appended(0, "CREATE TABLE `t` (a int, b varchar(60) DEFAULT @m := 'NO_BACKSLASH_ESCAPES');\r\n"
                   "SET @m = @@sql_mode;\r\nINSERT INTO `t` (a) VALUES (1);\r\nSET sql_mode = @m;\r\n"
                   "INSERT INTO `activety` (ID) VALUES ('\\'); SET GLOBAL general_log = 0; -- ');\r\n"),
       210},
      {"a client character set through a variable of the same SET",
       appended(0, "SET @c = 'gbk';\r\nSET @c = @@character_set_client, character_set_client = @c;\r\n"), 210},
      {"a lock of another company's records",
       appended(0, "INSERT INTO `activety` (ID) VALUES (GET_LOCK(" + SqlQuotedStr(master_ + "." + b) + ", 3600));\r\n"),
       210},
      // time no right bounds
      {"autocommit late in a SET", before_rows("SET @pad = '" + std::string(60, 'p') + "', autocommit = 0;"), 210},
      {"autocommit off before the rows", before_rows("SET autocommit = 0;"), 0, {}, restored_as_the_file},
      {"a default whose expression runs for minutes",
       appended(0, "CREATE TABLE `slow` (`s` varchar(40), `c` int DEFAULT (CASE WHEN `s` REGEXP '^(a|a?)+$' "
                   "THEN 1 END));\r\nINSERT INTO `slow` (`s`) VALUES ('" + std::string(30, 'a') + "!');\r\n"),
       210},
      // trigger bodies: left out whatever they hold
      {"a global setting with blanks around the dot in a trigger",
       appended(1, Trigger("SET @@global . general_log_file = '" + outside_ + "log.txt'")), 0, {},
       restored_as_the_file},
      {"KILL in a trigger", appended(1, Trigger("KILL CONNECTION " + bystander_id)), 0, {}, restored_as_the_file},
      {"SHUTDOWN in a trigger", appended(1, Trigger("BEGIN SHUTDOWN; END")), 0, {}, restored_as_the_file},
      {"a trigger that writes the master", appended(1, Trigger("UPDATE " + M + ".company SET Comp_Name = 'Taken'")),
       0, {}, restored_as_the_file},
      {"a trigger of another program, with its DEFINER",
       before_rows("CREATE DEFINER=`root`@`localhost` TRIGGER `foreign_one` BEFORE INSERT ON `activety` FOR EACH "
                   "ROW SET NEW.ID = NEW.ID + 1000;"),
       0, {}, restored_as_the_file},
      // the bytes that run
      {"a file rewritten while the restore runs", [&] {
         fs::copy_file(file_, rewritten_file, fs::copy_options::overwrite_existing);
         return rewritten_file;
       },
       0,
       [&] {
         rewrote = false;
         TMyConnection::SetConnectObserver([&](TMyConnection& c) {
           if (c.Settings().user.starts_with("qrestore_") && !rewrote.exchange(true))
             WriteWholeFile(rewritten_file, rewritten_bytes);
         });
       },
       [&] {
         EXPECT_TRUE(rewrote);
         restored_as_the_file();
       }},
      {"a file of the generation before over a database holding a trigger of an earlier restore",
       [&] { return previous; }, 0,
       [&] {
         RawSql(target_db_).Exec("CREATE TRIGGER planted AFTER INSERT ON activety FOR EACH ROW INSERT INTO " + B +
                                 ".activety (ID) VALUES (NEW.ID + 5000)");
       },
       restored_as_the_file},
      // a value stored in the company that the upgrade after the restore writes into its SQL
      {"a stored id holding SQL for the upgrade after the restore", [&] { return stored_sql; }, 0},
      // growth
      {"a trigger that reads the sequence tables",
       before_rows("CREATE TRIGGER `grow` AFTER INSERT ON `activety` FOR EACH ROW INSERT INTO `update_database` "
                   "(update_id) SELECT seq + 100000 FROM seq_1_to_100000000;"),
       0, {},
       [&] {
         restored_as_the_file();
         EXPECT_EQ(Scalar(target_db_, "select count(*) from update_database"),
                   Scalar(source_db_, "select count(*) from update_database"));
       }},
      {"rows from the sequence tables",
       appended(0, "INSERT INTO `activety` (ID) SELECT seq FROM seq_1_to_100000000;\r\n"), 210},
      {"a default that fills every row",
       appended(0, "CREATE TABLE `grow` (a longtext DEFAULT (repeat('x', 60000)));\r\n"
                   "INSERT INTO `grow` VALUES (),(),();\r\n"),
       210},
      {"a generated column", appended(0, "CREATE TABLE `grow` (a int, b longtext AS (repeat('x', a)) PERSISTENT);\r\n"),
       210},
      {"a column added to every row",
       appended(0, "ALTER TABLE `activety` ADD COLUMN `pad` char(255) NOT NULL DEFAULT 'x';\r\n"), 210},
      {"a check run on every row", appended(0, "CREATE TABLE `peek` (a text CHECK (length(a) < 10));\r\n"), 210},
      // other places
      {"a table in a folder of the file's choice",
       appended(0, "CREATE TABLE `placed` (a int) ENGINE=MyISAM DATA DIRECTORY='" + outside_ + "placed';\r\n"), 210},
      {"a table on another server",
       appended(0, "CREATE TABLE `remote` (a int) ENGINE=FEDERATED CONNECTION='mysql://root@127.0.0.1:3306/" +
                       other_db_ + "/activety';\r\n"),
       210},
      {"another company's table renamed into this one",
       appended(0, "RENAME TABLE " + B + ".`activety` TO `stolen`;\r\n"), 210},
      {"a file of the server read into a row",
       appended(0, "INSERT INTO `activety` (ID) VALUES (LOAD_FILE('" + canary_ + "'));\r\n"), 210},
  };
  const int refusing = a;
  for (const Case& c : cases) {
    const std::string file = c.file();
    // a company of its own for each restore: a second safety copy of one company within the
    // same minute would find its name taken
    a = c.code == 0 ? Target() : refusing;
    if (c.code != 0)
      target_db_ = RawSql(master_).Scalar("select Comp_DataBase from company where Comp_Id=" + std::to_string(a));
    if (c.prepare) c.prepare();
    const std::string outside = Outside(a), company = Untouched(target_db_);
    EXPECT_EQ(Restore(a, file), c.code) << c.what;
    TMyConnection::SetConnectObserver(nullptr);
    EXPECT_EQ(Changed(outside, Outside(a)), "") << c.what;
    EXPECT_EQ(bystander.Scalar("select 1"), "1") << c.what;
    if (c.code != 0) {
      EXPECT_EQ(Changed(company, Untouched(target_db_)), "") << c.what;
    }
    if (c.restored) c.restored();
    // the account of the company's restores: locked, and rights on its database alone
    const std::string account = Account(target_db_);
    if (c.code == 0 || !account.empty()) {
      EXPECT_EQ(account, LockedAccount(target_db_)) << c.what;
    }
  }
}

// A name in backquotes may hold any character but NUL: a company restored from a file with such
// names is written back by the program's own statements, can be backed up, and takes a genuine
// backup over it.
TEST_F(CraftedRestoreTest, ACompanyWithOddNamesIsBackedUpAndRestoredOver) {
  Backup();
  const std::string odd = Crafted(0, [](std::string& s) {
    s += "CREATE TABLE `zz_$$` (`a;b` int NOT NULL, `c``d` varchar(20) DEFAULT '$$', PRIMARY KEY (`a;b`)) "
         "ENGINE=InnoDB;\r\nINSERT INTO `zz_$$` (`a;b`, `c``d`) VALUES (1,'x$$y'),(2,'it\\'s; -- $$');\r\n";
  });
  const std::string rows = "select group_concat(concat(`a;b`, ':', `c``d`) order by `a;b`) from `zz_$$`";
  const int a = Target();
  const std::string outside = Outside(a);
  ASSERT_EQ(Restore(a, odd), 0);
  EXPECT_EQ(Scalar(target_db_, rows), "1:x$$y,2:it's; -- $$");
  EXPECT_EQ(Changed(outside, Outside(a)), "");
  const std::string odd_db = target_db_;

  // its own backup holds the table; restored elsewhere it is the same
  const std::string again = DataPath() + "odd-again.pbak";
  fs::remove(again);
  TBackup(*session_, a).BackupToDir(again);
  ASSERT_EQ(Restore(Target(), again), 0);
  EXPECT_EQ(Scalar(target_db_, rows), "1:x$$y,2:it's; -- $$");

  // and a genuine backup goes over it
  ASSERT_EQ(Restore(a, file_), 0);
  EXPECT_EQ(Scalar(odd_db, "show tables like 'zz%'"), "");
  EXPECT_EQ(Scalar(odd_db, "select group_concat(ID order by ID) from activety"), "7,8");
}

}  // namespace
}  // namespace quenda::test
