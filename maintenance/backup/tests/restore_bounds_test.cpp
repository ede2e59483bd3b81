// A restore within bounds no file can change: of size against its packed file, of time, of one
// restore of a company at a time; the put-back as the restore's own roll-back; and companies
// that hold names no plain identifier could.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "core/db/my_connection.h"
#include "core/dump/dump.h"
#include "core/dump/dump_text.h"
#include "core/files/packed_file.h"
#include "core/dump/restore_account.h"
#include "core/service/callback.h"
#include "core/types/term_text.h"
#include "maintenance/backup/tests/restore_fixture.h"
#include "testsupport/peak_memory.h"

namespace quenda::test {
namespace {

class RestoreBoundsTest : public RestoreTest {};

// A file whose rows or tables would take the server far past what its packed bytes can hold:
// refused, the company whole and nothing beside it changed.
TEST_F(RestoreBoundsTest, FilesThatOutgrowTheirPackedSizeAreRefusedWithTheCompanyWhole) {
  Backup();
  TMarluxBackupFile real;
  ASSERT_TRUE(real.LoadFile(file_));
  // A gigabyte of rows, packed into about a megabyte: written in pieces, never held whole.
  const std::string gigabyte = DataPath() + "gigabyte.pbak";
  {
    TMarluxBackupFile f;
    f.Params() = real.Params();
    f.NewFile(gigabyte);
    f.BeginStream("Dump Stream");
    f.WriteStream("CREATE TABLE `grow` (\n  `a` int(11) DEFAULT NULL\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;\r\n"
                  "INSERT INTO `grow` VALUES ()");
    std::string piece;
    while (piece.size() < (1u << 20)) piece += ",()";
    for (int i = 0; i < 1024; ++i) f.WriteStream(piece);
    f.WriteStream(";\r\n");
    f.EndStream();
    for (int i = 0; i < real.StreamCount(); ++i) f.AddStream(real.LoadStream(i), real.StreamName(i));
    f.CloseFile();
  }
  EXPECT_LT(fs::file_size(gigabyte), 4u << 20);
  // 4,000 tables in a file of a few dozen kilobytes.
  const std::string tables = Crafted(
      0,
      [](std::string& text) {
        std::string more;
        for (int i = 0; i < 4000; ++i)
          more += "CREATE TABLE `many_" + std::to_string(i) +
                  "` (\n  `a` int(11) NOT NULL,\n  PRIMARY KEY (`a`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;\r\n";
        text.insert(text.find("DROP TABLE IF EXISTS"), more);
      },
      "tables.pbak");
  EXPECT_LT(fs::file_size(tables), 200'000u);

  const int a = Target();
  for (const std::string& file : {gigabyte, tables}) {
    const std::string company = Whole(target_db_), outside = Outside(a);
    EXPECT_EQ(Restore(a, file), 210) << file;
    EXPECT_EQ(Whole(target_db_), company) << file;
    EXPECT_EQ(OwnTriggers(target_db_), "6") << file;
    EXPECT_EQ(Outside(a), outside) << file;
  }
}

// A file of sound rows that simply takes long: its statements end soon after the bound, which
// runs from the call, the restore account's sessions leave the server and the company comes
// back whole.
TEST_F(RestoreBoundsTest, ARestorePastItsTimeEndsSoonAfterItsBound) {
  RawSql(source_db_).Exec("create table big (id int primary key, s varchar(60), key (s)) engine=InnoDB;"
                          "insert into big select seq, concat('row ', seq * 7919 % 1000003) from seq_1_to_1500000");
  Backup();
  const int a = Target();
  const std::string company = Whole(target_db_);
  SetRestoreTime("4");
  // From the call to the put-back's first connection, once the rows had begun: the restore ended.
  std::mutex guard;
  int restore_connections = 0;
  std::optional<Clock::time_point> started, ended;
  TMyConnection::SetConnectObserver([&](TMyConnection& c) {
    std::lock_guard lock(guard);
    if (c.Settings().user.starts_with("qrestore_")) {
      // the first is the connection tried before anything changes
      if (++restore_connections == 2) started = Clock::now();
    } else if (started && !ended) {
      ended = Clock::now();
    }
  });
  const Clock::time_point called = Clock::now();
  EXPECT_EQ(Restore(a, file_), 210);
  const Clock::time_point returned = Clock::now();
  TMyConnection::SetConnectObserver(nullptr);
  // On a loaded machine the bound may run out before the rows begin, which ends the restore
  // before the drop: the end is then its return.
  const Clock::time_point end = started && ended ? *ended : returned;
  EXPECT_LT(end - called, std::chrono::seconds(4 + 4)) << std::chrono::duration<double>(end - called).count() << " s";
  EXPECT_EQ(RawSql().Scalar("select count(*) from information_schema.processlist where user='" +
                            TRestoreAccount::UserName(target_db_) + "'"),
            "0");
  EXPECT_EQ(Whole(target_db_), company);
}

// From this workstation or another, while one restore of a company runs a second is refused;
// the first runs on to its end.
TEST_F(RestoreBoundsTest, ASecondRestoreOfACompanyIsRefusedWhileOneRuns) {
  Backup();
  const int a = Target();
  std::promise<void> running, refused;
  std::once_flag once;
  OnRestoreAccount([&] {
    std::call_once(once, [&] {
      running.set_value();
      refused.get_future().wait();
    });
  });
  auto first = std::async(std::launch::async, [&] { return Restore(a, file_); });
  running.get_future().wait();
  auto elsewhere = NewCompanySession();
  elsewhere->ini_option().SetServerService(ExtensionSettings().ServerService.broker_host);
  ASSERT_TRUE(elsewhere->ConnectToCompany(a));
  for (Tu_session* s : {session_.get(), elsewhere.get()}) {
    const EAccountException e = RefusalOf([&] { TBackup(*s, a).RestorDb(file_); });
    EXPECT_EQ(e.ErrCode(), 211);
    EXPECT_NE(std::string(e.what()).find(TermText(10610)), std::string::npos) << e.what();
  }
  refused.set_value();
  EXPECT_EQ(first.get(), 0);
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), "7,8");
}

// The put-back is the failed restore's own roll-back: a synchronisation program that started
// meanwhile does not keep the company from coming back whole, its triggers included.
TEST_F(RestoreBoundsTest, APutBackWhileTheSynchronisationProgramCountsAsRunningLeavesTheCompanyWhole) {
  Backup();
  const int a = Target();
  RawSql(target_db_).Exec("CREATE TRIGGER kept_one BEFORE INSERT ON activety FOR EACH ROW SET NEW.ID = NEW.ID");
  const std::string company = Whole(target_db_);
  ASSERT_EQ(OwnTriggers(target_db_), "6");
  // The restore fails after the drop, once the program runs on another computer.
  std::unique_ptr<TBC_CallBack> sync;
  LoseTheServerAfterTheDrop([&] {
    sync = std::make_unique<TBC_CallBack>(ExtensionSettings().ServerService, TCallBackIdentity{"PC9", a, "sync", 3, ""},
                                          TBC_CallBack::Handler{}, true);
    sync->CreateDataSnapReciver("SyncCallack");
  });
  EXPECT_EQ(Restore(a, file_), 210);
  TMyConnection::SetConnectObserver(nullptr);
  ASSERT_TRUE(sync);
  EXPECT_EQ(Whole(target_db_), company);
  EXPECT_EQ(OwnTriggers(target_db_), "6");
  // the program counted as running all along
  EXPECT_EQ(Restore(a, file_), 208);
}

// The restore's time runs from its call: a bound already spent stops it in the parse, before the
// safety copy; a file of thousands of saved settings (a dump saves a handful) is refused at once
// rather than parsed for minutes. Neither changes anything, and a genuine restore then works.
TEST_F(RestoreBoundsTest, TheTimeBoundRunsFromTheCallThroughTheParse) {
  Backup();
  std::string saves;
  for (int i = 0; i < 20000; ++i) saves += "SET @v" + std::to_string(i) + " = @@sql_mode;\r\n";
  const std::string many = Crafted(
      0, [&](std::string& text) { text.insert(text.find("DROP TABLE IF EXISTS"), saves); }, "saves.pbak");
  const int a = Target();
  const std::string company = Whole(target_db_), outside = Outside(a);
  struct Case {
    const char* seconds;
    std::string file;
  };
  for (const Case& c : {Case{"0", file_}, Case{"", many}}) {
    const std::string& file = c.file;
    SetRestoreTime(c.seconds);
    TBackup backup(*session_, a);
    const Clock::time_point called = Clock::now();
    EXPECT_EQ(ErrCodeOf([&] { backup.RestorDb(file); }), 210) << file;
    EXPECT_LT(Clock::now() - called, std::chrono::seconds(5)) << file;
    EXPECT_EQ(backup.SafetyCopy(), "") << file;
    EXPECT_EQ(Whole(target_db_), company) << file;
    EXPECT_EQ(Outside(a), outside) << file;
  }
  SetRestoreTime("", "");
  EXPECT_EQ(Restore(a, file_), 0);
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), "7,8");
}

// A user who holds the company's tables (a report reading them in its transaction) makes a
// restore refuse at once, before the drop, naming the user's session; once the user is done the
// restore runs.
TEST_F(RestoreBoundsTest, ACompanyInUseIsRefusedBeforeTheDropNamingItsUser) {
  Backup();
  const int a = Target();
  const std::string company = Whole(target_db_);
  auto user = NewCompanySession();
  ASSERT_TRUE(user->ConnectToCompany(a));
  Tconnection& report = user->Connection();
  report.execute_script("START TRANSACTION");
  report.RunSelect("SELECT COUNT(*) FROM activety");
  const std::string who = RawSql().Scalar(
      "select concat(user, '@', substring_index(host, ':', 1)) from information_schema.processlist where id = " +
      std::to_string(report.get_my_connection()->ServerThreadId()));

  const Clock::time_point called = Clock::now();
  const EAccountException e = RefusalOf([&] { TBackup(*session_, a).RestorDb(file_); });
  EXPECT_LT(Clock::now() - called, std::chrono::seconds(15));
  EXPECT_EQ(e.ErrCode(), 211);
  EXPECT_NE(std::string(e.what()).find(TermText(10612) + " " + who), std::string::npos) << e.what();
  EXPECT_EQ(Whole(target_db_), company);

  report.execute_script("COMMIT");
  EXPECT_EQ(Restore(a, file_), 0);
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), "7,8");
}

// Once the drop has run the company is the restore's: a user who reads the half-restored company
// when the restore fails is ended, and the put-back brings the company back whole.
TEST_F(RestoreBoundsTest, APutBackEndsTheUsersOfTheHalfRestoredCompany) {
  Backup();
  // The file fails on its last rows, once its tables are in.
  const std::string late = Crafted(
      0, [](std::string& text) { text += "INSERT INTO `activety` (`ID`) VALUES (7);\r\n"; }, "late.pbak");
  const int a = Target();
  const std::string company = Whole(target_db_), outside = Outside(a);
  auto user = NewCompanySession();
  ASSERT_TRUE(user->ConnectToCompany(a));
  // At the put-back's first connection the user reads the company as the failed file left it.
  std::atomic<int> restore_connections = 0;
  std::once_flag once;
  TMyConnection::SetConnectObserver([&](TMyConnection& c) {
    if (c.Settings().user.starts_with("qrestore_")) ++restore_connections;
    else if (restore_connections >= 2)
      std::call_once(once, [&] {
        user->Connection().execute_script("START TRANSACTION");
        user->Connection().RunSelect("SELECT COUNT(*) FROM activety");
      });
  });
  EXPECT_EQ(Restore(a, late), 210);
  TMyConnection::SetConnectObserver(nullptr);
  EXPECT_EQ(Whole(target_db_), company);
  EXPECT_EQ(OwnTriggers(target_db_), "6");
  EXPECT_EQ(Outside(a), outside);
  ForgetSafetyCopies();
  EXPECT_EQ(Restore(a, file_), 0);
}

// The CREATE TABLE of `table` in a dump's `text` without its keys and its AUTO_INCREMENT column.
void DropKeys(std::string& text, const std::string& table) {
  const std::size_t at = text.find("CREATE TABLE `" + table + "`");
  ASSERT_NE(at, std::string::npos) << table;
  const std::size_t end = text.find(";\r\n", at);
  std::istringstream lines(text.substr(at, end - at));
  std::string create;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("  PRIMARY KEY") || line.starts_with("  KEY ") || line.starts_with("  UNIQUE KEY")) continue;
    if (const std::size_t ai = line.find(" AUTO_INCREMENT,"); line.starts_with("  `") && ai != std::string::npos)
      line.erase(ai, std::string_view(" AUTO_INCREMENT").size());
    if (line.starts_with(")") && create.ends_with(",\n")) create.erase(create.size() - 2, 1);
    create += line + "\n";
  }
  create.pop_back();
  text.replace(at, end - at, create);
}

// A file whose journal comes without the keys the balances' recalculation joins it by, and with
// many rows: the keys are made before the program's routines run, so the restore ends well
// within its bound; a genuine restore then works.
TEST_F(RestoreBoundsTest, AJournalWithoutItsKeysGetsThemBeforeTheRoutinesRun) {
  Backup();
  const std::string keyless = Crafted(
      0,
      [](std::string& text) {
        DropKeys(text, "acc_bonds");
        DropKeys(text, "acc_moneymoves");
        constexpr int kRows = 150'000;
        std::string bonds = "INSERT INTO `acc_bonds` (`Bn_Id`, `bn_isposted`) VALUES ";
        std::string moves = "INSERT INTO `acc_moneymoves` (`MM_Id`, `MM_Bn_Id`, `MM_Acc_Id`, `MM_Val`) VALUES ";
        for (int i = 1; i <= kRows; ++i) {
          const std::string n = std::to_string(i), sep = i < kRows ? "," : ";\r\n";
          bonds += "(" + n + ",'Y')" + sep;
          moves += "(" + n + "," + n + ",1,1)" + sep;
        }
        text += bonds + moves;
      },
      "keyless.pbak");
  const int a = Target();
  const Clock::time_point called = Clock::now();
  EXPECT_EQ(Restore(a, keyless), 0);
  EXPECT_LT(Clock::now() - called, std::chrono::seconds(60));
  EXPECT_EQ(Scalar(target_db_, "select count(*) from acc_moneymoves"), "150000");
  for (const char* key : {"acc_bonds.Bn_Id", "acc_moneymoves.MM_Bn_Id", "acc_moneymoves.MM_Acc_Id"})
    EXPECT_EQ(Scalar(target_db_, "select count(*) > 0 from information_schema.statistics where table_schema=database() "
                                 "and concat(table_name, '.', column_name) = '" + std::string(key) +
                                     "' and seq_in_index = 1"),
              "1")
        << key;
  ForgetSafetyCopies();
  EXPECT_EQ(Restore(a, file_), 0);
  EXPECT_EQ(Scalar(target_db_, "select count(*) from acc_moneymoves"), "0");
}

// A company whose name takes more bytes than a file name holds: its safety copy is named by the
// name cut before a character, and the restore works. A safety copy or a backup the file system
// refuses is a 209 naming the path and why; the refused restore changes nothing.
TEST_F(RestoreBoundsTest, LongNamesAndFileSystemFailuresOfBackups) {
  Backup();
  std::string name;
  for (int i = 0; i < 100; ++i) name += "\xE4\xB8\xAD";
  const std::string db = CompanyDatabase("long");
  RawSql(db).Exec("update user_permissions set backup_password='k1' where User_Permissions_ID=1");
  const int a = AddCompany(name, db);
  const std::string file = TBackup(*session_, a).BackupFileName();
  EXPECT_LE(file.size(), 255u);
  EXPECT_EQ(file.substr(0, 199), name.substr(0, 198) + "_") << file;
  ForgetSafetyCopies();
  TBackup restore(*session_, a);
  EXPECT_EQ(ErrCodeOf([&] { restore.RestorDb(file_); }), 0);
  EXPECT_TRUE(fs::exists(restore.SafetyCopy())) << restore.SafetyCopy();
  EXPECT_EQ(Scalar(db, "select group_concat(ID order by ID) from activety"), "7,8");

  const std::string temporary = TBackup::DataFolder() + "temporary";
  ForgetSafetyCopies();
  std::ofstream(temporary) << "a file where the folder goes";
  const std::string company = Whole(db);
  struct Case {
    std::string path;
    std::function<void()> run;
  };
  for (const Case& c : {Case{temporary, [&] { TBackup(*session_, a).RestorDb(file_); }},
                        Case{canary_ + "/in", [&] { TBackup(*session_, a).BackupToDir(canary_ + "/in/x.pbak"); }}}) {
    const EAccountException e = RefusalOf(c.run);
    EXPECT_EQ(e.ErrCode(), 209) << c.path;
    EXPECT_NE(std::string(e.what()).find(c.path + " ("), std::string::npos) << e.what();
  }
  fs::remove(temporary);
  EXPECT_EQ(Whole(db), company);
}

// A put-back that fails leaves the safety copy on disk and names it.
TEST_F(RestoreBoundsTest, APutBackThatFailsNamesTheSafetyCopy) {
  Backup();
  const int a = Target();
  // The server is lost to the restore once it has dropped the company, and to the put-back,
  // which tries again until its bound runs out.
  SetRestoreTime("5");
  std::atomic<int> restore_connections = 0;
  TMyConnection::SetConnectObserver([&](TMyConnection& c) {
    const bool restore = c.Settings().user.starts_with("qrestore_");
    if (restore ? ++restore_connections == 2 : restore_connections >= 2)
      throw EDatabaseError(2013, "Lost connection to server during query");
  });
  TBackup backup(*session_, a);
  const EAccountException e = RefusalOf([&] { backup.RestorDb(file_); });
  TMyConnection::SetConnectObserver(nullptr);
  EXPECT_EQ(e.ErrCode(), 212);
  ASSERT_FALSE(backup.SafetyCopy().empty());
  EXPECT_NE(std::string(e.what()).find(backup.SafetyCopy()), std::string::npos) << e.what();
  EXPECT_TRUE(fs::exists(backup.SafetyCopy()));
}

// A table, columns, a key and a trigger of names a plain identifier cannot hold: the company is
// backed up, its file restores them, a genuine backup restores over it, and a restore that fails
// puts them back.
TEST_F(RestoreBoundsTest, ACompanyHoldingOddNamesIsBackedUpAndRestored) {
  Backup();
  const std::string odd_db = CompanyDatabase("odd");
  RawSql(odd_db).Exec("update user_permissions set backup_password='k1' where User_Permissions_ID=1");
  const int a = AddCompany("Odd", odd_db);
  RawSql(odd_db).Exec("CREATE TABLE `zz_$$` (`a``b` int NOT NULL, `c $$` varchar(10), PRIMARY KEY (`a``b`), "
                      "KEY `k $$` (`c $$`)) ENGINE=InnoDB;"
                      "INSERT INTO `zz_$$` VALUES (1, 'x');"
                      "CREATE TRIGGER `t$$` BEFORE INSERT ON `zz_$$` FOR EACH ROW SET NEW.`c $$` = 'y'");
  
  const std::string odd_file = DataPath() + "out/odd.pbak";
  fs::remove(odd_file);
  ASSERT_TRUE(TBackup(*session_, a).BackupToDir(odd_file));

  const int b = Target();
  ForgetSafetyCopies();
  ASSERT_EQ(Restore(b, odd_file), 0);
  EXPECT_EQ(Scalar(target_db_, "select concat(`a``b`, `c $$`) from `zz_$$`"), "1x");
  const std::string b_file = DataPath() + "out/b.pbak";
  fs::remove(b_file);
  ASSERT_TRUE(TBackup(*session_, b).BackupToDir(b_file));
  ForgetSafetyCopies();
  ASSERT_EQ(Restore(b, file_), 0);
  EXPECT_EQ(Scalar(target_db_, "select count(*) from information_schema.tables where table_schema=database() and "
                               "table_name='zz_$$'"),
            "0");

  const std::string company = Whole(odd_db);
  
  ASSERT_NE(company.find("t$$: "), std::string::npos);
  LoseTheServerAfterTheDrop();
  ForgetSafetyCopies();
  EXPECT_EQ(Restore(a, file_), 210);
  EXPECT_EQ(Whole(odd_db), company);
}

// Statements a restore reads and leaves, some `bytes` of them, handed to `write` a piece at a
// time: each a character set that changes nothing and a comment that packs some hundred times, as
// little as a dump's own text. (A piece written again packs no better: it is far longer than what
// zlib looks back on.)
void WriteFiller(std::uint64_t bytes, const std::function<void(std::string_view)>& write) {
  static const std::string piece = [] {
    std::mt19937 random(7);
    const std::string pad(800, 'x');
    std::string text;
    char number[16];
    while (text.size() < (std::size_t{4} << 20)) {
      std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(random()));
      text += "SET NAMES utf8mb4; -- " + pad + number + "\r\n";
    }
    return text;
  }();
  for (std::uint64_t written = 0; written < bytes; written += piece.size()) write(piece);
}

// A stream that unpacks to gigabytes is read a window at a time: a file whose first statement
// runs on for gigabytes is refused once it passes the longest a statement may be, and a file
// whose rows come after hundreds of megabytes of statements that change nothing restores, of the
// current generation and of the previous one, as does one of hundreds of megabytes of rows in
// statements of 15 MB. None holds more than a fixed budget besides its file's bytes, whatever
// the stream unpacks to and however long its statements are.
TEST_F(RestoreBoundsTest, AStreamThatUnpacksToGigabytesIsReadInAFixedWindow) {
  Backup();
  TMarluxBackupFile real;
  ASSERT_TRUE(real.LoadFile(file_));
  const std::string dump = ScriptText(real.LoadStream(0));
  const std::size_t rows = dump.find("DROP TABLE IF EXISTS");
  ASSERT_NE(rows, std::string::npos);
  // the dump with `filler` bytes before its tables, `open` just before them
  auto crafted = [&](const std::string& name, const std::string& open, std::uint64_t filler) {
    const std::string path = DataPath() + name;
    TMarluxBackupFile f;
    f.Params() = real.Params();
    f.NewFile(path);
    f.BeginStream(real.StreamName(0));
    f.WriteStream(dump.substr(0, rows) + open);
    WriteFiller(filler, [&f](std::string_view piece) { f.WriteStream(piece); });
    f.WriteStream(std::string_view(dump).substr(rows));
    f.EndStream();
    for (int i = 1; i < real.StreamCount(); ++i) f.AddStream(real.LoadStream(i), real.StreamName(i));
    f.CloseFile();
    return path;
  };
  auto previous = [&](const std::string& name, std::uint64_t filler) {
    const std::string path = DataPath() + name;
    std::string text = dump.substr(0, rows);
    WriteFiller(filler, [&text](std::string_view piece) { text += piece; });
    text += std::string_view(dump).substr(rows);
    SavePackedFile(text, path, real.Params());
    return path;
  };
  // the dump with a table whose rows come in statements near the longest a statement may be,
  // their values apart, so that the restore writes them anew
  auto long_rows = [&](const std::string& name) {
    const std::string path = DataPath() + name;
    TMarluxBackupFile f;
    f.Params() = real.Params();
    f.NewFile(path);
    f.BeginStream(real.StreamName(0));
    f.WriteStream(dump + "CREATE TABLE `wide` (\n  `id` int(11) NOT NULL,\n  `s` text,\n  PRIMARY KEY (`id`)\n) "
                         "ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;\r\n");
    std::mt19937 random(7);
    const std::string pad(1000, 'x');
    char number[24];
    for (int statement = 0, id = 0; statement < 20; ++statement) {
      std::string text = "INSERT INTO `wide` VALUES ";
      while (text.size() < (std::size_t{15} << 20)) {
        std::snprintf(number, sizeof number, "%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
        text += (text.back() == ' ' ? "(" : ", (") + std::to_string(++id) + ", '" + pad + number + "')";
      }
      f.WriteStream(text + ";\r\n");
    }
    f.EndStream();
    for (int i = 1; i < real.StreamCount(); ++i) f.AddStream(real.LoadStream(i), real.StreamName(i));
    f.CloseFile();
    return path;
  };
  const int a = Target();
  const std::string company = Whole(target_db_);
  struct Case {
    std::string file;
    int code;
  } cases[] = {{crafted("unclosed.pbak", "/*", std::uint64_t{2} << 30), 210},
               {crafted("filled.pbak", "", std::uint64_t{512} << 20), 0},
               {previous("filled_previous.pbak", std::uint64_t{256} << 20), 0},
               {long_rows("long_rows.pbak"), 0}};
  for (const Case& c : cases) {
    ForgetSafetyCopies();
    const std::uint64_t before = ResetPeak();
    const EAccountException e = RefusalOf([&] { TBackup(*session_, a).RestorDb(c.file); });
    const std::uint64_t grown = PeakBytes() - before;
    const std::string refusal = e.what();
    EXPECT_EQ(e.ErrCode(), c.code) << c.file << " " << refusal;
    EXPECT_LT(grown, Tdump::kHeldBytes + fs::file_size(c.file) + kFreedHeldBytes)
        << c.file << ": " << grown / 1e6 << " MB";
    if (c.code) {
      EXPECT_NE(refusal.find("longer than a statement"), std::string::npos) << refusal;
      EXPECT_EQ(Whole(target_db_), company);
    } else {
      EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), "7,8");
    }
  }
}

}  // namespace
}  // namespace quenda::test
