// Grid rights kept in the grid's general values: who is granted what, the dialog that edits them
// and the user and group picker.
#include <gtest/gtest.h>

#include "core/types/account_exception.h"
#include "grid/control/selection.h"
#include "grid/save/privileges.h"
#include "grid/save/tests/save_fixture.h"

namespace quenda::test {
namespace {

// Every test starts with the groups Sales (10) and Store (20), the administrator 1, Sara (2) in
// Sales, Omar (3) in Store and Lina (4) in no group.
class PrivilegesTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    GridUserList().AddGroup(10, "Sales", "");
    GridUserList().AddGroup(20, "Store", "");
    GridUserList().AddUser(1, "admin", "", 0, true);
    GridUserList().AddUser(2, "Sara", "desk", 10, false);
    GridUserList().AddUser(3, "Omar", "", 20, false);
    GridUserList().AddUser(4, "Lina", "", 0, false);
  }
  // The global list outlives a test, and one test denies a right in it, so it is replaced by an
  // empty default list before the base class cleans up.
  void TearDown() override {
    GlobalGridPrivilages() = TMGUsersSubPrivilagesList(nullptr, "UsersPrivilagesList",
                                                       TMGUsersSubPrivilagesList::ltDefualt);
    StorageTest::TearDown();
  }
  // Stores a scope's rights as the dialog does.
  void Store(TMarluxStringGrid& g, TMG_UserObject* scope, const std::string& right, bool allow) {
    using L = TMGUsersSubPrivilagesList;
    // The type of the list has to agree with the scope given to SaveList: no scope means the
    // defaults, otherwise the object itself tells a group from a user.
    L list(&g, "UsersPrivilagesList", !scope ? L::ltDefualt : scope->IsGroup ? L::ltGroup : L::ltUser);
    // The full set of rights is created first, so that the one named here exists when its status
    // is set.
    list.CreateDefualtPrivilages();
    list.SetPrivilageStatus(right, allow);
    list.SaveList(scope);
  }
  // Whether `user` may: asked on a fresh grid, as a new window would.
  bool Granted(int user, const std::string& right) {
    // The user stays switched after the call; a test that needs the administrator afterwards has
    // to set the user again.
    GridClassSaveOptions().UserID = user;
    TFormGrid g;
    return g->UsersPrivilagesList->GetPrivilageStatus(right);
  }
};

TEST_F(PrivilegesTest, AGroupThatAllowsBeatsTheDefaultDeny) {
  {
    TFormGrid g;
    Store(*g, nullptr, "Copy", false);
    Store(*g, GridUserList().GetGroup(10), "Copy", true);
  }
  // The rights of the default scope are stored under the name of the list with the suffix _Def.
  EXPECT_NE(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='UsersPrivilagesList_Def'"), "");
  EXPECT_TRUE(Granted(2, "Copy"));    // Sales
  EXPECT_FALSE(Granted(3, "Copy"));   // Store: the default decides
  EXPECT_TRUE(Granted(3, "Share"));   // nothing stored: granted
  EXPECT_TRUE(Granted(1, "Copy"));    // the administrator
}

TEST_F(PrivilegesTest, NamesNoListKnowsAreGrantedUnknownUsersGetTheDefaults) {
  {
    TFormGrid g;
    Store(*g, nullptr, "Copy", false);
    TMG_UserObject stranger;
    // This user is never added to the user list, so his rights are stored under an ID that the
    // list does not know.
    stranger.ID = 77;
    Store(*g, &stranger, "Copy", true);  // a list of a user the company no longer has
  }
  EXPECT_TRUE(Granted(2, "NoSuchRight"));
  // His own stored list allows Copy, but it is not consulted for an unknown user; the default deny
  // decides, as it does for user 0.
  EXPECT_FALSE(Granted(77, "Copy"));
  EXPECT_FALSE(Granted(0, "Copy"));
  EXPECT_TRUE(Granted(77, "Share"));
  // The administrator is granted what every list denies.
  GlobalGridPrivilages().CreateDefualtPrivilages();
  // The change is made in memory only and not saved, yet the grids created below follow it.
  GlobalGridPrivilages().SetPrivilageStatus("Share", false);
  EXPECT_FALSE(Granted(4, "Share"));
  EXPECT_TRUE(Granted(1, "Share"));
}

TEST_F(PrivilegesTest, ADeniedCopyCopiesNothing) {
  {
    TFormGrid g;
    Store(*g, nullptr, "Copy", false);
  }
  // Lina belongs to no group and has no list of her own, so the default deny applies to her.
  GridClassSaveOptions().UserID = 4;
  TFormGrid g;
  g->SetRowCount(3);
  // A filled cell is made current, so that an empty result comes from the denied right and not
  // from an empty selection.
  g->SetCells(1, 1, "x");
  g->SetCol(1);
  g->SetRow(1);
  g->SelectionList().CopyToClipboard(false, false);
  EXPECT_EQ(g->CopySelectionList().Count(), 0);
}

TEST_F(PrivilegesTest, TheDialogEditsAScopeAndRemovingAUserEmptiesHisValues) {
  TFormGrid g;
  // Starting without columns makes the number of column rows in the dialog predictable.
  g->SetColCount(0);
  g->AddRowNumCell();
  g->AddCol("price", "Price", 100, dtFloat, false, false);
  g->AddCol("secret", "Secret", 100, dtFloat, false, true);
  // The dialog can be created only by an administrator.
  GridClassSaveOptions().UserID = 1;
  {
    TMGPrivilegesDialog dialog(*g);
    EXPECT_EQ(dialog.HeaderText(), "كل المستخدمين");
    // The rights are addressed by position from here on, so index 2 has to be Copy.
    ASSERT_EQ(dialog.PrivilageRows().size(), 9u);
    EXPECT_EQ(dialog.PrivilageRows()[2].Name, "Copy");
    ASSERT_EQ(dialog.ColumnRows().size(), 1u);  // hidden and unnamed columns are not offered
    dialog.SelectScope(GridUserList().GetUser(3), true);
    EXPECT_EQ(dialog.HeaderText(), "المستخدم: Omar");
    // The three boxes exclude each other: setting Deny clears Allow and Parent.
    dialog.SetPrivilageBox(2, TMGPrivilegesDialog::bxDeny, true);
    const auto& copy = dialog.PrivilageRows()[2];
    EXPECT_TRUE(copy.Deny && !copy.Allow && !copy.Parent);
    dialog.SetPrivilageBox(2, TMGPrivilegesDialog::bxDeny, false);  // none left: Parent again
    EXPECT_TRUE(dialog.PrivilageRows()[2].Parent);
    dialog.SetPrivilageBox(2, TMGPrivilegesDialog::bxDeny, true);
    // Column rights are a second list with rows of its own, where index 0 is "price".
    dialog.SetColumnBox(0, TMGPrivilegesDialog::bxDeny, true);
    EXPECT_FALSE(dialog.ColumnRows()[0].Allow);
    TGridPopupMenu menu = dialog.UserMenu();
    ASSERT_EQ(menu.Items.size(), 3u);  // all users, Omar, the picker
    EXPECT_TRUE(menu.Items[1]->Checked);
    // Closing stores both the rights and the column rights of the chosen scope.
    dialog.Close();
  }
  EXPECT_FALSE(Granted(3, "Copy"));
  EXPECT_NE(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='ColsPrivilagesList_User_3'"), "");
  // The users with rights of their own are listed in a separate value, which now has to contain
  // Omar's ID.
  EXPECT_NE(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='UsersPrivilagesActiveUsers'")
                .find("[3]"),
            std::string::npos);
  // Granted left user 3 as the current one, and he may not open the dialog.
  GridClassSaveOptions().UserID = 1;
  {
    TMGPrivilegesDialog dialog(*g);
    dialog.SelectScope(GridUserList().GetUser(3), true);
    // Deleting returns the dialog to the scope of all users, for which CurrUser is null.
    dialog.DeleteCurrentScope();
    EXPECT_EQ(dialog.CurrUser(), nullptr);
  }
  // The cached storages are dropped, so the later reads have to come from the table.
  FreeGridStorages();
  EXPECT_EQ(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='UsersPrivilagesList_User_3'"), "");
  EXPECT_NE(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='UsersPrivilagesActiveUsers'")
                .find("\"ActiveUsers\":[]"),
            std::string::npos);
  // Omar's list is empty, and neither his group nor the default scope has one here, so nothing
  // denies the right any more.
  EXPECT_TRUE(Granted(3, "Copy"));
}

TEST_F(PrivilegesTest, AScopeIsStoredWithItsColumnRightsOrNotAtAll) {
  TFormGrid g;
  g->SetColCount(0);
  g->AddRowNumCell();
  g->AddCol("price", "Price", 100, dtFloat, false, false);
  GridClassSaveOptions().UserID = 1;
  // The trigger refuses just the insert of the column rights, so storing the scope fails after its
  // other parts may have been written.
  RawSql(Company()).Exec("create trigger cols_fail before insert on TMarluxStringGrid_Options for each row begin "
                         "if new.KeyName = 'ColsPrivilagesList_User_3' then "
                         "signal sqlstate '45000' set message_text = 'no columns'; end if; end");
  TMGPrivilegesDialog dialog(*g);
  dialog.SelectScope(GridUserList().GetUser(3), true);
  dialog.SetPrivilageBox(2, TMGPrivilegesDialog::bxDeny, true);
  dialog.SetColumnBox(0, TMGPrivilegesDialog::bxDeny, true);
  EXPECT_ANY_THROW(dialog.Close());
  RawSql(Company()).Exec("drop trigger cols_fail");
  // The backslashes make the underscores literal, since a bare one matches any character in LIKE.
  // A count of 0 shows that the rights list did not stay behind alone.
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options where KeyName like '%\\_User\\_3'"), "0");
  // The failed attempt must leave the edits in the dialog marked as unsaved, so that closing it
  // again stores both lists.
  dialog.Close();
  EXPECT_NE(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='UsersPrivilagesList_User_3'"), "");
  EXPECT_NE(Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName='ColsPrivilagesList_User_3'"), "");
}

TEST_F(PrivilegesTest, ADeniedColumnIsHiddenFromAllButTheAdministrator) {
  // Both the saving and the reading grids are built alike, because a column right finds its column
  // by name.
  auto make = [](TFormGrid& g) {
    g->SetColCount(0);
    g->AddRowNumCell();
    g->AddCol("price", "Price", 100, dtFloat, false, false);
    g->AddCol("cost", "Cost", 100, dtFloat, false, false);
  };
  {
    TFormGrid g;
    make(g);
    TMGUsersSubPrivilagesList cols(g.grid.get(), "ColsPrivilagesList", TMGUsersSubPrivilagesList::ltDefualt);
    // Only "cost" gets an entry; "price" has none and therefore stays visible.
    cols.CreatePrivilage("cost", "Cost")->Status = ussDecline;
    cols.SaveList(nullptr);
  }
  for (int user : {4, 1}) {
    GridClassSaveOptions().UserID = user;
    TFormGrid g;
    make(g);
    // The rights are applied to the columns that exist at this moment, so the grid has to be built
    // first.
    ApplyColumnsPrivileges(*g);
    // Expected is hidden for user 4 and visible for user 1.
    EXPECT_EQ(g->ColByName("cost")->Hidden(), user != 1) << user;
    EXPECT_FALSE(g->ColByName("price")->Hidden());
  }
}

TEST_F(PrivilegesTest, OnlyAnAdministratorOpensTheDialog) {
  TFormGrid g;
  for (int user : {2, 0, 77}) {  // a user, nobody, a user the company does not have
    GridClassSaveOptions().UserID = user;
    try {
      TMGPrivilegesDialog dialog(*g);
      ADD_FAILURE() << user;
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), 1403) << user;
    }
  }
  // The refused attempts must not have written anything.
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "0");
  GridClassSaveOptions().UserID = 1;
  // The braces matter: with parentheses the statement would declare a pointer named g instead of
  // creating a dialog.
  EXPECT_NO_THROW(TMGPrivilegesDialog{*g});
}

TEST_F(PrivilegesTest, ThePickerListsGroupsWithTheirUsersAndTellsWhatWasChosen) {
  TMGSelectUsers picker(true);
  std::vector<std::string> names;
  for (const auto& r : picker.Rows()) names.push_back(r.Name);
  // All users come first, then each group followed by its members, then the users without a group.
  // The positions 0 to 6 in this list are what Choose and Filter work with.
  EXPECT_EQ(names, (std::vector<std::string>{"كل المستخدمين", "Sales", "Sara", "Store", "Omar", "admin", "Lina"}));
  int id = 0;
  bool group = true;
  std::string name;
  // The row for all users is reported as ID -1 and not as a group; group starts as true so that
  // the change is visible.
  ASSERT_TRUE(picker.Choose(0, id, group, name));
  EXPECT_EQ(id, -1);
  EXPECT_FALSE(group);
  ASSERT_TRUE(picker.Choose(3, id, group, name));
  EXPECT_EQ(id, 20);
  EXPECT_TRUE(group);
  ASSERT_TRUE(picker.Choose(2, id, group, name));
  EXPECT_EQ(id, 2);
  EXPECT_FALSE(group);
  // The search ignores case and returns row positions: 1 is Sales and 2 is Sara.
  EXPECT_EQ(picker.Filter("sa"), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace quenda::test
