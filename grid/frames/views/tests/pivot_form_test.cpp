/*
 * Drives the pivot page as a user would, by choosing list items and ticking boxes, and checks the
 * table that comes out. Preparing the form fills its choice lists from the data grid, and from
 * then on a change of choice rebuilds the pivot, which the tests read back through LastLayout and
 * the cells of grdPivot. The tests rely on list positions: the text columns city and kind take
 * indexes 0 and 1 in both field lists.
 */
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include "grid/frames/views/pivot_form.h"
#include "grid/frames/views/tests/views_fixture.h"
#include "grid/save/save_engine.h"

namespace quenda {
namespace {

class PivotFormTest : public ::testing::Test {
 protected:
  // The Qt application has to exist before a test constructs its form, because Qt widgets cannot
  // be created without one.
  void SetUp() override {
    views_test::ViewsApp();
    views_test::UseCalendarDates();
    views_test::FillGrid(data_,
                         {{"city", "City", dtString}, {"kind", "Kind", dtString}, {"at", "At", dtDatetime},
                          {"amount", "Amount", dtFloat}},
                         {{"Cairo", "a", "", "1"}, {"Giza", "b", "", "2"}, {"Cairo", "b", "", "4"}});
  }
  // Setting the check state emits the list's change signal just as a click does, so a tick alone
  // is enough to start a rebuild. An unknown name ticks nothing.
  static void Tick(QListWidget* List, const std::string& Name) {
    for (int i = 0; i < List->count(); ++i)
      if (List->item(i)->data(Qt::UserRole).toString().toStdString() == Name) List->item(i)->setCheckState(Qt::Checked);
  }
  TMarluxStringGrid data_;
};

TEST_F(PivotFormTest, OffersFieldsByTypeAndBuildsOnEveryChoice) {
  TMG_PivotForm form;
  form.SetDataGrid(&data_);
  form.Prepare();
  // text columns are column and row fields, numbers value fields, date-times neither
  EXPECT_EQ(form.cboCols->count(), 2);
  EXPECT_EQ(form.cboRows->count(), 2);
  EXPECT_EQ(form.cboValues->count(), 1);
  EXPECT_EQ(form.LastLayout, plNone);

  form.cboCols->setCurrentIndex(1);  // kind
  Tick(form.cboRows, "city");
  EXPECT_EQ(form.LastLayout, plNone);  // no value field yet
  Tick(form.cboValues, "amount");
  EXPECT_EQ(form.LastLayout, plTextByText);
  EXPECT_EQ(form.grdPivot().GetCells(0, 1), "Cairo");
  EXPECT_EQ(form.grdPivot().GetCells(2, 1), "4");
  EXPECT_EQ(form.FYAxisData, "city");
  EXPECT_EQ(form.FDataCols, "amount");

  // the data grid's end of update rebuilds while the page is shown
  form.show();
  // Cell (3, 3) is the amount of the third data row, Cairo with kind b, so the pivot cell for that
  // pair goes from 4 to 10.
  data_.InUpdate(true, [&] { data_.SetCells(3, 3, "10"); });
  EXPECT_EQ(form.grdPivot().GetCells(2, 1), "10");
}

TEST_F(PivotFormTest, SavedChoicesComeBackAndRebuild) {
  boost::json::object saved;
  {
    // The inner scope destroys the first form, so the second one can get its choices from the
    // saved JSON alone.
    TMG_PivotForm form;
    form.SetDataGrid(&data_);
    form.Prepare();
    form.cboCols->setCurrentIndex(1);
    Tick(form.cboRows, "city");
    Tick(form.cboValues, "amount");
    form.chkColTotal->setChecked(true);
    form.cboDateGrouping->setCurrentIndex(dgtDaily);
    saved = form.SaveElement()->AsJSON();
  }
  EXPECT_EQ(saved.at("XAxies").as_string(), "kind");
  EXPECT_EQ(saved.at("ShowColTotals").as_string(), "True");
  EXPECT_EQ(saved.at("DateGroupingType").as_int64(), dgtDaily);

  TMG_PivotForm again;
  again.SetDataGrid(&data_);
  again.Prepare();
  again.SaveElement()->SetAsJSON(saved);
  EXPECT_EQ(again.cboCols->currentIndex(), 1);
  EXPECT_TRUE(again.chkColTotal->isChecked());
  EXPECT_EQ(again.LastLayout, plTextByText);
  EXPECT_EQ(again.grdPivot().ColCount(), 4);  // city, a, b, grand total
}

// The swap works on the current row item, not on a ticked one: kind (1) across and city (0) down
// become city across and kind down.
TEST_F(PivotFormTest, SwapExchangesTheColumnFieldWithTheCurrentRowItem) {
  TMG_PivotForm form;
  form.SetDataGrid(&data_);
  form.Prepare();
  form.cboCols->setCurrentIndex(1);
  form.cboRows->setCurrentRow(0);
  form.btnSwipeAxisClick();
  EXPECT_EQ(form.cboCols->currentIndex(), 0);
  EXPECT_EQ(form.cboRows->currentRow(), 1);
}

TEST_F(PivotFormTest, SubtotalsCloseEachGroupOfTheFirstRowField) {
  TMG_PivotForm form;
  form.SetDataGrid(&data_);
  form.Prepare();
  form.cboCols->setCurrentIndex(1);  // kind
  Tick(form.cboRows, "city");
  Tick(form.cboRows, "kind");
  Tick(form.cboValues, "amount");
  ASSERT_EQ(form.LastLayout, plTextByText);
  form.chkShowSubtotals->setChecked(true);
  std::vector<std::string> footers_after;
  const TMarluxStringGrid& p = form.grdPivot();
  // Starting one row after the first body row keeps r - 1 inside the body, where it is the last
  // row of the group that the footer closes.
  for (int r = p.FixedRows() + 1; r < p.RowCount(); ++r)
    if (p.GetRowObject(r)->RowType == grtGroupFooter) footers_after.push_back(p.GetCells(0, r - 1));
  EXPECT_EQ(footers_after, (std::vector<std::string>{"Cairo", "Giza"}));
  // With one row field left nothing groups the table any more.
  form.cboRows->item(1)->setCheckState(Qt::Unchecked);
  ASSERT_EQ(form.FYAxisData, "city");
  for (int r = p.FixedRows(); r < p.RowCount(); ++r) EXPECT_NE(p.GetRowObject(r)->RowType, grtGroupFooter) << r;
}

}  // namespace
}  // namespace quenda
