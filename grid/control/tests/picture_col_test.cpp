/*
 * Checks how a picture column finds, reads, fits and paints its files. The fixture gives each test
 * a temporary folder and points the global settings and the global picture reader at it. Picture()
 * writes a tiny text file, SetCells names that file in a cell, and Paint() draws the cell onto a
 * recording canvas. The tests then look at the rectangle that was drawn and at the bitmap the cell
 * holds.
 */
#include "grid/control/picture_col.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;

// Pictures of the tests are text files "W H": a reader that makes a W x H bitmap whose left
// half is red and right half blue, so that mirroring shows.
bool ReadTestPicture(const std::string& file, TGridBitmap& b) {
  std::ifstream in(file);
  if (!(in >> b.Width >> b.Height)) return false;
  // One factor is widened before multiplying, so the pixel count is worked out in size_t and not
  // in int.
  b.Pixels.assign(static_cast<size_t>(b.Width) * b.Height, 0);
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      b.Pixels[static_cast<size_t>(y) * b.Width + x] = x < b.Width / 2 ? 0xFFFF0000u : 0xFF0000FFu;
  return true;
}

// Keeps a copy of each bitmap drawn, together with its target rectangle, and drops the other
// drawing calls. Text leaves no trace in drawn, so an empty list means that no bitmap was painted.
struct RecordingCanvas : TGridCanvas {
  std::vector<std::pair<TRect, TGridBitmap>> drawn;
  void FillRect(const TRect&, TColor) override {}
  void FillRectAlpha(const TRect&, TColor, int) override {}
  void Line(TPoint, TPoint, TColor, int) override {}
  void FillPolygon(const std::vector<TPoint>&, TColor) override {}
  void Polyline(const std::vector<TPoint>&, TColor, int) override {}
  void SetFont(const TGridFont&) override {}
  int TextWidth(const std::string&) override { return 0; }
  int DrawText(const std::string&, const TRect&, TAlignment, bool, bool, bool) override { return 0; }
  void DrawBitmap(const TRect& r, const TGridBitmap& b) override { drawn.emplace_back(r, b); }
  void RoundRect(const TRect&, int, int, TColor, int, TColor) override {}
  void SetClipRect(const TRect&) override {}
  void RemoveClip() override {}
};

class GridPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    dir_ = fs::temp_directory_path() / ("grid-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "pics" / "sub");
    // The pictures folder is pics, one level below dir_. A test can thus put a file outside the
    // pictures folder and still have it removed with dir_.
    GridSettings().GridPicturesFolder = (dir_ / "pics").string();
    GridPictureReader() = ReadTestPicture;
  }
  void TearDown() override {
    // Both are global and would otherwise carry over into later tests of the same process.
    GridSettings().GridPicturesFolder.clear();
    GridPictureReader() = nullptr;
    fs::remove_all(dir_);
  }
  std::string Picture(const fs::path& relative, int w, int h) {
    fs::path p = dir_ / relative;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned.
    std::ofstream(p) << w << " " << h;
    return p.string();
  }
  // Paints the picture cell of row 1 into a 100 x 100 cell.
  std::vector<std::pair<TRect, TGridBitmap>> Paint(TMarluxStringGrid& g) {
    RecordingCanvas canvas;
    bool handled = false;
    g.GetColObject(0)->DrawCellContent(canvas, {0, 0, 100, 100}, handled, 1);
    return canvas.drawn;
  }
  fs::path dir_;
};

TEST_F(GridPictureTest, PicturesFitTheirCellKeepingProportions) {
  struct Case {
    int w, h;
    TRect expected;
  };
  // A 400 x 200 picture is halved to 100 x 50 and centred with (100 - 50) / 2 = 25 above it. A 50
  // x 20 one is doubled to 100 x 40, which leaves 30 above and below.
  for (const Case& c :
       {Case{400, 200, {0, 25, 100, 75}}, Case{200, 400, {25, 0, 75, 100}}, Case{50, 20, {0, 30, 100, 70}}}) {
    EXPECT_EQ(FitPictureRect({0, 0, 100, 100}, c.w, c.h, true, true, true), c.expected) << c.w << "x" << c.h;
  }
  // With the first and third flags off, the picture keeps its own size and sits in the cell's top
  // left corner: 10 + 50 = 60 and 10 + 20 = 30.
  EXPECT_EQ(FitPictureRect({10, 10, 110, 110}, 50, 20, false, true, false), (TRect{10, 10, 60, 30}));

  auto g = test::MakeGrid({{"pic", dtPic}}, 1);
  g->GetColObject(0)->ChangeColHeightByColWidth = false;
  g->SetCells(0, 1, "wide.png");
  Picture("pics/wide.png", 400, 200);
  auto drawn = Paint(*g);
  ASSERT_EQ(drawn.size(), 1u);
  // The same numbers as the first case above, this time reached by reading the file and painting
  // the cell.
  EXPECT_EQ(drawn[0].first, (TRect{0, 25, 100, 75}));
}

TEST_F(GridPictureTest, StoredPicturesAreShrunkMirroredAndReadAgainAfterAChange) {
  auto g = test::MakeGrid({{"pic", dtPic}}, 1);
  TMarluxGridCol* col = g->GetColObject(0);
  col->MaxPicWidth = 120;
  Picture("pics/big.png", 600, 300);
  Picture("pics/sub/small.png", 30, 10);
  g->SetCells(0, 1, "big.png");
  col->SetWidth(150);
  Paint(*g);  // the first paint reads the picture and sizes the row
  const TGridBitmap* stored = g->GetCellObj(0, 1)->Picture();
  ASSERT_NE(stored, nullptr);
  // The width of 600 is over MaxPicWidth, so the stored bitmap is cut to 120 and its height
  // follows in proportion: 300 * 120 / 600 = 60.
  EXPECT_EQ(stored->Width, 120);
  EXPECT_EQ(stored->Height, 60);
  EXPECT_EQ(g->GetRowHeights(1), 75);  // 60 * 150 / 120

  g->SetCells(0, 1, "sub/small.png");  // any writer: the next paint reads the new file
  g->RightToLeft = true;
  Paint(*g);
  stored = g->GetCellObj(0, 1)->Picture();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Width, 30);
  EXPECT_EQ(stored->At(0, 0), 0xFF0000FFu);  // mirrored: blue on the left
  // At 30 wide the picture is under the limit and is stored as it is. The row gets 10 * 150 / 30 =
  // 50, so a new picture can also make a row lower.
  EXPECT_EQ(g->GetRowHeights(1), 50);
}

TEST_F(GridPictureTest, PathsFromDataStayInsideThePicturesFolder) {
  // This file exists, so its refusal below comes from where it lies and not from a failed lookup.
  std::string outside = Picture("secret.png", 10, 10);
  Picture("pics/in.png", 10, 10);
  // By its name the link lies inside the folder, but its target does not. A check of the path text
  // alone would accept it.
  fs::create_symlink(outside, dir_ / "pics" / "link.png");
  EXPECT_TRUE(PictureFileInFolder("in.png"));
  EXPECT_TRUE(PictureFileInFolder((dir_ / "pics" / "in.png").string()));
  for (const std::string& text :
       {outside, std::string("../secret.png"), std::string("sub/../../secret.png"), std::string("..\\secret.png"),
        std::string("link.png"), std::string("missing.png"), std::string("sub")})
    EXPECT_FALSE(PictureFileInFolder(text)) << text;

  auto g = test::MakeGrid({{"pic", dtPic}}, 1);
  g->SetCells(0, 1, "../secret.png");
  EXPECT_TRUE(Paint(*g).empty());  // the cell shows its text
  GridSettings().GridPicturesFolder.clear();
  EXPECT_FALSE(PictureFileInFolder("in.png"));  // no folder: no picture at all
}

}  // namespace
}  // namespace quenda
