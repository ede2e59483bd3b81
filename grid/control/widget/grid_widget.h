// TMarluxGridWidget: the grid on screen. A scroll area over a TMarluxStringGrid that it does
// not own: it paints the grid's cells (through TQImageCanvas) into its viewport, keeps the
// grid's client size and scroll position in step with the viewport and its scroll bars, and
// hands clicks and navigation keys to the grid, which decides what they do. It is the grid's
// view while it lives (the grid's invalidations repaint it) and lets go of the grid when it
// goes. Like every widget it lives on the main thread: a fill from a worker hands its rows to
// the main thread (a threaded query with synchronised callbacks), and the widget repaints
// when the fill's update ends.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <string>

#include "grid/control/string_grid.h"

namespace quenda {

class TMarluxGridWidget : public QAbstractScrollArea, public TGridView {
 public:
  explicit TMarluxGridWidget(TMarluxStringGrid& Grid, QWidget* Parent = nullptr);
  ~TMarluxGridWidget() override;

  TMarluxStringGrid& Grid() const { return grid_; }
  // What the viewport shows, painted now.
  QImage RenderToImage();

  // The grid's requests.
  void InvalidateCell(int ACol, int ARow) override;
  void InvalidateRow(int ARow) override;
  void InvalidateGrid() override;
  int TextWidth(const TGridFont& Font, const std::string& Text) override;
  void ScrollToCurrent() override;
  void ProcessMessages() override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The scroll bars cover the rows and columns after the fixed ones.
  void SyncScrollBars();
  // Makes a cell current: the cell left is committed first, then the grid reports the row.
  void MoveTo(int ACol, int ARow);

  TMarluxStringGrid& grid_;
};

}  // namespace quenda
