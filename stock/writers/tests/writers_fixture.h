// A company database shared by the writer tests, a session on it acting as user 7, and small
// readers of what the writers stored.
#pragma once

#include <memory>
#include <string>

#include "agent/common/variant.h"
#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"

namespace quenda::test {

class WritersTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    // The change journal's table; the journal library brings it with its schema.
    auto s = NewSession(CompanyDb(), MasterDb());
    s->Connection().execute_script(
        "CREATE TABLE IF NOT EXISTS transactions_log (trlg_id int(11) NOT NULL AUTO_INCREMENT, "
        "tran_id int(11) NOT NULL DEFAULT 0, tran_uuid varchar(50) NOT NULL DEFAULT '', "
        "tran_user_id int(11) NOT NULL DEFAULT 0, tran_datetime datetime DEFAULT NULL, "
        "tran_orgin int(1) NOT NULL DEFAULT 0, tran_orgin_type int(11) NOT NULL DEFAULT 0, "
        "tran_type int(1) NOT NULL DEFAULT 0, trlg_uuid varchar(50) NOT NULL DEFAULT '', "
        "tran_isactive set('Y','N') DEFAULT 'Y', PRIMARY KEY (trlg_id)) ENGINE=InnoDB");
    // The working-time columns of users come with a schema upgrade.
    s->Connection().execute_script(
        "alter table user_permissions add checkworkingstimes set('Y','N') default 'N', "
        "add workingdays varchar(7) not null default '1111111', add workingstime time, add workingetime time");
  }

  void SetUp() override {
    session_ = NewSuiteSession();
    session_->user().UserID = 7;
    Journaling(true);
    db().execute_script("delete from transactions_log");
  }

  Tu_session& session() { return *session_; }
  Tconnection& db() { return session_->Connection(); }

  void Journaling(bool on) {
    session_->Options().SaveOption("ptp_enabled", on ? "1" : "0");
    session_->Options().SaveOption("ptp_syncid", "1");
  }
  void Option(const std::string& key, const std::string& value) { session_->Options().SaveOption(key, value); }

  Variant Value(const std::string& sql) { return db().RunSelect(sql, Variant()); }
  std::string Text(const std::string& sql) { return Value(sql).ToString(); }
  int64_t Count(const std::string& table, const std::string& where = "1=1") {
    return Value("select count(*) from " + table + " where " + where).AsInt64();
  }
  // "origin/id/type/uuid" of every journal row, in order.
  std::string JournalRows() {
    return Text("select group_concat(concat(tran_orgin,'/',tran_id,'/',tran_type,'/',tran_uuid) order by trlg_id "
                "separator ';') from transactions_log");
  }

  std::unique_ptr<Tu_session> session_;
};

}  // namespace quenda::test
