#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <map>


#include "core/db/global_procs.h"
#include "core/dump/dump.h"
#include "core/dump/dump_text.h"
#include "core/dump/tests/work_files.h"
#include "core/files/backup_file.h"
#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "maintenance/backup/backup.h"
#include "maintenance/backup/backup_header.h"
#include "maintenance/backup/legacy_archive.h"
#include "core/service/callback.h"
#include "core/types/term_text.h"
#include "maintenance/backup/tests/backup_fixture.h"
#include "maintenance/upgrade/account_update.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "admin/extensions/tests/extensions_fixture.h"
#include "admin/extensions/register.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "masterdata/accounts/acc_chart.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"
#include "vouchers/tests/balance_check.h"
#include "vouchers/voucher_side.h"

namespace quenda::test {
namespace {

TEST_F(BackupTest, RestoreIntoAnotherDatabaseGivesEqualTables) {
  SetResettable(source_db_, source_id_);
  Backup();
  const DbState source = StateOf(source_db_);  // after the backup wrote its "bdate"
  const auto sums = HeaderChecksums(file_);
  const int target = Target();
  ASSERT_EQ(Restore(target, file_), 0);
  DbState restored = StateOf(target_db_);
  ASSERT_EQ(restored.size(), source.size());
  for (const auto& [table, state] : source) {
    // The restore resets some options of its own; every other table is as the file says.
    if (table == "branch_a_options") continue;
    EXPECT_EQ(restored[table].rows, state.rows) << table;
    EXPECT_EQ(restored[table].checksum, sums.at(table)) << table;
  }
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID) from activety"), "7,8");
  EXPECT_EQ(Resettable(target_db_, target), "|1||||");
  // The company details travel with the file; the target keeps its own database.
  EXPECT_EQ(Scalar(master_, "select Comp_Name from company where Comp_Id=" + std::to_string(target)), "Source & Co");
  EXPECT_EQ(Scalar(master_, "select Comp_DataBase from company where Comp_Id=" + std::to_string(target)), target_db_);
}

// A restore again within the minute of the last: each keeps a safety copy of its own.
TEST_F(BackupTest, TwoRestoresWithinAMinuteEachKeepASafetyCopy) {
  Backup();
  const int target = Target();
  std::vector<std::string> copies;
  for (int i = 0; i < 2; ++i) {
    TBackup restore(*session_, target);
    ASSERT_TRUE(restore.RestorDb(file_)) << i;
    copies.push_back(restore.SafetyCopy());
  }
  EXPECT_NE(copies[0], copies[1]);
  for (const std::string& copy : copies) EXPECT_TRUE(fs::is_regular_file(copy)) << copy;
}

// A source company with a cash and a sales account, and vouchers saved through the voucher
// object on any company.
class VoucherBackupTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    auto s = Station(source_db_);
    for (auto [id, name, code] : {std::tuple{&cash_, "Cash", "901"}, std::tuple{&sales_, "Sales", "902"}}) {
      TBC_acc_chart card(*s);
      card.Acc_Name = name;
      card.Acc_Code = code;
      *id = card.insert(false, true, false, false, false, "");
    }
  }
  // A user's session on company database `db`.
  std::unique_ptr<Tu_session> Station(const std::string& db) {
    auto s = NewSession(db, master_);
    EXPECT_TRUE(s->OpenCompanyConnection());
    s->user().UserID = 1;
    return s;
  }
  // Saves `b` with its lines (made when it has none) of `value` from the sales account to the
  // cash account: the code of its refusal, 0 when saved.
  int Save(TBC_Bond& b, double value, OPerationMode mode) {
    if (b.Acc_moneymovesList->Count() == 0)
      for (int acc : {cash_, sales_})
        b.Acc_moneymovesList->Add(acc, 0, 0, "", 0, b.Cur_Id, b.Cur_Equal, 0, "N", 0, b.Bn_Date, "", 0, 0, 0, true, 0, 0);
    b.Acc_moneymovesList->GetItem(0)->SetMM_Val(value);
    b.Acc_moneymovesList->GetItem(1)->SetMM_Val(-value);
    return ErrCodeOf([&] { b.SaveData(mode, true, false, true, "getnewuuid", false, false, false, BEA_Default, true); });
  }
  // A new voucher of `value` on `db`; its id.
  int NewVoucher(const std::string& db, double value) {
    auto s = Station(db);
    TBC_Bond b(*s, true);
    b.SetBond_Type_ID(0);
    EXPECT_EQ(Save(b, value, MyInsert), 0);
    return b.Bn_Id;
  }
  int cash_ = 0, sales_ = 0;
};

TEST_F(VoucherBackupTest, ARestoredCompanyTakesItsFiguresFromItsJournalAndKeepsThem) {
  NewVoucher(source_db_, 80);
  // The file of an older program that kept no stored figures: the restore must not trust them.
  // No writer of this system leaves a balance out of step with its journal, so this one row
  // stands for such a file.
  RawSql(source_db_).Exec("update acc_account set acc_madeanBal=0, acc_daenBal=0, Acc_Balance=0");
  Backup();
  ASSERT_EQ(Restore(Target(), file_), 0);
  auto restored = ConnectTo(target_db_);
  EXPECT_EQ(BalanceDrift(*restored), "");
  EXPECT_EQ(StoredBalance(*restored, cash_), "80 0 80");
  // The program made the company's own triggers again: a later save keeps the figures.
  NewVoucher(target_db_, 5);
  EXPECT_EQ(StoredBalance(*restored, cash_), "85 0 85");
}

// The tables the program's guarantees rest on are the program's after a restore, whatever shape
// the file gave them: a version too narrow to move (every save from a stale copy would pass), a
// version table without its key (a document with several versions), a lock table whose rows the
// balances' routine cannot find. A copy of a voucher loaded before another station's save is
// refused, and the figures follow the journal.
TEST_F(VoucherBackupTest, AFileThatReshapesTheProgramsOwnTablesGetsThemInTheProgramsShape) {
  Backup();
  // The columns and keys of the program's own tables on `db`.
  const auto shape = [this](const std::string& db) {
    return Scalar(db, "select group_concat(concat(table_name, '.', column_name, ' ', column_type) order by table_name, "
                      "ordinal_position) from information_schema.columns where table_schema=database() and table_name "
                      "in ('doc_versions', 'acc_numbering_locks')") +
           " " +
           Scalar(db, "select group_concat(concat(table_name, '.', index_name, '.', column_name) order by table_name, "
                      "index_name, seq_in_index) from information_schema.statistics where table_schema=database() and "
                      "table_name in ('doc_versions', 'acc_numbering_locks')");
  };
  const std::string programs = shape(source_db_);
  const auto replace = [](std::string from, std::string to) {
    return [from, to](std::string& text) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
  };
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
  } cases[] = {
      {"a narrow version", replace("`dv_ver` bigint(20) unsigned", "`dv_ver` tinyint(3) unsigned")},
      {"versions without their key", replace(",\n  PRIMARY KEY (`dv_doc`,`dv_id`)", "")},
      {"locks the routines cannot find",
       replace("`lock_name` varchar(50) NOT NULL DEFAULT '',\n  PRIMARY KEY (`lock_name`)", "`lock_name` varchar(3)")},
  };
  const int target = Target();
  for (const Case& c : cases) {
    ASSERT_EQ(Restore(target, Crafted(0, c.edit)), 0) << c.name;
    EXPECT_EQ(shape(target_db_), programs) << c.name;
    const int id = NewVoucher(target_db_, 10);
    auto a = Station(target_db_), b = Station(target_db_);
    TBC_Bond mine(*a, true), stale(*b, true);
    ASSERT_TRUE(mine.LoadBond(id) && stale.LoadBond(id)) << c.name;
    EXPECT_EQ(Save(mine, 20, Myedit), 0) << c.name;
    EXPECT_EQ(Save(stale, 30, Myedit), 1403) << c.name;
    EXPECT_EQ(Scalar(target_db_, "select count(*) from doc_versions where dv_doc=3 and dv_id=" + std::to_string(id)),
              "1")
        << c.name;
    EXPECT_EQ(BalanceDrift(*ConnectTo(target_db_)), "") << c.name;
  }
}

// The upgrade after a restore runs in the restore's own session: a step that clears a master
// option for the company reaches the master database.
TEST_F(BackupTest, TheUpgradeOfARestoredOlderFileRunsInTheRestoresSession) {
  RawSql(source_db_).Exec("delete from update_database where update_id>=967");
  Backup();
  const int target = Target();
  GetCompanyOption(session_->MConnection(), "checkdbdate", "1");
  ASSERT_EQ(Scalar(master_, "select count(*) from company_options where op_var='checkdbdate'"), "1");
  ASSERT_EQ(Restore(target, file_), 0);
  EXPECT_EQ(Scalar(master_, "select count(*) from company_options where op_var='checkdbdate'"), "0");
  EXPECT_EQ(Scalar(target_db_, "select count(*) from update_database where update_id=967"), "1");
}

// The upgrade after a restore runs the steps above the level the file records, each once: for a
// file at the program's level none, for a file of an older program exactly those from its level
// up.
TEST_F(BackupTest, TheUpgradeAfterARestoreRunsTheStepsAboveTheFilesLevelOnly) {
  const std::vector<TDC_Account_update::Step>& registry = TDC_Account_update::Registry();
  // every step recorded, with how often
  auto recorded = [&](const std::string& db) {
    return Scalar(db, "select group_concat(concat(update_id, 'x', n) order by update_id) from "
                      "(select update_id, count(*) n from update_database group by update_id) runs");
  };
  for (const int level : {registry.back().Id, 966}) {
    RawSql(source_db_).Exec("delete from update_database where update_id > " + std::to_string(level));
    std::string expected = recorded(source_db_);
    for (const TDC_Account_update::Step& step : registry)
      if (step.Id > level) expected += "," + std::to_string(step.Id) + "x1";
    fs::remove(file_);
    Backup();
    ASSERT_EQ(Restore(Target(), file_), 0) << level;
    EXPECT_EQ(recorded(target_db_), expected) << level;
  }
}

TEST_F(BackupTest, RefusedFilesChangeNothing) {
  Backup();
  const std::string truncated = DataPath() + "truncated.pbak";
  fs::copy_file(file_, truncated);
  fs::resize_file(truncated, fs::file_size(truncated) - 20);
  const std::string foreign = DataPath() + "foreign.sql";
  std::ofstream(foreign) << "drop table activety;";
  // a backup of the oldest generation: an archive of one enciphered script
  const std::string oldest = DataPath() + "oldest.bak";
  {
    std::ofstream(DataPath() + "temp_tolvan.dat") << "enciphered";
    TBackupFile archive;
    ASSERT_TRUE(archive.Backup({DataPath() + "temp_tolvan.dat"}, oldest));
  }

  struct Case {
    std::string file, backup_password, why;
  } cases[] = {{truncated, "k1", "no backup trailer"},
               {foreign, "k1", "not a backup file"},
               {file_, "other", "the file's backup password is not the company's"},
               {oldest, "k1", "a backup of the oldest generation (an enciphered archive), which this program does not read"}};
  for (const Case& c : cases) {
    const int target = Target(c.backup_password);
    const DbState before = StateOf(target_db_);
    const EAccountException e = RefusalOf([&] { TBackup(*session_, target).RestorDb(c.file); });
    EXPECT_EQ(e.ErrCode(), 210) << c.file;
    EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    EXPECT_EQ(StateOf(target_db_), before) << c.file;
  }
}

TEST_F(BackupTest, RestoreWaitsWhileTheSynchronisationProgramRuns) {
  Backup();
  const int target = Target();
  const DbState before = StateOf(target_db_);
  {
    // The company's synchronisation program, running on another computer.
    TBC_CallBack sync(ExtensionSettings().ServerService, {"PC9", target, "sync", 3, ""}, {}, true);
    sync.CreateDataSnapReciver("SyncCallack");
    EXPECT_EQ(Restore(target, file_), 208);
    EXPECT_EQ(StateOf(target_db_), before);
    EXPECT_EQ(Scalar(target_db_, "select group_concat(ID) from activety"), "99");
  }
  EXPECT_EQ(Restore(target, file_), 0);
}

TEST_F(BackupTest, ARefusedHeaderLeavesTheCompanyRowAsItWas) {
  Backup();
  TMarluxBackupFile real;
  ASSERT_TRUE(real.LoadFile(file_));
  const std::string row = "update account_m.company set \n\r  Comp_Name=  'Taken over' \n\r  ,Comp_Notes=  'x'";
  struct Case {
    const char* name;
    std::vector<BackupHeaderItem> items;
  } cases[] = {
      {"wrong password", {{"Backupversion", "4"}, {"SqlCommand", row}, {"backUpPwd", BackupPwdDigest("other")}}},
      {"no password", {{"Backupversion", "4"}, {"SqlCommand", row}}},
  };
  for (const Case& c : cases) {
    // The streams of a sound backup under a crafted header.
    const std::string crafted = DataPath() + "crafted.pbak";
    TMarluxBackupFile f;
    f.Params() = BuildHeaderLines(c.items);
    f.NewFile(crafted);
    for (int i = 0; i < real.StreamCount(); ++i) f.AddStream(real.LoadStream(i), real.StreamName(i));
    f.CloseFile();

    const int target = Target();
    const std::string select = "select * from company where Comp_Id=" + std::to_string(target);
    const std::vector<Row> before = RawSql(master_).Query(select);
    EXPECT_EQ(Restore(target, crafted), 210) << c.name;
    EXPECT_EQ(RawSql(master_).Query(select), before) << c.name;
  }
}

TEST_F(BackupTest, FileOfNewerProgramIsRefusedBeforeAnyChange) {
  Backup("9.1.0.0");
  session_->Options().Quendaversion = "2.0.0.0";
  const int target = Target();
  const DbState before = StateOf(target_db_);
  EXPECT_EQ(Restore(target, file_), 301);
  EXPECT_EQ(StateOf(target_db_), before);
}

// The safety copy goes back whole, as the program's own dump of the live database: also a
// trigger that no file could bring (it reads the master database) comes back as it was. The
// failure is a refusal that names where and why.
TEST_F(BackupTest, AStatementThatFailsPartWayPutsTheSafetyCopyBack) {
  Backup();
  // It names the company's own database, so it passes the check, and the server refuses it.
  const std::string file =
      Crafted(0, [](std::string& text) { text += "INSERT INTO `no_such_table` VALUES (1);\r\n"; });
  const int target = Target();
  SetResettable(target_db_, target);
  RawSql(target_db_).Exec("CREATE TRIGGER kept_one BEFORE INSERT ON activety FOR EACH ROW SET @companies = "
                          "(SELECT COUNT(*) FROM `" + master_ + "`.company)");
  const std::string triggers_sql =
      "select group_concat(trigger_name, ':', action_statement order by trigger_name separator '\n') from "
      "information_schema.triggers where trigger_schema=database()";
  const std::string triggers = Scalar(target_db_, triggers_sql);
  ASSERT_NE(triggers.find("kept_one"), std::string::npos);
  const DbState before = StateOf(target_db_);
  // refused with the stream, the statement and the server's reason, once the copy is back
  const EAccountException e = RefusalOf([&] { TBackup(*session_, target).RestorDb(file); });
  EXPECT_EQ(e.ErrCode(), 210);
  EXPECT_NE(std::string(e.what()).find("stream \"Last Dump Stream\", statement "), std::string::npos) << e.what();
  EXPECT_NE(std::string(e.what()).find("no_such_table' doesn't exist"), std::string::npos) << e.what();
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID) from activety"), "99");
  EXPECT_EQ(Resettable(target_db_, target), "m|0|w|/elsewhere|mail.elsewhere|{\"a\":1}");
  EXPECT_EQ(StateOf(target_db_), before);
  EXPECT_EQ(Scalar(target_db_, triggers_sql), triggers);
  bool safety_copy = false;
  for (const auto& e : fs::directory_iterator(TBackup::DataFolder() + "temporary"))
    safety_copy |= e.path().filename().string().rfind("Target " + std::to_string(targets_) + "_", 0) == 0;
  EXPECT_TRUE(safety_copy);
}

// An administrator account that may not make the company's restore account: the restore is
// refused before anything changed, the safety copy not even written.
TEST_F(BackupTest, ARestoreThatCannotRunAsTheRestoreAccountChangesNothing) {
  Backup();
  const int target = Target();
  RawSql root;
  root.Exec("CREATE USER IF NOT EXISTS 'quenda_weak'@'localhost' IDENTIFIED BY 'weak-pw-1';"
            "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, LOCK TABLES, EXECUTE, CREATE ROUTINE, "
            "ALTER ROUTINE, TRIGGER, PROCESS, CREATE TEMPORARY TABLES, CREATE VIEW, SHOW VIEW, REFERENCES ON *.* TO "
            "'quenda_weak'@'localhost'");
  SessionSettings settings;
  settings.server = TestSettings();
  settings.server->user = "quenda_weak";
  settings.server->password = "weak-pw-1";
  settings.master_database = master_;
  settings.settings_folder = TestSettingsFolder();
  Tu_session weak(settings);
  weak.ini_option().SetApplicationFilesDir(FilesPath());
  weak.ini_option().SetServerService(ExtensionSettings().ServerService.broker_host);
  auto safety_copies = [] {
    int n = 0;
    fs::create_directories(TBackup::DataFolder() + "temporary");
    for (const auto& e : fs::directory_iterator(TBackup::DataFolder() + "temporary"))
      n += e.path().filename().string().rfind("Target " + std::to_string(targets_) + "_", 0) == 0;
    return n;
  };
  const int copies = safety_copies();
  const std::string before = Untouched(target_db_);
  EXPECT_THROW(TBackup(weak, target).RestorDb(file_), EDatabaseError);
  EXPECT_EQ(Untouched(target_db_), before);
  EXPECT_EQ(safety_copies(), copies);
  root.Exec("DROP USER 'quenda_weak'@'localhost'");
}

// Statements a sound file may carry but that reach beyond the company's own database: the
// file is refused before anything runs, and no row anywhere changes.
TEST_F(BackupTest, AFileReachingBeyondItsCompanyIsRefusedWhole) {
  Backup();
  const int target = Target();
  const std::string master = "`" + master_ + "`", id = std::to_string(target);
  struct Case {
    const char* name;
    int stream;  // 0: the tables and rows
    std::string statement;
  } cases[] = {
      {"master row replaced", 0,
       "REPLACE INTO " + master + ".company (Comp_Id, Comp_Name, Comp_DataBase) VALUES (" + id + ",'Taken','x');"},
      {"master row updated", 0, "UPDATE " + master + ".company SET Comp_Name='Taken' WHERE Comp_Id=" + id + ";"},
      {"database switched", 0, "USE " + master + ";\r\nINSERT INTO company_backup (Comp_id) VALUES (" + id + ");"},
      {"in an executable comment", 0, "/*!40101 INSERT INTO " + master + ".company_backup (Comp_id) VALUES (1) */;"},
  };
  const std::string before = Untouched(target_db_);
  for (const Case& c : cases) {
    const std::string file = Crafted(c.stream, [&](std::string& text) { text += c.statement + "\r\n"; });
    EXPECT_EQ(Restore(target, file), 210) << c.name;
    EXPECT_EQ(Untouched(target_db_), before) << c.name;
  }
  // The same file with a statement of its own database restores.
  const std::string own = Crafted(0, [](std::string& text) { text += "INSERT INTO `activety` (ID) VALUES (5);\r\n"; });
  ASSERT_EQ(Restore(target, own), 0);
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), "5,7,8");
}

// A refused file says where and why, to the user and in the program's log, for both
// generations.
TEST_F(BackupTest, ARefusalNamesTheStreamTheStatementAndWhy) {
  Backup();
  const int target = Target();
  const std::string use = "USE `" + master_ + "`;\r\n";
  const std::string current = Crafted(0, [&](std::string& text) { text.insert(3, use); });  // after the mark
  const std::string previous = DataPath() + "previous.pbak";
  {
    TMarluxBackupFile real;
    ASSERT_TRUE(real.LoadFile(file_));
    SavePackedFile(use + ScriptText(real.LoadStream(0)), previous, real.Params());
  }
  std::vector<std::string> logged;
  const auto kept = TDC_Options::Hooks().LogLine;
  TDC_Options::Hooks().LogLine = [&](Tu_session&, const std::string& line) { logged.push_back(line); };
  const std::string why = "statement 1: switches to or creates the database `" + master_ + "`";
  for (const auto& [path, stream] : {std::pair{current, std::string("stream \"Last Dump Stream\"")},
                                     std::pair{previous, std::string("the main stream")}}) {
    const std::string file = path;
    logged.clear();
    const EAccountException e = RefusalOf([&] { TBackup(*session_, target).RestorDb(file); });
    EXPECT_EQ(e.ErrCode(), 210);
    const std::string message = e.what();
    EXPECT_TRUE(message.starts_with(TermText(499) + " (" + TermText(4052) + "): "));
    EXPECT_TRUE(message.ends_with(stream + ", " + why)) << message;
    ASSERT_EQ(logged.size(), 1u) << file;
    EXPECT_EQ(logged[0], "restore of " + target_db_ + " refused: " + stream + ", " + why);
  }
  TDC_Options::Hooks().LogLine = kept;
}

// A backup answers true only for a file its restore takes: what the restore would refuse, or
// what the dump would leave out, is named in a 209 before any file takes the name; a MEMORY
// table goes and comes back whole.
TEST_F(BackupTest, ABackupIsWrittenOnlyWhenItsRestoreTakesIt) {
  RawSql source(source_db_);
  source.Exec("CREATE TABLE mem_cache (k int PRIMARY KEY, v varchar(20)) ENGINE=MEMORY;"
              "INSERT INTO mem_cache VALUES (1,'a'),(2,'b')");
  const struct {
    const char *make, *drop, *named;
  } cases[] = {
      {"CREATE TABLE gen_cols (a int, d int AS (a * 2) VIRTUAL)", "DROP TABLE gen_cols",
       "the table `gen_cols`: the generated column `d`, whose expression a restore does not run"},
      {"CREATE TABLE checked (a int, CONSTRAINT positive CHECK (a > 0))", "DROP TABLE checked",
       "the table `checked`: a CHECK constraint, whose expression a restore does not run"},
      {"CREATE SEQUENCE seq_numbers", "DROP SEQUENCE seq_numbers",
       "the table `seq_numbers` is a SEQUENCE, which a backup does not hold"},
  };
  for (const auto& c : cases) {
    source.Exec(c.make);
    const EAccountException e = RefusalOf([&] { Backup(); });
    EXPECT_EQ(e.ErrCode(), 209) << c.make;
    EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    EXPECT_FALSE(fs::exists(file_)) << c.make;
    EXPECT_TRUE(WorkFilesIn(fs::path(file_).parent_path()).empty()) << c.make;
    source.Exec(c.drop);
  }
  Backup();
  const int target = Target();
  ASSERT_EQ(Restore(target, file_), 0);
  EXPECT_EQ(Scalar(target_db_, "select group_concat(k, v order by k) from mem_cache"), "1a,2b");
  EXPECT_EQ(Scalar(target_db_, "select engine from information_schema.tables where table_schema=database() and "
                               "table_name='mem_cache'"),
            "MEMORY");
}

// Bytes flipped at the start, in the middle and at the end of every stream, and in the header
// and the index: the file is refused before the first change.
TEST_F(BackupTest, AFileDamagedAnywhereIsRefusedWithNothingChanged) {
  Backup();
  TMarluxBackupFile real;
  ASSERT_TRUE(real.LoadFile(file_));
  std::vector<std::pair<std::string, std::uint64_t>> offsets = {{"header", 20}};
  for (int i = 0; i < real.StreamCount(); ++i) {
    const auto [first, after] = real.StreamBytes(i);
    for (const auto& [where, at] : std::vector<std::pair<const char*, std::uint64_t>>{
             {"first", first}, {"second", first + 1}, {"third", first + 2}, {"middle", (first + after) / 2},
             {"before last", after - 2}, {"last", after - 1}})
      offsets.emplace_back(real.StreamName(i) + " " + where, at);
  }
  // the index starts with the first stream's name, "=" and its first position
  offsets.emplace_back("index", real.StreamBytes(real.StreamCount() - 1).second + real.StreamName(0).size() + 1);
  real.CloseFile();
  std::string image;
  ASSERT_TRUE(ReadWholeFile(file_, image));
  offsets.emplace_back("trailer", image.size() - 1);
  const int target = Target();
  const std::string before = Untouched(target_db_);
  const std::string damaged = DataPath() + "damaged.pbak";
  for (const auto& [where, at] : offsets) {
    std::string bytes = image;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    WriteWholeFile(damaged, bytes);
    EXPECT_EQ(Restore(target, damaged), 210) << where;
    EXPECT_EQ(Untouched(target_db_), before) << where;
  }
}

TEST_F(BackupTest, PreviousGenerationFileRestoresAndAnotherPasswordAnswersFalse) {
  Backup();
  // A "DM8" file of the generation before: the same header over one dump, the company's
  // triggers in it.
  TMarluxBackupFile current;
  ASSERT_TRUE(current.LoadFile(file_));
  std::string dump;
  {
    auto from = ConnectTo(source_db_);
    Tdump writer;
    writer.SetConnection(from.get());
    writer.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doTriggers});
    writer.Backup(dump);
  }
  ASSERT_NE(dump.find("CREATE TRIGGER"), std::string::npos);
  const std::string old_file = DataPath() + "old.pbak";
  SavePackedFile(dump, old_file, current.Params());
  const DbState source = StateOf(source_db_);

  const int refused = Target("other");
  const DbState before = StateOf(target_db_);
  bool result = true;
  EXPECT_NO_THROW(result = TBackup(*session_, refused).RestorDb(old_file));
  EXPECT_FALSE(result);
  EXPECT_EQ(StateOf(target_db_), before);

  const int target = Target();
  ASSERT_TRUE(TBackup(*session_, target).RestorDb(old_file));
  EXPECT_EQ(Scalar(target_db_, "select group_concat(ID) from activety"), "7,8");
  EXPECT_EQ(Scalar(master_, "select Comp_Name from company where Comp_Id=" + std::to_string(target)), "Source & Co");
  DbState restored = StateOf(target_db_);
  restored.erase("branch_a_options");  // the restore resets some options of its own
  DbState expected = source;
  expected.erase("branch_a_options");
  EXPECT_EQ(restored, expected);
  const std::string triggers = "select group_concat(trigger_name order by trigger_name) from "
                               "information_schema.triggers where trigger_schema=database()";
  EXPECT_EQ(Scalar(target_db_, triggers), Scalar(source_db_, triggers));
}

// The text of a stream in UTF-16LE, utf8mb3 spelled "utf8" as servers before MariaDB 10.6 and
// MySQL 8.0.30 write it; with the byte-order mark unless `marked` is false.
std::string AsOlderServerWroteIt(const std::string& stream, bool marked = true) {
  std::string text = ScriptText(stream);
  for (std::size_t at = 0; (at = text.find("utf8mb3", at)) != std::string::npos;) text.erase(at + 4, 3);
  return (marked ? "\xFF\xFE" : "") + Utf8ToUtf16Le(text);
}

// Files of the versions before restore whole: version 3, whose trigger stream has no blank
// before its "$$", and version 2, whose dump is in the single-byte code page; and files of
// both generations in UTF-16LE of a server that names utf8mb3 "utf8", the middle piece of the
// current one without a mark of its own.
TEST_F(BackupTest, FilesOfTheVersionsBeforeRestoreWhole) {
  RawSql(source_db_).Exec("update activety set Commits='حساب it''s' where ID=7;"
                          "CREATE TABLE old_texts (k int PRIMARY KEY, t varchar(20) COLLATE utf8mb3_unicode_ci)"
                          " DEFAULT CHARSET=utf8mb3; INSERT INTO old_texts VALUES (1, 'حساب')");
  Backup();
  TMarluxBackupFile real;
  ASSERT_TRUE(real.LoadFile(file_));
  std::vector<BackupHeaderItem> items;
  ASSERT_TRUE(ReadHeaderItems(real.Params(), items));
  auto version = [&](const std::string& v) {
    std::vector<BackupHeaderItem> header = items;
    for (auto& [caption, value] : header)
      if (caption == "Backupversion") value = v;
    return BuildHeaderLines(header);
  };
  const std::string v3 = DataPath() + "v3.pbak", v2 = DataPath() + "v2.pbak";
  TMarluxBackupFile three;
  three.Params() = version("3");
  three.NewFile(v3);
  for (int i = 0; i < real.StreamCount(); ++i) three.AddStream(real.LoadStream(i), real.StreamName(i));
  three.CloseFile();
  ASSERT_NE(real.LoadStream(1).find(")$$\r\nDELIMITER ;"), std::string::npos);
  {
    ConnectionSettings single = TestSettings(source_db_);
    single.charset = "cp1256";
    single.use_unicode = false;
    Tconnection from(single);
    Tdump writer;
    writer.SetConnection(&from);
    writer.SetObjects({TDumpObject::doTables, TDumpObject::doData, TDumpObject::doTriggers});
    ASSERT_TRUE(writer.BackUpToFile(v2, version("2")));
    TMarluxBackupFile two;
    ASSERT_TRUE(two.LoadFile(v2));
    ASSERT_NE(two.LoadStream(0).find("\xCD\xD3\xC7\xC8 it\\'s"), std::string::npos);
  }
  const std::string old16 = DataPath() + "old16.pbak", pieces16 = DataPath() + "pieces16.pbak";
  {
    const std::string dump = real.LoadStream(0);
    ASSERT_NE(dump.find("CHARSET=utf8mb3"), std::string::npos);
    SavePackedFile(AsOlderServerWroteIt(dump + ScriptText(real.LoadStream(1))), old16, real.Params());
    const std::size_t cut = dump.find("DROP TABLE", dump.size() / 2);
    ASSERT_NE(cut, std::string::npos);
    TMarluxBackupFile pieces;
    pieces.Params() = real.Params();
    pieces.NewFile(pieces16);
    pieces.AddStream(AsOlderServerWroteIt(dump.substr(0, cut)), "Dump Stream");
    pieces.AddStream(AsOlderServerWroteIt(dump.substr(cut), false), "Last Dump Stream");
    pieces.AddStream(AsOlderServerWroteIt(real.LoadStream(1)), "Triggers");
    pieces.CloseFile();
  }
  DbState source = StateOf(source_db_);
  source.erase("branch_a_options");  // the restore resets some options of its own
  for (const std::string& file : {v3, v2, old16, pieces16}) {
    ASSERT_EQ(Restore(Target(), file), 0) << file;
    DbState restored = StateOf(target_db_);
    restored.erase("branch_a_options");
    EXPECT_EQ(restored, source) << file;
    EXPECT_EQ(Scalar(target_db_, "select Commits from activety where ID=7"), "حساب it's") << file;
  }
}

TEST_F(BackupTest, BackupFolderGetsFileCopyAndRecord) {
  session_->Options().SaveOption("Bpath", DataPath() + "b1");
  session_->Options().SaveOption("Bpath2", DataPath() + "b2");
  SetClock([] { return TDateTime::FromDateTime(2024, 3, 7, 14, 5, 0); });
  TBackup backup(*session_, source_id_);
  EXPECT_EQ(backup.BackupFileName(), "Source & Co_[2024-03-07]-[14-05].pbak");
  backup.BackupToBackupDir();
  const std::string name = "Source & Co_[2024-03-07]-[14-05].pbak";
  EXPECT_TRUE(fs::exists(DataPath() + "b1/" + name));
  EXPECT_TRUE(fs::exists(DataPath() + "b2/" + name));
  EXPECT_EQ(Scalar(master_, "select concat(Comp_id,'|',backup_name,'|',backup_date=curdate()) from company_backup"),
            std::to_string(source_id_) + "|" + name + "|1");
  // A second backup in the same minute finds its file taken and leaves it alone.
  const auto size = fs::file_size(DataPath() + "b1/" + name);
  EXPECT_EQ(ErrCodeOf([&] { backup.BackupToBackupDir(); }), 209);
  EXPECT_EQ(fs::file_size(DataPath() + "b1/" + name), size);
  EXPECT_EQ(ErrCodeOf([&] { backup.BackupToDir("relative/x.pbak"); }), 209);
  // A company that keeps Hijri dates names its files by them, with the local time.
  session_->Options().SaveOption("usehijri", "1");
  EXPECT_EQ(TBackup(*session_, source_id_).BackupFileName(), "Source & Co_[1445-08-26]-[14-05].pbak");
  SetClock({});
}

// Two backups of two companies into one folder at the same moment, as two safety copies of two
// restores at once are: both answer true with a whole file of their own company, and neither
// leaves a work file behind.
TEST_F(BackupTest, TwoBackupsIntoOneFolderAtOnceEachWriteAWholeFileOfTheirOwn) {
  const int target = Target();
  auto other = NewCompanySession();
  other->ConnectToCompany(target);
  const std::string folder = DataPath() + "together/";
  const struct {
    Tu_session* session;
    int id;
    std::string file, rows;
  } backups[] = {{session_.get(), source_id_, folder + "source.pbak", "7,8"},
                 {other.get(), target, folder + "target.pbak", "99"}};
  for (int round = 0; round < 3; ++round) {
    std::latch start(2);
    std::vector<std::future<std::string>> done;
    for (const auto& b : backups) {
      fs::remove(b.file);
      done.push_back(std::async(std::launch::async, [&start, &b] {
        start.arrive_and_wait();
        return std::string(RefusalOf([&] { TBackup(*b.session, b.id).BackupToDir(b.file); }).what());
      }));
    }
    for (auto& d : done) EXPECT_EQ(d.get(), "") << round;
    EXPECT_TRUE(WorkFilesIn(folder).empty()) << round;
  }
  for (const auto& b : backups) {
    ASSERT_EQ(Restore(Target(), b.file), 0) << b.file;
    EXPECT_EQ(Scalar(target_db_, "select group_concat(ID order by ID) from activety"), b.rows) << b.file;
  }
}

}  // namespace
}  // namespace quenda::test
