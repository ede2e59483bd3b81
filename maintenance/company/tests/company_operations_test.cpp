#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/hash.h"
#include "common/sql_text.h"
#include "core/db/my_connection.h"
#include "core/dump/restore_account.h"
#include "core/files/packed_file.h"
#include "core/lang/languages.h"
#include "core/lang/languages_list.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "maintenance/company/company_operations.h"
#include "maintenance/upgrade/account_update.h"
#include "session/base/user.h"
#include "admin/extensions/plugin.h"

namespace quenda::test {
namespace {

namespace fs = std::filesystem;

// Template files exported from a database that holds only the base schema, so that creating a
// company has every step of the upgrade to run.
class CompanyOperationsTest : public CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    session_->ConnectToAccountM();
    templates_ = DataPath() + "templates";
    fs::create_directories(templates_);
    DC_company::SetTemplateFolder(templates_);
  }
  TBC_company& company() { return *session_->company(); }
  void ExportBaseTemplate(const std::string& dir) {
    company().Comp_DataBase = BaseDatabase(kCompanyBaseSchema, "base");
    RawSql(company().Comp_DataBase)
        .Exec("update currency set Cur_Name='Riyal' where Cur_id=1;"
              "insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (2,'Dollar','USD',3.75,'N')");
    TCompanyOperations(company()).ExportAccountTemplateFile(0, 6, dir);
    company().Clear();
  }
  static TNewCompanyCurrency Currency() {
    TNewCompanyCurrency c;
    c.DataBaseCurName = "Dinar";
    c.DataBaseCurCode = "DZD";
    c.Cur_Single = "dinar";
    c.Cur_Frace = "fils";
    c.Cur_Plural = "dinars";
    c.Cur_fracpularl = "fulus";
    return c;
  }
  bool Insert(const std::string& name, const TNewCompanyCurrency& currency = Currency(),
              const std::string& admin_pwd = "pw", const DC_company::TRestorProgress& progress = {}) {
    company().Clear();
    company().Comp_Name = name;
    company().comp_type = DC_company::CompanyTypeText(1);
    // Also when Insert raises after it made the database: nothing rolls it back.
    struct Remember {
      CompanyOperationsTest* t;
      ~Remember() {
        if (!t->company().Comp_DataBase.empty()) t->made_.push_back(t->company().Comp_DataBase);
      }
    } remember{this};
    return TCompanyOperations(company()).Insert(
        SessionUpgradeEnvironment(*session_), TDateTime::FromDate(2024, 1, 1), TDateTime::FromDate(2024, 12, 31),
        "boss", admin_pwd, 0, progress, currency, {{"Taxes.dll", "PC1", "1,2"}});
  }
  // Every registered step recorded once, and the packaged routines in place.
  void ExpectUpgraded(const std::string& db) {
    std::string ids;
    for (const auto& step : TDC_Account_update::Registry()) ids += (ids.empty() ? "" : ",") + std::to_string(step.Id);
    EXPECT_EQ(Scalar(db, "select ifnull(group_concat(update_id order by update_id),'') from update_database"), ids);
    EXPECT_EQ(Scalar(db, "select count(*) from information_schema.routines where routine_schema='" + db +
                             "' and routine_name='acc_GetOption'"),
              "1");
    EXPECT_NE(Scalar(db, "select ifnull(max(OP_Value),'') from a_options where OP_Var='acc_sprofilever'"), "");
  }
  std::string CompanyRows() { return Scalar(master_, "select count(*) from company"); }

  std::string templates_;
};

TEST_F(CompanyOperationsTest, TemplateExportWritesWhereTheFolderTextSays) {
  ExportBaseTemplate(templates_);  // no trailing separator: the name is glued to the folder
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadPackedFileParams(templates_ + "SrAcc.pft", lines));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ((std::vector<std::string>{lines[0], lines[1], lines[2], lines[3]}),
            (std::vector<std::string>{"Acc_TreeFile", "0", "6", "Riyal"}));
  EXPECT_EQ(lines.size(), 14u);
}

TEST_F(CompanyOperationsTest, InsertCreatesAnUpgradedCompanyWithOptionsAndAdministrator) {
  ExportBaseTemplate(templates_ + "/");
  // A password that looks like a digest is a password like any other.
  const std::string hex_pwd = "0123456789abcdef0123456789abcdef";
  // A master option that an upgrade step removes through the creating session.
  RawSql(master_).Exec("delete from company_options where op_var='checkdbdate';"
                       "insert into company_options (op_var,op_value) values ('checkdbdate','2020-01-01')");
  ASSERT_TRUE(Insert("New Co", Currency(), hex_pwd));
  const std::string db = company().Comp_DataBase;
  ASSERT_TRUE(DatabaseExists(db));
  EXPECT_EQ(Scalar(master_, "select count(*) from company_options where op_var='checkdbdate'"), "0");
  EXPECT_EQ(Scalar(master_, "select Comp_Name from company where Comp_DataBase='" + db + "'"), "New Co");

  ExpectUpgraded(db);

  EXPECT_EQ(Scalar(db, "select group_concat(concat(OP_Var,'=',OP_Value) order by OP_Var) from a_options "
                       "where OP_Var in ('accSyear','accEyear','filelockdate')"),
            "accEyear=2024-12-31,accSyear=2024-01-01,filelockdate=2024-01-01");
  EXPECT_EQ(Scalar(db, "select OP_Value from a_options where OP_Var='bdate'"), SqlDateStr(Today(), false));
  EXPECT_EQ(Scalar(db, "select concat_ws('|',User_Name,Password,Name) from user_permissions where "
                       "User_Permissions_ID=1"),
            "boss|" + Md5HexUpper(hex_pwd) + "|Marlux");
  EXPECT_EQ(Scalar(db, "select concat_ws('|',Cur_Name,Cur_Code,Cur_Tafkit_Index,CurrInsingle,FracInPlural,FracsInUnit,"
                       "IsBasic,Cur_Equal=1) from currency where Cur_id=1"),
            "Dinar|DZD|Dinar|dinar|fulus|100|Y|1");
  EXPECT_EQ(Scalar(db, "select count(*) from acc_plugin where pl_name='Taxes.dll'"), "1");
  // The forms the upgrade seeds are named in both languages of the creating session.
  TBC_LanguagesList* languages = session_->LanguagesList();
  ASSERT_TRUE(languages && languages->GetArabicLang() && languages->GetEnglischLang());
  EXPECT_EQ(Scalar(db, "select concat_ws('|',fm_name,fm_ename) from custom_forms where fm_id=15"),
            languages->GetArabicLang()->TranslateLang(1727) + "|" + languages->GetEnglischLang()->TranslateLang(1727));

  // A session connecting to it finds nothing left to upgrade.
  auto other = NewCompanySession();
  EXPECT_TRUE(other->ConnectToCompany(company().Comp_Id));
  ExpectUpgraded(db);
  int branch = 0;
  EXPECT_EQ(other->user().Authenticate("boss", hex_pwd, "pc", branch, 0, false, true, true), 1);
  EXPECT_TRUE(company().CheckAdminUser("boss", hex_pwd));
}

TEST_F(CompanyOperationsTest, InsertRefusesBeforeCreatingAnything) {
  ExportBaseTemplate(templates_ + "/");
  AddCompany("Taken", "some_db");
  struct Case {
    std::string name;
    std::string TNewCompanyCurrency::*field;
    std::string value;
    int code;
  } cases[] = {
      {" ", nullptr, "", 201},
      {"A", &TNewCompanyCurrency::DataBaseCurName, "", 503},
      {"A", &TNewCompanyCurrency::Cur_Single, " ", 506},
      {"A", &TNewCompanyCurrency::Cur_Frace, "  ", 507},
      {"A", &TNewCompanyCurrency::Cur_Plural, "", 508},
      {"A", &TNewCompanyCurrency::Cur_fracpularl, " ", 509},
      {"Taken", nullptr, "", 202},
  };
  for (const Case& c : cases) {
    TNewCompanyCurrency currency = Currency();
    if (c.field) currency.*c.field = c.value;
    EXPECT_EQ(ErrCodeOf([&] { Insert(c.name, currency); }), c.code) << c.name;
    EXPECT_EQ(company().Comp_DataBase, "");
  }
  EXPECT_EQ(CompanyRows(), "1");
  DC_company::SetTemplateFolder(DataPath() + "none");
  EXPECT_EQ(ErrCodeOf([&] { Insert("No template"); }), 207);
  EXPECT_EQ(Scalar(master_, "select count(*) from company where Comp_Name='No template'"), "0");
}

TEST_F(CompanyOperationsTest, InsertSavesTheBasicCurrencyByTheCurrencyRules) {
  ExportBaseTemplate(templates_ + "/");
  TNewCompanyCurrency currency = Currency();
  currency.DataBaseCurCode = "USD";  // the template's second currency has it
  EXPECT_EQ(ErrCodeOf([&] { Insert("Same code", currency); }), 510);
  // No roll-back: the database and its row stay, the currencies as the template had them.
  const std::string db = company().Comp_DataBase;
  ASSERT_TRUE(DatabaseExists(db));
  EXPECT_EQ(Scalar(master_, "select count(*) from company where Comp_Name='Same code'"), "1");
  EXPECT_EQ(Scalar(db, "select group_concat(Cur_Code order by Cur_id) from currency"), ",USD");
}

// The first settings of a new company are written together: a refused one leaves none of them.
TEST_F(CompanyOperationsTest, ASettingRefusedLeavesTheNewCompanyAsItsTemplateMadeIt) {
  ExportBaseTemplate(templates_ + "/");
  const std::string accounts = "from information_schema.schemata where schema_name like 'account\\_%'";
  const std::string before = Scalar(master_, "select ifnull(group_concat(schema_name),'') " + accounts);
  // Once its tables are in, the new database refuses the administrator's name.
  const auto refuse_admin = [&](int) {
    const std::string db = Scalar(master_, "select schema_name " + accounts + " and find_in_set(schema_name," +
                                               SqlQuotedStr(before) + ")=0 limit 1");
    RawSql(db).Exec("create trigger admin_fail before update on user_permissions for each row begin "
                    "if new.User_Name = 'boss' then signal sqlstate '45000' set message_text = 'no admin'; "
                    "end if; end");
  };
  EXPECT_ANY_THROW(Insert("Refused administrator", Currency(), "pw", refuse_admin));
  const std::string db = company().Comp_DataBase;
  ASSERT_TRUE(DatabaseExists(db));
  EXPECT_EQ(Scalar(db, "select count(*) from a_options where concat(OP_Var,'=',OP_Value) in "
                       "('accSyear=2024-01-01','accEyear=2024-12-31','filelockdate=2024-01-01')"),
            "0");
  EXPECT_EQ(Scalar(db, "select Cur_Name from currency where Cur_id=1"), "Riyal");
  EXPECT_EQ(Scalar(db, "select count(*) from acc_plugin"), "0");
}

TEST_F(CompanyOperationsTest, DeleteChecksTheAdministratorAndBacksUpFirst) {
  const std::string db = CompanyDatabase("gone");
  RawSql(db).Exec("update user_permissions set User_Name='boss', Password='" + Md5HexUpper("pw") +
                  "' where User_Permissions_ID=1");
  const int id = AddCompany("Gone", db);
  ASSERT_TRUE(company().SetcompanyInfo(id));
  TCompanyOperations ops(company());
  struct Case {
    std::string user, pwd;
    int code;
  } cases[] = {{"", "pw", 205}, {"boss", "", 206}, {"BOSS", "pw", 204}, {"boss", Md5HexUpper("pw"), 204}};
  for (const Case& c : cases) EXPECT_EQ(ErrCodeOf([&] { ops.Delete(c.user, c.pwd); }), c.code) << c.user;

  // No copy can be taken (no backup folder, or one that cannot be made): nothing is deleted.
  std::ofstream(DataPath() + "a-file") << "x";
  for (const std::string& folder : {std::string(), DataPath() + "a-file/bk"}) {
    RawSql(db).Exec("delete from a_options where OP_Var='Bpath'");
    if (!folder.empty())
      RawSql(db).Exec("insert into a_options (OP_Var,OP_Value) values ('Bpath'," + SqlQuotedStr(folder) + ")");
    EXPECT_EQ(ErrCodeOf([&] { ops.Delete("boss", "pw"); }), 209) << folder;
    EXPECT_TRUE(DatabaseExists(db)) << folder;
    EXPECT_EQ(CompanyRows(), "1") << folder;
  }
  RawSql(db).Exec("delete from a_options where OP_Var='Bpath'");
  RawSql(db).Exec("insert into a_options (OP_Var,OP_Value) values ('Bpath'," + SqlQuotedStr(DataPath() + "bk") + ")");

  EXPECT_TRUE(ops.Delete("boss", "pw"));
  EXPECT_FALSE(DatabaseExists(db));
  EXPECT_EQ(CompanyRows(), "0");
  ASSERT_TRUE(fs::exists(DataPath() + "bk"));
  EXPECT_FALSE(fs::is_empty(DataPath() + "bk"));
  EXPECT_EQ(Scalar(master_, "select count(*) from company_backup where Comp_id=" + std::to_string(id)), "1");
}

// A company's delete and its restore exclude each other, from any workstation: a delete while a
// restore runs is refused (211) with nothing deleted or backed up, and the restore runs on to its
// end; a restore while a delete runs is refused (211), and the delete goes on.
TEST_F(CompanyOperationsTest, ADeleteAndARestoreOfACompanyExcludeEachOther) {
  AskTheTestServerService();
  const std::string db = CompanyDatabase("both");
  // the backup folder a delete backs the company up into first (a restore clears it)
  const auto backup_folder = [&] {
    RawSql(db).Exec("delete from a_options where OP_Var='Bpath'; insert into a_options (OP_Var,OP_Value) values "
                    "('Bpath'," + SqlQuotedStr(DataPath() + "both") + ")");
  };
  RawSql(db).Exec("update user_permissions set User_Name='boss', Password='" + Md5HexUpper("pw") +
                  "' where User_Permissions_ID=1");
  backup_folder();
  const int id = AddCompany("Both", db);
  ASSERT_TRUE(company().SetcompanyInfo(id));
  const std::string file = DataPath() + "both.pbak", backups = "select count(*) from company_backup where Comp_id=" +
                                                                std::to_string(id);
  fs::remove(file);
  TCompanyOperations(company()).BackupDB(file);
  auto station = NewCompanySession();  // another workstation's
  station->ini_option().SetServerService(ExtensionSettings().ServerService.broker_host);
  ASSERT_TRUE(station->ConnectToCompany(id));
  TCompanyOperations elsewhere(*station->company());
  // Runs `f` once, at the first connection made while the company's restore lock is held.
  const auto once_locked = [&](std::function<void()> f) {
    auto fired = std::make_shared<bool>(false);
    TMyConnection::SetConnectObserver([=](TMyConnection&) {
      if (*fired || RawSql().Scalar("select is_used_lock('" + TRestoreLock::Name(db) + "') is not null") != "1") return;
      *fired = true;
      f();
    });
  };

  int deleted = -1;
  once_locked([&] { deleted = ErrCodeOf([&] { elsewhere.Delete("boss", "pw"); }); });
  EXPECT_EQ(ErrCodeOf([&] { TCompanyOperations(company()).RestorBackup(file); }), 0);
  TMyConnection::SetConnectObserver(nullptr);
  EXPECT_EQ(deleted, 211);
  EXPECT_TRUE(DatabaseExists(db));
  EXPECT_EQ(CompanyRows(), "1");
  EXPECT_EQ(Scalar(master_, backups), "0");

  backup_folder();
  int restored = -1;
  once_locked([&] { restored = ErrCodeOf([&] { elsewhere.RestorBackup(file); }); });
  EXPECT_TRUE(TCompanyOperations(company()).Delete("boss", "pw"));
  TMyConnection::SetConnectObserver(nullptr);
  EXPECT_EQ(restored, 211);
  EXPECT_FALSE(DatabaseExists(db));
  EXPECT_EQ(CompanyRows(), "0");
  EXPECT_EQ(Scalar(master_, backups), "1");
}

TEST_F(CompanyOperationsTest, ConnectingUpgradesOnlyWhileNoOtherSessionIsConnected) {
  const std::string db = BaseDatabase(kCompanyBaseSchema, "old");
  const int id = AddCompany("Old", db);
  EXPECT_TRUE(session_->ConnectToCompany(id));
  ExpectUpgraded(db);

  // With the first session connected, a second one connects without upgrading.
  const std::string other_db = CompanySchemaDatabase("other");
  RawSql(other_db).Exec("delete from a_options where OP_Var='acc_sprofilever'");
  auto other = NewCompanySession();
  EXPECT_TRUE(other->ConnectToCompany(AddCompany("Other", other_db)));
  EXPECT_EQ(Scalar(other_db, "select count(*) from a_options where OP_Var='acc_sprofilever'"), "0");
}

}  // namespace
}  // namespace quenda::test
