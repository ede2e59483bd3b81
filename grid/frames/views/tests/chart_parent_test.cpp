/*
 * Checks the form that arranges up to four chart frames in nested splitters. Changing the layout
 * moves frames between panes or takes them out, while each frame object and its settings live on.
 * The layout and splitter shares travel through the saved JSON into a second form, and DrawChart
 * paints a frame into a given rectangle with a temporary font height.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QSplitter>

#include "grid/frames/views/chart_frame.h"
#include "grid/frames/views/chart_parent.h"
#include "grid/frames/views/tests/views_fixture.h"
#include "grid/save/save_engine.h"

namespace quenda {
namespace {

class ChartParentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    views_test::FillGrid(data_, {{"label", "Label", dtString}, {"amount", "Amount", dtFloat}},
                         {{"A", "1"}, {"B", "2"}, {"A", "3"}});
    // The grid is set first, then the defaults, then Prepare; the second form in the saving test
    // goes through the same order before it loads anything.
    form_.DataGrid = &data_;
    form_.SetDefualts();
    form_.Prepare();
  }
  // Declared first so that the application exists before the form, a widget, is constructed.
  bool app_ = (views_test::ViewsApp(), true);
  TMarluxStringGrid data_;
  TMG_ChartParentForm form_;
};

TEST_F(ChartParentTest, LayoutsMoveFramesAndKeepTheirCharts) {
  EXPECT_EQ(form_.PaneOf(form_.ChartFrame(1)), form_.UpperLeftPane1);
  // Frame 2 can be fetched although the single chart layout gives it no pane; a null pane means
  // not placed.
  EXPECT_EQ(form_.PaneOf(form_.ChartFrame(2)), nullptr);
  TMG_ChartFrame* two = form_.ChartFrame(2);
  form_.SetChartFormType(TMG_ChartParentForm::cft2UpperLower);
  EXPECT_EQ(form_.PaneOf(two), form_.LowerRightPane1);
  // A vertical splitter stacks its panes, so the first chart is above the second.
  EXPECT_EQ(form_.SpliterParent->orientation(), Qt::Vertical);
  two->SetChartType(TMG_ChartFrame::ctColumns);
  form_.SetChartFormType(TMG_ChartParentForm::cft1Client);
  EXPECT_EQ(form_.PaneOf(two), nullptr);
  form_.SetChartFormType(TMG_ChartParentForm::cft2UpperLower);
  EXPECT_EQ(form_.PaneOf(two), form_.LowerRightPane1);
  // The column type was set before the frame lost its pane, so it shows that the frame was kept
  // and not built anew.
  EXPECT_EQ(two->ChartType(), TMG_ChartFrame::ctColumns);

  form_.SetChartFormType(TMG_ChartParentForm::cft1Left2UpperLower);
  EXPECT_EQ(form_.SpliterParent->orientation(), Qt::Horizontal);
  // Two splitters nest here: the outer one puts the sides next to each other, the inner one stacks
  // the two charts on the right.
  EXPECT_EQ(form_.SpliterLowerRight->orientation(), Qt::Vertical);
  EXPECT_EQ(form_.PaneOf(form_.ChartFrame(3)), form_.LowerRightPane2);
  form_.SetChartFormType(TMG_ChartParentForm::cft4Corrners);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(form_.PaneOf(form_.ChartFrame(i)), nullptr);
}

TEST_F(ChartParentTest, LayoutAndSplittersAreSaved) {
  form_.SetChartFormType(TMG_ChartParentForm::cft1Lower2LeftRight);
  // The form is not shown in this test, so the share has to be kept without a splitter laid out on
  // screen.
  TMG_ChartParentForm::SetSplitterPercent(form_.SpliterUpperLeft, 30);
  const boost::json::object saved = form_.SaveElement()->AsJSON();
  EXPECT_EQ(saved.at("ChartFormType").as_string(), "cft1Lower2LeftRight");
  EXPECT_EQ(saved.at("SpliterUpperLeftPercent").as_int64(), 30);

  TMG_ChartParentForm again;
  again.DataGrid = &data_;
  again.SetDefualts();
  again.Prepare();
  again.SaveElement()->SetAsJSON(saved);
  EXPECT_EQ(again.ChartFormType(), TMG_ChartParentForm::cft1Lower2LeftRight);
  EXPECT_EQ(TMG_ChartParentForm::SplitterPercent(again.SpliterUpperLeft), 30);
}

TEST_F(ChartParentTest, DrawChartUsesTheHeightAndPutsThePreviousOneBack) {
  TMG_ChartFrame* one = form_.ChartFrame(1);
  one->cboXAxies->setCurrentIndex(0);
  one->cboSingleValues->setCurrentIndex(0);
  ASSERT_TRUE(one->ChartShown());
  const int before = QFontInfo(one->font()).pixelSize();
  QImage image(300, 200, QImage::Format_ARGB32);
  // A plain white ground makes any painted pixel at the middle of the image detectable below.
  image.fill(Qt::white);
  {
    // The painter lives in its own block because it must end before the image is read, and before
    // a second painter can start on the same image.
    QPainter painter(&image);
    form_.DrawChart(1, painter, 0, QRect(0, 0, 300, 200));
  }
  EXPECT_EQ(one->MarksFontHeight, 0);  // the chart's own fonts
  EXPECT_NE(image.pixel(150, 100), QColor(Qt::white).rgb());
  {
    QPainter painter(&image);
    form_.DrawChart(1, painter, 30, QRect(0, 0, 300, 200));
    form_.DrawChart(5, painter, 30, QRect(0, 0, 300, 200));  // no such chart: nothing
  }
  EXPECT_EQ(QFontInfo(one->font()).pixelSize(), before);
  // After drawing with 30 the marks and the axis hold the frame's own pixel size, and not the 0
  // they had before any height was given.
  EXPECT_EQ(one->MarksFontHeight, before);
  EXPECT_EQ(one->BottomAxisFontHeight, before);
}

}  // namespace
}  // namespace quenda
