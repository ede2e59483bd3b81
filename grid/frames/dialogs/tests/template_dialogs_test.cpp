// The forms of templates and work modes, driven through their widgets from the template button
// and the work-modes menu: what each shows, and what confirming hands back and stores.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include "grid/control/forms/tests/english_session.h"
#include "grid/frames/dialogs/privileges_dialog.h"
#include "grid/frames/dialogs/template_dialogs.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"
#include "grid/save/templates.h"
#include "grid/save/tests/save_fixture.h"
#include "grid/save/work_modes.h"

namespace quenda::test {
namespace {

// A window of `user` with the work-modes button bound to its grid, as the host frame binds it.
struct TWorkModesWindow {
  // The grid is declared before the frame, so it is destroyed after it and the frame's pointer to
  // it stays good to the end.
  TFormGrid grid;
  TMGFramesWorkModes frame;
  // The user id sits in options shared by the whole process, so building a window switches the
  // current user for everything that runs later. It is set first so that the load below runs as
  // that user.
  explicit TWorkModesWindow(int user) {
    GridClassSaveOptions().UserID = user;
    grid->SetColCount(0);
    grid->AddCol("price", "Price", 100, dtFloat, false, false);
    TMarluxGridSaveEngine::Of(*grid).DoAutoLoad();
    frame.SetGrid(grid.grid.get());
  }
};

// Gives each test fresh storage and four users: 1 is the administrator, 2 (Sara) acts as the owner
// in the tests, 3 and 4 receive access. Dialogs never block here, because a test swaps a form's
// Runner for a lambda that works its widgets.
class TemplateDialogsTest : public StorageTest {
 protected:
  void SetUp() override {
    DialogsApp();
    StorageTest::SetUp();
    GridUserList().AddUser(1, "admin", "", 0, true);
    GridUserList().AddUser(2, "Sara", "desk", 0, false);
    GridUserList().AddUser(3, "Omar", "", 0, false);
    GridUserList().AddUser(4, "Lina", "", 0, false);
    // Puts the real forms behind the hooks that the frames call; TearDown empties the hooks again.
    RegisterTemplateDialogs();
  }
  void TearDown() override {
    // Hooks and runners are process-wide. Left in place, a lambda of one test would answer the
    // dialogs of the next.
    NewEditTemplateDialogHook() = nullptr;
    GridInputStrHook() = nullptr;
    ShareWorkModeDialogHook() = nullptr;
    // The default runner is the modal exec(), which waits for a person, so each test installs its
    // own before it opens a form.
    TfrmDialogsNewEditTemplate::Runner() = [](TfrmDialogsNewEditTemplate& d) { return d.exec(); };
    TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) { return d.exec(); };
    TfrmDialogsNewEditWorkModes::Runner() = [](TfrmDialogsNewEditWorkModes& d) { return d.exec(); };
    TfrmSelectUsers::Runner() = [](TfrmSelectUsers& d) { return d.exec(); };
    StorageTest::TearDown();
  }
  // The colour items are found by object name, N followed by the number: N3 gives colour 3, as the
  // template's ColorID shows afterwards.
  static QAction* ColorItem(TfrmDialogsNewEditTemplate& d, int n) {
    return d.mnuTemplates->findChild<QAction*>(QString("N%1").arg(n));
  }
  // The row of a user in a users grid, -1 when it is not listed.
  static int UserRow(QTableWidget* grid, const char* name) {
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->item(r, 0)->text() == name) return r;
    return -1;
  }
  // The pattern is open on both sides, so a test names just the telling part of the key and not
  // what surrounds it in storage.
  std::string Stored(const std::string& key) {
    return Scalar("select KeyValue from TMarluxStringGrid_Options where KeyName like '%" + key + "%'");
  }
};

TEST_F(TemplateDialogsTest, TheTemplateFormCreatesAndEditsATemplate) {
  GridClassSaveOptions().UserID = 2;
  TFormGrid grid;
  TMGTemplateList& list = TMarluxGridSaveParts::Of(*grid).TemplateList();
  std::vector<std::pair<TOnTemplatesEventType, std::string>> events;
  // The event may come without a template, which is recorded as an empty name. The vector is
  // captured by reference, so it has to outlive the list's use of the handler.
  list.SetOnTemplatesEvent([&](TOnTemplatesEventType type, TMarluxStringGrid*, TMGTemplateList&, TMGTemplate* t,
                               std::string&) { events.emplace_back(type, t ? t->Name() : ""); });
  TMGFrameTemplates frame;
  frame.SetTemplateList(&list);
  // Drops whatever attaching the list raised, so that the count below covers the new template
  // alone.
  events.clear();

  // Runs in place of exec(): the clicks set the dialog's result at once, with no event loop, and
  // that result goes back to the frame as if a user had closed the form.
  TfrmDialogsNewEditTemplate::Runner() = [](TfrmDialogsNewEditTemplate& d) {
    EXPECT_EQ(d.lblHeader->text().toStdString(), "قالب جديد");
    EXPECT_EQ(d.Pages->currentWidget(), d.tabCustomizeUsers);  // all users
    EXPECT_TRUE(d.btnCustomizeUsers->isVisibleTo(&d));          // no list denies choosing users
    EXPECT_EQ(d.ColorID(), 0);                                   // the first colour no template uses
    d.edtName->setText("Monthly");
    d.edtNote->setText("month end");
    d.chkDefualt->setChecked(true);
    ColorItem(d, 3)->trigger();
    d.btnOk->click();
    return d.result();
  };
  frame.NewTemplate();
  // Order matters here: the template is announced as new first and loaded second, which leaves it
  // as the selected one.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::make_pair(tetNewTemplate, std::string("Monthly")));
  EXPECT_EQ(events[1], std::make_pair(tetLoadTemplate, std::string("Monthly")));
  TMGTemplate* t = list.SelectedTemplate();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Note(), "month end");
  EXPECT_EQ(t->ColorID(), 3);
  EXPECT_TRUE(t->DefualtTemplate());
  EXPECT_EQ(t->AccessUsersList, "");
  // The owner is the user who was current when the form was confirmed, set to 2 at the top of the
  // test.
  EXPECT_EQ(t->OwnerUser, 2);

  // Editing: the users page shows the listed users; the owner's boxes are his and fixed.
  t->AccessUsersList = "3";
  events.clear();
  TfrmDialogsNewEditTemplate::Runner() = [](TfrmDialogsNewEditTemplate& d) {
    EXPECT_EQ(d.lblHeader->text().toStdString(), "تعديل قالب");
    EXPECT_EQ(d.Pages->currentWidget(), d.tabUsers);
    EXPECT_EQ(d.edtName->text().toStdString(), "Monthly");
    // Column 0 holds the name, column 1 the right to use the template and column 2 full access.
    // The two lists checked at the end come from columns 1 and 2.
    const int owner = UserRow(d.grdUsers, "Sara"), omar = UserRow(d.grdUsers, "Omar"), lina = UserRow(d.grdUsers, "Lina");
    EXPECT_EQ(owner, 0);
    EXPECT_FALSE(d.grdUsers->item(owner, 1)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(d.grdUsers->item(omar, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(d.grdUsers->item(lina, 1)->checkState(), Qt::Unchecked);
    // The search ignores case, as "li" keeps Lina. It just hides rows: Omar is out of sight when
    // the form is confirmed, yet his 3 is still in the resulting list.
    d.edtUsersSearch->setText("li");
    EXPECT_TRUE(d.grdUsers->isRowHidden(omar));
    EXPECT_FALSE(d.grdUsers->isRowHidden(lina));
    d.grdUsers->item(lina, 1)->setCheckState(Qt::Checked);
    d.grdUsers->item(lina, 2)->setCheckState(Qt::Checked);
    d.edtName->setText("Month end");
    d.btnOk->click();
    return d.result();
  };
  frame.Options();
  // An edit raises a single event, with the new name already in place, and does not load the
  // template again.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(tetChangeOptions, std::string("Month end")));
  EXPECT_EQ(t->AccessUsersList, "2,3,4");  // the owner's boxes are always checked
  EXPECT_EQ(t->FullAccessUsersList, "2,4");

  // Back to all users, then cancelled: nothing changes and nothing is raised.
  events.clear();
  TfrmDialogsNewEditTemplate::Runner() = [](TfrmDialogsNewEditTemplate& d) {
    d.RzBitBtn1->click();
    EXPECT_EQ(d.Pages->currentWidget(), d.tabCustomizeUsers);
    d.edtName->setText("lost");
    d.btnCancel->click();
    return d.result();
  };
  frame.Options();
  // The page was switched and the name typed over before the cancel, so this shows that the form
  // writes nothing to the template until it is confirmed.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(t->Name(), "Month end");
}

// In an English session the template and work-mode screens show no Arabic: the template form,
// the name input, the sharing form and the picker it opens, and the menus of both buttons.
TEST_F(TemplateDialogsTest, TemplateAndWorkModeScreensShowOnlyEnglishInAnEnglishSession) {
  // Declared first and kept for the whole test, so that each form and menu below is built while
  // the session is English.
  EnglishTerms session;
  TTemplateDialogArgs args;
  args.IsNew = false;
  args.AllowCustmizeUser = true;
  args.OwnerUserID = 2;
  // A list that is not empty opens the form on its users page, so the users grid is filled and can
  // be checked.
  args.AccessUser = "3";
  {
    TfrmDialogsNewEditTemplate d(args);
    // Comparing with an empty vector, rather than asking for emptiness, makes a failure print the
    // texts that were found.
    EXPECT_EQ(ArabicTextsShown(d), std::vector<std::string>{});
    for (int r = 0; r < d.grdUsers->rowCount(); ++r) EXPECT_FALSE(HasArabicLetter(d.grdUsers->item(r, 0)->toolTip()));
    EXPECT_EQ(d.lblHeader->text(), "Edit template");
    // The tooltip joins the user's note, "desk", and the mark of the owner with a slash.
    EXPECT_EQ(d.grdUsers->item(UserRow(d.grdUsers, "Sara"), 0)->toolTip(), "desk / Template creator");
  }

  auto sara = std::make_unique<TWorkModesWindow>(2);
  TMGFramesWorkModes& frame = sara->frame;
  TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
    EXPECT_EQ(ArabicTextsShown(d), std::vector<std::string>{});
    EXPECT_EQ(d.pnlHeader->text(), "New work mode");
    d.edtText->setText("wide");
    d.btnSave->click();
    return d.result();
  };
  EXPECT_EQ(ArabicCaptions(frame.PopupMenu().Items), std::vector<std::string>{});
  frame.AddWorkMode();
  // The menu is built a second time because it now has the added work mode to show as well.
  EXPECT_EQ(ArabicCaptions(frame.PopupMenu().Items), std::vector<std::string>{});
  // Installed before the sharing form runs, since that form opens this picker from inside its own
  // runner. Both end rejected, so nothing is shared.
  TfrmSelectUsers::Runner() = [](TfrmSelectUsers& picker) {
    EXPECT_EQ(ArabicTextsShown(picker), std::vector<std::string>{});
    for (int i = 0; i < picker.lstUsers->count(); ++i) EXPECT_FALSE(HasArabicLetter(picker.lstUsers->item(i)->text()));
    return static_cast<int>(QDialog::Rejected);
  };
  TfrmDialogsNewEditWorkModes::Runner() = [](TfrmDialogsNewEditWorkModes& d) {
    d.btnAddUser->click();
    EXPECT_EQ(ArabicTextsShown(d), std::vector<std::string>{});
    EXPECT_EQ(d.windowTitle(), "Share the work mode");
    return static_cast<int>(QDialog::Rejected);
  };
  frame.ShareTemplate();

  TMGTemplateList& list = TMarluxGridSaveParts::Of(*sara->grid).TemplateList();
  TMGFrameTemplates templates;
  templates.SetTemplateList(&list);
  EXPECT_EQ(templates.Button().Hint, "Save as a new template");
  list.SetSelectedTemplate(list.AddTemplate(1, "Month end", false, "", ""));
  // The menu is kept in a local because its items are read by two statements; a temporary would be
  // gone after the first.
  const TGridPopupMenu menu = templates.PopupMenu();
  EXPECT_EQ(ArabicCaptions(menu.Items), std::vector<std::string>{});
  // Selecting the template above is what adds the "(current)" mark to its caption.
  EXPECT_EQ(menu.Items[0]->Caption, "Month end (current)");
}

TEST_F(TemplateDialogsTest, ANewWorkModeTakesTheFirstEmptySlotAndASharedOneReachesItsUser) {
  // Held by pointer so that Sara's window can be closed halfway, before one for another user is
  // opened.
  auto sara = std::make_unique<TWorkModesWindow>(2);
  TMGFramesWorkModes& frame = sara->frame;

  TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
    EXPECT_EQ(d.pnlHeader->text().toStdString(), "نموذج جديد");
    EXPECT_EQ(d.edtText->placeholderText().toStdString(), "اسم النموذج");
    d.edtText->setText("wide");
    d.btnSave->click();
    return d.result();
  };
  // The menu is built before each action, as it is when a user picks the action from it.
  frame.PopupMenu();
  frame.AddWorkMode();
  EXPECT_EQ(WorkModeIndex(*sara->grid), 1);
  EXPECT_EQ(frame.Button().Hint, "wide");
  // The streamed text prints the stored list when the name is not found in it.
  EXPECT_NE(Stored("PrivateWorkModeList").find("\"Name\":\"wide\""), std::string::npos) << Stored("PrivateWorkModeList");

  // Renaming cancelled keeps the name.
  TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
    EXPECT_EQ(d.edtText->text().toStdString(), "wide");
    d.edtText->setText("other");
    d.btnCancel->click();
    return d.result();
  };
  frame.PopupMenu();
  frame.Rename();
  EXPECT_EQ(frame.Button().Hint, "wide");

  TfrmSelectUsers::Runner() = [](TfrmSelectUsers& picker) {
    for (int i = 0; i < picker.lstUsers->count(); ++i)
      if (picker.lstUsers->item(i)->text().startsWith("Omar")) picker.lstUsers->setCurrentRow(i);
    // Only the start of the item text was compared, so whatever follows the name in the picker
    // does not matter.
    picker.btnOk->click();
    return picker.result();
  };
  TfrmDialogsNewEditWorkModes::Runner() = [](TfrmDialogsNewEditWorkModes& d) {
    EXPECT_EQ(d.cboTemplate->text().toStdString(), "wide");
    EXPECT_FALSE(d.pnlAdvanceOptions->isVisibleTo(&d));  // Sara is no administrator
    d.btnAddUser->click();
    d.btnAddUser->click();  // listed once
    EXPECT_EQ(d.grdUsers->rowCount(), 1);
    EXPECT_EQ(d.grdUsers->item(0, 0)->text().toStdString(), "Omar");
    d.cboTemplate->setText("  ");
    // Two spaces count as no name, so the form cannot be saved with a blank one.
    EXPECT_FALSE(d.btnSave->isEnabled());
    d.cboTemplate->setText("wide prices");
    d.btnSave->click();
    return d.result();
  };
  frame.PopupMenu();
  frame.ShareTemplate();
  // The name typed in the sharing form is the one stored in the public list; "wide" was its name
  // in the private list.
  EXPECT_NE(Stored("PublicWorkModeList").find("\"Name\":\"wide prices\""), std::string::npos);
  // Sara's window goes before the user id changes, so nothing of hers runs while Omar is the
  // current user.
  sara.reset();

  TWorkModesWindow omar(3);
  // The menu owns its items, and the pointer found below looks into it, so it has to stay alive
  // until the last check.
  TGridPopupMenu menu = omar.frame.PopupMenu();
  TGridMenuItem* shared = nullptr;
  for (auto& item : menu.Items)
    if (item->Name == "mnuSharedTemplates") shared = item.get();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Caption, "النماذج المشاركة");
  ASSERT_EQ(shared->Items.size(), 1u);
  EXPECT_EQ(shared->Items[0]->Caption, "wide prices / Sara");
}

// The hook returns whether the form was confirmed and hands the text back through its last
// argument. Cancelling empties that argument, so a caller must look at the result and not expect
// its old text to survive.
TEST_F(TemplateDialogsTest, TheInputFormGivesNothingBackWhenCancelled) {
  TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
    // The key goes to the line edit, not to the form, to show that it takes effect from where the
    // user types.
    QTest::keyClick(d.edtText, Qt::Key_Escape);
    return d.result();
  };
  std::string text = "kept";
  EXPECT_FALSE(GridInputStrHook()("إعادة التسمية", "اسم النموذج", text));
  EXPECT_EQ(text, "");
  TfrmGridInputStr::Runner() = [](TfrmGridInputStr& d) {
    d.edtText->setText("typed");
    QTest::keyClick(d.edtText, Qt::Key_Return);
    return d.result();
  };
  EXPECT_TRUE(GridInputStrHook()("إعادة التسمية", "اسم النموذج", text));
  EXPECT_EQ(text, "typed");
}

}  // namespace
}  // namespace quenda::test
