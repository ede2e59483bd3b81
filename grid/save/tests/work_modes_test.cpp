// Work modes: private slots with their own stored layouts, layouts shared with users and groups,
// and the published layout that each version applies once.
#include <gtest/gtest.h>

#include "grid/save/tests/save_fixture.h"
#include "grid/save/work_modes.h"

namespace quenda::test {
namespace {

class WorkModesTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    GridUserList().AddGroup(10, "Sales", "");
    GridUserList().AddUser(1, "admin", "", 0, true);
    GridUserList().AddUser(2, "Sara", "", 10, false);
    GridUserList().AddUser(3, "Omar", "", 0, false);
    GridUserList().AddUser(4, "Lina", "", 10, false);
  }
  void TearDown() override {
    GridInputStrHook() = nullptr;
    ShareWorkModeDialogHook() = nullptr;
    StorageTest::TearDown();
  }
  // A window of `user` with the work-modes button bound to its grid.
  struct TWindow {
    TFormGrid grid;
    TMGFramesWorkModes frame;
    explicit TWindow(int user) {
      GridClassSaveOptions().UserID = user;
      grid->SetColCount(0);
      grid->AddRowNumCell();
      grid->AddCol("price", "Price", 100, dtFloat, false, false);
      grid->AddCol("qty", "Qty", 100, dtFloat, false, false);
      // As the host frame does: the grid loads its layout, then the button is bound.
      TMarluxGridSaveEngine::Of(*grid).DoAutoLoad();
      frame.SetGrid(grid.grid.get());
    }
    int Width() { return grid->ColByName("price")->Width(); }
    TGridMenuItem* Item(TGridPopupMenu& menu, const std::string& name) {
      for (auto& i : menu.Items)
        if (i->Name == name) return i.get();
      return nullptr;
    }
    std::vector<std::string> SharedOffered() {
      TGridPopupMenu menu = frame.PopupMenu();
      std::vector<std::string> names;
      for (auto& i : Item(menu, "mnuSharedTemplates")->Items) names.push_back(i->Caption);
      return names;
    }
  };
  // Sara shares her slot 1 layout (price 222 wide) with the given rows.
  void SaraShares(const std::function<void(TMGShareWorkModeDialog&)>& choose, int user = 2) {
    TWindow w(user);
    GridInputStrHook() = [](const std::string&, const std::string&, std::string& text) {
      text = "wide";
      return true;
    };
    w.frame.PopupMenu();
    w.frame.AddWorkMode();
    w.grid->ColByName("price")->SetWidth(222);
    ShareWorkModeDialogHook() = [&](TMGShareWorkModeDialog& d) {
      choose(d);
      return true;
    };
    w.frame.PopupMenu();
    w.frame.ShareTemplate();
  }
};

TEST_F(WorkModesTest, EachSlotKeepsItsOwnLayout) {
  {
    TWindow w(2);
    EXPECT_EQ(WorkModeIndex(*w.grid), 0);
    w.grid->ColByName("price")->SetWidth(140);
    TMarluxGridSaveEngine::Of(*w.grid).SaveGrid();
    GridInputStrHook() = [](const std::string& title, const std::string&, std::string& text) {
      text = "narrow";
      return title == "نموذج جديد";
    };
    std::vector<std::pair<int, std::string>> shown;  // what the button on screen was told
    w.frame.OnButtonChanged = [&] { shown.emplace_back(w.frame.Button().ImageIndex, w.frame.Button().Hint); };
    w.frame.PopupMenu();
    EXPECT_EQ(w.frame.EmptySlotID(), 1);
    w.frame.AddWorkMode();  // slot 1 starts from the layout on screen
    EXPECT_EQ(WorkModeIndex(*w.grid), 1);
    EXPECT_EQ(w.Width(), 140);
    EXPECT_EQ(w.frame.Button().Hint, "narrow");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (std::pair<int, std::string>{1, "narrow"}));
    w.grid->ColByName("price")->SetWidth(60);
    w.frame.SetWorkMode(0, true, true, "", false, "");  // saves slot 1, loads slot 0
    EXPECT_EQ(w.Width(), 140);
    w.frame.SetWorkMode(1, true, true, "", false, "");
    EXPECT_EQ(w.Width(), 60);
  }
  FreeGridStorages();
  TWindow again(2);  // the slot chosen last comes back, with its layout
  EXPECT_EQ(WorkModeIndex(*again.grid), 1);
  EXPECT_EQ(again.Width(), 60);
  TGridPopupMenu menu = again.frame.PopupMenu();
  EXPECT_EQ(again.Item(menu, "mnuSetWorkMode2")->Caption, "نموذج 2 narrow (الحالي)");
  EXPECT_EQ(again.Item(menu, "mnuSetWorkMode2")->Items.size(), 3u);  // rename, delete, share
  EXPECT_FALSE(again.Item(menu, "mnuSetWorkMode3")->Visible);
  GridInputStrHook() = [](const std::string&, const std::string&, std::string& text) {
    text = "other";
    return false;  // cancelled: the old name stays
  };
  again.frame.Rename();
  EXPECT_EQ(again.frame.Button().Hint, "narrow");
}

TEST_F(WorkModesTest, ASharedLayoutIsOfferedOnlyToThoseItWasSharedWith) {
  SaraShares([](TMGShareWorkModeDialog& d) {
    EXPECT_TRUE(d.IsNewTemplate());
    EXPECT_EQ(d.Name, "wide");
    d.AddChosen(3, false);
    d.AddChosen(3, false);
  });
  EXPECT_EQ(TWindow(3).SharedOffered(), std::vector<std::string>{"wide / Sara"});
  EXPECT_TRUE(TWindow(4).SharedOffered().empty());
  EXPECT_TRUE(TWindow(2).SharedOffered().empty());  // not to its owner

  TWindow omar(3);
  TGridPopupMenu menu = omar.frame.PopupMenu();
  omar.Item(menu, "mnuSharedTemplates")->Items[0]->OnClick(*omar.Item(menu, "mnuSharedTemplates")->Items[0]);
  const std::string guid = TMarluxGridSaveParts::Of(*omar.grid).SharedTemplateGUID;
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(WorkModeIndex(*omar.grid), -1);
  EXPECT_EQ(omar.Width(), 222);
  EXPECT_EQ(omar.frame.Button().ImageIndex, 8);
  EXPECT_EQ(omar.frame.Button().Hint, "wide / Sara");
  omar.grid->ColByName("price")->SetWidth(10);
  omar.frame.SetWorkMode(0, true, true, "", false, "");  // the shared layout's view is not saved
  EXPECT_EQ(omar.Width(), 100);
  omar.frame.SetWorkMode(-1, true, true, "", false, guid);
  EXPECT_EQ(omar.Width(), 222);
}

// Sara and Omar both open the sharing menu, then both share: the list each of them stores keeps
// the other's layout.
TEST_F(WorkModesTest, TwoUsersSharingAtOnceLoseNeitherLayout) {
  TWindow sara(2), omar(3);
  const auto as = [](int user) { GridClassSaveOptions().UserID = user; };
  for (auto [w, user, name, width] : {std::tuple{&sara, 2, "wide", 222}, std::tuple{&omar, 3, "narrow", 50}}) {
    as(user);
    GridInputStrHook() = [name = name](const std::string&, const std::string&, std::string& text) {
      text = name;
      return true;
    };
    w->frame.PopupMenu();
    w->frame.AddWorkMode();
    w->grid->ColByName("price")->SetWidth(width);
    w->frame.PopupMenu();  // the shared list as it is now
  }
  ShareWorkModeDialogHook() = [](TMGShareWorkModeDialog& d) {
    d.AddChosen(4, false);
    return true;
  };
  as(2);
  sara.frame.ShareTemplate();
  as(3);
  omar.frame.ShareTemplate();
  EXPECT_EQ(TWindow(4).SharedOffered(), (std::vector<std::string>{"wide / Sara", "narrow / Omar"}));
  // Omar's list now holds Sara's layout too, and Sara's change of hers keeps Omar's.
  EXPECT_NE(TMarluxGridSaveParts::Of(*omar.grid).PublicWorkModeTemplateList().Count(), 1);
  as(2);
  ShareWorkModeDialogHook() = [](TMGShareWorkModeDialog& d) {
    d.AddChosen(3, false);
    return true;
  };
  sara.frame.ShareTemplate();
  EXPECT_EQ(TWindow(4).SharedOffered(), (std::vector<std::string>{"wide / Sara", "narrow / Omar"}));
  EXPECT_EQ(TWindow(3).SharedOffered(), std::vector<std::string>{"wide / Sara"});
}

TEST_F(WorkModesTest, AGroupShareReachesTheGroupAndSharingWithNobodyDeletes) {
  SaraShares([](TMGShareWorkModeDialog& d) { d.AddChosen(10, true); });
  EXPECT_EQ(TWindow(4).SharedOffered(), std::vector<std::string>{"wide / Sara"});
  EXPECT_TRUE(TWindow(3).SharedOffered().empty());
  {
    TWindow sara(2);
    sara.frame.SetWorkMode(1, true, false, "", false, "");
    ShareWorkModeDialogHook() = [](TMGShareWorkModeDialog& d) {
      EXPECT_FALSE(d.IsNewTemplate());
      d.DeleteRow(0);
      return true;
    };
    sara.frame.PopupMenu();
    sara.frame.ShareTemplate();
  }
  EXPECT_TRUE(TWindow(4).SharedOffered().empty());
}

TEST_F(WorkModesTest, OnlyTheOwnerOrAnAdministratorChangesWhoALayoutIsSharedWith) {
  SaraShares([](TMGShareWorkModeDialog& d) { d.AddChosen(4, false); });
  // A user whose slot names Sara's layout (a GUID in his own stored list) shares it with himself
  // and then cancels the slot.
  const auto take_over = [](int user) {
    TWindow w(user);
    TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*w.grid);
    ASSERT_EQ(parts.PublicWorkModeTemplateList().Count(), 1);
    w.frame.SetWorkMode(1, false, false, "mine", true, "");
    parts.PrivateWorkModeTemplateList().GetTemplateBySlotID(1)->SetSharedTemplate(
        parts.PublicWorkModeTemplateList()[0]);
    ShareWorkModeDialogHook() = [user](TMGShareWorkModeDialog& d) {
      d.AddChosen(user == 1 ? 3 : user, false);
      return true;
    };
    w.frame.ShareTemplate();
    if (user == 1) {
      EXPECT_EQ(TWindow(3).SharedOffered(), std::vector<std::string>{"wide / Sara"});
    }
    GridClassSaveOptions().UserID = user;
    w.frame.CancelWorkMode();
  };
  take_over(3);
  EXPECT_TRUE(TWindow(3).SharedOffered().empty());
  EXPECT_EQ(TWindow(4).SharedOffered(), std::vector<std::string>{"wide / Sara"});
  take_over(1);
  EXPECT_TRUE(TWindow(4).SharedOffered().empty());
}

TEST_F(WorkModesTest, EachPublishedVersionIsAppliedOnceAndNeverToItsOwner) {
  auto publish = [&](int width) {
    TWindow admin(1);
    admin.grid->ColByName("price")->SetWidth(width);
    ShareWorkModeDialogHook() = [](TMGShareWorkModeDialog& d) {
      EXPECT_TRUE(d.AdvanceOptionsVisible);
      if (d.Rows().empty()) d.AddChosen(-1, false);
      if (d.Name.empty()) d.Name = "house layout";
      d.PublishTemplate = true;
      return true;
    };
    admin.frame.PopupMenu();
    admin.frame.ShareTemplate();
  };
  publish(300);
  publish(310);
  publish(333);  // version 3
  {
    TWindow omar(3);
    EXPECT_EQ(omar.Width(), 333);
    omar.grid->ColByName("price")->SetWidth(150);
  }
  EXPECT_EQ(TWindow(3).Width(), 150);  // applied once: his own layout from then on
  publish(444);                        // version 4 applies again
  EXPECT_EQ(TWindow(3).Width(), 444);
}

TEST_F(WorkModesTest, APrivateListStoredWithoutDataInSlotZeroStillUsesIt) {
  TMGPrivateWorkModeList list(nullptr);
  list.SetAsJSON(boost::json::parse(R"({"Items":[{"SlotID":0,"HastData":false},{"SlotID":1,"HastData":false}]})")
                     .as_object());
  EXPECT_TRUE(list.GetTemplateBySlotID(0)->HasData);
  EXPECT_FALSE(list.GetTemplateBySlotID(1)->HasData);
}

}  // namespace
}  // namespace quenda::test
