#include "grid/control/forms/popup_forms.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/cell_icons.h"
#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/grid_cell.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_popup_forms {

// The style draws a menu entry's text by the painter's direction, which is the application's:
// the entry takes its menu's direction instead.
class TMenuDirectionStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    if (Element != CE_MenuItem || !Painter || !Option) return QProxyStyle::drawControl(Element, Option, Painter, Widget);
    Painter->save();
    Painter->setLayoutDirection(Option->direction);
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
    Painter->restore();
  }
};

class TMenuDirectionFilter : public QObject {
 public:
  TMenuDirectionFilter(QObject* Parent, QStyle* Style) : QObject(Parent), style_(Style) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::Polish) return false;
    auto* menu = qobject_cast<QMenu*>(Watched);
    if (!menu || menu->style() == style_) return false;
    // A menu is a window of its own, which Qt gives the application's direction.
    if (QWidget* owner = menu->parentWidget(); owner && !menu->testAttribute(Qt::WA_SetLayoutDirection))
      menu->setLayoutDirection(owner->layoutDirection());
    menu->setStyle(style_);
    return false;
  }

 private:
  QStyle* style_;
};

}  // namespace detail_popup_forms

void InstallMenuDirection() {
  static QPointer<QObject> filter;  // one per application
  if (filter || !qApp) return;
  auto* style = new detail_popup_forms::TMenuDirectionStyle(QApplication::style()->name());
  style->setParent(qApp);
  filter = new detail_popup_forms::TMenuDirectionFilter(qApp, style);
  qApp->installEventFilter(filter);
}

QPoint DropdownPosition(const QRect& WorkArea, const QRect& Screen, const QSize& Size, QPoint Point, int TopPos,
                        bool RightToLeft) {
  int left = Point.x(), top = Point.y();
  if (top + Size.height() > WorkArea.bottom()) {
    top = TopPos - Size.height();
    if (top < 11) top = 10;
  }
  if (RightToLeft) {
    // Inside the work area, wherever it starts on the desktop.
    if (left + Size.width() > WorkArea.right() + 1)
      left = WorkArea.right() + 1 - Size.width();
    if (left < WorkArea.left()) left = WorkArea.left() + 2;
  } else {
    if (left + Size.width() > Screen.width()) left = Screen.width() - Size.width() - 2;
    if (left < 1) left = 1;
  }
  return {left, top};
}

QPoint FlowFormPosition(const QRect& Cell, const QSize& Size, int MonitorWidth, int WorkAreaHeight, bool RightToLeft) {
  int left, top;
  if (!RightToLeft) {
    left = Cell.right() + 1 + 4;
    top = Cell.top() - 4;
    if (left + Size.width() > MonitorWidth) {
      left = MonitorWidth - Size.width() - 4;
      if (Cell.left() < left) left = Cell.left();
      top = Cell.top() - Size.height() - 4;
    }
  } else {
    left = Cell.left() - Size.width() - 4;
    top = Cell.top() - 4;
    if (left < 0) {
      left = Cell.left();
      top = Cell.top() - Size.height() - 4;
    }
  }
  if (top + Size.height() > WorkAreaHeight) top = WorkAreaHeight - Size.height() - 2;
  return {left, top};
}

// ---- drop-down form -----------------------------------------------------------------------------------

TMarluxPopupForm::TMarluxPopupForm(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint), grip_(new QSizeGrip(this)) {}

void TMarluxPopupForm::PlaceGrip() {
  // The corner is the bottom-right one whatever the reading direction.
  grip_->setVisible(Resizable);
  grip_->resize(grip_->sizeHint());
  grip_->move(width() - grip_->width(), height() - grip_->height());
  grip_->raise();
}

void TMarluxPopupForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  PlaceGrip();
}

void TMarluxPopupForm::ShowDropdown(QWidget* OwnerForm, QPoint PopupPosition, int TopPos) {
  AllowCloseOnDeActive = true;
  popup_parent_ = OwnerForm;
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  QRect full = screen ? screen->geometry() : work;
  // Placed by the size it shows with: a window never sized yet takes its own on the first show.
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  bool rtl = OwnerForm ? OwnerForm->layoutDirection() == Qt::RightToLeft : layoutDirection() == Qt::RightToLeft;
  move(DropdownPosition(work, full, size(), PopupPosition, TopPos, rtl));
  PlaceGrip();
  show();
}

void TMarluxPopupForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {  // closes like a click outside
    AllowCloseOnDeActive = false;
    hide();
    DoCloseUp();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TMarluxPopupForm::DoCloseUp() {
  if (OnCloseUp) OnCloseUp(*this);
}

bool TMarluxPopupForm::event(QEvent* Event) {
  if (Event->type() == QEvent::WindowDeactivate && AllowCloseOnDeActive) {
    AllowCloseOnDeActive = false;
    QTimer::singleShot(0, this, [this] {
      hide();
      DoCloseUp();
    });
  }
  return QWidget::event(Event);
}

void TMarluxPopupForm::leaveEvent(QEvent* Event) {
  AllowCloseOnDeActive = true;
  QWidget::leaveEvent(Event);
}

// ---- floating form --------------------------------------------------------------------------------------

TMGFlowForm::TMGFlowForm(TMarluxStringGrid* AGrid, TMarluxGridCell* ACell, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint), Grid(AGrid), Cell(ACell) {
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void TMGFlowForm::ShowAtCell() {
  if (Grid) setLayoutDirection(Grid->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  if (CellScreenRect) {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    int monitor = screen ? screen->geometry().width() : 1920;
    int work_height = screen ? screen->availableGeometry().height() : 1080;
    move(FlowFormPosition(CellScreenRect(), size(), monitor, work_height, Grid && Grid->RightToLeft));
  }
  if (Grid) Grid->HideHints();
  show();
}

bool TMGFlowForm::event(QEvent* Event) {
  if (Event->type() == QEvent::WindowDeactivate) QTimer::singleShot(0, this, [this] { hide(); });
  if (Event->type() == QEvent::Hide && OnCloseEvent) OnCloseEvent(*this);
  return QWidget::event(Event);
}

// ---- original value and icon hints --------------------------------------------------------------------

TMGOrginalTextForm::TMGOrginalTextForm(TMarluxStringGrid* AGrid, TMarluxGridCell* ACell, QWidget* Parent)
    : TMGFlowForm(AGrid, ACell, Parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto panel = [&](QFrame*& frame, QLabel*& title, QLabel*& image, QLabel*& text) {
    frame = new QFrame(this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    image = new QLabel(frame);
    title = new QLabel(GridTerm(9977, "القيمة الاصلية :"), frame);
    text = new QLabel(frame);
    row->addWidget(image);
    row->addWidget(title);
    row->addWidget(text);
    layout->addWidget(frame);
  };
  panel(pnlHint, lblTitle, img1, lblText);
  btnTool1 = new QToolButton(pnlHint);
  SetButtonFace(btnTool1, "undo", GridTerm(2296, "استعادة"), 16);  // puts the original value back
  pnlHint->layout()->addWidget(btnTool1);
  QObject::connect(btnTool1, &QToolButton::clicked, this, [this] { btnTool1Click(); });
  panel(pnlHint2, lblTitle2, img2, lblText2);
  pnlHint2->hide();
  img1->hide();
  img2->hide();
  QObject::connect(&tmrClose, &QTimer::timeout, this, [this] { deleteLater(); });
}

TMGOrginalTextForm* TMGOrginalTextForm::ShowForOrginalText(TMarluxGridCell* ACell, QWidget* Parent) {
  auto* form = new TMGOrginalTextForm(&ACell->Grid(), ACell, Parent);
  std::string value = ACell->OrginalValueAsDisplay();
  form->lblText->setText(value.empty() ? "{" + GridTerm(9976, "فارغة") + "}" : QString::fromStdString(value));
  form->ShowAtCell();
  return form;
}

TMGOrginalTextForm* TMGOrginalTextForm::ShowForHintText(TMarluxGridCell* ACell, int Timeout, QWidget* Parent) {
  auto* form = new TMGOrginalTextForm(&ACell->Grid(), ACell, Parent);
  form->btnTool1->hide();
  form->lblText->hide();
  form->lblText2->hide();
  form->pnlHint->hide();
  int shown = 0;
  if (TMarluxGridCellIcons* icons = ACell->Icons())
    for (int i = 0; i < icons->Count() && shown < 2; ++i) {
      const TMarluxGridCellIcon& icon = (*icons)[i];
      if (icon.Hint.empty()) continue;
      QFrame* panel = shown == 0 ? form->pnlHint : form->pnlHint2;
      QLabel* title = shown == 0 ? form->lblTitle : form->lblTitle2;
      QLabel* image = shown == 0 ? form->img1 : form->img2;
      title->setText(QString::fromStdString(icon.Hint));
      if (const QImage* png = MarluxResource().GetPNG(icon.IconType, size24)) {
        image->setPixmap(QPixmap::fromImage(*png));
        image->show();
      }
      panel->show();
      ++shown;
    }
  form->ShowAtCell();
  if (Timeout != 0) {
    form->tmrClose.setInterval(Timeout);
    form->tmrClose.start();
  }
  return form;
}

void TMGOrginalTextForm::ShowAtCell() {
  if (Grid) {
    QFont f(QString::fromStdString(Grid->Font.Name));
    f.setPointSize(Grid->Font.Size);
    setFont(f);
    lblText->setFont(f);
    f.setBold(true);
    lblTitle->setFont(f);
  }
  setStyleSheet("background: white;");
  int height = 0, width = 0;
  auto text_width = [](QLabel* l) { return QFontMetrics(l->font()).horizontalAdvance(l->text()); };
  if (!pnlHint->isHidden()) {
    height += pnlHint->sizeHint().height();
    width = text_width(lblTitle) + (lblText->isHidden() ? 0 : text_width(lblText)) +
            (btnTool1->isHidden() ? 0 : btnTool1->sizeHint().width()) +
            (img1->isHidden() ? 0 : img1->sizeHint().width()) + 20;
  }
  if (!pnlHint2->isHidden()) {
    height += pnlHint2->sizeHint().height();
    TMarluxGridCellIcon* second = Cell && Cell->Icons() ? Cell->Icons()->GetIconByName("Cell_StaticIcon2") : nullptr;
    if (second && second->Status != isNone)
      width = std::max(width, (img2->isHidden() ? 0 : img2->sizeHint().width()) + 20 + text_width(lblTitle2) +
                                  (lblText2->isHidden() ? 0 : text_width(lblText2)));
  }
  resize(std::max(width, 40), std::max(height, 10));
  TMGFlowForm::ShowAtCell();
}

void TMGOrginalTextForm::btnTool1Click() {
  if (Cell) Cell->ResetCell();
  close();
}

}  // namespace quenda
