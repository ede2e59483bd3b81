#include <gtest/gtest.h>
#include <unistd.h>

#include "common/sql_text.h"
#include "core/lang/shipped_terms.h"
#include "core/types/account_exception.h"
#include "maintenance/upgrade/account_m_update.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

class MasterUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = BaseDatabase(kMasterBaseSchema, "master");
    conn_ = ConnectTo(db_);
    files_.Write("HtmlTemplate.dll", "Acc_HtmlTemplateFile", 3, "create table html_t (id int);");
    files_.Write("DashBoardTemplate.dll", "Acc_DashBoardTemplateFile", 5,
                 "insert into user_dashboard_templates (template_name_id) values (77);");
  }
  void Upgrade() { TDC_Account_m_update(*conn_).UpdateProject_Account_m(files_.Path()); }
  std::string Scalar(const std::string& sql) { return conn_->RunSelect(sql, Variant(std::string())).ToString(); }

  std::string db_;
  std::unique_ptr<Tconnection> conn_;
  FilesDir files_;
};

TEST_F(MasterUpdate, NewMasterDatabaseGetsEveryStepAndBothTemplateFiles) {
  Upgrade();
  EXPECT_EQ(Scalar("select group_concat(update_id order by ID) from update_company"),
            "1,2,3,4,5,6,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30");
  EXPECT_EQ(Scalar("select count(*) from update_company where create_date=curdate() and update_name=''"), "26");
  for (const char* table : {"company_options", "company_backup", "info_log", "info_print", "quendanews",
                            "feed_tokens", "apps_devices", "company_year_files"})
    EXPECT_TRUE(conn_->CheckTableIfExists(table)) << table;
  EXPECT_FALSE(conn_->CheckTableIfExists("remoteaccess_devices"));
  EXPECT_TRUE(conn_->CheckColumnIfExists("info_print_brid", "info_print"));
  for (const char* column : {"comp_sort_num", "comp_cr", "comp_type", "comp_RepDb", "comp_taxid", "comp_options"})
    EXPECT_TRUE(conn_->CheckColumnIfExists(column, "company")) << column;
  EXPECT_EQ(Scalar("select group_concat(concat(op_var,'=',op_value) order by op_var) from company_options"),
            "dashboardtemplatedllver=5,htmltemplatedllver=3,termsver=" +
                std::to_string(ShippedTermTexts().version));
  EXPECT_EQ(Scalar("select template_name_id from user_dashboard_templates"), "77");
  EXPECT_EQ(Scalar("select count(*) from information_schema.tables where table_schema=database() "
                   "and engine<>'InnoDB'"),
            "0");
  // the company list still takes Arabic names after the character-set steps
  conn_->execute_script("insert into company (Comp_Name,Comp_DataBase) values ('شركة النور','acc7')");
  EXPECT_EQ(Scalar("select Comp_Name from company where Comp_DataBase='acc7'"), "شركة النور");

  Upgrade();  // nothing is due the second time, and the same files do not run again
  EXPECT_EQ(Scalar("select count(*) from update_company"), "26");
  EXPECT_EQ(Scalar("select count(*) from user_dashboard_templates"), "1");
}

// The record-lock account is made at every run, so that a master whose steps all ran before
// gets it, and each station's host has one.
TEST_F(MasterUpdate, EveryRunMakesTheRecordLockAccount) {
  Upgrade();
  EXPECT_EQ(TableRights(*conn_, "entity", db_), "entity_locks:DELETE,entity_locks:INSERT,entity_locks:SELECT");
  conn_->execute_script("REVOKE SELECT, INSERT, DELETE ON " + SqlBackquoted(db_) +
                        ".entity_locks FROM 'entity'@'" + TServerAccountForm(*conn_).Host() + "';"
                        "DROP TABLE entity_locks");
  Upgrade();
  EXPECT_TRUE(conn_->CheckTableIfExists("entity_locks"));
  EXPECT_EQ(TableRights(*conn_, "entity", db_), "entity_locks:DELETE,entity_locks:INSERT,entity_locks:SELECT");
}

// The term texts load with a new master database, and again only when the shipped file is newer
// than the version the database keeps.
TEST_F(MasterUpdate, ShippedTermTextsLoadWhenNewer) {
  Upgrade();
  const ShippedTerms& file = ShippedTermTexts();
  EXPECT_EQ(Scalar("select count(*) from language_terms where term_text<>''"), std::to_string(2 * file.terms.size()));
  EXPECT_EQ(Scalar("select group_concat(lang_Code order by lang_order) from languages"), "ar,en");
  conn_->execute_script("update language_terms set term_text='edited'");
  Upgrade();
  EXPECT_EQ(Scalar("select count(*) from language_terms where term_text<>'edited'"), "0");
  conn_->execute_script("update company_options set op_value='" + std::to_string(file.version - 1) +
                        "' where op_var='termsver'");
  Upgrade();
  EXPECT_EQ(Scalar("select count(*) from language_terms where term_text='edited'"), "0");
}

TEST_F(MasterUpdate, OnlyTheMissingStepsRun) {
  Upgrade();
  conn_->execute_script("delete from update_company where update_id in (14,28)");
  conn_->execute_script("alter table company drop column comp_options, drop column comp_type");
  Upgrade();
  EXPECT_EQ(Scalar("select group_concat(update_id order by ID) from update_company where ID>26"), "14,28");
  EXPECT_TRUE(conn_->CheckColumnIfExists("comp_options", "company"));
  EXPECT_FALSE(conn_->CheckColumnIfExists("comp_type", "company"));  // step 6 stays recorded
}

TEST_F(MasterUpdate, MissingTemplateFileRaises300AfterTheSteps) {
  std::filesystem::remove(files_.Path() + "DashBoardTemplate.dll");
  try {
    Upgrade();
    FAIL() << "no error";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 300);
    EXPECT_EQ(e.Message(), "يوجد ملفات ناقصة");
  }
  EXPECT_EQ(Scalar("select count(*) from update_company"), "26");
}

TEST_F(MasterUpdate, TemplateFileWithAFailingStatementRunsWholeAgainNextTime) {
  files_.Write("HtmlTemplate.dll", "Acc_HtmlTemplateFile", 4,
               "insert into user_dashboard_templates (template_name_id) values (1);\n"
               "insert into no_such_table values (1);\n"
               "insert into user_dashboard_templates (template_name_id) values (2);");
  Upgrade();
  EXPECT_EQ(Scalar("select group_concat(template_name_id order by template_id) from user_dashboard_templates"),
            "1,77");
  EXPECT_EQ(Scalar("select count(*) from company_options where op_var='htmltemplatedllver'"), "0");
  Upgrade();
  EXPECT_EQ(Scalar("select group_concat(template_name_id order by template_id) from user_dashboard_templates"),
            "1,77,1");
}

TEST_F(MasterUpdate, DevicesMoveToTheApplicationListWithApplication15) {
  conn_->execute_script(
      "create table remoteaccess_devices (device_id varchar(255) NOT NULL default '', last_access_compid int(11) "
      "default 0, last_access_userid int(11) default 0, last_access_date datetime default NULL) ENGINE=InnoDB;"
      "insert into remoteaccess_devices values ('dev-1',3,4,'2021-05-06 07:08:09')");
  Upgrade();
  EXPECT_EQ(Scalar("select concat(app_id,'|',device_id,'|',last_access_compid,'|',last_access_userid,'|',"
                   "last_access_date) from apps_devices"),
            "15|dev-1|3|4|2021-05-06 07:08:09");
  EXPECT_EQ(Scalar("select group_concat(distinct index_name order by index_name) from information_schema.statistics "
                   "where table_schema=database() and table_name='apps_devices' and index_name<>'PRIMARY'"),
            "UK_app_id,UK_device_id");
  EXPECT_FALSE(conn_->CheckTableIfExists("remoteaccess_devices"));
}

TEST_F(MasterUpdate, TokensCarryUserIdsInsteadOfPasswords) {
  std::string company = CompanyDatabase("tok");
  conn_->execute_script("insert into company (Comp_Id,Comp_Name,Comp_DataBase) values (9,'c','" + company + "')");
  // A database name that is no plain name never reaches SQL: its tokens stay as they are.
  conn_->execute_script("insert into company (Comp_Id,Comp_Name,Comp_DataBase) values (10,'d'," +
                        SqlQuotedStr(company + "`.user_permissions union select 42#") + ")");
  auto comp = ConnectTo(company);
  comp->execute_script("insert into user_permissions (User_Permissions_ID,Name,User_Name,Password) values "
                       "(5,'u','clerk',upper(md5('secret')))");
  conn_->execute_script(
      "create table Feed_tokens (Token varchar(50), Token_info varchar(512)) ENGINE=InnoDB;"
      "insert into Feed_tokens values "
      "('good','{\"company\":9,\"branch\":2,\"username\":\"clerk\",\"pwd\":\"secret\",\"lang\":1}'),"
      "('bad','{\"company\":9,\"branch\":2,\"username\":\"clerk\",\"pwd\":\"wrong\"}'),"
      "('elsewhere','{\"company\":99,\"username\":\"clerk\",\"pwd\":\"secret\"}'),"
      "('crafted','{\"company\":10,\"username\":\"clerk\",\"pwd\":\"wrong\"}')");
  Upgrade();
  EXPECT_EQ(Scalar("select concat_ws('|',json_value(Token_info,'$.userid'),json_value(Token_info,'$.branchid'),"
                   "json_value(Token_info,'$.companyid'),json_value(Token_info,'$.lang'),"
                   "json_length(Token_info)) from feed_tokens where Token='good'"),
            "5|2|9|1|4");
  EXPECT_EQ(Scalar("select count(*) from feed_tokens where Token='bad'"), "0");
  EXPECT_EQ(Scalar("select json_value(Token_info,'$.company') from feed_tokens where Token='elsewhere'"), "99");
  EXPECT_EQ(Scalar("select concat_ws('|',json_value(Token_info,'$.company'),ifnull(json_value(Token_info,"
                   "'$.userid'),'none')) from feed_tokens where Token='crafted'"),
            "10|none");
  EXPECT_TRUE(conn_->CheckColumnIfExists("Token_last_access_date", "feed_tokens"));
}

}  // namespace
}  // namespace quenda::test
