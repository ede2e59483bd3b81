/*
 * Checks the description of the user editing form, which GetControls returns as JSON, and the
 * queries that fill its trees of rights. Form turns the JSON into a map from category to control
 * names, so the tests can ask which categories are there. Whether branches appear depends on the
 * session, so the same calls give different results before and after a login.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"
#include "admin/users/user_form.h"
#include "admin/users/tests/users_fixture.h"

namespace quenda {
namespace {

namespace bj = boost::json;

class UserFormTest : public test::UsersDbTest {
 protected:
  void SetUp() override {
    UsersDbTest::SetUp();
    // Account 12 has type 1, the kind that the account tree must leave out. The two privileges, a
    // parent and its child, end up behind the single control Permission0.
    session_->Connection().execute_script(
        "delete from acc_account; insert into acc_account (Acc_Id, Acc_Code, Acc_Name, Acc_FatherAcc, Acc_Type,"
        " acc_uuid) values (10,'1','assets',0,0,uuid()),(11,'11','cash',10,0,uuid()),(12,'12','closing',10,1,uuid());"
        "delete from user_privileges; insert into user_privileges (privilege_id, privilege_parent_Id, privilege_no,"
        " privilege_name, record_type) values (1,0,1,'Bills',0),(2,1,2,'Edit',1)");
  }
  // Category name -> the control names it holds.
  std::map<std::string, std::vector<std::string>> Form() {
    std::map<std::string, std::vector<std::string>> form;
    const bj::value v = bj::parse(GetControls(*session_));
    for (const auto& cat : v.at("cat").as_array()) {
      // Indexing creates the entry even when a category has no controls, so counting a name tells
      // whether the category is present.
      auto& names = form[bj::value_to<std::string>(cat.at("catname"))];
      for (const auto& c : cat.at("controls").as_array())
        names.push_back(bj::value_to<std::string>(c.at("realcontrolname")));
    }
    return form;
  }
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(UserFormTest, BranchTreeOnlyWhileTheCompanyShowsBranches) {
  auto before = Form();
  EXPECT_EQ(before.count("AdvancedpermissionsBranches"), 0u);
  for (const char* cat : {"maininfo", "logininfo", "AdvancedpermissionsAccounts", "Advancedpermissionscc",
                          "Advancedpermissionsstorage", "Advancedpermissionsclasses", "Permissions"})
    EXPECT_EQ(before.count(cat), 1u) << cat;
  EXPECT_EQ(before["Permissions"], std::vector<std::string>{"Permission0"});
  ASSERT_TRUE(session_->authenticate("admin", "root", 2));  // the company has branch 2
  EXPECT_EQ(Form().count("AdvancedpermissionsBranches"), 1u);
}

TEST_F(UserFormTest, TreesCarryIdsAndParents) {
  auto q = session_->Connection().CreateQuery();
  // The number picks the tree, here the accounts; each caption is the code and the name joined by
  // a dash, as in 1-assets.
  ASSERT_TRUE(GetCardPrivilegeQry(*session_, 20, *q));
  std::string rows;
  for (q->First(); !q->Eof(); q->Next())
    rows += q->FieldByName("Acc_Id").AsString() + ":" + q->FieldByName("acnc").AsString() + ";";
  EXPECT_EQ(rows, "10:1-assets;11:11-cash;");  // type-1 accounts are left out
  // The query still holds the account SQL from above, so a refusal must also empty it, or the
  // caller could run the wrong tree.
  EXPECT_FALSE(GetCardPrivilegeQry(*session_, 477, *q));  // no branches shown before a login
  EXPECT_TRUE(q->SQL().Text().empty());
  EXPECT_FALSE(GetCardPrivilegeQry(*session_, 9, *q));
}

}  // namespace
}  // namespace quenda
