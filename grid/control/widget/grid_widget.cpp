#include "grid/control/widget/grid_widget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <mutex>

#include "grid/control/grid_clipboard.h"
#include "grid/control/paint/qimage_canvas.h"
#include "grid/control/paint/qt_clipboard.h"

namespace quenda {

TMarluxGridWidget::TMarluxGridWidget(TMarluxStringGrid& Grid, QWidget* Parent)
    : QAbstractScrollArea(Parent), grid_(Grid) {
  static std::once_flag reader;
  std::call_once(reader, RegisterQtPictureReader);
  if (!GridClipboardPlatform()) InstallQtGridClipboard();  // copy and paste reach the system clipboard
  grid_.View = this;
  grid_.HasParentFrame = true;
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  SyncScrollBars();
}

TMarluxGridWidget::~TMarluxGridWidget() {
  if (grid_.View == this) grid_.View = nullptr;
}

QImage TMarluxGridWidget::RenderToImage() {
  grid_.ClientWidth = viewport()->width();
  grid_.ClientHeight = viewport()->height();
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TQImageCanvas canvas(image);
    grid_.Paint(canvas);
  }
  return image;
}

void TMarluxGridWidget::paintEvent(QPaintEvent*) {
  SyncScrollBars();
  QImage image = RenderToImage();
  QPainter(viewport()).drawImage(0, 0, image);
}

void TMarluxGridWidget::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  grid_.ClientWidth = viewport()->width();
  grid_.ClientHeight = viewport()->height();
  SyncScrollBars();
}

void TMarluxGridWidget::SyncScrollBars() {
  int scrolled_rows = std::max(0, grid_.RowCount() - grid_.FixedRows());
  int scrolled_cols = std::max(0, grid_.ColCount() - grid_.FixedCols());
  verticalScrollBar()->setRange(0, std::max(0, scrolled_rows - 1));
  verticalScrollBar()->setPageStep(std::max(1, grid_.VisibleRowCount()));
  verticalScrollBar()->setValue(std::max(0, grid_.TopRow - grid_.FixedRows()));
  horizontalScrollBar()->setRange(0, std::max(0, scrolled_cols - 1));
  horizontalScrollBar()->setPageStep(std::max(1, grid_.VisibleColCount()));
  horizontalScrollBar()->setValue(std::max(0, grid_.LeftCol - grid_.FixedCols()));
}

void TMarluxGridWidget::scrollContentsBy(int, int) {
  grid_.TopRow = grid_.FixedRows() + verticalScrollBar()->value();
  grid_.LeftCol = grid_.FixedCols() + horizontalScrollBar()->value();
  viewport()->update();
}

void TMarluxGridWidget::InvalidateCell(int ACol, int ARow) {
  TRect r = grid_.CellRect(ACol, ARow);
  if (r.Width() > 0 && r.Height() > 0) viewport()->update(QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1));
}

void TMarluxGridWidget::InvalidateRow(int ARow) {
  TRect r = grid_.CellRect(grid_.FixedCols(), ARow);
  if (r.Height() > 0)
    viewport()->update(QRect(0, r.Top, viewport()->width(), r.Height() + 1));
  else
    viewport()->update();
}

void TMarluxGridWidget::InvalidateGrid() { viewport()->update(); }

int TMarluxGridWidget::TextWidth(const TGridFont& Font, const std::string& Text) {
  QFont f(QString::fromStdString(Font.Name));
  f.setPointSize(Font.Size);
  f.setBold(Font.Bold);
  return QFontMetrics(f).horizontalAdvance(QString::fromStdString(Text));
}

void TMarluxGridWidget::ScrollToCurrent() {
  int row = grid_.Row(), col = grid_.Col();
  if (row >= grid_.FixedRows()) {
    if (row < grid_.TopRow) grid_.TopRow = row;
    while (grid_.TopRow < row && row >= grid_.TopRow + grid_.VisibleRowCount()) ++grid_.TopRow;
  }
  if (col >= grid_.FixedCols()) {
    if (col < grid_.LeftCol) grid_.LeftCol = col;
    while (grid_.LeftCol < col && col >= grid_.LeftCol + grid_.VisibleColCount()) ++grid_.LeftCol;
  }
  SyncScrollBars();
  viewport()->update();
}

void TMarluxGridWidget::ProcessMessages() { QApplication::processEvents(); }

void TMarluxGridWidget::MoveTo(int ACol, int ARow) {
  if (ACol == grid_.Col() && ARow == grid_.Row()) return;
  grid_.CommitCurrentCell();
  int old_col = grid_.Col(), old_row = grid_.Row();
  grid_.SetCol(ACol);
  grid_.SetRow(ARow);
  grid_.UpdateCellEditable(ACol, ARow);
  grid_.DoAfterSelectRow(ARow, false);
  grid_.DoAfterSelectCol(ACol, false);
  grid_.InvalidateRow(old_row);
  grid_.InvalidateCell(old_col, old_row);
  ScrollToCurrent();
}

void TMarluxGridWidget::mousePressEvent(QMouseEvent* Event) {
  TGridCoord cell = grid_.MouseCoord(Event->position().toPoint().x(), Event->position().toPoint().y());
  if (cell.X >= grid_.FixedCols() && cell.Y >= grid_.FixedRows()) MoveTo(cell.X, cell.Y);
  QAbstractScrollArea::mousePressEvent(Event);
}

void TMarluxGridWidget::keyPressEvent(QKeyEvent* Event) {
  int col = grid_.Col(), row = grid_.Row();
  switch (Event->key()) {
    case Qt::Key_Down: row = grid_.GetNextVisibleRow(row, row); break;
    case Qt::Key_Up: {
      int prior = grid_.GetPrivVisibleRow(row, -1);
      if (prior >= 0) row = prior;
      break;
    }
    case Qt::Key_Right: col = grid_.GetFirstVisibleCol(col + 1, col); break;
    case Qt::Key_Left:
      for (int c = col - 1; c >= grid_.FixedCols(); --c)
        if (grid_.IsColNavigable(c)) {
          col = c;
          break;
        }
      break;
    default: QAbstractScrollArea::keyPressEvent(Event); return;
  }
  MoveTo(col, row);
}

}  // namespace quenda
