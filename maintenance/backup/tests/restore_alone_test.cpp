// A restore alone with its company from its call to its return: a user who holds what the work
// after the rows changes, the restore's own lock lost, a failure past the drop, and a company
// that vanishes under the put-back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/dump/restore_account.h"
#include "core/types/term_text.h"
#include "maintenance/backup/tests/restore_fixture.h"

namespace quenda::test {
namespace {

class RestoreAloneTest : public RestoreTest {
 protected:
  // A workstation of its own connected to company `id`.
  std::unique_ptr<Tu_session> Station(int id) {
    auto station = NewCompanySession();
    station->ini_option().SetServerService(ExtensionSettings().ServerService.broker_host);
    EXPECT_TRUE(station->ConnectToCompany(id));
    return station;
  }
  // The server session that holds the company's restore lock, "0" for none.
  std::string LockHolder() {
    return RawSql().Scalar("select ifnull(is_used_lock('" + TRestoreLock::Name(target_db_) + "'), 0)");
  }
  // user@host of the server session of `c`, as a refusal names it.
  static std::string Who(Tconnection& c) {
    return RawSql().Scalar(
        "select concat(user, '@', substring_index(host, ':', 1)) from information_schema.processlist where id = " +
        std::to_string(c.get_my_connection()->ServerThreadId()));
  }
  std::string RestoreSessions() {
    return RawSql().Scalar("select count(*) from information_schema.processlist where user='" +
                           TRestoreAccount::UserName(target_db_) + "'");
  }
};

double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Waits until `done`, ten seconds at most.
void WaitFor(const std::function<bool()>& done) {
  const Clock::time_point from = Clock::now();
  while (!done() && SecondsSince(from) < 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A user who reads the company's bills once the restore has put the rows in, and leaves the
// transaction open, on the company's database or on another company's naming the table with its
// database: the restore's own triggers wait for that user no longer than the drop does, the
// restore refuses naming the user, the company put back, well within its bound, and a backup of
// another company meanwhile is not held up behind a schema change left waiting on the server.
// Where the server's performance schema is off (MariaDB's default) the user on another company
// cannot be told from that company's other users, who are never ended: the put-back waits for
// it within its bound and gives up naming the safety copy.
TEST_F(RestoreAloneTest, AUserWhoHoldsTheRestoredBillsIsNamedWithinTheBoundAndHoldsUpNoOtherBackup) {
  Backup();
  const int a = Target();
  const std::string company = Whole(target_db_);
  SetRestoreTime("60");
  auto other_station = Station(other_id_);
  struct Case {
    const char* name;
    bool on_company;
  } cases[] = {{"on the company", true}, {"on another company", false}};
  const bool holders_shown = RawSql().Scalar("select @@performance_schema") == "1";
  for (const Case& c : cases) {
    const bool put_back = c.on_company || holders_shown;
    auto user = Station(c.on_company ? a : other_id_);
    const std::string bills = c.on_company ? "bill" : "`" + target_db_ + "`.bill";
    const std::string who = Who(user->Connection());
    std::atomic<int> restore_connections = 0;
    std::once_flag once;
    std::future<double> other_backup;
    // The first connection after the rows: the work after them begins.
    TMyConnection::SetConnectObserver([&](TMyConnection& conn) {
      if (conn.Settings().user.starts_with("qrestore_")) {
        ++restore_connections;
        return;
      }
      if (restore_connections < 2) return;
      std::call_once(once, [&] {
        user->Connection().execute_script("START TRANSACTION");
        user->Connection().RunSelect("SELECT COUNT(*) FROM " + bills);
        other_backup = std::async(std::launch::async, [&] {
          // once a statement of the restore waits for the user's table
          WaitFor([&] {
            return RawSql().Scalar("select count(*) from information_schema.processlist where db = '" + target_db_ +
                                   "' and state like 'Waiting for table metadata lock'") != "0";
          });
          const Clock::time_point started = Clock::now();
          const std::string file = DataPath() + "out/other_" + std::to_string(c.on_company) + ".pbak";
          fs::remove(file);
          TBackup(*other_station, other_id_).BackupToDir(file);
          return SecondsSince(started);
        });
      });
    });
    ForgetSafetyCopies();
    const Clock::time_point called = Clock::now();
    const EAccountException e = RefusalOf([&] { TBackup(*session_, a).RestorDb(file_); });
    const double took = SecondsSince(called);
    TMyConnection::SetConnectObserver(nullptr);
    if (put_back) {
      EXPECT_EQ(e.ErrCode(), 211) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(TermText(10612) + " " + who), std::string::npos) << c.name << ": " << e.what();
      EXPECT_LT(took, 30) << c.name;
      EXPECT_EQ(Whole(target_db_), company) << c.name;
    } else {
      EXPECT_EQ(e.ErrCode(), 212) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(".pbak"), std::string::npos) << c.name << ": " << e.what();
      EXPECT_LT(took, 90) << c.name;
      EXPECT_NE(RawSql().Scalar("select count(*) from information_schema.processlist where id = " +
                                std::to_string(user->Connection().get_my_connection()->ServerThreadId())),
                "0")
          << c.name << ": the other company's user is left alone";
      user->Connection().execute_script("ROLLBACK");
    }
    EXPECT_EQ(RawSql().Scalar("select count(*) from information_schema.processlist where db = '" + target_db_ +
                              "' and state like 'Waiting for%'"),
              "0")
        << c.name;
    ASSERT_TRUE(other_backup.valid()) << c.name;
    EXPECT_LT(other_backup.get(), 10) << c.name;
  }
}

// The restore's lock lives in a session of its own, which a KILL (or a network cut, or the
// server's idle time-out) may end: the restore stops once it sees the lock lost, and, past the
// drop, waits for whoever took it meanwhile. Lost before the drop, the restore changes nothing
// (211). Lost after the rows and taken by nobody, the lock comes back to it, and the company from
// the safety copy (211), which restores again later. Taken by one that made the database anew,
// the restore leaves the company to it (212, naming its safety copy) and puts nothing back. Here
// the test's own session stands for that other, as any program that takes the lock would.
TEST_F(RestoreAloneTest, ARestoreThatLostItsLockStopsAndNeverCrossesTheOneThatTookIt) {
  Backup();
  const int a = Target();
  std::unique_ptr<RawSql> other;  // another station that took the lock
  const auto take_the_lock = [&] {
    other = std::make_unique<RawSql>();
    ASSERT_EQ(other->Scalar("select get_lock('" + TRestoreLock::Name(target_db_) + "', 0)"), "1");
  };
  struct Case {
    const char* name;
    bool after_rows;                  // else before the drop
    std::function<void()> meanwhile;  // once the lock's session was ended and has let go
    int code;
  } cases[] = {
      {"before the drop, taken meanwhile", false, take_the_lock, 211},
      {"after the rows, taken by nobody", true, [] {}, 211},
      {"after the rows, taken by one that made the company anew", true,
       [&] {
         take_the_lock();
         other->Exec("drop database `" + target_db_ + "`; create database `" + target_db_ + "`; create table `" +
                     target_db_ + "`.replaced (a int)");
         other.reset();
       },
       212},
  };
  for (const Case& c : cases) {
    const std::string company = Whole(target_db_);
    // On this thread, at the restore's first connection after its account's first (the watch's
    // trial, before the drop), or at the first after the rows (the work after them begins).
    const std::thread::id first = std::this_thread::get_id();
    int restore_connections = 0;
    bool ended = false;
    TMyConnection::SetConnectObserver([&](TMyConnection& conn) {
      if (std::this_thread::get_id() != first || ended) return;
      if (conn.Settings().user.starts_with("qrestore_")) {
        ++restore_connections;
        return;
      }
      if (restore_connections < (c.after_rows ? 2 : 1)) return;
      ended = true;
      RawSql().Exec("kill connection " + LockHolder());
      WaitFor([&] { return LockHolder() == "0"; });
      c.meanwhile();
    });
    ForgetSafetyCopies();
    TBackup restore(*session_, a);
    const Clock::time_point called = Clock::now();
    const EAccountException e = RefusalOf([&] { restore.RestorDb(file_); });
    TMyConnection::SetConnectObserver(nullptr);
    other.reset();
    EXPECT_EQ(e.ErrCode(), c.code) << c.name << ": " << e.what();
    EXPECT_LT(SecondsSince(called), 30) << c.name;
    EXPECT_EQ(RestoreSessions(), "0") << c.name;
    if (c.code == 211) {
      EXPECT_NE(std::string(e.what()).find(TermText(10610)), std::string::npos) << e.what();
      EXPECT_EQ(Whole(target_db_), company) << c.name;
      ForgetSafetyCopies();
      EXPECT_EQ(Restore(a, file_), 0) << c.name;
    } else {
      EXPECT_NE(std::string(e.what()).find(restore.SafetyCopy()), std::string::npos) << e.what();
      EXPECT_EQ(Scalar(target_db_, "select group_concat(table_name) from information_schema.tables where "
                                   "table_schema=database()"),
                "replaced");
    }
  }
}

// A failure past the drop, of a statement the server refuses in the file's tables or of the work
// after the rows, reaches the caller as a refusal (210) that says where and why, the company
// put back.
TEST_F(RestoreAloneTest, AFailurePastTheDropIsARefusalThatSaysWhereAndWhy) {
  Backup();
  std::string columns;
  for (int i = 0; i < 1100; ++i) columns += "  `c" + std::to_string(i) + "` int(11) DEFAULT NULL,\n";
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
    std::string why;
  } cases[] = {
      {"a table the server refuses",
       [&](std::string& text) {
         text += "CREATE TABLE `wide` (\n" + columns + "  `id` int(11) NOT NULL\n) ENGINE=InnoDB;\r\n";
       },
       "stream \"Last Dump Stream\", statement "},
      {"a bill column no version trigger can name",
       [](std::string& text) {
         const std::size_t at = text.find("(\n", text.find("CREATE TABLE `bill` "));
         text.insert(at + 2, "  `odd``column` int(11) DEFAULT NULL,\n");
       },
       "after the rows, "},
  };
  const int a = Target();
  const std::string company = Whole(target_db_);
  for (const Case& c : cases) {
    const std::string file = Crafted(0, c.edit);
    ForgetSafetyCopies();
    const EAccountException e = RefusalOf([&] { TBackup(*session_, a).RestorDb(file); });
    EXPECT_EQ(e.ErrCode(), 210) << c.name << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.name << ": " << e.what();
    EXPECT_EQ(Whole(target_db_), company) << c.name;
  }
}

// A company deleted under the put-back past the restore's lock (by a program that takes none):
// the put-back gives up at once (212) and makes no database for a company that is gone.
TEST_F(RestoreAloneTest, APutBackGivesUpAtOnceWhenItsCompanyIsGone) {
  Backup();
  for (const bool dropped : {true, false}) {
    const int a = Target();
    auto connections = std::make_shared<std::atomic<int>>(0);
    OnRestoreAccount([=, this] {
      if (++*connections != 2) return;
      RawSql(master_).Exec("delete from company where Comp_Id=" + std::to_string(a));
      if (dropped) RawSql().Exec("drop database `" + target_db_ + "`");
      throw EDatabaseError(2013, "Lost connection to server during query");
    });
    ForgetSafetyCopies();
    const Clock::time_point called = Clock::now();
    EXPECT_EQ(Restore(a, file_), 212) << dropped;
    EXPECT_LT(SecondsSince(called), 10) << dropped;
    TMyConnection::SetConnectObserver(nullptr);
    EXPECT_EQ(DatabaseExists(target_db_), !dropped);
  }
}

}  // namespace
}  // namespace quenda::test
