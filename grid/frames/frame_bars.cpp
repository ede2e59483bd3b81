// The host frame's search bar, status bar and aggregates strip.
#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "grid/control/forms/icons.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/parent_frame_p.h"

namespace quenda {

namespace detail_frame_bars {

// The parent must already have a layout. The panel goes to its end, so the order of calls is the
// order on screen.
QWidget* BarPanel(QWidget* Parent, const char* Name) {
  QWidget* w = detail_frame_widgets::FramePanel(Parent, Name);
  Parent->layout()->addWidget(w);
  return w;
}

// The label belongs to the panel through Qt's parent link, so nobody deletes it by hand. The panel
// needs a layout of its own.
QLabel* BarLabel(QWidget* Panel, const char* Name) {
  auto* l = new QLabel(Panel);
  l->setObjectName(Name);
  Panel->layout()->addWidget(l);
  return l;
}

// The scale runs to 200, not 100, so a caller that holds a percentage has to double it.
QProgressBar* BarProgress(QWidget* Panel, const char* Name) {
  auto* p = new QProgressBar(Panel);
  p->setObjectName(Name);
  p->setRange(0, 200);
  p->setValue(0);
  Panel->layout()->addWidget(p);
  return p;
}

// The line-number box takes digits and control keys; Enter goes to the typed line.
class TLineNumFilter : public QObject {
 public:
  // The frame is also the filter's parent, so the filter dies with it and frame_ needs no null
  // check.
  TLineNumFilter(TMGParentFrame* Frame) : QObject(Frame), frame_(Frame) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::FocusIn) {
      // The box normally shows a sentence with the current line and the count. It is emptied on
      // entry so that the typed digits stand alone and can be read as a number.
      frame_->edtLineNum->clear();
    } else if (Event->type() == QEvent::FocusOut) {
      // Leaving the box brings the sentence back and drops anything typed but not entered.
      if (frame_->DataGrid) frame_->ShowLineInfo(frame_->DataGrid->Row());
    } else if (Event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(Event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Empty or unreadable text converts to 0, which GoToLine answers by just returning the
        // focus to the grid. The key is then swallowed so that it triggers nothing else.
        frame_->GoToLine(frame_->edtLineNum->text().toInt());
        return true;
      }
      // Only 0 to 9: a digit of another script would read as no number, going nowhere.
      const QString t = k->text();
      // A printable character other than 0 to 9 is swallowed, such as a letter. Arrows carry no
      // text and Backspace carries an unprintable character, so both pass through to the box.
      if (!t.isEmpty() && (t[0] < u'0' || t[0] > u'9') && t[0].isPrint()) return true;
    }
    return QObject::eventFilter(Watched, Event);
  }

 private:
  TMGParentFrame* frame_;
};

// Up and down released in the strip give the focus back to the data grid.
class TStripKeyFilter : public QObject {
 public:
  TStripKeyFilter(TMGParentFrame* Frame) : QObject(Frame), frame_(Frame) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyRelease) {
      int key = static_cast<QKeyEvent*>(Event)->key();
      // The event is not swallowed, so the strip still handles the release itself. The widget is
      // looked up each time because the frame may have no data grid.
      if ((key == Qt::Key_Up || key == Qt::Key_Down) && frame_->DataGridWidget()) frame_->DataGridWidget()->setFocus();
    }
    return QObject::eventFilter(Watched, Event);
  }

 private:
  TMGParentFrame* frame_;
};

// The totals sign the strip shows under the data grid's row numbers.
const TGridBitmap& TotalsSign() {
  // Rendered once, on the first call, and kept for the life of the process. The returned reference
  // therefore stays valid and painting costs no new rendering.
  static const TGridBitmap sign = GridBitmapOf(
      RenderSvgIcon(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M17 4H6l7 8-7 8h11" )"
                    R"(fill="none" stroke="#000" stroke-width="2.4" stroke-linejoin="round"/></svg>)",
                    16, QColor(0x26, 0x32, 0x38))
          .toImage());
  return sign;
}

}  // namespace detail_frame_bars

using namespace detail_frame_bars;

// Creates the panels in reading order, since each goes to the end of the row, and connects the
// buttons last. The handlers look at DataGrid when they are clicked, not now, so the bar can be
// built before a grid is attached.
void TMGParentFrame::BuildStatusBar() {
  pnlStatus = new QWidget(pnlMain);
  pnlStatus->setObjectName("pnlStatus");
  auto* l = new QHBoxLayout(pnlStatus);
  l->setContentsMargins(0, 0, 0, 0);
  pnlFavs = BarPanel(pnlStatus, "pnlFavs");
  pnlFavs->hide();
  pnlHorzControls = BarPanel(pnlStatus, "pnlHorzControls");
  btnDeleteRow = detail_frame_widgets::ToolBtn(pnlHorzControls, "btnDeleteRow", "x");
  btnAddRow = detail_frame_widgets::ToolBtn(pnlHorzControls, "btnAddRow", "+");
  btnFirstRow = detail_frame_widgets::ToolBtn(pnlHorzControls, "btnFirstRow", "|<");
  btnPrivRow = detail_frame_widgets::ToolBtn(pnlHorzControls, "btnPrivRow", "<");
  edtLineNum = new QLineEdit(pnlHorzControls);
  edtLineNum->setObjectName("edtLineNum");
  pnlHorzControls->layout()->addWidget(edtLineNum);
  edtLineNum->installEventFilter(new TLineNumFilter(this));
  edtTotalLines = BarLabel(pnlHorzControls, "edtTotalLines");
  edtTotalLines->hide();
  btnNextRow = detail_frame_widgets::ToolBtn(pnlHorzControls, "btnNextRow", ">");
  btnLastRow = detail_frame_widgets::ToolBtn(pnlHorzControls, "btnLastRow", ">|");
  pnlErrorBtns = BarPanel(pnlStatus, "pnlErrorBtns");
  pnlErrorBtns->hide();
  pnlProgress = BarPanel(pnlStatus, "pnlProgress");
  Progress = BarProgress(pnlProgress, "Progress");
  pnlProgress->hide();
  // The stretch takes the free room: the row controls and first progress bar stay at the start of
  // the bar, the selection figures, zoom tools and move buttons at its end.
  static_cast<QBoxLayout*>(l)->addStretch();
  pnlSelectionData = BarPanel(pnlStatus, "pnlSelectionData");
  btnCopySelection = detail_frame_widgets::ToolBtn(pnlSelectionData, "btnCopySelection");
  lblSelectionCount = BarLabel(pnlSelectionData, "lblSelectionCount");
  lblSelectionAvg = BarLabel(pnlSelectionData, "lblSelectionAvg");
  lblSelectionSum = BarLabel(pnlSelectionData, "lblSelectionSum");
  // Stays hidden until UpdateSelectionFigures finds more than one selected cell.
  pnlSelectionData->hide();
  pnlSecProgress = BarPanel(pnlStatus, "pnlSecProgress");
  SecProgress = BarProgress(pnlSecProgress, "SecProgress");
  pnlSecProgress->hide();
  pnlZoomTools = BarPanel(pnlStatus, "pnlZoomTools");
  btnZoomOut = detail_frame_widgets::ToolBtn(pnlZoomTools, "btnZoomOut", "-");
  ZoomTrack = new QSlider(Qt::Horizontal, pnlZoomTools);
  ZoomTrack->setObjectName("ZoomTrack");
  // By ZoomOfTrack these ends stand for zooms of 0.5 and 2.5, with 0 in the middle for 100%.
  ZoomTrack->setRange(-50, 50);
  pnlZoomTools->layout()->addWidget(ZoomTrack);
  btnZoomIN = detail_frame_widgets::ToolBtn(pnlZoomTools, "btnZoomIN", "+");
  btnZoomCaption = detail_frame_widgets::ToolBtn(pnlZoomTools, "btnZoomCaption", "100%");
  pnlMoveBtns = BarPanel(pnlStatus, "pnlMoveBtns");
  btnMoveDown = detail_frame_widgets::ToolBtn(pnlMoveBtns, "btnMoveDown");
  btnMoveUp = detail_frame_widgets::ToolBtn(pnlMoveBtns, "btnMoveUp");

  // Makes the click handler of a row button: do the work, then refresh the line box, since the
  // current row or the row count may have changed. The inner lambda copies what it needs, as it
  // outlives this function. Work is a plain function pointer, so the lambdas passed in may capture
  // nothing.
  auto on_grid = [this](void (*Work)(TMarluxStringGrid&), bool Focus) {
    return [this, Work, Focus] {
      if (!DataGrid) return;
      Work(*DataGrid);
      ShowLineInfo(DataGrid->Row());
      if (Focus && grid_widget_) grid_widget_->setFocus();
    };
  };
  connect(btnFirstRow, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.FirstRow(); }, true));
  connect(btnPrivRow, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.PrivRow(); }, true));
  connect(btnNextRow, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.NextRow(false); }, true));
  connect(btnLastRow, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.LastRow(); }, true));
  connect(btnAddRow, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.InsertRow(g.Row()); }, true));
  connect(btnDeleteRow, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.DelSelectedRow(); }, true));
  // The two move buttons pass false and leave the focus where it is.
  connect(btnMoveUp, &QToolButton::clicked, this, on_grid([](TMarluxStringGrid& g) { g.MoveSelectedRowUp(); }, false));
  connect(btnMoveDown, &QToolButton::clicked, this,
          on_grid([](TMarluxStringGrid& g) { g.MoveSelectedRowDown(); }, false));
  connect(btnCopySelection, &QToolButton::clicked, this, [this] {
    if (DataGrid) DataGrid->SelectionList().CopyToClipboard(false, false);
  });
  // Delta is added to the grid's present zoom, so 1.0 becomes 1.1 with one click. Reset ignores
  // Delta and goes straight to 1.0.
  auto zoom_by = [this](double Delta, bool Reset) {
    return [this, Delta, Reset] {
      if (DataGrid) DataGrid->SetZoom(Reset ? 1.0 : DataGrid->Zoom + Delta);
    };
  };
  connect(btnZoomIN, &QToolButton::clicked, this, zoom_by(0.1, false));
  connect(btnZoomOut, &QToolButton::clicked, this, zoom_by(-0.1, false));
  connect(btnZoomCaption, &QToolButton::clicked, this, zoom_by(0, true));
  connect(ZoomTrack, &QSlider::valueChanged, this, [this](int p) { ZoomTrackChanged(p); });
}

// The bare width of the text in the widget's own font; callers add room for borders and icons
// themselves.
int TMGParentFrame::TextWidth(const QWidget* W, const QString& Text) {
  return QFontMetrics(W->font()).horizontalAdvance(Text);
}

// ---- search bar -----------------------------------------------------------------------------------------

void TMGParentFrame::ApplySearchText() {
  // Outer spaces do not count, so a box of blanks hides the buttons and searches for nothing.
  const QString text = edtSearchText->text().trimmed();
  btnGoPrivSearch->setVisible(!text.isEmpty() && quick_search_type_ == qstQuickSearch);
  btnGoNextSearch->setVisible(!text.isEmpty() && quick_search_type_ == qstQuickSearch);
  btnClearSearch->setVisible(!text.isEmpty());
  // A positive count means that the code itself is filling the box, for example on a change of
  // column. The buttons are then updated, but the text is not sent to the grid, where it would be
  // searched or filtered a second time.
  if (updating_search_text_ <= 0) {
    if (TMarluxStringGrid* g = ViewGrid()) {
      const std::string t = text.toStdString();
      switch (quick_search_type_) {
        case qstQuickSearch: g->SetQuickSearchText(t); break;
        case qstFilterSelected:
          // With no current column there is nothing to filter, and the text just stays in the box.
          if (TMarluxGridCol* c = g->CurrColObj()) c->SetQuickFilterText(t);
          break;
        case qstFilterAll: g->SetQuickFilterText(t); break;
      }
    }
  }
  updating_search_text_ = 0;
}

void TMGParentFrame::SearchNext(bool Backward) {
  // Goes on from the current cell and moves the selection when it finds a match; SearchEnter reads
  // the outcome from the changed position.
  if (!DataGrid) return;
  DataGrid->SelectNearestCell(edtSearchText->text().trimmed().toStdString(), spColThenRow,
                              Backward ? sdBackward : sdForward, false);
}

void TMGParentFrame::SearchEnter(bool Ctrl) {
  if (!DataGrid) return;
  TMarluxStringGrid& g = *DataGrid;
  // The position is remembered because SearchNext returns nothing: an unchanged cell is the sign
  // that no further match lies in that direction.
  const int col = g.Col(), row = g.Row();
  SearchNext(Ctrl);
  if (g.Col() != col || g.Row() != row) return;
  // Wrapping starts over at the first cell (at the last one going back), that cell included,
  // so a match there is found again.
  if (Ctrl) {
    g.LastRow();
    g.LastCol();
  } else {
    g.FirstCell();
  }
  int c = -1, r = -1;
  // The start row lies one step outside the data, -1 going forward and one past the last data row
  // going back, so the search does not skip the corner cell. c and r are used only when a match is
  // reported.
  if (g.SearchCell(edtSearchText->text().trimmed().toStdString(), g.Col(), Ctrl ? g.LastDataRow() + 1 : -1,
                   spColThenRow, Ctrl ? sdBackward : sdForward, c, r)) {
    g.FocusCell(c, r);
    g.Invalidate();
  }
}

void TMGParentFrame::SetQuickSearchType(TQuickSearchType Value) {
  // Raised before any text is set, so that the change of text is taken as the code's own and not
  // as typing.
  ++updating_search_text_;
  if (Value != quick_search_type_ && DataGrid) {
    // The mode changes before the text does, because ApplySearchText and SearchBarFollowCol both
    // choose by it. Each mode then shows the text the grid or column already holds, so switching
    // modes loses no filter.
    quick_search_type_ = Value;
    TMarluxGridCol* col = DataGrid->CurrColObj();
    switch (Value) {
      case qstQuickSearch:
        btnQuickFilter->setProperty("ImageIndex", 2);
        edtSearchText->setText(QString::fromStdString(DataGrid->QuickSearchText()));
        edtSearchText->setPlaceholderText(detail_frame_widgets::Term(8573) + QString(" (%1)").arg("F3"));
        break;
      case qstFilterSelected:
        btnQuickFilter->setProperty("ImageIndex", 1);
        edtSearchText->setText(col ? QString::fromStdString(col->QuickFilterText()) : QString());
        edtSearchText->setPlaceholderText(detail_frame_widgets::Term(174) + QString(" (%1)").arg("Ctrl+F3"));
        break;
      case qstFilterAll:
        btnQuickFilter->setProperty("ImageIndex", 1);
        edtSearchText->setText(QString::fromStdString(DataGrid->QuickFilterText()));
        edtSearchText->setPlaceholderText(detail_frame_widgets::Term(174));
        break;
    }
    // Sets the caption and width of the mode button, which depend on the new mode as well as on
    // the column.
    SearchBarFollowCol();
  }
  // ApplySearchText sets the count to zero itself, so it may already be there. Below zero, the
  // next increment would reach just 0 and text set by code would be applied as typed.
  updating_search_text_ = std::max(0, updating_search_text_ - 1);
}

void TMGParentFrame::SearchBarFollowCol() {
  if (!DataGrid) return;
  ++updating_search_text_;
  TMarluxGridCol* col = DataGrid->CurrColObj();
  if (quick_search_type_ == qstFilterSelected && col) {
    // In this mode the box belongs to the current column, so moving to another column swaps in
    // that column's filter text.
    edtSearchText->setText(QString::fromStdString(col->QuickFilterText()));
    const QString title = QString::fromStdString(col->Title());
    btnQuickFilter->setText(title);
    // The button is sized to its title with 47 pixels to spare: a title 60 wide gives a button of
    // 107. Without a title it returns to 42.
    btnQuickFilter->setFixedWidth(TextWidth(btnQuickFilter, title) + 47);
  } else {
    btnQuickFilter->setText(QString());
    btnQuickFilter->setFixedWidth(42);
  }
  updating_search_text_ = std::max(0, updating_search_text_ - 1);
}

// ---- status bar -------------------------------------------------------------------------------------------

void TMGParentFrame::ShowLineInfo(int ARow) {
  if (!DataGrid) return;
  TMarluxStringGrid& g = *DataGrid;
  lblTitle->setText(QString::fromStdString(g.GridTitle));
  int count = 0, width = 0;
  // Under a filter, lines are counted by VisibleNum, so the last visible row's number is the
  // count. A missing row counts as 0. The total of all data rows stands beside it in parentheses.
  if (g.IsFilterd()) {
    TMarluxGridRow* last = g.GetRowObject(g.LastVisableRow());
    TMarluxGridRow* curr = g.GetRowObject(ARow);
    count = last ? last->VisibleNum : 0;
    curr_row_ = curr ? curr->VisibleNum : 0;
    edtTotalLines->setText(QString("(%1)").arg(g.RowCount() - g.FixedRows()));
    edtTotalLines->show();
    width = TextWidth(edtTotalLines, edtTotalLines->text()) + 5;
    edtTotalLines->setFixedWidth(width);
  } else {
    edtTotalLines->hide();
    count = g.RowCount() - g.FixedRows();
    curr_row_ = ARow - g.FixedRows() + 1;
  }
  edtLineNum->setText(QString("%1 %2 %3 %4").arg(detail_frame_widgets::Term(3430)).arg(curr_row_).arg(detail_frame_widgets::Term(7503)).arg(count));
  // The box is as wide as its text and shows it from its start, the current line first (a
  // narrower box would scroll to the text's end and show only the count).
  const int line_width = TextWidth(edtLineNum, edtLineNum->text()) + 12;
  edtLineNum->setFixedWidth(line_width);
  edtLineNum->setCursorPosition(0);
  btnDeleteRow->setVisible(!g.ReadOnly() && g.KeyEvents.DeleteOnKeyDelete);
  btnAddRow->setVisible(!g.ReadOnly() && g.KeyEvents.InsertOnKeyInsert);
  // isVisibleTo tells whether the button would show once its panel does. isVisible would be false
  // for both while the frame is not yet on screen, and the panel would come out too narrow.
  width += btnAddRow->isVisibleTo(pnlHorzControls) ? 120 : 100;
  if (btnDeleteRow->isVisibleTo(pnlHorzControls)) width += 20;
  // At least what its buttons, box and total need side by side, so that none covers another.
  pnlHorzControls->layout()->invalidate();
  // With both buttons and no filter the sum is 140 plus the width of the box. The layout was
  // invalidated first so that its minimum reflects the widths and visibility just set.
  pnlHorzControls->setFixedWidth(std::max(width + line_width, pnlHorzControls->layout()->minimumSize().width()));
  btnPrivRow->setEnabled(curr_row_ > 1);
  btnFirstRow->setEnabled(curr_row_ > 1);
  btnNextRow->setEnabled(curr_row_ < count);
  btnLastRow->setEnabled(curr_row_ < count);
}

// N is a line number as ShowLineInfo shows it, counted from 1 and, under a filter, among the
// visible rows. Zero, a negative number or a line past the end moves nothing. All ways out with a
// grid return the focus to it.
void TMGParentFrame::GoToLine(int N) {
  if (!DataGrid) return;
  TMarluxStringGrid& g = *DataGrid;
  auto focus = [this] {
    if (grid_widget_) grid_widget_->setFocus();
  };
  if (N <= 0) return focus();
  int row = -1;
  if (g.IsFilterd()) {
    TMarluxGridRow* last = g.GetRowObject(g.LastVisableRow());
    if (!last || last->VisibleNum < N) return focus();
    // A visible number does not tell the grid row, so the visible rows are walked until the number
    // matches.
    row = g.FirstVisableRow();
    while (row >= 0 && g.GetRowObject(row)->VisibleNum != N) row = g.GetNextVisibleRow(row, -1);
  } else {
    row = N + g.FixedRows() - 1;
  }
  if (row > 0 && row < g.RowCount()) {
    g.FocusCell(g.Col(), row);
    ShowLineInfo(g.Row());
  }
  // If the focus was in the line box, taking it away makes the box's filter write the line text
  // again.
  focus();
}

void TMGParentFrame::UpdateSelectionFigures() {
  if (!DataGrid) return;
  TMarluxGridSelectionList& sel = DataGrid->SelectionList();
  // One cell needs no figures, so the panel appears from two cells on.
  pnlSelectionData->setVisible(sel.Count() > 1);
  double sum = 0;
  int non_zero = 0;
  for (const TGridCoord& c : sel.Items()) {
    const double v = DataGrid->GetFloatCell(c.X, c.Y);
    sum += v;
    // Zeros are left out of the average but not of the count: cells of 4, 0 and 6 give a sum of
    // 10, an average of 5 and a count of 3.
    non_zero += v != 0;
  }
  const double avg = non_zero > 0 ? sum / non_zero : 0;
  auto figure = [](int Term, double V) {
    // A figure of exactly zero is shown as an empty label. This also covers a selection of zeros,
    // where the average was set to 0 to avoid dividing by none.
    return V == 0 ? QString()
                  : detail_frame_widgets::Term(Term) + ": " + QString::fromStdString(TMGGlobalProcs::FloatToStr(ftNormal, V));
  };
  lblSelectionCount->setText(detail_frame_widgets::Term(278) + ": " + QString::number(sel.Count()));
  lblSelectionAvg->setText(figure(6689, avg));
  lblSelectionSum->setText(figure(1130, sum));
}

// The two halves have different steps: 1% for each position to the left and 3% to the right. So
// -10 gives 0.9, 10 gives 1.3 and 50 gives 2.5.
double TMGParentFrame::ZoomOfTrack(int Position) {
  if (Position == 0) return 1;
  return Position > 0 ? 1 + 3.0 * Position / 100 : 1 - std::abs(Position) / 100.0;
}

// Goes back from a zoom to a position, dropping the remainder above 100%: 1.3 gives 10 exactly,
// but 1.1 gives 110, then 10 / 3 = 3, which as a position means 1.09.
int TMGParentFrame::TrackOfZoom(double ZoomVal) {
  const int a = static_cast<int>(std::nearbyint(ZoomVal * 100));  // halves to the even neighbour
  if (a == 100) return 0;
  return a > 100 ? (a - 100) / 3 : a - 100;
}

void TMGParentFrame::ZoomTrackChanged(int Position) {
  if (DataGrid) DataGrid->SetZoom(ZoomOfTrack(Position));
}

void TMGParentFrame::GridZoomed(double ZoomVal) {
  const int a = static_cast<int>(std::nearbyint(ZoomVal * 100));
  btnZoomCaption->setText(QString("%1%").arg(a));
  // Moving the slider here must not reach ZoomTrackChanged. A zoom of 1.1 puts the slider at 3,
  // and its signal would set the grid to 1.09 in return.
  QSignalBlocker block(ZoomTrack);
  ZoomTrack->setValue(TrackOfZoom(ZoomVal));
}

// ---- aggregates strip ----------------------------------------------------------------------------------

void TMGParentFrame::SetupAggregatesStrip() {
  // Needs the data grid and the strip with its widget to be in place already, as none of them is
  // checked here.
  TMarluxStringGrid& a = *grd_aggregates_;
  a.UseOneColorForRows = true;
  // Both row colours take the data grid's fixed colour, so the strip looks like a part of its
  // headings and not like more data.
  a.FirstRowColor = a.SecoundRowColor = DataGrid->FixedColor;
  a.DrawGreenSelectedCell = false;
  a.ShowChangeFlag = false;
  a.DefaultRowHeight = 23;
  // The strip is the frame's own: it keeps no layout and opens no row menu.
  a.AutoPopup = false;
  if (TMarluxGridSaveOptions* o = a.SaveOptions()) o->AutoSave = o->AutoLoad = false;
  a.SetColCount(DataGrid->ColCount());
  // Capped by the strip's own column count, so the fixed columns cannot outnumber the columns
  // there are.
  a.SetFixedCols(std::min(DataGrid->FixedCols(), a.ColCount()));
  // Two pixels more than the rows need: one row gives 25, three give 71.
  pnlAggregates->setFixedHeight(a.RowCount() * a.DefaultRowHeight + 2);
  grd_aggregates_widget_->installEventFilter(new TStripKeyFilter(this));
  a.OnAdvanceDrawCell = [this](TMarluxStringGrid& Strip, TGridCanvas& Canvas, int ACol, int, const TRect& Rect) {
    // The sign goes just into the column where the data grid shows its row numbers. The row is not
    // looked at.
    if (!DataGrid || ACol != DataGrid->RowNumCol()) return;
    const TGridBitmap& sign = TotalsSign();
    // 8 pixels in from the start of the cell in reading order
    const int x = Strip.RightToLeft ? Rect.Right - 8 - sign.Width : Rect.Left + 8;
    // Centred from top to bottom: a sign 16 high in a cell 23 high starts 3 pixels down, as the
    // half is cut off.
    const int y = Rect.Top + (Rect.Height() - sign.Height) / 2;
    Canvas.DrawBitmap({x, y, x + sign.Width, y + sign.Height}, sign);
  };
}

// Makes the strip fit before a figure is computed and puts a placeholder in its cell, which
// AfterAggregateCalc overwrites. Without a column or an aggregate just the fitting is done.
void TMGParentFrame::BeforeAggregateCalc(TMarluxGridCol* ColObj, TMarluxGridAggregate* Aggregate) {
  if (!DataGrid) return;
  TMarluxStringGrid& a = *grd_aggregates_;
  const bool any = DataGrid->Aggergates().Count() > 0;
  pnlAggregates->setVisible(any);
  if (a.ColCount() < DataGrid->ColCount()) a.SetColCount(DataGrid->ColCount());
  if (any) {
    // The column with the most aggregates sets the row count: columns with 1, 3 and 0 give three
    // rows. The minimum is one row.
    size_t rows = 1;
    for (int c = 0; c < DataGrid->ColCount(); ++c)
      rows = std::max(rows, DataGrid->GetColObject(c)->Aggergates().size());
    a.SetRowCount(static_cast<int>(rows));
    pnlAggregates->setFixedHeight(a.RowCount() * a.DefaultRowHeight + 2);
    // Empties the cells below each column's own aggregates, so that the figure of a removed one
    // does not stay on show.
    for (int c = 0; c < DataGrid->ColCount(); ++c)
      for (int r = static_cast<int>(DataGrid->GetColObject(c)->Aggergates().size()); r < a.RowCount(); ++r)
        a.StoreWrite(c, r, "");
  } else {
    for (int c = 0; c < a.ColCount(); ++c)
      for (int r = 0; r < a.RowCount(); ++r) a.StoreWrite(c, r, "");
  }
  if (!ColObj || !Aggregate) return;
  auto& list = ColObj->Aggergates();
  auto it = std::find(list.begin(), list.end(), Aggregate);
  // The position of an aggregate in its column's list is its row in the strip. AfterAggregateCalc
  // and AggregatesDblClick rely on the same rule.
  if (it != list.end() && it - list.begin() < a.RowCount())
    a.StoreWrite(ColObj->ColIndex(), static_cast<int>(it - list.begin()), Aggregate->Title + " : ????");
  a.Invalidate();
}

std::string TMGParentFrame::AggregateText(const TMarluxGridCol& ColObj, const TMarluxGridAggregate& Aggregate) {
  // The order of the checks matters. A count is kept out of the date case, or a count of 3 in a
  // date column would read as a day. The average of an integer column is kept out of the whole
  // numbers, so 2.5 is not rounded.
  const double v = Aggregate.Value();
  if (ColObj.DataType() == dtDate && Aggregate.AggregateType != atCount) return TMGGlobalProcs::DateToStr(TDateTime(v));
  // A count, or a figure of whole numbers, is whole; other figures take their column's kind.
  if (Aggregate.AggregateType == atCount || (ColObj.DataType() == dtInteger && Aggregate.AggregateType != atAvg))
    return std::to_string(std::llround(v));
  return TMGGlobalProcs::FloatToStr(ColObj.FloatType, v);
}

void TMGParentFrame::AfterAggregateCalc(TMarluxGridCol* ColObj) {
  if (!ColObj) return;
  TMarluxStringGrid& a = *grd_aggregates_;
  auto& list = ColObj->Aggergates();
  // A column whose one aggregate is a sum shows the bare number. Otherwise the title goes in
  // front, so that several figures can be told apart.
  const bool bare = list.size() == 1 && list[0]->AggregateType == atSum;
  const int col = ColObj->ColIndex();
  // The strip may not have this column yet, as its column count is brought in line by other
  // methods.
  if (col < 0 || col >= a.ColCount()) return;
  int need = 0;
  for (size_t i = 0; i < list.size() && static_cast<int>(i) < a.RowCount(); ++i) {
    const std::string value = AggregateText(*ColObj, *list[i]);
    const std::string text = bare ? value : list[i]->Title + " : " + value;
    a.StoreWrite(col, static_cast<int>(i), text);
    // The widest text decides, with the margin on both sides and 2 pixels more.
    if (grd_aggregates_widget_) need = std::max(need, grd_aggregates_widget_->TextWidth(a.Font, text) + 2 * a.TextMargin + 2);
  }
  // A figure is shown whole: its column grows when the figure needs more room than the data.
  if (DataGrid && need > DataGrid->GetColWidths(col) && DataGrid->GetColWidths(col) > 0) {
    // The test above also passes over a column of width 0, so a figure does not open a column that
    // takes no room. The widths are copied to the strip afterwards to keep the two in line.
    DataGrid->SetColWidths(col, need);
    AggregatesHorzSize();
  }
  a.Invalidate();
}

// Copies the data grid's columns to the strip. The column count goes first because the fixed
// columns and the loop over widths are both bounded by it; the layout follows last, when the
// columns match.
void TMGParentFrame::AggregatesHorzSize() {
  if (!DataGrid) return;
  TMarluxStringGrid& a = *grd_aggregates_;
  pnlAggregates->setVisible(DataGrid->Aggergates().Count() > 0);
  a.SetColCount(DataGrid->ColCount());
  a.SetFixedCols(std::min(DataGrid->FixedCols(), a.ColCount()));
  for (int c = 0; c < a.ColCount(); ++c) a.SetColWidths(c, DataGrid->GetColWidths(c));
  FollowDataGridLayout();
}

void TMGParentFrame::FollowDataGridLayout() {
  if (!DataGrid || !grid_widget_) return;
  TMarluxStringGrid& a = *grd_aggregates_;
  // The strip reads as the data grid does, and each figure stands where its column's texts do.
  a.RightToLeft = DataGrid->RightToLeft;
  a.ColsAlignment = DataGrid->ColsAlignment;
  // Bounded by both grids, since this can run while their column counts differ.
  for (int c = 0; c < a.ColCount() && c < DataGrid->ColCount(); ++c) {
    TMarluxGridCol* data = DataGrid->GetColObject(c);
    TMarluxGridCol* strip = a.GetColObject(c);
    if (data && strip) strip->TextAlign = data->TextAlign;
  }
  // The data grid's vertical scroll bar takes a side of its width: the strip leaves the same
  // room beside its cells, so that they stand under their columns.
  const QRect cells = grid_widget_->viewport()->geometry();
  // QRect's right edge is the last pixel inside, hence the extra 1: in a widget 400 wide whose
  // cells cover 0 to 382, 17 pixels are left on the right.
  grd_aggregates_widget_->SetViewportSides(cells.left(), grid_widget_->width() - cells.right() - 1);
  grd_aggregates_widget_->viewport()->update();
}

// Keeps the strip scrolled with the data grid. LeftCol is set as a plain value, so the repaint is
// asked for here.
void TMGParentFrame::AggregatesHorzPos() {
  if (!DataGrid) return;
  grd_aggregates_->LeftCol = DataGrid->LeftCol;
  grd_aggregates_widget_->viewport()->update();
}

void TMGParentFrame::DataGridSelectedCol(int ACol) {
  // The flag is up while the strip's column is set, so that AggregatesSelectCell does not answer
  // by moving the focus in the data grid, which is where this change came from.
  data_grid_selecting_col_ = true;
  TMarluxStringGrid& a = *grd_aggregates_;
  // A column the strip does not have, or is already on, is left alone.
  if (a.ColCount() > ACol && a.Col() != ACol) a.SetCol(ACol);
  data_grid_selecting_col_ = false;
}

void TMGParentFrame::AggregatesSelectCell(int ACol) {
  // A column picked in the strip itself is picked in the data grid too, in the row that is current
  // there.
  if (!data_grid_selecting_col_ && DataGrid) DataGrid->FocusCell(ACol, DataGrid->Row());
}

void TMGParentFrame::AggregatesDblClick(int ACol, int ARow) {
  // An empty strip cell has no aggregate behind it, so a double click there does nothing.
  if (!DataGrid || grd_aggregates_->GetCells(ACol, ARow).empty()) return;
  TMarluxGridCol* col = DataGrid->GetColObject(ACol);
  if (!col || ARow < 0 || ARow >= static_cast<int>(col->Aggergates().size())) return;
  TMarluxGridAggregate* agg = col->Aggergates()[static_cast<size_t>(ARow)];
  // A minimum or maximum comes from one particular row, which the other kinds do not have.
  // MinMaxRow must be above 0 before it is used as a place to go.
  if ((agg->AggregateType == atMin || agg->AggregateType == atMax) && agg->MinMaxRow() > 0) {
    // Goes to the row that holds the figure but stays in the data grid's current column.
    DataGrid->FocusCell(DataGrid->Col(), agg->MinMaxRow());
    if (grid_widget_) grid_widget_->setFocus();
  }
}

}  // namespace quenda
