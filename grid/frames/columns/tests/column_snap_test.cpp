/*
 * Tests the list model that shows, hides, moves, renames, groups and deletes grid columns. The
 * fixture prepares a four-column grid and binds the model to it; the tests then call the model and
 * compare the grid with the model's own items, which have to stay in step. The save options and
 * the user list are shared by the whole process, so the tests that set a user put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include "grid/control/calc_cols.h"
#include "grid/control/grid_startup.h"
#include "grid/frames/columns/column_snap_model.h"
#include "grid/frames/columns/tests/columns_fixture.h"

namespace quenda {
namespace {

std::vector<std::string> Texts(const TMGColumnSnapModel& m) {
  std::vector<std::string> out;
  for (const auto& i : m.Items) out.push_back(i.Text);
  return out;
}

// Starting at FixedCols leaves out the row-number column. Hidden columns are included, so Secret
// shows up here although the model does not list it.
std::vector<std::string> GridOrder(TMarluxStringGrid& g) {
  std::vector<std::string> out;
  for (int c = g.FixedCols(); c < g.ColCount(); ++c) out.push_back(g.GetColObject(c)->Name());
  return out;
}

// The member order matters: the terms are in place before the grid is built, and on destruction
// the model goes first, then the grid it is bound to, then the terms.
struct ColumnSnap : ::testing::Test {
  test::TermTexts terms;
  std::unique_ptr<TMarluxStringGrid> g = test::MakeGrid({{"Code"}, {"Name"}, {"Price"}, {"Secret"}}, {{"1", "x", "2", "s"}});
  TMGColumnSnapModel m;
  void SetUp() override {
    g->ColByName("Secret")->SetHidden(true);
    g->ColByName("Name")->SetTitle("ITEM NAME");
    g->ColByName("Price")->SetWidth(300);
    // Grid column 0 is the row number, so column 2 is Name, which is item 1 in the model.
    g->SetCol(2);
    m.Bind(g.get());
  }
};

TEST_F(ColumnSnap, ListsDataColumnsAndSearchesIgnoringCase) {
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"Code", "ITEM NAME", "Price"}));
  EXPECT_EQ(m.ItemIndex, 1);  // the grid's current column
  EXPECT_EQ(m.TrackMax, 480);
  EXPECT_EQ(m.GroupItems, (std::vector<std::string>{"{T4392}"}));
  // The search goes by title: the trimmed "item" is found in ITEM NAME, while the column's name is
  // just Name.
  m.SetSearchText(" item ");
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"ITEM NAME"}));
  m.SetSearchText("");
  EXPECT_EQ(m.Items.size(), 3u);
  // With the last item selected, Down keeps it.
  m.SelectItem(2);
  m.StepSelection(true);
  EXPECT_EQ(m.ItemIndex, 2);
  m.StepSelection(false);
  EXPECT_EQ(m.ItemIndex, 1);
}

TEST_F(ColumnSnap, HidingTheCurrentColumnMovesTheGridOff) {
  m.SetChecked(1, false);
  EXPECT_FALSE(g->ColByName("Name")->Visible());
  EXPECT_NE(g->Col(), 2);
  EXPECT_TRUE(g->CurrColObj()->Visible());
  m.CheckAll(false);
  for (const auto& i : m.Items) EXPECT_FALSE(i.Col->Visible());
  m.CheckAll(true);
  for (const auto& i : m.Items) EXPECT_TRUE(i.Col->Visible());
}

TEST_F(ColumnSnap, MovesFollowTheGridAndStopAtTheEnds) {
  m.SelectItem(0);
  m.MoveUp();
  EXPECT_EQ(GridOrder(*g)[0], "Code");
  m.MoveDown();
  // Code changes places with Name, and the selection follows the moved column to index 1.
  EXPECT_EQ(GridOrder(*g), (std::vector<std::string>{"Name", "Code", "Price", "Secret"}));
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"ITEM NAME", "Code", "Price"}));
  EXPECT_EQ(m.ItemIndex, 1);
  m.SelectItem(2);
  // Price is the last listed column. Only the hidden Secret comes after it in the grid, and the
  // move must not pass that one.
  m.MoveDown();
  EXPECT_EQ(GridOrder(*g)[2], "Price");
  g->ColByName("Price")->AllowMove = false;
  // Selecting the item again brings MoveEnabled up to date with the changed flag; MoveUp must
  // still refuse by itself.
  m.SelectItem(2);
  EXPECT_FALSE(m.MoveEnabled);
  m.MoveUp();
  EXPECT_EQ(GridOrder(*g)[2], "Price");
}

TEST_F(ColumnSnap, MovingUpOverAColumnThatStaysGoesOnePlace) {
  g->ColByName("Name")->AllowMove = false;
  m.SelectItem(2);
  // AllowMove on Name does not stop others from passing it. Price must land right above Name and
  // not jump on to the place before Code.
  m.MoveUp();
  EXPECT_EQ(GridOrder(*g), (std::vector<std::string>{"Code", "Price", "Name", "Secret"}));
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"Code", "Price", "ITEM NAME"}));
}

TEST_F(ColumnSnap, RenameGroupAndDefaults) {
  m.SelectItem(0);
  m.StartRename();
  EXPECT_EQ(m.Panel, TMGColumnSnapModel::pnRename);
  // A blank title is refused and the old one stays.
  m.ApplyRename("   ");
  EXPECT_EQ(g->ColByName("Code")->Title(), "Code");
  m.ApplyRename("Item code");
  EXPECT_EQ(g->ColByName("Code")->Title(), "Item code");
  EXPECT_EQ(m.Items[0].Text, "Item code");
  m.DefaultTitle();
  EXPECT_EQ(m.RenameText, "Code");

  m.ApplyGroup(" Main ", -1);
  EXPECT_EQ(g->ColByName("Code")->ColGroupTitle(), "Main");
  EXPECT_EQ(m.GroupItems, (std::vector<std::string>{"{T4392}", "Main"}));
  EXPECT_EQ(m.GroupIndex, 1);
  // The text of the first list entry stands for no group, so it clears the title and does not
  // create a group of that name.
  m.ApplyGroup("{T4392}", -1);
  EXPECT_EQ(g->ColByName("Code")->ColGroupTitle(), "");

  // Defaults put back titles and order and end although the hidden column blocks its own place.
  m.MoveDown();
  g->ColByName("Secret")->OrginalIndex = 1;
  bool closed = false;
  m.OnClose = [&] { closed = true; };
  m.SetDefaults();
  EXPECT_TRUE(closed);
  EXPECT_EQ(g->ColByName("Code")->Title(), "Code");
  EXPECT_EQ(GridOrder(*g)[0], "Code");
}

TEST_F(ColumnSnap, OnlyAnAdministratorSeesTheRightsButton) {
  GridUserList().AddUser(1, "admin", "", 0, true);
  GridUserList().AddUser(2, "Sara", "", 0, false);
  // User 0 is not in the user list. One model goes through all three users, so Bind has to work
  // the flag out anew each time.
  for (auto [user, visible] : {std::pair{2, false}, std::pair{0, false}, std::pair{1, true}}) {
    GridClassSaveOptions().UserID = user;
    m.Bind(g.get());
    EXPECT_EQ(m.PrivilegesVisible, visible) << user;
  }
  GridClassSaveOptions().UserID = 0;
  GridUserList().Clear();
}

TEST_F(ColumnSnap, OnlyTheOwnerMayDeleteAUserColumn) {
  GridClassSaveOptions().UserID = 7;
  TMarluxGridCol* mine = g->AddExperCol("Mine", "Mine", "1");
  mine->CreatedBy = TMarluxGridCol::cbPrivateUser;
  mine->CreatedUser = 7;
  TMarluxGridCol* theirs = g->AddExperCol("Theirs", "Theirs", "1");
  theirs->CreatedBy = TMarluxGridCol::cbPublicUser;
  theirs->CreatedUser = 8;
  m.Bind(g.get());
  struct Case {
    const char* title;
    bool edit, del;
  };
  for (Case c : {Case{"Code", false, false}, Case{"Mine", true, true}, Case{"Theirs", true, false}}) {
    int index = static_cast<int>(std::find_if(m.Items.begin(), m.Items.end(),
                                              [&](const auto& i) { return i.Text == c.title; }) -
                                 m.Items.begin());
    m.SelectItem(index);
    EXPECT_EQ(m.EditColVisible, c.edit) << c.title;
    EXPECT_EQ(m.DeleteColVisible, c.del) << c.title;
  }
  // The items are Code, ITEM NAME, Price, Mine, Theirs, so 3 is Mine. After the deletion index 3
  // stays selected and is now Theirs.
  m.SelectItem(3);
  m.DeleteCol();
  // Deleting marks the column and keeps the object, so the pointer can still be read.
  EXPECT_TRUE(mine->IsDeleted);
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"Code", "ITEM NAME", "Price", "Theirs"}));
  EXPECT_EQ(m.ItemIndex, 3);
  GridClassSaveOptions().UserID = 0;
}

}  // namespace
}  // namespace quenda
