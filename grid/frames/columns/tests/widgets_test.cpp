#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "grid/control/calc_cols.h"
#include "grid/control/filters.h"
#include "grid/control/forms/inplace_editor.h"
#include "grid/control/forms/tests/english_session.h"
#include "grid/control/grid_startup.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/columns/col_search_editor.h"
#include "grid/frames/columns/column_popup.h"
#include "grid/frames/columns/column_snap.h"
#include "grid/frames/columns/column_tools.h"
#include "grid/frames/columns/picker_editors.h"
#include "grid/frames/columns/tests/columns_fixture.h"
#include "grid/frames/columns/num_cols_frame.h"
#include "grid/frames/columns/user_col_editor.h"
#include "testsupport/qt_input.h"

namespace quenda {
namespace {

struct ColumnToolWidgets : ::testing::Test {
  test::TermTexts terms;
  std::unique_ptr<TMarluxStringGrid> g =
      test::MakeGrid({{"Colour"}, {"Qty", dtFloat}}, {{"Red", "1"}, {"Green", "2"}, {"Red", "3"}});
  std::unique_ptr<TMarluxGridWidget> view;
  void SetUp() override {
    test::ColumnsApp();
    GridColumnToolsStartup();
    view = std::make_unique<TMarluxGridWidget>(*g);
    view->resize(400, 300);
    view->show();
  }
  void TearDown() override {
    GridColumnPopupHook() = nullptr;
    view.reset();  // the view goes before its grid
    g.reset();
  }
};

TEST_F(ColumnToolWidgets, TheHeaderOpensThePopupWhoseTreeFiltersTheColumn) {
  for (const char* cls : {"TMG_InplaceEditor_ColSearch", "TMG_DatePickerEditor", "TMG_TimePickerEditor"})
    EXPECT_EQ(GridCustomEditorClasses().count(cls), 1u) << cls;
  g->ColHeader().OpenColumnPopup(1);
  TMGColumnPopup& popup = ColumnPopupOf(*g);
  EXPECT_TRUE(popup.DroppedDown());
  EXPECT_EQ(popup.Model().Col(), g->GetColObject(1));
  ASSERT_EQ(popup.TreeFilterItems->topLevelItemCount(), 3);  // Green, Red and the empty value
  popup.edtTextOper1->clear();
  QTreeWidgetItem* red = popup.TreeFilterItems->topLevelItem(1);
  ASSERT_EQ(red->text(0), "Red");
  red->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(popup.Model().QuickFilterList()[1].IsFilterd);
  EXPECT_TRUE(popup.btnApplyFilter->isEnabled());
  popup.btnApplyFilter->click();
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(g->GetColObject(1)->FilterList().Count(), 1);
  EXPECT_FALSE(g->IsRowVisible(2));

  // The same popup serves every opening; a numeric column shows its statistics page.
  g->ColHeader().OpenColumnPopup(2);
  EXPECT_EQ(&ColumnPopupOf(*g), &popup);
  popup.PagesMain->setCurrentWidget(popup.tabStatistics);
  EXPECT_EQ(popup.StatEdits[1][0]->text(), "4");  // total over the filtered rows
  EXPECT_EQ(popup.StatEdits[1][1]->text(), "6");  // and over all rows
}

// The value list follows the grid's text order: accents and case beside their letters, the
// forms of alef together; texts that differ only in case are one value.
TEST_F(ColumnToolWidgets, ThePopupListsTheValuesInTheTextOrder) {
  std::unique_ptr<TMarluxStringGrid> names = test::MakeGrid(
      {{"Name"}}, {{"Zebra"}, {"émile"}, {"apple"}, {"Eve"}, {"Émile"}, {"بكر"}, {"إسلام"}, {"أحمد"}, {"ابراهيم"}});
  TMarluxGridWidget names_view(*names);
  names_view.resize(400, 300);
  names_view.show();
  names->ColHeader().OpenColumnPopup(1);
  TMGColumnPopup& popup = ColumnPopupOf(*names);
  std::vector<std::string> shown;
  for (int i = 0; i < popup.TreeFilterItems->topLevelItemCount(); ++i)
    shown.push_back(popup.TreeFilterItems->topLevelItem(i)->text(0).toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"apple", "émile", "Eve", "Zebra", "ابراهيم", "أحمد", "إسلام", "بكر", ""}));
  EXPECT_EQ(names->GetColObject(1)->Values().FindValue("ÉMILE")->Count, 2);
  popup.close();
}

TEST_F(ColumnToolWidgets, TheSnapControlOpensTheChooser) {
  QToolButton control;
  SetColSnapControl(*g, &control);
  SetColSnapControl(*g, &control);  // set twice, opened once
  control.click();
  TMGColumnSnap& snap = ColumnSnapOf(*g);
  EXPECT_TRUE(snap.DroppedDown());
  ASSERT_EQ(snap.chkColumns->count(), 2);
  snap.chkColumns->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(g->ColByName("Qty")->Visible());
  snap.edtSearchCol->setText("col");
  EXPECT_EQ(snap.chkColumns->count(), 1);
}

// The width bar floats over the row under the mouse; the user must be able to move onto it and
// drag it, and it goes only when the mouse leaves the list.
TEST_F(ColumnToolWidgets, TheChoosersWidthBarStaysUnderTheMouseAndSetsTheWidth) {
  QToolButton control;
  SetColSnapControl(*g, &control);
  control.click();
  TMGColumnSnap& snap = ColumnSnapOf(*g);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&snap));
  QWidget* rows = snap.chkColumns->viewport();
  const QRect qty = snap.chkColumns->visualItemRect(snap.chkColumns->item(1));
  QTest::mouseMove(rows, QPoint(10, qty.center().y()));
  QSlider* bar = snap.WidthTrack;
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), g->ColByName("Qty")->Width());

  QTest::mouseMove(bar, bar->rect().center());
  ASSERT_TRUE(bar->isVisible());
  const int before = g->ColByName("Qty")->Width();
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_End);
  EXPECT_EQ(g->ColByName("Qty")->Width(), bar->maximum());
  EXPECT_NE(g->ColByName("Qty")->Width(), before);

  QTest::mouseMove(snap.edtSearchCol, snap.edtSearchCol->rect().center());
  EXPECT_FALSE(bar->isVisible());
  QTest::mouseMove(rows, QPoint(10, qty.center().y()));
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(ColumnToolWidgets, TheChooserOffersANewColumnBeforeAnyItemIsSelected) {
  g->SetCol(2);
  g->ColByName("Qty")->SetHidden(true);  // the current column is not listed
  QToolButton control;
  SetColSnapControl(*g, &control);
  control.click();
  TMGColumnSnap& snap = ColumnSnapOf(*g);
  ASSERT_EQ(snap.chkColumns->currentRow(), -1);
  EXPECT_FALSE(snap.btnAddCol->isHidden());
}

TEST_F(ColumnToolWidgets, TheChoosersGroupPanelTakesATypedNameAndTheNoGroupEntry) {
  QToolButton control;
  SetColSnapControl(*g, &control);
  control.click();
  TMGColumnSnap& snap = ColumnSnapOf(*g);
  snap.chkColumns->setCurrentRow(0);
  snap.btnGroup->click();
  ASSERT_EQ(snap.edtGroupName->currentIndex(), 0);  // the column has no group yet
  snap.edtGroupName->lineEdit()->setText(" Sales ");
  snap.btnApplyGroup->click();
  EXPECT_EQ(g->ColByName("Colour")->ColGroupTitle(), "Sales");
  ASSERT_EQ(snap.edtGroupName->count(), 2);
  EXPECT_EQ(snap.edtGroupName->currentIndex(), 1);

  snap.edtGroupName->setCurrentIndex(0);
  snap.btnApplyGroup->click();
  EXPECT_EQ(g->ColByName("Colour")->ColGroupTitle(), "");
}

TEST_F(ColumnToolWidgets, TheEditorDialogPreviewsAndAddsAnExpressionColumn) {
  g->SetRow(2);
  TMGUserColEditor dialog;
  dialog.PrepareAdd(*g);
  EXPECT_FALSE(dialog.btnApplyFilter->isEnabled());
  dialog.edtExper->setPlainText("A * 10");
  EXPECT_EQ(dialog.edtResult->text(), "20");
  EXPECT_TRUE(dialog.btnApplyFilter->isEnabled());
  dialog.edtColumnTitle->setText("Tenfold");
  dialog.ApplyChanges();
  TMarluxGridCol* col = g->ColByTitle("Tenfold");
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(dynamic_cast<TMarluxGridExpressionCol*>(col)->Exper(), "\"Qty\" * 10");
}

// The variables panel shows one kind at a time: the value column is titled and filled for the
// kind whose button the user clicked.
TEST_F(ColumnToolWidgets, TheVariablesPanelTitlesItsValueColumnByTheKindShown) {
  g->SetRow(2);
  TMGUserColEditor dialog;
  dialog.PrepareAdd(*g);
  dialog.show();
  Tframe_NumColsList& panel = *dialog.frame_NumColsList;
  QTreeWidget& vars = *panel.grdNumuricVars;
  EXPECT_EQ(vars.headerItem()->text(2).toStdString(), "T6686");
  struct Case {
    int button;
    const char *title, *name, *value;
  };
  for (Case c : {Case{1, "T7892", "PRE_A", "1"}, Case{4, "T1130", "SUM_A", "6"}, Case{0, "T6686", "A", "2"}}) {
    QTest::mouseClick(panel.KindButtons[static_cast<size_t>(c.button)], Qt::LeftButton);
    EXPECT_EQ(vars.headerItem()->text(2).toStdString(), c.title) << c.button;
    ASSERT_EQ(vars.topLevelItemCount(), 1);
    EXPECT_EQ(vars.topLevelItem(0)->text(1).toStdString(), c.name);
    EXPECT_EQ(vars.topLevelItem(0)->text(2).toStdString(), c.value);
  }
}

// Each kind button of the variables panel, once chosen, names its kind in both languages.
TEST_F(ColumnToolWidgets, EachVariableKindButtonNamesItsKindInBothLanguages) {
  for (bool arabic : {true, false}) {
    test::ShippedLanguage session(arabic);
    TMGUserColEditor dialog;
    dialog.PrepareAdd(*g);
    dialog.show();
    for (QToolButton* b : dialog.frame_NumColsList->KindButtons) {
      QTest::mouseClick(b, Qt::LeftButton);
      EXPECT_FALSE(b->text().trimmed().isEmpty()) << (arabic ? "Arabic " : "English ") << b->toolTip().toStdString();
    }
  }
}

// A case's condition is written with the look-up editor as the user types into the cell: the
// word being typed drops the look-up column's values down, filtered, and a typed Enter puts the
// chosen value in its place.
TEST_F(ColumnToolWidgets, ACaseConditionTakesALookUpValueAsTheUserTypes) {
  TMGUserColEditor dialog;
  dialog.PrepareAdd(*g);
  dialog.resize(700, 600);
  dialog.show();
  QTabBar* tabs = dialog.PagesMain->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TMGUserColEditorModel::pgMultiCase).center());
  ASSERT_EQ(dialog.PagesMain->currentIndex(), TMGUserColEditorModel::pgMultiCase);
  QApplication::processEvents();
  ASSERT_EQ(dialog.Model().SelectedLookupCol(), g->ColByName("Colour"));
  TMarluxStringGrid& cases = dialog.Model().grdMultiCaseGrid;
  const int cond = dialog.Model().grdMultiCaseCols.Exper->ColIndex();
  const TRect cell = cases.CellRect(cond, cases.FirstDataRow());
  QTest::mouseClick(dialog.grdMultiCaseGrid->viewport(), Qt::LeftButton, {},
                    QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  QTest::keyClicks(dialog.grdMultiCaseGrid, "G");
  TMarluxInplaceEditList* editor = dialog.grdMultiCaseGrid->Editor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(dialog.grdMultiCaseGrid->EditorMode());
  ASSERT_EQ(cases.Col(), cond);
  QTest::keyClicks(editor, "r");
  auto* search = dynamic_cast<TMG_InplaceEditor_ColSearch*>(editor->CustomEditor());
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(search->isVisible());
  EXPECT_EQ(search->QuickFilterText(), "Gr");
  EXPECT_EQ(search->VisibleRows(), std::vector<int>{0});  // Green, of Green and Red
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(editor->text().toStdString(), " Green ");
  QTest::keyClicks(editor, "R");  // a new word after the blank: both hold an r
  EXPECT_EQ(search->QuickFilterText(), "R");
  EXPECT_EQ(search->VisibleRows(), (std::vector<int>{0, 1}));
  QTest::keyClick(editor, Qt::Key_Down);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(editor->text().toStdString(), "Green Red ");
}

// The cases' columns share the case grid's width, also after a case was duplicated; the pick
// list of a typed-in column opens no row menu on a right click.
TEST_F(ColumnToolWidgets, TheCaseGridFillsItsWidthAndThePickListOffersNoRowMenu) {
  g->GetRowObject(g->FirstDataRow())->ID = 1;  // stored rows: typed-in columns are offered
  g->FrameSpecifications.Include(fsCustomInputColumn);
  TMGUserColEditor dialog;
  dialog.PrepareAdd(*g);
  dialog.resize(700, 600);
  dialog.show();
  QTabBar* tabs = dialog.PagesMain->tabBar();
  auto open_page = [&](int Page) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Page).center());
    QApplication::processEvents();
    ASSERT_EQ(dialog.PagesMain->currentIndex(), Page);
  };
  open_page(TMGUserColEditorModel::pgMultiCase);
  TMarluxStringGrid& cases = dialog.Model().grdMultiCaseGrid;
  auto spare = [&] {
    int used = 0;
    for (int c = 0; c < cases.ColCount(); ++c) used += std::max(0, cases.GetColWidths(c)) + cases.GridLineWidth;
    return cases.ClientWidth - used;
  };
  EXPECT_LE(std::abs(spare()), 4) << cases.ClientWidth;
  cases.SetRow(cases.FirstDataRow());
  QTest::mouseClick(dialog.PagesMain->currentWidget()->findChild<QToolButton*>("add-property"), Qt::LeftButton);
  EXPECT_EQ(cases.RowCount(), 3);
  EXPECT_LE(std::abs(spare()), 4);

  open_page(TMGUserColEditorModel::pgUserInput);
  dialog.cboUserInputColType->setCurrentIndex(5);  // a pick list
  QApplication::processEvents();
  ASSERT_TRUE(dialog.grdUserInputPickList->isVisible());
  TMarluxStringGrid& picks = dialog.Model().grdUserInputPickList;
  const TRect r = picks.CellRect(0, picks.FirstDataRow());
  testing_qt::RightClickAt(dialog.grdUserInputPickList->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  QApplication::processEvents();
  EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
}

// In an English session the column tools show no Arabic: the chooser with its hints, the
// filter popup, the column editor, the look-up editor's pages and the time picker.
TEST_F(ColumnToolWidgets, TheColumnToolsShowOnlyEnglishInAnEnglishSession) {
  test::EnglishTerms session;
  QToolButton control;
  SetColSnapControl(*g, &control);
  control.click();
  g->ColHeader().OpenColumnPopup(2);
  TMGUserColEditor editor;
  editor.PrepareAdd(*g);
  TMG_InplaceEditor_ColSearch search;
  TMG_TimePickerEditor time;
  for (QWidget* w : std::initializer_list<QWidget*>{&ColumnSnapOf(*g), &ColumnPopupOf(*g), &editor, &search, &time})
    EXPECT_EQ(test::ArabicTextsShown(*w), std::vector<std::string>{}) << w->metaObject()->className();
}

}  // namespace
}  // namespace quenda
