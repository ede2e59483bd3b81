// Applying a permission template copies its rights to a user; re-applying reaches only the
// users that follow it with updates on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/variant.h"
#include "core/db/connection.h"
#include "helpers/functions/tests/company_db.h"
#include "helpers/functions/user_templates.h"

namespace quenda {
namespace {

// Template 4 grants type 1/10 and 2/20; users 1 (follows, updated), 2 (follows, not updated),
// 3 (other template, updated). Every user starts with one stale right row of its own.
const char* kUserTemplatesFixture = R"(
delete from user_pertemplate; delete from user_permissions; delete from permission_details;
insert into user_pertemplate (template_ID,templateName,Permision,User_Type,per_level,Perm_BranchCard,
 Perm_AccCard,Perm_CcCard,Perm_ClassCard,Perm_StorCard) values (4,'Clerks','0101','clerk',2,'1','5,6','','7','8');
insert into user_permissions (User_Permissions_ID,Name,Permision,User_Type,per_level,Perm_AccCard,user_tempid,
 autoupdate_template) values (1,'a','1111','admin',0,'9',4,'Y'),(2,'b','1111','admin',0,'9',4,'N'),
 (3,'c','1111','admin',0,'9',5,'Y');
insert into permission_details (user_id,bill_type_id,permission,per_type,per_type_det) values
 (-4,0,'11',1,10),(-4,0,'10',2,20),(1,0,'00',3,30),(2,0,'00',3,30),(3,0,'00',3,30);
)";

class UserTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string db = test::CreateCompanyDb();
    test::RawSql(db).Exec(kUserTemplatesFixture);
    conn_ = test::ConnectTo(db);
  }
  std::string Rights(int user) {
    return conn_
        ->RunSelect("select group_concat(per_type,'/',per_type_det,'=',permission order by per_type) from "
                    "permission_details where user_id=" + std::to_string(user), Variant())
        .ToString();
  }
  std::string Card(int user) {
    return conn_
        ->RunSelect("select concat_ws('|',Permision,User_Type,per_level,ifnull(Perm_BranchCard,''),"
                    "ifnull(Perm_AccCard,''),ifnull(Perm_CcCard,''),ifnull(Perm_ClassCard,''),"
                    "ifnull(Perm_StorCard,'')) from user_permissions where User_Permissions_ID=" +
                    std::to_string(user), Variant())
        .ToString();
  }
  std::unique_ptr<Tconnection> conn_;
};

TEST_F(UserTemplates, ApplyReplacesRightsAndCopiesTheTemplateCard) {
  applytemplatetouser(*conn_, 2, 4);
  EXPECT_EQ(Rights(2), "1/10=11,2/20=10");
  EXPECT_EQ(Card(2), "0101|clerk|2|1|5,6||7|8");
  EXPECT_EQ(Rights(-4), "1/10=11,2/20=10");  // the template keeps its own rows
  EXPECT_EQ(Rights(1), "3/30=00");            // others untouched
}

TEST_F(UserTemplates, MissingTemplateLeavesTheUserAsHeWas) {
  applytemplatetouser(*conn_, 2, 99);
  EXPECT_EQ(Rights(2), "3/30=00");
  EXPECT_EQ(Card(2), "1111|admin|0||9|||");
}

TEST_F(UserTemplates, UpdateReachesOnlyFollowersWithUpdatesOn) {
  updateuserTemplate(*conn_, 4);
  EXPECT_EQ(Rights(1), "1/10=11,2/20=10");
  EXPECT_EQ(Card(1), "0101|clerk|2|1|5,6||7|8");
  EXPECT_EQ(Rights(2), "3/30=00");
  EXPECT_EQ(Rights(3), "3/30=00");
}

}  // namespace
}  // namespace quenda
