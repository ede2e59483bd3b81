// Every kind of connection the program opens runs in the program's own session mode on a server
// left at MySQL 8.0's strict default, also after the server killed it and it came back.
#include <gtest/gtest.h>
#include <mysql.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "admin/extensions/tests/extensions_fixture.h"
#include "admin/users/editing_list.h"
#include "core/db/my_connection.h"
#include "maintenance/backup/backup.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "testsupport/scratch_server.h"

namespace quenda::test {
namespace {

std::string SessionValue(TMyConnection& c, const char* sql) {
  std::string value = "?";
  if (mysql_query(c.Handle(), sql) == 0) {
    if (MYSQL_RES* res = mysql_store_result(c.Handle())) {
      if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0]) value = row[0];
      mysql_free_result(res);
    }
  }
  return value;
}

std::string SessionMode(TMyConnection& c) { return SessionValue(c, "SELECT @@SESSION.sql_mode"); }

// What bounds a session of a restore: autocommit, foreign key checks, the lock waits, the
// statement time.
std::string RestoreBounds(TMyConnection& c) {
  return SessionValue(c, "SELECT CONCAT_WS(',', @@SESSION.autocommit + 0, @@SESSION.foreign_key_checks + 0, "
                         "@@SESSION.innodb_lock_wait_timeout, @@SESSION.lock_wait_timeout, "
                         "ROUND(@@SESSION.max_statement_time))");
}

// The connections made while each step ran: the server session of each and its mode.
class ConnectionLog {
 public:
  ConnectionLog() {
    TMyConnection::SetConnectObserver([this](TMyConnection& c) {
      const std::string mode = SessionMode(c);
      const std::string bounds = c.Settings().user.starts_with("qrestore_") ? RestoreBounds(c) : "";
      std::lock_guard lock(guard_);
      seen_[step_].push_back({&c, c.ServerThreadId(), mode, bounds});
    });
  }
  ~ConnectionLog() { TMyConnection::SetConnectObserver(nullptr); }
  void Step(const std::string& name) {
    std::lock_guard lock(guard_);
    step_ = name;
  }
  struct Seen {
    const TMyConnection* connection;
    unsigned long thread;
    std::string mode;
    std::string bounds;  // of a connection of the restore account
  };
  std::vector<Seen> Of(const std::string& step) {
    std::lock_guard lock(guard_);
    return seen_[step];
  }

 private:
  std::mutex guard_;
  std::string step_;
  std::map<std::string, std::vector<Seen>> seen_;
};

class ServerModeTest : public CompanyDbTest {
 protected:
  static void SetUpTestSuite() {
    KeepSyncGuardsApart();
    CompanyDbTest::SetUpTestSuite();
    RegisterEditingListSessionPart();
  }
};

TEST_F(ServerModeTest, EveryKindOfConnectionRunsInTheProgramsModeAlsoAfterItWasKilled) {
  ASSERT_NE(RawSql().Scalar("select @@GLOBAL.sql_mode").find("STRICT_TRANS_TABLES"), std::string::npos);
  AskTheTestServerService();
  const std::string source_db = CompanyDatabase("mode_source");
  const int source = AddCompany("Mode source", source_db);
  // A slave server of the test's own, with the account and the company's database it reads.
  ScratchServer slave_server({"--lower-case-table-names=1"}, true);
  ASSERT_TRUE(slave_server.Running());
  RawSql(DbServer{"127.0.0.1", slave_server.Port(), "", "root", ""}, "")
      .Exec("create database `" + source_db + "`; create user 'slave'@'localhost' identified by 'slave-pw';"
            "grant select on *.* to 'slave'@'localhost'");
  RawSql(master_).Exec("delete from company_options where op_var='SlaveServer';"
                       "insert into company_options (op_var, op_value) values ('SlaveServer', '127.0.0.1:" +
                       std::to_string(slave_server.Port()) + "#slave-pw')");
  session_->MConnection().Close_connecttion();
  session_->user().UserID = 1;

  ConnectionLog log;
  log.Step("company and master");
  ASSERT_TRUE(session_->ConnectToCompany(source));
  log.Step("slave");
  session_->SlaveConnection().RunSelect("select 1");
  log.Step("record lock");
  int object = 0;
  ASSERT_TRUE(session_->EditingList()->Add(39, "mode-bill", &object));
  log.Step("restore");
  const std::string file = DataPath() + "out/mode.pbak";
  TBackup(*session_, source).BackupToDir(file);
  const std::string target_db = CompanyDatabase("mode_target");
  RawSql(target_db).Exec("update user_permissions set backup_password='' where User_Permissions_ID=1");
  const int target = AddCompany("Mode target", target_db);
  EXPECT_EQ(ErrCodeOf([&] { TBackup(*session_, target).RestorDb(file); }), 0);

  TMyConnection* company = session_->Connection().get_my_connection();
  TMyConnection* master = session_->MConnection().get_my_connection();
  TMyConnection* slave = session_->SlaveConnection().get_my_connection();
  auto made = [&](const std::string& step, const TMyConnection* which) {
    std::vector<ConnectionLog::Seen> out;
    for (const auto& seen : log.Of(step))
      if (!which || seen.connection == which) out.push_back(seen);
    return out;
  };
  ASSERT_EQ(made("company and master", company).size(), 1u);
  ASSERT_EQ(made("company and master", master).size(), 1u);
  ASSERT_EQ(made("slave", slave).size(), 1u);
  ASSERT_NE(slave, company);
  ASSERT_EQ(made("record lock", nullptr).size(), 1u);
  ASSERT_FALSE(made("restore", nullptr).empty());

  // Each kept connection killed by the server: the next use fails once, then connects again.
  const unsigned long lock_thread = made("record lock", nullptr)[0].thread;
  log.Step("again");
  for (TMyConnection* c : {company, master, slave}) {
    if (c == slave) RawSql(DbServer{"127.0.0.1", slave_server.Port(), "", "root", ""}, "")
        .Exec("kill " + std::to_string(c->ServerThreadId()));
    else RawSql().Exec("kill " + std::to_string(c->ServerThreadId()));
    EXPECT_THROW(c->ExecuteStatement("do 1"), EDatabaseError);
    c->ExecuteStatement("do 1");
    EXPECT_EQ(made("again", c).size(), 1u);
  }
  RawSql().Exec("kill " + std::to_string(lock_thread));
  // The server lets go of the killed session's record lock only once that session has ended.
  for (int i = 0; i < 500 && RawSql().Scalar("select count(*) from information_schema.processlist where id=" +
                                             std::to_string(lock_thread)) != "0";
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(session_->EditingList()->Add(39, "mode-bill", &object));
  EXPECT_EQ(made("again", nullptr).size(), 4u);

  // The connections that load a file run in the restore's own session: a zero stays in an
  // AUTO_INCREMENT column, and no file changes the bounds.
  int loading = 0;
  for (const std::string step : {"company and master", "slave", "record lock", "restore", "again"}) {
    for (const auto& seen : made(step, nullptr)) {
      if (seen.mode == "NO_AUTO_VALUE_ON_ZERO,NO_ENGINE_SUBSTITUTION" && !seen.bounds.empty()) {
        ++loading;
        EXPECT_EQ(seen.bounds, "1,0,5,5,60") << step;
      } else {
        EXPECT_EQ(seen.mode, "NO_ENGINE_SUBSTITUTION") << step;
      }
    }
  }
  EXPECT_GE(loading, 1);
  session_->EditingList()->Delete(39, &object);
}

}  // namespace
}  // namespace quenda::test
