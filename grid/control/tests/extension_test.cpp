#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/dataset.h"
#include "grid/control/cell_icons.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_extension.h"
#include "grid/control/grid_icons.h"
#include "grid/control/tests/grid_fixture.h"
#include "grid/control/tests/progress_log.h"

namespace quenda {
namespace {

using test::MakeGrid;

// Records what was drawn where.
class DecorationCanvas : public TGridCanvas {
 public:
  void FillRect(const TRect&, TColor) override {}
  void FillRectAlpha(const TRect&, TColor, int) override {}
  void Line(TPoint, TPoint, TColor, int) override {}
  void FillPolygon(const std::vector<TPoint>& points, TColor color) override { polygons.push_back({points, color}); }
  void Polyline(const std::vector<TPoint>&, TColor, int) override {}
  void SetFont(const TGridFont&) override {}
  // Six pixels per byte, so widths don't depend on installed fonts: "abc" measures 18. A UTF-8
  // letter of two bytes counts twice.
  int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
  int DrawText(const std::string&, const TRect&, TAlignment, bool, bool, bool) override { return 12; }
  void DrawBitmap(const TRect& dest, const TGridBitmap&) override { bitmaps.push_back(dest); }
  void RoundRect(const TRect& r, int, int, TColor, int, TColor) override { rounded.push_back(r); }
  void SetClipRect(const TRect&) override {}
  void RemoveClip() override {}
  std::vector<TRect> bitmaps, rounded;
  std::vector<std::pair<std::vector<TPoint>, TColor>> polygons;
};

class GridExtension : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source is global and the lambda holds this fixture, so TearDown must unset it before the
    // fixture dies. Requests share one bitmap: a new size overwrites the last one.
    GridIconSource() = [this](TMarluxPNGIcon, int size) {
      icon_.Width = icon_.Height = size;
      icon_.Pixels.assign(static_cast<size_t>(size * size), 0xFF000000u);
      return &icon_;
    };
    g_ = MakeGrid({{"a"}, {"b"}}, 3, &owner_);
  }
  void TearDown() override { GridIconSource() = nullptr; }
  // The reference cast throws std::bad_cast if the grid carries another kind of extension, so a
  // wrong setup fails at once.
  exMarluxStringGrid1& Ext() { return dynamic_cast<exMarluxStringGrid1&>(g_->EGrid()); }

  TGridBitmap icon_;
  // Declared before g_, hence destroyed after it: the grid was given a pointer to this owner.
  test::TestOwner owner_;
  std::unique_ptr<TMarluxStringGrid> g_;
};

TEST_F(GridExtension, IconsAreLaidOutFromTheirSides) {
  TMarluxGridCell* cell = g_->GetCellObj(0, 1);
  for (const char* name : {"one", "two"}) {
    cell->SetCellIconStatus(name, isLeft);
    cell->SetCellIconType(name, pngInfo);
  }
  cell->SetCellIconStatus("three", isRight);
  cell->SetCellIconType("three", pngError);
  // An icon with status isNone takes no space and is not drawn, which is why four icons give three
  // bitmaps below.
  cell->SetCellIconStatus("hidden", isNone);
  cell->SetCellIconType("hidden", pngError);
  DecorationCanvas canvas;
  Ext().DrawCellOn(canvas, 0, 1, {100, 0, 200, 30});
  ASSERT_EQ(canvas.bitmaps.size(), 3u);
  EXPECT_EQ(canvas.bitmaps[0].Left, 103);
  // Left icons run on from each other: 100 + 3 margin = 103, then 103 + 16 wide + 1 gap = 120. The
  // right icon is measured back from the cell's right edge, giving 181.
  EXPECT_EQ(canvas.bitmaps[1].Left, 120);
  EXPECT_EQ(canvas.bitmaps[2].Left, 200 - 16 - 3);
  EXPECT_EQ(canvas.bitmaps[0].Top, 7);  // centred: (30 - 16) / 2
}

TEST_F(GridExtension, TheHostDrawsTheCellsWhenItAsks) {
  g_->ClientWidth = 400, g_->ClientHeight = 200;
  TMarluxGridCell* cell = g_->GetCellObj(0, 1);
  cell->SetCellIconStatus("one", isLeft);
  cell->SetCellIconType("one", pngInfo);
  DecorationCanvas own;
  g_->Paint(own);
  EXPECT_EQ(own.bitmaps.size(), 1u);  // the grid's own painting shows the icon

  std::vector<std::pair<int, int>> drawn;
  // Assigning a handler is enough to hand over the drawing: the same cell that showed its icon
  // above now leaves the canvas without a bitmap.
  g_->OnDrawCell = [&](TMarluxStringGrid&, TGridCanvas&, int ACol, int ARow, const TRect&) {
    drawn.emplace_back(ACol, ARow);
  };
  DecorationCanvas host;
  g_->Paint(host);
  EXPECT_TRUE(host.bitmaps.empty());
  EXPECT_EQ(drawn.size(), 8u);  // header and three rows of two columns
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(0, 1)), drawn.end());

  // The handler goes first, so that only the flag can account for the missing icon in the last
  // paint.
  g_->OnDrawCell = nullptr;
  g_->MarluxDefualtDraw = false;
  DecorationCanvas plain;
  g_->Paint(plain);
  EXPECT_TRUE(plain.bitmaps.empty());
}

TEST_F(GridExtension, ChangeTriangleOnlyOnChangedCells) {
  DecorationCanvas canvas;
  Ext().DrawCellFlagOn(canvas, 0, 2, {0, 0, 50, 20});
  // A value stored through SetCells counts as loaded, not as a change. The empty check below
  // covers this call and the one on the untouched cell, since both drew on the same canvas.
  g_->SetCells(0, 2, "loaded");
  Ext().DrawCellFlagOn(canvas, 0, 2, {0, 0, 50, 20});
  EXPECT_TRUE(canvas.polygons.empty());  // unchanged: the original value is "~"
  test::Type(*g_, 0, 2, "typed");
  Ext().DrawCellFlagOn(canvas, 0, 2, {0, 0, 50, 20});
  ASSERT_EQ(canvas.polygons.size(), 1u);
  // The first point lies on the top edge, 50 - 7 = 43.
  EXPECT_EQ(canvas.polygons[0].first[0].X, 43);  // 7-pixel legs at the top right
  EXPECT_EQ(canvas.polygons[0].second, 0x889600);
  // The mouse triangle is larger than the drawn one.
  Ext().MouseOverCellFlag(g_->GetCellObj(0, 2));
  // The hit triangle is built from the cell's place in the grid, not from the rectangle passed to
  // the drawing call, so the expected X starts from CellRect.
  TRect r = g_->CellRect(0, 2);
  ASSERT_EQ(Ext().HitTriangle().size(), 3u);
  EXPECT_EQ(Ext().HitTriangle()[0].X, r.Right - 9);
}

TEST_F(GridExtension, ProgressBarsFollowTheirValueSource) {
  TMarluxGridCol* col = g_->GetColObject(1);
  col->SetDataType(dtFloat);
  g_->SetCells(1, 1, "50");
  // A value of 50 fills half of the 100-pixel cell, so the bar ends at 50. The -1 marks the source
  // that draws no bar here; the test sets no minimum or maximum.
  for (auto [source, bar_right] : {std::pair{cpsCurrentCellValue, 50}, {cpsCurrentCellValueMinMax, -1}}) {
    col->ProgressValueSource = source;
    DecorationCanvas canvas;
    Ext().DrawCellProgressOn(canvas, col, g_->GetRowObject(1), {0, 0, 100, 20});
    if (bar_right < 0) {
      EXPECT_TRUE(canvas.rounded.empty());
    } else {
      ASSERT_EQ(canvas.rounded.size(), 1u);
      EXPECT_EQ(canvas.rounded[0].Right, bar_right);
    }
  }
}

TEST_F(GridExtension, ProgressForwardingAndWaitCaption) {
  test::ProgressLog progress;
  Ext().Host.Progress = &progress;
  // Zero done opens the progress, a value in between steps it, and done equal to total closes it.
  // For 0 of 0 both ends apply, and closing wins.
  for (auto [total, done] : {std::pair{10, 0}, {10, 4}, {10, 10}, {0, 0}}) Ext().DoGridProgress(total, done);
  EXPECT_EQ(progress.log, (std::vector<std::string>{"init 10", "step", "close", "close"}));

  std::string caption = "Bills";
  Ext().Host.GetFormCaption = [&] { return caption; };
  Ext().Host.SetFormCaption = [&](const std::string& c) { caption = c; };
  g_->BeginUpdate();
  std::vector<std::string> shown;
  // Ticks are called by hand. The dots grow leftwards in a field of seven characters, so the title
  // stays in place; after five dots the sixth tick starts again at one.
  for (int i = 0; i < 6; ++i) {
    Ext().CaptionTick();
    shown.push_back(caption);
  }
  EXPECT_EQ(shown[0], "      . Bills");
  EXPECT_EQ(shown[1], "     .. Bills");
  EXPECT_EQ(shown[4], "  ..... Bills");
  EXPECT_EQ(shown[5], "      . Bills");
  // Ending the update puts back the caption from before the first tick, without dots.
  g_->EndUpdate();
  EXPECT_EQ(caption, "Bills");

  // With false the dots follow the title and the padding comes after them, the mirror image for
  // right-to-left text.
  TFormCaptionChanger arabic("فاتورة", false);
  EXPECT_EQ(arabic.Tick(), "فاتورة .      ");
}

// A view grid inside the host frame (pivot, grouping) shares the form with the frame's grid.
TEST_F(GridExtension, AViewGridInsideTheFrameLeavesTheCaptionAlone) {
  std::string caption = "Bills";
  auto wire = [&](TMarluxStringGrid& g) {
    auto& ext = dynamic_cast<exMarluxStringGrid1&>(g.EGrid());
    ext.Host.GetFormCaption = [&] { return caption; };
    ext.Host.SetFormCaption = [&](const std::string& c) { caption = c; };
    return &ext;
  };
  auto view = MakeGrid({{"a"}}, 1, &owner_);
  view->ParentFrameClass.clear();
  exMarluxStringGrid1* main_ext = wire(*g_);
  exMarluxStringGrid1* view_ext = wire(*view);
  g_->BeginUpdate();
  main_ext->CaptionTick();
  // The caption already carries dots at this point. If the view saved it as its own original, its
  // EndUpdate, which comes last, would write the dots back for good.
  view->BeginUpdate();
  EXPECT_FALSE(view_ext->CaptionChanging());
  g_->EndUpdate();
  view->EndUpdate();
  EXPECT_EQ(caption, "Bills");
}

TEST_F(GridExtension, RowBoxesAndClicksThatClearErrors) {
  // Column 0 must be the row number column for the hover below to put a checkbox on its cell.
  g_->SetRowNumCol(0);
  Fill(*g_, {{"1", "x"}, {"2", "y"}});
  TMarluxGridCell* box = g_->GetCellObj(0, 1);
  Ext().MouseOverCell(box);
  EXPECT_EQ(box->GetCellIconType(exMarluxStringGrid1::kRowBoxIcon), pngUncheckedCheckbox);
  Ext().MouseOverCell(g_->GetCellObj(1, 2));
  EXPECT_EQ(box->GetCellIcon(exMarluxStringGrid1::kRowBoxIcon), nullptr);  // cleared on leaving

  g_->GridErrorCodeList().RegisterErrorCode(7, "e7", "Seven", pngError, true);
  g_->GridErrorCodeList().RegisterErrorCode(8, "e8", "Eight", pngError, true);
  TMarluxGridCell* cell = g_->GetCellObj(1, 1);
  cell->AddErrorCode(7);
  cell->AddErrorCode(8);
  // One left click removes both codes, not just the first.
  Ext().DoClickCell(mbLeft, cell);
  EXPECT_TRUE(cell->ErrorCodesList().empty());
}

TEST_F(GridExtension, RefillKeepsTheSortOfAColumnThatStays) {
  g_->GetColObject(0)->SortMode = smDescending;
  g_->SetSortedCol(g_->GetColObject(0));
  Ext().DoBeforeFillGrid(nullptr, nullptr);
  // Stands for a refill that drops the sort; the hook before it has remembered the column and its
  // direction, and the hook after it restores them.
  g_->CancelSort();
  Ext().DoAfterFillGrid(nullptr, nullptr);
  ASSERT_EQ(g_->SortedCol(), g_->GetColObject(0));
  EXPECT_EQ(g_->SortedCol()->SortMode, smDescending);
  Ext().DoBeforeFillGrid(nullptr, nullptr);
  g_->CancelSort();
  // The remembered column is looked up by name, so after a rename nothing matches and the grid
  // stays unsorted.
  g_->GetColObject(0)->SetName("renamed");
  Ext().DoAfterFillGrid(nullptr, nullptr);
  EXPECT_EQ(g_->SortedCol(), nullptr);
}

}  // namespace
}  // namespace quenda
