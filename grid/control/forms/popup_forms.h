// The grid's small borderless windows: a drop-down form shown at a screen point and closed
// when it loses activation, a form floating beside a grid cell without taking the focus, and
// that floating form showing a changed cell's original value or the hints of its icons.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class QFrame;
class QSizeGrip;

namespace quenda {

class TMarluxStringGrid;
class TMarluxGridCell;

// Popup menus read as what they drop from: a menu without a direction of its own takes that of
// its parent (the control, frame or menu it belongs to), and its entries' texts line up at its
// reading side. Installed once for the application.
void InstallMenuDirection();

// Where a drop-down of Size opens at Point (TopPos: the top of what it drops from).
QPoint DropdownPosition(const QRect& WorkArea, const QRect& Screen, const QSize& Size, QPoint Point, int TopPos,
                        bool RightToLeft);
// Where a floating form of Size goes beside a cell (screen coordinates).
QPoint FlowFormPosition(const QRect& Cell, const QSize& Size, int MonitorWidth, int WorkAreaHeight, bool RightToLeft);

class TMarluxPopupForm : public QWidget {
 public:
  explicit TMarluxPopupForm(QWidget* Parent = nullptr);
  void ShowDropdown(QWidget* OwnerForm, QPoint PopupPosition, int TopPos);
  bool DroppedDown() const { return isVisible(); }
  // A grip at the bottom-right corner drags the form larger (shown while set).
  bool Resizable = true;
  QSizeGrip* SizeGrip() const { return grip_; }
  bool AllowCloseOnDeActive = true;
  std::function<void(TMarluxPopupForm&)> OnCloseUp;
  virtual void DoCloseUp();

 protected:
  bool event(QEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void PlaceGrip();
  QWidget* popup_parent_ = nullptr;
  QSizeGrip* grip_ = nullptr;
};

class TMGFlowForm : public QWidget {
 public:
  TMGFlowForm(TMarluxStringGrid* Grid, TMarluxGridCell* Cell, QWidget* Parent = nullptr);
  TMarluxStringGrid* Grid = nullptr;
  TMarluxGridCell* Cell = nullptr;
  // The cell's rectangle in screen coordinates (the host supplies it; none: the form stays).
  std::function<QRect()> CellScreenRect;
  std::function<void(TMGFlowForm&)> OnCloseEvent;
  virtual void ShowAtCell();

 protected:
  bool event(QEvent* Event) override;
};

class TMGOrginalTextForm : public TMGFlowForm {
 public:
  TMGOrginalTextForm(TMarluxStringGrid* Grid, TMarluxGridCell* Cell, QWidget* Parent = nullptr);
  // The cell's original value ("{empty}" in the session's language when empty), with a button that restores it.
  static TMGOrginalTextForm* ShowForOrginalText(TMarluxGridCell* ACell, QWidget* Parent = nullptr);
  // The hints of the cell's first two hinted icons; closes itself after Timeout ms (not 0).
  static TMGOrginalTextForm* ShowForHintText(TMarluxGridCell* ACell, int Timeout, QWidget* Parent = nullptr);
  void ShowAtCell() override;
  QLabel* lblTitle = nullptr;
  QLabel* lblText = nullptr;
  QLabel* lblTitle2 = nullptr;
  QLabel* lblText2 = nullptr;
  QLabel* img1 = nullptr;
  QLabel* img2 = nullptr;
  QToolButton* btnTool1 = nullptr;
  QFrame* pnlHint = nullptr;
  QFrame* pnlHint2 = nullptr;
  QTimer tmrClose;

 private:
  void btnTool1Click();
};

}  // namespace quenda
