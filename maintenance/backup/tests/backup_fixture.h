// A source company with a backup file, target companies a restore may replace, and crafted
// files made from the backup, for the tests of backups and restores.
#pragma once

#include <cstdio>

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "admin/extensions/tests/extensions_fixture.h"
#include "core/files/backup_file.h"
#include "core/files/byte_io.h"
#include "maintenance/backup/backup.h"
#include "maintenance/backup/backup_header.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "testsupport/err_code.h"

namespace quenda::test {

namespace fs = std::filesystem;

struct TableState {
  std::string rows, checksum;
  bool operator==(const TableState&) const = default;
};
inline void PrintTo(const TableState& s, std::ostream* os) { *os << s.rows << "/" << s.checksum; }
using DbState = std::map<std::string, TableState>;

// Row counts and checksums of every table; a_options is left out unless asked for, since every
// backup (the safety copy of a restore too) stamps its date there.
inline DbState StateOf(const std::string& db, bool with_options = false) {
  RawSql sql(db);
  DbState state;
  for (const Row& r : sql.Query("show tables")) {
    const std::string t = *r[0];
    if (t == "a_options" && !with_options) continue;
    state[t] = {sql.Scalar("select count(*) from `" + t + "`"), *sql.Query("checksum table `" + t + "`")[0][1]};
  }
  return state;
}

// The checksums that the file's header carries.
inline std::map<std::string, std::string> HeaderChecksums(const std::string& file) {
  TMarluxBackupFile f;
  EXPECT_TRUE(f.LoadFile(file));
  std::vector<BackupHeaderItem> items;
  EXPECT_TRUE(ReadHeaderItems(f.Params(), items));
  std::map<std::string, std::string> sums;
  for (const auto& [caption, value] : items) {
    if (caption != "TblCheckSum") continue;
    const boost::json::value parsed = boost::json::parse(value);
    for (const auto& v : parsed.as_array())
      sums[std::string(v.at("tbl").as_string())] = std::string(v.at("checksum").as_string());
  }
  return sums;
}

class BackupTest : public CompanyDbTest {
 protected:
  static void SetUpTestSuite() {
    KeepSyncGuardsApart();
    CompanyDbTest::SetUpTestSuite();
  }
  void SetUp() override {
    CompanyDbTest::SetUp();
    AskTheTestServerService();
    source_db_ = CompanyDatabase("source");
    RawSql(source_db_).Exec("insert into activety (ID) values (7),(8)");
    RawSql(source_db_).Exec("update user_permissions set backup_password='k1' where User_Permissions_ID=1");
    source_id_ = AddCompany("Source & Co", source_db_);
    session_->ConnectToCompany(source_id_);
    file_ = DataPath() + "out/source.pbak";
    fs::remove(file_);
  }
  std::string Backup(const std::string& version = "") {
    session_->Options().Quendaversion = version;
    TBackup(*session_, source_id_).BackupToDir(file_);
    return file_;
  }
  // A second company on a database of its own that a restore may replace.
  int Target(const std::string& backup_password = "k1") {
    target_db_ = CompanyDatabase("target");
    RawSql(target_db_).Exec("update user_permissions set backup_password='" + backup_password +
                            "' where User_Permissions_ID=1");
    RawSql(target_db_).Exec("insert into activety (ID) values (99)");
    return AddCompany("Target " + std::to_string(++targets_), target_db_);
  }
  // The restore's error code; a put-back that failed tells why in the test's output.
  int Restore(int id, const std::string& file) {
    try {
      TBackup(*session_, id).RestorDb(file);
      return 0;
    } catch (const EAccountException& e) {
      if (e.ErrCode() == 212) std::fprintf(stderr, "the put-back failed: %s\n", e.what());
      return e.ErrCode();
    }
  }
  // The backup of the source company with the text of stream `stream` changed by `edit`, under
  // its own header (so that its password holds).
  std::string Crafted(int stream, const std::function<void(std::string&)>& edit,
                      const std::string& name = "crafted.pbak") {
    TMarluxBackupFile real;
    EXPECT_TRUE(real.LoadFile(file_));
    const std::string crafted = DataPath() + name;
    fs::remove(crafted);
    TMarluxBackupFile f;
    f.Params() = real.Params();
    f.NewFile(crafted);
    for (int i = 0; i < real.StreamCount(); ++i) {
      std::string text = real.LoadStream(i);
      if (i == stream) edit(text);
      f.AddStream(text, real.StreamName(i));
    }
    f.CloseFile();
    return crafted;
  }
  // What a refused restore must leave alone: the company database whole and the master's rows.
  std::string Untouched(const std::string& db) {
    std::string text;
    for (const auto& [table, state] : StateOf(db, true)) text += table + ":" + state.rows + "/" + state.checksum + " ";
    for (const char* table : {"company", "company_backup"})
      for (const Row& r : RawSql(master_).Query(std::string("select * from ") + table + " order by 1"))
        for (const auto& v : r) text += v.value_or("NULL") + "|";
    return text;
  }

  // Options and company-row settings that a restore resets (passwords, folders and addresses),
  // except when it puts back a safety copy.
  void SetResettable(const std::string& db, int id) {
    RawSql(db).Exec("call acc_SaveOption('MailPass','m','a_options');call acc_SaveOption('trstype','0','a_options');"
                    "call acc_SaveOption('web_pass','w','branch_a_options');"
                    "call acc_SaveOption('Bpath','/elsewhere','a_options');"
                    "call acc_SaveOption('SmtpServer','mail.elsewhere','a_options')");
    RawSql(master_).Exec("update company set comp_options='{\"a\":1}' where Comp_Id=" + std::to_string(id));
  }
  std::string Resettable(const std::string& db, int id) {
    return Scalar(db, "select concat_ws('|',(select OP_Value from a_options where OP_Var='MailPass'),"
                      "(select OP_Value from a_options where OP_Var='trstype'),"
                      "(select OP_Value from branch_a_options where OP_Var='web_pass'),"
                      "(select OP_Value from a_options where OP_Var='Bpath'),"
                      "(select OP_Value from a_options where OP_Var='SmtpServer'))") +
           "|" + Scalar(master_, "select comp_options from company where Comp_Id=" + std::to_string(id));
  }

  std::string source_db_, target_db_, file_;
  int source_id_ = 0;
  static inline int targets_ = 0;  // safety copies are named by the company: one name each
};

// A company beside the one a restore replaces, and a folder beside the server, for the tests of
// what a restore must leave alone.
class BesideOtherCompanyTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    other_db_ = CompanyDatabase("other");
    RawSql(other_db_).Exec("insert into activety (ID) values (42)");
    other_id_ = AddCompany("Other", other_db_);
    outside_ = DataPath() + "outside/";
    fs::create_directories(outside_ + "placed");
    canary_ = outside_ + "canary.txt";
    std::ofstream(canary_) << "not for any backup";
  }

  // What a restore into company `id` must leave as it was: the other company's and the
  // master's tables and rows (but for the company's own row), the server's settings (but for
  // the replication positions that other tests move) and the files beside the server.
  std::string Outside(int id) {
    std::string text;
    for (const auto& [table, state] : StateOf(other_db_, true))
      text += other_db_ + "." + table + " " + state.rows + "/" + state.checksum + "\n";
    for (const auto& [table, state] : StateOf(master_, true))
      if (table != "company") text += master_ + "." + table + " " + state.rows + "/" + state.checksum + "\n";
    for (const Row& r : RawSql(master_).Query("select * from company where Comp_Id<>" + std::to_string(id) +
                                              " order by Comp_Id")) {
      for (const auto& v : r) text += v.value_or("NULL") + "|";
      text += "\n";
    }
    for (const Row& r : RawSql().Query("show global variables"))
      if (!r[0]->starts_with("gtid_")) text += *r[0] + "=" + r[1].value_or("NULL") + "\n";
    for (const auto& e : fs::recursive_directory_iterator(outside_)) text += e.path().string() + "\n";
    std::string canary;
    ReadWholeFile(canary_, canary);
    return text + canary;
  }

  std::string other_db_, outside_, canary_;
  int other_id_ = 0;
};

}  // namespace quenda::test
