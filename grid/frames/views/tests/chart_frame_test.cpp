/*
 * Drives the chart frame over one small grid and checks what it shows as pie, donut, area and
 * column chart. A test picks a label or date column, then one value column or several ticked ones;
 * the frame sums the rows into its own series and draws the chart from them. The expected sums
 * come from the five rows filled in SetUp, so changing a row there changes numbers in several
 * tests. The remaining tests cover the sort buttons beside the value list, the saved choices and
 * the legend's right click.
 */
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QChart>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QListWidget>
#include <QPieSeries>
#include <QTest>
#include <QToolButton>

#include "grid/frames/views/chart_frame.h"
#include "grid/frames/views/view_controls.h"
#include "grid/frames/views/tests/views_fixture.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/save/save_engine.h"
#include "testsupport/qt_input.h"

namespace quenda {
namespace {

class ChartFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    views_test::ViewsApp();
    // The rows are built around edge cases: A comes twice, a differs from it only in case, the
    // last row has no label, and two of the dates repeat. Data rows count from 1, so B is row 2.
    views_test::FillGrid(data_,
                         {{"label", "Label", dtString}, {"day", "Day", dtDate}, {"qty", "Qty", dtInteger},
                          {"amount", "Amount", dtFloat}},
                         {{"A", "01/01/2023", "1", "1"},
                          {"B", "01/01/2023", "1", "2"},
                          {"A", "02/01/2023", "1", "3"},
                          {"a", "02/01/2023", "5", "60"},
                          {"", "03/01/2023", "7", "100"}});
    frame_.SetDataGrid(&data_);
    frame_.Prepare(1);
  }
  // A name the box does not hold gives -1 from findData, and setting that index clears the
  // selection.
  static void Pick(QComboBox* Box, const char* Name) { Box->setCurrentIndex(Box->findData(QString(Name))); }
  // Setting the check state goes through the list item itself, so the frame reacts as it would to
  // a user's tick. A name that matches no item changes nothing.
  void Tick(const char* Name) {
    for (int i = 0; i < frame_.cboMultiValues->count(); ++i)
      if (frame_.cboMultiValues->item(i)->data(Qt::UserRole).toString() == Name)
        frame_.cboMultiValues->item(i)->setCheckState(Qt::Checked);
  }
  // Null when the chart has no series or its first one is not a pie, so tests assert on it before
  // they use it.
  QPieSeries* ShownPie() const {
    return frame_.Chart->series().isEmpty() ? nullptr : dynamic_cast<QPieSeries*>(frame_.Chart->series()[0]);
  }

  // Has to stay the first member: members are built in the order declared, and the application
  // must exist before the widget frame_ is constructed, which happens before SetUp runs. data_
  // comes before frame_ so that the grid outlives the frame pointing at it.
  bool app_ = (views_test::ViewsApp(), true);
  TMarluxStringGrid data_;
  TMG_ChartFrame frame_;
};

TEST_F(ChartFrameTest, PieSumsPerLabelAndTheLegendShowsShares) {
  Pick(frame_.cboXAxies, "label");
  EXPECT_FALSE(frame_.ChartShown());  // no value field yet
  Pick(frame_.cboSingleValues, "amount");
  ASSERT_TRUE(frame_.ChartShown());
  // letter case makes its own slice; the row without a label is left out
  EXPECT_EQ(frame_.PieSeries.Labels, (std::vector<std::string>{"A", "B", "a"}));
  // A is 1 + 3 = 4, from rows 1 and 3. The 100 of the row without a label is in no slice.
  EXPECT_EQ(frame_.PieSeries.YValues, (std::vector<double>{4, 2, 60}));
  EXPECT_EQ(frame_.grdPie().GetCells(1, 0), "A");
  // The shares are of 4 + 2 + 60 = 66: A has 4 / 66 = 6.06 percent and a has 60 / 66 = 90.91.
  EXPECT_EQ(frame_.grdPie().GetCells(2, 0), "6.06 %");
  EXPECT_EQ(frame_.grdPie().GetCells(2, 2), "90.91 %");
  ASSERT_NE(ShownPie(), nullptr);
  EXPECT_EQ(ShownPie()->count(), 3);

  // slices under 2 percent go into one
  frame_.chkGroupSlice->setChecked(true);
  ASSERT_NE(ShownPie(), nullptr);
  // Still three, because the smallest slice, B, has 2 / 66 = 3.03 percent and stays above the
  // limit.
  ASSERT_EQ(ShownPie()->count(), 3);
  frame_.PieSeries.AddToLabel("tiny", 1);
  // Redraws from PieSeries as it stands, so the entry added by hand is kept. The total is now 67
  // and tiny has 1 / 67 = 1.49 percent, which puts it in the collected slice, the fourth and last.
  frame_.chkGroupSliceClick();
  ASSERT_EQ(ShownPie()->count(), 4);
  EXPECT_EQ(ShownPie()->slices().back()->label(), QStringLiteral(" ال 2%"));

  // the donut draws the same choice with a hole and lists its slices too
  frame_.SetChartType(TMG_ChartFrame::ctDount);
  ASSERT_NE(ShownPie(), nullptr);
  EXPECT_GT(ShownPie()->holeSize(), 0);
  EXPECT_EQ(frame_.grdPie().GetCells(1, 2), "a");
}

TEST_F(ChartFrameTest, APartBelowZeroIsNoSliceAndTheLegendKeepsItsSign) {
  data_.SetCellsA("amount", 2, "-50");  // B
  Pick(frame_.cboXAxies, "label");
  Pick(frame_.cboSingleValues, "amount");
  ASSERT_NE(ShownPie(), nullptr);
  ASSERT_EQ(ShownPie()->count(), 2);  // A and a; B has no slice
  // Qt draws a slice by its share of the sum, so a negative value has no angle to draw. The shares
  // leave B out too: A has 4 / (4 + 60) = 6.25 percent, while B's legend row gives the plain sum
  // instead of a percentage.
  for (QPieSlice* s : ShownPie()->slices()) EXPECT_GT(s->value(), 0);
  // the shares are of what the pie shows
  EXPECT_EQ(frame_.grdPie().GetCells(2, 0), "6.25 %");
  EXPECT_EQ(frame_.grdPie().GetCells(1, 1), "B");
  EXPECT_EQ(frame_.grdPie().GetCells(2, 1), "-50");
}

TEST_F(ChartFrameTest, AreaSeriesSumPerDateForEveryTickedColumn) {
  frame_.SetChartType(TMG_ChartFrame::ctArea);
  Pick(frame_.cboYAxies, "day");
  Tick("qty");
  Tick("amount");
  ASSERT_TRUE(frame_.ChartShown());
  // The second argument tells apart the series kept for one column: the area chart's is 2 here,
  // the column chart's is 3 in the sorting test, and the one under 1 exists but is inactive while
  // areas are shown.
  TMGChartSeries* qty = frame_.SeriesOf(data_.ColByName("qty"), 2);
  TMGChartSeries* amount = frame_.SeriesOf(data_.ColByName("amount"), 2);
  ASSERT_TRUE(qty && amount);
  EXPECT_TRUE(qty->Active && amount->Active);
  // The first date sums 1 + 2, the second 3 + 60. The row without a label counts here, since the
  // dates and not the labels form the groups.
  EXPECT_EQ(amount->YValues, (std::vector<double>{3, 63, 100}));
  EXPECT_EQ(qty->YValues, (std::vector<double>{2, 6, 7}));
  EXPECT_EQ(frame_.Chart->series().size(), 2);
  EXPECT_FALSE(frame_.SeriesOf(data_.ColByName("qty"), 1)->Active);
  // The value list shows each value's line colour in a square with a grey outline.
  const QImage square = frame_.cboMultiValues->item(1)->icon().pixmap(18, 18).toImage();
  // The corner pixel lies on the outline and (9, 9) in the middle of the 18 pixel square, so the
  // two checks read the border and the fill.
  EXPECT_EQ(square.pixelColor(0, 0), QColor(0x5F, 0x5F, 0x5F));
  EXPECT_EQ(square.pixelColor(9, 9), view_controls::ChartQColor(frame_.FLinesSeriesList[1]->Color));
}

// Each sort button orders the bars of the column under the mouse as its hint says, and the other
// columns' bars follow its labels.
TEST_F(ChartFrameTest, SortingOneColumnsSeriesOrdersTheOthersByItsLabels) {
  // The frame is shown because isVisible is false for a child of a hidden window, and the test
  // clicks real buttons.
  frame_.resize(900, 600);
  frame_.show();
  frame_.SetChartType(TMG_ChartFrame::ctColumns);
  Pick(frame_.cboXAxies, "label");
  Tick("qty");
  Tick("amount");
  TMGChartSeries* qty = frame_.SeriesOf(data_.ColByName("qty"), 3);
  TMGChartSeries* amount = frame_.SeriesOf(data_.ColByName("amount"), 3);
  // The sort acts on the column under the mouse, so this has to come before the clicks. Item 1 is
  // amount, as qty is item 0.
  frame_.MouseOverValueItem(1);  // amount
  ASSERT_EQ(frame_.FMouseOverCheckCol, data_.ColByName("amount"));
  ASSERT_TRUE(frame_.btnSortAsc->isVisible());
  QTest::mouseClick(frame_.btnSortAsc, Qt::LeftButton);
  EXPECT_EQ(amount->YValues, (std::vector<double>{2, 4, 60}));
  EXPECT_EQ(amount->Labels, (std::vector<std::string>{"B", "A", "a"}));
  EXPECT_EQ(qty->Labels, amount->Labels);
  QTest::mouseClick(frame_.btnSortDsc, Qt::LeftButton);
  EXPECT_EQ(amount->Labels, (std::vector<std::string>{"a", "A", "B"}));
  EXPECT_EQ(qty->Labels, amount->Labels);
  // The quantities are A 2, B 1 and a 5, and in the order a, A, B they read 5, 2, 1. Each value
  // has moved together with its label.
  EXPECT_EQ(qty->YValues, (std::vector<double>{5, 2, 1}));
  frame_.hide();
}

// The sort buttons follow the mouse over the value list: a move inside the item just ticked
// offers them, and leaving the buttons for somewhere off the list takes them away.
TEST_F(ChartFrameTest, TheSortButtonsFollowTheMouseOverTheValueList) {
  data_.SetCells(0, 2, "B\r\n");  // a label carried over with its line end is the same bar
  frame_.resize(900, 600);
  frame_.show();
  frame_.SetChartType(TMG_ChartFrame::ctColumns);
  Pick(frame_.cboXAxies, "label");
  QApplication::processEvents();  // the list laid out
  QListWidget* list = frame_.cboMultiValues;
  // The position is taken from the laid out item, so events must have been processed before this.
  const QPoint item(20, list->visualItemRect(list->item(1)).center().y());  // amount
  auto move_to = [&](QPoint At) {
    QMouseEvent move(QEvent::MouseMove, QPointF(At), list->viewport()->mapToGlobal(QPointF(At)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
  };
  move_to(item);
  // Hovering is not enough: the buttons are for a column that is ticked and so has bars to sort.
  EXPECT_FALSE(frame_.pnlSortIcons->isVisible());  // not ticked yet
  Tick("amount");
  ASSERT_TRUE(frame_.ChartShown());
  EXPECT_EQ(frame_.SeriesOf(data_.ColByName("amount"), 3)->Labels, (std::vector<std::string>{"A", "B", "a"}));
  // Three pixels to the right is still the same item, so the buttons have to appear without the
  // mouse entering another one.
  move_to(item + QPoint(3, 0));
  ASSERT_TRUE(frame_.pnlSortIcons->isVisible());
  EXPECT_EQ(frame_.FMouseOverCheckCol, data_.ColByName("amount"));

  // A leave event carries no position, so the real cursor is moved off the list before the event
  // is sent.
  QCursor::setPos(frame_.mapToGlobal(QPoint(880, 580)));  // far from the list
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(frame_.btnSortAsc, &leave);
  EXPECT_FALSE(frame_.pnlSortIcons->isVisible());
  EXPECT_EQ(frame_.FMouseOverCheckCol, nullptr);
  frame_.hide();
}

TEST_F(ChartFrameTest, ChoicesAreSavedAndASecondPrepareKeepsThemUnselected) {
  frame_.SetChartType(TMG_ChartFrame::ctColumns);
  Pick(frame_.cboXAxies, "label");
  Tick("amount");
  const boost::json::object saved = frame_.SaveElement()->AsJSON();
  EXPECT_EQ(saved.at("ChartType").as_string(), "ctColumns");
  EXPECT_EQ(saved.at("XAxies").as_string(), "label");
  EXPECT_EQ(saved.at("MultiValue").as_string(), "amount");

  // Preparing again clears the selection, which makes sure that the choices seen after SetAsJSON
  // come from the saved object.
  frame_.Prepare(1);
  EXPECT_EQ(frame_.cboXAxies->currentIndex(), -1);
  frame_.SaveElement()->SetAsJSON(saved);
  EXPECT_EQ(frame_.cboXAxies->currentData().toString(), "label");
  EXPECT_TRUE(frame_.ChartShown());
}

TEST_F(ChartFrameTest, ARightClickOnTheLegendOpensNoRowMenu) {
  frame_.resize(900, 600);
  frame_.show();
  Pick(frame_.cboXAxies, "label");
  Pick(frame_.cboSingleValues, "amount");
  QApplication::processEvents();
  ASSERT_TRUE(frame_.grdPieView->isVisible());
  // The click goes to the middle of a filled legend cell, where a row menu would be expected if
  // the grid offered one.
  const TRect r = frame_.grdPie().CellRect(1, 0);
  const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  testing_qt::RightClickAt(frame_.grdPieView->viewport(), at);
  QApplication::processEvents();
  EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
  frame_.hide();
}

}  // namespace
}  // namespace quenda
