// A restore on a server that writes a binary log and does not trust routine creators
// (log_bin_trust_function_creators off, MariaDB's default and a MySQL 8.0 server's with its
// default binary log): there only an account with SUPER may make triggers, which the restore
// account never has, and a real backup still restores whole with the company's triggers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/dump/dump.h"
#include "maintenance/backup/tests/backup_fixture.h"
#include "session/base/ini_option.h"
#include "session/base/tests/session_fixture.h"
#include "testsupport/scratch_server.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

// Copies `db` of the test server (tables, rows, routines and triggers) into a new database of
// that name on the server of `to`.
void CopyDatabase(const std::string& db, const ConnectionSettings& to) {
  std::string text;
  auto from = ConnectTo(db);
  Tdump dump;
  dump.SetConnection(from.get());
  dump.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doStoredProcs, TDumpObject::doTriggers});
  dump.Backup(text);
  ConnectionSettings server = to;
  Tconnection(server).execute_script("CREATE DATABASE `" + db + "`");
  server.database = db;
  Tconnection copy(server);
  Tdump restore;
  restore.SetConnection(&copy);
  restore.RestoreFromStream(text);
}

class BinlogRestoreTest : public BackupTest {};

TEST_F(BinlogRestoreTest, WhereOnlyAnAccountWithSuperMakesTriggersABackupRestoresWhole) {
  Backup();
  const int target = Target();
  ScratchServer server({"--lower-case-table-names=1", "--log-bin=binlog", "--log-bin-trust-function-creators=0"},
                       true);
  ASSERT_TRUE(server.Running());
  const DbServer at{"127.0.0.1", server.Port(), "", "root", ""};
  ASSERT_EQ(RawSql(at, "").Scalar("select concat(@@log_bin, @@log_bin_trust_function_creators)"), "ONOFF");
  ConnectionSettings root;
  root.host = at.host;
  root.port = at.port;
  root.user = at.user;
  CopyDatabase(master_, root);
  CopyDatabase(target_db_, root);

  // That server's administrator is root without a password: its settings file says so.
  const std::string folder = DataPath() + "binlog_server/";
  std::filesystem::create_directories(folder);
  TIni_option::SaveVal("Account", "AdminUser", "root", folder + "config.ini");
  SessionSettings s;
  s.server = root;
  s.master_database = master_;
  s.settings_folder = folder;
  Tu_session there(s);
  there.ini_option().SetApplicationFilesDir(FilesPath());
  there.ini_option().SetServerService(ExtensionSettings().ServerService.broker_host);
  ASSERT_EQ(ErrCodeOf([&] { TBackup(there, target).RestorDb(file_); }), 0);
  ServerSettings();  // the test server's account again

  RawSql restored(at, target_db_);
  EXPECT_EQ(restored.Scalar("select group_concat(ID) from activety"), "7,8");
  EXPECT_EQ(restored.Scalar("select group_concat(trigger_name order by trigger_name) from "
                            "information_schema.triggers where trigger_schema=database()"),
            Scalar(source_db_, "select group_concat(trigger_name order by trigger_name) from "
                               "information_schema.triggers where trigger_schema=database()"));
  EXPECT_EQ(restored.Scalar("select count(*) from information_schema.triggers where trigger_schema=database()"), "84");
  for (const std::string table : {"acc_account", "user_permissions", "update_database"})
    EXPECT_EQ(restored.Query("checksum table `" + table + "`")[0][1],
              RawSql(source_db_).Query("checksum table `" + table + "`")[0][1])
        << table;
}

}  // namespace
}  // namespace quenda::test
