// Restores watched from the test: the time a restore may take as an installation sets it, hooks
// at the connections a restore makes, and what a failed restore must leave of a company.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "core/db/my_connection.h"
#include "maintenance/backup/tests/backup_fixture.h"

namespace quenda::test {

using Clock = std::chrono::steady_clock;

// The triggers of `db` with their statements.
inline std::string Triggers(const std::string& db) {
  std::string text;
  for (const Row& r : RawSql(db).Query("select trigger_name, action_statement from information_schema.triggers "
                                       "where trigger_schema=database() order by trigger_name"))
    text += *r[0] + ": " + r[1].value_or("") + "\n";
  return text;
}

// The company's own triggers, which keep the accounts' balances.
inline std::string OwnTriggers(const std::string& db) {
  return RawSql(db).Scalar("select count(*) from information_schema.triggers where trigger_schema=database() and "
                           "trigger_name like 'acc\\_%\\_balance\\_%'");
}

class RestoreTest : public BesideOtherCompanyTest {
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
  // Makes a restore fail just after the drop: the server is lost to the first connection that
  // loads the rows (the restore account's first is tried before anything changes). `first`
  // runs at that first one.
  static void LoseTheServerAfterTheDrop(std::function<void()> first = {}) {
    auto connections = std::make_shared<std::atomic<int>>(0);
    OnRestoreAccount([connections, first = std::move(first)] {
      const int n = ++*connections;
      if (n == 1 && first) first();
      if (n == 2) throw EDatabaseError(2013, "Lost connection to server during query");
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

}  // namespace quenda::test
