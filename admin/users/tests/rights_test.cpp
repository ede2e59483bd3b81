/*
 * Checks how rights grow when a new account or document type appears, and how the catalogues of
 * operations and privileges are listed and named. The growth tests log in as sara, because the
 * helpers treat the session's user as the one who created the item, then read the stored columns
 * back with SQL to see which users changed. The catalogue tests need no login and work from rows
 * they insert themselves.
 */
#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/users/operation_catalogue.h"
#include "admin/users/privilege_catalogue.h"
#include "admin/users/rights_growth.h"
#include "admin/users/user_json.h"
#include "admin/users/tests/users_fixture.h"

namespace quenda {
namespace {

class RightsTest : public test::UsersDbTest {
 protected:
  // Reads the stored value and not the loaded user object, so a test can tell a change in the
  // database from one in memory.
  std::string Column(const char* column, int id) {
    return session_->Connection()
        .RunSelect(std::string("select ") + column + " from user_permissions where User_Permissions_ID=" +
                   std::to_string(id))
        .ToString();
  }
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(RightsTest, NewAccountEntersListsThatHoldParentAndAllSiblings) {
  Tconnection& c = session_->Connection();
  c.execute_script("delete from acc_account; insert into acc_account (Acc_Id, Acc_FatherAcc, acc_uuid) values"
                   " (10,0,uuid()),(11,10,uuid()),(12,10,uuid()),(13,10,uuid());"
                   "update user_permissions set Perm_AccCard='10,11,12' where User_Permissions_ID=3;"  // all siblings
                   "update user_permissions set Perm_AccCard='10,11' where User_Permissions_ID=4;"     // 12 missing
                   "update user_permissions set Perm_AccCard='50' where User_Permissions_ID=2");       // acting user
  ASSERT_TRUE(session_->authenticate("sara", "pw-sara", 0));
  // Account 13 is already in the table as a child of 10 when this runs. User 3's list holds the
  // parent 10 and the other children 11 and 12, so 13 is appended; user 4 lacks 12 and stays as it
  // was. Acting user 2 gets 13 although the list holds only 50.
  AddIdToAdvancedPrivilage(session_->user(), 2, 13, 10);
  EXPECT_EQ(Column("Perm_AccCard", 3), "10,11,12,13");
  EXPECT_EQ(Column("Perm_AccCard", 4), "10,11");
  EXPECT_EQ(Column("Perm_AccCard", 2), "50,13");
  EXPECT_EQ(session_->user().Perm_AccCard, "50,13");  // reloaded
  EXPECT_EQ(Column("Perm_AccCard", 1), "");           // unrestricted stays unrestricted
}

TEST_F(RightsTest, WithoutAnyRowLevelListNothingChanges) {
  ASSERT_TRUE(session_->authenticate("sara", "pw-sara", 0));
  // An empty list means no restriction, so writing 7 into it would cut the user down to that
  // single item.
  AddIdToAdvancedPrivilage(session_->user(), 3, 7, 0);
  EXPECT_EQ(Column("Perm_CcCard", 2), "");
}

TEST_F(RightsTest, NewDocumentTypeGivesTheCreatorEveryOperation) {
  // User 4 gets a row for the new type beforehand; the user list at the end holds only 2, so the
  // call must also clear rows already stored for that type.
  session_->Connection().execute_script(
      "insert into permission_details (user_id, per_type, per_type_det, permission) values (4,1,8,'0')");
  ASSERT_TRUE(session_->authenticate("sara", "pw-sara", 0));
  AddIdToPermission_details(session_->user(), 1, 8);
  EXPECT_TRUE(session_->user().Check_user_privileges_spec(1, 8, 100));
  EXPECT_EQ(session_->Connection()
                .RunSelect("select group_concat(user_id) from permission_details where per_type=1 and per_type_det=8")
                .ToString(),
            "2");
}

TEST_F(RightsTest, OperationCatalogueFlagsAndCaptions) {
  session_->Options().EnableBillDbDiscount = false;
  const auto ops = LoadPermission_detailsTypesoperations(*session_);
  int hidden = 0, readonly = 0, bills = 0;
  for (const auto& op : ops) {
    // The flags add up as 0 or 1, so each total is a count of entries.
    hidden += op.hidden;
    readonly += op.readonly;
    bills += op.per_type == 1;
    if (op.per_type == 1 && op.index == 24) {
      EXPECT_TRUE(op.hidden);
    }
  }
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(readonly, 0);  // no taxes defined
  EXPECT_EQ(bills, 33);
  EXPECT_EQ(ops.front().per_type, 1);
  EXPECT_EQ(ops.back().per_type, 7);
  EXPECT_EQ(GetPrivilegeTypeName(1, 27), "[term 8286] [term 5004]");
  EXPECT_EQ(GetPrivilegeTypeName(6, 3), "");
}

TEST_F(RightsTest, PrivilegeTreeAndFullNames) {
  // The sort numbers cut across the tree: Edit (1) comes before its own parent Bills (2). Hidden
  // has record type 2 and must not be listed. Names are looked up by privilege_no, so 6 finds the
  // row with id 3, and the full name climbs the parent ids 2 and 1.
  session_->Connection().execute_script(
      "delete from user_privileges; insert into user_privileges (privilege_id, privilege_parent_Id, privilege_no,"
      " privilege_name, record_type, privilege_sort) values (1,0,0,'Bills',0,2),(2,1,5,'Edit',1,1),"
      "(3,2,6,'Price',1,3),(4,0,7,'Hidden',2,4)");
  auto q = session_->Connection().CreateQuery();
  BuildPerQry(App_PermissionsRec{7, 0, "user_privileges"}, *q);
  std::string order;
  for (q->First(); !q->Eof(); q->Next()) order += q->FieldByName("privilege_name").AsString() + ";";
  EXPECT_EQ(order, "Edit;Bills;Price;");
  EXPECT_EQ(GetPrivilegeName(*session_, 6, false), "Price");
  EXPECT_EQ(GetPrivilegeName(*session_, 6, true), "Bills => Edit => Price");
  // A table name cannot be bound as a query parameter, so one with characters such as a backtick
  // has to be refused with an exception.
  EXPECT_THROW(BuildPerQry(App_PermissionsRec{1, 5, "x`; drop table y"}, *q), std::invalid_argument);
}

}  // namespace
}  // namespace quenda
