// A company database with a few users for the tests of the users library, and sessions on it.
#pragma once

#include <string>

#include "core/db/connection.h"
#include "session/base/tests/session_fixture.h"
#include "helpers/branch/branch.h"
#include "session/base/user.h"
#include "admin/users/login_steps.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {

// Users: 1 the administrator (password "root"), 2 sara ("pw-sara", active, level 1),
// 3 omar ("pw-omar", inactive), 4 huda (supervisor holding privilege 3; "pw-huda"),
// 5 zaid (super user but no supervisor, holding every privilege; "pw-zaid").
class UsersDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBranchSessionPart();
    RegisterUsersSessionParts();
    SessionDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(
        "insert into comp_branchs (br_id, br_fatherid, br_name) values (0,-1,'main'), (2,0,'north');");
  }
  void SetUp() override {
    RawSql(CompanyDb()).Exec(
        "delete from user_permissions; delete from supervisor_users; delete from permission_details;"
        "insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Is_Active,Super_User,per_level,"
        "Permision,user_IsSupervisor) values"
        " (1,'Admin','admin',md5('root'),'Y','Y',0,'','N'),"
        " (2,'Sara','sara',upper(md5('pw-sara')),'Y','N',1,'1101,7:0011','N'),"
        " (3,'Omar','omar',upper(md5('pw-omar')),'N','N',0,'','N'),"
        " (4,'Huda','huda',upper(md5('pw-huda')),'Y','N',2,'001','Y'),"
        " (5,'Zaid','zaid',upper(md5('pw-zaid')),'Y','Y',0,'11111','N')");
  }
  static std::string Digest(const std::string& pwd) {
    std::string p = pwd;
    return TDC_user::CorrectPWd(p);
  }
};

}  // namespace quenda::test
