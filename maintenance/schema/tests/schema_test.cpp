#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/hash.h"
#include "core/db/script.h"
#include "maintenance/schema/packaged_files.h"
#include "maintenance/schema/schema_files.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {
namespace {

void RunScript(RawSql& sql, std::string_view file) {
  for (const std::string& statement : SplitSqlScript(SchemaFileText(file))) sql.Exec(statement);
}

std::string NewCompanyDatabase(const std::string& tag) {
  std::string db = ScratchDatabase(tag);
  RawSql sql(db);
  RunScript(sql, kCompanyBaseSchema);
  RunScript(sql, kCompanyRoutines);
  return db;
}

// One company database with the base schema and the routines, shared by the tests below.
class CompanySchema : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new std::string(NewCompanyDatabase("company")); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  std::string GetOption(const std::string& key, const std::string& def, const std::string& table) {
    return CallForRes("call acc_GetOption('" + key + "','" + def + "','" + table + "',@res)");
  }

  // Runs a call that leaves its answer in @res and reads it back on the same connection.
  std::string CallForRes(const std::string& call) {
    sql_.Exec("set @res=null");
    sql_.Exec(call);
    return sql_.Scalar("select @res");
  }

  static std::string* db_;
  RawSql sql_{*db_};
};

std::string* CompanySchema::db_ = nullptr;

TEST_F(CompanySchema, EveryTableIsInnoDb) {
  EXPECT_EQ(sql_.Scalar("select group_concat(table_name) from information_schema.tables "
                        "where table_schema=database() and engine<>'InnoDB'"),
            "");
  EXPECT_GT(std::stoi(sql_.Scalar("select count(*) from information_schema.tables "
                                  "where table_schema=database()")),
            80);
}

TEST_F(CompanySchema, LoadingTwiceChangesNothing) {
  RunScript(sql_, kCompanyBaseSchema);
  RunScript(sql_, kCompanyRoutines);
  EXPECT_EQ(sql_.Scalar("select count(*) from user_permissions"), "1");
  EXPECT_EQ(sql_.Scalar("select count(*) from currency"), "1");
}

TEST_F(CompanySchema, OptionsRoundTripThroughTheRoutines) {
  EXPECT_EQ(GetOption("rt_key", "dflt", "a_options"), "dflt");
  sql_.Exec("call acc_SaveOption('rt_key','first','a_options')");
  EXPECT_EQ(GetOption("rt_key", "dflt", "a_options"), "first");
  sql_.Exec("call acc_SaveOption('rt_key','second','a_options')");
  EXPECT_EQ(GetOption("rt_key", "dflt", "a_options"), "second");
  EXPECT_EQ(sql_.Scalar("select count(*) from a_options where OP_Var='rt_key'"), "1");
  // a stored empty value is a value, not a missing option
  sql_.Exec("call acc_SaveOption('rt_empty','','a_options')");
  EXPECT_EQ(GetOption("rt_empty", "dflt", "a_options"), "");
  // the table may be qualified by its database, as callers reading another company do
  EXPECT_EQ(GetOption("rt_key", "dflt", *db_ + ".a_options"), "second");
}

TEST_F(CompanySchema, OptionRoutinesRefuseTableNamesThatAreNotPlainNames) {
  for (const char* table : {"a_options where 1=1", "a_options;drop table bill", "a`options", ""}) {
    EXPECT_THROW(sql_.Exec(std::string("call acc_SaveOption('k','v','") + table + "')"),
                 std::runtime_error)
        << table;
    EXPECT_THROW(GetOption("k", "d", table), std::runtime_error) << table;
  }
  EXPECT_EQ(sql_.Scalar("select count(*) from information_schema.tables "
                        "where table_schema=database() and table_name='bill'"),
            "1");
}

TEST_F(CompanySchema, ReadUserOptionGivesTheUsersValueOrTheDefault) {
  sql_.Exec("insert into controls_options (USER_ID,CONTROL_ID,CONTROL_VALUE) values (7,501,'on'),(8,501,'off')");
  auto read = [&](int user, int control) {
    return CallForRes("call acc_ReadUserOption(" + std::to_string(control) + ",'dflt'," +
                      std::to_string(user) + ",'" + *db_ + ".controls_options',@res)");
  };
  EXPECT_EQ(read(7, 501), "on");
  EXPECT_EQ(read(8, 501), "off");
  EXPECT_EQ(read(9, 501), "dflt");
  EXPECT_EQ(read(7, 502), "dflt");
}

TEST_F(CompanySchema, GetStrbyIndexCountsPartsFromZero) {
  struct Case {
    const char* text;
    const char* sep;
    int index;
    const char* want;
  } cases[] = {
      {"a - b", " - ", 1, "b"},      {"a - b", " - ", 0, "a"},  {"a - b", " - ", 2, ""},
      {"x,y,,z", ",", 2, ""},        {"x,y,,z", ",", 3, "z"},   {"solo", ",", 0, "solo"},
      {"عربي - نص", " - ", 1, "نص"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sql_.Scalar(std::string("select Acc_GetStrbyIndex('") + c.text + "','" + c.sep + "'," +
                          std::to_string(c.index) + ")"),
              c.want)
        << c.text << " / " << c.index;
}

TEST_F(CompanySchema, AuthenticateAcceptsTheRightPasswordAndRefusesTheRest) {
  sql_.Exec("insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Is_Active) values "
            "(20,'a','clerk',upper(md5('pw')),'Y'),(21,'b','gone',upper(md5('pw2')),'N'),"
            "(22,'c','nopwd','','Y')");
  auto login = [&](const std::string& user, const std::string& pwd, const std::string& branch = "null") {
    return CallForRes("call acc_authenticate('" + user + "','" + pwd + "',0,1," + branch +
                      ",0,'PC1',1,@res,@permited_branches)");
  };
  EXPECT_EQ(login("clerk", sql_.Scalar("select upper(md5('pw'))")), "20");
  EXPECT_EQ(login("clerk", sql_.Scalar("select lower(md5('pw'))")), "20");
  EXPECT_EQ(login("clerk", sql_.Scalar("select upper(md5('wrong'))")), "-1");
  EXPECT_EQ(login("nobody", sql_.Scalar("select upper(md5('pw'))")), "-1");
  EXPECT_EQ(login("gone", sql_.Scalar("select upper(md5('pw2'))")), "-2");
  EXPECT_EQ(login("nopwd", ""), "-5");
  EXPECT_EQ(login("clerk", sql_.Scalar("select upper(md5('pw'))"), "4"), "-6");
  // login by password alone finds the user by the password
  EXPECT_EQ(CallForRes("call acc_authenticate('','" + sql_.Scalar("select upper(md5('pw'))") +
                       "',0,1,null,1,'PC1',1,@res,@b)"),
            "20");
}

// A company runs the routines again only when their packaged file's version is above the one it
// stored, so a change of their text that keeps the version never reaches an existing company.
TEST(CompanyRoutines, TheirVersionMovesWithTheirText) {
  constexpr int kVersion = 2;
  constexpr const char* kDigest = "81BCDB2AF397BB99C25D76A762737088";
  EXPECT_EQ(CompanyRoutinesVersion(), kVersion);
  EXPECT_EQ(Md5HexUpper(SchemaFileText(kCompanyRoutines)), kDigest)
      << "company_routines.sql changed: raise its #version line, then put the version and the new digest here";
}

TEST(CompanyRoutines, AuthenticateHonoursWorkingDaysOnceTheUpgradeAddsThem) {
  RawSql sql(NewCompanyDatabase("workdays"));
  sql.Exec("alter table user_permissions add checkworkingstimes set('Y','N') default 'N', "
           "add workingdays varchar(7) not null default '1111111', add workingstime time, add workingetime time");
  sql.Exec("insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Is_Active,"
           "checkworkingstimes,workingdays) values (60,'w','weekend',upper(md5('w')),'Y','Y','0000000'),"
           "(61,'h','hours',upper(md5('h')),'Y','Y','1111111')");
  sql.Exec("update user_permissions set workingstime=addtime(curtime(),'01:00:00'), "
           "workingetime=addtime(curtime(),'02:00:00') where User_Permissions_ID=61");
  auto login = [&](const char* user, const char* pwd) {
    sql.Exec(std::string("call acc_authenticate('") + user + "',upper(md5('" + pwd +
             "')),0,1,null,0,'PC1',1,@res,@b)");
    return sql.Scalar("select @res");
  };
  EXPECT_EQ(login("weekend", "w"), "-3");
  EXPECT_EQ(login("hours", "h"), "-4");
  sql.Exec("update user_permissions set checkworkingstimes='N' where User_Permissions_ID=60");
  EXPECT_EQ(login("weekend", "w"), "60");
}

TEST(CompanyRoutines, SupervisorIsAMarkedUserHoldingThePrivilegeOfTheApplication) {
  RawSql sql(NewCompanyDatabase("supervisor"));
  sql.Exec("update user_permissions set Password=upper(md5('adm')) where User_Permissions_ID=1");
  sql.Exec("insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Is_Active,Super_User,Permision)"
           " values (30,'s','super',upper(md5('sv')),'Y','N','0100,3:001'),"
           "(31,'n','plain',upper(md5('pl')),'Y','Y','1111')");
  auto check = [&](const char* pwd, int privilege, int app) {
    return sql.Scalar(std::string("select acc_CheckSuperVisor(upper(md5('") + pwd + "')),"
                      + std::to_string(privilege) + "," + std::to_string(app) + ")");
  };
  // Before the upgrade adds the supervisor flag, only the administrator approves.
  EXPECT_EQ(check("adm", 2, 0), "1");
  EXPECT_EQ(check("sv", 2, 0), "0");
  sql.Exec("alter table user_permissions add user_IsSupervisor set('Y','N') default 'N'");
  sql.Exec("update user_permissions set user_IsSupervisor='Y' where User_Permissions_ID=30");
  EXPECT_EQ(check("sv", 2, 0), "1");
  EXPECT_EQ(check("sv", 1, 0), "0");
  EXPECT_EQ(check("sv", 3, 3), "1");
  EXPECT_EQ(check("sv", 2, 3), "0");
  EXPECT_EQ(check("sv", 9, 0), "0");  // beyond the end of the string
  EXPECT_EQ(check("pl", 1, 0), "0");  // a super user, but no supervisor
  EXPECT_EQ(check("adm", 9, 5), "1");
  EXPECT_EQ(check("nope", 1, 0), "0");
  sql.Exec("update user_permissions set Is_Active='N' where User_Permissions_ID=30");
  EXPECT_EQ(check("sv", 2, 0), "0");
}

TEST_F(CompanySchema, GeneratedItemCodeIsTheNextFreeOneOfTheClass) {
  sql_.Exec("insert into material_class (Material_Class_ID,Material_Class_Code) values (40,'12'),(41,'77')");
  sql_.Exec("insert into material (Material_Class_ID,Material_code) values (40,'120001'),(40,'120007'),(40,'12x')");
  EXPECT_EQ(sql_.Scalar("select Acc_GeneratMatCode(40)"), "120008");
  EXPECT_EQ(sql_.Scalar("select Acc_GeneratMatCode(41)"), "770001");
}

TEST_F(CompanySchema, CorrectSonsCountCountsDirectChildren) {
  sql_.Exec("insert into acc_account (Acc_Id,Acc_FatherAcc,Acc_Sons) values (50,0,9),(51,50,9),(52,50,9),(53,51,9)");
  sql_.Exec("call acc_CorrectSonsCount('acc_account','Acc_Id','Acc_FatherAcc','Acc_Sons')");
  EXPECT_EQ(sql_.Scalar("select group_concat(Acc_Sons order by Acc_Id) from acc_account where Acc_Id between 50 and 53"),
            "2,1,0,0");
}

TEST_F(CompanySchema, GetOptionsGivesOneRowOfEveryLoadedOption) {
  sql_.Exec("call acc_SaveOption('quendaversion','2.5.1.7','a_options')");
  auto result = sql_.Query("call acc_getoptions(0)");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].size(), 404u);
  // column 5 of the row is GV_Option_quendaversion
  EXPECT_EQ(result[0][4].value_or(""), "2.5.1.7");
  EXPECT_FALSE(result[0][0].has_value());
}

// Tables that the business layer's Parts read and write and that a company database holds
// before any upgrade step.
const char* const kBaseTablesTheBusinessLayerUses[] = {
    "a_options", "acc_account", "acc_bonds", "acc_conformity", "acc_costcenter", "acc_moneymoves",
    "activety", "add_tb", "assets", "assets_class", "bill", "bill_detail", "bill_type", "bond_type",
    "calcut", "client", "client_accs", "client_points", "clientspecialpr", "controls_options",
    "currency", "cust_group", "cust_or", "delegate", "garcon", "hot_client", "hot_resdet", "hot_room",
    "hotel_operation", "industry_cards", "industry_details", "installment", "installment_details",
    "mat_account", "mat_balancing", "mat_discount", "mat_discount_det", "mat_reprice",
    "mat_reprice_det", "mat_sections", "mat_service", "material", "material_class",
    "material_conformity", "or_detail", "or_type", "permission_details", "pos", "pr_detail",
    "pr_offer", "process_details", "section", "shortcuts", "storage", "taxes", "tb", "tb_close",
    "tbnotes", "tools_external", "units", "user_permissions", "user_privileges",
};

TEST_F(CompanySchema, HoldsEveryBaseTableTheBusinessLayerUses) {
  std::vector<std::string> missing;
  for (const char* table : kBaseTablesTheBusinessLayerUses)
    if (sql_.Scalar(std::string("select count(*) from information_schema.tables where "
                                "table_schema=database() and table_name='") + table + "'") != "1")
      missing.push_back(table);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(MasterSchema, LoadsWithTheCompanyList) {
  RawSql sql(ScratchDatabase("master"));
  RunScript(sql, kMasterBaseSchema);
  sql.Exec("insert into company (Comp_Name,Comp_DataBase) values ('شركة','acc1')");
  EXPECT_EQ(sql.Scalar("select Comp_DataBase from company where Comp_Name='شركة'"), "acc1");
  EXPECT_EQ(sql.Scalar("select count(*) from information_schema.tables where "
                       "table_schema=database() and engine<>'InnoDB'"),
            "0");
}

}  // namespace
}  // namespace quenda::test
