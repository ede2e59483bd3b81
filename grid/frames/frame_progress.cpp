// The host frame's progress bars, cancel button with its busy indicator and error buttons.
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "grid/control/change_flags.h"
#include "grid/control/forms/icons.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_colors.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/parent_frame.h"

namespace quenda {

// ---- busy indicator ------------------------------------------------------------------------------------

TMGActivityIndicator::TMGActivityIndicator(QWidget* Parent) : QWidget(Parent), timer_(new QTimer(this)) {
  setFixedSize(24, 24);
  connect(timer_, &QTimer::timeout, this, [this] {
    // Twelve steps make one turn; with the FrameDelay of 40 that InitCancelProgressBtn sets, a
    // turn takes 480 ms.
    step_ = (step_ + 1) % 12;
    update();
  });
}

// FrameDelay is read only here, so it has to be set before the indicator is started.
void TMGActivityIndicator::SetAnimate(bool Value) {
  if (Value)
    timer_->start(FrameDelay);
  else
    timer_->stop();
}

bool TMGActivityIndicator::Animate() const { return timer_->isActive(); }

void TMGActivityIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
  for (int i = 0; i < 12; ++i) {
    QColor c = Color;
    // Opacity runs from 1/12 to 1 around the ring. With step_ at 3, arc 2 gives (2 + 12 - 3) % 12
    // + 1 = 12 and is opaque, while arc 3 gives 1 and is the faintest. Adding 12 keeps the
    // remainder from going negative.
    c.setAlphaF(((i + 12 - step_) % 12 + 1) / 12.0);
    p.setPen(QPen(c, 3));
    // drawArc counts in sixteenths of a degree and negative angles run clockwise: arcs start 30
    // degrees apart and span 20.
    p.drawArc(ring, -i * 30 * 16, -20 * 16);
  }
}

// ---- second progress bar -----------------------------------------------------------------------------

void TMGParentFrame::Init2Progress(int TotalParts) {
  // At least 1, because QProgressBar shows a range of 0 to 0 as a busy bar.
  SecProgress->setRange(0, std::max(1, TotalParts));
  SecProgress->setValue(0);
  pnlSecProgress->show();
  pnlStatus->repaint();
}

void TMGParentFrame::Inc2Progress() {
  // Once the bar has closed, further steps do nothing. After Init2Progress(3) the third call
  // reaches the maximum and closes it.
  if (pnlSecProgress->isHidden()) return;
  SecProgress->setValue(SecProgress->value() + 1);
  if (SecProgress->value() >= SecProgress->maximum()) Close2Progress();
}

void TMGParentFrame::Close2Progress() {
  SecProgress->setValue(0);
  pnlSecProgress->hide();
}

// The navigation controls and the bar take turns. A count of 0 or a value equal to the count means
// no progress is running: (10, 3) shows the bar, (10, 10) brings the navigation back.
void TMGParentFrame::FillProgress(int ProgressCount, int ProgressValue) {
  const bool navigation = ProgressCount == 0 || ProgressCount == ProgressValue;
  pnlMoveBtns->setVisible(navigation);
  pnlHorzControls->setVisible(navigation);
  pnlProgress->setVisible(!navigation);
  if (ProgressValue == 1 || ProgressValue == ProgressCount)
    if (TMarluxStringGrid* g = ViewGrid()) g->RepaintOverlayParentForm();
  // isHidden tells the panel's own state, so the bar is filled even while the frame itself is not
  // on screen.
  if (!pnlProgress->isHidden()) {
    Progress->setRange(0, std::max(1, ProgressCount));
    Progress->setValue(ProgressValue);
  }
}

// ---- cancel button -------------------------------------------------------------------------------------

void TMGParentFrame::InitCancelProgressBtn() {
  TMarluxStringGrid* view = ViewGrid();
  // The button is offered only while the grid has a connected thread to stop and its overlay is
  // up.
  if (!DataGrid || DataGrid->ConnectedThread().empty() || !view || !view->OverlayParentForm()) return;
  // Made on first use and kept for later runs; its colour is picked from FixedColor at that
  // moment.
  if (!indictor_) {
    indictor_ = new TMGActivityIndicator(pnlIndector);
    indictor_->move(1, 3);
    indictor_->setCursor(Qt::PointingHandCursor);
    indictor_->FrameDelay = 40;
    indictor_->Color = IsLightColor(DataGrid->FixedColor) ? Qt::black : Qt::white;
  }
  view->SetShowPleaseWaitOverlay(false);
  btnCancelProgress->setText(QString::fromStdString(TMGGlobalProcs::TranslateLang(7507, "") + " " +
                                                    TMGGlobalProcs::TranslateLang(8578, "")));
  // CancelProgressClick leaves the button disabled, so each run has to enable it again.
  btnCancelProgress->setEnabled(true);
  indictor_->SetAnimate(true);
  PlaceCancelButton();
  btnCancelProgress->raise();
  btnCancelProgress->show();
  // repaint draws at once instead of waiting for the event loop, which may be busy for the length
  // of the load.
  btnCancelProgress->repaint();
  pnlIndector->raise();
  pnlIndector->show();
  indictor_->show();
  pnlIndector->repaint();
}

void TMGParentFrame::PlaceCancelButton() {
  btnCancelProgress->resize(230, std::max(btnCancelProgress->sizeHint().height(), 30));
  // Centred by halves: in a panel 800 wide the 230 wide button starts at 400 - 115 = 285.
  btnCancelProgress->move(pnlGrid->width() / 2 - btnCancelProgress->width() / 2,
                          pnlGrid->height() / 2 - btnCancelProgress->height() / 2);
}

void TMGParentFrame::HideCancelProgressBtn() {
  btnCancelProgress->hide();
  pnlIndector->hide();
  if (indictor_) indictor_->SetAnimate(false);
}

void TMGParentFrame::CancelProgressClick() {
  if (!DataGrid || DataGrid->ConnectedThread().empty()) return;
  // Disabled before the thread is stopped, so that a second click cannot ask for it again.
  btnCancelProgress->setEnabled(false);
  DataGrid->DoKillConnectedThread();
  // A grid still in an update keeps its overlay here.
  if (!DataGrid->IsUpdateing())
    if (TMarluxStringGrid* view = ViewGrid()) {
      view->SetShowPleaseWaitOverlay(false);
      view->SetOverlayParentForm(false);
    }
  HideCancelProgressBtn();
}

std::vector<QWidget*> TMGParentFrame::OverlayHoles() const {
  // The two progress panels are listed even when hidden; the cancel button only while it can be
  // seen.
  std::vector<QWidget*> holes{pnlProgress, pnlSecProgress};
  if (btnCancelProgress->isVisible()) holes.push_back(btnCancelProgress);
  return holes;
}

// ---- error buttons ---------------------------------------------------------------------------------------

void TMGParentFrame::TErrorBtn::UpdateBtnHint() {
  if (!CellObj || !ErrorCodeObj) return;
  // Counts data rows from 1: with the first data row at 2, a cell in row 5 gives 4.
  const int row = CellObj->Row() - CellObj->Grid().FirstDataRow() + 1;
  setToolTip(QString::fromStdString(ErrorCodeObj->Title + " - (" + std::to_string(row) + ")"));
}

void TMGParentFrame::TErrorBtn::enterEvent(QEnterEvent* Event) {
  UpdateBtnHint();  // rows move: the number is taken when the mouse comes
  QToolButton::enterEvent(Event);
}

// Deleting a button also takes it out of ParentControl, its Qt parent, so it is not deleted there
// a second time.
TMGParentFrame::TErrorBtnList::~TErrorBtnList() {
  for (TErrorBtn* b : items_) delete b;
}

TMGParentFrame::TErrorBtn* TMGParentFrame::TErrorBtnList::GetBtn(TMarluxGridCell* CellObj, int ErrorCode) const {
  for (TErrorBtn* b : items_)
    if (b->CellObj == CellObj && b->ErrorCode == ErrorCode) return b;
  return nullptr;
}

void TMGParentFrame::TErrorBtnList::AddErrorBtn(TMarluxGridCell* CellObj, TMarluxGridErrorCode* ErrorCodeObj) {
  // A cell has at most one button per error code; a repeated report of the same error changes
  // nothing.
  if (!ErrorCodeObj || GetBtn(CellObj, ErrorCodeObj->Code)) return;
  auto* btn = new TErrorBtn();
  btn->CellObj = CellObj;
  btn->ErrorCode = ErrorCodeObj->Code;
  btn->ErrorCodeObj = ErrorCodeObj;
  QObject::connect(btn, &QToolButton::clicked, btn, [this, btn] { BtnClick(btn); });
  btn->UpdateBtnHint();
  btn->setParent(ParentControl);
  btn->setFixedSize(20, 17);
  // Each new button lands after the ones before: from the right edge in a right-to-left bar.
  ParentControl->layout()->addWidget(btn);
  if (const QImage* png = MarluxResource().GetPNG(ErrorCodeObj->Icon, size16)) btn->setIcon(QPixmap::fromImage(*png));
  items_.push_back(btn);
  ShowParent();
}

void TMGParentFrame::TErrorBtnList::DelErrorBtn(TMarluxGridCell* CellObj, TMarluxGridErrorCode* ErrorCodeObj) {
  if (!ErrorCodeObj) return;
  if (TErrorBtn* b = GetBtn(CellObj, ErrorCodeObj->Code)) {
    std::erase(items_, b);
    b->hide();
    b->deleteLater();  // it may be the button being clicked
    ShowParent();
  }
}

void TMGParentFrame::TErrorBtnList::ShowParent() {
  // The bar shows only while it holds a button, so this must follow each change to items_.
  if (ParentControl) ParentControl->setVisible(!items_.empty());
}

void TMGParentFrame::TErrorBtnList::BtnClick(TErrorBtn* Btn) {
  TMarluxGridCell* cell = Btn->CellObj;
  if (!cell) return;
  TMarluxStringGrid& grid = cell->Grid();
  grid.FocusCell(cell->Col(), cell->Row());
  TMarluxGridErrorCode* code = Btn->ErrorCodeObj;
  // The handler may already have removed the error. DelErrorBtn puts the deletion off with
  // deleteLater, so Btn can still be read on the next line.
  if (code && code->OnClick) code->OnClick(grid, cell, *code);
  if (code && code->ClearOnClick) cell->RemoveErrorCode(Btn->ErrorCode);
}

}  // namespace quenda
