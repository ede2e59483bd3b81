// Views over a report as a user makes them: on the report's framed grid, through its pages and
// their controls. The host keeps the grid's view object as the view's "Grid"; the view then runs
// as what the grid showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <boost/json.hpp>
#include <memory>

#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/frames/parent_frame.h"
#include "grid/frames/views/pivot_form.h"
#include "grid/save/save_engine.h"
#include "reports/framework/custom_report.h"
#include "reports/framework/framework_reports.h"
#include "reports/framework/tests/custom_report_fixture.h"
#include "testsupport/qt_app.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using test::kBaseId;

class CustomReportOnGrid : public test::CustomReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterFrameworkReports();
    RegisterViewBaseReport();
    StartSuite("do 0;");  // no rows of its own: the base report selects its rows itself
    testing_qt::TestApp<QApplication>();
    RegisterGridDynamicData();
    RegisterGridFrames();
  }
};

// The base report's rows as its window shows them: a framed grid on a form, filled from the
// report's result.
struct TReportWindow {
  struct Owner : TGridOwner {};
  Owner owner;
  TMarluxStringGrid grid{&owner, "grdReport"};
  std::unique_ptr<QWidget> form;

  explicit TReportWindow(const bj::object& Result) {
    form = std::make_unique<QWidget>();
    form->setObjectName("TfrmReport");
    new QVBoxLayout(form.get());
    form->layout()->addWidget(new TMarluxGridWidget(grid, form.get()));
    form->resize(900, 600);
    grid.InitAndFillSuperO(&Result, true, false, false);
    form->show();
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }
  TMGParentFrame& Frame() const { return *dynamic_cast<TMGParentFrame*>(grid.ParentFrame); }
  TMG_PivotForm& Pivot() const { return *Frame().PivotForm(); }
  static std::vector<std::string> Ticked(const QListWidget& List) {
    std::vector<std::string> out;
    for (int i = 0; i < List.count(); ++i)
      if (List.item(i)->checkState() == Qt::Checked) out.push_back(List.item(i)->data(Qt::UserRole).toString().toStdString());
    return out;
  }
};

// A user opens the pivot of the report's grid, picks its fields and totals with the mouse and the
// keys, and keeps it as a view over the report (the host stores the grid's view object as the
// view's "Grid"). The view runs as that pivot, and the grid it opens in shows the same pivot.
TEST_F(CustomReportOnGrid, AViewMadeOnTheReportsGridRunsAsItsPivotAndOpensOnIt) {
  const bj::object base = test::RunReport(*session_, kBaseId, {});
  bj::object view;
  {
    TReportWindow w(base);
    ASSERT_NE(w.grid.ParentFrame, nullptr);
    QTest::mouseClick(w.Frame().btnPivot, Qt::LeftButton);
    w.Settle();
    TMG_PivotForm& pivot = w.Pivot();
    pivot.cboCols->setFocus();
    for (int i = 0; i <= pivot.cboCols->count() && pivot.cboCols->currentData() != "x"; ++i)
      QTest::keyClick(pivot.cboCols, Qt::Key_Down);
    for (QListWidget* list : {pivot.cboRows, pivot.cboValues})
      for (int i = 0; i < list->count(); ++i)
        if (QString name = list->item(i)->data(Qt::UserRole).toString(); name == "g1" || name == "g2" || name == "v1") {
          list->scrollToItem(list->item(i));
          QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                            list->visualItemRect(list->item(i)).center());
          QTest::keyClick(list->viewport(), Qt::Key_Space);
        }
    QTest::mouseClick(pivot.chkRowTotals, Qt::LeftButton, Qt::NoModifier, QPoint(4, pivot.chkRowTotals->height() / 2));
    w.Settle();
    ASSERT_EQ(TReportWindow::Ticked(*pivot.cboRows), (std::vector<std::string>{"g1", "g2"}));
    ASSERT_EQ(TReportWindow::Ticked(*pivot.cboValues), std::vector<std::string>{"v1"});
    ASSERT_TRUE(pivot.chkRowTotals->isChecked());
    view = TMarluxGridSaveEngine::Of(w.grid).ViewJSON();
  }
  Store(67, kBaseId, bj::serialize(bj::object{{"cat", bj::array()}, {"Grid", view}}));

  // The view's own run: the grid's row fields, one column per value of x, and the grand total.
  const bj::object res = Run(67);
  EXPECT_EQ(Datafields(res), (std::vector<std::string>{"GroupingRow", "g1", "g2", "x0", "x1", "x2"}));
  EXPECT_EQ(Col(res, "GroupingRow").back(), "2");
  EXPECT_EQ(Col(res, "x0").back(), "4");  // x empty: the fourth row
  EXPECT_EQ(Col(res, "x1").back(), "4");  // m: 1 + 3
  EXPECT_EQ(Col(res, "x2").back(), "2");  // n

  const bj::object stored = bj::parse(GetCustomReportParams(*session_, 67)).as_object();
  TReportWindow again(base);
  TMarluxGridSaveEngine::Of(again.grid).SetViewJSON(stored.at("Grid").as_object());
  again.Settle();
  EXPECT_EQ(again.grid.ViewType(), gvtPivot);
  EXPECT_TRUE(again.Pivot().isVisible());
  EXPECT_EQ(again.Pivot().cboCols->currentData(), "x");
  EXPECT_EQ(TReportWindow::Ticked(*again.Pivot().cboRows), (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(TReportWindow::Ticked(*again.Pivot().cboValues), std::vector<std::string>{"v1"});
  EXPECT_TRUE(again.Pivot().chkRowTotals->isChecked());
}

}  // namespace
}  // namespace quenda
