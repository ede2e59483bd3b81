/*
 * Runs company upgrades on clones of the ready template and checks what they leave in the
 * database. Most tests pass a small registry of their own, whose steps write their ids into the
 * a_options row 'ran'; the levels in update_database then show what was recorded, and 'ran' what
 * was called. The fixture first wipes the recorded levels and file versions, since a clone starts
 * as a fully upgraded company. The other tests check the environment and server version rules
 * without a database, and the two drivers with the product's registries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "core/app/marlux_application.h"
#include "core/db/db_error.h"
#include "core/types/account_exception.h"
#include "maintenance/schema/packaged_files.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/account_update.h"
#include "maintenance/upgrade/company_upgrade.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

using Step = TDC_Account_update::Step;

// Steps of the test registries record that they ran in a_options, so that a run shows which
// routines it called.
void MarkRan(TDC_Account_update& u) {
  // Creates the row or empties the existing one, so the list covers the latest run alone. Without
  // the row the updates in Note would match nothing and leave no trace.
  u.Connection().RunCommand("insert into a_options values ('ran','') on duplicate key update OP_Value='';");
}
// Each id makes a function of its own, which a registry entry can point to. Steps 198 and 199 run
// in that order leave '198,199,'.
template <int Id>
void Note(TDC_Account_update& u) {
  // The commit is part of the text, so the mark stays even when a later step throws.
  u.Connection().RunCommand("update a_options set OP_Value=concat(OP_Value,'" + std::to_string(Id) +
                            ",') where OP_Var='ran';commit;");
}
// A global, because a step receives nothing but the upgrade object. The test sets it before each
// run.
bool g_fail_701 = true;
// Leaves no mark when it succeeds, so 701 shows up in the recorded levels but not in 'ran'.
void Fails701(TDC_Account_update&) {
  if (g_fail_701) throw std::runtime_error("step 701 failed");
}

// Every test works on a database and a folder of its own, so it may drop routines or replace
// packaged files freely.
class CompanyUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = CompanyDatabase();
    conn_ = ConnectTo(db_);
    // The template has already run every registered step and packaged file; the test registries
    // need a database that has recorded none of them.
    conn_->execute_script("delete from update_database; delete from a_options where OP_Var in "
                          "('acc_permfilever','acc_sprofilever','quendaversion')");
    // The full set goes in first, then the small permission script takes the place of the real
    // one. It inserts a single row at version 2, so the rows of user_privileges tell how often it
    // ran.
    WritePackagedFiles(files_.Path());
    files_.Write("Perm.dll", "Acc_UserPermissions", 2,
                 "insert into user_privileges (privilege_no,privilege_name) values (1,'p1');");
    env_.ApplicationFilesDir = files_.Path();
  }
  // Clears the 'ran' row before the upgrade starts, so an empty list after a refused run means
  // that no step was called.
  bool Upgrade(const std::vector<Step>& registry, bool force = false) {
    TDC_Account_update u(*conn_, "c", env_);
    MarkRan(u);
    try {
      bool ok = u.UpdateProject_Account(force, registry);
      last_available_ = u.LastUpdateAvailable();
      return ok;
    } catch (...) {
      // Read here too, because the upgrade object is gone once the exception leaves this method.
      last_available_ = u.LastUpdateAvailable();
      throw;
    }
  }
  // A missing row and a NULL both come back as an empty string; group_concat over no rows is such
  // a NULL.
  std::string Scalar(const std::string& sql) { return conn_->RunSelect(sql, Variant(std::string())).ToString(); }
  std::string Ran() { return Scalar("select OP_Value from a_options where OP_Var='ran'"); }
  // Lists levels in the order their rows were made, not by step number, so a step that ran out of
  // turn would show.
  std::string Levels() { return Scalar("select group_concat(update_id order by ID) from update_database"); }

  std::string db_;
  std::unique_ptr<Tconnection> conn_;
  FilesDir files_;
  UpgradeEnvironment env_;
  // The last step the run reached, not the last of the registry: 201 after a full run of 198, 199
  // and 201, but 701 when that step throws with 702 still behind it.
  int last_available_ = 0;
};

TEST_F(CompanyUpdate, EmptyDatabaseRunsAndRecordsEveryStep) {
  std::vector<Step> registry = {{198, "first", "2009-07-02", "tag-a", &Note<198>},
                                {199, "second", "2009-07-11", "tag-b", &Note<199>},
                                {201, "", "2011-1-04", "tag-c", &Note<201>}};
  EXPECT_TRUE(Upgrade(registry));
  EXPECT_EQ(Ran(), "198,199,201,");
  // concat_ws leaves out NULLs but keeps empty strings, so '201||tag-c' shows that an empty name
  // is stored as empty text. The date given as 2011-1-04 comes back as 2011-01-04.
  EXPECT_EQ(Scalar("select group_concat(concat_ws('|',update_id,update_name,update_desc,update_date) order by ID) "
                   "from update_database"),
            "198|first|tag-a|2009-07-02,199|second|tag-b|2009-07-11,201||tag-c|2011-01-04");
  EXPECT_EQ(Scalar("select count(*) from update_database where create_date=curdate()"), "3");
  EXPECT_EQ(last_available_, 201);
  // The backslash makes the underscore literal, so only names starting with 'acc_' match.
  EXPECT_EQ(Scalar("select group_concat(concat(OP_Var,'=',OP_Value) order by OP_Var) from a_options "
                   "where OP_Var like 'acc\\_%'"),
            "acc_permfilever=2,acc_sprofilever=" + std::to_string(CompanyRoutinesVersion()));
  EXPECT_EQ(Scalar("select privilege_name from user_privileges"), "p1");

  EXPECT_TRUE(Upgrade(registry));  // at level 201 nothing runs, the same files do not run again
  EXPECT_EQ(Ran(), "");
  EXPECT_EQ(Levels(), "198,199,201");
  EXPECT_EQ(Scalar("select count(*) from user_privileges"), "1");

  // A company that stored an older version of the routines gets the program's own again.
  conn_->execute_script("drop procedure acc_getoptions; update a_options set OP_Value='1' "
                        "where OP_Var='acc_sprofilever'");
  EXPECT_TRUE(Upgrade(registry));
  EXPECT_EQ(Scalar("select count(*) from information_schema.routines where routine_schema=database() "
                   "and routine_name='acc_getoptions'"),
            "1");
  EXPECT_EQ(Scalar("select OP_Value from a_options where OP_Var='acc_sprofilever'"),
            std::to_string(CompanyRoutinesVersion()));
}

// The routines' script passes over a statement the server refuses: a routine that neither its
// run nor the second one can make stops the upgrade instead of leaving the company without it,
// and a script that makes them all runs once.
TEST_F(CompanyUpdate, ARoutineTheScriptCannotMakeStopsTheUpgrade) {
  std::string routines = SchemaFileText(kCompanyRoutines);
  const std::string head = "CREATE PROCEDURE acc_getoptions(IN reload INT)";
  ASSERT_NE(routines.find(head), std::string::npos);
  // The server knows no type INTEGRAL, so it refuses this one statement while the rest of the
  // script stays valid. That is why the message below counts exactly one routine.
  routines.replace(routines.find(head), head.size(), "CREATE PROCEDURE acc_getoptions(IN reload INTEGRAL)");
  files_.Write("accspro.dll", "Acc_StoredProcedures", CompanyRoutinesVersion(), routines);
  // The clone already has this routine from its template; it is removed so that an old copy cannot
  // hide the failure.
  conn_->execute_script("drop procedure acc_getoptions");
  try {
    Upgrade({{995, "", "d", "", &Note<995>}});
    ADD_FAILURE() << "the upgrade went on without the routine";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("stored routines: 1 could not be made"), std::string::npos) << e.what();
  }
  // Routines are made before the steps, so step 995 was never reached.
  EXPECT_EQ(Ran(), "");

  WritePackagedFiles(files_.Path());
  EXPECT_TRUE(Upgrade({{995, "", "d", "", &Note<995>}}));
  EXPECT_EQ(Scalar("select count(*) from information_schema.routines where routine_schema=database() "
                   "and routine_name='acc_getoptions'"),
            "1");
  // Compares the names parsed from the script with the routines the server holds, so a name the
  // parser overlooks makes the counts differ.
  EXPECT_EQ(TDC_Account_update::ScriptRoutineNames(SchemaFileText(kCompanyRoutines)).size(),
            std::stoul(Scalar("select count(*) from information_schema.routines where routine_schema=database()")));
}

TEST_F(CompanyUpdate, FailingStepStopsTheRunAndRunsAgainNextTime) {
  std::vector<Step> registry = {{700, "", "d", "", &Note<700>}, {701, "", "d", "", &Fails701},
                                {702, "", "d", "", &Note<702>}};
  env_.VersionChecks = true;  // the failing step, not 301, reaches the caller
  g_fail_701 = true;
  EXPECT_THROW(Upgrade(registry), std::runtime_error);
  // A level is recorded step by step: 700 stays although the run failed, and 701 is not recorded
  // because its routine threw.
  EXPECT_EQ(Levels(), "700");
  EXPECT_EQ(last_available_, 701);
  g_fail_701 = false;
  EXPECT_TRUE(Upgrade(registry));
  // 700 is already recorded and does not run again. The second run starts after it, with 701 and
  // then 702.
  EXPECT_EQ(Ran(), "702,");
  EXPECT_EQ(Levels(), "700,701,702");
}

TEST_F(CompanyUpdate, RenamedStep941IsRenumberedOnlyUnderItsOldName) {
  std::vector<Step> registry = {{926, "", "d", "", &Note<926>}, {930, "", "d", "", &Note<930>},
                                {941, "Adding Branch to resturant taxes", "d", "", &Note<941>},
                                {942, "", "d", "", &Note<942>}};
  conn_->execute_script("insert into update_database (update_id,update_name) values (926,''),"
                        "(941,'Adding Branch to resturant taxes')");
  Upgrade(registry);
  // The row 941 under its old name becomes a second 926, which brings the company's level down to
  // 926. So 930 runs, and 941 runs again as the step it is now.
  EXPECT_EQ(Ran(), "930,941,942,");
  EXPECT_EQ(Levels(), "926,926,930,941,942");

  conn_->execute_script("delete from update_database; insert into update_database (update_id,update_name) "
                        "values (941,'another name')");
  Upgrade(registry);
  // Under any other name 941 keeps its number, and just the step above it runs.
  EXPECT_EQ(Ran(), "942,");
}

TEST_F(CompanyUpdate, DatabaseOfANewerProgramIsRefusedWith301BeforeAnythingIsWritten) {
  env_.VersionChecks = true;
  env_.ProgramVersion = "2.5.1.9";
  struct Case {
    const char* what;
    const char* setup;
  } cases[] = {{"a step the program does not know", "insert into update_database (update_id) values (1000)"},
               {"a newer program version", "call acc_SaveOption('quendaversion','2.6.0.0','a_options')"}};
  for (const Case& c : cases) {
    conn_->execute_script("delete from update_database; delete from a_options where OP_Var='quendaversion'");
    conn_->execute_script(c.setup);
    // Taken after the set-up, since the first case leaves level 1000 and the second none.
    const std::string levels = Levels();
    try {
      Upgrade({{995, "", "d", "", &Note<995>}});
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), 301) << c.what;
    }
    EXPECT_EQ(Ran(), "") << c.what;
    EXPECT_EQ(Levels(), levels) << c.what;
    // Neither packaged file ran: no routine, permission or version of this program was written.
    EXPECT_EQ(Scalar("select count(*) from a_options where OP_Var in ('acc_permfilever','acc_sprofilever')"), "0")
        << c.what;
    EXPECT_EQ(Scalar("select count(*) from user_privileges"), "0") << c.what;
  }
}

TEST_F(CompanyUpdate, ProgramVersionIsKeptOnlyWhenNewer) {
  env_.VersionChecks = true;
  env_.ProgramVersion = "2.5.1.9";
  auto stored = [&] { return Scalar("select OP_Value from a_options where OP_Var='quendaversion'"); };
  // With no steps to run, only the version handling can change the option.
  Upgrade({});
  EXPECT_EQ(stored(), "");  // no option: the default is the program's own version, equal
  struct Case {
    const char* in_db;
    const char* program;
    const char* after;  // "301" for the error
  } cases[] = {{"2.5.1.7", "2.5.1.9", "2.5.1.9"},
               {"2.6.0.0", "2.5.9.9", "301"},
               {"2.5.1.9", "2.5.1.3", "2.5.1.9"},
               {"0", "2.5.1.9", "0"}};
  for (const Case& c : cases) {
    conn_->execute_script("call acc_SaveOption('quendaversion','" + std::string(c.in_db) + "','a_options')");
    env_.ProgramVersion = c.program;
    std::string got;
    try {
      Upgrade({});
      got = stored();
    } catch (const EAccountException& e) {
      // The error code goes into the same string as the stored version, so one comparison serves
      // both outcomes.
      got = std::to_string(e.ErrCode());
    }
    EXPECT_EQ(got, c.after) << c.in_db << " against " << c.program;
  }
}

TEST(ProgramEnvironment, VersionChecksNeedAHostApplicationAndTheMainFeatures) {
  EXPECT_FALSE(ProgramUpgradeEnvironment("/files/", 0).VersionChecks);
  TMarluxApplication app;
  SetAccApp(&app);
  // Features 0 and 23 turn the checks on once an application is set; feature 5 leaves them off.
  EXPECT_TRUE(ProgramUpgradeEnvironment("/files/", 0).VersionChecks);
  EXPECT_TRUE(ProgramUpgradeEnvironment("/files/", 23).VersionChecks);
  EXPECT_FALSE(ProgramUpgradeEnvironment("/files/", 5).VersionChecks);
  // The application is a local object, so the global pointer must be cleared before it goes out of
  // scope.
  SetAccApp(nullptr);
  UpgradeEnvironment env = ProgramUpgradeEnvironment("/files/", 0);
  EXPECT_EQ(env.ApplicationFilesDir, "/files/");
  EXPECT_EQ(std::count(env.ProgramVersion.begin(), env.ProgramVersion.end(), '.'), 3) << env.ProgramVersion;
}

TEST(ServerVersionCheck, OnlyMajorVersionsBelowEightFail) {
  // Major versions compare as numbers: 10.4.12 passes, though as text '10' sorts before '8'. Text
  // in a later part does no harm, as in '8.0.rc,22', while a bare '8' without further parts is
  // refused.
  struct Case {
    const char* version;
    bool passes;
  } cases[] = {{"8.0.22", true},          {"8.0.23", true},          {"8.0.36", true},  {"10.11.6-MariaDB", true},
               {"10.4.12", true},         {"5.7.30", false},         {"8", false},      {"8.0.rc,22", true},
               {"5.7.rc,30-log", false}};
  for (const Case& c : cases) {
    bool passed = true;
    try {
      CheckServerVersion(c.version);
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), 302);
      passed = false;
    }
    EXPECT_EQ(passed, c.passes) << c.version;
  }
}

TEST_F(CompanyUpdate, MissingPackagedFileGives300BeforeAnyStep) {
  // The other packaged files stay in place, so one missing file is enough to stop the upgrade.
  std::filesystem::remove(files_.Path() + "Perm.dll");
  try {
    Upgrade({{198, "", "d", "", &Note<198>}});
    FAIL() << "no error";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 300);
  }
  EXPECT_EQ(Ran(), "");
  EXPECT_EQ(Levels(), "");
}

TEST_F(CompanyUpdate, PackagedFilesRunWhenNewerForcedOrWhenTheRoutinesAreGone) {
  auto perm_runs = [&] { return Scalar("select count(*) from user_privileges"); };
  Upgrade({});
  EXPECT_EQ(perm_runs(), "1");
  // The contents change but the version does not, which shows that the version alone decides.
  files_.Write("Perm.dll", "Acc_UserPermissions", 2, "insert into user_privileges (privilege_no) values (2);");
  Upgrade({});
  EXPECT_EQ(perm_runs(), "1");  // 2 against a stored 2
  Upgrade({}, true);
  EXPECT_EQ(perm_runs(), "2");  // forced
  // The script then runs because 2 is above 0, and its row is added once more.
  conn_->execute_script("call acc_SaveOption('acc_permfilever','not a number','a_options')");
  Upgrade({});
  EXPECT_EQ(perm_runs(), "3");  // text counts as 0
  // Version 9 would be new enough, so only the script name keeps it from running.
  files_.Write("Perm.dll", "Acc_Other", 9, "insert into user_privileges (privilege_no) values (3);");
  Upgrade({});
  EXPECT_EQ(perm_runs(), "3");  // another script name

  // Drops the stored procedures but leaves acc_sprofilever at the current version. Going by that
  // number the script would be skipped; the missing routines make it run.
  conn_->execute_script(Scalar("select group_concat(concat('drop procedure `',routine_name,'`') separator ';') "
                               "from information_schema.routines where routine_schema=database() and "
                               "routine_type='PROCEDURE' and routine_name like 'acc\\_%'"));
  Upgrade({});
  EXPECT_EQ(Scalar("select count(*) from information_schema.routines where routine_schema=database() and "
                   "routine_name='acc_GetOption'"),
            "1");
}

TEST_F(CompanyUpdate, DuplicateComputerOptionsKeepTheirFirstRow) {
  conn_->execute_script(
      "insert into controls_options (ID,USER_ID,CONTROL_ID,CONTROL_VALUE,COMPUTER_NAME) values "
      "(1,5,10,'a','127.0.0.1'),(2,5,10,'b','127.0.0.1'),(3,6,10,'c','127.0.0.1'),"
      "(4,0,10,'d','PC1'),(5,7,10,'e','PC1'),(6,0,10,'f','PC2'),(7,0,11,'g','PC1')");
  Upgrade({});
  EXPECT_EQ(Scalar("select group_concat(ID order by ID) from controls_options"), "1,3,4,6,7");
}

TEST_F(CompanyUpdate, DriverUsesTheSessionConnectionOnlyWhenItIsOnTheCompany) {
  // The driver runs the product's registry: the database is at its level again.
  conn_->execute_script("insert into update_database select * from `" + CompanyTemplate() + "`.update_database");
  auto master = ConnectTo(MasterDatabase());
  auto other = ConnectTo(MasterDatabase("other"));
  // A query needs an open connection, so the check after the driver shows that it was left open.
  other->RunSelect("select 1");
  EXPECT_TRUE(Update_Acocunt(other.get(), *master, db_, "c", env_, false));
  EXPECT_TRUE(other->GetConnected());
  // The permission version landed in the company, although the connection handed over was on
  // another database.
  EXPECT_EQ(Scalar("select OP_Value from a_options where OP_Var='acc_permfilever'"), "2");

  conn_->RunSelect("select 1");
  // A user variable lives as long as its server session, so a reconnect during the upgrade would
  // lose the 42.
  conn_->execute_script("set @marker=42");
  EXPECT_TRUE(Update_Acocunt(conn_.get(), *master, db_, "c", env_, true));
  EXPECT_EQ(Scalar("select @marker"), "42");  // the same session ran the upgrade and stays open
}

TEST_F(CompanyUpdate, MasterDriverUpgradesTheMasterDatabase) {
  auto master = ConnectTo(MasterDatabase());
  // Harmless scripts take the place of the real master templates.
  files_.Write("HtmlTemplate.dll", "Acc_HtmlTemplateFile", 1, "select 1;");
  files_.Write("DashBoardTemplate.dll", "Acc_DashBoardTemplateFile", 1, "select 1;");
  Update_AcocuntM(*master, files_.Path());
  // The clone's template already went through this upgrade, so a second pass must not add rows.
  EXPECT_EQ(master->RunSelect("select count(*) from update_company", Variant(0)).AsInt(), 26);
}

}  // namespace
}  // namespace quenda::test
