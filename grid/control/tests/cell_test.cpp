/*
 * Pins down how a cell turns text into a stored value, a display text, a typed value, a change
 * mark or an error mark. Type acts as the user, whose text is normalised by column type, clamped
 * to the limits and tracked as a change, while SetCells acts as a program and skips the clamping
 * and the marks. StoreWrite goes beneath both and puts raw text in the store, which the tests use
 * to set up states. The fixture fixes the date because a typed day is completed from the current
 * month.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/datetime.h"
#include "grid/control/cell_icons.h"
#include "grid/control/change_flags.h"
#include "grid/control/tests/grid_fixture.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;
using test::Type;

class GridCellTest : public ::testing::Test {
 protected:
  // Today is 20 March 2024 in these tests, which turns a 7 typed into an empty cell into
  // 07/03/2024. The clock is set outside the fixture's own objects, so TearDown has to undo it.
  void SetUp() override { SetClock([] { return TDateTime::FromDate(2024, 3, 20); }); }
  void TearDown() override { SetClock(nullptr); }
};

TEST_F(GridCellTest, TypedInputIsNormalisedByTheColumnType) {
  auto g = MakeGrid({{"t", dtTime}, {"d", dtDate}, {"f", dtFloat}, {"i", dtInteger}}, 3);
  struct Case {
    int col;
    const char* before;
    const char* typed;
    const char* stored;
  };
  // For times, the last two digits of "1230" become the minutes, and a point or a space works as
  // the separator.
  const Case cases[] = {
      {0, "", "1230", "12:30"},   {0, "", "9.15", "9:15"},        {0, "", "8 45", "8:45"},
      {1, "15/03/2024", "7", "07/03/2024"},                        // a day completes the old date
      {1, "", "7", "07/03/2024"},                                   // an empty cell takes this month
      {1, "10/02/2024", "31", "10/02/2024"},                        // no 31 February: the old date stays
      {1, "", "1-4-2024", "1/4/2024"},                              // separators become the date separator
      {2, "", "-2.5", "0"},                                         // below the new column's lower limit 0
      {2, "", "abc", "0"},                                          // no number reads as 0
      {3, "", "12.9", "12"},                                        // the integer part of a typed number
  };
  for (const Case& c : cases) {
    // Cases for one column share a cell, so both the stored text and the remembered last value are
    // reset; otherwise a case would start from the result before it.
    g->StoreWrite(c.col, 1, c.before);
    g->GetCellObj(c.col, 1)->SetLastVal(c.before);
    EXPECT_EQ(Type(*g, c.col, 1, c.typed), c.stored) << c.typed;
  }
  // A program's write of a non-integer text into an integer column is read as an integer.
  g->SetCells(3, 2, "12.9");
  // The same text typed by a user gave 12 above: typing keeps the integer part, while a program's
  // "12.9" reads as 0.
  EXPECT_EQ(g->GetCells(3, 2), "0");
}

TEST_F(GridCellTest, LimitsClampTypedNumbersOnlyWhenSet) {
  auto g = MakeGrid({{"f", dtFloat}, {"n", dtInteger}}, 2);
  TMarluxGridCol* col = g->GetColObject(0);
  EXPECT_EQ(col->MinLimit(), 0);  // a new column takes no typed negative number
  EXPECT_TRUE(std::isnan(col->MaxLimit()));
  EXPECT_EQ(Type(*g, 0, 1, "-4"), "0");
  EXPECT_EQ(Type(*g, 1, 1, "-7.5"), "0");
  g->SetCells(0, 2, "-4");  // a program's write is not clamped
  EXPECT_EQ(g->GetCells(0, 2), "-4");
  // NaN stands for no limit. Lifting the lower one lets -3 through, while 250 is cut to the new
  // upper limit 100.
  col->SetMinLimit(kGridNaN);
  col->SetMaxLimit(100);
  EXPECT_EQ(Type(*g, 0, 1, "-3"), "-3");
  EXPECT_EQ(Type(*g, 0, 1, "250"), "100");
}

TEST_F(GridCellTest, UserEditsTrackRowsAndOriginals) {
  auto g = MakeGrid({{"a"}, {"b"}}, 2);
  Fill(*g, {{"", ""}, {"old", "x"}});
  // Row 1 was blank, so its first typed text makes it a new row; row 2 already held text and
  // becomes a changed one.
  Type(*g, 0, 1, "new text");
  EXPECT_EQ(g->GetRowObject(1)->GridRowChangeStatus, grcsNewRow);
  EXPECT_EQ(g->GetCellObj(0, 1)->OrginalValue(), "~");  // nothing to go back to in a new row

  TMarluxGridCell* cell = g->GetCellObj(0, 2);
  EXPECT_FALSE(cell->Changed());
  Type(*g, 0, 2, "edited");
  EXPECT_EQ(g->GetRowObject(2)->GridRowChangeStatus, grcsChanged);
  EXPECT_TRUE(cell->Changed());
  EXPECT_EQ(cell->OrginalValue(), "old");
  EXPECT_TRUE(g->GetRowObject(2)->Changed());
  EXPECT_TRUE(g->Changed());

  Type(*g, 0, 2, "old");  // typing the original back clears the mark
  EXPECT_FALSE(cell->Changed());
  EXPECT_EQ(cell->OrginalValue(), "~");

  Type(*g, 1, 2, "y");
  g->GetCellObj(1, 2)->ResetCell();
  EXPECT_EQ(g->GetCells(1, 2), "x");
  EXPECT_FALSE(g->GetCellObj(1, 2)->Changed());

  g->SetCells(1, 1, "program");  // a program's write marks nothing
  EXPECT_FALSE(g->GetCellObj(1, 1)->Changed());
}

TEST_F(GridCellTest, ChangeEventsFireOncePerDistinctWrite) {
  auto g = MakeGrid({{"a"}}, 1);
  int changes = 0, user_changes = 0;
  g->OnChangeCell = [&](int, int, const std::string&, std::string&) { ++changes; };
  g->OnUserChangeCell = [&](int, int, const std::string&, std::string&) { ++user_changes; };
  g->SetCells(0, 1, "v");
  g->StoreWrite(0, 1, "other");  // a direct store write between two equal writes
  // The write is compared with the last value set through the grid, not with the store: "v" equals
  // that value, so no event fires and "other" stays.
  g->SetCells(0, 1, "v");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(user_changes, 0);
  EXPECT_EQ(g->GetCells(0, 1), "other");
  Type(*g, 0, 1, "w");
  EXPECT_EQ(user_changes, 1);
  EXPECT_EQ(g->GetCellObj(0, 1)->PriorVal(), "v");
  // Without goEditing the grid is read-only and a user edit counts as a program's.
  auto ro = MakeGrid({{"a"}}, 1, nullptr, false);
  std::string v = "typed";
  ro->ChangeCell(0, 1, true, v);
  EXPECT_FALSE(ro->GetCellObj(0, 1)->Changed());
}

TEST_F(GridCellTest, PickListsMatchByValueOrPosition) {
  auto g = MakeGrid({{"p", dtPickList}, {"v", dtPickList}, {"m", dtMultiSelection}}, 1);
  // An item's own text wins over a position: "1" is no item and picks position 1, counted from 0,
  // while "2" is found as an item although position 2 holds another.
  g->GetColObject(0)->AddToPickList(std::vector<std::string>{"zero", "one", " two ", "2"});
  EXPECT_EQ(Type(*g, 0, 1, "1"), "one");   // a position
  EXPECT_EQ(Type(*g, 0, 1, "2"), "2");     // "2" is an item itself
  EXPECT_EQ(Type(*g, 0, 1, "nine"), "");   // not in the list
  EXPECT_EQ(g->GetCellObj(0, 1)->AsPickList(), -1);
  g->GetCellObj(0, 1)->SetAsPickList(1);
  EXPECT_EQ(g->GetCells(0, 1), "one");

  TMarluxGridCol* v = g->GetColObject(1);
  v->AddToPickList("cash", 0);
  v->AddToPickList("card", 7);
  EXPECT_EQ(Type(*g, 1, 1, "7"), "card");
  EXPECT_EQ(Type(*g, 1, 1, "cash"), "cash");  // the text of value 0
  EXPECT_EQ(g->GetCellObj(1, 1)->AsPickList(), 0);
  EXPECT_EQ(Type(*g, 1, 1, "5"), "");

  TMarluxGridCol* m = g->GetColObject(2);
  m->AddToPickList("red", 1);
  m->AddToPickList("blue", 2);
  // Values are taken in the order typed and the unknown 9 is dropped; reading back gives 2,1, the
  // values behind the two texts.
  EXPECT_EQ(Type(*g, 2, 1, "2,1,9"), "blue,red");
  EXPECT_EQ(g->GetCellObj(2, 1)->AsMultiSelection(), "2,1");
  EXPECT_EQ(Type(*g, 2, 1, "red"), "red");
}

TEST_F(GridCellTest, DisplayValueFollowsTypePermissionsAndVirtualValues) {
  auto g = MakeGrid({{"i", dtInteger}, {"f", dtFloat}, {"d", dtDate}, {"s"}}, 2);
  Fill(*g, {{"0", "2.5", "05/01/2024", "x"}, {"7", "", "", ""}});
  g->ShowBlankValue = false;
  EXPECT_EQ(g->GetDisplayCell(0, 1), "");   // zero hidden
  EXPECT_EQ(g->GetDisplayCell(0, 2), "7");
  EXPECT_EQ(g->GetDisplayCell(2, 2), "");   // no date
  // The suffix goes only with a text, so the empty cell in row 2 shows nothing.
  g->GetColObject(3)->SuffixText = " kg";
  EXPECT_EQ(g->GetDisplayCell(3, 1), "x kg");
  EXPECT_EQ(g->GetDisplayCell(3, 2), "");
  g->GetColObject(1)->AddDisplayValue("2.5", "two and a half");
  EXPECT_EQ(g->GetDisplayCell(1, 1), "two and a half");

  TMarluxGridCell* c = g->GetCellObj(3, 2);
  c->SetVirutalVal("Total");
  // The virtual number follows the virtual text after a colon, and NaN takes it away again.
  c->SetVirutalFloatVal(12.5);
  EXPECT_EQ(c->DisplayValue(), "Total: 12.5");
  c->SetVirutalFloatVal(kGridNaN);
  EXPECT_EQ(c->DisplayValue(), "Total");

  g->GetRowObject(2)->SetShowPermisson(false);
  EXPECT_EQ(g->GetDisplayCell(0, 2), "*");
  g->GetRowObject(2)->SetNoPermissonStr("");  // an empty text shows the value after all
  EXPECT_EQ(g->GetDisplayCell(0, 2), "7");
}

TEST_F(GridCellTest, EmptinessByType) {
  auto g = MakeGrid({{"i", dtInteger}, {"s"}, {"d", dtDate}}, 1);
  struct Case {
    int col;
    const char* text;
    bool empty;
  };
  // Emptiness depends on the type: in an integer column a zero is empty, even between spaces, and
  // a blank text is not; in a string column it is the reverse.
  const Case cases[] = {{0, "", false}, {0, " 0 ", true}, {0, "3", false}, {1, "", true},
                        {1, "0", false}, {2, "", true},    {2, "01/01/2024", false}};
  for (const Case& c : cases) {
    // StoreWrite keeps " 0 " as it is, without the reading as an integer that SetCells applies.
    g->StoreWrite(c.col, 1, c.text);
    EXPECT_EQ(g->GetCellObj(c.col, 1)->IsEmpty(), c.empty) << c.col << " [" << c.text << "]";
  }
}

TEST_F(GridCellTest, TypedAccessorsRoundTrip) {
  auto g = MakeGrid({{"f", dtFloat}, {"b", dtBoolean}, {"m", dtMultiState}, {"dt", dtDatetime}}, 2);
  TMarluxGridCell* f = g->GetCellObj(0, 1);
  f->SetAsFloat(3.25);
  EXPECT_DOUBLE_EQ(f->AsFloat(), 3.25);
  EXPECT_TRUE(f->IsEqual(3.25));
  EXPECT_TRUE(g->GetCellObj(1, 1)->IsEqual(std::string()));
  // The hook alters the number on its way out: 3.25 reads as 6.5. It is removed before float cells
  // are read again below.
  g->OnGetFloatValue = [](TMarluxGridCell*, const std::string&, double& v) { v *= 2; };
  EXPECT_DOUBLE_EQ(f->AsFloat(), 6.5);
  g->OnGetFloatValue = nullptr;

  TMarluxGridCell* b = g->GetCellObj(1, 1);
  b->ToggleBoolean(false);
  EXPECT_TRUE(b->AsBoolean());
  b->ToggleBoolean(true);  // a user toggle
  EXPECT_FALSE(b->AsBoolean());
  EXPECT_TRUE(b->Changed());

  TMarluxGridCell* m = g->GetCellObj(2, 1);
  m->ToggleMultiState(false);  // msNormal does not toggle
  EXPECT_EQ(m->AsMultiState(), msNormal);
  m->SetAsMultiState(msOk);
  m->ToggleMultiState(false);
  EXPECT_EQ(m->AsMultiState(), msCancel);

  TMarluxGridCell* dt = g->GetCellObj(3, 1);
  dt->SetAsDateTime(TDateTime::FromDateTime(2024, 5, 6, 7, 8, 9));
  EXPECT_EQ(g->GetCells(3, 1), "06/05/2024 07:08:09");
  EXPECT_NEAR(dt->AsDateTime().Value(), TDateTime::FromDateTime(2024, 5, 6, 7, 8, 9).Value(), 1e-9);
  dt->SetCollectionValue("SearchID", 0, 42);
  EXPECT_EQ(dt->GetCollectionValue("SearchID", 0).AsInt(), 42);
  // The second argument is the default, returned for a name that was not set.
  EXPECT_EQ(dt->GetCollectionValue("missing", "d").AsString(), "d");

  Fill(*g, {{"1.5"}, {"4"}});
  g->GetRowObject(1)->Hide();
  // The argument is the fallback, so the 1.5 of the hidden row is not used.
  EXPECT_DOUBLE_EQ(g->GetCellObj(0, 2)->GetPrivFloatValue(-1), -1);  // the row above is hidden
}

TEST_F(GridCellTest, TypedArithmeticIsEvaluatedLocally) {
  auto g = MakeGrid({{"f", dtFloat}}, 1);
  TMarluxGridCell* c = g->GetCellObj(0, 1);
  struct Case {
    const char* typed;
    const char* result;
  };
  // Multiplication binds first, 2 + 12 = 14, and division by zero gives 0. Text that is no
  // complete arithmetic, such as "2*x" or "3 -", comes back as typed.
  const Case cases[] = {{"2+3*4", "14"}, {"(1 + 2) / 4", "0.75"}, {"10/0", "0"}, {"2*x", "2*x"}, {"12", "12"},
                        {"3 -", "3 -"}};
  for (const Case& k : cases) {
    std::string out;
    c->EvalExpressionText(k.typed, out);
    EXPECT_EQ(out, k.result) << k.typed;
  }
}

TEST_F(GridCellTest, IconsAndErrorCodes) {
  auto g = MakeGrid({{"a"}, {"b"}}, 1);
  TMarluxGridCell* c = g->GetCellObj(0, 1);
  EXPECT_EQ(c->IconStatus(), isNone);
  EXPECT_EQ(c->IconType(), pngCancel);
  EXPECT_EQ(c->IconSize(), size16);
  EXPECT_EQ(c->IconHint(), "");

  g->GridErrorCodeList().RegisterErrorCode(5, "Required", "Value required", pngHighPriority, false);
  int set = 0, unset = 0;
  g->OnSetErrorCell = [&](TMarluxStringGrid&, TMarluxGridCell*, TMarluxGridErrorCode*) { ++set; };
  g->OnUnSetErrorCell = [&](TMarluxStringGrid&, TMarluxGridCell*, TMarluxGridErrorCode*) { ++unset; };
  // Adding 5 again neither lengthens the list nor fires the event, so three calls give two codes
  // and two events.
  c->AddErrorCode(5);
  c->AddErrorCode(5);
  c->AddErrorCode(9);  // a code without a description
  EXPECT_EQ(c->ErrorCodesList(), (std::vector<int>{5, 9}));
  EXPECT_EQ(set, 2);
  EXPECT_EQ(c->IconType(), pngHighPriority);
  EXPECT_EQ(c->IconHint(), "Value required");
  EXPECT_EQ(g->ErrorRowsList().Count(), 1);
  ASSERT_NE(g->GetRowObject(1)->ErrorCellsList(), nullptr);
  EXPECT_EQ(g->GetRowObject(1)->ErrorCellsList()->Count(), 1);

  c->RemoveErrorCode(5);
  EXPECT_EQ(c->IconType(), pngInfo);  // the remaining code has no description
  EXPECT_EQ(c->IconHint(), "");
  c->ClearAllErrors();
  EXPECT_FALSE(c->IsErrorCell());
  EXPECT_EQ(c->IconStatus(), isNone);
  EXPECT_EQ(unset, 2);
  EXPECT_EQ(g->ErrorRowsList().Count(), 0);
}

TEST_F(GridCellTest, AGridOwnCodeHidesTheProgramWideOne) {
  // This list is shared by the grids: a finds its own entry first, b has none and falls back to
  // the shared one. Clear at the end keeps the code from reaching later tests.
  GridErrorCodes().RegisterErrorCode(77, "Global", "global", pngError, false);
  auto a = MakeGrid({{"a"}}, 1);
  auto b = MakeGrid({{"a"}}, 1);
  a->GridErrorCodeList().RegisterErrorCode(77, "Own", "own", pngInfo, false);
  EXPECT_EQ(a->GetErrorCode(77)->Title, "own");
  EXPECT_EQ(b->GetErrorCode(77)->Title, "global");
  GridErrorCodes().Clear();
}

TEST_F(GridCellTest, ACellWithoutItsGridIsRefused) {
  EXPECT_THROW(TMarluxGridCell(nullptr, 0, 0), EStringGrid);
  EXPECT_THROW(TMarluxGridCol(nullptr, 0), EStringGrid);
  EXPECT_THROW(TMarluxGridRow(nullptr, 0), EStringGrid);
  // EXPECT_THROW does not hand over the exception, so the message is checked in a second attempt.
  // Without a throw this block would pass silently, but the row check just before it covers that
  // case.
  try {
    TMarluxGridRow row(nullptr, 0);
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "Owner must be \"TMarluxStringGrid\"");
  }
}

}  // namespace
}  // namespace quenda
