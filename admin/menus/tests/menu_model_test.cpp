/*
 * Checks the in-memory command tree without a database or a session: lookups, lists by kind,
 * copying, deleting and the history of used commands. The tests share SmallTree, a five-entry tree
 * with deliberately repeated ids, while the history test builds a flat list of its own. Entries
 * are created with new and handed to a level, which then owns them.
 */
#include <gtest/gtest.h>

#include "admin/menus/menu.h"

namespace quenda {
namespace {

// A small tree: A(1) { B(2) { C(3) }, D(3) }, E(5)
struct SmallTree {
  TBC_MenuItems root{static_cast<Tu_session*>(nullptr)};
  // The entry learns its parent from the constructor but joins the tree only through Add on the
  // parent's level, or on the root when there is no parent. FormId is ten times the id, so C and D
  // share both MenuId 3 and FormId 30.
  TDC_Menu* Add(TDC_Menu* parent, const std::string& name, int id, TMenuTypes types = {TMenuType::mtInput}) {
    auto* m = new TBC_Menu(nullptr, parent);
    m->Name = name;
    m->MenuId = id;
    m->FormId = id * 10;
    m->Caption = "&" + name;
    m->MenuTypes = types;
    (parent ? parent->Items() : static_cast<TDC_MenuItems&>(root)).Add(m);
    return m;
  }
  TDC_Menu *a, *b, *c, *d, *e;
  SmallTree() {
    a = Add(nullptr, "N_Storage", 1, {TMenuType::mtParent});
    b = Add(a, "N_Sub", 2, {TMenuType::mtParent, TMenuType::mtShowOnWeb});
    c = Add(b, "N_C", 3, {TMenuType::mtReport});
    d = Add(a, "N_D", 3, {TMenuType::mtReport, TMenuType::mtRTD});
    e = Add(nullptr, "N_E", 5);
  }
};

TEST(MenuModel, LookupsWalkPreOrderAndReportAbsenceByNull) {
  SmallTree t;
  EXPECT_EQ(t.root.ItemById(3), t.c);  // C comes before D in menu order
  EXPECT_EQ(t.root.ItemById(99), nullptr);
  EXPECT_EQ(t.root.ItemByFromId(30, 0), t.c);
  EXPECT_EQ(t.root.ItemByFromId(30, 1), nullptr);
  // The qualified call picks the base class version, which compares names exactly. The next line
  // goes through TBC_MenuItems, which ignores case.
  EXPECT_EQ(t.root.TDC_MenuItems::ItemByName("n_storage"), nullptr);
  EXPECT_EQ(t.root.ItemByName("n_storage"), t.a);
  EXPECT_EQ(t.root.ItemByShortCut(""), nullptr);  // every entry has an empty shortcut
  t.e->ShortCut = "Ctrl+T";
  EXPECT_EQ(t.root.ItemByShortCut("Ctrl+T"), t.e);
  EXPECT_EQ(t.root.ItemCaption(5), "&N_E");
  EXPECT_EQ(t.root.ItemCaption(6), "");
  EXPECT_EQ(t.c->RootParent(), t.a);
  EXPECT_EQ(t.e->GetCaption(), "N_E");
  EXPECT_THROW(t.root.Get(2), std::out_of_range);
}

TEST(MenuModel, MenuListStopsAtMatchingSubMenus) {
  SmallTree t;
  // The list starts with an entry in it to show that GetMenuList replaces the contents instead of
  // appending. An empty set of kinds matches nothing.
  std::vector<TDC_Menu*> list{t.e};
  t.root.GetMenuList({}, list);
  EXPECT_TRUE(list.empty());
  t.root.GetMenuList({TMenuType::mtShowOnWeb}, list);
  EXPECT_EQ(list, std::vector<TDC_Menu*>{t.b});
  // A and B are not reports themselves, yet the search goes down through them and returns C and D
  // in menu order.
  t.root.GetMenuList({TMenuType::mtReport}, list);
  EXPECT_EQ(list, (std::vector<TDC_Menu*>{t.c, t.d}));
  t.root.GetMenuList({TMenuType::mtRTD}, list);
  EXPECT_EQ(list, std::vector<TDC_Menu*>{t.d});
}

TEST(MenuModel, AssignOfAnEntryLeavesSubEntriesAndParentWhileTreeAssignCopiesAll) {
  SmallTree t;
  // The flag is set on the source to show that Assign leaves it out of the copy.
  t.a->Defalut = true;
  TBC_Menu copy(nullptr, t.e);
  copy.Assign(*t.a);
  EXPECT_EQ(copy.Name, "N_Storage");
  EXPECT_EQ(copy.Items().Count(), 0);
  EXPECT_EQ(copy.Parent, t.e);
  EXPECT_FALSE(copy.Defalut);

  TBC_MenuItems other(static_cast<Tu_session*>(nullptr));
  other.Assign(t.root);
  ASSERT_EQ(other.Count(), 2);
  TDC_Menu* c = other.ItemById(3);
  ASSERT_NE(c, nullptr);
  // The copied tree has entries of its own, and their parent links lead to other entries of the
  // copy, not back into the source.
  EXPECT_NE(c, t.c);
  EXPECT_EQ(c->Parent->Name, "N_Sub");
  EXPECT_EQ(c->RootParent(), other.Get(0));
}

TEST(MenuModel, DeleteFreesOnlyEntriesOfThisLevel) {
  SmallTree t;
  // C sits on B's level, so the root ignores the request and leaves C alive.
  t.root.Delete(t.c);  // not on the root level
  EXPECT_EQ(t.root.ItemById(3), t.c);
  // Deleting A frees everything below it too, so a, b, c and d of SmallTree must not be
  // dereferenced after this line. Only E remains.
  t.root.Delete(t.a);
  EXPECT_EQ(t.root.Count(), 1);
  EXPECT_EQ(t.root.ItemById(3), nullptr);
}

TEST(MenuHistory, KeepsTenDistinctEntriesOldestFirstAndClearEmptiesIt) {
  TBC_MenuItems root(static_cast<Tu_session*>(nullptr));
  for (int id = 1; id <= 11; ++id) {
    auto* m = new TBC_Menu(nullptr, nullptr);
    m->MenuId = id;
    root.Add(m);
  }
  for (int id = 1; id <= 10; ++id) root.AddHistory(id);
  root.AddHistory(1);  // already there: does not move
  EXPECT_EQ(root.HistoryList().front()->MenuId, 1);
  // The list is full with ids 1 to 10, so adding 11 pushes out the oldest, id 1. Had the repeated
  // AddHistory(1) moved that entry to the end, id 2 would have gone instead.
  root.AddHistory(11);
  ASSERT_EQ(root.HistoryList().size(), 10u);
  EXPECT_EQ(root.HistoryList().front()->MenuId, 2);
  EXPECT_EQ(root.HistoryList().back()->MenuId, 11);
  root.AddHistory(99);  // not in the tree
  EXPECT_EQ(root.HistoryList().back()->MenuId, 11);
  root.Clear();
  EXPECT_TRUE(root.HistoryList().empty());
}

}  // namespace
}  // namespace quenda
