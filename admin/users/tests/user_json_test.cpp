/*
 * Checks both directions of the user's JSON form against user 2 of the fixture. One test loads the
 * stored row and writes it out, the other reads client JSON into a loaded user and then examines
 * the object. Nothing is saved, so the second test's later steps build on what its earlier reads
 * left in the same object.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "session/base/session.h"
#include "admin/users/user_admin.h"
#include "admin/users/user_json.h"
#include "admin/users/tests/users_fixture.h"

namespace quenda {
namespace {

namespace bj = boost::json;

class UserJsonTest : public test::UsersDbTest {
 protected:
  // The base set-up must run first: it refills the user table, and the update below needs row 2 to
  // exist.
  void SetUp() override {
    UsersDbTest::SetUp();
    session_->Connection().execute_script(
        "delete from user_privileges; insert into user_privileges (privilege_no) values (1),(2),(3),(4);"
        "update user_permissions set workingdays='1010000', workingstime='08:30:00', user_brid=2"
        " where User_Permissions_ID=2; insert into supervisor_users values (null,4,2);"
        "delete from bill_type; insert into bill_type (BType_ID, BType_Name) values (5,'sale')");
  }
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(UserJsonTest, WritesTheEditorsKeys) {
  TEditedUser sara(*session_, true);
  sara.SetUserInfo(2);
  bj::object o;
  AsQuendaJson(sara, o);
  EXPECT_EQ(o["Permission0"], "1,2,4");
  EXPECT_EQ(o["Permission7"], "3,4");
  // Day numbers are the places of the ones: '1010000' has them at 1 and 3.
  EXPECT_EQ(o["workingdays"], "1,3");
  EXPECT_EQ(o["workingstime"], "'08:30:00'");
  EXPECT_EQ(o["Is_Active"], 1);
  EXPECT_EQ(o["IsAdmin"], false);
  EXPECT_EQ(o["Password"], Digest("pw-sara").c_str());
  EXPECT_EQ(o["SuperVisors"], (bj::array{bj::object{{"id", 4}, {"name", "Huda"}}}));
  EXPECT_EQ(o["user_brid"].as_object()["id"], 2);
  ASSERT_EQ(o["BillType"].as_array().size(), 1u);
  EXPECT_EQ(o["BillType"].as_array()[0].as_object()["rowvalue"], 5);
}

TEST_F(UserJsonTest, ReadsBackWhatAClientSends) {
  TEditedUser u(*session_, true);
  u.SetUserInfo(2);
  const bj::object in = bj::parse(R"({"Permission0":"2,3","workingdays":"1,3","workingstime":"07:15:00",
      "user_brid":0,"Name":"Sara B","Password":"","SuperVisors":[1],
      "BillType":[{"rowvalue":5,"matrix":"10"},{"rowvalue":99,"matrix":"1"}]})")
                              .as_object();
  // Every day is set beforehand, so the expected '1010000' proves that reading replaces the days
  // instead of adding to them.
  u.workingdays = "1111111";
  FromQuendaJson(u, in);
  EXPECT_EQ(u.Permision, "0110");  // application 7 is not among the company's applications
  EXPECT_EQ(u.workingdays, "1010000");
  EXPECT_EQ(u.Name, "Sara B");
  EXPECT_EQ(u.user_brid, 0);
  EXPECT_EQ(u.Password, Digest("pw-sara"));  // an empty password keeps the stored one
  EXPECT_EQ(u.SuperVisors, (IntArray{1}));
  EXPECT_EQ(u.Permission_details().GetItemByType(1, 5)->permission, "10");
  bj::object out;
  AsQuendaJson(u, out);
  EXPECT_EQ(out["workingstime"], "'07:15:00'");

  // An empty object treats the two fields differently: rights without a key are kept, while
  // missing days clear the whole week.
  FromQuendaJson(u, bj::object{});
  EXPECT_EQ(u.Permision, "0110");  // no key for application 0: the privileges held stay
  EXPECT_EQ(u.workingdays, "0000000");

  // A supervisor's id read as an integer, as every id is: a text "4" is user 4, not none.
  FromQuendaJson(u, bj::parse(R"({"SuperVisors":["4",1]})").as_object());
  EXPECT_EQ(u.SuperVisors, (IntArray{4, 1}));
}

}  // namespace
}  // namespace quenda
