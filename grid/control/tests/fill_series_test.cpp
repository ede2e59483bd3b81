#include <gtest/gtest.h>

#include "grid/control/serial_gen.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::MakeGrid;

// The texts a series gives after Start, one step of NextBy at a time.
std::vector<std::string> Series(const std::string& Start, int Steps, int NextBy = 1) {
  TMarluxSerialGen gen;
  gen.AddString(Start);
  std::vector<std::string> out;
  for (int i = 0; i < Steps; ++i) out.push_back(gen.GetNextStr(0, NextBy));
  return out;
}

TEST(FillSeries, ContinuesEachKindOfSeries) {
  struct Case {
    std::string start;
    int next_by;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"A009", 1, {"A010", "A011", "A012"}},        // the digits keep their width
      {"007", 1, {"8", "9"}},                       // a plain number loses its zeros
      {"INV-0009", 1, {"INV-10"}},                  // "-" splits: 0009 is a number
      {"Z", 1, {"A", "B"}},                         // letters wrap to the first
      {"c", -1, {"b", "a", "a"}},                   // and stop at the first going up
      {"December", 1, {"January", "February"}},
      {"Sun", 1, {"Mon"}},
      {"Friday", 1, {"Saturday", "Sunday", "Monday"}},
      {"11th", 1, {"12th", "1st"}},                 // the counting calendar
      {"5 15", 1, {"6 16"}},                        // every occurrence of the token
      {"2.5", 1, {"3.5"}},
      {"hello world", 1, {"hello world", "hello world"}},
      {"3000000000", 1, {"3000000001", "3000000002"}},  // digits alone are a number, past 32 bits too
      // A numbered text whose digits pass 32 bits is no series: the text is copied as it is.
      {"ROW" + std::string(12, '9'), 1, {"ROW" + std::string(12, '9')}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Series(c.start, static_cast<int>(c.expected.size()), c.next_by), c.expected) << c.start;
}

TEST(FillSeries, ABigStepWrapsToTheFirstPosition) {
  // Friday + 3 passes the end of the week: it goes to the first day, however far beyond.
  EXPECT_EQ(Series("Friday", 1, 3), std::vector<std::string>{"Sunday"});
}

TEST(FillSeries, TwoWordMonthNamesAreOneToken) {
  TMarluxSerialGen gen;
  gen.AddString("الحادي عشر");
  ASSERT_EQ(gen.Count(), 1);
  EXPECT_EQ(gen[0].SerialType(), stLongMonth);
  EXPECT_EQ(gen.GetNextStr(0, 1), "الثاني عشر");
}

// A grid with an owner has a fill handle; the drag is driven by the mouse selection.
class FillHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ = MakeGrid({{"code"}, {"day"}}, 6, &owner_);
    g_->SetCells(0, 2, "A009");
    g_->SetCells(1, 2, "Friday");
  }
  void Drag(int col, int from_row, int to_row) {
    g_->SetCol(col);
    g_->SetRow(from_row);
    g_->SerializerRect()->SetStart(col, from_row);
    g_->SerializerRectDown = true;
    TMarluxGridSelectionList& s = g_->SelectionList();
    s.StartMouseSelection(col, from_row);
    s.ExtendMouseSelection(col, to_row);
    g_->SerializerRectDown = false;
    s.EndMouseSelection(col, to_row);
  }
  test::TestOwner owner_;
  std::unique_ptr<TMarluxStringGrid> g_;
};

TEST_F(FillHandle, FillsDownAndUpFromTheStartCell) {
  Drag(0, 2, 5);
  EXPECT_EQ(g_->GetCells(0, 3), "A010");
  EXPECT_EQ(g_->GetCells(0, 5), "A012");
  EXPECT_EQ(g_->Row(), 5);
  EXPECT_EQ(g_->SerializerRect()->StartCell(), (TGridCoord{-1, -1}));
  Drag(1, 2, 1);
  EXPECT_EQ(g_->GetCells(1, 1), "Thursday");
}

TEST_F(FillHandle, NothingFillsFromTheHeaderOrAfterAFill) {
  // A fresh handle starts on the header row: the end of an ordinary selection fills nothing.
  TMarluxGridSelectionList& s = g_->SelectionList();
  s.StartMouseSelection(0, 2);
  s.ExtendMouseSelection(0, 4);
  s.EndMouseSelection(0, 4);
  EXPECT_EQ(g_->GetCells(0, 3), "");
  Drag(0, 2, 2);  // released on the start cell: nothing changes
  EXPECT_EQ(g_->GetCells(0, 3), "");
  EXPECT_EQ(g_->Row(), 2);
  s.StartMouseSelection(0, 2);
  s.ExtendMouseSelection(0, 4);
  s.EndMouseSelection(0, 4);  // after a fill the start cell is forgotten
  EXPECT_EQ(g_->GetCells(0, 3), "");
}

}  // namespace
}  // namespace quenda
