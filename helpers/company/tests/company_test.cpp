/*
 * Runs the company object against a live database server: saving and loading rows, choosing
 * template files, creating and deleting company databases, year links, and the session's connect
 * steps. One company database and one template folder serve the whole suite, while each test gets
 * its own master database and session, so its company table starts empty. Databases made by
 * CreateCompanyDatabase get real names on the shared server, so the tests that create them list
 * them for removal. Most checks read the master through a separate raw connection rather than
 * trusting the object under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <thread>

#include "common/hash.h"
#include "core/db/connection.h"
#include "core/dump/dump.h"
#include "core/files/packed_file.h"
#include "core/types/account_exception.h"
#include "helpers/company/company.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;
using test::RawSql;

// A master database with the company columns of the later master steps, a company database
// to act as a template, and the template file made from it.
class CompanyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must come before the first session is made, since it installs the factory that gives a
    // session its company object.
    RegisterCompanySessionPart();
    company_db_ = new std::string(test::CompanySchemaDatabase("company"));
    // The process id keeps the folders of two test runs at the same time apart.
    folder_ = new fs::path(fs::temp_directory_path() / ("company_templates_" + std::to_string(::getpid())));
    fs::create_directories(*folder_);
    ConnectionSettings s = test::ServerSettings();
    s.database = *company_db_;
    Tconnection c(s);
    std::string dump;
    Tdump::DumpToStream(c, dump);
    // Saved under the general name of chart 0, with the same "Acc_TreeFile" text that
    // CreateCompanyDatabase passes to the restore.
    SavePackedFile(dump, (*folder_ / "SrAcc.pft").string(), {"Acc_TreeFile", "0", "6"});
    DC_company::SetTemplateFolder(folder_->string());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
    delete company_db_;
  }
  void SetUp() override {
    master_ = test::MasterSchemaDatabase("master");
    // comp_ir is left out on purpose: the first test needs a field whose column this table lacks.
    // The default of comp_type is the text of index 6.
    RawSql(master_).Exec(
        "alter table company add comp_type varchar(100) NOT NULL default '10001010011111',"
        " add comp_sort_num int NOT NULL default 0, add comp_RepDb set('Y','N') NOT NULL default 'N',"
        " add Comp_Tel1 varchar(50) NOT NULL default ''");
    session_ = test::NewSession(*company_db_, master_);
  }
  void TearDown() override {
    // Databases made by CreateCompanyDatabase are no scratch databases: drop them whatever happened.
    for (const std::string& db : made_) test::DropDatabaseWhole(db);
  }

  TBC_company& company() { return *session_->company(); }
  // The argument is a raw SQL condition; "1" counts the whole table.
  int RowCount(const std::string& where) {
    return std::stoi(RawSql(master_).Scalar("select count(*) from company where " + where));
  }
  static bool DatabaseExists(const std::string& db) {
    return !RawSql().Query("show databases like '" + db + "'").empty();
  }

  static std::string* company_db_;
  static fs::path* folder_;
  std::string master_;
  std::unique_ptr<Tu_session> session_;
  // Filled before the databases are created, so TearDown drops them even when an assertion ends
  // the test early.
  std::vector<std::string> made_;
};
std::string* CompanyTest::company_db_ = nullptr;
fs::path* CompanyTest::folder_ = nullptr;

TEST_F(CompanyTest, RowSavesAndLoadsTheColumnsTheTableHas) {
  TBC_company& c = company();
  // The outer blanks and the apostrophe exercise the trimming and quoting of text values.
  c.Comp_Name = " O'Brien Trading ";
  c.Comp_DataBase = *company_db_;
  c.Comp_Tel1 = "555";
  c.comp_ir = "not a column of this master";
  c.comp_RepDb = true;
  c.comp_type = DC_company::CompanyTypeText(2);
  ASSERT_TRUE(c.SaveData());
  ASSERT_GT(c.Comp_Id, 0);
  // The table was empty, so the next sort number is 1, and the save puts it into the object as
  // well.
  EXPECT_EQ(c.comp_sort_num, 1);

  // A fresh object starts from defaults, so what it holds after loading came from the row.
  DC_company other(session_->MConnection(), *session_);
  ASSERT_TRUE(other.SetcompanyInfo(c.Comp_Id));
  EXPECT_EQ(other.Comp_Name, "O'Brien Trading");
  EXPECT_EQ(other.Comp_Tel1, "555");
  EXPECT_EQ(other.comp_ir, "");
  EXPECT_TRUE(other.comp_RepDb);
  EXPECT_EQ(other.CompanyTypeToIndex(), 2);

  other.Comp_Work = "wholesale";
  // Comp_Id is set by the load, so this save updates the row; the total count below stays at 1.
  ASSERT_TRUE(other.SaveData());
  EXPECT_EQ(RowCount("Comp_Work='wholesale'"), 1);
  EXPECT_EQ(RowCount("1"), 1);

  // The twin has Comp_Id 0, so the saved row counts as another company with its name.
  DC_company twin(session_->MConnection(), *session_);
  twin.Comp_Name = "O'Brien Trading";
  EXPECT_TRUE(twin.CheckAlreadyExistCompany());
  EXPECT_FALSE(other.CheckAlreadyExistCompany());  // its own row does not count
  EXPECT_FALSE(other.SetcompanyInfo(c.Comp_Id + 100));
  EXPECT_EQ(other.Comp_Id, c.Comp_Id);  // unchanged
}

TEST_F(CompanyTest, UpdateRefusesEmptyAndRepeatedNames) {
  TBC_company& c = company();
  // Answers the code of the exception raised, or 0 when the update goes through.
  auto code = [&] { return test::ErrCodeOf([&] { c.update(); }); };
  c.Comp_Name = "  ";
  EXPECT_EQ(code(), 201);
  c.Comp_Name = "First";
  EXPECT_EQ(code(), 0);
  // Sets Comp_Id back to 0. Otherwise the object would still be the saved row, whose own name is
  // no duplicate, and 202 would not be raised.
  c.Clear();
  c.Comp_Name = "First";
  EXPECT_EQ(code(), 202);
  EXPECT_EQ(RowCount("1"), 1);
}

TEST_F(CompanyTest, TemplateFileNames) {
  struct Case {
    int chart, type;
    bool general;
    const char* name;
  } cases[] = {
      {0, 0, false, "SrIAcc.pft"}, {11, 6, false, "SrAcc.pft"}, {3, 5, false, "SouPAcc.pft"},
      {12, 1, false, "CAcc.pft"},  {0, 2, true, "SrAcc.pft"},  // no SrRAcc.pft: the general file
      {0, 6, true, "SrAcc.pft"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(TBC_company::GetAccountTemplateFileName(k.chart, k.type, k.general), k.name) << k.chart << "/" << k.type;
  // Only the file's existence is looked at, so an empty packed file is enough to change the answer
  // from the general name to the restaurant one.
  SavePackedFile("", (*folder_ / "SrRAcc.pft").string(), {"Acc_TreeFile"});
  EXPECT_EQ(TBC_company::GetAccountTemplateFileName(0, 2, true), "SrRAcc.pft");
}

TEST_F(CompanyTest, CompanyTypeTexts) {
  TBC_company& c = company();
  for (int i = 0; i <= 6; ++i) {
    c.comp_type = DC_company::CompanyTypeText(i);
    EXPECT_EQ(c.CompanyTypeToIndex(), i);
  }
  // An unknown text gives 0, the same index as the first real type, so a 0 does not prove a match.
  c.comp_type = "1";
  EXPECT_EQ(c.CompanyTypeToIndex(), 0);
}

TEST_F(CompanyTest, CreatedCompanyOpensAndIsDeletedWithItsDatabase) {
  // Names count on from the largest company id; a database of the next name that no company
  // names is taken in as a restored company first.
  RawSql(master_).Exec("insert into company (Comp_Id, Comp_Name, Comp_DataBase) values (880000, 'old', 'x')");
  const std::string orphan = "Account_880001";
  made_ = {orphan, "Account_880002"};
  RawSql().Exec("create database if not exists " + orphan);

  TBC_company& c = company();
  int progress = 0;
  const std::string db = c.CreateCompanyDatabase("SrAcc.pft", [&](int p) { progress = p; });
  // The search starts at 880000 + 1. Database 880001 exists without a company, so it gets a row of
  // its own and the loop goes on to 880002.
  ASSERT_EQ(db, "Account_880002");
  // The callback keeps the last percentage it was given, so this shows that the restore reported
  // its end.
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(RowCount("Comp_Name='RestoredData#880001' and Comp_DataBase='" + orphan + "'"), 1);

  // The template holds tables and rows; the stored routines come with the upgrade.
  {
    ConnectionSettings s = test::ServerSettings();
    s.database = db;
    // Has to run before acc_SaveOption is called below, as the restored database has no stored
    // routines yet.
    Tconnection(s).execute_script(SchemaFileText(kCompanyRoutines));
  }

  c.Comp_Name = "New company";
  c.Comp_DataBase = db;
  ASSERT_TRUE(c.SaveData());
  // The password is stored as its upper-case MD5 digest, the form CheckAdminUser compares with,
  // while the backup password is stored as plain text because GetBackupPwd appends it as it is.
  RawSql(db).Exec("update user_permissions set User_Name='admin', Password='" + Md5HexUpper("pw") +
                  "', backup_password='xyz' where User_Permissions_ID=1; call acc_SaveOption('usehijri','1','a_options')");

  ASSERT_TRUE(session_->ConnectToCompany(c.Comp_Id));
  // The name comes back in lower case although it was created with a capital, because the server
  // folds database names.
  EXPECT_EQ(session_->Connection().RunSelect("select database()").ToString(), "account_880002");
  EXPECT_TRUE(c.CheckAdminUser("admin", "pw"));
  EXPECT_FALSE(c.CheckAdminUser("Admin", "pw"));
  // Case matters here through the digest: "PW" and "pw" hash differently, even though the two
  // digests are compared without regard to case.
  EXPECT_FALSE(c.CheckAdminUser("admin", "PW"));
  EXPECT_FALSE(c.CheckAdminUser("admin", Md5HexUpper("pw")));  // the stored digest is no password
  EXPECT_EQ(c.GetBackupPwd(), DC_company::BackupPasswordPrefix() + "xyz");
  EXPECT_TRUE(session_->Options().UseHijriDate);  // the company's options are loaded
  EXPECT_EQ(c.GetOption("usehijri", "0"), "1");

  // Kept aside because a successful DeleteCompany clears the object, its Comp_Id included.
  const int id = c.Comp_Id;
  ASSERT_TRUE(c.DeleteCompany(true));
  EXPECT_EQ(c.Comp_Id, 0);
  EXPECT_EQ(RowCount("Comp_Id=" + std::to_string(id)), 0);
  EXPECT_FALSE(DatabaseExists(db));
  EXPECT_FALSE(c.DeleteCompany(true));  // nothing saved any more
}

TEST_F(CompanyTest, TwoWorkstationsMakingCompaniesAtOnceGetADatabaseEach) {
  // Both sessions read 881000 as the largest id, so both try 881001 first and the name's lock has
  // to decide.
  RawSql(master_).Exec("insert into company (Comp_Id, Comp_Name, Comp_DataBase) values (881000, 'old', 'x')");
  made_ = {"Account_881001", "Account_881002"};
  // The second session brings its own master connection. The server grants a named lock again to
  // the connection that holds it, so on a shared one both calls would get it.
  std::unique_ptr<Tu_session> other = test::NewSession(*company_db_, master_);
  std::string names[2];
  std::latch start(2);
  {
    // The thread is joined at the end of this block, so names[0] is written before it is read
    // below. The latch lets both calls start together.
    std::jthread first([&] {
      start.arrive_and_wait();
      names[0] = company().CreateCompanyDatabase("SrAcc.pft", nullptr);
    });
    start.arrive_and_wait();
    names[1] = other->company()->CreateCompanyDatabase("SrAcc.pft", nullptr);
  }
  EXPECT_NE(names[0], names[1]);
  for (const std::string& db : names) {
    SCOPED_TRACE(db);
    // Either session may win the first name, so the test fixes only the set of names and not who
    // gets which.
    EXPECT_TRUE(db == made_[0] || db == made_[1]);
    // The administrator's row comes from the template, so finding it shows that each database was
    // really restored.
    EXPECT_EQ(RawSql(db).Scalar("select count(*) from user_permissions where User_Permissions_ID=1"), "1");
  }
  // Neither took the other's database for a restored one.
  EXPECT_EQ(RowCount("Comp_Name like 'RestoredData#88100%'"), 0);
}

TEST_F(CompanyTest, DeleteRefusesANameThatIsNotPlain) {
  const std::string victim = test::ScratchDatabase("victim");
  // The last name is made of allowed characters; it is refused because it is the connection's own
  // database. The others fail the plain-name check, the first being an attempt to close the
  // backquotes and drop the victim.
  const std::string bad_names[] = {victim + "`; drop database `" + victim, victim + " ", "a-b", "", master_};
  for (const std::string& name : bad_names) {
    SCOPED_TRACE(name);
    TBC_company& c = company();
    // Without this the second round would update the row of the first instead of inserting its
    // own.
    c.Clear();
    c.Comp_Name = "bad";
    c.Comp_DataBase = name;
    ASSERT_TRUE(c.SaveData());
    EXPECT_FALSE(c.DeleteCompany(true));
    EXPECT_EQ(RowCount("Comp_Id=" + std::to_string(c.Comp_Id)), 1);
    EXPECT_TRUE(DatabaseExists(victim));
    EXPECT_TRUE(DatabaseExists(master_));
  }
}

TEST_F(CompanyTest, DeleteReportsAFailingDrop) {
  TBC_company& c = company();
  c.Comp_Name = "gone";
  // A plain name, so it passes the name check and the failure comes from the drop itself.
  c.Comp_DataBase = "no_such_database_here";
  ASSERT_TRUE(c.SaveData());
  EXPECT_FALSE(c.DeleteCompany(true));
  EXPECT_EQ(RowCount("Comp_Id=" + std::to_string(c.Comp_Id)), 1);  // reported not deleted: still listed
}

// A link to a previous year goes with either company: when one is deleted or its database
// renamed. Saving a company unchanged keeps its links.
TEST_F(CompanyTest, APreviousYearLinkGoesWithEitherCompany) {
  // Each call works on a new object with Comp_Id 0, so it inserts a row and answers its id.
  auto saved = [&](const std::string& name, const std::string& db) {
    DC_company c(session_->MConnection(), *session_);
    c.Comp_Name = name;
    c.Comp_DataBase = db;
    EXPECT_TRUE(c.SaveData());
    return c.Comp_Id;
  };
  const std::string year_db = test::ScratchDatabase("year"), other_db = test::ScratchDatabase("other");
  const std::string third_db = test::ScratchDatabase("third");
  saved("Own", *company_db_);
  const int year = saved("Own last year", year_db), other = saved("Other", other_db);
  saved("Third", third_db);
  RawSql master(master_);
  // Three links, each a database followed by its previous year: own to year, other to year, third
  // to other. The steps below remove two and then one.
  master.Exec("insert into company_year_files values ('" + *company_db_ + "','" + year_db + "'),('" + other_db +
              "','" + year_db + "'),('" + third_db + "','" + other_db + "')");
  const auto links = [&] { return master.Scalar("select count(*) from company_year_files"); };
  TBC_Options& o = session_->Options();
  o.LastYearFile = year_db;
  EXPECT_EQ(o.LastYearDatabase(), year_db);

  DC_company c(session_->MConnection(), *session_);
  ASSERT_TRUE(c.SetcompanyInfo(year));
  c.Comp_Name = "Last year, renamed";
  ASSERT_TRUE(c.SaveData());
  // Only the company's name changed, and links hold database names, so all three stay.
  EXPECT_EQ(links(), "3");
  c.Comp_DataBase = year_db + "_moved";
  ASSERT_TRUE(c.SaveData());
  // The new database name removes the two links that point to year_db; third to other does not
  // mention it and stays.
  EXPECT_EQ(links(), "1");
  EXPECT_EQ(o.LastYearDatabase(), "");

  ASSERT_TRUE(c.SetcompanyInfo(other));
  // False leaves the database itself in place. The last link goes although the deleted company is
  // only its previous-year side.
  ASSERT_TRUE(c.DeleteCompany(false));
  EXPECT_EQ(links(), "0");
}

// A company and its year links change together: a link the server keeps keeps the company too.
TEST_F(CompanyTest, AChangeOfDatabaseWhoseLinksStayChangesNothing) {
  DC_company c(session_->MConnection(), *session_);
  c.Comp_Name = "Linked";
  c.Comp_DataBase = "linked_db";
  ASSERT_TRUE(c.SaveData());
  RawSql master(master_);
  master.Exec("insert into company_year_files values ('linked_db','linked_year')");
  // Makes every delete of a link fail, so a step that must remove links raises after the company
  // row may already have been changed.
  master.Exec("create trigger links_keep before delete on company_year_files for each row "
              "begin signal sqlstate '45000' set message_text = 'kept'; end");
  c.Comp_DataBase = "linked_moved";
  EXPECT_ANY_THROW(c.SaveData());
  // Puts the stored name back, so that DeleteCompany looks for links under the name the link row
  // really has.
  c.Comp_DataBase = "linked_db";
  // The row is deleted before the links. The error leaves the transaction scope without a commit,
  // so the row comes back, and Clear is not reached, which keeps Comp_Id usable below.
  EXPECT_ANY_THROW(c.DeleteCompany(false));
  master.Exec("drop trigger links_keep");
  EXPECT_EQ(master.Scalar("select Comp_DataBase from company where Comp_Id=" + std::to_string(c.Comp_Id)),
            "linked_db");
  EXPECT_EQ(master.Scalar("select count(*) from company_year_files"), "1");
  c.Comp_DataBase = "linked_moved";
  // The same change as the refused one: with the trigger gone the row and the link go through
  // together.
  ASSERT_TRUE(c.SaveData());
  EXPECT_EQ(master.Scalar("select count(*) from company_year_files"), "0");
}

TEST_F(CompanyTest, SlaveServerComesFromTheMasterOptions) {
  TBC_company& c = company();
  c.Comp_Name = "with slave";
  c.Comp_DataBase = *company_db_;
  ASSERT_TRUE(c.SaveData());
  RawSql master(master_);
  master.Exec("create table company_options (op_var varchar(100) primary key, op_value text)");

  ASSERT_TRUE(session_->ConnectToCompany(c.Comp_Id));
  EXPECT_FALSE(session_->UseSlaveConnection());
  // Connecting has added the option with an empty value. The brackets tell that from NULL, for
  // which concat would give NULL.
  EXPECT_EQ(master.Scalar("select concat('[', op_value, ']') from company_options where op_var='slaveserver'"), "[]");

  // Host and port come before the #, the login after it; SlaveServer is expected to answer the
  // host alone.
  master.Exec("update company_options set op_value='10.1.2.3:3310#p:w#d' where op_var='slaveserver'");
  ASSERT_TRUE(session_->ConnectToCompany(c.Comp_Id));
  EXPECT_TRUE(session_->UseSlaveConnection());
  EXPECT_EQ(session_->SlaveServer(), "10.1.2.3");
}

TEST_F(CompanyTest, UnknownCompanyRaisesAndLeavesTheConnection) {
  // Opened first, so that there is a working connection the failed call could disturb.
  ASSERT_TRUE(session_->OpenCompanyConnection());
  EXPECT_EQ(test::ErrCodeOf([&] { session_->ConnectToCompany(4242); }), 304);
  EXPECT_EQ(session_->Connection().RunSelect("select database()").ToString(), *company_db_);
  EXPECT_EQ(company().Comp_Id, 0);
}

TEST_F(CompanyTest, EndOfUpdateIsCalledWhenAStepRaises) {
  TBC_company& c = company();
  c.Comp_Name = "raising";
  c.Comp_DataBase = *company_db_;
  ASSERT_TRUE(c.SaveData());
  int ended = 0;
  // The last callback raises in the middle of connecting. The one before it must still run,
  // exactly once, and the exception must reach the caller.
  EXPECT_THROW(session_->ConnectToCompany(
                   c.Comp_Id, {}, [&](Tu_session&) { ++ended; }, [](Tu_session&) { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace quenda
