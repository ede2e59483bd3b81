// TMarluxGridWidget: the grid on screen. A scroll area over a TMarluxStringGrid that it does
// not own: it paints the grid's cells (through TQImageCanvas) into its viewport, keeps the
// grid's client size and scroll position in step with the viewport and its scroll bars, and
// hands clicks and navigation keys to the grid, which decides what they do. It is the grid's
// view while it lives (the grid's invalidations repaint it); either may go first: a widget that
// goes lets go of the grid, and a grid that goes tells its widget, which then shows an empty
// grid of its own until it is deleted. Like every widget it lives on the main thread: a fill
// from a worker hands its rows to the main thread (a threaded query with synchronised
// callbacks), and the widget repaints when the fill's update ends.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "grid/control/string_grid.h"

class QLabel;
class QMenu;

namespace quenda {

class TMarluxInplaceEditList;
class exMarluxStringGrid1;
class TMGOverlayFrame;

class TMarluxGridWidget : public QAbstractScrollArea, public TGridView {
 public:
  explicit TMarluxGridWidget(TMarluxStringGrid& Grid, QWidget* Parent = nullptr);
  ~TMarluxGridWidget() override;

  TMarluxStringGrid& Grid() const { return *grid_; }
  // What the viewport shows, painted now.
  QImage RenderToImage();

  // The grid's requests.
  void InvalidateCell(int ACol, int ARow) override;
  void InvalidateRow(int ARow) override;
  void InvalidateGrid() override;
  void RedrawCell(int ACol, int ARow) override;
  TPoint ClientToScreen(TPoint P) const override;
  void GridDestroyed() override;
  int TextWidth(const TGridFont& Font, const std::string& Text) override;
  int TextHeight(const TGridFont& Font, const std::string& Text, int WrapWidth) override;
  void ScrollToCurrent() override;
  void ProcessMessages() override;
  // the in-place editor, hints, cursor and the closing form
  bool EditorMode() const override;
  std::string EditorText() const override;
  void RefreshEditorText() override;
  void HideEditor() override;
  void ShowEditor() override;
  void UpdateEditor() override;
  void InvalidateEditor() override;
  void CloseParentForm() override;
  void ShowHintWindow(bool Beside, const TRect& Rect, const std::string& Text, const TGridFont& Font) override;
  void HideHintWindows() override;
  void ShowBalloon(const TPoint& At, const std::string& Text, int HideAfterMs) override;
  void SetCursor(int Cursor) override;
  void UpdateOverlayParentForm(bool Dimmed) override;
  std::shared_ptr<TGridInputBox> FindParentFormBox(const std::string& Name) override;
  // The grid's menus, shown as a Qt menu at the mouse (or at the current cell when the keyboard
  // asked); an entry chosen runs its click. The column popup comes from the grid's tools.
  void ShowPopup(TGridPopupMenu& Menu) override;
  void OpenColumnPopup(TMarluxGridCol* Col) override;
  void AutoSizeCol(TMarluxGridCol* Col, int MinWidth, int MaxWidth, bool Fast) override;
  TMarluxInplaceEditList* Editor() const { return editor_; }
  // Puts the grid's host frame in its place when the grid names a frame class and has no frame
  // yet, stands on a form and no update is open (queued after the widget is first shown).
  void InitGridFrame();
  QLabel* HintWindow(bool Beside) const { return Beside ? hint_beside_ : hint_over_; }
  QLabel* Balloon() const { return balloon_; }
  // The grid's host frame takes the grid's visibility.
  void setVisible(bool Visible) override;
  // A cell's rectangle on the screen.
  QRect CellScreenRect(int ACol, int ARow) const;
  // Called after the area the cells are drawn in changed its size (a scroll bar came or went).
  std::function<void()> OnViewportResized;
  // Room kept free beside the cells, left and right (another widget's scroll bar stands there).
  void SetViewportSides(int Left, int Right) { setViewportMargins(Left, 0, Right, 0); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Tells the grid which form it stands on (its layout, rights and work modes are kept by that
  // form's class name); nothing while the widget is a window of its own.
  void FindParentForm();
  QRect CellArea(int ACol, int ARow) const;
  // The scroll bars cover the rows and columns after the fixed ones.
  void SyncScrollBars();
  // Makes a cell current: the cell left is committed first, then the grid reports the row.
  void MoveTo(int ACol, int ARow);
  // A key as the grid's keyboard handling takes it (the editor hands some back).
  void HandleKey(QKeyEvent* Event);
  // The editor lost the focus to a control outside the grid: its text is committed as the
  // grid's exit does, and the editor closes without taking the focus back.
  void EditorFocusLeft(QFocusEvent* Event);
  void CloseEditor(bool Refocus);
  // The editor takes the current cell's text (and the grid the text it started from).
  void LoadEditor();
  // A grid on a page of a tab widget joins the grids on tab sheets and hears of page changes.
  void WatchParentPageControl();
  void FormActivationChanged(bool Activated);
  // The dialog Tab key of the grid's form while the grid works (an update open, the veil shown).
  bool SwallowsDialogTab(QObject* Watched, QEvent* Event) const;
  void HideBalloon();

  exMarluxStringGrid1* Ext() const;

  TMarluxStringGrid* grid_;
  std::unique_ptr<TMarluxStringGrid> orphan_;  // shown after the grid went
  TMarluxInplaceEditList* editor_ = nullptr;
  int editor_col_ = -1, editor_row_ = -1;  // the cell the editor was opened on
  QLabel* hint_over_ = nullptr;
  QLabel* hint_beside_ = nullptr;
  QLabel* balloon_ = nullptr;
  QTimer balloon_timer_;
  QPointer<QWidget> frame_;      // the host frame this widget put in its place
  QObject* tab_guard_ = nullptr;  // the program-wide key filter behind SwallowsDialogTab
  QTimer auto_scroll_timer_, caption_timer_;
  QObject* watched_form_ = nullptr;
  // The form that was active at the grid's last look: coming back to the grid's form from
  // another form of the program reports the current row again.
  QPointer<QWidget> last_active_form_;
  TMGOverlayFrame* overlay_ = nullptr;  // the veil over the parent form
  QPointer<QWidget> orginal_form_, hint_form_;  // the kept popups beside cells
  QPointer<QMenu> popup_;                        // the open menu
  QPoint popup_at_;                              // where the next menu opens (global)
};

// A cell's rectangle on the screen (empty while the grid has no widget on screen).
QRect GridCellScreenRect(TMarluxStringGrid& Grid, int ACol, int ARow);

}  // namespace quenda
