/*
 * Exercises zoom, column fitting, hints, the overlay, option checks and mouse dragging without a
 * window. SizingView stands in for the screen: it answers text measurements with fixed numbers and
 * records the hints and balloons it is asked to show, so the expected sizes can be worked out by
 * hand. Options take effect through two levels, a class-wide mask in GridSettings and the grid's
 * own set. Tests that need zoom open the mask through ZoomAllowed, which puts it back at the end
 * of the scope.
 */
#include <gtest/gtest.h>

#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::MakeGrid;

// Text widths without a screen: 5 pixels per character, 3 more per character in bold.
class SizingView : public TGridView {
 public:
  // A width set in the map wins over the character count, but only for exactly that text.
  int TextWidth(const TGridFont& Font, const std::string& Text) override {
    auto it = widths.find(Text);
    if (it != widths.end()) return it->second;
    return static_cast<int>(Text.size()) * (Font.Bold ? 8 : 5);
  }
  void ShowHintWindow(bool Beside, const TRect& Rect, const std::string& Text, const TGridFont&) override {
    hints.push_back({Beside, Text});
  }
  void ShowBalloon(const TPoint&, const std::string& Text, int) override { balloon = Text; }
  // Texts of up to three bytes are 13 high and longer ones 20, so a test can tell which text was
  // measured.
  int TextHeight(const TGridFont&, const std::string& Text, int) override { return Text.size() > 3 ? 20 : 13; }
  std::map<std::string, int> widths;
  std::vector<std::pair<bool, std::string>> hints;
  std::string balloon;
};

// Turns the class-wide zoom option on for one test.
class ZoomAllowed {
 public:
  // The mask is saved in the initializer list, before the body changes it. The destructor restores
  // it even when an assertion leaves the test early, so the option does not leak into other tests.
  ZoomAllowed() : saved_(GridSettings().GridAdvanceOptionsMask) { GridSettings().GridAdvanceOptionsMask.Include(gaoZoom); }
  ~ZoomAllowed() { GridSettings().GridAdvanceOptionsMask = saved_; }

 private:
  TGridAdvanceOptions saved_;
};

TEST(GridZoom, BoundsHandlerAndScaling) {
  auto g = MakeGrid({{"a"}, {"b"}}, 2);
  g->SetZoom(2.0);
  EXPECT_EQ(g->Zoom, 1.0);  // the class-wide option is off
  ZoomAllowed allowed;
  // Zoom is clamped to the range 0.5 to 2.5 rather than refused.
  g->SetZoom(3.0);
  EXPECT_EQ(g->Zoom, 2.5);
  g->SetZoom(0.3);
  EXPECT_EQ(g->Zoom, 0.5);
  g->SetZoom(1.0);

  g->SetColWidths(0, 100);
  g->SetRowHeights(1, 20);
  g->Font.Size = 8;
  g->SetZoom(1.5);
  EXPECT_EQ(g->GetColWidths(0), 150);
  EXPECT_EQ(g->GetRowHeights(1), 30);
  // Widths and heights scale by the full factor, but the font does not: 8 * 1.5 would be 12. Going
  // back to 1.0 must restore the exact starting sizes, with no rounding left over.
  EXPECT_EQ(g->Font.Size, 10);
  g->SetZoom(1.0);
  EXPECT_EQ(g->GetColWidths(0), 100);
  EXPECT_EQ(g->Font.Size, 8);

  // Setting the handler applies it at once, without a call to SetZoom. Taking it away keeps the
  // zoom it gave, so the wheel step below goes from 1.2 to 1.15.
  g->SetOnZoom([](TMarluxStringGrid&, double& z) { z = 1.2; });
  EXPECT_DOUBLE_EQ(g->Zoom, 1.2);
  g->SetOnZoom(nullptr);
  EXPECT_TRUE(g->MouseWheel(true, ssCtrl));  // Ctrl+wheel steps by 0.05
  EXPECT_NEAR(g->Zoom, 1.15, 1e-9);
}

TEST(GridSizing, FitToClientWidthKeepsFixedWidthColumns) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}}, 1);
  // Without grid lines the column widths alone must add up to the client width. The three columns
  // take 400 of 800 pixels, so each one doubles.
  g->GridLineWidth = 0;
  g->ClientWidth = 800;
  g->SetColWidths(0, 100);
  g->SetColWidths(1, 100);
  g->SetColWidths(2, 200);
  g->AutoFit();
  EXPECT_EQ(g->GetColWidths(0), 200);
  EXPECT_EQ(g->GetColWidths(1), 200);
  EXPECT_EQ(g->GetColWidths(2), 400);
  EXPECT_TRUE(g->AutoSizeColsToWidth());

  // A fixed column stays out of the fit: it keeps its 100 and the other two share the remaining
  // 900.
  g->GetColObject(0)->FixedWidth = true;
  g->SetColWidths(0, 100);
  g->ClientWidth = 1000;
  g->ColWidthsChanged();  // the fit follows every width change while it is on
  EXPECT_EQ(g->GetColWidths(0), 100);
  EXPECT_EQ(g->GetColWidths(0) + g->GetColWidths(1) + g->GetColWidths(2), 1000);
  g->CancelAutoFit();
  g->SetColWidths(1, 50);
  g->ColWidthsChanged();
  EXPECT_EQ(g->GetColWidths(1), 50);
}

TEST(GridSizing, SlowAutoSizeGrowsPastEachWiderText) {
  auto g = MakeGrid({{"a"}}, 3);
  SizingView view;
  g->View = &view;
  g->WordWarpTitle = false;
  // The title measures at most 8 pixels here, so it cannot decide the width.
  g->GetColObject(0)->SetTitle("x");
  Fill(*g, {{"t45"}, {"t60"}, {"t80"}});
  view.widths = {{"t45", 45}, {"t60", 60}, {"t80", 80}};
  // The arguments after the column are the least width, the greatest width and the fast mode; a
  // greatest width of 0 sets no limit. The result is 20 more than the widest text of 80, and the
  // next call cuts it to 70.
  g->AutoSizeCol(0, 50, 0, false);
  EXPECT_EQ(g->GetColWidths(0), 100);
  g->AutoSizeCol(0, 50, 70, false);
  EXPECT_EQ(g->GetColWidths(0), 70);
  g->AutoSizeCol(5, 50, 0, false);  // no such column: nothing
  // The view is declared after the grid and so destroyed before it: the grid must let go of it
  // first.
  g->View = nullptr;
}

TEST(GridSizing, HintsBalloonAndOverlay) {
  auto g = MakeGrid({{"a"}, {"b"}}, 2);
  SizingView view;
  g->View = &view;
  g->SetColWidths(0, 100);
  TRect cell = g->CellRect(0, 1);
  TRect over = g->HintOverCellRect(0, 1, "short");
  EXPECT_EQ(over.Left, cell.Left);
  EXPECT_EQ(over.Width(), 100);  // widened to the cell
  // Thirty characters at 5 pixels make 150, plus 8 around the text.
  TRect wide = g->HintOverCellRect(0, 1, std::string(30, 'w'));
  EXPECT_EQ(wide.Width(), 150 + 8);
  EXPECT_EQ(wide.Top, cell.Top - 1);
  // Several lines: as high as the first line's text times the lines, less the 4 above.
  TRect lines = g->HintOverCellRect(0, 1, "one\nsecond\nthird");
  // The first line, "one", is 13 high: 39 + 6 - 4 + 1 = 42. Measuring "second" would give 20 for
  // each line.
  EXPECT_EQ(lines.Height(), 13 * 3 + 6 - 4 + 1);
  EXPECT_EQ(lines.Width(), 100 + 8);  // the column, wider than its lines
  g->ShowHintBisideCell(0, 1, "A010");
  ASSERT_EQ(view.hints.size(), 1u);
  EXPECT_TRUE(view.hints[0].first);
  // The exception comes last: the balloon is shown and the current cell moved to column "b", row
  // 2, before it is thrown, as the next checks rely on.
  EXPECT_THROW(g->ShowCellBallon("b", 2, "Required"), EGridSilentAbort);
  EXPECT_EQ(view.balloon, "Required");
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 2);
  g->ShowOverlayText("Loading", clBlue, 20);
  EXPECT_EQ(g->Overlay().Text(), "Loading");
  // Clearing also puts the font back to its defaults, so the blue of size 20 does not carry over
  // to the next text.
  g->ClearOverlayText();
  EXPECT_EQ(g->Overlay().TextFont.Color, clRed);
  EXPECT_EQ(g->Overlay().TextFont.Size, 12);
  g->View = nullptr;
}

TEST(GridOptions, ReInitMarksAndOptionChecks) {
  auto g = MakeGrid({{"a"}}, 1);
  EXPECT_TRUE(g->CheckReInitMode("GroupingModule"));
  // A mark starts out set, is cleared for the named module, and is set again by a change of the
  // columns.
  g->ResetReInitMode("GroupingModule");
  EXPECT_FALSE(g->CheckReInitMode("GroupingModule"));
  g->SetColCount(3);
  EXPECT_TRUE(g->CheckReInitMode("GroupingModule"));

  ZoomAllowed allowed;
  // With true the check asks the class-wide mask alone. With false the grid's own set must hold
  // the option too.
  EXPECT_FALSE(g->CheckAdvanceOptions(gaoZoom, false));
  EXPECT_TRUE(g->CheckAdvanceOptions(gaoZoom, true));
  g->AdvanceOptions.Include(gaoZoom);
  EXPECT_TRUE(g->CheckAdvanceOptions(gaoZoom, false));

  g->SetHotHoverSelection(true);
  EXPECT_FALSE(g->HotHoverSelection);  // not allowed class-wide
  g->SetThumbScroll(true);
  EXPECT_FALSE(g->AllowMultiSelect);
}


TEST(GridSizing, DraggingAHeaderBorderSizesTheColumn) {
  auto g = MakeGrid({{"a"}, {"b"}}, 2);
  // No widget sets the client area here, so the test does it before asking for cell positions.
  g->ClientWidth = 400;
  g->ClientHeight = 200;
  g->SetColWidths(0, 80);
  TRect header = g->CellRect(0, 0);
  g->MouseDown(mbLeft, ssLeft, header.Right - 1, header.Top + 5);
  EXPECT_EQ(g->SizingCol, 0);
  // The pointer travels 31 pixels from its press just inside the border, but the width grows by
  // the 30 it stands past the border: 80 + 30 = 110.
  g->MouseMove(ssLeft, header.Right + 30, header.Top + 5);
  g->MouseUp(mbLeft, 0, header.Right + 30, header.Top + 5);
  EXPECT_EQ(g->GetColWidths(0), 110);
  EXPECT_EQ(g->SizingCol, -1);
  EXPECT_EQ(g->SortedCol(), nullptr);  // the release is no header click
}


TEST(GridInputModel, ThumbScrollDragsTheRowsAndTheWheelMovesTheCurrentRow) {
  auto g = MakeGrid({{"a"}, {"b"}}, 20);
  g->ClientWidth = 300;
  g->ClientHeight = 200;
  g->SetThumbScroll(true);
  g->TopRow = 1;
  TRect cell = g->CellRect(0, 5);
  g->MouseDown(mbLeft, ssLeft, cell.Left + 2, cell.Top + 2);
  // Dragging up by three row heights scrolls three rows further, from top row 1 to 4.
  g->MouseMove(ssLeft, cell.Left + 2, cell.Top + 2 - 3 * g->DefaultRowHeight);
  EXPECT_EQ(g->TopRow, 4);
  g->MouseUp(mbLeft, 0, cell.Left + 2, cell.Top + 2);
  g->SetRow(3);
  // Without Ctrl the wheel neither zooms nor just scrolls: it moves the current row, down for true
  // and up for false.
  EXPECT_TRUE(g->MouseWheel(true, 0));
  EXPECT_EQ(g->Row(), 4);
  EXPECT_TRUE(g->MouseWheel(false, 0));
  EXPECT_EQ(g->Row(), 3);
}

}  // namespace
}  // namespace quenda
