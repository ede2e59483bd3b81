#include "core/dump/growth_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/tests/db_fixture.h"
#include "core/dump/restore_account.h"
#include "core/types/account_exception.h"
#include "testsupport/scratch_db.h"

namespace quenda {
namespace {

using test::RawSql;
using Clock = std::chrono::steady_clock;

TEST(GrowthBound, AStreamMayDeclareWhatADumpPacksInto) {
  const TGrowthBound bound;
  struct Case {
    std::uint64_t packed, unpacked;
    bool admitted;
  } cases[] = {
      {41'000, 233'000, true},              // a company made by the base schema
      {10'900'000, 46'400'000, true},       // a million rows of bills
      {518'000, 12'100'000, true},          // rows that differ in their id alone
      {0, 1u << 20, true},                  // small streams, whatever they pack to
      {1u << 20, std::uint64_t{1} << 30, false},  // 1 GB of "()," from 1 MB
      {10'000, 3'000'000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bound.Unpacks(c.packed, c.unpacked), c.admitted) << c.packed;
  EXPECT_EQ(bound.MaxTables(41'000), 1'040u);
  EXPECT_LT(bound.MaxTables(200'000), 4'000u);
}

class GrowthWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = test::ScratchDatabase("watch");
    admin_ = std::make_unique<Tconnection>(test::TestSettings(db_));
  }
  std::string db_;
  std::unique_ptr<Tconnection> admin_;
};

// Past the time of the whole restore, or of one statement, the running statement ends at once.
TEST_F(GrowthWatchTest, AStatementPastItsTimeIsEnded) {
  struct Case {
    const char* what;
    double seconds;
    std::chrono::seconds statement;
  } cases[] = {{"the whole restore", 1, std::chrono::seconds(60)}, {"one statement", 60, std::chrono::seconds(1)}};
  for (const Case& c : cases) {
    TGrowthBound bound;
    bound.seconds = c.seconds;
    bound.seconds_per_mb = 0;
    bound.statement = c.statement;
    TGrowthWatch watch(test::TestSettings(), db_, 0, bound);
    TMyConnection restore(test::TestSettings(db_));
    restore.Connect();
    watch.Watch(restore.ServerThreadId());
    const auto start = Clock::now();
    EXPECT_THROW(restore.ExecuteStatement("SELECT SLEEP(30)"), EDatabaseError) << c.what;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4)) << c.what;
    EXPECT_TRUE(watch.Exceeded()) << c.what;
    EXPECT_THROW(watch.Finish(), TGrowthExceeded) << c.what;
  }
}

// The bytes of the rows the restore sent stop it at once, without the server's statistics;
// tables are counted as well.
TEST_F(GrowthWatchTest, SentRowsAndTablesAreBounded) {
  TGrowthBound bound;
  bound.bytes = 1000;
  bound.bytes_per_byte = 0;
  TGrowthWatch sent(test::TestSettings(), db_, 0, bound);
  sent.Ran(1, 600);
  EXPECT_THROW(sent.Ran(1, 600), TGrowthExceeded);

  TGrowthBound few;
  few.tables = 3;
  few.tables_per_byte = 0;
  RawSql(db_).Exec("CREATE TABLE t1 (a INT); CREATE TABLE t2 (a INT); CREATE TABLE t3 (a INT)");
  TGrowthWatch three(test::TestSettings(), db_, 0, few);
  EXPECT_NO_THROW(three.Finish());
  RawSql(db_).Exec("CREATE TABLE t4 (a INT)");
  TGrowthWatch four(test::TestSettings(), db_, 0, few);
  EXPECT_THROW(four.Finish(), TGrowthExceeded);
}

// Before a restore changes anything it learns whether the watch could stop it: an account that
// does not see the restore's sessions, or may not end their statements, is refused.
TEST_F(GrowthWatchTest, TheWatchersRightsAreTriedOnAHarmlessSession) {
  TRestoreAccount account(*admin_, db_);
  TMyConnection harmless(account.Settings());
  harmless.Connect();
  EXPECT_NO_THROW(TGrowthWatch::TryRights(test::TestSettings(), db_, harmless.ServerThreadId()));
  EXPECT_NO_THROW(harmless.ExecuteStatement("DO 1"));

  RawSql root;
  struct Case {
    const char* grants;
    unsigned error;
  } cases[] = {
      {"SELECT, INSERT ON *.*", 1227},           // reads no transactions, sees its own sessions alone
      {"SELECT, INSERT, PROCESS ON *.*", 1095},  // sees them, may not end them
  };
  for (const Case& c : cases) {
    root.Exec("CREATE USER IF NOT EXISTS 'quenda_watch'@'localhost' IDENTIFIED BY 'watch-pw-1';"
              "REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'quenda_watch'@'localhost';"
              "GRANT " + std::string(c.grants) + " TO 'quenda_watch'@'localhost'");
    ConnectionSettings weak = test::TestSettings();
    weak.user = "quenda_watch";
    weak.password = "watch-pw-1";
    try {
      TGrowthWatch::TryRights(weak, db_, harmless.ServerThreadId());
      ADD_FAILURE() << c.grants;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), c.error) << c.grants << ": " << e.what();
    }
  }
  root.Exec("DROP USER 'quenda_watch'@'localhost'");
}

TEST_F(GrowthWatchTest, TheRestoreAccountEndsItsSessionsAsItGoes) {
  auto account = std::make_unique<TRestoreAccount>(*admin_, db_);
  TMyConnection idle(account->Settings()), busy(account->Settings());
  idle.Connect();
  busy.Connect();
  auto running = std::async(std::launch::async, [&] {
    try {
      busy.ExecuteStatement("SELECT SLEEP(30)");
    } catch (const EDatabaseError&) {
    }
  });
  const std::string sessions = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '" +
                               account->User() + "'";
  EXPECT_EQ(RawSql().Scalar(sessions), "2");
  const auto start = Clock::now();
  account.reset();
  EXPECT_EQ(RawSql().Scalar(sessions), "0");
  running.get();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// One restore of a database at a time on the server, whichever connection asks.
TEST_F(GrowthWatchTest, ARestoreLockIsHeldByOneConnection) {
  Tconnection first(test::TestSettings()), second(test::TestSettings());
  {
    TRestoreLock held(first, db_);
    try {
      TRestoreLock again(second, db_);
      ADD_FAILURE() << "a second lock of the same database";
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), 211);
    }
    EXPECT_NO_THROW(TRestoreLock other(second, db_ + "_other"));
  }
  EXPECT_NO_THROW(TRestoreLock after(second, db_));
}

TEST(RestoreAccountLogin, OnMySqlTheAccountNeedsNoServerKey) {
  struct Case {
    const char* version;
    bool native_active;
    const char* clause;
  } cases[] = {
      {"10.11.6-MariaDB-0+deb12u1", true, " IDENTIFIED BY 'pw'"},
      {"8.0.36", true, " IDENTIFIED WITH mysql_native_password BY 'pw'"},
      {"8.4.0", false, " IDENTIFIED BY 'pw'"},  // the client library asks for the server's key
  };
  for (const Case& c : cases) EXPECT_EQ(TServerAccountForm::Identified(c.version, c.native_active, "pw"), c.clause);
}

}  // namespace
}  // namespace quenda
