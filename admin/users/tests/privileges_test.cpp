#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/privilege_texts.h"
#include "admin/users/user_admin.h"
#include "admin/users/tests/users_fixture.h"

namespace quenda {
namespace {

TEST(PrivilegeText, ParsesPerApplicationAndWritesBack) {
  TUserPermissions p;
  p.Load_Permission("1101,7:0011,x:101");
  ASSERT_EQ(p.Permissions.size(), 3u);
  EXPECT_EQ(p.BitsOf(7), "0011");
  EXPECT_EQ(p.BitsOf(0), "101");  // "x" is no integer: application 0, and the last record wins
  EXPECT_EQ(p.BitsOf(5), "");
  p.Load_Permission("7:01,11");
  EXPECT_EQ(p.Get_Permission(), "11,7:01");  // application 0 first, unprefixed
  // Empty parts are elements too: every element of application 0 survives the round trip.
  for (const char* text : {"1101,,7:0011", "1,01,7:1"}) {
    p.Load_Permission(text);
    EXPECT_EQ(p.Get_Permission(), text);
  }
  EXPECT_EQ(p.BitsOf(0), "01");
  p.Load_Permission("  ");
  EXPECT_TRUE(p.Permissions.empty());
}

TEST(PrivilegeText, WideningForANewPrivilege) {
  const std::pair<const char*, const char*> cases[] = {
      {"11", "11001"}, {"111", "11101"}, {"1111", "11111"}, {"111101", "111111"}, {"", "00001"}};
  for (const auto& [before, after] : cases) EXPECT_EQ(WidenedPermission(before, 5), after) << before;
}

TEST(PrivilegeText, SettingSinglePrivileges) {
  std::string text = "10,3:0";
  UpdatePrivilageVal(text, 3, {4, 1}, {true, true}, {});
  EXPECT_EQ(text, "10,3:1001");
  UpdatePrivilageVal(text, 0, {5}, {}, {1});  // copy of privilege 1
  EXPECT_EQ(text, "10001,3:1001");
  UpdatePrivilageVal(text, 9, {1}, {false}, {});
  EXPECT_EQ(text, "10001,3:1001");  // application 9 has no record
}

class PrivilegesTest : public test::UsersDbTest {
 protected:
  TBC_user& User(int id) {
    session_->user().SetUserInfo(id);
    return session_->user();
  }
  // The value of an SQL column over one document line of the given type.
  std::string Eval(const std::string& column, int io, const char* returns, int level) {
    return session_->Connection()
        .RunSelect("select " + column + " from (select " + std::to_string(io) + " as BType_iO,'" + returns +
                   "' as WorkasResturn," + std::to_string(level) +
                   " as per_level,7.5 as costprice,2 as Amount,1 as Ut_Equal) bill_type")
        .ToString();
  }
  std::string Cost(const TBC_user& u) {
    return u.CorrectCostPricePrivilage(false, false, true, "bill_type.BType_iO", "bill_type.WorkasResturn",
                                       "bill_type.per_level", "bill_type.costprice", false, "bill_type.Amount",
                                       "bill_type.Ut_Equal", false);
  }
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(PrivilegesTest, ChecksByApplicationAndAdministratorAlwaysPasses) {
  const TBC_user& sara = User(2);
  EXPECT_TRUE(sara.Check_privileges(1));
  EXPECT_FALSE(sara.Check_privileges(3));
  EXPECT_TRUE(sara.Check_privileges(4));
  EXPECT_FALSE(sara.Check_privileges(5));  // beyond the string
  EXPECT_TRUE(sara.Check_privileges(3, false, 7));
  EXPECT_FALSE(sara.Check_privileges(1, false, 9));
  // Headless, the denial message raises inside the session; the answer stays false.
  EXPECT_FALSE(sara.Check_privileges(3, true));
  EXPECT_TRUE(User(1).Check_privileges(999, false, 9));
}

TEST_F(PrivilegesTest, ClearedUserHasFullRights) {
  TBC_user u(*session_);
  EXPECT_EQ(u.UserID, 0);
  EXPECT_EQ(u.Permision.size(), 20001u);
  EXPECT_TRUE(u.Check_privileges(20001));
  u.Permision = "0101";
  u.Clear();
  EXPECT_EQ(u.Permision, "1111");
}

TEST_F(PrivilegesTest, ClearedEditorUserHoldsEveryDocumentTypeRight) {
  session_->Connection().execute_script(
      "delete from bill_type; insert into bill_type (BType_ID, BType_Name) values (5,'sale');"
      "insert into permission_details (user_id, per_type, per_type_det, permission) values (2,1,5,'0')");
  TEditedUser u(*session_, true);
  EXPECT_FALSE(u.Permission_detailsoperations.empty());
  u.SetUserInfo(2);
  ASSERT_NE(u.Permission_details().GetItemByType(1, 5), nullptr);
  EXPECT_FALSE(u.Permission_details().GetItemByType(1, 5)->GetPerVal(4));
  u.Clear();
  EXPECT_TRUE(u.Permission_details().GetItemByType(1, 5)->GetPerVal(4));
  EXPECT_EQ(u.Permission_details().GetItemByType(1, 5)->permission, std::string(100, '1'));
  EXPECT_TRUE(u.Permission_detailsoperations.empty());
  EXPECT_EQ(u.Permision, "1111,7:1111");
  EXPECT_TRUE(u.Check_privileges(3));
}

TEST_F(PrivilegesTest, SupervisorOverrideAsksUntilASupervisorAnswers) {
  const TBC_user& sara = User(2);
  std::vector<std::string> answers = {"wrong", "pw-huda"};
  size_t asked = 0;
  TInputDialoge ask = [&](const std::string&, const std::string&, char c) {
    EXPECT_EQ(c, '*');
    return asked < answers.size() ? answers[asked++] : std::string();
  };
  int sup = 0;
  EXPECT_TRUE(sara.Check_PrivilegesWithSupervisorCheck(3, 0, true, ask, sup));
  EXPECT_EQ(sup, 4);
  EXPECT_EQ(asked, 2u);
  // Huda holds privilege 3 only; for 5 every answer fails until the empty one.
  asked = 0;
  EXPECT_FALSE(sara.Check_PrivilegesWithSupervisorCheck(5, 0, true, ask, sup));
  EXPECT_EQ(asked, 2u);
  EXPECT_FALSE(sara.Check_PrivilegesWithSupervisorCheck(3, 0, true, {}, sup));
  EXPECT_FALSE(sara.Check_PrivilegesWithSupervisorCheck(3, 0, false, ask, sup));
  EXPECT_FALSE(sara.CheckSuperVisor(Digest("pw-huda"), 3, 0));  // a digest is no password
  // Only users marked supervisor approve: the super-user flag and full rights are not enough.
  EXPECT_FALSE(sara.CheckSuperVisor("pw-zaid", 3, 0));
  EXPECT_TRUE(sara.CheckSuperVisor("root", 3, 0));  // the administrator holds every privilege
}

TEST_F(PrivilegesTest, PriceAndCostShowOnlyWithinLevelAndKind) {
  const TBC_user& sara = User(2);  // level 1, no privilege 448
  EXPECT_EQ(Eval(Cost(sara), -1, "N", 1), "7.5");
  EXPECT_EQ(Eval(Cost(sara), 1, "Y", 0), "7.5");
  EXPECT_EQ(Eval(Cost(sara), 1, "N", 0), "0");  // a buy-side type that is no return
  EXPECT_EQ(Eval(Cost(sara), -1, "N", 2), "0");  // above the user's level
  // The row total of a line whose type is a buy-side type that is no return: price 3, amount 2.
  session_->Connection().execute_script("drop table if exists price_probe; create table price_probe (BType_iO int,"
                                        " WorkasResturn char(1), per_level int, Price double, Amount double,"
                                        " Ut_Equal double); insert into price_probe values (1,'N',0,3,2,1)");
  auto row_total = [&](const TBC_user& u) {
    const std::string column =
        u.CorrectPricePrivilage(true, false, false, false, true, "bill_type.Ut_Equal", "bill_type", "bill_type");
    return session_->Connection().RunSelect("select " + column + " from price_probe as bill_type").ToString();
  };
  EXPECT_EQ(row_total(sara), "0");
  session_->Connection().execute_script("update user_permissions set Permision=concat(repeat('0',447),'1')"
                                        " where User_Permissions_ID=2");
  const TBC_user& seeing = User(2);
  EXPECT_EQ(Eval(Cost(seeing), 1, "N", 0), "7.5");
  EXPECT_EQ(Eval(Cost(seeing), 1, "N", 2), "0");  // the level still hides it
  EXPECT_EQ(row_total(seeing), "6");
}

TEST_F(PrivilegesTest, DocumentTypeBitsAndAllowedTypes) {
  session_->Connection().execute_script(
      "delete from bill_type; insert into bill_type (BType_ID, BType_Name) values (5,'sale'),(6,'buy'),(7,'ret');"
      "insert into permission_details (user_id, per_type, per_type_det, permission) values"
      " (2,1,6,'0111111111'),(2,1,7,'1000000000')");
  const TBC_user& sara = User(2);
  EXPECT_EQ(sara.UserTypePer.UserBillPer, "\"5\",\"7\"");  // no row: allowed; bit 1 '0': not
  EXPECT_FALSE(sara.Check_user_privileges_spec(1, 5, 1));   // no row: no rights
  EXPECT_TRUE(sara.Check_user_privileges_spec(1, 6, 10));
  EXPECT_FALSE(sara.Check_user_privileges_spec(1, 6, 11));  // beyond the stored bits
  EXPECT_TRUE(User(1).Check_user_privileges_spec(1, 5, 1));
}

TEST_F(PrivilegesTest, WideningRewritesUsersAndTemplates) {
  Tconnection& c = session_->Connection();
  c.execute_script("update user_permissions set Permision='11' where User_Permissions_ID=3;"
                   "delete from user_pertemplate; insert into user_pertemplate (template_ID, Permision) values"
                   " (1,'1111'),(2,'111101')");
  UpdateAllUserPerm(c, 5, true);
  EXPECT_EQ(c.RunSelect("select Permision from user_permissions where User_Permissions_ID=3").ToString(), "11001");
  EXPECT_EQ(c.RunSelect("select Permision from user_permissions where User_Permissions_ID=2").ToString(),
            "1101,7:0011");  // long enough already: left alone
  EXPECT_EQ(c.RunSelect("select group_concat(Permision order by template_ID) from user_pertemplate").ToString(),
            "11111,111101");
}

}  // namespace
}  // namespace quenda
