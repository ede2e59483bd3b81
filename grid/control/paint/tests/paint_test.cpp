/*
 * Paints parts of a grid into an image in memory and checks single pixels or counts of coloured
 * pixels, so no window is needed. The fixture supplies a white image of 300 x 120 and a grid with
 * three columns and four rows. Tests change the grid, draw through a canvas that lives in its own
 * block, and read the image once that canvas is gone. Positions come from CellRect rather than
 * fixed numbers, so they follow the grid's own layout.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "grid/control/change_flags.h"
#include "grid/control/filters.h"
#include "grid/control/grid_colors.h"
#include "grid/control/paint/qimage_canvas.h"
#include "grid/control/string_grid.h"
#include "testsupport/qt_app.h"

namespace quenda {
namespace {

// Resolves a system colour such as clBtnFace to its real value first. qRgb sets full alpha, as
// pixel() does for an RGB32 image, so the results can be compared directly.
QRgb Rgb(TColor c) {
  TColor v = ColorToRGB(c);
  return qRgb(ColorRed(v), ColorGreen(v), ColorBlue(v));
}

// QRect's right() and bottom() are the last pixels inside, hence <=: an area at x = 0 with width
// 10 runs from 0 to 9. The area must lie within the image.
int CountPixels(const QImage& img, const QRect& area, QRgb color) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == color;
  return n;
}

// Text drawing needs the application's font database.
QGuiApplication& PaintApp() { return testing_qt::TestApp<QGuiApplication>(); }

class GridPaintTest : public ::testing::Test {
 protected:
  // The comma expression starts the application and then yields 300, the image's width.
  GridPaintTest() : image_((PaintApp(), 300), 120, QImage::Format_RGB32) {
    // A new QImage has undefined pixels; white marks what a test has not painted.
    image_.fill(Qt::white);
    grid_.SetFixedCols(0);
    grid_.SetColCount(3);
    grid_.SetRowCount(4);
    grid_.ClientWidth = 300;
    grid_.ClientHeight = 120;
    for (int c = 0; c < 3; ++c) grid_.SetColWidths(c, 90);
  }
  // Declared before grid_, so the application started by its initializer is running when the grid
  // is built.
  QImage image_;
  TMarluxStringGrid grid_;
};

TEST_F(GridPaintTest, MergesTakeTheColourOfTheirArea) {
  {
    TQImageCanvas canvas(image_);
    // The arguments are first column, last column, first row, last row: (0, 1, 1, 2) below covers
    // columns 0 and 1 of rows 1 and 2.
    TMarluxMergeCells* title = grid_.MergeCells(0, 1, 0, 0);
    title->Text = "Title";
    title->Paint(canvas);
    TMarluxMergeCells* data = grid_.MergeCells(0, 1, 1, 2);
    data->Paint(canvas);
    TMarluxMergeCells* own = grid_.MergeCells(2, 2, 1, 1);
    own->Color = clRed;
    own->Paint(canvas);
  }
  TRect title = grid_.CellRect(0, 0), data = grid_.CellRect(0, 1), own = grid_.CellRect(2, 1);
  EXPECT_EQ(image_.pixel(title.Left + 1, title.Top + 1), Rgb(clBtnFace));
  EXPECT_EQ(image_.pixel(data.Left + 1, data.Top + 1), Rgb(clWindow));
  EXPECT_EQ(image_.pixel(own.Left + 1, own.Top + 1), Rgb(RGBColor(0xF4511E)));  // the softened red
  // The merged text is centred over both columns.
  TRect span = grid_.CellRect(1, 0);
  // The two bounds start at opposite ends and close in on the text pixels. If no text was drawn,
  // left stays greater than right and the assertion below fails.
  int left = span.Right, right = title.Left;
  for (int y = title.Top; y < title.Bottom; ++y)
    for (int x = title.Left; x < span.Right; ++x)
      if (image_.pixel(x, y) != Rgb(clBtnFace)) left = std::min(left, x), right = std::max(right, x);
  ASSERT_LT(left, right);
  EXPECT_NEAR((left + right) / 2.0, (title.Left + span.Right) / 2.0, 3);
}

TEST_F(GridPaintTest, HeaderShowsSortMarkAndFilterButton) {
  TMarluxGridCol* col = grid_.GetColObject(1);
  TRect cell = grid_.CellRect(1, 0);
  {
    TQImageCanvas canvas(image_);
    grid_.ColHeader().DrawHeaderCell(canvas, 1, 0, cell);
  }
  QRect area(cell.Left, cell.Top, cell.Width(), cell.Height());
  EXPECT_EQ(CountPixels(image_, area, qRgb(0, 0, 0)), 0);  // plain: nothing extra

  // The column is put in the sorted list as well as given a sort mode, and one filter value is
  // added, so both marks are due.
  grid_.SortedColList().Add(col);
  col->SortMode = smAscending;
  col->FilterList().AddValue("x", eoEqual, false);
  {
    TQImageCanvas canvas(image_);
    grid_.ColHeader().DrawHeaderCell(canvas, 1, 0, cell);
  }
  QRect button(cell.Right - 15, cell.Top, 15, cell.Height());
  EXPECT_GT(CountPixels(image_, button, Rgb(0x000052FB)), 4);  // the filter funnel
  // Covers Right - 26 to Right - 15, ending where the button's 15 pixels begin.
  QRect mark(cell.Right - 26, cell.Top, 12, cell.Height());
  EXPECT_GT(CountPixels(image_, mark, qRgb(0, 0, 0)), 10);  // the sort triangle beside it
  // The triangle points the way the values grow: its wide base below when ascending, above
  // when descending.
  const int middle = (cell.Top + cell.Bottom) / 2;
  auto base_below = [&] {
    return CountPixels(image_, QRect(mark.left(), middle, 12, 4), qRgb(0, 0, 0)) >
           CountPixels(image_, QRect(mark.left(), middle - 4, 12, 4), qRgb(0, 0, 0));
  };
  EXPECT_TRUE(base_below());
  col->SortMode = smDescending;
  // Wipes the first triangle, or its pixels could be counted with the second one's.
  image_.fill(Qt::white);
  {
    TQImageCanvas canvas(image_);
    grid_.ColHeader().DrawHeaderCell(canvas, 1, 0, cell);
  }
  EXPECT_FALSE(base_below());
}

TEST_F(GridPaintTest, FlagLineSitsAtTheRowBottom) {
  TMarluxGridChangeFlag flag(&grid_, false, "f");
  flag.LineColor = clBlue;
  TRect cell = grid_.CellRect(0, 1);
  TMarluxGridRow* row = grid_.GetRowObject(1);
  {
    TQImageCanvas canvas(image_);
    // The rectangle passed is the cell moved up by one row height. Its bottom edge therefore meets
    // the top of row 1, which is where the line is looked for.
    flag.DrawFlagLine(canvas, TRect{cell.Left, cell.Top - row->Height(), cell.Right, cell.Bottom - row->Height()}, 0,
                      row, grid_.GetColObject(0));
  }
  int y = cell.Top + flag.LineWidth - 2;
  EXPECT_EQ(image_.pixel(cell.Left + 10, y), Rgb(clBlue));
  EXPECT_EQ(image_.pixel(cell.Left + 10, y + 5), qRgb(255, 255, 255));
  // Without the group line nothing may be drawn, even with no column given: all 300 x 120 = 36000
  // pixels must stay white.
  flag.ShowGroupLine = false;
  QImage blank(image_.size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  {
    TQImageCanvas canvas(blank);
    flag.DrawFlagLine(canvas, cell, 0, row, nullptr);
  }
  EXPECT_EQ(CountPixels(blank, blank.rect(), qRgb(255, 255, 255)), blank.width() * blank.height());
}

TEST_F(GridPaintTest, OverlayDimsTheGridOnlyWithAText) {
  TRect client{0, 0, 300, 120};
  {
    TQImageCanvas canvas(image_);
    // The overlay's Visible flag is left unset throughout this test; Paint goes by the text alone.
    grid_.Overlay().Paint(canvas, client, false);
  }
  EXPECT_EQ(image_.pixel(5, 5), qRgb(255, 255, 255));
  grid_.Overlay().SetText("Please wait...");
  {
    TQImageCanvas canvas(image_);
    grid_.Overlay().Paint(canvas, client, false);
  }
  EXPECT_NE(image_.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_GT(CountPixels(image_, QRect(0, 40, 300, 40), Rgb(clRed)), 0);
}


TEST_F(GridPaintTest, WrappedTitlesGrowTheHeaderRowAndCutTextsShowDots) {
  grid_.GetColObject(0)->SetTitle("a rather long title that wraps over several lines");
  grid_.SetCells(1, 1, "a text far too wide for its narrow cell");
  // Taken before the first paint, because it is the paint that measures the wrapped title and
  // raises the row.
  int before = grid_.GetRowHeights(0);
  {
    TQImageCanvas canvas(image_);
    grid_.Paint(canvas);
  }
  EXPECT_GT(grid_.GetRowHeights(0), before);
  EXPECT_TRUE(grid_.IsTextCut(1, 1));
  EXPECT_FALSE(grid_.IsTextCut(2, 1));
  // The taller header has moved the rows below it. A second paint on a white image puts them at
  // their final places, and CellRect is asked after that.
  image_.fill(Qt::white);
  {
    TQImageCanvas canvas(image_);
    grid_.Paint(canvas);
  }
  TRect cut = grid_.CellRect(1, 1);
  QRect dots(cut.Right - 20, cut.Bottom - 8, 20, 8);
  EXPECT_GT(CountPixels(image_, dots, Rgb(grid_.RemainElippsColor)), 10);
}


TEST_F(GridPaintTest, RightToLeftRunsFromTheRightEdgeWithItsLinesAndCutMarksMirrored) {
  grid_.RightToLeft = true;
  grid_.SetCells(1, 1, "a text far too wide for its narrow cell");
  // The cells come from different rows because just their horizontal edges are compared.
  TRect first = grid_.CellRect(0, 2), second = grid_.CellRect(1, 1);
  // Columns run leftwards from ClientWidth, 300, and the second ends one grid line before the
  // first begins.
  EXPECT_EQ(first.Right, 300);
  EXPECT_EQ(second.Right, first.Left - grid_.GridLineWidth);
  EXPECT_EQ(grid_.MouseCoord(first.Right - 2, first.Top + 2).X, 0);
  EXPECT_EQ(grid_.MouseCoord(second.Left + 2, first.Top + 2).X, 1);
  {
    TQImageCanvas canvas(image_);
    grid_.Paint(canvas);
  }
  // The line after the first column stands at its left; the cut text's dots at the end it is
  // read towards, the left.
  EXPECT_EQ(image_.pixel(first.Left - 1, first.Top + 5), Rgb(grid_.GridLineColor));
  EXPECT_NE(image_.pixel(first.Right - 1, first.Top + 5), Rgb(grid_.GridLineColor));
  // Both ends are checked, so dots drawn at the reading start would fail as well.
  QRect dots_left(second.Left, second.Bottom - 8, 20, 8), dots_right(second.Right - 20, second.Bottom - 8, 20, 8);
  EXPECT_GT(CountPixels(image_, dots_left, Rgb(grid_.RemainElippsColor)), 10);
  EXPECT_EQ(CountPixels(image_, dots_right, Rgb(grid_.RemainElippsColor)), 0);
}

TEST_F(GridPaintTest, StickyColumnsScrolledOutShowBesideTheRowNumbers) {
  grid_.SetColCount(0);
  for (const char* name : {"a", "b", "c", "d"}) grid_.AddCol(name, name, 60);
  grid_.AddRowNumCell();
  grid_.SetRowCount(3);
  // Indexes are looked up by name after the row-number column was added, so the test does not
  // depend on where that column went.
  int b = grid_.GetColIndex("b");
  grid_.GetColObject(b)->SetStickyCol(true);
  grid_.SetCells(b, 1, "WWWW");
  // Makes "d" the first scrolled column, which takes the sticky "b" out of its normal place.
  grid_.LeftCol = grid_.GetColIndex("d");
  grid_.TopLeftChanged();
  {
    TQImageCanvas canvas(image_);
    grid_.Paint(canvas);
  }
  TRect num = grid_.CellRect(grid_.RowNumCol(), 1);
  // The strip beside the row numbers, 60 pixels wide, less 2 at either side.
  QRect sticky(num.Left + grid_.RowNumWidth + 2, num.Top + 2, 56, num.Height() - 4);
  // Text edges may be smoothed, so pixels darker than grey 110 are counted instead of one exact
  // colour.
  int dark = 0;
  for (int y = sticky.top(); y <= sticky.bottom(); ++y)
    for (int x = sticky.left(); x <= sticky.right(); ++x) dark += qGray(image_.pixel(x, y)) < 110;
  EXPECT_GT(dark, 60);  // the sticky column's text, not just a row number
}

}  // namespace
}  // namespace quenda
