// The business layer's main road: start-up, a session on a company, a user's login, and the
// objects that every business class then reaches through the session.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "common/hash.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/session_binding.h"
#include "reports/framework/report.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/webhook.h"
#include "admin/users/user_admin.h"
#include "startup/business_startup.h"
#include "stock/writers/attachment_deletes.h"

namespace quenda::test {
namespace {

class LoginRoadTest : public CompanyDbTest {
 protected:
  static void SetUpTestSuite() {
    StartBusinessLayer();
    StartBusinessLayer();  // a second start changes nothing
    CompanyDbTest::SetUpTestSuite();
  }
};

TEST_F(LoginRoadTest, ALoginReachesEveryObjectOfTheSession) {
  session_->ConnectToAccountM();
  const std::string db = CompanyDatabase("shop");
  RawSql(db).Exec("update user_permissions set Password='" + Md5HexUpper("s3cret") + "' where User_Permissions_ID=1");
  const int id = AddCompany("Shop", db);

  ASSERT_TRUE(session_->ConnectToCompany(id));
  EXPECT_EQ(ErrCodeOf([&] { session_->authenticate("admin", "wrong", 0); }), 600);
  EXPECT_EQ(ErrCodeOf([&] { session_->authenticate("admin", Md5HexUpper("s3cret"), 0); }), 600);  // no password
  const std::string before = session_->SessionCachId();
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));

  EXPECT_EQ(session_->company()->Comp_DataBase, db);
  EXPECT_NE(session_->SessionCachId(), before);
  EXPECT_NE(session_->Branch(), nullptr);
  EXPECT_NE(session_->Functions(), nullptr);
  EXPECT_NE(session_->AccFunctions(), nullptr);
  EXPECT_NE(session_->StorFunctions(), nullptr);
  EXPECT_NE(session_->EditingList(), nullptr);
  EXPECT_NE(session_->Plugins(), nullptr);
  EXPECT_NE(session_->WebHooks(), nullptr);
  EXPECT_NE(session_->Ptp(), nullptr);
  EXPECT_NE(session_->Menu(), nullptr);
  // The general helpers' refresh requests reach the other instances through the start-up's hook.
  EXPECT_TRUE(RegisteredInstancesRefresh());
  ASSERT_NE(session_->QuendaTables(), nullptr);
  // The login built the catalogue's views for the user, branch and language.
  EXPECT_TRUE(session_->QuendaTables()->TablesCreated());
  EXPECT_EQ(session_->QuendaTables()->Guid(), "1_0_0");
  EXPECT_EQ(RawSql(db).Scalar("select count(*) from information_schema.VIEWS where TABLE_SCHEMA='" + db +
                              "' and TABLE_NAME like 'db\\_acc\\_%\\_1\\_0\\_0'"),
            "44");
  // Plug-in libraries are handed that catalogue.
  const boost::json::object handed = boost::json::parse(PluginCatalogueText(*session_)).as_object();
  EXPECT_EQ(handed.at("Tables").as_array().size(), static_cast<size_t>(session_->QuendaTables()->Count()));

  // Attaching a template reaches the general helpers through the hook the start-up registers.
  RawSql(db).Exec(
      "insert into user_pertemplate (template_ID,templateName,Permision) values (4,'Clerks','0101');"
      "insert into user_permissions (User_Permissions_ID,Name,Permision) values (2,'b','1111');"
      "insert into permission_details (user_id,per_type,per_type_det,permission) values (-4,1,10,'11')");
  UpdateUserTemplate(*session_, 2, 4);
  EXPECT_EQ(session_->Connection().RunSelect("select concat(Permision,user_tempid) from user_permissions where "
                                             "User_Permissions_ID=2").ToString(), "01014");
  EXPECT_EQ(session_->Connection().RunSelect("select permission from permission_details where user_id=2 and "
                                             "per_type=1 and per_type_det=10").ToString(), "11");

  // The option loaders reach the stock helpers and the synchronisation settings through the hooks
  // the start-up registers.
  RawSql(db).Exec(
      "insert into paytype (pt_id, pt_name, pt_type, pt_isactive, pt_shortcut) values (7, 'card', 1, 'Y', 'F9');"
      "insert into bill_type (BType_ID, BType_Name, BType_continuousinv, BType_Has_Bond, btype_stockrestostor)"
      " values (90, 'x', 'Y', 1, 5)");
  session_->Options().SaveOption("matchCostwithconinv", "1");
  session_->Options().loadoption(false);
  ASSERT_EQ(session_->Options().PaymentsShortCusts.size(), 1u);
  EXPECT_EQ(session_->Options().PaymentsShortCusts[0].PtId, 7);
  EXPECT_TRUE(session_->Options().UseContinousInvCost);
  EXPECT_EQ(session_->Options().ResStockId, 5);  // within the allowed bill types
  EXPECT_TRUE(session_->Options().Permission_ShowAccBalance);

  // A login loads the company's webhooks for the bills to post to.
  TDc_WebHook hook(*session_);
  hook.wh_name = "audit";
  hook.wh_event = 1;
  hook.wh_url = "http://127.0.0.1:9/hook";
  hook.SaveData(MyInsert, true);
  EXPECT_FALSE(session_->WebHooks()->CheckIfClassHaveHook(0, 1));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  EXPECT_TRUE(session_->WebHooks()->CheckIfClassHaveHook(0, 1));

  // Deleting the user takes his own menu templates along, and no one else's.
  RawSql(db).Exec(
      "insert into custom_menu (cm_menuid,cm_fatherid,cm_Origin,cm_OriginId) values (21,0,4,2),(21,0,5,2),(21,0,4,3),"
      "(21,0,0,2)");
  TEditedUser clerk(*session_, false);
  clerk.SetUserInfo(2);
  ASSERT_TRUE(DeleteRecord(clerk));
  EXPECT_EQ(RawSql(db).Scalar("select group_concat(concat(cm_Origin,':',cm_OriginId) order by cm_id) from custom_menu"),
            "4:3,0:2");

  // The cascade deletes of the lower libraries reach the attachment store.
  RawSql(db).Exec("insert into attachments (att_filename, att_fileorigin, att_fileoriginid) values ('plan', 13, 5)");
  EXPECT_TRUE(DeleteAttachments(*session_, 0, 13, 5, 0, 0, false));
  EXPECT_EQ(RawSql(db).Scalar("select count(*) from attachments"), "0");
}

// The basic currency of a login: the currency option in a company without branches; in one with
// branches the branch's own currency, for a user of the main branch (0) as for any other.
TEST_F(LoginRoadTest, AMainBranchUserOfACompanyWithBranchesWorksInTheBranchsCurrency) {
  session_->ConnectToAccountM();
  const std::string db = CompanyDatabase("branches");
  RawSql(db).Exec("update user_permissions set Password='" + Md5HexUpper("s3cret") + "' where User_Permissions_ID=1;"
                  "update comp_branchs set br_curid=2 where br_id=0");
  ASSERT_EQ(RawSql(db).Scalar("select br_curid from comp_branchs where br_id=0"), "2");
  ASSERT_TRUE(session_->ConnectToCompany(AddCompany("Branches", db)));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  session_->Options().SaveOption("CurId", "3");
  const auto basic_currency_at_login = [&](int branch) {
    EXPECT_TRUE(session_->authenticate("admin", "s3cret", branch));
    return session_->AccFunctions()->GetBasicCurrencyId();
  };
  EXPECT_EQ(basic_currency_at_login(0), 3);
  RawSql(db).Exec("insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values "
                  "(2,'S',0,'South',4,uuid()), (3,'N',0,'North',0,uuid())");
  EXPECT_EQ(basic_currency_at_login(0), 2);
  EXPECT_EQ(basic_currency_at_login(2), 4);
  EXPECT_EQ(basic_currency_at_login(3), 3);  // a branch without a currency of its own
}

// Attaching a template to a user changes his template and his rights together or not at all.
TEST_F(LoginRoadTest, ATemplateAttachedHalfWayChangesNothing) {
  session_->ConnectToAccountM();
  const std::string db = CompanyDatabase("clerks");
  RawSql(db).Exec("update user_permissions set Password='" + Md5HexUpper("s3cret") + "' where User_Permissions_ID=1");
  ASSERT_TRUE(session_->ConnectToCompany(AddCompany("Clerks", db)));
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));
  RawSql(db).Exec(
      "insert into user_pertemplate (template_ID,templateName,Permision) values (4,'Clerks','0101');"
      "insert into user_permissions (User_Permissions_ID,Name,Permision) values (2,'b','1111');"
      "insert into permission_details (user_id,per_type,per_type_det,permission) values (-4,1,10,'11'),(2,1,11,'01')");
  RawSql(db).Exec("create trigger rights_fail before insert on permission_details for each row begin "
                  "if new.user_id = 2 then signal sqlstate '45000' set message_text = 'no right'; end if; end");
  const auto stored = [&](const std::string& sql) { return session_->Connection().RunSelect(sql).ToString(); };
  const std::string user = "select concat(Permision,'/',ifnull(user_tempid,0)) from user_permissions where "
                           "User_Permissions_ID=2";
  const std::string rights = "select group_concat(per_type_det) from permission_details where user_id=2";
  EXPECT_ANY_THROW(UpdateUserTemplate(*session_, 2, 4));
  RawSql(db).Exec("drop trigger rights_fail");
  EXPECT_EQ(stored(user), "1111/0");
  EXPECT_EQ(stored(rights), "11");
  ASSERT_TRUE(UpdateUserTemplate(*session_, 2, 4));
  EXPECT_EQ(stored(user), "0101/4");
  EXPECT_EQ(stored(rights), "10");
}

}  // namespace
}  // namespace quenda::test
