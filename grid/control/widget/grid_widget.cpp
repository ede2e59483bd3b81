#include "grid/control/widget/grid_widget.h"



#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cctype>
#include <QTabWidget>
#include <map>
#include <mutex>
#include <optional>

#include <QBitmap>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

#include <QPixmap>
#include <QStyle>
#include <QPalette>

#include "grid/control/forms/icons.h"
#include "grid/control/forms/inplace_editor.h"
#include "grid/control/forms/message_dialog.h"
#include "grid/control/forms/parent_frame.h"
#include "grid/control/forms/popup_forms.h"
#include "grid/control/forms/value_edits.h"
#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_extension.h"
#include "grid/control/grid_startup.h"
#include "grid/control/popups.h"
#include "grid/control/paint/qimage_canvas.h"
#include "grid/control/paint/qt_clipboard.h"

namespace quenda {

namespace detail_grid_widget {

// An event filter that asks a function.
class TEventHook : public QObject {
 public:
  TEventHook(QObject* Parent, std::function<bool(QObject*, QEvent*)> Filter)
      : QObject(Parent), filter_(std::move(Filter)) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override { return filter_(Watched, Event); }

 private:
  std::function<bool(QObject*, QEvent*)> filter_;
};

// Grids on screen paint by the application's visual style: its name and the colours of its
// palette's buttons and texts (Qt's palette has no colour of a hovered or disabled button; those
// keep the style's defaults). A style a host described before stands.
void DescribeApplicationStyle() {
  TGridVisualStyle& style = GridVisualStyle();
  if (style.Active) return;
  const QPalette palette = QApplication::palette();
  const auto colour = [&](QPalette::ColorRole role) {
    const QColor c = palette.color(QPalette::Active, role);
    return RGBColor(static_cast<uint32_t>(c.rgb()) & 0xFFFFFF);
  };
  style.Active = true;
  style.Name = QApplication::style()->name().toStdString();
  style.NormalButton = colour(QPalette::Button);
  style.NormalButtonText = colour(QPalette::ButtonText);
  style.NormalEditText = colour(QPalette::Text);
}

}  // namespace detail_grid_widget

TMarluxGridWidget::TMarluxGridWidget(TMarluxStringGrid& Grid, QWidget* Parent)
    : QAbstractScrollArea(Parent), grid_(&Grid) {
  static std::once_flag reader;
  std::call_once(reader, [] {
    RegisterQtPictureReader();
    RegisterGridIcons();
    RegisterGridLocaleNames();
    detail_grid_widget::DescribeApplicationStyle();
  });
  if (!GridClipboardPlatform()) InstallQtGridClipboard();  // copy and paste reach the system clipboard
  InstallQtGridMessageDialog();  // the grid's questions are asked, not answered by default
  InstallMenuDirection();
  grid_->View = this;
  grid_->HasParentFrame = true;
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  SyncScrollBars();
  FindParentForm();
  auto_scroll_timer_.setInterval(50);
  connect(&auto_scroll_timer_, &QTimer::timeout, this, [this] {
    if (exMarluxStringGrid1* ext = Ext()) ext->AutoScrollTick();
  });
  caption_timer_.setInterval(500);
  connect(&caption_timer_, &QTimer::timeout, this, [this] {
    exMarluxStringGrid1* ext = Ext();
    if (ext && ext->CaptionChanging())
      ext->CaptionTick();
    else
      caption_timer_.stop();
  });
  tab_guard_ = new detail_grid_widget::TEventHook(
      this, [this](QObject* Watched, QEvent* Event) { return SwallowsDialogTab(Watched, Event); });
  QCoreApplication::instance()->installEventFilter(tab_guard_);
  if (exMarluxStringGrid1* ext = Ext()) {
    ext->Host.GetFormCaption = [this] { return window()->windowTitle().toStdString(); };
    ext->Host.SetFormCaption = [this](const std::string& c) { window()->setWindowTitle(QString::fromStdString(c)); };
    // The work may begin off the main thread: the timer starts on the widget's.
    ext->Host.CaptionStarted = [this] { QMetaObject::invokeMethod(this, [this] { caption_timer_.start(); }); };
    ext->Host.ShowOrginalText = [this](TMarluxGridCell* cell) {
      auto* form = TMGOrginalTextForm::ShowForOrginalText(cell, this);
      form->CellScreenRect = [this, cell] { return CellScreenRect(cell->Col(), cell->Row()); };
      form->ShowAtCell();
      orginal_form_ = form;
    };
    ext->Host.ShowHintText = [this](TMarluxGridCell* cell, int timeout) {
      auto* form = TMGOrginalTextForm::ShowForHintText(cell, timeout, this);
      form->CellScreenRect = [this, cell] { return CellScreenRect(cell->Col(), cell->Row()); };
      form->ShowAtCell();
      if (timeout == 0) hint_form_ = form;
    };
    ext->Host.CloseOrginalText = [this] { delete orginal_form_.data(); };
    ext->Host.CloseHintText = [this] { delete hint_form_.data(); };
  }
}

TMarluxGridWidget::~TMarluxGridWidget() {
  delete tab_guard_;  // it asks this widget about every key of the program
  if (grid_->View == this) grid_->View = nullptr;
  if (grid_->ParentForm) grid_->ParentForm->Handle = nullptr;  // its window goes with the widget
  // The grid may outlive its widget: nothing of the grid's may call back into it.
  if (exMarluxStringGrid1* ext = Ext()) {
    TGridExtensionHost& host = ext->Host;
    host.GetFormCaption = nullptr;
    host.SetFormCaption = nullptr;
    host.CaptionStarted = nullptr;
    host.ShowOrginalText = nullptr;
    host.ShowHintText = nullptr;
    host.CloseOrginalText = host.CloseHintText = nullptr;
  }
}

exMarluxStringGrid1* TMarluxGridWidget::Ext() const { return dynamic_cast<exMarluxStringGrid1*>(&grid_->EGrid()); }

void TMarluxGridWidget::GridDestroyed() {
  // A form's members may go in either order: the widget goes on with an empty grid of its own,
  // and what worked on the grid's cells and menus goes now.
  auto_scroll_timer_.stop();
  caption_timer_.stop();
  orphan_ = std::make_unique<TMarluxStringGrid>();
  grid_ = orphan_.get();
  grid_->View = this;
  delete std::exchange(editor_, nullptr);
  delete popup_.data();
  delete orginal_form_.data();
  delete hint_form_.data();
  viewport()->update();
}

QImage TMarluxGridWidget::RenderToImage() {
  grid_->ClientWidth = viewport()->width();
  grid_->ClientHeight = viewport()->height();
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TQImageCanvas canvas(image);
    grid_->Paint(canvas);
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
  grid_->ClientWidth = viewport()->width();
  grid_->ClientHeight = viewport()->height();
  grid_->ColWidthsChanged();  // keeps the columns fitted to the width when that is on
  SyncScrollBars();
  UpdateEditor();
  if (OnViewportResized) OnViewportResized();
}

void TMarluxGridWidget::SyncScrollBars() {
  // The widget reads as its grid does: in a right-to-left grid the vertical bar stands at the
  // left and the horizontal one starts at the right.
  const Qt::LayoutDirection direction = grid_->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
  if (layoutDirection() != direction) setLayoutDirection(direction);
  // No bar while every row fits.
  int scrolled_rows = grid_->ClientHeight > 0 ? grid_->MaxTopRow() - grid_->FixedRows() + 1
                                             : std::max(0, grid_->RowCount() - grid_->FixedRows());
  verticalScrollBar()->setRange(0, std::max(0, scrolled_rows - 1));
  verticalScrollBar()->setPageStep(std::max(1, grid_->VisibleRowCount()));
  verticalScrollBar()->setValue(std::max(0, grid_->TopRow - grid_->FixedRows()));
  // No horizontal bar while every column fits.
  int scrolled_cols = grid_->ClientWidth > 0 ? grid_->MaxLeftCol() - grid_->FixedCols() + 1
                                            : std::max(0, grid_->ColCount() - grid_->FixedCols());
  horizontalScrollBar()->setRange(0, std::max(0, scrolled_cols - 1));
  horizontalScrollBar()->setPageStep(std::max(1, grid_->VisibleColCount()));
  horizontalScrollBar()->setValue(std::max(0, grid_->LeftCol - grid_->FixedCols()));
}

void TMarluxGridWidget::scrollContentsBy(int, int) {
  grid_->TopRow = grid_->FixedRows() + verticalScrollBar()->value();
  grid_->LeftCol = grid_->FixedCols() + horizontalScrollBar()->value();
  grid_->TopLeftChanged();  // sticky columns join the row numbers
  viewport()->update();
}

// A cell's area of the viewport with the grid lines after it; empty while it is out of view.
QRect TMarluxGridWidget::CellArea(int ACol, int ARow) const {
  TRect r = grid_->CellRect(ACol, ARow);
  return r.Width() > 0 && r.Height() > 0 ? QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1) : QRect();
}

void TMarluxGridWidget::InvalidateCell(int ACol, int ARow) {
  if (QRect area = CellArea(ACol, ARow); !area.isEmpty()) viewport()->update(area);
}

void TMarluxGridWidget::RedrawCell(int ACol, int ARow) {
  // An open update paints no cell: the cell keeps what it shows until the update ends.
  if (grid_->IsUpdateing()) return;
  if (QRect area = CellArea(ACol, ARow); !area.isEmpty()) viewport()->repaint(area);
}

void TMarluxGridWidget::InvalidateRow(int ARow) {
  TRect r = grid_->CellRect(grid_->FixedCols(), ARow);
  if (r.Height() > 0)
    viewport()->update(QRect(0, r.Top, viewport()->width(), r.Height() + 1));
  else
    viewport()->update();
}

void TMarluxGridWidget::InvalidateGrid() { viewport()->update(); }

int TMarluxGridWidget::TextWidth(const TGridFont& Font, const std::string& Text) {
  return QFontMetrics(GridQFont(Font)).horizontalAdvance(QString::fromStdString(Text));
}

int TMarluxGridWidget::TextHeight(const TGridFont& Font, const std::string& Text, int WrapWidth) {
  return GridTextHeight(Font, Text, WrapWidth);
}

void TMarluxGridWidget::ScrollToCurrent() {
  int row = grid_->Row(), col = grid_->Col();
  if (EditorMode() && (editor_col_ != col || editor_row_ != row)) HideEditor();  // the cell was left
  if (row >= grid_->FixedRows()) {
    if (row < grid_->TopRow) grid_->TopRow = row;
    while (grid_->TopRow < row && row >= grid_->TopRow + grid_->VisibleRowCount()) ++grid_->TopRow;
  }
  if (col >= grid_->FixedCols()) {
    if (col < grid_->LeftCol) grid_->LeftCol = col;
    while (grid_->LeftCol < col && col >= grid_->LeftCol + grid_->VisibleColCount()) ++grid_->LeftCol;
  }
  SyncScrollBars();
  viewport()->update();
}

void TMarluxGridWidget::ProcessMessages() { QApplication::processEvents(); }

void TMarluxGridWidget::MoveTo(int ACol, int ARow) {
  if (grid_->FocusCell(ACol, ARow)) ScrollToCurrent();
}

namespace detail_grid_widget {

uint16_t ToVirtualKey(const QKeyEvent* e) {
  bool keypad = e->modifiers() & Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_F2: return VK_F2;
    case Qt::Key_Plus: return keypad ? VK_ADD : 0;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0;
    default: break;
  }
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return static_cast<uint16_t>('A' + (e->key() - Qt::Key_A));
  return 0;
}

TShiftState ToShift(Qt::KeyboardModifiers m, Qt::MouseButtons buttons = Qt::NoButton) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TMouseButton ToButton(Qt::MouseButton b) { return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft; }

// The fill-series cursor: two overlapping black squares on 12 x 12 pixels, hot spot in its
// middle.
QCursor SerializerCursor() {
  QPixmap pix(12, 12);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.fillRect(0, 5, 7, 7, Qt::black);
  p.fillRect(5, 0, 7, 7, Qt::black);
  return QCursor(pix, 6, 6);
}

// The toolkit's cursor for one of the standard cursor numbers; none for the default.
std::optional<Qt::CursorShape> CursorShape(int Cursor) {
  static const std::map<int, Qt::CursorShape> shapes = {
      {crArrow, Qt::ArrowCursor},        {crCross, Qt::CrossCursor},         {crIBeam, Qt::IBeamCursor},
      {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},      {crSizeNWSE, Qt::SizeFDiagCursor},
      {crSizeWE, Qt::SizeHorCursor},     {crUpArrow, Qt::UpArrowCursor},     {crHourGlass, Qt::WaitCursor},
      {crDrag, Qt::DragCopyCursor},      {crNoDrop, Qt::ForbiddenCursor},    {crHSplit, Qt::SplitHCursor},
      {crVSplit, Qt::SplitVCursor},      {crMultiDrag, Qt::DragCopyCursor},  {crSQLWait, Qt::WaitCursor},
      {crNo, Qt::ForbiddenCursor},       {crAppStart, Qt::BusyCursor},       {crHelp, Qt::WhatsThisCursor},
      {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor}};
  auto it = shapes.find(Cursor);
  return it == shapes.end() ? std::nullopt : std::optional(it->second);
}

// The grid's menu entries as actions of a Qt menu; an action runs its entry's click.
void FillMenu(QMenu* Menu, std::vector<std::unique_ptr<TGridMenuItem>>& Items) {
  for (auto& item : Items) {
    if (!item->Visible) continue;
    if (item->IsSeparator()) {
      Menu->addSeparator();
      continue;
    }
    const QString caption = QString::fromStdString(item->Caption).replace('&', "&&");
    if (!item->Items.empty()) {
      QMenu* sub = Menu->addMenu(caption);
      sub->setEnabled(item->Enabled);
      FillMenu(sub, item->Items);
      continue;
    }
    QAction* action = Menu->addAction(caption);
    action->setEnabled(item->Enabled);
    action->setCheckable(item->Checked || item->RadioItem);
    action->setChecked(item->Checked);
    TGridMenuItem* entry = item.get();
    QObject::connect(action, &QAction::triggered, Menu, [entry] {
      if (entry->OnClick) entry->OnClick(*entry);
    });
  }
}

}  // namespace detail_grid_widget

void TMarluxGridWidget::ShowPopup(TGridPopupMenu& Menu) {
  // The last menu stays until the next one opens: an entry's click may run a modal dialog, and a
  // menu freed by that dialog's event loop would still be emitting the click.
  if (popup_) popup_->deleteLater();
  auto* menu = new QMenu(this);
  menu->setObjectName("GridPopup");
  menu->setLayoutDirection(grid_->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  detail_grid_widget::FillMenu(menu, Menu.Items);
  if (menu->isEmpty()) {
    delete menu;
    return;
  }
  popup_ = menu;
  menu->popup(popup_at_.isNull() ? QCursor::pos() : popup_at_);
}

void TMarluxGridWidget::OpenColumnPopup(TMarluxGridCol* Col) {
  if (GridColumnPopupHook()) GridColumnPopupHook()(Col);
}

void TMarluxGridWidget::AutoSizeCol(TMarluxGridCol* Col, int MinWidth, int MaxWidth, bool Fast) {
  if (Col && &Col->Grid() == grid_) grid_->AutoSizeCol(Col->ColIndex(), MinWidth, MaxWidth, Fast);
  viewport()->update();
}

void TMarluxGridWidget::contextMenuEvent(QContextMenuEvent* Event) {
  QPoint at = Event->pos();
  if (Event->reason() != QContextMenuEvent::Mouse) {  // the menu key: at the current cell
    const TRect r = grid_->CellRect(grid_->Col(), grid_->Row());
    at = QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    grid_->MouseDownCol = grid_->Col();
    grid_->MouseDownRow = grid_->Row();
  }
  popup_at_ = viewport()->mapToGlobal(at);
  grid_->DoContextPopup(at.x(), at.y());
  popup_at_ = QPoint();
  Event->accept();
}

void TMarluxGridWidget::HandleKey(QKeyEvent* Event) {
  using namespace detail_grid_widget;
  int col = grid_->Col(), row = grid_->Row();
  uint16_t vk = ToVirtualKey(Event);
  TShiftState shift = ToShift(Event->modifiers());
  if (vk) grid_->KeyDown(vk, shift);
  char32_t ch = 0;
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
    ch = U'\r';
  else if (vk == VK_SPACE && (shift & ssCtrl))
    ch = U' ';  // Ctrl+Space picks the row where the grid selects rows on Ctrl
  else if (!Event->text().isEmpty() && vk != VK_BACK && !(shift & ssCtrl))
    ch = Event->text().at(0).unicode();
  bool consumed = ToVirtualKey(Event) != 0 && vk == 0 && ch != U'\r';
  if (ch && !consumed) {
    grid_->KeyPress(ch);
    if (ch >= U' ' && ch != 0x7F && !(shift & ssCtrl) && !EditorMode() && grid_->Options.Contains(goEditing)) {
      ShowEditor();
      if (!editor_->isReadOnly()) {
        editor_->setText(QString(QChar(static_cast<char16_t>(ch))));
        grid_->SetEditText(grid_->Col(), grid_->Row(), editor_->text().toStdString());
      }
    }
  }
  if (Event->key() == Qt::Key_Escape && EditorMode()) {
    editor_->RestoreContents();
    grid_->SetEditText(grid_->Col(), grid_->Row(), editor_->OrginalText);
    HideEditor();
  }
  if (Event->key() == Qt::Key_F2 && !EditorMode() && grid_->Options.Contains(goEditing)) ShowEditor();
  if (EditorMode() && (editor_col_ != grid_->Col() || editor_row_ != grid_->Row())) HideEditor();
  if (col != grid_->Col() || row != grid_->Row()) ScrollToCurrent();
  viewport()->update();
}

void TMarluxGridWidget::keyPressEvent(QKeyEvent* Event) { HandleKey(Event); }

void TMarluxGridWidget::keyReleaseEvent(QKeyEvent* Event) {
  uint16_t vk = detail_grid_widget::ToVirtualKey(Event);
  if (vk && !Event->isAutoRepeat()) grid_->KeyUp(vk, detail_grid_widget::ToShift(Event->modifiers()));
  viewport()->update();
}

void TMarluxGridWidget::mousePressEvent(QMouseEvent* Event) {
  QPoint p = Event->position().toPoint();
  int col = grid_->Col(), row = grid_->Row();
  if (EditorMode() && (grid_->MouseCoord(p.x(), p.y()).X != col || grid_->MouseCoord(p.x(), p.y()).Y != row))
    HideEditor();
  popup_at_ = Event->globalPosition().toPoint();  // a title's popup opens at the click
  grid_->MouseDown(detail_grid_widget::ToButton(Event->button()),
                  detail_grid_widget::ToShift(Event->modifiers(), Event->buttons()), p.x(), p.y());
  popup_at_ = QPoint();
  if (grid_->Col() != col || grid_->Row() != row) ScrollToCurrent();
  viewport()->update();
}

void TMarluxGridWidget::mouseReleaseEvent(QMouseEvent* Event) {
  QPoint p = Event->position().toPoint();
  grid_->MouseUp(detail_grid_widget::ToButton(Event->button()), detail_grid_widget::ToShift(Event->modifiers()), p.x(),
                p.y());
  viewport()->update();
}

void TMarluxGridWidget::mouseMoveEvent(QMouseEvent* Event) {
  QPoint p = Event->position().toPoint();
  grid_->MouseMove(detail_grid_widget::ToShift(Event->modifiers(), Event->buttons()), p.x(), p.y());
  if (exMarluxStringGrid1* ext = Ext(); ext && ext->AutoScrollEnabled())
    auto_scroll_timer_.start();
  else
    auto_scroll_timer_.stop();
}

void TMarluxGridWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
  QPoint p = Event->position().toPoint();
  TGridCoord c = grid_->MouseCoord(p.x(), p.y());
  grid_->MouseDownCol = c.X;
  grid_->MouseDownRow = c.Y;
  grid_->DblClick();
}

void TMarluxGridWidget::wheelEvent(QWheelEvent* Event) {
  bool down = Event->angleDelta().y() < 0;
  if (grid_->MouseWheel(down, detail_grid_widget::ToShift(Event->modifiers()))) {
    ScrollToCurrent();
    Event->accept();
  }
}

void TMarluxGridWidget::leaveEvent(QEvent* Event) {
  QAbstractScrollArea::leaveEvent(Event);
  grid_->DoMouseLeave();
}

namespace {

// A form of a class of its own goes by that class; a plain Qt widget used as a form goes by its
// object name, which the program gives it as its class.
std::string FormClassName(const QWidget& Form) {
  const std::string cls = Form.metaObject()->className();
  const bool qt_class = cls.size() > 1 && cls[0] == 'Q' && std::isupper(static_cast<unsigned char>(cls[1]));
  return qt_class && !Form.objectName().isEmpty() ? Form.objectName().toStdString() : cls;
}

}  // namespace

void TMarluxGridWidget::FindParentForm() {
  QWidget* form = window();
  if (form == this) return;
  TGridForm found;
  found.Name = FormClassName(*form);
  found.Tag = form->property("Tag").toInt();
  found.Caption = form->windowTitle().toStdString();
  found.Handle = form;
  grid_->SetFoundParentForm(found);
}

void TMarluxGridWidget::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::ParentChange) FindParentForm();
}

void TMarluxGridWidget::showEvent(QShowEvent* Event) {
  QAbstractScrollArea::showEvent(Event);
  FindParentForm();  // placed on its form through a parent of its own
  if (!grid_->ParentFrameClass.empty() && !grid_->ParentFrame)
    QMetaObject::invokeMethod(this, [this] { InitGridFrame(); }, Qt::QueuedConnection);
  WatchParentPageControl();
  // The form asks the grid before it closes (a running fill keeps it open until it ends).
  if (window() != this && watched_form_ != window()) {
    if (watched_form_) watched_form_->removeEventFilter(this);
    watched_form_ = window();
    window()->installEventFilter(this);
  }
}

void TMarluxGridWidget::WatchParentPageControl() {
  if (grid_->ParentPageControl) return;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
      // A page change shows or hides the veil of the grids on the pages.
      grid_->ParentPageControl = pages;
      GridsOnTabSheets().Add(grid_);
      connect(pages, &QTabWidget::currentChanged, this, [pages] { TMarluxStringGrid::DoParentPageChange(pages); });
      return;
    }
}

void TMarluxGridWidget::InitGridFrame() {
  if (grid_->ParentFrameClass.empty() || grid_->ParentFrame || grid_->IsUpdateing() || grid_->IsLoading ||
      window() == this)
    return;
  Tfram_Parent* frame = CreateFrameClass(grid_->ParentFrameClass, parentWidget());
  if (!frame) return;
  const bool had_focus = hasFocus(), hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
  const int col = grid_->Col(), row = grid_->Row();
  frame->hide();
  frame->SwapParent(this);  // shows the frame with the grid in it
  frame_ = frame;
  if (hidden) setVisible(false);  // a grid hidden by its host stays hidden, in a hidden frame
  grid_->FocusCell(col, row);
  if (had_focus) setFocus();
  if (grid_->OnAfterInitGridFrame) grid_->OnAfterInitGridFrame(*grid_);
}

void TMarluxGridWidget::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  grid_->DoEnter();
}

void TMarluxGridWidget::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  if (!EditorMode()) grid_->DoExit();
}

void TMarluxGridWidget::setVisible(bool Visible) {
  QAbstractScrollArea::setVisible(Visible);
  // The host frame shows and hides with its grid while it holds it: its bars never stand around
  // an empty page.
  if (frame_ && frame_->isAncestorOf(this)) frame_->setVisible(Visible);
}

bool TMarluxGridWidget::SwallowsDialogTab(QObject* Watched, QEvent* Event) const {
  if (Event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(Event);
  if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  // The focus stays where it is while the grid works: no control under the veil takes it.
  auto* target = qobject_cast<QWidget*>(Watched);
  return target && window() != this && target->window() == window() &&
         (grid_->IsUpdateing() || (overlay_ && overlay_->IsVisible()));
}

bool TMarluxGridWidget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == editor_ && Event->type() == QEvent::FocusOut) EditorFocusLeft(static_cast<QFocusEvent*>(Event));
  // A balloon stays by its cell: it goes when the form moves or changes its size; the veil
  // follows the form.
  if (Watched == watched_form_ && (Event->type() == QEvent::Move || Event->type() == QEvent::Resize)) {
    HideBalloon();
    if (overlay_) overlay_->UpdateOverlay();
  }
  if (Watched == watched_form_ &&
      (Event->type() == QEvent::WindowActivate || Event->type() == QEvent::WindowDeactivate))
    FormActivationChanged(Event->type() == QEvent::WindowActivate);
  if (Watched == watched_form_ && Event->type() == QEvent::Close && !grid_->CloseQueryHandler()) {
    Event->ignore();
    return true;
  }
  return QAbstractScrollArea::eventFilter(Watched, Event);
}

void TMarluxGridWidget::FormActivationChanged(bool Activated) {
  if (!Activated) {
    // Leaving for another program keeps the memory: only another form of ours counts.
    if (QWidget* now = QApplication::activeWindow()) last_active_form_ = now;
    return;
  }
  if (last_active_form_ != window()) {
    last_active_form_ = window();
    grid_->DoAfterSelectRow(grid_->Row(), true);
  }
  // Tool windows that follow the user's grid (the replace dialog) take this one.
  if (isVisible() && isEnabled()) grid_->NotifyClassSelectEvents(grid_->Col(), grid_->Row());
}

// ---- editor, hints, cursor -------------------------------------------------------------------------

bool TMarluxGridWidget::EditorMode() const { return editor_ && editor_->isVisible(); }

std::string TMarluxGridWidget::EditorText() const { return editor_ ? editor_->text().toStdString() : std::string(); }

void TMarluxGridWidget::RefreshEditorText() {
  if (!EditorMode() || editor_col_ != grid_->Col() || editor_row_ != grid_->Row()) return;
  const QString text = QString::fromStdString(grid_->GetEditText(editor_col_, editor_row_));
  if (editor_->text() != text) editor_->setText(text);
}

void TMarluxGridWidget::ShowEditor() {
  if (!grid_->Options.Contains(goEditing)) return;
  if (!editor_) {
    editor_ = new TMarluxInplaceEditList(*grid_, viewport());
    editor_->OnGridKey = [this](QKeyEvent* e) { HandleKey(e); };
    editor_->installEventFilter(this);
  }
  UpdateEditor();
  editor_col_ = grid_->Col();
  editor_row_ = grid_->Row();
  LoadEditor();
  editor_->show();
  editor_->setFocus();
  editor_->selectAll();
}

void TMarluxGridWidget::UpdateEditor() {
  if (!editor_) return;
  TRect r = grid_->CellRect(grid_->Col(), grid_->Row());
  editor_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void TMarluxGridWidget::LoadEditor() {
  editor_->UpdateContents();
  grid_->EditorOrginalText = editor_->OrginalText;  // what the cell held, for the advance input
}

void TMarluxGridWidget::InvalidateEditor() {
  if (!EditorMode()) return;
  UpdateEditor();
  LoadEditor();
}

void TMarluxGridWidget::HideEditor() { CloseEditor(true); }

void TMarluxGridWidget::CloseEditor(bool Refocus) {
  if (!EditorMode()) return;
  editor_->CloseUp(false);
  editor_->hide();
  if (Refocus) setFocus();
}

void TMarluxGridWidget::EditorFocusLeft(QFocusEvent* Event) {
  // A menu or another window taking the focus for a while is no leaving.
  if (!EditorMode() || Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason)
    return;
  QWidget* to = QApplication::focusWidget();
  QWidget* drop_down = editor_->ActiveControl();
  if (!to || to == this || isAncestorOf(to) || (drop_down && (to == drop_down || drop_down->isAncestorOf(to))))
    return;
  grid_->DoExit();  // with the editor still open, so that a typed number is read from it
  CloseEditor(false);
}

void TMarluxGridWidget::CloseParentForm() {
  if (window() != this) window()->close();
}

void TMarluxGridWidget::ShowHintWindow(bool Beside, const TRect& Rect, const std::string& Text, const TGridFont& Font) {
  QLabel*& hint = Beside ? hint_beside_ : hint_over_;
  if (!hint) {
    hint = new QLabel(this, Qt::ToolTip);
    hint->setAttribute(Qt::WA_ShowWithoutActivating);
    hint->setStyleSheet("QLabel { background: #ffffe1; border: 1px solid #767676; padding: 2px; }");
  }
  hint->setFont(GridQFont(Font));
  hint->setLayoutDirection(grid_->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  hint->setText(QString::fromStdString(Text));
  QPoint at = viewport()->mapToGlobal(QPoint(Rect.Left, Rect.Top));
  hint->setGeometry(at.x(), at.y(), std::max(Rect.Width(), 1), std::max(Rect.Height(), 1));
  hint->show();
}

void TMarluxGridWidget::HideHintWindows() {
  if (hint_over_) hint_over_->hide();
  if (hint_beside_) hint_beside_->hide();
}

void TMarluxGridWidget::ShowBalloon(const TPoint& At, const std::string& Text, int HideAfterMs) {
  if (Text.empty()) {
    HideBalloon();
    return;
  }
  if (!balloon_) {
    balloon_ = new QLabel(this, Qt::ToolTip);
    balloon_->setAttribute(Qt::WA_ShowWithoutActivating);
    balloon_->setStyleSheet("QLabel { background: #ffffe1; border: 1px solid #767676; border-radius: 4px; padding: 4px; }");
    balloon_timer_.setSingleShot(true);
    connect(&balloon_timer_, &QTimer::timeout, balloon_, &QWidget::hide);
  }
  balloon_->setLayoutDirection(grid_->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  balloon_->setText(QString::fromStdString(Text));
  balloon_->adjustSize();
  balloon_->move(viewport()->mapToGlobal(QPoint(At.X, At.Y)));
  balloon_->show();
  if (HideAfterMs > 0)
    balloon_timer_.start(HideAfterMs);
  else
    balloon_timer_.stop();
}

void TMarluxGridWidget::HideBalloon() {
  balloon_timer_.stop();
  if (balloon_) balloon_->hide();
}

TPoint TMarluxGridWidget::ClientToScreen(TPoint P) const {
  const QPoint at = viewport()->mapToGlobal(QPoint(P.X, P.Y));
  return {at.x(), at.y()};
}

QRect TMarluxGridWidget::CellScreenRect(int ACol, int ARow) const {
  const TRect r = grid_->CellRectScreen(ACol, ARow);
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

namespace {

// A captioned frame of the form as the grid's expressions read it; it reads empty once the
// frame is gone.
class TFrameInputBox : public TGridInputBox {
 public:
  explicit TFrameInputBox(TMarluxFrame* Frame) : frame_(Frame) {}
  const void* Identity() const override { return frame_.data(); }
  std::string Name() const override { return frame_ ? frame_->objectName().toStdString() : std::string(); }
  std::string TXTValue() override { return frame_ ? frame_->TXTValue() : std::string(); }
  void AddChangeTrigger(const void* Key, std::function<void()> Proc) override {
    if (frame_) frame_->AddChangeTrigger(Key, [Proc = std::move(Proc)](TMarluxFrame&) { Proc(); });
  }
  void RemoveChangeTrigger(const void* Key) override {
    if (frame_) frame_->RemoveChangeTrigger(Key);
  }

 private:
  QPointer<TMarluxFrame> frame_;
};

}  // namespace

std::shared_ptr<TGridInputBox> TMarluxGridWidget::FindParentFormBox(const std::string& Name) {
  QWidget* form = window();
  if (form == this || Name.empty()) return nullptr;
  auto* frame = form->findChild<TMarluxFrame*>(QString::fromStdString(Name));
  return frame ? std::make_shared<TFrameInputBox>(frame) : nullptr;
}

void TMarluxGridWidget::UpdateOverlayParentForm(bool Dimmed) {
  QWidget* form = window();
  bool shown = Dimmed && form != this && isVisibleTo(form);
  if (overlay_ && !shown) {
    delete overlay_;
    overlay_ = nullptr;
  } else if (shown) {
    if (!overlay_) overlay_ = new TMGOverlayFrame(form, this);
    overlay_->UpdateOverlay();
  }
}

void TMarluxGridWidget::SetCursor(int Cursor) {
  if (Cursor == crSerializer) {
    viewport()->setCursor(detail_grid_widget::SerializerCursor());
    return;
  }
  if (std::optional<Qt::CursorShape> shape = detail_grid_widget::CursorShape(Cursor))
    viewport()->setCursor(*shape);
  else
    viewport()->unsetCursor();
}

QRect GridCellScreenRect(TMarluxStringGrid& Grid, int ACol, int ARow) {
  auto* view = dynamic_cast<TMarluxGridWidget*>(Grid.View);
  return view && view->isVisible() ? view->CellScreenRect(ACol, ARow) : QRect();
}

}  // namespace quenda
