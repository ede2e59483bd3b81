/*
 * Builds real grids in memory, wraps them in the host frame and checks that the two stay in step:
 * grid events must reach the frame's panels, and the frame's buttons, menus and boxes must reach
 * the grid. The fixture makes one form with one grid of three data rows and frees frames, form and
 * grids in that order. A test normally calls Wrap() first and then acts on one side and reads the
 * other. Expected texts such as "T8573" are a term number behind a T; tests that need real wording
 * install a text source before they build the frame. Tests that replace program-wide hooks or
 * lists reset them before they end, because these outlive the fixture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <boost/json.hpp>
#include <functional>

#include "grid/control/change_flags.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/paint/qimage_canvas.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/columns/column_snap.h"
#include "grid/frames/columns/column_snap_model.h"
#include "grid/frames/columns/column_tools.h"
#include "grid/frames/views/chart_frame.h"
#include "grid/frames/views/chart_parent.h"
#include "grid/frames/views/fast_charts.h"
#include "grid/frames/views/grouping_form.h"
#include "grid/frames/views/pivot_form.h"
#include "grid/dynamic/dynamic_startup.h"
#include "grid/frames/dialogs/grid_compare.h"
#include "grid/frames/dialogs/privileges_dialog.h"
#include "grid/frames/dialogs/share_dialog.h"
#include "grid/save/privileges.h"
#include "grid/dynamic/field_chooser.h"
#include "grid/dynamic/tree_struct.h"
#include "grid/frames/frame_buttons.h"
#include "grid/frames/parent_frame.h"
#include "grid/frames/parent_frame_p.h"
#include "grid/save/privileges.h"
#include "grid/save/save_parts.h"
#include "grid/save/work_modes.h"
#include "core/lang/shipped_terms.h"
#include "grid/control/forms/tests/english_session.h"
#include "grid/control/forms/icons.h"
#include "grid/frames/tests/frames_app.h"
#include "testsupport/qt_app.h"

namespace quenda {
namespace {

using test::FramesApp;

using test::TestOwner;

// A form holding a grid widget whose grid names the host frame class; Wrap makes the frame the
// way the widget does on its first show.
class FrameTest : public ::testing::Test {
 protected:
  // FramesApp() comes first because a QWidget may only be constructed once the QApplication
  // exists. The form is laid out and sized before the grid's widget is added to it.
  void SetUp() override {
    FramesApp();
    form_ = std::make_unique<QWidget>();
    form_->setWindowTitle("Items");
    // The layout installs itself on the form, which then owns it; AddWidget relies on
    // form_->layout() not being null.
    new QVBoxLayout(form_.get());
    form_->resize(800, 500);
    grid_ = MakeGrid("grdItems");
    widget_ = AddWidget(*grid_);
  }
  // Takes things down from the outside in: frames, then the form with its widgets, then the grids
  // when the fixture's members go. A frame hands handlers and widget back as it dies, so its grid
  // and the form must still be there.
  void TearDown() override {
    // A frame sets its grid's ParentFrame to null when destroyed, so grids that were never
    // wrapped, or whose frame the test deleted itself, are passed over.
    for (auto& g : grids_)
      if (g->ParentFrame) delete dynamic_cast<TMGParentFrame*>(g->ParentFrame);
    // Deletes the grid widgets as children of the form. They refer to grids that grids_ still
    // holds at this point.
    form_.reset();
  }
  // Gives a grid with a leading column 0, "name" at index 1 and "qty" at index 2; row 0 is the
  // header and rows 1 to 3 hold data. Several tests count on these values: "pen" appears in rows 1
  // and 3, and the quantities 2, 0 and -1 add up to 1 with one zero among them. The returned
  // pointer stays valid when more grids are made, since grids_ moves its unique_ptrs and not the
  // grids.
  TMarluxStringGrid* MakeGrid(const std::string& Name) {
    auto& g = *grids_.emplace_back(std::make_unique<TMarluxStringGrid>(&owner_, Name));
    g.SetColCount(1);
    g.AddCol("name", "Name", 100, dtString, false, false);
    g.AddCol("qty", "Qty", 60, dtFloat, false, false);
    g.SetRowCount(4);
    const char* names[] = {"pen", "paper", "pen"};
    const char* qty[] = {"2", "0", "-1"};
    for (int r = 1; r <= 3; ++r) {
      g.SetCellsA("name", r, names[r - 1]);
      g.SetCellsA("qty", r, qty[r - 1]);
    }
    return &g;
  }
  // The form owns the widget, while the grid stays with grids_; so the grid has to live at least
  // as long as the widget.
  TMarluxGridWidget* AddWidget(TMarluxStringGrid& Grid) {
    auto* w = new TMarluxGridWidget(Grid, form_.get());
    form_->layout()->addWidget(w);
    return w;
  }
  // The new frame is read back through the grid's ParentFrame. The result is null when no frame
  // was made or it is of another class, which is why tests assert on it before use.
  TMGParentFrame* Wrap(TMarluxGridWidget* W) {
    W->InitGridFrame();
    return dynamic_cast<TMGParentFrame*>(W->Grid().ParentFrame);
  }
  TMGParentFrame* Wrap() { return Wrap(widget_); }
  // Shows the form and lets its layouts place everything.
  void ShowForm() {
    form_->show();
    // Layouts settle in steps: placing a child can post a new layout request for its parent. Each
    // round delivers the pending requests and then the events they caused; geometry read after a
    // single round could still be on its way.
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
  }

  // Declared before grids_ so that it is destroyed after them: each grid is made with its address.
  TestOwner owner_;
  std::vector<std::unique_ptr<TMarluxStringGrid>> grids_;  // outlive the form
  std::unique_ptr<QWidget> form_;
  // Plain pointers for convenience: grids_ owns the grid and form_ owns the widget. A test that
  // destroys either must not use these afterwards.
  TMarluxStringGrid* grid_ = nullptr;
  TMarluxGridWidget* widget_ = nullptr;
};

TEST_F(FrameTest, WrapsTheGridAndGivesBackItsHandlersWhenDestroyed) {
  int selected = 0, zoomed = 0;
  grid_->OnAfterSelectRow = [&](TMarluxStringGrid&, int, TMarluxGridRow*) { ++selected; };
  grid_->SetOnZoom([&](TMarluxStringGrid&, double&) { ++zoomed; });
  TMGParentFrame* frame = Wrap();
  ASSERT_NE(frame, nullptr);
  // Counting starts after the wrapping, so handler calls made while the frame was being built
  // don't matter.
  selected = zoomed = 0;
  // Wrapping changes the widget tree: the grid's widget moves from the form into the frame's
  // pnlGrid, and the frame takes a place in the form.
  EXPECT_EQ(widget_->parentWidget(), frame->pnlGrid);
  EXPECT_EQ(frame->parentWidget(), form_.get());
  EXPECT_TRUE(frame->objectName().isEmpty());
  EXPECT_TRUE(FramedGrids().Contains(grid_));
  EXPECT_EQ(frame->DataGrid, grid_);

  grid_->OnAfterSelectRow(*grid_, 2, grid_->GetRowObject(2));  // the kept handler runs, then the frame's
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(frame->CurrRow(), 2);
  // One zoom change has to reach both ends of the chain: the grid's earlier handler, counted here,
  // and the frame, whose caption turns to "125%".
  grid_->SetZoom(1.25);
  EXPECT_EQ(zoomed, 1);
  EXPECT_EQ(frame->btnZoomCaption->text(), "125%");

  // From here on the grid must work as if never wrapped: the widget is back under the form and the
  // earlier handlers sit in the grid again.
  delete frame;
  EXPECT_EQ(grid_->ParentFrame, nullptr);
  EXPECT_FALSE(FramedGrids().Contains(grid_));
  EXPECT_EQ(widget_->parentWidget(), form_.get());
  // selected keeps its 1 from before, so one more call makes 2; zoomed starts again at 0 and ends
  // at 1. A count one higher would mean that a handler had been put in twice.
  zoomed = 0;
  grid_->OnAfterSelectRow(*grid_, 1, grid_->GetRowObject(1));
  grid_->SetZoom(1.0);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(zoomed, 1);
  EXPECT_FALSE(grid_->OnAfterAggregateCalc);  // no handler left pointing at the frame
}

// Checks just that the three hooks hold a callable, since an empty one converts to false. No
// dialog is opened here.
TEST_F(FrameTest, TheTemplateAndWorkModeMenusOpenTheFramesForms) {
  EXPECT_TRUE(NewEditTemplateDialogHook());
  EXPECT_TRUE(GridInputStrHook());
  EXPECT_TRUE(ShareWorkModeDialogHook());
}

// Two frames under one form both keep an empty object name, so they can't be told apart by name;
// FramedGrids finds them by their grid.
TEST_F(FrameTest, TwoGridsOfOneOwnerEachGetAFrame) {
  TMarluxGridWidget* second = AddWidget(*MakeGrid("grdOther"));
  TMGParentFrame* a = Wrap();
  TMGParentFrame* b = Wrap(second);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->objectName().isEmpty() && b->objectName().isEmpty());
  EXPECT_TRUE(FramedGrids().Contains(grids_[0].get()) && FramedGrids().Contains(grids_[1].get()));
}

TEST_F(FrameTest, GridWithoutFrameClassOrDestroyedFirstIsSafe) {
  TMarluxStringGrid bare;  // no owner: no frame class
  // Without a frame there are no other pages: the grid reports details, is its own view grid, and
  // a request for charts leaves it that way.
  EXPECT_EQ(bare.ViewType(), gvtDetails);
  EXPECT_EQ(bare.ViewGrid(), &bare);
  bare.SetViewType(gvtChart);
  EXPECT_EQ(bare.ViewType(), gvtDetails);

  TMGParentFrame* frame = Wrap();
  // Opens the pivot, chart and grouping views first, so that the frame has views hanging on the
  // grid when the grid goes away.
  grid_->SetViewType(gvtPivot);
  grid_->SetViewType(gvtChart);
  grid_->SetViewType(gvtGroup);
  ASSERT_NE(frame->GroupingForm(), nullptr);
  // The widget refers to the grid and therefore goes before it.
  delete widget_;
  // After this line grid_ points to a destroyed grid and must not be dereferenced. The frame has
  // to notice the loss by itself: it drops its pivot form and its DataGrid.
  grids_.clear();  // the grid goes before its frame and its views
  EXPECT_EQ(frame->PivotForm(), nullptr);
  EXPECT_EQ(frame->DataGrid, nullptr);
  EXPECT_FALSE(FramedGrids().Count() > 0 && FramedGrids().Contains(grid_));
  // TearDown finds frames through grids_, which is empty now, so the frame is deleted here.
  delete frame;
}

TEST_F(FrameTest, TitleBarNeedsATitle) {
  TMGParentFrame* frame = Wrap();
  // Asking for the title bar while GridTitle is empty leaves it hidden, and the title buttons stay
  // in the search panel where they can still be reached.
  frame->SetShowTitleBar(true);
  EXPECT_TRUE(frame->pnlTitle->isHidden());
  EXPECT_EQ(frame->pnlTitleButtons->parentWidget(), frame->pnlSearch);
  grid_->GridTitle = "Stock";
  // Asked again because GridTitle was assigned after the first request. Now the bar shows, and the
  // buttons, the column chooser's among them, move from the search panel onto it.
  frame->SetShowTitleBar(true);
  EXPECT_FALSE(frame->pnlTitle->isHidden());
  EXPECT_EQ(frame->pnlTitleButtons->parentWidget(), frame->pnlTitle);
  EXPECT_EQ(frame->btnSnapColumns->parentWidget(), frame->pnlTitle);
  frame->ShowLineInfo(1);
  EXPECT_EQ(frame->lblTitle->text(), "Stock");
}

// A grid made read-only while it is shown takes the frame's add and delete buttons away at
// once, and gives them back when it is editable again.
TEST_F(FrameTest, ReadOnlyHidesTheRowButtonsAtOnce) {
  TMGParentFrame* frame = Wrap();
  // Turns on inserting and deleting rows by key, so that the row buttons are shown to begin with;
  // otherwise their hiding would prove nothing.
  grid_->KeyEvents.InsertOnKeyInsert = grid_->KeyEvents.DeleteOnKeyDelete = true;
  grid_->SetRowCount(3);
  frame->ShowLineInfo(1);
  // isVisibleTo is used since the form is never shown here: isVisible would be false for all its
  // children, whatever the frame had decided.
  ASSERT_TRUE(frame->btnAddRow->isVisibleTo(frame));
  grid_->SetReadOnly(true);
  EXPECT_FALSE(frame->btnAddRow->isVisibleTo(frame));
  EXPECT_FALSE(frame->btnDeleteRow->isVisibleTo(frame));
  grid_->SetReadOnly(false);
  EXPECT_TRUE(frame->btnAddRow->isVisibleTo(frame));
  EXPECT_TRUE(frame->btnDeleteRow->isVisibleTo(frame));
}

TEST_F(FrameTest, PagesFollowViewTypeAndRights) {
  TMGParentFrame* frame = Wrap();
  grid_->SetViewType(gvtChart);
  EXPECT_EQ(grid_->ViewType(), gvtChart);
  // ViewGrid answers the grid of the page shown: the data grid itself, null for charts, and the
  // pivot form's own grid further down. Callers have to allow for null.
  EXPECT_EQ(grid_->ViewGrid(), nullptr);  // the charts page has no grid
  EXPECT_TRUE(frame->actShowChart->isChecked());
  grid_->SetViewType(gvtDetails);
  EXPECT_EQ(grid_->ViewGrid(), grid_);
  EXPECT_TRUE(frame->actDataGrid->isChecked());
  EXPECT_FALSE(frame->actShowChart->isChecked());

  auto& rights = TMarluxGridSaveParts::Of(*grid_).UsersPrivilagesList();
  // With the right refused, the page change is dropped as a whole: the view type stays at details
  // and the pivot form isn't created. Granting it again makes the same call succeed.
  rights.DefPrivilagesList().SetPrivilageStatus("ShowPivot", false);
  grid_->SetViewType(gvtPivot);
  EXPECT_EQ(grid_->ViewType(), gvtDetails);
  EXPECT_EQ(frame->PivotForm(), nullptr);
  rights.DefPrivilagesList().SetPrivilageStatus("ShowPivot", true);
  grid_->SetViewType(gvtPivot);
  EXPECT_EQ(grid_->ViewType(), gvtPivot);
  ASSERT_NE(frame->PivotForm(), nullptr);  // made on first use, on its page
  EXPECT_EQ(frame->PivotForm()->parentWidget(), frame->tabPivotTable);
  EXPECT_EQ(grid_->ViewGrid(), &frame->PivotForm()->grdPivot());
}

TEST_F(FrameTest, ChartsAreDrawnOnlyFromTheChartsPage) {
  TMGParentFrame* frame = Wrap();
  QImage image(200, 120, QImage::Format_RGB32);
  // Clears the image, lets the grid draw chart 1 into it and counts the pixels that are no longer
  // white. Zero means that nothing was drawn.
  auto coloured = [&] {
    image.fill(Qt::white);
    {
      // The canvas lives in its own block so that it has finished with the image before the pixels
      // are read.
      TQImageCanvas canvas(image);
      grid_->DrawChart(1, canvas, TRect{0, 0, 200, 120}, 0);
    }
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  // No chart may be drawn while the data page is open, even though the call itself is the same as
  // the later one.
  EXPECT_EQ(coloured(), 0);
  grid_->SetViewType(gvtChart);
  ASSERT_NE(frame->ChartForm(), nullptr);
  TMG_ChartFrame* one = frame->ChartForm()->ChartFrame(1);
  // A chart needs both an axis column and a value column. findText gives -1 for a title that isn't
  // in the list, which leaves the box without a choice; the ChartShown assertion then stops the
  // test before the pixels are counted.
  one->cboXAxies->setCurrentIndex(one->cboXAxies->findText("Name"));
  one->cboSingleValues->setCurrentIndex(one->cboSingleValues->findText("Qty"));
  ASSERT_TRUE(one->ChartShown());
  EXPECT_GT(coloured(), 0);
}

TEST_F(FrameTest, SnapButtonOpensTheChooserOfThePagesGrid) {
  TMGParentFrame* frame = Wrap();
  form_->show();
  frame->btnSnapColumns->click();
  EXPECT_TRUE(ColumnSnapOf(*grid_).DroppedDown());
  ColumnSnapOf(*grid_).hide();
  form_->hide();
}

TEST_F(FrameTest, SavedLayoutReopensOnItsPage) {
  TMGParentFrame* frame = Wrap();
  auto* element = frame->SaveElement();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->KeyName(), "ParentFrame");
  // The page is stored by its name, not by a number. Applying "pftGroup" opens the grouping page
  // at once and creates its form, as if the user had gone there.
  element->SetAsJSON(boost::json::object{{"ParentFrameType", "pftGroup"}});
  EXPECT_EQ(grid_->ViewType(), gvtGroup);
  ASSERT_NE(frame->GroupingForm(), nullptr);
  EXPECT_EQ(grid_->ViewGrid(), &frame->GroupingForm()->grdGrouping());
  // More rows than the fixed ones means that the page was really filled when the layout opened it,
  // not just brought to the front.
  EXPECT_GT(frame->GroupingForm()->grdGrouping().RowCount(), frame->GroupingForm()->grdGrouping().FixedRows());
  frame->ShowChartsPage();
  // Save writes the page shown at this moment into the save engine, so the charts page opened just
  // before is stored as "pftChart", replacing the grouping page it was loaded with.
  element->Save();
  EXPECT_EQ(element->SaveEngine()->GetElement("ParentFrame").at("ParentFrameType"), "pftChart");
}

// With the shipped texts every button of the frame and of its chart and pivot pages shows a
// picture and a hint in both languages, and the column chooser's buttons show pictures: never a
// blank face, an object name or a glyph no font has. The zoom caption shows the zoom.
TEST_F(FrameTest, EveryButtonShowsAPictureAndAHintInBothLanguages) {
  // The translator is shared by the whole program; it is kept here and put back after the loop so
  // that later tests see their usual texts.
  const auto kept = GridProgramOptions().TranslateByTag;
  for (bool arabic : {true, false}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    // Set before the grid and frame are made, so that texts read while they are built come from
    // the right language too. The language flag is captured by value because the function outlives
    // this turn of the loop.
    GridProgramOptions().TranslateByTag = [arabic](int Tag) { return ShippedTermTexts().Text(Tag, arabic); };
    TMarluxStringGrid* grid = MakeGrid(arabic ? "grdArabic" : "grdEnglish");
    TMGParentFrame* frame = Wrap(AddWidget(*grid));
    // Pages are created on first use, so each is visited once to make its buttons exist before
    // they are collected.
    frame->ShowPivotPage();
    frame->ShowChartsPage();
    frame->ShowDataPage();
    TMGColumnSnap& snap = ColumnSnapOf(*grid);
    snap.ShowColSnap(grid, frame->btnSnapColumns);
    ASSERT_NE(frame->PivotForm(), nullptr);
    QList<QToolButton*> buttons = snap.findChildren<QToolButton*>() + frame->findChildren<QToolButton*>() +
                                  frame->PivotForm()->findChildren<QToolButton*>();
    // Guards against an empty search: with no buttons found, the loop below would pass without
    // checking anything.
    ASSERT_GT(buttons.size(), 50);
    for (QToolButton* b : buttons) {
      SCOPED_TRACE(b->objectName().toStdString());
      const QAction* a = b->defaultAction();
      // The chooser's own buttons are held to the picture rule but not to the hint rule.
      if (!snap.isAncestorOf(b)) {
        // A tool button with a default action takes its picture and hint from that action, so the
        // action is asked first.
        const QString hint = a ? a->toolTip() : b->toolTip();
        EXPECT_FALSE(hint.trimmed().isEmpty());
        EXPECT_FALSE(hint.startsWith("[term"));
      }
      if (b == frame->btnZoomCaption) {
        EXPECT_TRUE(b->text().endsWith('%'));
        continue;
      }
      EXPECT_FALSE((a ? a->icon() : b->icon()).isNull());
      // An unnamed button with no text would compare equal to its empty name, so just the named
      // ones are checked for showing their name by mistake.
      if (!b->objectName().isEmpty()) {
        EXPECT_NE(b->text(), b->objectName());
      }
    }
    snap.hide();
  }
  GridProgramOptions().TranslateByTag = kept;
}

// The grouping page says why it shows no table: the data grid is empty, or no group field is
// chosen yet.
TEST_F(FrameTest, TheGroupingPageSaysWhyItShowsNoTable) {
  TMGParentFrame* frame = Wrap();
  frame->ShowGroupingPage();
  ASSERT_NE(frame->GroupingForm(), nullptr);
  // The rows hold data but no group field is chosen. After the cells are emptied below, the empty
  // grid is the reason given instead, with another term.
  EXPECT_EQ(frame->GroupingForm()->pnlCaption->text(), "T8672");
  // Empties the cells but keeps the rows, so a grid counts as empty here by its contents and not
  // by its row count.
  for (int r = 1; r <= 3; ++r)
    for (const char* col : {"name", "qty"}) grid_->SetCellsA(col, r, "");
  // The page works out its notice when it is opened, so it is left and entered again after the
  // change.
  frame->ShowDataPage();
  frame->ShowGroupingPage();
  EXPECT_EQ(frame->GroupingForm()->pnlCaption->text(), "T10502");
}

// In an English session the frame shows no Arabic: its bars, menus and hints, and its pivot,
// chart and grouping pages with their captions, check boxes and notices.
TEST_F(FrameTest, TheFrameAndItsPagesShowOnlyEnglishInAnEnglishSession) {
  // Declared first: the frame and its pages must be built, read and compared while the English
  // terms are in force.
  test::EnglishTerms session;
  TMGParentFrame* frame = Wrap(widget_);
  frame->ShowPivotPage();
  frame->ShowChartsPage();
  frame->ShowGroupingPage();
  ASSERT_NE(frame->PivotForm(), nullptr);
  ASSERT_NE(frame->ChartForm(), nullptr);
  TMG_ChartFrame* chart = frame->ChartForm()->ChartFrame(1);
  ASSERT_NE(chart, nullptr);
  // The chart page is searched once per chart type, as a type may bring its own controls.
  // Comparing with an empty list makes a failure print the Arabic texts that were found.
  for (auto type : {TMG_ChartFrame::ctPie, TMG_ChartFrame::ctLines, TMG_ChartFrame::ctColumns}) {
    chart->SetChartType(type);
    EXPECT_EQ(test::ArabicTextsShown(*frame), std::vector<std::string>{}) << type;
  }
  auto english = [](int Term) { return QString::fromStdString(ShippedTermTexts().Text(Term, false)); };
  EXPECT_EQ(chart->chkGroupSlice->text(), english(8709));
  // The grouping value serves directly as the index into the box, so the order of its items has to
  // match the order of the enumeration.
  EXPECT_EQ(frame->PivotForm()->cboDateGrouping->itemText(dgtYearly), english(4964));
  EXPECT_EQ(frame->PivotForm()->cboDateGrouping->itemText(dgtDaily), english(1339));
}

// A button whose picture cannot be found still says what it does.
TEST(FrameButtonFace, HintStandsInForAMissingPicture) {
  // This test has no fixture to start the application, so it does so itself before constructing a
  // button.
  FramesApp();
  QToolButton button;
  SetButtonFace(&button, "no-such-picture", "Copy");
  EXPECT_TRUE(button.icon().isNull());
  EXPECT_EQ(button.text(), "Copy");
  SetButtonFace(&button, "copy", "Copy");
  EXPECT_FALSE(button.icon().isNull());
}

TEST_F(FrameTest, ZoomTrackAndCaption) {
  // The track runs at two scales: above 100% a step is worth 3%, below it 1%. So 2.5 gives 1.5 /
  // 0.03 = 50 and 0.7 gives -30. 1.25 falls between steps at 8.33 and is shown as 8, yet the
  // caption still says 125% because it comes from the zoom and not from the rounded track.
  struct Case {
    double zoom;
    int track;
    const char* caption;
  } cases[] = {{2.5, 50, "250%"}, {1.25, 8, "125%"}, {0.7, -30, "70%"}, {1.0, 0, "100%"}};
  TMGParentFrame* frame = Wrap();
  for (const Case& c : cases) {
    frame->GridZoomed(c.zoom);
    EXPECT_EQ(frame->ZoomTrack->value(), c.track) << c.zoom;
    EXPECT_EQ(frame->btnZoomCaption->text(), c.caption) << c.zoom;
  }
  EXPECT_DOUBLE_EQ(TMGParentFrame::ZoomOfTrack(50), 2.5);
  EXPECT_DOUBLE_EQ(TMGParentFrame::ZoomOfTrack(-50), 0.5);
  // The other direction: moving the track sets the grid's zoom. The last case left the track at 0,
  // so this is a real change; a slider sends no signal when it is given the value it already has.
  frame->ZoomTrack->setValue(50);
  EXPECT_DOUBLE_EQ(grid_->Zoom, 2.5);
  EXPECT_EQ(frame->btnZoomCaption->text(), "250%");
}

TEST_F(FrameTest, LineInformationOfAFilteredGrid) {
  grid_->SetRowCount(41);
  // Every fourth row is "ink", so the filter below leaves rows 4, 8, ... 40: ten rows out of
  // forty.
  for (int r = 1; r <= 40; ++r) grid_->SetCellsA("name", r, r % 4 == 0 ? "ink" : "pen");
  TMGParentFrame* frame = Wrap();
  grid_->AddFilter(grid_->ColByName("name"), Variant("ink"), eoEqual);
  ASSERT_TRUE(grid_->IsFilterd());
  frame->ShowLineInfo(12);  // the third shown row
  // Both numbers count shown rows: grid row 12 is the third of the ten. The unfiltered total goes
  // into its own box as "(40)".
  EXPECT_EQ(frame->edtLineNum->text(), "T3430 3 T7503 10");
  EXPECT_FALSE(frame->edtTotalLines->isHidden());
  EXPECT_EQ(frame->edtTotalLines->text(), "(40)");
  EXPECT_TRUE(frame->btnPrivRow->isEnabled());

  // GoToLine counts shown rows as well: the fifth "ink" row is grid row 5 * 4 = 20. Numbers below
  // 1 or above 10 leave the current row alone.
  frame->GoToLine(5);
  EXPECT_EQ(grid_->Row(), 20);
  frame->GoToLine(11);  // beyond the shown rows
  EXPECT_EQ(grid_->Row(), 20);
  frame->GoToLine(0);
  EXPECT_EQ(grid_->Row(), 20);
}

TEST_F(FrameTest, LineNumberBoxTakesDigitsOnly) {
  TMGParentFrame* frame = Wrap();
  // The box normally holds a whole sentence about the line, so it is emptied before a number is
  // typed.
  frame->edtLineNum->clear();
  QTest::keyClicks(frame->edtLineNum, "a");
  // Sent as a hand-made event since QTest::keyClicks works with Latin-1 characters. Unicode counts
  // this character as a digit, so a plain "is it a digit" check would let it through; the box must
  // take 0 to 9 and nothing else.
  QKeyEvent arabic_three(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x0663)));  // a digit of another script
  QApplication::sendEvent(frame->edtLineNum, &arabic_three);
  QTest::keyClicks(frame->edtLineNum, "2");
  EXPECT_EQ(frame->edtLineNum->text(), "2");
  QTest::keyClick(frame->edtLineNum, Qt::Key_Return);
  EXPECT_EQ(grid_->Row(), 2);
  frame->ShowLineInfo(2);
  // Without a filter the line number is the grid row itself and the separate total stays hidden,
  // as the sentence already ends with the total of 3.
  EXPECT_EQ(frame->edtLineNum->text(), "T3430 2 T7503 3");
  EXPECT_TRUE(frame->edtTotalLines->isHidden());
  EXPECT_FALSE(frame->btnLastRow->isEnabled() && frame->CurrRow() == 3);
}

TEST_F(FrameTest, SelectionFiguresCountNonZeroCellsForTheAverage) {
  TMGParentFrame* frame = Wrap();
  const int qty = grid_->GetColIndex("qty");
  // Selects the three quantities 2, 0 and -1. The count is 3 and the sum is 1, but the average is
  // 1 / 2 = 0.5 because the zero cell is left out of the divisor.
  grid_->SelectionList().StartMouseSelection(qty, 1);
  grid_->SelectionList().ExtendMouseSelection(qty, 3);
  grid_->SelectionList().EndMouseSelection(qty, 3);
  // Raises the event by hand, so that the frame works out its figures from the selection just
  // made.
  grid_->OnUpdateCellsSelection(*grid_);
  EXPECT_FALSE(frame->pnlSelectionData->isHidden());
  EXPECT_EQ(frame->lblSelectionCount->text(), "T278: 3");
  // The expected figures go through the same number formatting as the frame's, so the test doesn't
  // depend on the decimals the program shows.
  EXPECT_EQ(frame->lblSelectionSum->text().toStdString(), "T1130: " + TMGGlobalProcs::FloatToStr(ftNormal, 1));
  EXPECT_EQ(frame->lblSelectionAvg->text().toStdString(), "T6689: " + TMGGlobalProcs::FloatToStr(ftNormal, 0.5));
}

TEST_F(FrameTest, AggregatesStripShowsBareSumOrTitledValues) {
  TMGParentFrame* frame = Wrap();
  TMarluxGridCol* qty = grid_->ColByName("qty");
  grid_->AddAggregate("s", "Sum", qty, atSum);
  grid_->CalcAllAggregates();
  TMarluxStringGrid& strip = frame->AggregatesGrid();
  EXPECT_FALSE(frame->pnlAggregates->isHidden());
  // A single aggregate in the column appears as the bare figure in strip row 0: the strip has no
  // header row.
  EXPECT_EQ(strip.GetCells(qty->ColIndex(), 0), TMGGlobalProcs::FloatToStr(ftNormal, 1));
  grid_->AddAggregate("c", "Count", qty, atCount);
  grid_->CalcAllAggregates();
  // The second aggregate gives the strip another row, and from now on each value carries its
  // title, since a bare number would no longer tell which one it is.
  EXPECT_EQ(strip.RowCount(), 2);
  EXPECT_EQ(strip.GetCells(qty->ColIndex(), 0), "Sum : " + TMGGlobalProcs::FloatToStr(ftNormal, 1));
  // rfind with position 0 can match at the very start alone, so this tests the prefix and leaves
  // the figure's format open.
  EXPECT_EQ(strip.GetCells(qty->ColIndex(), 1).rfind("Count : ", 0), 0u);
  EXPECT_EQ(strip.GetCells(grid_->GetColIndex("name"), 1), "");
}

// The strip marks its cell under the data grid's row numbers with the totals sign; a grid
// without row numbers shows none there.
TEST_F(FrameTest, TheTotalsStripSignsTheCellUnderTheRowNumbers) {
  ShowForm();  // shown first, as the widget wraps itself on its first show
  TMGParentFrame* frame = Wrap();
  ShowForm();
  grid_->AddAggregate("s", "Sum", grid_->ColByName("qty"), atSum);
  grid_->CalcAllAggregates();
  QApplication::processEvents();
  TMarluxStringGrid& strip = frame->AggregatesGrid();
  // Draws the strip into an image and counts dark pixels inside cell (0, 0), with the cell clipped
  // to the image so that no pixel outside it is asked for.
  auto dark_in_first_cell = [&] {
    const QImage image = dynamic_cast<TMarluxGridWidget*>(strip.View)->RenderToImage();
    const TRect r = strip.CellRect(0, 0);
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
      for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
  };
  EXPECT_EQ(dark_in_first_cell(), 0);
  grid_->SetRowNumCol(0);
  // Asks for more than ten dark pixels and not an exact number, because the shape of the sign
  // depends on the font.
  EXPECT_GT(dark_in_first_cell(), 10);
  form_->hide();
}

TEST_F(FrameTest, FillProgressGivesWayToNavigation) {
  TMGParentFrame* frame = Wrap();
  // The last two arguments are the total and the position reached. The first report swaps the
  // navigation panels for the progress panel and sets the bar's maximum to the total.
  grid_->OnFillDataTableProgress(*grid_, nullptr, 100, 1);
  EXPECT_TRUE(frame->pnlHorzControls->isHidden());
  EXPECT_TRUE(frame->pnlMoveBtns->isHidden());
  EXPECT_FALSE(frame->pnlProgress->isHidden());
  EXPECT_EQ(frame->Progress->maximum(), 100);
  grid_->OnFillDataTableProgress(*grid_, nullptr, 100, 99);
  EXPECT_EQ(frame->Progress->value(), 99);
  // Position equal to total ends the fill: navigation comes back and the bar goes, without a
  // separate closing call.
  grid_->OnFillDataTableProgress(*grid_, nullptr, 100, 100);
  EXPECT_FALSE(frame->pnlHorzControls->isHidden());
  EXPECT_TRUE(frame->pnlProgress->isHidden());
  // A fill with nothing to load reports 0 of 0 and must not bring the bar up, as no later report
  // would take it away.
  grid_->OnFillDataTableProgress(*grid_, nullptr, 0, 0);
  EXPECT_TRUE(frame->pnlProgress->isHidden());
}

TEST_F(FrameTest, SecondProgressThroughTheGridExtension) {
  TMGParentFrame* frame = Wrap();
  grid_->InitGridProgress(3);
  EXPECT_FALSE(frame->pnlSecProgress->isHidden());
  grid_->IncGridProgress();
  grid_->IncGridProgress();
  EXPECT_EQ(frame->SecProgress->value(), 2);
  // The third step reaches the maximum of 3, which hides the panel and sets the bar back to 0.
  grid_->IncGridProgress();
  EXPECT_TRUE(frame->pnlSecProgress->isHidden());
  grid_->IncGridProgress();  // nothing while hidden
  EXPECT_TRUE(frame->pnlSecProgress->isHidden());
  EXPECT_EQ(frame->SecProgress->value(), 0);
}

TEST_F(FrameTest, CancelButtonOnlyWhileABackgroundQueryDimsTheForm) {
  TMGParentFrame* frame = Wrap();
  frame->InitCancelProgressBtn();
  EXPECT_TRUE(frame->btnCancelProgress->isHidden());
  // The query name must be set before the overlay is turned on: the button is offered at that
  // moment, and only to a grid with a query to cancel.
  grid_->SetConnectedThread("q1");
  grid_->SetOverlayParentForm(true);  // the grid offers the cancel button
  EXPECT_FALSE(frame->btnCancelProgress->isHidden());
  EXPECT_EQ(frame->btnCancelProgress->text(), "T7507 T8578");
  EXPECT_EQ(frame->btnCancelProgress->width(), 230);
  ASSERT_NE(frame->Indictor(), nullptr);
  EXPECT_TRUE(frame->Indictor()->Animate());

  grid_->SetConnectedThread("");  // the query finished: a click does nothing
  frame->btnCancelProgress->click();
  EXPECT_TRUE(frame->btnCancelProgress->isEnabled());
  EXPECT_FALSE(frame->btnCancelProgress->isHidden());
  grid_->BeginUpdate();
  grid_->EndUpdate();  // the end of the update hides it, queued
  EXPECT_FALSE(frame->btnCancelProgress->isHidden());
  // EndUpdate posts the hiding instead of doing it at once, so the button is still there until the
  // event loop has run. Code that follows EndUpdate directly can't count on it being gone.
  QApplication::processEvents();
  EXPECT_TRUE(frame->btnCancelProgress->isHidden());
  EXPECT_FALSE(frame->Indictor()->Animate());

  // While the query runs, a click cancels it and lifts the veil off the form.
  grid_->SetOverlayParentForm(false);
  // The overlay was turned off just before and comes on again below with a new query, so the
  // button is offered afresh instead of being left over from the first round.
  grid_->SetConnectedThread("q2");
  grid_->SetOverlayParentForm(true);
  ASSERT_FALSE(frame->btnCancelProgress->isHidden());
  frame->btnCancelProgress->click();
  EXPECT_FALSE(frame->btnCancelProgress->isEnabled());
  EXPECT_TRUE(frame->btnCancelProgress->isHidden());
  EXPECT_FALSE(frame->Indictor()->Animate());
  EXPECT_FALSE(grid_->OverlayParentForm());
  // No query really runs under this name; it is cleared so that the grid isn't torn down while
  // still marked as busy.
  grid_->SetConnectedThread("");
}

TEST_F(FrameTest, ErrorButtonsOnePerCellAndCode) {
  GridErrorCodes().RegisterErrorCode(9101, "Err9101", "Missing price", pngError, false);
  GridErrorCodes().RegisterErrorCode(9102, "Err9102", "Bad quantity", pngError, true);
  TMGParentFrame* frame = Wrap();
  TMarluxGridCell* cell = grid_->GetCellObj(grid_->GetColIndex("qty"), 2);
  cell->AddErrorCode(9101);
  // A button is identified by its cell and code together. Adding the same pair twice keeps one
  // button, while a second code on the same cell gets its own.
  frame->ErrorBtnList().AddErrorBtn(cell, grid_->GetErrorCode(9101));  // the same pair again
  EXPECT_EQ(frame->ErrorBtnList().Count(), 1);
  cell->AddErrorCode(9102);
  ASSERT_EQ(frame->ErrorBtnList().Count(), 2);
  EXPECT_FALSE(frame->pnlErrorBtns->isHidden());
  TMGParentFrame::TErrorBtn* btn = frame->ErrorBtnList().GetBtn(cell, 9102);
  ASSERT_NE(btn, nullptr);
  // The hint is the code's message followed by the row of the cell in brackets, here row 2.
  EXPECT_EQ(btn->toolTip(), "Bad quantity - (2)");
  frame->ErrorBtnList().DelErrorBtn(cell, grid_->GetErrorCode(9999));  // no such button

  // Puts the focus in another row and column first, so that the move made by the click can be
  // seen.
  grid_->FocusCell(1, 1);
  // The click clears the error code, and with it goes the button that was clicked: btn must not be
  // used after this line.
  btn->click();  // moves to the cell, clears the code, the button goes
  EXPECT_EQ(grid_->Row(), 2);
  EXPECT_EQ(grid_->Col(), cell->Col());
  EXPECT_FALSE(cell->IsErrorCodeExists(9102));
  EXPECT_EQ(frame->ErrorBtnList().Count(), 1);
  // Clearing a code on the cell itself also removes its button, and the panel hides with the last
  // one.
  cell->RemoveErrorCode(9101);
  EXPECT_EQ(frame->ErrorBtnList().Count(), 0);
  EXPECT_TRUE(frame->pnlErrorBtns->isHidden());
  QApplication::processEvents();
}

// A button must not outlive the cell it points at: deleting, emptying or clearing rows takes
// their buttons away.
TEST_F(FrameTest, ErrorButtonsGoWithTheirRows) {
  GridErrorCodes().RegisterErrorCode(9105, "Err9105", "Gone with the row", pngError, false);
  TMGParentFrame* frame = Wrap();
  const int qty = grid_->GetColIndex("qty");
  grid_->GetCellObj(qty, 2)->AddErrorCode(9105);
  grid_->GetCellObj(qty, 1)->AddErrorCode(9105);
  ASSERT_EQ(frame->ErrorBtnList().Count(), 2);
  // Takes row 2 with its button; the button for row 1 stays, so the removal goes by the row's
  // cells and doesn't sweep the whole list.
  grid_->DeleteRow(2);
  EXPECT_EQ(frame->ErrorBtnList().Count(), 1);
  grid_->EmptyRow(1);
  EXPECT_EQ(frame->ErrorBtnList().Count(), 0);
  // The cell is fetched again instead of keeping a pointer from before EmptyRow. The new code
  // shows that an emptied row can get a button again.
  grid_->GetCellObj(qty, 1)->AddErrorCode(9105);
  ASSERT_EQ(frame->ErrorBtnList().Count(), 1);
  grid_->ClearData();
  EXPECT_EQ(frame->ErrorBtnList().Count(), 0);
  EXPECT_TRUE(frame->pnlErrorBtns->isHidden());
  QApplication::processEvents();
}

TEST_F(FrameTest, ErrorButtonsStackFromTheRightInARightToLeftBar) {
  GridErrorCodes().RegisterErrorCode(9103, "Err9103", "First", pngError, false);
  GridErrorCodes().RegisterErrorCode(9104, "Err9104", "Second", pngError, false);
  TMGParentFrame* frame = Wrap();
  // Set before any button exists, so that both are placed under the right-to-left order.
  frame->pnlErrorBtns->setLayoutDirection(Qt::RightToLeft);
  TMarluxGridCell* cell = grid_->GetCellObj(1, 1);
  cell->AddErrorCode(9103);
  cell->AddErrorCode(9104);
  form_->show();
  // Positions mean something only after the layout has run, hence the shown form and the processed
  // events.
  QApplication::processEvents();
  auto* first = frame->ErrorBtnList().GetBtn(cell, 9103);
  auto* second = frame->ErrorBtnList().GetBtn(cell, 9104);
  // x() is measured from the left edge whatever the layout direction, so the first button,
  // standing rightmost, has the larger value.
  EXPECT_GT(first->x(), second->x());
  form_->hide();
}

// The strip under a right-to-left grid with more rows than fit (its vertical bar takes the
// left side): each figure stands under its column, whole, in the column's number form.
TEST_F(FrameTest, TheTotalsStripStandsUnderItsColumnsAndShowsItsFiguresWhole) {
  auto kept = GridProgramOptions().FloatToStr;
  // Three decimals make the total much wider than the 60 pixels "qty" starts with, which is what
  // tests the growing column. The earlier formatter is put back at the end, as it serves the whole
  // program.
  GridProgramOptions().FloatToStr = [](double v, Floattype) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return std::string(text);
  };
  grid_->RightToLeft = true;
  grid_->AddCol("count", "Count", 50, dtInteger, false, false);
  // Sixty rows are one header and 59 data rows: more than a form 500 pixels high can show, so the
  // vertical bar appears.
  grid_->SetRowCount(60);
  for (int r = 1; r < 60; ++r) {
    grid_->SetCellsA("qty", r, "286.875");
    grid_->SetCellsA("count", r, "2");
  }
  const int qty = grid_->GetColIndex("qty"), count = grid_->GetColIndex("count");
  ShowForm();  // shown first, as the widget wraps itself on its first show
  TMGParentFrame* frame = Wrap();
  ShowForm();
  grid_->AddAggregate("sumQty", "Sum", grid_->ColByName("qty"), atSum);
  grid_->AddAggregate("sumCount", "Sum", grid_->ColByName("count"), atSum);
  grid_->CalcAllAggregates();
  QApplication::processEvents();
  TMarluxStringGrid& strip = frame->AggregatesGrid();
  // 59 * 286.875 = 16925.625 through the formatter above, and 59 * 2 = 118. The integer column
  // doesn't get the three decimals.
  EXPECT_EQ(strip.GetCells(qty, 0), "16925.625");
  EXPECT_EQ(strip.GetCells(count, 0), "118");  // whole numbers add up to a whole number
  // Without the bar, grid and strip would line up by themselves, and the comparison below would
  // say nothing about the space the bar takes.
  ASSERT_TRUE(widget_->verticalScrollBar()->isVisible());
  for (int c : {qty, count}) {
    // The two cells belong to different widgets, so they are compared in screen coordinates.
    const QRect data = GridCellScreenRect(*grid_, c, 1), figure = GridCellScreenRect(strip, c, 0);
    EXPECT_EQ(figure.left(), data.left()) << c;
    EXPECT_EQ(figure.right(), data.right()) << c;
  }
  dynamic_cast<TMarluxGridWidget*>(strip.View)->RenderToImage();
  EXPECT_FALSE(strip.IsTextCut(qty, 0));  // the column grew to hold its total
  GridProgramOptions().FloatToStr = kept;
  form_->hide();
}

TEST_F(FrameTest, TheStatusBarShowsTheCurrentLineAndNoBarScrollsWhatFits) {
  ShowForm();  // shown first, as the widget wraps itself on its first show
  TMGParentFrame* frame = Wrap();
  ShowForm();
  grid_->FocusCell(1, 2);
  const QString line = frame->edtLineNum->text();
  // The spaces around the 2 matter: they keep a 2 inside some other number in the line from
  // matching.
  EXPECT_TRUE(line.contains(" 2 ")) << line.toStdString();
  // The whole text fits its box, so the line number is not scrolled away.
  EXPECT_GE(frame->edtLineNum->width(), QFontMetrics(frame->edtLineNum->font()).horizontalAdvance(line));
  // A line edit scrolls to keep its cursor in view; with the cursor at 0 the text is shown from
  // its beginning.
  EXPECT_EQ(frame->edtLineNum->cursorPosition(), 0);
  EXPECT_TRUE(frame->ScrollHorz->isHidden());
  EXPECT_FALSE(widget_->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(widget_->verticalScrollBar()->isVisible());  // the rows fit too
  form_->hide();
}

TEST_F(FrameTest, TheColumnChooserOpensOnScreenAndEscapeClosesIt) {
  grid_->RightToLeft = true;
  ShowForm();  // shown first, as the widget wraps itself on its first show
  TMGParentFrame* frame = Wrap();
  ShowForm();
  frame->btnSnapColumns->click();
  QApplication::processEvents();
  TMGColumnSnap* chooser = nullptr;
  // The chooser is a window of its own and not a child of the form, so it is looked for among the
  // top-level widgets. Hidden choosers are skipped, since other grids may have theirs.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<TMGColumnSnap*>(w); c && c->isVisible()) chooser = c;
  ASSERT_NE(chooser, nullptr);
  // frameGeometry includes the window's border, and availableGeometry leaves out areas such as a
  // task bar, so the whole window must be within reach.
  EXPECT_TRUE(chooser->screen()->availableGeometry().contains(chooser->frameGeometry()));
  QTest::keyClick(chooser, Qt::Key_Escape);
  EXPECT_FALSE(chooser->isVisible());
  form_->hide();
}

TEST_F(FrameTest, EnterInTheSearchBoxWrapsToTheFirstMatch) {
  TMGParentFrame* frame = Wrap();
  frame->edtSearchText->setText("pen");
  EXPECT_EQ(grid_->QuickSearchText(), "pen");
  EXPECT_FALSE(frame->btnGoNextSearch->isHidden());
  const int name = grid_->GetColIndex("name");
  // The search goes on from the focused cell. Starting at the match in row 3 there is none further
  // down, so the forward search has to begin again and stop at row 1.
  grid_->FocusCell(name, 3);  // the last match
  frame->SearchEnter(false);
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_EQ(grid_->Col(), name);

  // In this mode the text filters the column of the focused cell, still "name" from the search
  // above; the button shows that column's title.
  frame->SetQuickSearchType(TMGParentFrame::qstFilterSelected);
  EXPECT_EQ(frame->btnQuickFilter->text(), "Name");
  frame->edtSearchText->setText("paper");
  EXPECT_EQ(grid_->ColByName("name")->QuickFilterText(), "paper");
  frame->btnClearSearch->click();
  EXPECT_EQ(grid_->ColByName("name")->QuickFilterText(), "");
  EXPECT_TRUE(frame->btnClearSearch->isHidden());
}

TEST_F(FrameTest, EnterWrapsToAMatchInTheFirstOrLastCell) {
  // With column 0 hidden, the match in row 1 sits in the very first cell shown. A wrap that went
  // on from the cell after the start would miss it.
  grid_->GetColObject(0)->SetHidden(true);  // the names are the first column shown
  TMGParentFrame* frame = Wrap();
  frame->edtSearchText->setText("pen");
  const int name = grid_->GetColIndex("name");
  grid_->FocusCell(name, 3);
  QTest::keyClick(frame->edtSearchText, Qt::Key_Return);  // none after the last: the first cell matches
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_EQ(grid_->Col(), name);
  QTest::keyClick(frame->edtSearchText, Qt::Key_Return, Qt::ControlModifier);  // none before: the last match
  EXPECT_EQ(grid_->Row(), 3);
  EXPECT_EQ(grid_->Col(), name);
}


// The filter menu's items set the search mode: the empty search box says what it searches and
// which key chooses that, and what is typed goes to the search, the column or the table.
TEST_F(FrameTest, TheFilterMenuChoosesWhatTheSearchBoxDoes) {
  TMGParentFrame* frame = Wrap();
  // The filter for the selected column goes by the focused cell, so "name" is focused before the
  // modes are tried.
  grid_->FocusCell(grid_->GetColIndex("name"), 1);
  EXPECT_EQ(frame->edtSearchText->placeholderText(), "T8573 (F3)");
  struct Case {
    QAction* Item;
    QString Hint;
    std::function<std::string()> Applied;
  };
  // Each case reads the place where its mode should deliver the typed text. Quick find is the
  // starting mode and comes last, so its case shows that the box can be switched back to it.
  const Case cases[] = {
      {frame->mnuFilterSelected, "T174 (Ctrl+F3)", [&] { return grid_->ColByName("name")->QuickFilterText(); }},
      {frame->mnuFilterAll, "T174", [&] { return grid_->QuickFilterText(); }},
      {frame->mnuQuickFind, "T8573 (F3)", [&] { return grid_->QuickSearchText(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item->objectName().toStdString());
    c.Item->trigger();
    EXPECT_EQ(frame->edtSearchText->placeholderText(), c.Hint);
    QTest::keyClicks(frame->edtSearchText, "pen");
    EXPECT_EQ(c.Applied(), "pen");
    // Clearing must empty the same target again, and it leaves the box blank so that the next mode
    // doesn't start with old text.
    frame->btnClearSearch->click();
    EXPECT_EQ(c.Applied(), "");
  }
}
// A new button belongs to the right-hand list until its alignment is changed. The side lists
// follow the current alignment, so the button moves across without being added again.
TEST(FrameButtons, SideListsFollowAlignment) {
  TMarluxGridFrameBtnList list;
  TMarluxGridFrameBtn* b = list.NewBtn("print", "Print", "printer", nullptr);
  EXPECT_EQ(list.RightBtns(), std::vector<TMarluxGridFrameBtn*>{b});
  b->SetAlign(taLeftJustify);
  EXPECT_TRUE(list.RightBtns().empty());
  EXPECT_EQ(list.LeftBtns(), std::vector<TMarluxGridFrameBtn*>{b});
  b->DoClick();  // no handler: nothing
}

TEST_F(FrameTest, GridsCopyTheProgramButtonsWhenMade) {
  // A reference to the program-wide list, so the buttons added here reach the grids made
  // afterwards.
  TMarluxGridFrameBtnList& program = GridFrameButtons();
  TMarluxStringGrid* clicked = nullptr;
  for (const char* n : {"a", "b", "c"})
    program.NewBtn(n, n, "", [&](TMarluxGridFrameBtn&, TMarluxStringGrid* g) { clicked = g; })->SetAlign(taLeftJustify);
  TMarluxStringGrid* later = MakeGrid("grdLater");
  // Added after grdLater was made: that grid keeps its three buttons, while the next one gets
  // four. Each grid holds its own copy, taken when it is made.
  program.NewBtn("d", "d", "", nullptr);
  TMarluxStringGrid* latest = MakeGrid("grdLatest");
  ASSERT_NE(GridFrameBtnList(*later), nullptr);
  EXPECT_EQ(GridFrameBtnList(*later)->Count(), 3);
  EXPECT_EQ(GridFrameBtnList(*latest)->Count(), 4);

  TMGParentFrame* frame = Wrap(AddWidget(*later));
  EXPECT_FALSE(frame->pnlLeftCustomBtns->isHidden());
  EXPECT_TRUE(frame->pnlRightCustomBtns->isHidden());
  ASSERT_EQ(frame->CustomBtns.size(), 3u);
  EXPECT_EQ(frame->CustomBtns[1]->objectName(), "btn_b");
  EXPECT_EQ(frame->CustomBtns[1]->toolTip(), "b");
  EXPECT_EQ((*GridFrameBtnList(*later))[1]->RelatedBtn(), frame->CustomBtns[1]);
  frame->CustomBtns[1]->click();
  // The handler is told which grid's frame was clicked, so one program-wide button can serve many
  // grids.
  EXPECT_EQ(clicked, later);
  // Empties the list before the test ends. Its handlers refer to the local variable clicked, and
  // grids of later tests would otherwise copy them.
  program = TMarluxGridFrameBtnList();
}

TEST_F(FrameTest, CloneSelectedRowsAndCopyRows) {
  TMGParentFrame* frame = Wrap();
  grid_->SelectRow(1);
  grid_->SelectRow(3);
  TMarluxStringGrid* copy = frame->CloneSelectedRows();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ColCount(), grid_->ColCount());
  ASSERT_EQ(copy->RowCount() - copy->FixedRows(), 2);
  // The copy numbers its rows without gaps: source rows 1 and 3 become rows 1 and 2.
  EXPECT_EQ(copy->GetCellsA("qty", 2), grid_->GetCellsA("qty", 3));
  EXPECT_EQ(grid_->SelectedRows().Count(), 0);

  TMarluxStringGrid* whole = frame->CloneGrid();
  EXPECT_EQ(whole->RowCount(), grid_->RowCount());
  EXPECT_EQ(whole->GetCellsA("name", 2), "paper");
  grid_->SetCellsA("name", 2, "ink");
  EXPECT_EQ(whole->GetCellsA("name", 2), "paper");  // an independent copy
  // The clones are shown in windows that delete themselves on closing. They are closed so that
  // none stays open; copy and whole must not be used from here on.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->testAttribute(Qt::WA_DeleteOnClose)) w->close();

  frame->CopyRowsToClipboard();
  EXPECT_EQ(grid_->SelectedRows().Count(), 0);
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.contains("Name"));
  // Cloning cleared the selection, so no row is selected when the copy is made; "pen" from rows 1
  // and 3 still arrives, which shows that the whole grid was taken.
  EXPECT_EQ(text.count("pen"), 2);
}

TEST_F(FrameTest, ToolsWithoutReferencesOrTreeTablesStayHidden) {
  // Asks for the tree by tables although this grid has no tables to offer, so the tree button and
  // its list must stay empty and hidden.
  grid_->FrameSpecifications.Include(fsTablesTreeView);
  TMGParentFrame* frame = Wrap();
  frame->AddionalDataState(1);
  EXPECT_TRUE(frame->btnAddionalData->isHidden());
  grid_->BeginUpdate();
  grid_->EndUpdate();
  // The frame does part of its work after EndUpdate through the event queue; the checks wait until
  // that has run.
  QApplication::processEvents();
  EXPECT_TRUE(frame->btnShowTree->isHidden());
  EXPECT_EQ(frame->cboDynamicTreeFields->count(), 0);
  frame->BuildTreeMenu();
  EXPECT_TRUE(frame->mnuQuickShowTree->actions().isEmpty() ||
              !frame->mnuQuickShowTree->actions().first()->menu());  // no table entries

  // A closed additional-data window is not refreshed; an open one goes with the frame.
  ASSERT_NE(frame->OpenAddionalData(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowFlags() & Qt::Tool) w->close();
  QApplication::processEvents();
  // The window opened before is closed by now; moving to another row must not touch it. Opening it
  // once more then has to give a window again.
  frame->AddionalDataState(2);
  ASSERT_NE(frame->OpenAddionalData(), nullptr);
  delete frame;
}

TEST_F(FrameTest, TreeMenuOffersTextColumnsAndGroupsByThem) {
  grid_->FrameSpecifications.Include(fsColumnsTreeView);
  TMGParentFrame* frame = Wrap();
  frame->BuildTreeMenu();
  QList<QAction*> items = frame->mnuQuickShowTree->actions();
  ASSERT_GE(items.size(), 1);
  EXPECT_EQ(items[0]->text(), "Name");  // the text column only
  items[0]->trigger();
  EXPECT_TRUE(grid_->IsShowByTree);
  // The menu is filled anew for the grid's present grouping, so its actions are fetched again;
  // pointers from the earlier list must not be used.
  frame->BuildTreeMenu();
  items = frame->mnuQuickShowTree->actions();
  ASSERT_GE(items.size(), 5);
  // Once the grid is grouped, the first entry cancels the grouping and the columns come further
  // down. The column in use is checked and carries its level, 1, in brackets.
  EXPECT_EQ(items[4]->text(), "Name (1)");
  EXPECT_TRUE(items[4]->isChecked());
  items[0]->trigger();  // cancel the grouping
  EXPECT_FALSE(grid_->IsShowByTree);
}

TEST_F(FrameTest, ClearingTheSearchFilterKeepsTheTreesClosedGroupsClosed) {
  grid_->FrameSpecifications.Include(fsColumnsTreeView);
  TMGParentFrame* frame = Wrap();
  frame->BuildTreeMenu();
  frame->mnuQuickShowTree->actions()[0]->trigger();  // by Name, every group closed
  ASSERT_TRUE(grid_->IsShowByTree);
  // Collects the visible rows as row objects, so comparing two results checks that the same rows
  // are shown in the same order, not just as many of them.
  auto shown = [&] {
    std::vector<TMarluxGridRow*> rows;
    for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
      if (grid_->IsRowVisible(r)) rows.push_back(grid_->GetRowObject(r));
    return rows;
  };
  const std::vector<TMarluxGridRow*> closed = shown();
  ASSERT_EQ(closed.size(), 2u);  // the groups pen and paper, their rows folded

  // The filter has to show rows inside folded groups, which changes what is visible; clearing it
  // must bring back the folding and not open everything.
  frame->SetQuickSearchType(TMGParentFrame::qstFilterAll);
  frame->edtSearchText->setText("paper");
  EXPECT_NE(shown(), closed);
  frame->btnClearSearch->click();
  EXPECT_EQ(shown(), closed);

  // An open group shows its rows again after the filter.
  TMG_DynamicTreeStruc::OpenTreeStrctRow(closed[0]);
  const std::vector<TMarluxGridRow*> opened = shown();
  EXPECT_GT(opened.size(), closed.size());
  // The same round trip with one group open and one closed, so putting back neither "all closed"
  // nor "all open" would pass.
  frame->edtSearchText->setText("paper");
  frame->btnClearSearch->click();
  EXPECT_EQ(shown(), opened);
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

TEST_F(FrameTest, QuickChartsNeedAltHeldOnATextOrNumberColumn) {
  EXPECT_EQ(TMGParentFrame::QuickChartKind(dtPickList), TMGParentFrame::qckText);
  EXPECT_EQ(TMGParentFrame::QuickChartKind(dtFloat), TMGParentFrame::qckNumber);
  EXPECT_EQ(TMGParentFrame::QuickChartKind(dtDate), TMGParentFrame::qckNone);
  grid_->AddCol("day", "Day", 80, dtDate, false, false);
  TMGParentFrame* frame = Wrap();
  form_->show();
  form_->activateWindow();
  QApplication::processEvents();

  uint16_t key = 18;  // Alt alone
  grid_->KeyDown(key, ssAlt);
  // The key is passed by reference, and setting it to 0 tells the caller that it has been dealt
  // with.
  EXPECT_EQ(key, 0);  // swallowed while the chart is pending
  EXPECT_TRUE(frame->WaitForAlt());
  // Waits longer than the chart's delay with the event loop running, so the timer can fire. Just a
  // key event was sent and Alt isn't physically down, so the frame drops the chart.
  QTest::qWait(450);  // Alt is not held when the delay ends: no chart
  EXPECT_FALSE(frame->WaitForAlt());
  EXPECT_EQ(frame->OpenQuickChart(), TMGParentFrame::qckNone);

  ASSERT_TRUE(form_->isActiveWindow());
  grid_->FocusCell(grid_->GetColIndex("qty"), 1);
  // Calls what the delay would call, with the argument saying that Alt is held, so the test needs
  // neither the wait nor a real key.
  frame->QuickChartDue(true);
  EXPECT_EQ(frame->OpenQuickChart(), TMGParentFrame::qckNumber);
  ASSERT_NE(frame->FlowChartFloat(), nullptr);
  grid_->FocusCell(grid_->GetColIndex("qty"), 2);  // the chart follows the cell
  EXPECT_EQ(frame->FlowChartFloat()->Cell, grid_->GetCellObj(grid_->GetColIndex("qty"), 2));
  grid_->FocusCell(grid_->GetColIndex("name"), 1);  // a text column leaves the number chart as it is
  ASSERT_NE(frame->FlowChartFloat(), nullptr);
  EXPECT_EQ(frame->FlowChartFloat()->Cell, grid_->GetCellObj(grid_->GetColIndex("qty"), 2));
  grid_->FocusCell(grid_->GetColIndex("day"), 1);  // a date column closes it
  EXPECT_EQ(frame->OpenQuickChart(), TMGParentFrame::qckNone);
  EXPECT_EQ(frame->FlowChartFloat(), nullptr);
  // On the text column the same call opens the other kind of chart, so the kind comes from the
  // type of the focused column.
  grid_->FocusCell(grid_->GetColIndex("name"), 1);
  frame->QuickChartDue(true);
  ASSERT_NE(frame->FlowChartString(), nullptr);
  uint16_t digit = '1';
  grid_->KeyUp(digit, ssAlt);  // the first number column becomes the chart's values
  ASSERT_NE(frame->FlowChartString(), nullptr);
  EXPECT_EQ(frame->FlowChartString()->FDataCol, grid_->ColByName("qty"));
  uint16_t up = 18;
  grid_->KeyUp(up, 0);  // Alt released
  EXPECT_EQ(frame->FlowChartString(), nullptr);
  grid_->FocusCell(grid_->GetColIndex("day"), 1);
  frame->QuickChartDue(true);
  EXPECT_EQ(frame->OpenQuickChart(), TMGParentFrame::qckNone);
  form_->hide();
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

TEST(FrameMenus, MenuModelBecomesAQtMenu) {
  FramesApp();
  QWidget host;
  int clicked = 0;
  TGridPopupMenu model;
  model.Add("Save").OnClick = [&](TGridMenuItem&) { ++clicked; };
  model.Add("-");
  model.Add("Hidden").Visible = false;
  TGridMenuItem& more = model.Add("More");
  more.Add("Share").Checked = true;
  // The model is moved into the menu, so it has to live on there for the clicks to work; neither
  // model nor more may be used after this. The call returns with the menu still open, which lets
  // the test trigger its items.
  QMenu* menu = TMGParentFrame::PopupGridMenu(&host, std::move(model));
  QList<QAction*> items = menu->actions();
  // Four entries were added but the invisible one gets no action, so "More" stands at index 2.
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[1]->isSeparator());
  ASSERT_NE(items[2]->menu(), nullptr);
  EXPECT_TRUE(items[2]->menu()->actions()[0]->isChecked());
  items[0]->trigger();
  EXPECT_EQ(clicked, 1);
  menu->close();
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

TEST_F(FrameTest, ShareToolsFollowTheGridsShareSettings) {
  TGridShare& share = GridShareOf(*grid_);
  // Allows the table format and no other, which is why the PDF item is hidden further down. The
  // settings are made before the frame is built.
  share.MutableOptions().AllowShareFormat = TGridShareFormatSet{gsfTable};
  share.OnGenerateTableData = [](auto&&...) {};
  share.SetAllowShare(true);
  TMGParentFrame* frame = Wrap();
  EXPECT_FALSE(frame->btnShare->isHidden());
  QList<QAction*> items = frame->pmShareOptions->actions();
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items[0]->data().toInt(), 1);
  EXPECT_EQ(items[0]->text(), "T9376");
  EXPECT_TRUE(items[1]->isVisible());
  EXPECT_FALSE(items[6]->isVisible());  // no PDF sharing for this grid
  // The menu items carry a number as their data, and ShareByOfTag turns it into the way of
  // sharing; changing an item's number changes where it sends to.
  EXPECT_EQ(TMGParentFrame::ShareByOfTag(2), gsbWhatsapp);
  EXPECT_EQ(TMGParentFrame::ShareByOfTag(9), gsbEMail);

  int runs = 0;
  // The runner decides how the dialog is run. Counting replaces it here because a modal dialog
  // would wait for a user; the kept one goes back right after the click.
  auto kept = TfrmMgSharing::Runner();
  TfrmMgSharing::Runner() = [&](TfrmMgSharing&) { ++runs; };
  frame->ShareItemClick(5);  // the advanced sharing dialog
  TfrmMgSharing::Runner() = kept;
  EXPECT_EQ(runs, 1);

  TMarluxStringGrid* other = MakeGrid("grdNoShare");
  // This grid has the same data handler, so it is the refused sharing alone that hides the button.
  GridShareOf(*other).OnGenerateTableData = [](auto&&...) {};
  GridShareOf(*other).SetAllowShare(false);
  EXPECT_TRUE(Wrap(AddWidget(*other))->btnShare->isHidden());
}

TEST_F(FrameTest, CompareMenuNamesItsSidesAndOffersTheOtherFramedGrids) {
  TMarluxGridWidget* second = AddWidget(*MakeGrid("grdOther"));
  TMGParentFrame* frame = Wrap();
  Wrap(second);
  grid_->GridTitle = "Stock";
  frame->mnuCompareGridA->trigger();
  // The menu's texts are worked out when it is about to open. Side A was just given this grid and
  // shows its title in brackets, while side B is still free and shows its plain name.
  frame->PrepareCompareMenu();
  const std::string title = TfrmMGCompare::GetCompareFrameTitle(0);
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(frame->mnuCompareGridA->text().toStdString(), "T9978 A (" + title + ")");
  EXPECT_EQ(frame->mnuCompareGridB->text(), "T9978 B");
  EXPECT_EQ(frame->mnuCompareWithOther->actions().size(), 1);  // every framed grid but this one
  // The chosen side is kept outside the frame; it is released so that later tests start with no
  // grid chosen.
  TfrmMGCompare::Release();
}

TEST_F(FrameTest, AdvanceInputOpensUnlessTheGridsHandlerDid) {
  // Captured by reference, so the one handler installed before wrapping can first claim the click
  // and then decline it.
  bool handle_it = true;
  grid_->OnAdvanceInputClick = [&](TMarluxStringGrid&, TMarluxGridCol*, TMarluxGridRow*, bool& Handled) {
    Handled = handle_it;
  };
  TMGParentFrame* frame = Wrap();
  bool handled = false;
  grid_->OnAdvanceInputClick(*grid_, grid_->ColByName("name"), grid_->GetRowObject(1), handled);
  EXPECT_EQ(frame->AdvanceInput_Dialog, nullptr);
  handle_it = false;
  // The flag is shared by the grid's own handler and the frame: the former runs first, and the
  // frame opens its popup and sets the flag when it is still false. It is reset here because it
  // works in both directions.
  handled = false;
  grid_->OnAdvanceInputClick(*grid_, grid_->ColByName("name"), grid_->GetRowObject(1), handled);
  EXPECT_TRUE(handled);
  EXPECT_NE(frame->AdvanceInput_Dialog, nullptr);
  grid_->DoExit();  // leaving the grid frees the popup
  EXPECT_EQ(frame->AdvanceInput_Dialog, nullptr);
}

TEST_F(FrameTest, TheColumnChooserOpensTheRightsDialogAndAnswersItsResult) {
  ASSERT_TRUE(ColumnChooserPrivilegesDialog());
  GridUserList().AddUser(1, "admin", "", 0, true);
  // Makes the user added above the current one before the dialog is opened; both are program-wide
  // and are reset at the end.
  GridClassSaveOptions().UserID = 1;
  std::vector<std::string> columns;
  // Reads the dialog's column rows instead of showing it, and returns 7, a number that must come
  // back unchanged through the hook.
  TfrmDialogsPrivileges::Runner() = [&](TfrmDialogsPrivileges& d) {
    for (const auto& r : d.Logic().ColumnRows()) columns.push_back(r.Name);
    return 7;
  };
  EXPECT_EQ(ColumnChooserPrivilegesDialog()(*grid_), 7);
  EXPECT_EQ(columns, (std::vector<std::string>{"name", "qty"}));
  // Lets the dialog run as a real modal one again; the lambda above refers to the local variable
  // columns and must not outlive the test.
  TfrmDialogsPrivileges::Runner() = [](TfrmDialogsPrivileges& d) { return d.exec(); };
  GridClassSaveOptions().UserID = 0;
  GridUserList().Clear();
}

}  // namespace
}  // namespace quenda
