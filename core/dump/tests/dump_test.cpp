/*
 * Runs backups, restores, template dumps and update scripts against a live test server and
 * compares what ends up in the databases. In the DumpTest cases a source database is written to a
 * container file, or a container is put together by hand, and the fixture's single Tdump restores
 * it into a new scratch database. The checks then read that database over separate raw
 * connections, so they see what was really stored. Table checksums, row counts, callback flags and
 * the refused flag tell success, refusal and failure apart. The last fixture does the same for a
 * script file with a name and a version number.
 */
#include "core/dump/dump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/tests/db_fixture.h"
#include "core/dump/growth_watch.h"
#include "core/dump/tests/work_files.h"
#include "core/files/backup_file.h"
#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "core/files/script_file.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;
using test::RawSql;

// The directory is made once per process and carries the process id, so runs at the same time do
// not share files. Within one run the tests do share it: a test that calls BackUpToFile needs a
// name no earlier test has used, because an existing file makes the backup fail.
std::string TempPath(const std::string& name) {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("dump_tests." + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return (dir / name).string();
}

// The caller owns the connection, while Tdump gets it as a raw pointer, so the connection has to
// outlive the Tdump's use of it.
std::unique_ptr<Tconnection> Connect(const std::string& database) {
  const test::DbServer& s = test::RequireDb();
  SetAdministratorAccount({s.user, s.password});  // the account of connections made by host and port
  return std::make_unique<Tconnection>(test::TestSettings(database));
}

// A container of the given (name, text) streams.
std::string WriteBackup(const std::string& name, const std::vector<std::pair<std::string, std::string>>& streams) {
  const std::string file = TempPath(name);
  TMarluxBackupFile f;
  f.NewFile(file);
  // AddStream takes the text first and the stream name second, the reverse of the order in the
  // pairs.
  for (const auto& [stream, text] : streams) f.AddStream(text, stream);
  f.CloseFile();
  return file;
}

// A small company: accounts with every kind of value, bills whose trigger keeps the
// balances, a function over them, and two views of which the first-named needs the other.
void FillCompany(const std::string& db, int rows) {
  RawSql sql(db);
  sql.Exec(R"(
    CREATE TABLE accounts (
      acc_id INT AUTO_INCREMENT PRIMARY KEY, acc_name VARCHAR(100) NOT NULL,
      balance DECIMAL(18,4) NOT NULL DEFAULT 0, rate DOUBLE, opened DATE, touched DATETIME,
      stamp TIMESTAMP NULL, note TEXT NULL, pic BLOB NULL, flags BIT(8) NULL,
      doubled DECIMAL(18,4) AS (balance * 2) VIRTUAL
    ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
    CREATE TABLE bills (
      bill_id INT AUTO_INCREMENT PRIMARY KEY, acc_id INT NOT NULL, amount DECIMAL(18,4) NOT NULL,
      FOREIGN KEY (acc_id) REFERENCES accounts(acc_id)
    ) ENGINE=InnoDB;
    CREATE TABLE empty_one (k VARCHAR(10) PRIMARY KEY) ENGINE=InnoDB;
  )");
  // The rows go into one multi-row INSERT, so that 3000 accounts cost a single statement.
  std::string insert = "INSERT INTO accounts (acc_name, balance, rate, opened, touched, stamp, note, pic, flags) VALUES ";
  for (int i = 1; i <= rows; ++i) {
    insert += (i > 1 ? "," : "");
    // The values vary with the row number. Row 15 has balance 15.125 and rate 0.015, a NULL note
    // because 15 divides by 3, and an empty pic because it divides by 5. The name carries Arabic
    // text, a doubled quote and a backslash, which test quoting and character set together.
    insert += "('حساب " + std::to_string(i) + " it''s \\\\ \"q\"'," + std::to_string(i % 997) + ".125," +
              std::to_string(i) + "e-3,'2024-02-29','2024-03-01 10:20:30','2024-06-01 00:00:00'," +
              (i % 3 ? "'line1\\nline2\\0end'" : "NULL") + "," + (i % 5 ? "x'00FF0A0D27'" : "''") + "," +
              std::to_string(i % 256) + ")";
  }
  sql.Exec(insert);
  // The bills go in after the trigger exists, so the stored balances already include them: account
  // 1 rises from 1.125 to 13.625. A restore that loaded the bills with the trigger in place would
  // add the amounts a second time, and the checksum of accounts would differ.
  sql.Exec(R"(
    CREATE VIEW z_balances AS SELECT acc_id, acc_name, balance FROM accounts;
    CREATE VIEW a_rich AS SELECT acc_id, acc_name FROM z_balances WHERE balance > 100;
    CREATE FUNCTION acc_total(p_id INT) RETURNS DECIMAL(18,4) READS SQL DATA
    BEGIN
      DECLARE t DECIMAL(18,4);
      SELECT IFNULL(SUM(amount), 0) INTO t FROM bills WHERE acc_id = p_id;
      RETURN t;
    END;
    CREATE TRIGGER bills_ai AFTER INSERT ON bills FOR EACH ROW
      UPDATE accounts SET balance = balance + NEW.amount WHERE acc_id = NEW.acc_id;
    INSERT INTO bills (acc_id, amount) VALUES (1, 10.5), (1, 2), (2, 7);
  )");
}

// Compares base tables only; views have to be checked by the caller. An ASSERT that fails here
// leaves this helper but not the calling test, which goes on with its next line.
void ExpectSameTables(const std::string& a, const std::string& b) {
  RawSql sa(a), sb(b);
  auto tables = sa.Query("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'");
  // An empty source would make the loop below pass without comparing anything.
  ASSERT_FALSE(tables.empty());
  ASSERT_EQ(tables.size(), sb.Query("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'").size());
  for (const auto& t : tables) {
    const std::string name = "`" + *t[0] + "`";
    EXPECT_EQ(sa.Scalar("SELECT COUNT(*) FROM " + name), sb.Scalar("SELECT COUNT(*) FROM " + name)) << name;
    // Column 1 is the checksum. Column 0 holds the table name qualified by its database, which
    // differs between the two sides.
    EXPECT_EQ(sa.Query("CHECKSUM TABLE " + name)[0][1], sb.Query("CHECKSUM TABLE " + name)[0][1]) << name;
  }
}

class DumpTest : public ::testing::Test {
 protected:
  // The company is filled once and shared by the whole suite, so a test may read source_ but must
  // not change it.
  static void SetUpTestSuite() {
    source_ = test::ScratchDatabase("company");
    FillCompany(source_, 3000);
  }
  // A dump bound to a new, empty database.
  Tdump& RestoreInto(const std::string& tag) {
    // A second call in one test replaces target_ and to_ but returns the same Tdump. Settings made
    // on it before, such as the confinement, stay until they are set again, and earlier references
    // to it or to target_ now mean the new state.
    target_ = test::ScratchDatabase(tag);
    to_ = Connect(target_);
    restore_.SetConnection(to_.get());
    return restore_;
  }
  static inline std::string source_;
  std::string target_;
  // Declared before restore_, so it is destroyed after the Tdump that holds its raw pointer.
  std::unique_ptr<Tconnection> to_;
  Tdump restore_;
};

TEST_F(DumpTest, ABackupRestoredIntoANewDatabaseIsTheSameCompany) {
  const std::string file = TempPath("company.pbak");
  auto from = Connect(source_);
  Tdump dump;
  dump.SetConnection(from.get());
  dump.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doViews, TDumpObject::doStoredProcs,
                   TDumpObject::doTriggers});
  dump.SetPieceSize(1000);  // a piece at nearly every statement end
  int last_object = 0, objects = 0;
  // The object number has to rise with each call, so no object is reported twice; the last number
  // has to equal the announced count.
  dump.SetOnBackUpProgress([&](const std::string&, int number, int count, int) {
    EXPECT_GT(number, last_object);
    last_object = number, objects = count;
  });
  const std::vector<std::string> header{" <Items>", " <Item>", "     4", " </Item>", " </Items>"};
  ASSERT_TRUE(dump.BackUpToFile(file, header));
  EXPECT_EQ(last_object, objects);
  // Three tables, two views, one function and one trigger. A table's structure and its data count
  // as one object.
  EXPECT_EQ(objects, 3 + 2 + 1 + 1);
  // The directory is shared by the tests, so this also fails on a work file that an earlier test
  // left there.
  EXPECT_TRUE(test::WorkFilesIn(fs::path(file).parent_path()).empty());

  TMarluxBackupFile container;
  ASSERT_TRUE(container.LoadFile(file)) << container.Error();
  // With four streams at least two are plain pieces ahead of the closing pair, which shows that
  // the piece size really split the dump.
  ASSERT_GE(container.StreamCount(), 4);
  for (int i = 0; i + 2 < container.StreamCount(); ++i) EXPECT_EQ(container.StreamName(i), "Dump Stream");
  EXPECT_EQ(container.StreamName(container.StreamCount() - 2), "Last Dump Stream");
  // The triggers come last, after the rows, so that loading the bills does not fire bills_ai.
  EXPECT_EQ(container.StreamName(container.StreamCount() - 1), "Triggers");

  Tdump& restore = RestoreInto("restored");
  const std::string& target = target_;
  int befores = 0, last_percent = 0;
  restore.SetOnRestorProgress([&](int p) { last_percent = p; });
  // Starts as true, so the check below shows that a successful restore clears it.
  bool refused = true;
  // The callbacks are, in order, the decision on the header lines, a step before the first
  // statement and a step after the last one. The first and the last can turn the restore down by
  // returning false.
  ASSERT_TRUE(restore.RestorFromFile(
      file, [&](const std::vector<std::string>& lines) { return lines == header; }, refused,
      [&] { ++befores; }, [] { return true; }));
  EXPECT_FALSE(refused);
  EXPECT_EQ(befores, 1);
  EXPECT_EQ(last_percent, 100);

  ExpectSameTables(source_, target);
  RawSql src(source_), dst(target);
  // The bills 10.5 and 2 of account 1 add up to 12.5, printed with the four decimals of the return
  // type. This shows that the function was restored and that the bills were loaded once.
  EXPECT_EQ(dst.Scalar("SELECT acc_total(1)"), "12.5000");
  EXPECT_EQ(dst.Scalar("SELECT COUNT(*) FROM a_rich"), src.Scalar("SELECT COUNT(*) FROM a_rich"));
  EXPECT_EQ(dst.Scalar("SELECT acc_name FROM accounts WHERE acc_id = 7"),
            src.Scalar("SELECT acc_name FROM accounts WHERE acc_id = 7"));
  // Shows that the restored trigger works: the new bill takes account 3 from 3.125 to 1003.125, so
  // the difference from the source is exactly 1000.0000.
  dst.Exec("INSERT INTO bills (acc_id, amount) VALUES (3, 1000)");
  EXPECT_EQ(dst.Scalar("SELECT balance - " + src.Scalar("SELECT balance FROM accounts WHERE acc_id = 3") +
                       " FROM accounts WHERE acc_id = 3"),
            "1000.0000");
}

// Transfers run while the backup reads: each moves one unit from a debit row to a credit row
// and logs its number, in one transaction. A restored copy taken at one point in time holds
// as many units on each side as it holds log rows; tables read at different moments do not.
TEST_F(DumpTest, ABackupWrittenToMeanwhileRestoresOnePointInTime) {
  const std::string db = test::ScratchDatabase("busy");
  RawSql setup(db);
  // The seq_1_to_40000 table comes from MariaDB's sequence engine, so this test needs a server
  // that has it.
  setup.Exec(R"(
    CREATE TABLE credit (id INT PRIMARY KEY, v INT NOT NULL) ENGINE=InnoDB;
    CREATE TABLE debit (id INT PRIMARY KEY, v INT NOT NULL) ENGINE=InnoDB;
    CREATE TABLE steps (n INT PRIMARY KEY) ENGINE=InnoDB;
    INSERT INTO credit SELECT seq, 0 FROM seq_1_to_40000;
    INSERT INTO debit SELECT id, 0 FROM credit;
  )");
  std::atomic<bool> stop{false};
  std::atomic<int> committed{0};
  std::thread writer([&] {
    RawSql w(db);
    for (int n = 1; !stop; ++n) {
      // 7919 shares no factor with 40000, so the ids are spread over the whole table and none
      // repeats before all have been used. Step 1 gives id 7920 and step 6 gives 47514 % 40000 + 1
      // = 7515.
      const std::string id = std::to_string(n * 7919 % 40000 + 1);
      w.Exec("START TRANSACTION; UPDATE credit SET v = v + 1 WHERE id = " + id +
             "; UPDATE debit SET v = v - 1 WHERE id = " + id + "; INSERT INTO steps VALUES (" + std::to_string(n) +
             "); COMMIT");
      // Stored after the COMMIT has returned, so a number seen here belongs to a transaction that
      // is already durable for other sessions.
      committed = n;
    }
  });
  while (committed < 50) std::this_thread::yield();
  // Read before the backup starts, so the backup must hold at least this many steps. The count
  // read after it ends is the upper limit.
  const int before = committed;
  auto from = Connect(db);
  Tdump dump;
  dump.SetConnection(from.get());
  const std::string file = TempPath("busy.pbak");
  // The result is kept and asserted only after the join: leaving the test with the writer still
  // joinable would end the whole process through std::terminate.
  bool written = dump.BackUpToFile(file, {});
  const int after = committed;
  stop = true;
  writer.join();
  ASSERT_TRUE(written);

  bool refused = false;
  // Without a header check, a before step or an after step the restore simply goes ahead.
  ASSERT_TRUE(RestoreInto("busy_copy").RestorFromFile(file, nullptr, refused, nullptr, nullptr));
  RawSql copy(target_);
  const int steps = std::stoi(copy.Scalar("SELECT COUNT(*) FROM steps"));
  EXPECT_GE(steps, before);
  EXPECT_LE(steps, after);
  // Credit, debit and steps have to agree with each other. With 60 logged steps the sums are 60
  // and -60; a table read later than the others would show a different number.
  EXPECT_EQ(copy.Scalar("SELECT SUM(v) FROM credit"), std::to_string(steps));
  EXPECT_EQ(copy.Scalar("SELECT SUM(v) FROM debit"), std::to_string(-steps));
  // The numbers start at 1, so a highest number equal to the row count means the log has no gaps.
  EXPECT_EQ(copy.Scalar("SELECT MAX(n) FROM steps"), std::to_string(steps));
}

TEST_F(DumpTest, ABackupNeverReplacesAnExistingFile) {
  const std::string file = TempPath("taken.pbak");
  WriteWholeFile(file, "older backup");
  auto from = Connect(source_);
  Tdump dump;
  dump.SetConnection(from.get());
  EXPECT_FALSE(dump.BackUpToFile(file, {}));
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(file, kept));
  EXPECT_EQ(kept, "older backup");
  // The refused backup must not leave a half-written work file beside the old one either.
  EXPECT_TRUE(test::WorkFilesIn(fs::path(file).parent_path()).empty());
}

TEST_F(DumpTest, TemplateDumpCreatesACompanyDatabase) {
  auto from = Connect(source_);
  std::string text;
  // The template text comes from a static call on a connection, with no Tdump object and no
  // container around it.
  Tdump::DumpToStream(*from, text);
  EXPECT_EQ(text.find("CREATE TRIGGER"), std::string::npos);  // tables and data only
  const std::string file = TempPath("SYAAcc.pft");
  SavePackedFile(text, file, {"Acc_TreeFile", "informative"});

  const std::string name = "dump_tests_created";
  RawSql server;
  // The name is fixed instead of a scratch one, so a database left by a run that stopped before
  // the final DROP has to go first.
  server.Exec("DROP DATABASE IF EXISTS " + name);
  // Three refusals follow: a packed file saved under another name, a database name with a backtick
  // and further SQL in it, and a file that does not exist. Each returns false, and the check after
  // them shows that no database was created.
  EXPECT_FALSE(Tdump::CreateDAtabaseFrmMarluxFile(*from, name, nullptr, "Other_File", file));
  EXPECT_FALSE(Tdump::CreateDAtabaseFrmMarluxFile(*from, name + "`; drop database x; --", nullptr, "Acc_TreeFile", file));
  EXPECT_FALSE(Tdump::CreateDAtabaseFrmMarluxFile(*from, name, nullptr, "Acc_TreeFile", TempPath("none.pft")));
  EXPECT_EQ(server.Scalar("SHOW DATABASES LIKE '" + name + "'"), "");

  int percent = 0;
  ASSERT_TRUE(Tdump::CreateDAtabaseFrmMarluxFile(*from, name, [&](int p) { percent = p; }, "Acc_TreeFile", file));
  EXPECT_EQ(percent, 100);
  ExpectSameTables(source_, name);
  server.Exec("DROP DATABASE " + name);
}

// A container whose second stream holds one statement the server refuses.
std::string BrokenBackup() {
  // The first stream succeeds and the second fails at its first statement. A restore that stops
  // there leaves first_part with its row and does not create the table never, so the tables
  // present tell how far a restore got.
  return WriteBackup("broken.pbak",
                     {{"Dump Stream", "CREATE TABLE first_part (a INT);\r\nINSERT INTO first_part VALUES (1);\r\n"},
                      {"Last Dump Stream", "INSERT INTO no_such_table VALUES (2);\r\nCREATE TABLE never (a INT);\r\n"}});
}

// Rows that only the restoring connection can see or write: a temporary table of its session,
// a table it holds locked, and rows inside its open transaction.
TEST_F(DumpTest, RowsTiedToTheRestoringSessionRunOnIt) {
  // Each INSERT here fails or shows in the result if it runs on another connection. There staged
  // would not exist, the write to the locked kept would wait for the lock, and row 4 would survive
  // the ROLLBACK.
  const std::string file = WriteBackup("session.pbak", {{"Last Dump Stream", R"(
    SET NAMES utf8mb4;
    CREATE TABLE kept (id INT PRIMARY KEY, name VARCHAR(20)) ENGINE=InnoDB;
    CREATE TABLE other (id INT PRIMARY KEY) ENGINE=InnoDB;
    INSERT INTO `other` VALUES (1);
    CREATE TEMPORARY TABLE staged (id INT, name VARCHAR(20));
    INSERT INTO `staged` VALUES (1, 'حساب'), (2, 'b');
    INSERT INTO kept SELECT * FROM staged;
    LOCK TABLES `kept` WRITE;
    INSERT INTO `kept` VALUES (3, 'c');
    UNLOCK TABLES;
    START TRANSACTION;
    INSERT INTO `kept` VALUES (4, 'd');
    ROLLBACK;
  )"}});
  bool refused = false;
  ASSERT_TRUE(RestoreInto("session").RestorFromFile(file, nullptr, refused, nullptr, nullptr));
  RawSql dst(target_);
  // Rows 1 and 2 came through the temporary table and row 3 under the lock. A fourth name d would
  // mean that its insert ran outside the transaction.
  EXPECT_EQ(dst.Scalar("SELECT GROUP_CONCAT(name ORDER BY id) FROM kept"), "حساب,b,c");
  EXPECT_EQ(dst.Scalar("SELECT COUNT(*) FROM other"), "1");
}

TEST_F(DumpTest, ARestoreThatFailsPartWayRaises) {
  Tdump& restore = RestoreInto("broken");
  bool refused = false, after_ran = false;
  EXPECT_THROW(restore.RestorFromFile(BrokenBackup(), nullptr, refused, nullptr,
                                      [&] { return after_ran = true; }),
               EDatabaseError);
  EXPECT_FALSE(after_ran);
  RawSql dst(target_);
  // What ran before the error stays. The restore does not undo it, and the server could not roll
  // back the CREATE TABLE anyway.
  EXPECT_EQ(dst.Scalar("SELECT COUNT(*) FROM first_part"), "1");
  EXPECT_EQ(dst.Scalar("SHOW TABLES LIKE 'never'"), "");
}

TEST_F(DumpTest, RefusedHeadersAndOtherFilesRestoreNothing) {
  Tdump& restore = RestoreInto("refused");
  bool refused = false, before_ran = false;
  auto before = [&] { before_ran = true; };
  // A refusal by the header check is a normal result: false is returned, refused is set, nothing
  // is thrown and the before step is not reached.
  EXPECT_FALSE(restore.RestorFromFile(BrokenBackup(), [](auto&) { return false; }, refused, before, nullptr));
  EXPECT_TRUE(refused);
  EXPECT_FALSE(before_ran);

  const std::string plain = TempPath("plain.sql");
  WriteWholeFile(plain, "CREATE TABLE t (a INT);");
  // The call above left refused as true, so this also shows that it is reset. A file that is no
  // container gives false without counting as a refusal.
  EXPECT_FALSE(restore.RestorFromFile(plain, nullptr, refused, before, nullptr));
  EXPECT_FALSE(refused);
  EXPECT_FALSE(before_ran);

  const std::string good = WriteBackup("good.pbak", {{"Last Dump Stream", "CREATE TABLE t (a INT);\r\n"}});
  // The after step is asked once the statements have run, so its false turns the result into a
  // refusal but takes nothing back: table t stays, and the last check of this test counts on it.
  EXPECT_FALSE(restore.RestorFromFile(good, nullptr, refused, nullptr, [] { return false; }));
  EXPECT_TRUE(refused);

  // Damage in the last stream is found before the first stream runs.
  std::string raw;
  // BrokenBackup writes the file anew at each call with the same streams, so the offsets read from
  // the second copy fit the bytes read from the first.
  ASSERT_TRUE(ReadWholeFile(BrokenBackup(), raw));
  TMarluxBackupFile broken;
  ASSERT_TRUE(broken.LoadFile(BrokenBackup()));
  // Stream 1 is the last of the two, so a check that looked only at the first stream would miss
  // the damage. The XOR with a nonzero value is certain to change the byte.
  const auto at = broken.StreamBytes(1).first + 3;
  raw[at] = static_cast<char>(raw[at] ^ 0x33);
  const std::string damaged = TempPath("damaged.pbak");
  WriteWholeFile(damaged, raw);
  EXPECT_FALSE(restore.RestorFromFile(damaged, nullptr, refused, before, nullptr));
  EXPECT_TRUE(refused);
  EXPECT_FALSE(before_ran);
  // Only t from good.pbak is there. first_part would show that the first stream of a refused or
  // damaged file had run.
  EXPECT_EQ(RawSql(target_).Scalar("SHOW TABLES"), "t");
}

// This computer's zone for the test's length; connections made meanwhile take it.
class LocalZone {
 public:
  explicit LocalZone(const char* tz) {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    if (const char* was = std::getenv("TZ")) was_ = was;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // Puts back the old value, or removes the variable if there was none. The environment belongs to
  // the whole process, so tests that follow would otherwise run in the changed zone.
  ~LocalZone() {
    if (was_) ::setenv("TZ", was_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Empty means that TZ was not set at all, which is different from being set to an empty text.
  std::optional<std::string> was_;
};

// Confined to its database, a restore takes the tables and rows of a backup as they are, every
// kind of value and TIMESTAMP values in the zone the file gives them in, and leaves its triggers
// out; it refuses a file with one statement beyond it before any runs.
TEST_F(DumpTest, AConfinedRestoreRunsOnlyFilesThatStayInItsDatabase) {
  const std::string plain = test::ScratchDatabase("plain");
  // The bills are inserted with the trigger in place, so account 1 already stands at 15.5 when the
  // backup reads it. The confined restore, which leaves the trigger out, must still arrive at that
  // balance.
  RawSql(plain).Exec(R"(
    CREATE TABLE accounts (acc_id INT PRIMARY KEY, balance DECIMAL(18,4) NOT NULL DEFAULT 0,
      stamp TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP) ENGINE=InnoDB;
    CREATE TABLE bills (bill_id INT AUTO_INCREMENT PRIMARY KEY, acc_id INT NOT NULL, amount DECIMAL(18,4),
      FOREIGN KEY (acc_id) REFERENCES accounts(acc_id)) ENGINE=InnoDB;
    CREATE TABLE notes (k VARCHAR(10) PRIMARY KEY, t TEXT) ENGINE=MyISAM;
    CREATE TABLE kinds (id INT AUTO_INCREMENT PRIMARY KEY, t TEXT, b BLOB, f BIT(8), d DOUBLE, e ENUM('x','y'),
      s SET('Y','N'), dt DATETIME, ts TIMESTAMP NULL, j LONGTEXT CHECK (json_valid(j)), u BIGINT UNSIGNED)
      ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
    INSERT INTO accounts (acc_id, balance) VALUES (1, 5), (2, 0), (3, 7.25);
    INSERT INTO notes VALUES ('a', 'it''s');
    INSERT INTO kinds VALUES (0, 'line1\nline2\0end \\ it''s "q" \Z', x'00FF0A0D275C', b'10100101', -2.5e-300,
      'y', 'Y,N', '2024-02-29 23:59:59', '2024-06-01 00:30:00', '{"a": [1, "b"]}', 18446744073709551615),
      (7, 'حساب $$ ;', '', NULL, 1e300, NULL, '', '0000-00-00 00:00:00', NULL, NULL, 0);
    CREATE TRIGGER bills_ai AFTER INSERT ON bills FOR EACH ROW
      UPDATE accounts SET balance = balance + NEW.amount WHERE acc_id = NEW.acc_id;
    INSERT INTO bills (acc_id, amount) VALUES (1, 10.5), (2, 7);
  )");
  // the restore's connections start in a zone of their own; the file's rows are in UTC
  const LocalZone zone("UTC-3");
  const std::string file = TempPath("confined.pbak");
  auto from = Connect(plain);
  Tdump dump;
  dump.SetConnection(from.get());
  dump.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doTriggers});
  dump.SetPieceSize(1000);  // the session of the texts carries from piece to piece
  ASSERT_TRUE(dump.BackUpToFile(file, {}));
  bool refused = true;
  {
    Tdump& restore = RestoreInto("confined");
    restore.SetConfinedTo(target_);
    restore.SetGrowthWatcher(test::TestSettings());
    ASSERT_TRUE(restore.RestorFromFile(file, nullptr, refused, nullptr, nullptr)) << restore.Refusal();
    ExpectSameTables(plain, target_);
    RawSql dst(target_);
    EXPECT_EQ(dst.Scalar("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"), "0");
    const std::string stamp = "SELECT UNIX_TIMESTAMP(ts) FROM kinds WHERE id = 0";
    // UNIX_TIMESTAMP gives the stored instant whatever the zone of the session, so the two
    // connections can be compared directly.
    EXPECT_EQ(dst.Scalar(stamp), RawSql(plain).Scalar(stamp));
    EXPECT_EQ(dst.Scalar("SHOW CREATE TABLE kinds"), RawSql(plain).Scalar("SHOW CREATE TABLE kinds"));
  }

  const std::string outside = test::ScratchDatabase("outside");
  // The first stream is harmless and the second reaches into another database. That mine is
  // missing afterwards shows that the whole file was judged before its first statement ran.
  const std::string reaching = WriteBackup(
      "reaching.pbak", {{"Dump Stream", "CREATE TABLE mine (a INT);\r\n"},
                        {"Last Dump Stream", "INSERT INTO `" + outside + "`.`taken` VALUES (1);\r\n"}});
  // The table has to exist: without it the INSERT would fail by itself, and the row count of 0
  // would prove nothing.
  RawSql(outside).Exec("CREATE TABLE taken (a INT)");
  Tdump& other = RestoreInto("confined_refused");
  // Needed again although the Tdump is the same one, because it is still confined to the database
  // of the first restore.
  other.SetConfinedTo(target_);
  bool before_ran = false;
  EXPECT_FALSE(other.RestorFromFile(reaching, nullptr, refused, [&] { before_ran = true; }, nullptr));
  EXPECT_TRUE(refused);
  EXPECT_NE(other.Refusal().find(outside), std::string::npos) << other.Refusal();
  EXPECT_FALSE(before_ran);
  EXPECT_EQ(RawSql(target_).Scalar("SHOW TABLES"), "");
  EXPECT_EQ(RawSql(outside).Scalar("SELECT COUNT(*) FROM taken"), "0");
}

// Every literal form a file's rows and defaults may hold goes in as the value the server reads
// from that literal itself: the restore writes each anew, and the server must read it back as
// the same bytes.
TEST_F(DumpTest, EveryLiteralOfAFileGoesInAsTheServerReadsIt) {
  struct Literal {
    std::string text;
    bool in_default;  // admitted as a column's default too
  };
  const std::vector<Literal> literals = {
      {"'plain'", true},
      {"\"double\"", true},
      {"'it''s'", true},
      {"'\\0\\n\\r\\t\\b\\Z\\%\\_\\\\\\'\\\"\\q'", true},
      {"'a' \"b\" 'c'", false},
      {"_binary 'b\\tc'", true},
      {"_binary'z''s'", true},
      {"_binary 0x00FF27", false},
      {"_binary 0xABC", false},
      {"0x41", true},
      {"0xabc", true},
      {"X'4142'", true},
      {"x''", true},
      {"b'101'", true},
      {"b''", true},
      {"B'1'", true},
      {"0b1101", true},
      {"NULL", true},
      {"null", true},
      {"12", true},
      {"-3.5", true},
      {"+.5", true},
      {"1.", true},
      {"1e3", true},
      {"-2.5E-3", true},
      {"18446744073709551615", true},
      {"123456789012345678901234567890.5", true},
  };
  std::string rows, defaults;
  // Each literal becomes a row whose id is its index, such as (0,'plain'). Those admitted as
  // defaults also become a column d0, d1 and so on, so a failure can be traced back to its
  // literal.
  for (std::size_t i = 0; i < literals.size(); ++i) {
    const std::string id = std::to_string(i);
    rows += (i ? ",(" : "(") + id + "," + literals[i].text + ")";
    if (!literals[i].in_default) continue;
    defaults += ",\n  d" + id + " varbinary(100) NULL DEFAULT " + literals[i].text;
  }
  Tdump& restore = RestoreInto("literals");
  restore.SetConfinedTo(target_);
  restore.SetGrowthWatcher(test::TestSettings());
  // The same rows and defaults go through the restore here and straight to the server below, so a
  // difference can only come from the way the restore writes the literals.
  const std::string script = "CREATE TABLE rebuilt (id int NOT NULL, v varbinary(100) NULL, PRIMARY KEY (id));\n"
                             "INSERT INTO rebuilt VALUES " + rows + ";\n"
                             "CREATE TABLE rebuilt_defaults (id int NOT NULL" + defaults + ");\n"
                             "INSERT INTO rebuilt_defaults (id) VALUES (1);\n";
  ASSERT_TRUE(restore.RestoreFromStream(script)) << restore.Refusal();
  // the same literals as the server reads them, sent as they stand
  RawSql sql(target_);
  sql.Exec("CREATE TABLE direct (id int NOT NULL, v varbinary(100) NULL, PRIMARY KEY (id));"
           "INSERT INTO direct VALUES " + rows + ";"
           "CREATE TABLE direct_defaults (id int NOT NULL" + defaults + ");"
           "INSERT INTO direct_defaults (id) VALUES (1)");
  const auto read = [&](const std::string& table) {
    // HEX compares bytes and not characters. IFNULL keeps NULL apart from an empty value, whose
    // HEX is an empty text; the word null cannot be mistaken for hex digits.
    return sql.Query("SELECT id, IFNULL(HEX(v), 'null') FROM " + table + " ORDER BY id");
  };
  const auto direct = read("direct"), rebuilt = read("rebuilt");
  // Has to stop the test on a mismatch, since the loop below indexes rebuilt by literal.
  ASSERT_EQ(rebuilt.size(), literals.size());
  for (std::size_t i = 0; i < literals.size(); ++i) EXPECT_EQ(rebuilt[i], direct[i]) << literals[i].text;
  for (std::size_t i = 0; i < literals.size(); ++i) {
    if (!literals[i].in_default) continue;
    const std::string column = "IFNULL(HEX(d" + std::to_string(i) + "), 'null') FROM ";
    EXPECT_EQ(sql.Scalar("SELECT " + column + "rebuilt_defaults"), sql.Scalar("SELECT " + column + "direct_defaults"))
        << literals[i].text;
  }
}

// A restore's statement waits a few seconds for a lock that another session holds, not the
// server's day: the restore fails and says so.
TEST_F(DumpTest, AConfinedRestoreWaitsForALockOnlyAFewSeconds) {
  const std::string file = WriteBackup("held.pbak", {{"Last Dump Stream", "DROP TABLE IF EXISTS `held`;\r\n"}});
  Tdump& restore = RestoreInto("held");
  restore.SetConfinedTo(target_);
  // Declared outside the try block, so that the other session keeps its transaction open until the
  // restore has given up.
  std::optional<RawSql> holder;
  bool refused = false;
  const auto start = std::chrono::steady_clock::now();
  try {
    // The before step opens the other session after the file was accepted and ahead of the DROP.
    // Its SELECT inside an open transaction holds a metadata lock on the table, and the DROP has
    // to wait for that.
    restore.RestorFromFile(file, nullptr, refused, [&] {
      holder.emplace(target_);
      holder->Exec("CREATE TABLE held (a INT) ENGINE=InnoDB; START TRANSACTION; SELECT * FROM held");
    }, nullptr);
    ADD_FAILURE() << "the restore took the table another session holds";
  } catch (const EDatabaseError& e) {
    // The error code matters: a different database error would also end the restore early without
    // showing that the lock wait was cut short.
    EXPECT_EQ(e.ErrorCode(), kLockWaitTimeout) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A confined restore stops once its database grows far past its file: by the rows its
// statements change, counted also while a statement runs, and by the size of its tables.
TEST_F(DumpTest, AConfinedRestoreStopsWhenItsDatabaseGrowsPastItsBound) {
  std::string rows = "CREATE TABLE r (a INT) ENGINE=InnoDB;\r\nINSERT INTO `r` VALUES (0)";
  for (int i = 1; i < 500; ++i) rows += ",(" + std::to_string(i) + ")";
  // every row of 4 bytes of text stores five full columns of the defaults
  std::string wide = "CREATE TABLE w (k int, a char(255) NOT NULL DEFAULT 'a', b char(255) NOT NULL DEFAULT 'b', "
                     "c char(255) NOT NULL DEFAULT 'c', d char(255) NOT NULL DEFAULT 'd', "
                     "e char(255) NOT NULL DEFAULT 'e') ENGINE=InnoDB DEFAULT CHARSET=latin1;\r\n"
                     "INSERT INTO `w` (k) VALUES (0)";
  // Each row fills five columns of 255 one-byte characters, 1275 bytes. The 4000 rows come to
  // about 5.1 million bytes, above the 2 << 20 (2,097,152) given in the size case, while their
  // number stays far below its 100'000.
  for (int i = 1; i < 4000; ++i) wide += ",(0)";
  struct Case {
    const char* what;
    std::string script;
    TGrowthBound bound;
    bool passes;
  } cases[] = {
      {"rows", rows + ";\r\n", {0, 100, 64, 256 << 20}, false},
      {"size", wide + ";\r\n", {1, 100'000, 1, 2 << 20}, false},
      {"size within the usual bound", wide + ";\r\n", {}, true},
  };
  for (const Case& c : cases) {
    const std::string file = WriteBackup("growing.pbak", {{"Last Dump Stream", c.script}});
    Tdump& restore = RestoreInto("growing");
    // Both settings are made anew in each pass, because the database and the bound change with the
    // case.
    restore.SetConfinedTo(target_);
    restore.SetGrowthWatcher(test::TestSettings(), c.bound);
    bool refused = false;
    if (c.passes) {
      EXPECT_TRUE(restore.RestorFromFile(file, nullptr, refused, nullptr, nullptr)) << c.what;
    } else {
      // Going past the bound raises its own exception type and is not reported as a refusal: the
      // file was accepted and its statements had begun to run.
      EXPECT_THROW(restore.RestorFromFile(file, nullptr, refused, nullptr, nullptr), TGrowthExceeded) << c.what;
    }
  }

  // A statement that would change many rows is ended while it runs.
  const std::string db = test::ScratchDatabase("growing_statement");
  RawSql(db).Exec("CREATE TABLE ten (a INT); INSERT INTO ten VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);"
                  "CREATE TABLE big (a INT) ENGINE=InnoDB");
  auto conn = Connect(db);
  // The statement below would insert 10 to the power of 8, that is 100 million rows, against the
  // 1000 given here. A check made only between statements would come far too late.
  TGrowthWatch watch(test::TestSettings(), db, 0, {0, 1000, 0, 1u << 30});
  const auto start = std::chrono::steady_clock::now();
  try {
    TMyConnection& c = *conn->get_my_connection();
    // The connection has to be open before its server thread id is read, since the id belongs to
    // the live session that the watch is to observe.
    c.Connect();
    watch.Watch(c.ServerThreadId());
    c.ExecuteStatement("INSERT INTO big SELECT 1 FROM ten a, ten b, ten c, ten d, ten e, ten f, ten g, ten h");
    ADD_FAILURE() << "the statement ran to its end";
  } catch (const EDatabaseError&) {
    // The caught error alone could have another cause; Exceeded ties it to the watch.
    EXPECT_TRUE(watch.Exceeded());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // big is an InnoDB table, so the server rolls back the whole statement when it is ended and no
  // partial rows remain.
  EXPECT_EQ(RawSql(db).Scalar("SELECT COUNT(*) FROM big"), "0");
}

class ExecuteMarluxFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = test::ScratchDatabase("script");
    connection_ = Connect(db_);
    file_ = TempPath("accspro.dll");
    // Saved with version 5, which the tests compare with the version they pass in. The failing
    // INSERT stands between good statements, and the function needs the changed delimiter because
    // its body contains semicolons.
    SaveScriptFile(file_, "Acc_StoredProcedures", 5,
                   "CREATE TABLE IF NOT EXISTS t (a INT);\n"
                   "INSERT INTO t VALUES (1);\n"
                   "INSERT INTO no_such_table VALUES (2);\n"
                   "DELIMITER $$\n"
                   "CREATE FUNCTION acc_one() RETURNS INT DETERMINISTIC BEGIN RETURN 1; END$$\n"
                   "DELIMITER ;\n"
                   "INSERT INTO t VALUES (3);\n");
  }
  // Joins the values in order without a separator, so rows 1 and 3 give "13". It expects no NULL
  // in column a, which the script does not insert.
  std::string Values() {
    std::string out;
    for (auto& r : RawSql(db_).Query("SELECT a FROM t ORDER BY a")) out += *r[0];
    return out;
  }
  std::string db_, file_;
  std::unique_ptr<Tconnection> connection_;
};

TEST_F(ExecuteMarluxFileTest, ContinueOnErrorRunsTheGoodStatementsAroundABadOne) {
  EXPECT_TRUE(Tdump::ExecuteMarluxFile(*connection_, file_, "Acc_StoredProcedures", 4, true));
  // Value 3 comes after both the failing INSERT and the DELIMITER lines, so it shows that the
  // script was read to its end.
  EXPECT_EQ(Values(), "13");
  EXPECT_EQ(RawSql(db_).Scalar("SELECT acc_one()"), "1");
}

TEST_F(ExecuteMarluxFileTest, WithoutContinueTheBadStatementStopsTheScript) {
  EXPECT_THROW(Tdump::ExecuteMarluxFile(*connection_, file_, "Acc_StoredProcedures", 4, false), EDatabaseError);
  // The first INSERT stays in place, since stopping at an error does not undo the statements
  // before it.
  EXPECT_EQ(Values(), "1");
}

TEST_F(ExecuteMarluxFileTest, AnotherNameOrNoNewerVersionRunsNothing) {
  EXPECT_FALSE(Tdump::ExecuteMarluxFile(*connection_, file_, "Acc_UserPermissions", 0, true));
  // The file has version 5 and the caller already has 5, so nothing runs. The file has to be
  // strictly newer, as with the 4 passed in the tests above.
  EXPECT_FALSE(Tdump::ExecuteMarluxFile(*connection_, file_, "Acc_StoredProcedures", 5, true));
  // A missing file counts as nothing to run: the call returns false and does not throw.
  EXPECT_FALSE(Tdump::ExecuteMarluxFile(*connection_, TempPath("missing.dll"), "Acc_StoredProcedures", 0, true));
  EXPECT_EQ(RawSql(db_).Scalar("SHOW TABLES LIKE 't'"), "");
}

}  // namespace
}  // namespace quenda
