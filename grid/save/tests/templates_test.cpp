// Layout templates: the list raises every change to the host, the button's menu lays out the
// templates in columns of twenty, and the frame creates, recolours and deletes templates.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "grid/save/privileges.h"
#include "grid/save/templates.h"
#include "grid/save/tests/save_fixture.h"

namespace quenda::test {
namespace {

// Drives the template list, its button frame and its edit dialog from the host's side, with the
// event callback and the dialog hook standing in for host and user. Each test fills the list of a
// fresh grid, binds a frame to it with SetTemplateList and then calls the frame's actions. What an
// action may do depends on GridClassSaveOptions().UserID at the moment of the call, so tests
// switch users by writing that global. User 1 is the administrator, and the tests start as user 2,
// Sara.
class TemplatesTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    GridUserList().AddUser(1, "admin", "", 0, true);
    GridUserList().AddUser(2, "Sara", "desk", 0, false);
    GridUserList().AddUser(3, "Omar", "", 0, false);
    GridClassSaveOptions().UserID = 2;
  }
  void TearDown() override {
    // The hook is global, and the lambdas stored in it capture locals of a test body that has
    // already returned, so it is emptied before anything else runs.
    NewEditTemplateDialogHook() = nullptr;
    StorageTest::TearDown();
  }
  TFormGrid grid_;
  TMGTemplateList& List() { return TMarluxGridSaveParts::Of(*grid_).TemplateList(); }
};

TEST_F(TemplatesTest, FortyFiveTemplatesFillThreeMenuColumns) {
  for (int i = 1; i <= 45; ++i) List().AddTemplate(i, "t" + std::to_string(i), false, "", "");
  TMGFrameTemplates frame;
  frame.SetTemplateList(&List());
  TGridPopupMenu menu = frame.PopupMenu();
  std::vector<int> column_starts{1};
  // The list starts with 1 because the first template opens a column without a Break. With twenty
  // to a column, Break falls on indexes 20 and 40, giving 21 and 41.
  for (int i = 0; i < 45; ++i)
    if (menu.Items[static_cast<size_t>(i)]->Break) column_starts.push_back(i + 1);
  EXPECT_EQ(column_starts, (std::vector<int>{1, 21, 41}));
  EXPECT_EQ(menu.Items[0]->Caption, "t1");
}

TEST_F(TemplatesTest, TheFrameCreatesATemplateThroughTheDialogAndTellsTheHost) {
  std::vector<TOnTemplatesEventType> events;
  std::string options_seen;
  List().SetOnTemplatesEvent([&](TOnTemplatesEventType type, TMarluxStringGrid*, TMGTemplateList&, TMGTemplate* t,
                                 std::string& options) {
    events.push_back(type);
    if (type == tetNewTemplate) {
      // Copied before the host overwrites it, so the options still show the dialog's note. The
      // reply has no name, which is why "Monthly" survives while the note changes.
      options_seen = options;
      options = R"({"Note":"changed by host","ColorID":5,"OwnerUser":2})";
    }
  });
  for (int color : {0, 2, 3, 5, 6, 8}) List().AddTemplate(color + 1, "c", false, "", "")->SetColorID(color);
  TTemplateDialogArgs asked;
  NewEditTemplateDialogHook() = [&](TTemplateDialogArgs& args) {
    // Taken before the answers are filled in, so it holds what the frame proposed.
    asked = args;
    args.Name = "Monthly";
    args.Note = "note";
    return true;
  };
  TMGFrameTemplates frame;
  frame.SetTemplateList(&List());
  frame.NewTemplate();
  EXPECT_EQ(asked.ColorID, 0);  // every colour of the menu in use
  EXPECT_EQ(asked.OwnerUserID, 2);
  EXPECT_TRUE(asked.AllowCustmizeUser);  // no list sets the right: granted
  // The six direct AddTemplate calls raise no tetNewTemplate; only the frame's action does, and
  // the load after it goes with the new template becoming the selected one.
  EXPECT_EQ(events, (std::vector<TOnTemplatesEventType>{tetLoadTemplateList, tetLoadTemplate, tetNewTemplate,
                                                         tetLoadTemplate}));
  EXPECT_NE(options_seen.find("\"Note\":\"note\""), std::string::npos);
  TMGTemplate* made = List().SelectedTemplate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "Monthly");
  EXPECT_EQ(made->Note(), "changed by host");
  EXPECT_EQ(made->ID, 7);
  EXPECT_EQ(frame.Button().Hint, "Monthly - changed by host");
}

TEST_F(TemplatesTest, ChoosingWhoSeesANewTemplateFollowsItsStoredRight) {
  TMGUsersSubPrivilagesList stored(grid_.grid.get(), "UsersPrivilagesList", TMGUsersSubPrivilagesList::ltDefualt);
  stored.CreatePrivilage("AllowAddPublicTemplates", "")->Status = ussDecline;
  // Must be stored before the frame asks, since the right reaches the frame through storage and
  // not through this local list.
  stored.SaveList(nullptr);
  std::vector<bool> asked;
  NewEditTemplateDialogHook() = [&](TTemplateDialogArgs& args) {
    asked.push_back(args.AllowCustmizeUser);
    return false;
  };
  TMGFrameTemplates frame;
  frame.SetTemplateList(&List());
  frame.NewTemplate();
  // Frame and list stay the same, so the differing answers show that the right is worked out at
  // each NewTemplate call.
  GridClassSaveOptions().UserID = 1;  // the administrator
  frame.NewTemplate();
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

TEST_F(TemplatesTest, OnlyUsersWithFullAccessRecolourOrDelete) {
  // Without options the template is one Sara may delete, while the next one names user 3 as its
  // owner.
  TMGTemplate* mine = List().AddTemplate(1, "mine", false, "", "");
  TMGTemplate* theirs = List().AddTemplate(2, "theirs", false, "", R"({"OwnerUser":3})");
  TMGFrameTemplates frame;
  frame.SetTemplateList(&List());
  List().SetSelectedTemplate(theirs);
  frame.ChangeColor(6);
  frame.DeleteTemplate();
  // A refused action is silent: the colour and the count simply stay as they were.
  EXPECT_EQ(theirs->ColorID(), 0);
  EXPECT_EQ(List().Count(), 2);
  // Takes effect at once, without selecting the template again, and user 2 is found although
  // listed second.
  theirs->FullAccessUsersList = "4,2";
  frame.ChangeColor(6);
  EXPECT_EQ(theirs->ColorID(), 6);
  List().SetSelectedTemplate(mine);
  frame.DeleteTemplate();
  EXPECT_EQ(List().Count(), 1);
  // Deleting the selected template also clears the selection, and the button returns to its prompt
  // to choose one.
  EXPECT_EQ(List().SelectedTemplate(), nullptr);
  EXPECT_EQ(frame.Button().Hint, "اختيار قالب");
}

TEST_F(TemplatesTest, OptionsGrantNoAccessWithoutFullAccessButTheAdministratorMay) {
  TMGTemplate* theirs = List().AddTemplate(2, "theirs", false, "3", R"({"OwnerUser":3})");
  std::vector<TOnTemplatesEventType> events;
  List().SetOnTemplatesEvent(
      [&](TOnTemplatesEventType type, TMarluxStringGrid*, TMGTemplateList&, TMGTemplate*, std::string&) {
        events.push_back(type);
      });
  NewEditTemplateDialogHook() = [](TTemplateDialogArgs& args) {
    args.Name = "renamed";
    args.AccessUser = "2,3";
    args.FullAccessUser = "2";
    args.ColorID = 5;
    return true;
  };
  TMGFrameTemplates frame;
  frame.SetTemplateList(&List());
  List().SetSelectedTemplate(theirs);
  // Drops the events raised by binding and selecting, leaving only those of the three actions
  // below.
  events.clear();
  frame.Options();  // Sara, no full access
  frame.SaveTemplate();
  frame.DeleteTemplate();
  // The name is accepted from the same dialog answer whose access lists and colour are ignored.
  EXPECT_EQ(theirs->Name(), "renamed");
  EXPECT_EQ(theirs->AccessUsersList, "3");
  EXPECT_EQ(theirs->FullAccessUsersList, "");
  EXPECT_EQ(theirs->ColorID(), 0);
  EXPECT_EQ(List().Count(), 1);
  // Saving and deleting were refused before reaching the host, so neither raised an event.
  EXPECT_EQ(events, std::vector<TOnTemplatesEventType>{tetChangeOptions});

  GridClassSaveOptions().UserID = 1;  // the administrator
  events.clear();
  frame.Options();
  EXPECT_EQ(theirs->FullAccessUsersList, "2");
  EXPECT_EQ(theirs->ColorID(), 5);
  frame.SaveTemplate();
  frame.DeleteTemplate();
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(events, (std::vector<TOnTemplatesEventType>{tetChangeOptions, tetSaveTemplate, tetDeleteTemplate,
                                                         tetLoadTemplate}));
}

TEST_F(TemplatesTest, DefaultNamesAndTheListsJSON) {
  List().CreateDefualtTemplate();
  TMGFrameTemplates frame;
  frame.SetTemplateList(&List());
  // The hint joins name and note with " - ", and an empty note leaves the separator at the end.
  EXPECT_EQ(frame.Button().Hint, "قالب إفتراضي - ");
  const boost::json::object json = List().AsJSON();
  List().SetAsJSON(json);
  EXPECT_EQ(List().Count(), 2);  // writing appends
  // The appended copy gets a GUID of its own instead of the one in the JSON, so the two entries
  // stay distinct.
  EXPECT_NE(List()[0]->GUID(), List()[1]->GUID());
  EXPECT_EQ(List()[0]->GUID().size(), 36u);
}

TEST_F(TemplatesTest, TheDialogListsTheOwnerFirstAndReturnsTheCheckedUsers) {
  TTemplateDialogArgs args;
  args.IsNew = false;
  args.OwnerUserID = 2;
  args.AccessUser = "3";
  TMGNewEditTemplateDialog dialog(args);
  EXPECT_EQ(dialog.Header(), "تعديل قالب");
  ASSERT_EQ(dialog.UserRows().size(), 3u);
  // The owner, user 2, moves ahead of user 1, which leaves Omar at index 2.
  EXPECT_EQ(dialog.UserRows()[0].SecondText, "desk / منشئ القالب");
  EXPECT_TRUE(dialog.UsersPageShown);
  dialog.UserRows()[2].FullAccess = true;  // Omar
  TTemplateDialogArgs result = dialog.Result();
  EXPECT_EQ(result.AccessUser, "2,3");
  // The owner is included although neither list passed in named her.
  EXPECT_EQ(result.FullAccessUser, "2,3");
  dialog.UsersPageShown = false;
  // Result is rebuilt from the dialog's present state: with the users page hidden, the checked
  // rows no longer count.
  EXPECT_EQ(dialog.Result().AccessUser, "");
}

}  // namespace
}  // namespace quenda::test
