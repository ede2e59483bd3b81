/*
 * Sends grid selections through the real Qt clipboard and reads back what arrives there as text,
 * HTML, the grid's own format and a picture. The fixture installs the Qt clipboard before a test
 * and empties and uninstalls it afterwards. Both tests fill small grids, mark a range with a
 * simulated mouse drag, call CopySelected or CutSelected and then look at the QMimeData or paste
 * into a second grid. The option flags live in GridSettings, outside the grids, so a flag left on
 * would reach later tests.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <boost/json.hpp>

#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "grid/control/paint/qt_clipboard.h"
#include "testsupport/qt_app.h"

namespace quenda {
namespace {

class QtGridClipboardTest : public ::testing::Test {
 protected:
  // QGuiApplication::clipboard() needs a running application, so the application comes before the
  // install.
  QtGridClipboardTest() {
    testing_qt::TestApp<QGuiApplication>();
    InstallQtGridClipboard();
  }
  // The system clipboard outlives the fixture; emptying it keeps this test's data from the next
  // one.
  ~QtGridClipboardTest() override {
    QGuiApplication::clipboard()->clear();
    UninstallQtGridClipboard();
  }

  // Row 0 holds the titles, so the row count is one more than the data rows: Grid({"code", "qty"},
  // 2) has rows 0 to 2. The column count drops to 0 first, so the added columns are numbered from
  // 0.
  static std::unique_ptr<TMarluxStringGrid> Grid(const std::vector<std::string>& cols, int rows) {
    auto g = std::make_unique<TMarluxStringGrid>(nullptr, "QtGrid");
    g->Options.Include(goEditing);
    g->SetFixedCols(0);
    g->SetColCount(0);
    for (const std::string& c : cols) g->AddCol(c, c, 40, dtString, false, false);
    g->SetRowCount(rows + 1);
    return g;
  }
  static void Select(TMarluxStringGrid& g, int col1, int row1, int col2, int row2) {
    g.SelectionList().Clear();
    g.SelectionList().StartMouseSelection(col1, row1);
    g.SelectionList().ExtendMouseSelection(col2, row2);
    g.SelectionList().EndMouseSelection(col2, row2);
  }
};

TEST_F(QtGridClipboardTest, FormsAreMadeWhenReadAndACutMovesThroughTheSystemClipboard) {
  auto g = Grid({"code", "qty"}, 2);
  g->SetCells(0, 1, "a");
  g->SetCells(1, 1, "1");
  g->SetCells(0, 2, "b");
  g->SetCells(1, 2, "2");
  // Columns 0 to 1 of rows 1 to 2. The text form puts a tab between columns and CR LF between
  // rows, with no break after the last row.
  Select(*g, 0, 1, 1, 2);
  g->CopySelected();
  const QMimeData* md = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(md, nullptr);
  // Qt's name for a native Windows clipboard format that has no MIME type of its own.
  EXPECT_TRUE(md->hasFormat("application/x-qt-windows-mime;value=\"Marlux Grid Format\""));
  EXPECT_EQ(md->text().toStdString(), "a\t1\r\nb\t2");
  QString html = md->html();
  EXPECT_TRUE(html.startsWith("<HTML dir=rtl>"));
  EXPECT_TRUE(html.endsWith("</html>"));

  auto json = boost::json::parse(*GridClipboardPlatform()->OwnFormat()).as_object();
  EXPECT_EQ(json["Fields"].as_array().size(), 2u);

  GridSettings().GridAdvanceOptionsMask.Include(gaoCutToClipboard);
  Select(*g, 1, 1, 1, 2);
  g->CutSelected();
  auto other = Grid({"name", "qty"}, 2);
  other->SetCol(0);
  other->SetRow(1);
  other->PasteClipboard();
  GridSettings().GridAdvanceOptionsMask.Exclude(gaoCutToClipboard);
  EXPECT_EQ(other->GetCells(0, 1), "1");  // one column goes in at the current cell
  EXPECT_EQ(other->GetCells(0, 2), "2");
  EXPECT_EQ(g->GetCells(1, 1), "");
  EXPECT_EQ(g->GetCells(1, 2), "");
  EXPECT_EQ(g->GetCells(0, 1), "a");
  EXPECT_FALSE(GridClipboardPlatform()->OwnFormat().has_value());  // a cut pastes once
}

TEST_F(QtGridClipboardTest, ThePictureHasTheFirstColumnAtTheRight) {
  GridSettings().GridAdvanceOptionsMask.Include(gaoPasteAsBitmap);
  auto g = Grid({"a", "b"}, 2);
  g->SetCells(0, 1, "x");
  g->SetCells(1, 1, "y");
  g->GetCellObj(0, 1)->SetColor(clRed);
  // Moves the current row off row 1, whose pixels are compared below.
  g->SetRow(2);
  Select(*g, 0, 1, 1, 1);
  g->CopySelected();
  const QMimeData* md = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(md->hasImage());
  QImage image = qvariant_cast<QImage>(md->imageData());
  GridSettings().GridAdvanceOptionsMask.Exclude(gaoPasteAsBitmap);
  ASSERT_FALSE(image.isNull());
  // Two columns of 40 pixels.
  EXPECT_EQ(image.width(), 80);
  EXPECT_EQ(image.height(), 2 * g->DefaultRowHeight);  // the title row and one data row
  TColor red = ColorToRGB(ResolveThemeColor(clRed));
  QRgb want = qRgb(ColorRed(red), ColorGreen(red), ColorBlue(red));
  // The first column fills x 40 to 79, so x = 78 must be red and x = 2 must not. One pixel below
  // the title row is already inside the data row.
  EXPECT_EQ(image.pixel(78, g->DefaultRowHeight + 1), want);
  EXPECT_NE(image.pixel(2, g->DefaultRowHeight + 1), want);

  // Tests both sides of the size limit: 501 selected rows give a null image, 500 still give a
  // picture.
  auto big = Grid({"a"}, 501);
  for (int r = 1; r <= 501; ++r) big->SetCells(0, r, "v");
  Select(*big, 0, 1, 0, 501);
  EXPECT_TRUE(SelectionAsBitmap(big->SelectionList(), false).isNull());
  Select(*big, 0, 1, 0, 500);
  EXPECT_FALSE(SelectionAsBitmap(big->SelectionList(), false).isNull());
}

}  // namespace
}  // namespace quenda
