/*
 * Tests the quick statistics charts opened from a grid cell. The number chart splits a column's
 * total into the parts before, at and after the current row, while the text chart counts equal
 * texts or sums a chosen number column for them. A test fills a grid, sets the current cell and
 * calls ShowFastChartForCol with a form pointer: null makes a window, and a later call with the
 * same pointer reuses it. The test owns that window and deletes it at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPieSeries>
#include <QTest>
#include <QToolButton>

#include "grid/control/forms/tests/english_session.h"
#include "grid/control/grid_cell.h"
#include "grid/control/string_grid.h"
#include "grid/frames/views/fast_charts.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/views/tests/views_fixture.h"
#include "testsupport/qt_input.h"

namespace quenda {
namespace {

TEST(FastBarHeights, TopPartCurrentPartAndEmptySums) {
  struct Case {
    int h;
    double total, top, bottom, curr;
    TFastBarHeights want;
  };
  const Case cases[] = {
      {100, 100, 50, 40, 10, {45, 14, true}},
      {100, 100, 4, 40, 10, {0, 25, true}},    // a top part of 4 pixels or less is not drawn
      {100, 100, 50, 40, 0, {45, 4, false}},  // no current value: its part is hidden
      {100, 0, 0, 0, 0, {0, 100, false}},     // empty sums divide by nothing
  };
  // The first and third cases differ only in the current value, 10 against 0. Top stays 45 and
  // Curr drops from 14 to 4 rather than to 0, so it is CurrVisible and not the height that tells
  // whether the part is drawn.
  for (const Case& c : cases) {
    const TFastBarHeights got = FastBarHeights(c.h, c.total, c.top, c.bottom, c.curr);
    EXPECT_EQ(got.Top, c.want.Top) << c.top;
    EXPECT_EQ(got.Curr, c.want.Curr) << c.top;
    EXPECT_EQ(got.CurrVisible, c.want.CurrVisible) << c.top;
  }
}

class FastChartsTest : public ::testing::Test {
 protected:
  void SetUp() override { views_test::ViewsApp(); }
  // The legend has no header row, so the names are read from row 0 on, out of column 1.
  std::vector<std::string> LegendNames(TMG_FastFloatColChart& F) {
    std::vector<std::string> out;
    for (int r = 0; r < F.grdLegend().RowCount(); ++r) out.push_back(F.grdLegend().GetCells(1, r));
    return out;
  }
  // Only the grid is a member; the chart windows are made in the test bodies, after SetUp has made
  // sure of the application.
  TMarluxStringGrid data_;
};

TEST_F(FastChartsTest, NumberChartLeavesAZeroCurrentValueOut) {
  views_test::FillGrid(data_, {{"amount", "Amount", dtFloat}}, {{"3"}, {"0"}, {"5"}, {"2"}});
  data_.SetCol(0);
  data_.SetRow(2);
  TMG_FastFloatColChart* form = nullptr;
  // The pointer is passed by reference, so the call can put the new window into it.
  TMG_FastFloatColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 2));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TotalVal, 10);
  // Row 2 holds the 0, so 3 lies before it and 5 + 2 = 7 after it, and the total is 10. With
  // nothing for the current row, the legend has three rows instead of four.
  EXPECT_EQ(form->TopVal, 3);
  EXPECT_EQ(form->BottomVal, 7);
  EXPECT_FALSE(form->Bar.CurrVisible);
  EXPECT_EQ(LegendNames(*form), (std::vector<std::string>{"المجموع الكلي", "مجموع ما سبق", "مجموع التالي"}));

  // the same window serves the next cell
  TMG_FastFloatColChart* same = form;
  data_.SetRow(3);
  TMG_FastFloatColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 3));
  EXPECT_EQ(form, same);
  EXPECT_EQ(form->CurrVal, 5);
  EXPECT_TRUE(form->Bar.CurrVisible);
  // The count is of the column's rows, so the row with the 0 is included.
  EXPECT_EQ(form->RowCount, 4);
  delete form;
}

// A right click on the number chart's legend opens no row menu; its copy button puts the legend
// on the clipboard and closes the chart.
TEST_F(FastChartsTest, TheNumberChartsLegendOpensNoRowMenuAndItsCopyButtonCopiesIt) {
  views_test::FillGrid(data_, {{"amount", "Amount", dtFloat}}, {{"3"}, {"4"}});
  data_.SetCol(0);
  data_.SetRow(1);
  TMG_FastFloatColChart* form = nullptr;
  TMG_FastFloatColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 1));
  ASSERT_NE(form, nullptr);
  form->show();
  QApplication::processEvents();
  const TRect r = form->grdLegend().CellRect(1, 0);
  testing_qt::RightClickAt(form->grdLegendView->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  QApplication::processEvents();
  EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
  int closed = 0;
  form->OnCloseEvent = [&](TMGFlowForm&) { ++closed; };
  // Emptied first, so that text left by an earlier test cannot satisfy the checks on the copy.
  QApplication::clipboard()->clear();
  QTest::mouseClick(form->STButton1, Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains(QString::fromUtf8("المجموع الكلي"))) << copied.toStdString();
  // The total to be found in the copied text is 3 + 4 = 7.
  EXPECT_TRUE(copied.contains("7")) << copied.toStdString();
  delete form;
}

TEST_F(FastChartsTest, AFilteredGridCountsOnlyItsShownRows) {
  views_test::FillGrid(data_, {{"amount", "Amount", dtFloat}}, {{"3"}, {"2"}, {"5"}, {"2"}});
  // The filter leaves rows 2 and 4, so the chart counts two rows and sums 2 + 2 = 4 instead of 12.
  data_.GetColObject(0)->SetQuickFilterText("2");
  data_.SetCol(0);
  data_.SetRow(2);
  TMG_FastFloatColChart* form = nullptr;
  TMG_FastFloatColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 2));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->RowCount, 2);
  EXPECT_EQ(form->TotalVal, 4);
  delete form;
}

// In an English session the statistics window and its legend show no Arabic.
TEST_F(FastChartsTest, ShowsOnlyEnglishInAnEnglishSession) {
  // Declared first, so that it is in place when the chart takes its texts.
  test::EnglishTerms session;
  views_test::FillGrid(data_, {{"amount", "Amount", dtFloat}}, {{"3"}, {"4"}, {"5"}});
  data_.SetCol(0);
  data_.SetRow(2);
  TMG_FastFloatColChart* form = nullptr;
  TMG_FastFloatColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 2));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(test::ArabicTextsShown(*form), std::vector<std::string>{});
  // The current value here is 4, not 0, so its row appears and the legend has all four names.
  EXPECT_EQ(LegendNames(*form),
            (std::vector<std::string>{"Grand total", "Current value", "Total before", "Total after"}));
  delete form;
}

TEST_F(FastChartsTest, TextChartOffersNineNumberColumnsAndRemembersTheChoice) {
  std::vector<views_test::TColSpec> cols = {{"name", "Name", dtString}};
  // Eleven number columns are two more than the chart has buttons for. In each row column n1 holds
  // 1, n2 holds 2 and so on, so a sum shows which column was used.
  for (int i = 1; i <= 11; ++i) cols.push_back({"n" + std::to_string(i), "N" + std::to_string(i), dtFloat});
  std::vector<std::vector<std::string>> rows;
  for (const char* text : {"x", "X", "x", "", "y"}) {
    std::vector<std::string> row = {text};
    for (int i = 1; i <= 11; ++i) row.push_back(std::to_string(i));
    rows.push_back(row);
  }
  views_test::FillGrid(data_, cols, rows);
  data_.SetCol(0);
  data_.SetRow(1);
  TMG_FastStringColChart* form = nullptr;
  TMG_FastStringColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 1));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FBtnsColsList.size(), 9u);
  EXPECT_EQ(form->FDataCol, data_.ColByName("n1"));
  // letter case makes its own slice, empty texts none
  EXPECT_EQ(form->PieSeries.Labels, (std::vector<std::string>{"x", "X", "y"}));
  // With n1 as the data column, x sums 1 + 1 over rows 1 and 3, while X and y have one row each.
  EXPECT_EQ(form->PieSeries.YValues, (std::vector<double>{2, 1, 1}));
  // The current cell holds x, the first slice, and that slice is the one pulled out.
  EXPECT_EQ(form->PieSeries.ExplodedIndex, 0);
  // For each slice the list keeps the grid row where its text first appears: X is slice 1 and
  // starts in row 2.
  EXPECT_EQ(form->FSlicesRowsList.at(1), 2);

  form->DigitReleased(3);
  EXPECT_EQ(form->FDataCol, data_.ColByName("n3"));
  // The same rows summed over n3 give 3 + 3 = 6 for x and 3 for each of the others.
  EXPECT_EQ(form->PieSeries.YValues, (std::vector<double>{6, 3, 3}));
  // The choice is stored by column name on the text column, not in the window, which lets a later
  // showing for that column find it again.
  EXPECT_EQ(data_.ColByName("name")->GetAddionalVal("FlowChartString_Datacol"), "n3");

  // the next showing for the column starts with the last choice
  TMG_FastStringColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 1));
  EXPECT_EQ(form->FDataCol, data_.ColByName("n3"));
  // Digits count from 1 and the buttons from 0, so digit 3 belongs to btnNum[2].
  EXPECT_TRUE(form->btnNum[2]->isChecked());

  // the foot shows the slice under the mouse in that slice's colour
  auto* pie = qobject_cast<QPieSeries*>(form->Chart->series().at(0));
  ASSERT_NE(pie, nullptr);
  // Emitting the series' own signal stands in for the mouse, so the connection to the foot label
  // is tested as well.
  emit pie->hovered(pie->slices().at(1), true);
  EXPECT_TRUE(form->lblFoot->text().startsWith(
      QStringLiteral("<span style=\"color:%1\">X</span>").arg(pie->slices().at(1)->color().name())))
      << form->lblFoot->text().toStdString();

  // the slice under the mouse moves the grid to its first row on release
  form->SliceHovered(2);
  form->SliceReleased();
  // Slice 2 is y, whose first row is 5. The empty text in row 4 has no slice but still takes up a
  // row number.
  EXPECT_EQ(data_.Row(), 5);
  delete form;
}

TEST_F(FastChartsTest, DigitOfAHiddenButtonChangesNothing) {
  views_test::FillGrid(data_, {{"name", "Name", dtString}, {"a", "A", dtFloat}}, {{"x", "1"}});
  TMG_FastStringColChart* form = nullptr;
  TMG_FastStringColChart::ShowFastChartForCol(form, data_.GetCellObj(0, 1));
  // There is one number column, so digit 2 has no column behind it and the data column stays as it
  // was.
  form->DigitReleased(2);
  EXPECT_EQ(form->FDataCol, data_.ColByName("a"));
  delete form;
}

}  // namespace
}  // namespace quenda
