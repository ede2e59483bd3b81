#include "grid/control/forms/parent_frame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <map>

namespace quenda {

Tfram_Parent::Tfram_Parent(QWidget* Parent) : QFrame(Parent) { setLayoutDirection(Qt::RightToLeft); }

Tfram_Parent::~Tfram_Parent() {
  if (child_) RestoreParent();
}

void Tfram_Parent::SwapParent(QWidget* AChildControl) {
  if (AChildControl == child_ || !AChildControl) return;
  child_ = AChildControl;
  setLayoutDirection(AChildControl->layoutDirection());
  hold_parent_ = AChildControl->parentWidget();
  hold_bounds_ = AChildControl->geometry();
  setParent(hold_parent_);
  // The layout hands back the item that held the child: ours to free.
  if (hold_parent_ && hold_parent_->layout()) delete hold_parent_->layout()->replaceWidget(AChildControl, this);
  setGeometry(hold_bounds_);
  AttachChild();
  show();
}

void Tfram_Parent::AttachChild() {
  if (!layout()) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
  }
  layout()->addWidget(child_);
  child_->show();
}

void Tfram_Parent::RestoreParent() {
  if (!child_) return;
  QWidget* child = child_;
  child_ = nullptr;
  if (layout()) layout()->removeWidget(child);
  child->setParent(hold_parent_);
  if (hold_parent_ && hold_parent_->layout()) delete hold_parent_->layout()->replaceWidget(this, child);
  child->setGeometry(hold_bounds_);
  child->show();
  setParent(nullptr);
}

namespace {

// Where a widget stands in its parent's layout, so that it goes back to the same place with the
// same stretch and alignment.
struct TLayoutSlot {
  QLayout* layout = nullptr;
  int index = -1, stretch = 0, row = 0, column = 0, row_span = 1, column_span = 1;
  Qt::Alignment alignment;

  static TLayoutSlot Of(QWidget* Widget) {
    TLayoutSlot slot;
    QWidget* parent = Widget->parentWidget();
    slot.layout = parent ? parent->layout() : nullptr;
    if (!slot.layout) return slot;
    slot.index = slot.layout->indexOf(Widget);
    if (slot.index < 0) return slot;
    slot.alignment = slot.layout->itemAt(slot.index)->alignment();
    if (auto* box = qobject_cast<QBoxLayout*>(slot.layout)) slot.stretch = box->stretch(slot.index);
    if (auto* grid = qobject_cast<QGridLayout*>(slot.layout))
      grid->getItemPosition(slot.index, &slot.row, &slot.column, &slot.row_span, &slot.column_span);
    return slot;
  }
  void PutBack(QWidget* Widget) const {
    if (!layout) return;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && index >= 0)
      box->insertWidget(index, Widget, stretch, alignment);
    else if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && index >= 0)
      grid->addWidget(Widget, row, column, row_span, column_span, alignment);
    else
      layout->addWidget(Widget);
  }
};

}  // namespace

void Tfram_Parent::SetFullScreen(bool Value) {
  if (Value == full_screen_) return;
  full_screen_ = Value;
  if (!Value) {
    if (full_screen_form_) full_screen_form_->reject();
    return;
  }
  if (full_screen_form_) return;
  QWidget* parent = parentWidget();
  QRect bounds = geometry();
  const TLayoutSlot slot = TLayoutSlot::Of(this);
  QDialog form(nullptr, Qt::FramelessWindowHint);
  full_screen_form_ = &form;
  form.setLayoutDirection(child_ ? child_->layoutDirection() : layoutDirection());
  auto* l = new QVBoxLayout(&form);
  l->setContentsMargins(0, 0, 0, 0);
  if (parent && parent->layout()) parent->layout()->removeWidget(this);
  l->addWidget(this);
  form.setWindowState(Qt::WindowMaximized);
  form.exec();
  if (child_) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(child_, &out);
  }
  l->removeWidget(this);
  setParent(parent);
  slot.PutBack(this);
  setGeometry(bounds);
  show();
  full_screen_form_ = nullptr;
  full_screen_ = false;
}

namespace detail_parent_frame {
std::map<std::string, TFrameClassFactory>& FrameClasses() {
  static std::map<std::string, TFrameClassFactory> classes;
  return classes;
}
}  // namespace detail_parent_frame

void RegisterFrameClass(const std::string& ClassName, TFrameClassFactory Factory) {
  detail_parent_frame::FrameClasses()[ClassName] = std::move(Factory);
}

Tfram_Parent* CreateFrameClass(const std::string& ClassName, QWidget* AOwner) {
  auto& classes = detail_parent_frame::FrameClasses();
  auto it = classes.find(ClassName);
  return it == classes.end() || !it->second ? nullptr : it->second(AOwner);
}

// ---- busy overlay ------------------------------------------------------------------------------------

TMGOverlayFrame::TMGOverlayFrame(QWidget* AForm, QWidget* ACtrl) : QWidget(AForm), form_(AForm), ctrl_(ACtrl) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  // Only the veil shows the busy cursor: controls it leaves uncovered keep their own, which a grid
  // without a host frame would otherwise keep busy after the veil goes.
  setCursor(Qt::BusyCursor);
  hide();
  // A change of the display settings moves or resizes the form's client area: veil it again.
  for (QScreen* screen : QGuiApplication::screens()) {
    connect(screen, &QScreen::geometryChanged, this, [this] { UpdateOverlay(); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { UpdateOverlay(); });
  }
}

void TMGOverlayFrame::UpdateOverlay() {
  if (!ctrl_ || !ctrl_->isVisibleTo(form_) || !ctrl_->isEnabled() || !form_->isVisible()) {
    hide();
    is_visible_ = false;
    return;
  }
  setGeometry(form_->rect());
  holes_ = QRegion();
  std::vector<QWidget*> uncovered;
  for (QWidget* w = ctrl_->parentWidget(); w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<Tfram_Parent*>(w)) {
      uncovered = frame->OverlayHoles();
      break;
    }
  if (uncovered.empty()) uncovered.push_back(ctrl_);
  for (QWidget* w : uncovered)
    if (w && w->isVisibleTo(form_)) holes_ += QRect(w->mapTo(form_, QPoint(0, 0)), w->size());
  setMask(QRegion(rect()).subtracted(holes_));
  if (is_visible_) {
    update();
  } else {
    show();
    raise();
  }
  is_visible_ = true;
}

void TMGOverlayFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor sky(0x87, 0xCE, 0xEB, 128);  // sky blue at half opacity
  p.fillRect(rect(), sky);
}

}  // namespace quenda
