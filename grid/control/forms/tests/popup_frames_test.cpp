/*
 * Checks where the grid's borderless windows open and how the frames around a grid behave.
 * Placement is computed from plain rectangles, so its test needs no application; the other tests
 * show real widgets and call FormsApp first. Frames and overlays are stack objects attached to a
 * form on the same stack, so each is declared after its form and destroyed before it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QSizeGrip>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include "grid/control/cell_icons.h"
#include "grid/control/forms/parent_frame.h"
#include "grid/control/forms/popup_forms.h"
#include "grid/control/forms/tests/english_session.h"
#include "grid/control/forms/tests/forms_app.h"
#include "grid/control/grid_cell.h"
#include "grid/control/string_grid.h"
#include "testsupport/qt_input.h"

namespace quenda {
namespace {

TEST(PopupPlacement, DropDownsAndFloatingForms) {
  QRect work(0, 0, 1000, 700), screen(0, 0, 1000, 740);
  // Near the bottom it opens above TopPos, never higher than 10 pixels from the top.
  EXPECT_EQ(DropdownPosition(work, screen, {200, 300}, {100, 600}, 580, false), QPoint(100, 280));
  // 600 + 650 passes the work area's bottom at 700, and 580 - 650 would give -70, so the top is
  // held at 10.
  EXPECT_EQ(DropdownPosition(work, screen, {200, 650}, {100, 600}, 580, false).y(), 10);
  // 900 + 200 passes the right edge at 1000, so the form is moved back to 798, two pixels short of
  // it. The next case keeps the same two pixels at the left edge.
  EXPECT_EQ(DropdownPosition(work, screen, {200, 100}, {900, 100}, 80, false).x(), 1000 - 200 - 2);
  EXPECT_EQ(DropdownPosition(work, screen, {200, 100}, {-30, 100}, 80, true).x(), 2);

  QRect cell(100, 200, 80, 20);  // left 100, right 179
  // Beside the cell: 184 is five past right() = 179, and 196 is four above the cell's top.
  EXPECT_EQ(FlowFormPosition(cell, {150, 40}, 1000, 700, false), QPoint(184, 196));
  // Near the right edge it moves above the cell.
  QRect edge(900, 200, 80, 20);
  // 150 pixels do not fit to the right of 979. The form ends four pixels before the monitor's edge
  // (1000 - 150 - 4 = 846) and four above the cell (200 - 40 - 4 = 156).
  EXPECT_EQ(FlowFormPosition(edge, {150, 40}, 1000, 700, false), QPoint(846, 156));
  // Right to left, with only 100 pixels free on the cell's left for a width of 150, the form lands
  // above the cell, at its left edge.
  EXPECT_EQ(FlowFormPosition(cell, {150, 40}, 1000, 700, true), QPoint(100, 156));
}

TEST(PopupForm, TheBottomRightCornerDragsItLarger) {
  test::FormsApp();
  TMarluxPopupForm form;
  form.resize(200, 150);
  form.ShowDropdown(nullptr, {100, 100}, 90);
  QSizeGrip* grip = form.SizeGrip();
  ASSERT_TRUE(grip->isVisible());
  EXPECT_EQ(grip->geometry().bottomRight(), form.rect().bottomRight());
  const QPoint at = grip->rect().center();
  testing_qt::MouseAt(grip, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  // The pointer moves by (40, 30) with the button held, so 200 x 150 becomes 240 x 180.
  testing_qt::MouseAt(grip, QEvent::MouseMove, at + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
  testing_qt::MouseAt(grip, QEvent::MouseButtonRelease, at + QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(form.size(), QSize(240, 180));
  EXPECT_EQ(grip->geometry().bottomRight(), form.rect().bottomRight());  // the grip follows the corner
  form.hide();
  // Changed while the form is hidden; the next ShowDropdown takes it into account.
  form.Resizable = false;
  form.ShowDropdown(nullptr, {100, 100}, 90);
  EXPECT_FALSE(grip->isVisible());
}

TEST(OrginalTextForm, ShowsTheOriginalOrTheFirstTwoHints) {
  test::FormsApp();
  TMarluxStringGrid grid;
  grid.Options.Include(goEditing);
  grid.SetColCount(2);
  grid.SetRowCount(3);
  grid.SetCells(0, 1, "loaded");
  std::string typed = "typed";
  grid.ChangeCell(1, 1, true, typed);  // the cell was empty before the user typed
  TMarluxGridCell* cell = grid.GetCellObj(1, 1);
  TMGOrginalTextForm* form = TMGOrginalTextForm::ShowForOrginalText(cell);
  EXPECT_EQ(form->lblText->text(), QString::fromUtf8("{فارغة}"));
  delete form;
  {
    // The form is built inside this scope because its texts come from the translator that the
    // guard swaps in and puts back at the closing brace.
    test::EnglishTerms session;
    form = TMGOrginalTextForm::ShowForOrginalText(cell);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // texts that are still Arabic.
    EXPECT_EQ(test::ArabicTextsShown(*form), std::vector<std::string>{});
    EXPECT_EQ(form->lblText->text(), "{empty}");
  }
  // Its button, which shows a picture, puts the original value back.
  EXPECT_FALSE(form->btnTool1->icon().isNull());
  EXPECT_FALSE(form->btnTool1->toolTip().isEmpty());
  // One click does two things: it writes the original, empty value back to the cell and hides the
  // form. The object itself stays for the test to read and delete.
  form->btnTool1->click();
  EXPECT_EQ(grid.GetCells(1, 1), "");
  EXPECT_FALSE(form->isVisible());
  delete form;
  for (const char* name : {"one", "two", "three"}) {
    cell->SetCellIconStatus(name, isLeft);
    cell->SetCellIconType(name, pngInfo);
    cell->SetCellIconHint(name, std::string("hint ") + name);
  }
  // Timeout 0 leaves the form open. Sorted by name, "three" would come before "two", so the two
  // labels also show that icons keep the order in which they were added.
  form = TMGOrginalTextForm::ShowForHintText(cell, 0);
  EXPECT_EQ(form->lblTitle->text().toStdString(), "hint one");
  EXPECT_EQ(form->lblTitle2->text().toStdString(), "hint two");
  EXPECT_FALSE(form->btnTool1->isVisible());
  delete form;
}

TEST(ParentFrame, StandsInForItsChildAndComesBackFromFullScreen) {
  test::FormsApp();
  QWidget form;
  form.resize(400, 300);
  auto* child = new QLabel("grid", &form);
  child->setGeometry(10, 20, 200, 100);
  form.show();
  // Declared after form and so destroyed first. SwapParent makes the form its Qt parent, and a
  // parent destroyed earlier would try to delete this stack object.
  Tfram_Parent frame;
  frame.SwapParent(child);
  EXPECT_EQ(frame.parentWidget(), &form);
  EXPECT_EQ(frame.geometry(), QRect(10, 20, 200, 100));
  EXPECT_EQ(child->parentWidget(), &frame);
  frame.SwapParent(child);  // the same control: nothing changes
  EXPECT_EQ(frame.geometry(), QRect(10, 20, 200, 100));

  // Queued before going full screen, because SetFullScreen(true) returns only when full screen has
  // ended. The timer fires in the meantime and ends it; without it the test would hang.
  QTimer::singleShot(0, [&] {
    EXPECT_NE(frame.FullScreenForm(), nullptr);
    frame.SetFullScreen(false);
  });
  frame.SetFullScreen(true);
  EXPECT_EQ(frame.parentWidget(), &form);
  EXPECT_EQ(frame.geometry(), QRect(10, 20, 200, 100));

  frame.RestoreParent();
  EXPECT_EQ(child->parentWidget(), &form);
  // The child's geometry is relative to the form once more, so it returns to the place it had
  // before the swap.
  EXPECT_EQ(child->geometry(), QRect(10, 20, 200, 100));
}

TEST(OverlayFrame, LeavesTheGridUncoveredAndHidesWithAHiddenGrid) {
  test::FormsApp();
  QWidget form;
  form.resize(400, 300);
  auto* tabs = new QTabWidget(&form);
  tabs->setGeometry(0, 0, 400, 300);
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  tabs->addTab(page1, "one");
  tabs->addTab(page2, "two");
  auto* grid = new QLabel("grid", page1);
  grid->setGeometry(5, 5, 100, 50);
  form.show();
  TMGOverlayFrame overlay(&form, grid);
  overlay.UpdateOverlay();
  EXPECT_TRUE(overlay.IsVisible());
  // The holes are in the form's coordinates, while the grid sits on a tab page several levels
  // down, so its point is mapped up to the form first.
  EXPECT_TRUE(overlay.Holes().contains(grid->mapTo(&form, QPoint(10, 10))));
  EXPECT_FALSE(overlay.Holes().contains(QPoint(390, 290)));
  // The grid itself is not hidden by a call; it becomes invisible through its page, and
  // UpdateOverlay has to notice that.
  tabs->setCurrentIndex(1);  // the grid's page is hidden
  overlay.UpdateOverlay();
  EXPECT_FALSE(overlay.IsVisible());
}

TEST(OverlayFrame, FollowsTheFormAfterADisplayChange) {
  test::FormsApp();
  QWidget form;
  form.resize(400, 300);
  auto* grid = new QLabel("grid", &form);
  grid->setGeometry(5, 5, 100, 50);
  form.show();
  TMGOverlayFrame overlay(&form, grid);
  overlay.UpdateOverlay();
  ASSERT_EQ(overlay.geometry(), QRect(0, 0, 400, 300));
  form.resize(640, 480);
  QApplication::processEvents();
  QScreen* screen = form.screen();
  ASSERT_NE(screen, nullptr);
  // The signal is emitted by hand, as no display really changes. It carries the screen's unchanged
  // geometry, so the overlay must take its new size of 640 x 480 from the form.
  emit screen->geometryChanged(screen->geometry());
  EXPECT_EQ(overlay.geometry(), form.rect());
  EXPECT_TRUE(overlay.IsVisible());
}

}  // namespace
}  // namespace quenda
