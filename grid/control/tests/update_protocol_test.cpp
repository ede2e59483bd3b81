/*
 * Exercises the counted BeginUpdate and EndUpdate protocol and what hangs on it: events, row
 * numbers, totals, bookmarks, the waiting veil and grids reached by the name of their query.
 * Updates nest, and only the outermost pair notifies. The closing EndUpdate(true) renumbers the
 * rows and recalculates the totals, so both may be out of date while an update is open. Every
 * BeginUpdate needs its EndUpdate.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "grid/control/aggregates.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

TEST(GridUpdateProtocol, NestedUpdatesNotifyOnceAndRenumberAtTheEnd) {
  auto g = MakeGrid({{"a"}, {"v", dtFloat}}, 5);
  Fill(*g, {{"x", "1"}, {"x", "2"}, {"x", "3"}, {"x", "4"}, {"x", "5"}});
  TMarluxGridAggregate* sum = g->AddAggregate("s", "S", g->GetColObject(1), atSum);
  std::vector<std::string> calls;
  g->OnStartUpdate = [&](TMarluxStringGrid&) { calls.push_back("start"); };
  g->OnEndUpdate = [&](TMarluxStringGrid&) { calls.push_back("end"); };
  int key = 0;
  // The address of key identifies the pair of listeners, and UnRegisterUpdateEvents finds them by
  // it.
  g->RegisterUpdateEvents(
      &key, [&](TMarluxStringGrid&) { calls.push_back("begin-listener"); },
      [&](TMarluxStringGrid&) { calls.push_back("end-listener"); });
  // Three updates are opened and the loop below closes two, so one is still open when the first
  // checks run. The listener hears the beginning before the grid's own event and the end after it.
  for (int i = 0; i < 3; ++i) g->BeginUpdate(false);
  g->GetRowObject(3)->Hide();
  g->SetCells(1, 1, "10");
  for (int i = 0; i < 2; ++i) g->EndUpdate(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin-listener", "start"}));
  EXPECT_TRUE(g->IsUpdateing());
  EXPECT_EQ(g->GetRowObject(4)->VisibleNum, 4);  // not renumbered while open
  g->EndUpdate(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin-listener", "start", "end", "end-listener"}));
  std::vector<int> numbers;
  for (TMarluxGridRow* r : *g) numbers.push_back(r->VisibleNum);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 0, 3, 4}));
  // Hidden rows still count in the total: 10 + 2 + 3 + 4 + 5 = 24. Leaving out hidden row 3 would
  // give 21.
  EXPECT_DOUBLE_EQ(sum->Value(), 24);

  // An unbalanced end is harmless; EndUpdate(false) neither renumbers nor totals.
  g->EndUpdate(true);
  EXPECT_FALSE(g->IsUpdateing());
  g->BeginUpdate(false);
  g->GetRowObject(3)->Show();
  // A recalculation would now give 10 + 20 + 3 + 4 + 5 = 42, and row 4 would be number 4 again.
  // Closing with false keeps the old 24 and the old number 3.
  g->SetCells(1, 2, "20");
  g->EndUpdate(false);
  EXPECT_EQ(g->GetRowObject(4)->VisibleNum, 3);
  EXPECT_DOUBLE_EQ(sum->Value(), 24);
  g->UnRegisterUpdateEvents(&key);
}

TEST(GridUpdateProtocol, ARenumberingThatRaisesLeavesTheGridAbleToNumberAgain) {
  auto g = MakeGrid({{"a"}}, 3);
  Fill(*g, {{"x"}, {"y"}, {"z"}});
  g->AddExperCol("k", "K", "2 * 3");  // recalculated by every renumbering
  bool refuse = true;
  g->OnSetFloatValue = [&](TMarluxGridCell*, const std::string&, std::string&) {
    // The exchange makes the handler throw on its first call only, so the first renumbering fails
    // and the second one can finish.
    if (std::exchange(refuse, false)) throw std::runtime_error("the host refused");
  };
  g->BeginUpdate(false);
  g->GetRowObject(2)->Hide();
  EXPECT_THROW(g->EndUpdate(true), std::runtime_error);
  // The failed end must still have closed its update and dropped any mark of a running
  // renumbering; otherwise this pair would not number the rows.
  g->BeginUpdate(false);
  g->EndUpdate(true);
  std::vector<int> numbers;
  for (TMarluxGridRow* r : *g) numbers.push_back(r->VisibleNum);
  EXPECT_EQ(numbers, (std::vector<int>{1, 0, 2}));
}

TEST(GridUpdateProtocol, BookmarkFindsTheRowAgainAfterARefill) {
  auto g = MakeGrid({{"a"}}, 4);
  auto refill = [&](std::vector<int> ids) {
    // ClearData takes the number of rows with the title row, hence the 1 added to the IDs.
    g->ClearData(1 + static_cast<int>(ids.size()), false);
    for (size_t i = 0; i < ids.size(); ++i) g->GetRowObject(1 + static_cast<int>(i))->ID = ids[i];
  };
  refill({10, 20, 30, 40});
  struct Case {
    int current;
    std::vector<int> after;
    int expected;
  };
  for (const Case& c : {Case{3, {40, 30, 20, 10}, 2},  // the same ID moved up
                        Case{3, {11, 12, 13, 14}, 3},  // no such ID: the same index
                        Case{4, {11, 12}, 2}}) {       // beyond the end: the last data row
    refill({10, 20, 30, 40});
    g->SetRow(c.current);
    // The bookmark is taken before the refill, while the current row still has its old ID. In the
    // first case row 3 has ID 30, which the refill puts in row 2. Restoring uses the bookmark up.
    g->SetBookmark();
    refill(c.after);
    g->RestoreBookmark();
    EXPECT_EQ(g->Row(), c.expected) << c.current;
    EXPECT_FALSE(g->HasBookmark());
  }
}

TEST(GridUpdateProtocol, PleaseWaitIsCounted) {
  auto g = MakeGrid({{"a"}}, 1);
  // If this call took the count to -1, the two calls with true would bring it to 1 and the next
  // false to 0, and the veil would be gone one call too early.
  g->SetShowPleaseWaitOverlay(false);  // never below zero
  g->SetShowPleaseWaitOverlay(true);
  g->SetShowPleaseWaitOverlay(true);
  g->SetShowPleaseWaitOverlay(false);
  EXPECT_TRUE(g->ShowPleaseWaitOverlay());
  EXPECT_EQ(g->Overlay().Text(), "Please wait...");
  g->SetShowPleaseWaitOverlay(false);
  EXPECT_FALSE(g->ShowPleaseWaitOverlay());
  EXPECT_EQ(g->Overlay().Text(), "");
}

TEST(GridUpdateProtocol, GridsFoundByTheirBackgroundQuery) {
  auto g = MakeGrid({{"a"}}, 1);
  TGridForm form;
  g->ParentForm = &form;
  g->SetConnectedThread("Sales");
  // Setting the same name twice must not list the grid twice, or one call by name would open two
  // updates on it.
  g->SetConnectedThread("Sales");
  int listed = 0;
  for (int i = 0; i < GridsWithConnectedThread().Count(); ++i) listed += GridsWithConnectedThread()[i] == g.get();
  EXPECT_EQ(listed, 1);
  // Names are compared without regard to case, so "SALES" and "sales" both reach the grid
  // connected as "Sales", and the pair balances.
  TMarluxStringGrid::BeginUpdateByThreadName("SALES");
  EXPECT_TRUE(g->IsUpdateing());
  EXPECT_TRUE(TMarluxStringGrid::IsUpdateingByParentForm(&form));
  TMarluxStringGrid::EndUpdateByThreadName("sales");
  EXPECT_FALSE(TMarluxStringGrid::IsUpdateingByParentForm(&form));
  TMarluxStringGrid::BeginUpdateByThreadName("other");  // no such grid: nothing
  EXPECT_FALSE(g->IsUpdateing());
  g->SetConnectedThread("");
  EXPECT_FALSE(GridsWithConnectedThread().Contains(g.get()));
}

}  // namespace
}  // namespace quenda
