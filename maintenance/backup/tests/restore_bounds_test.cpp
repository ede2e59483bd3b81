// A restore within bounds no file can change: of size against its packed file, of time, of one
// restore of a company at a time; the put-back as the restore's own roll-back; and companies
// that hold names no plain identifier could.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/db/my_connection.h"
#include "core/dump/restore_account.h"
#include "core/service/callback.h"
#include "core/types/term_text.h"
#include "maintenance/backup/tests/backup_fixture.h"

namespace quenda::test {
namespace {

using Clock = std::chrono::steady_clock;

// The triggers of `db` with their statements.
std::string Triggers(const std::string& db) {
  std::string text;
  for (const Row& r : RawSql(db).Query("select trigger_name, action_statement from information_schema.triggers "
                                       "where trigger_schema=database() order by trigger_name"))
    text += *r[0] + ": " + r[1].value_or("") + "\n";
  return text;
}

// The company's own triggers, which keep the accounts' balances.
std::string OwnTriggers(const std::string& db) {
  return RawSql(db).Scalar("select count(*) from information_schema.triggers where trigger_schema=database() and "
                           "trigger_name like 'acc\\_%\\_balance\\_%'");
}

class RestoreBoundsTest : public BesideOtherCompanyTest {
 protected:
  void TearDown() override {
    TMyConnection::SetConnectObserver(nullptr);
    SetRestoreTime("", "");
    BesideOtherCompanyTest::TearDown();
  }
  // The time a restore may take, as an installation sets it.
  void SetRestoreTime(const std::string& seconds, const std::string& per_mb = "0") {
    const std::string ini = session_->ini_option().GetInitFilePath();
    TIni_option::SaveVal("Account", "RestoreSeconds", seconds, ini);
    TIni_option::SaveVal("Account", "RestoreSecondsPerMB", per_mb, ini);
  }
  // Safety copies are named by the company and the minute: a restore of a company again within
  // the minute would find its name taken.
  static void ForgetSafetyCopies() {
    std::error_code ec;
    fs::remove_all(TBackup::DataFolder() + "temporary", ec);
  }
  // Calls `f` at every connection of a company's restore account.
  static void OnRestoreAccount(std::function<void()> f) {
    TMyConnection::SetConnectObserver([f = std::move(f)](TMyConnection& c) {
      if (c.Settings().user.starts_with("qrestore_")) f();
    });
  }
  // What a restore that failed must leave of company `db`: every table but the options its
  // safety copy stamps, and every trigger.
  static std::string Whole(const std::string& db) {
    std::string text = Triggers(db) + "\n";
    for (const auto& [table, state] : StateOf(db)) text += table + " " + state.rows + "/" + state.checksum + "\n";
    return text;
  }
};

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

// A file of sound rows that simply takes long: its statements end soon after the bound, the
// restore account's sessions leave the server and the company comes back whole.
TEST_F(RestoreBoundsTest, ARestorePastItsTimeEndsSoonAfterItsBound) {
  RawSql(source_db_).Exec("create table big (id int primary key, s varchar(60), key (s)) engine=InnoDB;"
                          "insert into big select seq, concat('row ', seq * 7919 % 1000003) from seq_1_to_1500000");
  Backup();
  const int a = Target();
  const std::string company = Whole(target_db_);
  SetRestoreTime("1");
  // From the restore's first statement to the put-back's first connection: the restore ended.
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
  EXPECT_EQ(Restore(a, file_), 210);
  TMyConnection::SetConnectObserver(nullptr);
  ASSERT_TRUE(started && ended);
  EXPECT_LT(*ended - *started, std::chrono::seconds(4))
      << std::chrono::duration<double>(*ended - *started).count() << " s";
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
  // The restore stops past its bound, after the drop, once the program runs on another computer.
  SetRestoreTime("0");
  std::unique_ptr<TBC_CallBack> sync;
  std::once_flag once;
  OnRestoreAccount([&] {
    std::call_once(once, [&] {
      sync = std::make_unique<TBC_CallBack>(ExtensionSettings().ServerService, TCallBackIdentity{"PC9", a, "sync", 3, ""},
                                            TBC_CallBack::Handler{}, true);
      sync->CreateDataSnapReciver("SyncCallack");
    });
  });
  EXPECT_EQ(Restore(a, file_), 210);
  TMyConnection::SetConnectObserver(nullptr);
  ASSERT_TRUE(sync);
  EXPECT_EQ(Whole(target_db_), company);
  EXPECT_EQ(OwnTriggers(target_db_), "6");
  // the program counted as running all along
  SetRestoreTime("");
  EXPECT_EQ(Restore(a, file_), 208);
}

// A put-back that fails leaves the safety copy on disk and names it.
TEST_F(RestoreBoundsTest, APutBackThatFailsNamesTheSafetyCopy) {
  Backup();
  const int a = Target();
  SetRestoreTime("0");
  // The server is lost to the put-back's first connection, once the restore has run.
  std::atomic<int> restore_connections = 0;
  TMyConnection::SetConnectObserver([&](TMyConnection& c) {
    if (c.Settings().user.starts_with("qrestore_")) ++restore_connections;
    else if (restore_connections >= 2) throw EDatabaseError(2013, "Lost connection to server during query");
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
  SetRestoreTime("0");
  ForgetSafetyCopies();
  EXPECT_EQ(Restore(a, file_), 210);
  EXPECT_EQ(Whole(odd_db), company);
}

}  // namespace
}  // namespace quenda::test
