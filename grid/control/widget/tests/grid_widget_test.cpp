#include "grid/control/widget/grid_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "core/db/dataset.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "testsupport/qt_app.h"

namespace quenda {
namespace {

QApplication& WidgetApp() { return testing_qt::TestApp<QApplication>(); }

QRgb Rgb(TColor c) {
  TColor v = ColorToRGB(c);
  return qRgb(ColorRed(v), ColorGreen(v), ColorBlue(v));
}

int Count(const QImage& image, const TRect& r, const std::function<bool(QRgb)>& match) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += match(image.pixel(x, y));
  return n;
}

class GridWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WidgetApp();
    ASSERT_TRUE(dir_.isValid());
    GridSettings().GridPicturesFolder = dir_.path().toStdString();
    QImage green(40, 20, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(dir_.filePath("leaf.png")));

    TClientDataSet ds;
    ds.CreateDataSet({{"name", TFieldType::String}, {"qty", TFieldType::Integer}, {"pic", TFieldType::String}});
    ds.AppendRecord({Variant("pen"), Variant(3), Variant("leaf.png")});
    ds.AppendRecord({Variant("ink bottle"), Variant(12), Variant("")});
    ds.AppendRecord({Variant("paper"), Variant(500), Variant("")});
    grid_.InitAndFillDataTable(ds, true, false, false, false);
    TMarluxGridCol* pic = grid_.ColByName("pic");
    pic->SetDataType(dtPic);
    pic->ChangeColHeightByColWidth = false;
  }
  void TearDown() override { GridSettings().GridPicturesFolder.clear(); }

  QTemporaryDir dir_;
  TMarluxStringGrid grid_;
};

TEST_F(GridWidgetTest, TheRenderedPictureShowsTheFilledCells) {
  TMarluxGridWidget widget(grid_);
  widget.resize(420, 200);
  widget.show();
  grid_.GetCellObj(grid_.GetColIndex("qty"), 2)->SetColor(clRed);
  QString file = dir_.filePath("grid.png");
  ASSERT_TRUE(widget.RenderToImage().save(file));
  QImage image(file);
  ASSERT_FALSE(image.isNull());

  // The coloured cell, the texts and the picture show where the grid puts them.
  TRect red = grid_.CellRect(grid_.GetColIndex("qty"), 2);
  EXPECT_GT(Count(image, red, [](QRgb p) { return p == Rgb(RGBColor(0xF4511E)); }), red.Width() * red.Height() / 2);
  for (int row = 1; row <= 3; ++row) {
    TRect name = grid_.CellRect(grid_.GetColIndex("name"), row);
    EXPECT_GT(Count(image, name, [](QRgb p) { return qGray(p) < 110; }), 10) << "row " << row;
  }
  TRect title = grid_.CellRect(grid_.GetColIndex("name"), 0);
  EXPECT_GT(Count(image, title, [](QRgb p) { return qGray(p) < 110; }), 10);
  TRect picture = grid_.CellRect(grid_.GetColIndex("pic"), 1);
  EXPECT_GT(Count(image, picture, [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60; }), 200);
  TRect empty = grid_.CellRect(grid_.GetColIndex("pic"), 2);
  EXPECT_EQ(Count(image, empty, [](QRgb p) { return qGray(p) < 110; }), 0);
}

TEST_F(GridWidgetTest, ClicksAndKeysMoveTheCurrentCell) {
  TMarluxGridWidget widget(grid_);
  widget.resize(420, 200);
  widget.show();
  std::vector<int> reported, columns;
  grid_.OnAfterSelectRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*) { reported.push_back(ARow); };
  grid_.OnAfterSelectCol = [&](TMarluxStringGrid&, int ACol, TMarluxGridCol*) { columns.push_back(ACol); };
  TRect cell = grid_.CellRect(grid_.GetColIndex("qty"), 3);
  QPointF at(cell.Left + 3, cell.Top + 3);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget.viewport(), &press);  // a scroll area gets its mouse through the viewport
  EXPECT_EQ(grid_.Row(), 3);
  EXPECT_EQ(grid_.Col(), grid_.GetColIndex("qty"));
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&widget, &up);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(&widget, &left);
  EXPECT_EQ(grid_.Row(), 2);
  EXPECT_EQ(grid_.Col(), grid_.GetColIndex("name"));
  EXPECT_EQ(reported, (std::vector<int>{3, 2}));
  EXPECT_EQ(columns, (std::vector<int>{grid_.GetColIndex("qty"), grid_.GetColIndex("name")}));
}

}  // namespace
}  // namespace quenda
