// The grid rights dialog and its picker, driven through their widgets over a grid with a layout
// storage: what the boxes show, which scope is edited and what closing stores.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "grid/control/forms/tests/english_session.h"
#include "grid/frames/dialogs/privileges_dialog.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"
#include "grid/save/privileges.h"
#include "grid/save/tests/save_fixture.h"

namespace quenda::test {
namespace {

// Each test starts with the same users: administrator 1, Sara (2) in the Sales group and Lina (4).
// The grid has a row-number column and two data columns, price and cost. Users, options and grid
// are set up on top of the storage of StorageTest, which is therefore set up before them and torn
// down after them.
class PrivilegesDialogTest : public StorageTest {
 protected:
  void SetUp() override {
    DialogsApp();
    StorageTest::SetUp();
    GridUserList().AddGroup(10, "Sales", "");
    GridUserList().AddUser(1, "admin", "", 0, true);
    GridUserList().AddUser(2, "Sara", "desk", 10, false);
    GridUserList().AddUser(4, "Lina", "", 0, false);
    GridClassSaveOptions().UserID = 1;  // only an administrator edits a grid's rights
    grid_ = std::make_unique<TFormGrid>();
    (*grid_)->AddRowNumCell();
    (*grid_)->AddCol("price", "Price", 100, dtFloat, false, false);
    (*grid_)->AddCol("cost", "Cost", 100, dtFloat, false, false);
  }
  // The grid goes before the base fixture is torn down, the reverse of SetUp. Both runners are
  // shared by all tests, so they are put back to exec(). A lambda left behind would drive the next
  // dialog, and one that captures a test's locals by reference would then use dead variables.
  void TearDown() override {
    grid_.reset();
    TfrmSelectUsers::Runner() = [](TfrmSelectUsers& d) { return d.exec(); };
    TfrmDialogsPrivileges::Runner() = [](TfrmDialogsPrivileges& d) { return d.exec(); };
    StorageTest::TearDown();
  }
  // Looks a right or column up by its name. The index serves both the logic's rows and the
  // table's, which run in the same order. A name that is not found gives -1, for which a table has
  // no item, so the result must be checked before it is used as a row.
  static int RowOf(const std::vector<TMGPrivilegesDialog::TRow>& rows, const std::string& name) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Name == name) return static_cast<int>(i);
    return -1;
  }
  // The boxes a table shows on a row: parent, allow, deny.
  static std::vector<bool> Boxes(QTableWidget* t, int row) {
    return {t->item(row, 1)->checkState() == Qt::Checked, t->item(row, 2)->checkState() == Qt::Checked,
            t->item(row, 3)->checkState() == Qt::Checked};
  }
  // The stored status of a right of a scope (none: all users).
  TMGUserPrivilageStatus Stored(const std::string& list, TMG_UserObject* scope, const std::string& name) {
    using L = TMGUsersSubPrivilagesList;
    // A new list is built and loaded on every call, so the answer comes from what was stored and
    // not from what an open dialog holds. A null scope picks the default list. The user or group
    // flag is read only when there is a scope.
    L l(grid_->grid.get(), list, !scope ? L::ltDefualt : scope->IsGroup ? L::ltGroup : L::ltUser);
    l.LoadList(scope);
    return l.StatusOf(name);
  }
  // Compares with both the shown text and the object name, so "mnuAddUser" and "Sara" can be
  // looked up the same way. Tests also use the null result to show that an entry is absent.
  static QAction* MenuAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text || a->objectName() == text) return a;
    return nullptr;
  }
  // Reaching the grid takes two dereferences: **grid_ goes through the unique_ptr and then through
  // TFormGrid.
  std::unique_ptr<TFormGrid> grid_;
};

TEST_F(PrivilegesDialogTest, BoxesFollowTheLogicAndClosingStoresThem) {
  TfrmDialogsPrivileges d(**grid_);
  // A new dialog begins with the scope of all users, which has no delete button. isVisibleTo() is
  // used because the dialog is never shown here, and isVisible() would be false for every child of
  // a hidden window.
  EXPECT_EQ(d.btnUser->text().toStdString(), "كل المستخدمين");
  EXPECT_FALSE(d.btnDelete->isVisibleTo(&d));
  for (QTableWidget* t : {d.grdPrivilages, d.grdColumns}) {  // row numbers, the name, three boxes
    EXPECT_TRUE(t->verticalHeader()->isVisibleTo(&d));
    EXPECT_EQ(t->columnWidth(0), 150);
    EXPECT_EQ(t->columnWidth(2), 45);
  }
  // Only price and cost are listed; the row-number column has no rights of its own.
  ASSERT_EQ(d.grdColumns->rowCount(), 2);
  const int copy = RowOf(d.Logic().PrivilageRows(), "Copy");
  ASSERT_GE(copy, 0);
  EXPECT_EQ(Boxes(d.grdPrivilages, copy), (std::vector<bool>{true, false, false}));

  // Checking Deny clears Parent; clearing it again brings Parent back.
  d.grdPrivilages->item(copy, 3)->setCheckState(Qt::Checked);
  EXPECT_EQ(Boxes(d.grdPrivilages, copy), (std::vector<bool>{false, false, true}));
  d.grdPrivilages->item(copy, 3)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Boxes(d.grdPrivilages, copy), (std::vector<bool>{true, false, false}));
  d.grdPrivilages->item(copy, 3)->setCheckState(Qt::Checked);

  // A column's Deny clears its Allow.
  const int cost = RowOf(d.Logic().ColumnRows(), "cost");
  d.grdColumns->item(cost, 3)->setCheckState(Qt::Checked);
  EXPECT_EQ(Boxes(d.grdColumns, cost), (std::vector<bool>{false, false, true}));
  // The click must reach the logic and not just the check box, since closing stores what the logic
  // holds.
  EXPECT_TRUE(d.Logic().ColumnRows()[static_cast<size_t>(cost)].Deny);

  // The search edit hides the columns whose title does not hold the text.
  d.edtSearch->setText("pri");
  EXPECT_TRUE(d.grdColumns->isRowHidden(cost));
  // With two rows, 1 - cost is the other one: cost in row 1 gives row 0, and the other way round.
  // "pri" finds "Price", so the search ignores case.
  EXPECT_FALSE(d.grdColumns->isRowHidden(1 - cost));

  EXPECT_EQ(Stored("UsersPrivilagesList", nullptr, "Copy"), ussParent);  // nothing stored before closing
  d.btnClose->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("UsersPrivilagesList", nullptr, "Copy"), ussDecline);
  // The cost row is still hidden by the search when the dialog closes, yet its Deny is stored: the
  // search changes only the view. The untouched price column reads ussAllow, whereas an untouched
  // right such as Copy read ussParent above.
  EXPECT_EQ(Stored("ColsPrivilagesList", nullptr, "cost"), ussDecline);
  EXPECT_EQ(Stored("ColsPrivilagesList", nullptr, "price"), ussAllow);
}

TEST_F(PrivilegesDialogTest, AColumnTitleChecksItOnEveryRowAndACancelledDialogStillSaves) {
  // SetUserPrivileges builds the dialog itself and hands it to the runner, so the clicks have to
  // happen in here, in place of exec(). The value returned becomes the result of
  // SetUserPrivileges.
  TfrmDialogsPrivileges::Runner() = [](TfrmDialogsPrivileges& d) {
    emit d.grdPrivilages->horizontalHeader()->sectionClicked(2);  // Allow
    emit d.grdColumns->horizontalHeader()->sectionClicked(3);     // Deny
    for (int r = 0; r < d.grdPrivilages->rowCount(); ++r) EXPECT_EQ(Boxes(d.grdPrivilages, r), (std::vector<bool>{false, true, false}));
    for (int r = 0; r < d.grdColumns->rowCount(); ++r) EXPECT_EQ(Boxes(d.grdColumns, r), (std::vector<bool>{false, false, true}));
    d.reject();
    return d.result();
  };
  // Rejected does not mean that nothing changed. Rights are stored on this way out too, so a
  // caller cannot use the result to tell whether they were.
  EXPECT_EQ(TfrmDialogsPrivileges::SetUserPrivileges(**grid_), QDialog::Rejected);
  EXPECT_EQ(Stored("UsersPrivilagesList", nullptr, "Share"), ussAllow);
  EXPECT_EQ(Stored("ColsPrivilagesList", nullptr, "price"), ussDecline);
}

TEST_F(PrivilegesDialogTest, AnybodyButAnAdministratorGetsNoDialog) {
  bool shown = false;
  TfrmDialogsPrivileges::Runner() = [&](TfrmDialogsPrivileges& d) {
    shown = true;
    return d.result();
  };
  // User 2 is Sara, who is no administrator. The refusal comes before the runner is called and
  // gives the same result as a cancelled dialog, and the options table stays empty.
  GridClassSaveOptions().UserID = 2;
  EXPECT_EQ(TfrmDialogsPrivileges::SetUserPrivileges(**grid_), QDialog::Rejected);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Scalar("select count(*) from TMarluxStringGrid_Options"), "0");
}

TEST_F(PrivilegesDialogTest, ThePickerAddsAScopeTheMenuSwitchesAndDeleteRemovesIt) {
  // "zz" matches nobody, and with an empty list there is nothing to choose, so OK is off. "sar"
  // leaves Sara but not Sales, and OK can be clicked at once without selecting her row first.
  TfrmSelectUsers::Runner() = [](TfrmSelectUsers& p) {
    p.edtFilter->setText("zz");
    EXPECT_EQ(p.lstUsers->count(), 0);
    EXPECT_FALSE(p.btnOk->isEnabled());
    p.edtFilter->setText("sar");
    EXPECT_EQ(p.lstUsers->count(), 1);
    EXPECT_TRUE(p.btnOk->isEnabled());
    p.btnOk->click();
    return p.result();
  };
  TMG_UserObject* sara = GridUserList().GetUser(2);
  TfrmDialogsPrivileges d(**grid_);
  // Triggering the entry runs the picker through its runner, so Sara is already the edited scope
  // when trigger() returns.
  MenuAction(d.UserMenu(), "mnuAddUser")->trigger();
  EXPECT_EQ(d.btnUser->text().toStdString(), "المستخدم: Sara");
  EXPECT_TRUE(d.btnDelete->isVisibleTo(&d));
  const int copy = RowOf(d.Logic().PrivilageRows(), "Copy");
  d.grdPrivilages->item(copy, 3)->setCheckState(Qt::Checked);

  // Switching to all users stores Sara's rights; the menu offers her from then on.
  QMenu* menu = d.UserMenu();
  ASSERT_NE(MenuAction(menu, "Sara"), nullptr);
  EXPECT_TRUE(MenuAction(menu, "Sara")->isChecked());
  EXPECT_FALSE(MenuAction(menu, "كل المستخدمين")->isChecked());
  MenuAction(menu, "كل المستخدمين")->trigger();
  EXPECT_EQ(d.btnUser->text().toStdString(), "كل المستخدمين");
  // The Deny lands in Sara's scope alone; all users still read ussParent for the same right.
  EXPECT_EQ(Stored("UsersPrivilagesList", sara, "Copy"), ussDecline);
  EXPECT_EQ(Stored("UsersPrivilagesList", nullptr, "Copy"), ussParent);

  ASSERT_NE(MenuAction(d.UserMenu(), "Sara"), nullptr);
  EXPECT_FALSE(MenuAction(d.UserMenu(), "Sara")->isChecked());
  MenuAction(d.UserMenu(), "Sara")->trigger();
  // Choosing Sara again loads her stored rights back into the boxes.
  EXPECT_EQ(Boxes(d.grdPrivilages, copy), (std::vector<bool>{false, false, true}));
  // Deleting a scope removes its menu entry and its stored rights and goes back to all users.
  // Sara's Copy then reads ussParent, as if she had never been added.
  d.btnDelete->click();
  EXPECT_EQ(d.btnUser->text().toStdString(), "كل المستخدمين");
  EXPECT_EQ(MenuAction(d.UserMenu(), "Sara"), nullptr);
  EXPECT_EQ(Stored("UsersPrivilagesList", sara, "Copy"), ussParent);
}

TEST_F(PrivilegesDialogTest, ThePickersSearchEditMovesThroughTheListAndEnterChooses) {
  TfrmSelectUsers::Runner() = [](TfrmSelectUsers& p) {
    // Sales (a group), Sara (its member), admin, Lina; a group row stands out in its colour.
    EXPECT_EQ(p.lstUsers->currentRow(), 0);
    EXPECT_EQ(p.lstUsers->item(0)->background().color(), QColor(0xC5, 0xE1, 0xA5));
    EXPECT_EQ(p.lstUsers->item(1)->background().style(), Qt::NoBrush);
    // The keys are sent to the search edit, which passes them on to the list, so the user can type
    // and move without changing focus.
    QTest::keyClick(p.edtFilter, Qt::Key_Down);
    QTest::keyClick(p.edtFilter, Qt::Key_Down);
    EXPECT_EQ(p.lstUsers->currentRow(), 2);
    // Typing filters without moving the choice: admin stays chosen, wherever the filter puts it.
    QTest::keyClicks(p.edtFilter, "a");
    EXPECT_TRUE(p.lstUsers->currentItem()->text().startsWith("admin"));
    // "a" occurs in all four names, while "ad" leaves only admin. The choice follows the entry and
    // not the row number: admin moves from row 2 to row 0, and back to row 2 once the filter is
    // cleared.
    QTest::keyClicks(p.edtFilter, "d");
    EXPECT_EQ(p.lstUsers->count(), 1);
    EXPECT_EQ(p.lstUsers->currentRow(), 0);
    p.edtFilter->clear();
    EXPECT_EQ(p.lstUsers->currentRow(), 2);
    QTest::keyClick(p.edtFilter, Qt::Key_Up);
    EXPECT_EQ(p.lstUsers->currentRow(), 1);
    QTest::keyClick(p.edtFilter, Qt::Key_Up);
    QTest::keyClick(p.edtFilter, Qt::Key_Up);  // stays on the first row
    EXPECT_EQ(p.lstUsers->currentRow(), 0);
    // From row 0 one step down reaches Sara in row 1, and Return accepts the current row. The
    // button text at the end of the test confirms which row was taken.
    QTest::keyClick(p.edtFilter, Qt::Key_Down);
    QTest::keyClick(p.edtFilter, Qt::Key_Return);
    return p.result();
  };
  TfrmDialogsPrivileges d(**grid_);
  MenuAction(d.UserMenu(), "mnuAddUser")->trigger();
  EXPECT_EQ(d.btnUser->text().toStdString(), "المستخدم: Sara");
}

TEST_F(PrivilegesDialogTest, ACancelledPickerLeavesTheScope) {
  TfrmSelectUsers::Runner() = [](TfrmSelectUsers& p) {
    p.btnCancel->click();
    return p.result();
  };
  TfrmDialogsPrivileges d(**grid_);
  MenuAction(d.UserMenu(), "mnuAddUser")->trigger();
  // A null current user stands for the scope of all users. The menu keeps just two entries, all
  // users and mnuAddUser.
  EXPECT_EQ(d.Logic().CurrUser(), nullptr);
  EXPECT_EQ(d.UserMenu()->actions().size(), 2);
}

// In an English session the rights dialog, its scope menu and the picker show no Arabic.
TEST_F(PrivilegesDialogTest, TheRightsDialogAndThePickerShowOnlyEnglishInAnEnglishSession) {
  // Declared before the dialog, so the dialog is built with the session in place and destroyed
  // before it ends.
  EnglishTerms session;
  TfrmSelectUsers::Runner() = [](TfrmSelectUsers& p) {
    EXPECT_EQ(ArabicTextsShown(p), std::vector<std::string>{});
    for (int i = 0; i < p.lstUsers->count(); ++i) EXPECT_FALSE(HasArabicLetter(p.lstUsers->item(i)->text()));
    p.edtFilter->setText("sar");
    // The row's text is the name, two blanks, the description and the kind of entry, the last one
    // in the session's language.
    EXPECT_EQ(p.lstUsers->item(0)->text().toStdString(), "Sara  desk User");
    p.btnOk->click();
    return p.result();
  };
  TfrmDialogsPrivileges d(**grid_);
  EXPECT_EQ(d.btnUser->text().toStdString(), "All users");
  MenuAction(d.UserMenu(), "mnuAddUser")->trigger();
  EXPECT_EQ(d.btnUser->text().toStdString(), "User: Sara");
  // Called for its effect only, so that the scope menu is filled when the dialog is searched for
  // Arabic texts.
  d.UserMenu();
  EXPECT_EQ(ArabicTextsShown(d), std::vector<std::string>{});
}

}  // namespace
}  // namespace quenda::test
