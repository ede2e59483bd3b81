#include "grid/control/forms/inplace_editor.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <utility>

#include "common/text_util.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_strings.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_inplace_editor {

constexpr char16_t kGroupSeparator = 29;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> SplitTrimmed(const std::string& text) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t hit; (hit = text.find(',', at)) != std::string::npos; at = hit + 1)
    parts.emplace_back(TrimView(std::string_view(text).substr(at, hit - at)));
  parts.emplace_back(TrimView(std::string_view(text).substr(at)));
  return parts;
}

}  // namespace detail_inplace_editor

bool IsLatinText(const std::string& Text) {
  bool letter = false;
  for (unsigned char c : Text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      letter = true;
      continue;
    }
    bool allowed = (c >= ' ' && c <= '+') || c == '-' || (c >= '0' && c <= '9') || c == '_';
    if (!allowed) return false;
  }
  return letter;
}

std::map<std::string, TGridCustomEditorFactory>& GridCustomEditorClasses() {
  static std::map<std::string, TGridCustomEditorFactory> classes;
  return classes;
}

// ---- drop-down lists -------------------------------------------------------------------------------

TPopupListbox::TPopupListbox(TMarluxInplaceEditor* Editor)
    : QListWidget(nullptr), Now([] { return QDateTime::currentMSecsSinceEpoch(); }), editor_(Editor) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::NoFocus);
  setLayoutDirection(Editor->layoutDirection());
}

void TPopupListbox::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Escape) {
    search_text_.clear();
    if (Event->key() == Qt::Key_Escape) editor_->CloseUp(false);
    return;
  }
  QString text = Event->text();
  if (text.isEmpty() || text[0] < QChar(' ')) {
    QListWidget::keyPressEvent(Event);
    return;
  }
  qint64 now = Now();
  if (now - search_tick_ > 2000) search_text_.clear();
  search_tick_ = now;
  if (search_text_.size() < 32) search_text_ += detail_inplace_editor::S(text);
  std::string wanted = detail_inplace_editor::LowerAscii(search_text_);
  for (int i = 0; i < count(); ++i)
    if (detail_inplace_editor::LowerAscii(detail_inplace_editor::S(item(i)->text())).rfind(wanted, 0) == 0) {
      setCurrentRow(i);
      break;
    }
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* Event) {
  QListWidget::mouseReleaseEvent(Event);
  editor_->CloseUp(rect().contains(Event->position().toPoint()));
}

TCheckListMenuCaptions& CheckListMenuCaptions() {
  static TCheckListMenuCaptions captions;
  return captions;
}

TPopupCheckListbox::TPopupCheckListbox(TMarluxInplaceEditor* Editor) : QListWidget(nullptr) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::NoFocus);
  setLayoutDirection(Editor->layoutDirection());
  connect(this, &QListWidget::itemChanged, this, [Editor](QListWidgetItem*) { Editor->CheckListChanged(); });
  setContextMenuPolicy(Qt::ActionsContextMenu);
  const TCheckListMenuCaptions& captions = CheckListMenuCaptions();
  const auto add = [this](const std::string& caption, Qt::CheckState (*state)(Qt::CheckState)) {
    auto* action = new QAction(QString::fromStdString(caption), this);
    connect(action, &QAction::triggered, this, [this, state] {
      for (int i = 0; i < count(); ++i) item(i)->setCheckState(state(item(i)->checkState()));
    });
    addAction(action);
  };
  add(captions.SelectAll, [](Qt::CheckState) { return Qt::Checked; });
  add(captions.DeselectAll, [](Qt::CheckState) { return Qt::Unchecked; });
  add(captions.InvertAll, [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

std::string TPopupCheckListbox::CheckedText() const {
  std::string out;
  for (int i = 0; i < count(); ++i)
    if (item(i)->checkState() == Qt::Checked) {
      if (!out.empty()) out += ",";
      out += detail_inplace_editor::S(item(i)->text());
    }
  return out;
}

// ---- custom editors --------------------------------------------------------------------------------

TMarluxGridCustomEditor::TMarluxGridCustomEditor(QWidget* Parent) : QWidget(Parent) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void TMarluxGridCustomEditor::Changed() {
  if (OwnerEditor) OwnerEditor->UpdateContents();
}

void TMarluxGridEditor::SetCell(TMarluxGridCell* Value) {
  cell_ = Value;
  if (Value) {
    grid_ = &Value->Grid();
    col_ = Value->ColObj();
  }
}

void TMarluxGridEditor::DoUpdateContents() {
  TMarluxGridCustomEditor::DoUpdateContents();
  if (grid_ && grid_->OnUpdateCustomEditor) grid_->OnUpdateCustomEditor(*grid_, static_cast<void*>(this), cell_);
}

void TMarluxGridEditor::Changing() {
  update_open_ = grid_ && !(col_ && col_->DataType() == dtTime);
  if (update_open_) grid_->BeginUpdate(true);
}

void TMarluxGridEditor::Changed() {
  TMarluxGridCustomEditor::Changed();
  if (update_open_) {
    update_open_ = false;
    grid_->EndUpdate(false);
  }
}

void TMarluxGridEditor::CloseUp() {
  hide();
  if (grid_ && grid_->View) grid_->View->HideEditor();
}

// ---- the editor ------------------------------------------------------------------------------------

TMarluxInplaceEditor::TMarluxInplaceEditor(TMarluxStringGrid& Grid, QWidget* Parent)
    : QLineEdit(Parent), ButtonWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)), grid_(Grid) {
  setFrame(false);
  setMouseTracking(true);  // the cursor follows the button
  if (Grid.RightToLeft) setLayoutDirection(Qt::RightToLeft);
}

TMarluxInplaceEditor::~TMarluxInplaceEditor() = default;

TPopupListbox* TMarluxInplaceEditor::PickList() {
  if (!pick_list_) pick_list_ = std::make_unique<TPopupListbox>(this);
  return pick_list_.get();
}

TPopupCheckListbox* TMarluxInplaceEditor::CheckList() {
  if (!check_list_) check_list_ = std::make_unique<TPopupCheckListbox>(this);
  return check_list_.get();
}

void TMarluxInplaceEditor::UpdateContents() {
  active_ = nullptr;
  custom_ = nullptr;
  PickListLoaded = false;
  int col = grid_.Col(), row = grid_.Row();
  edit_style_ = grid_.GetInplaceEditStyle(col, row);
  if (edit_style_ == esPickList) active_ = PickList();
  if (edit_style_ == esMultiSelect) active_ = CheckList();
  if (edit_style_ == esCustomEditor) {
    TMarluxGridCol* c = grid_.GetColObject(col);
    auto cls = c ? GridCustomEditorClasses().find(c->CustomEditorClass) : GridCustomEditorClasses().end();
    if (cls != GridCustomEditorClasses().end()) {
      auto& form = custom_editors_[cls->first];
      if (!form) {
        form.reset(cls->second());
        form->OwnerEditor = this;
      }
      custom_ = form.get();
      active_ = custom_;
      if (auto* bound = dynamic_cast<TMarluxGridEditor*>(custom_)) bound->SetCell(grid_.GetCellObj(col, row));
      custom_->DoUpdateContents();
    }
  }
  // A read-only grid shows its texts in the editor but takes no typing; the drop-down styles
  // take their texts from their lists only.
  bool read_only =
      grid_.ReadOnly() || edit_style_ == esPickList || edit_style_ == esMultiSelect || edit_style_ == esEllipsis;
  setReadOnly(read_only);
  setText(detail_inplace_editor::Q(grid_.GetEditText(col, row)));
  OrginalText = detail_inplace_editor::S(text());
  UpdateMargins();
  update();
}

void TMarluxInplaceEditor::RestoreContents() { setText(detail_inplace_editor::Q(OrginalText)); }

QRect TMarluxInplaceEditor::ButtonRect() const {
  if (edit_style_ == esSimple) return {};
  bool rtl = grid_.RightToLeft;
  return rtl ? QRect(0, 0, ButtonWidth, height()) : QRect(width() - ButtonWidth, 0, ButtonWidth, height());
}

void TMarluxInplaceEditor::UpdateMargins() {
  int w = edit_style_ == esSimple ? 0 : ButtonWidth;
  if (grid_.RightToLeft)
    setTextMargins(w, 0, 0, 0);
  else
    setTextMargins(0, 0, w, 0);
}

void TMarluxInplaceEditor::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  UpdateMargins();
}

void TMarluxInplaceEditor::DoGetPickListItems() {
  if (PickListLoaded) return;
  std::vector<std::string> items;
  if (OnGetPickListitems) OnGetPickListitems(grid_.Col(), grid_.Row(), items);
  QListWidget* list = active_ == check_list_.get() ? static_cast<QListWidget*>(check_list_.get()) : pick_list_.get();
  if (!list) return;
  QSignalBlocker block(list);
  list->clear();
  for (const std::string& item : items) {
    auto* it = new QListWidgetItem(detail_inplace_editor::Q(item), list);
    if (list == check_list_.get()) {
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
    }
  }
  PickListLoaded = list->count() > 0;
}

void TMarluxInplaceEditor::DropDown() {
  if (list_visible_ || !active_) return;
  QPoint at = mapToGlobal(QPoint(0, 0));
  QWidget* control = active_;
  if (auto* list = dynamic_cast<QListWidget*>(active_)) {
    DoGetPickListItems();
    list->setFont(font());
    if (list == check_list_.get()) {
      QSignalBlocker block(list);
      std::vector<std::string> parts = detail_inplace_editor::SplitTrimmed(detail_inplace_editor::S(text()));
      for (int i = 0; i < list->count(); ++i) {
        std::string item(TrimView(detail_inplace_editor::S(list->item(i)->text())));
        bool checked = false;
        for (const std::string& p : parts) checked = checked || SameText(p, item);
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      }
    } else {
      list->setCurrentRow(-1);
      for (int i = 0; i < list->count() && !text().isEmpty(); ++i)
        if (list->item(i)->text() == text()) list->setCurrentRow(i);
    }
    int rows = DropDownRows <= 0 ? list->count() : std::min(list->count(), DropDownRows);
    int item_height = list->count() > 0 ? list->sizeHintForRow(0) : 0;
    int widest = width();
    for (int i = 0; i < list->count(); ++i) widest = std::max(widest, list->sizeHintForColumn(0) + 4);
    list->setFrameShape(QFrame::NoFrame);
    list->setFixedSize(widest, rows * item_height + 4);
  } else {
    int w = std::max(width(), active_->minimumWidth());
    active_->resize(w, active_->height());
    QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1920, 1080);
    if (w > width()) {
      if (grid_.RightToLeft)
        at.setX(std::max(1, at.x() + width() - w));
      else if (at.x() + w > screen.right())
        at.setX(screen.width() - w - 1);
    }
  }
  QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
  int y = at.y() + height();
  if (y + control->height() > screen.bottom()) y = at.y() - control->height();
  control->move(at.x(), y);
  control->show();
  list_visible_ = true;
  update();
  setFocus();
}

void TMarluxInplaceEditor::CloseUp(bool Accept) {
  if (!list_visible_) return;
  std::string candidate;
  bool has_candidate = false;
  if (active_ == pick_list_.get() && pick_list_ && pick_list_->currentItem()) {
    candidate = detail_inplace_editor::S(pick_list_->currentItem()->text());
    has_candidate = true;
  }
  if (active_) active_->hide();
  list_visible_ = false;
  pressed_ = false;  // a press on the button that ended in the list
  if (Accept && has_candidate && candidate != detail_inplace_editor::S(text())) SetChosenText(candidate);
  update();
}

void TMarluxInplaceEditor::SetChosenText(const std::string& Text) {
  setText(detail_inplace_editor::Q(Text));
  setModified(true);
  grid_.SetEditText(grid_.Col(), grid_.Row(), Text);
}

void TMarluxInplaceEditor::CheckListChanged() {
  if (!check_list_) return;
  SetChosenText(check_list_->CheckedText());
}

bool TMarluxInplaceEditor::DoDropDownKeys(int Key, Qt::KeyboardModifiers Shift) {
  bool alt = Shift & Qt::AltModifier;
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape) && !alt && list_visible_) {
    if (custom_ && active_ == custom_) return false;
    CloseUp(Key != Qt::Key_Escape);
    return true;
  }
  if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && alt) {
    if (list_visible_)
      CloseUp(true);
    else
      DropDown();
    return true;
  }
  return false;
}

void TMarluxInplaceEditor::DoEditButtonClick() {
  if (OnEditButtonClick) OnEditButtonClick();
}

void TMarluxInplaceEditor::ForwardToGrid(QKeyEvent* Event) { QLineEdit::keyPressEvent(Event); }

void TMarluxInplaceEditor::keyPressEvent(QKeyEvent* Event) {
  if (edit_style_ == esPickList || edit_style_ == esMultiSelect || edit_style_ == esCustomEditor) {
    if (DoDropDownKeys(Event->key(), Event->modifiers())) return;
    if (list_visible_) {
      if (custom_ && active_ == custom_) {
        int key = Event->key();
        custom_->EditorKeyDown(key, Event->modifiers(), !Event->text().isEmpty());
        if (key == 0) return;
      } else if (auto* list = dynamic_cast<QListWidget*>(active_)) {
        QApplication::sendEvent(list, Event);
        return;
      }
    }
  }
  if (edit_style_ == esEllipsis && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
      Event->modifiers() == Qt::ControlModifier) {
    DoEditButtonClick();
    return;
  }
  const QString before = text();
  ForwardToGrid(Event);
  // A scanner's group separator (GS1 codes) is no printable character, so the line edit drops it;
  // the code keeps it.
  if (Event->text() == QString(QChar(detail_inplace_editor::kGroupSeparator)) && !isReadOnly() &&
      text() == before) {
    end(false);
    insert(Event->text());
  }
  if (custom_ && !Event->text().isEmpty()) custom_->EditorChange(Event->text()[0], list_visible_);
}

void TMarluxInplaceEditor::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && ButtonRect().contains(Event->position().toPoint())) {
    if (list_visible_) {
      CloseUp(false);
    } else {
      pressed_ = true;
      if (active_) DropDown();
    }
    update();
    return;
  }
  QLineEdit::mousePressEvent(Event);
}

void TMarluxInplaceEditor::mouseMoveEvent(QMouseEvent* Event) {
  const bool hot = ButtonRect().contains(Event->position().toPoint());
  setCursor(hot ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (hot != std::exchange(hot_, hot)) update();
  if (!pressed_) QLineEdit::mouseMoveEvent(Event);
}

void TMarluxInplaceEditor::leaveEvent(QEvent* Event) {
  if (std::exchange(hot_, false)) update();
  QLineEdit::leaveEvent(Event);
}

void TMarluxInplaceEditor::mouseReleaseEvent(QMouseEvent* Event) {
  bool was_pressed = pressed_;
  pressed_ = false;
  if (was_pressed && edit_style_ == esEllipsis && ButtonRect().contains(Event->position().toPoint()))
    DoEditButtonClick();
  update();
  QLineEdit::mouseReleaseEvent(Event);
}

void TMarluxInplaceEditor::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (ButtonRect().contains(Event->position().toPoint())) return;
  // The grid's own double-click handler wins over cycling the items: the cell is double-clicked.
  if (edit_style_ == esSimple || grid_.OnDblClickCell || grid_.OnDblClick) {
    QLineEdit::mouseDoubleClickEvent(Event);
    grid_.MouseDownCol = grid_.Col();
    grid_.MouseDownRow = grid_.Row();
    grid_.DblClick();
    return;
  }
  if (edit_style_ == esPickList && active_ == pick_list_.get()) {
    DoGetPickListItems();
    TPopupListbox* list = pick_list_.get();
    if (list->count() > 0) {
      int next = (list->currentRow() + 1) % list->count();
      if (list->currentRow() < 0) {
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->text() == text()) next = (i + 1) % list->count();
      }
      list->setCurrentRow(next);
      SetChosenText(detail_inplace_editor::S(list->item(next)->text()));
      selectAll();
    }
    return;
  }
  if (edit_style_ == esEllipsis) {
    DoEditButtonClick();
    return;
  }
  QLineEdit::mouseDoubleClickEvent(Event);
}

void TMarluxInplaceEditor::paintEvent(QPaintEvent* Event) {
  QLineEdit::paintEvent(Event);
  QRect r = ButtonRect();
  if (r.isEmpty()) return;
  QPainter p(this);
  const bool ellipsis = edit_style_ == esEllipsis;
  // A push button: pressed, hot or normal; the list styles' button is disabled without a list.
  QStyleOptionButton opt;
  opt.rect = r;
  opt.state = (ellipsis || active_ ? QStyle::State_Enabled : QStyle::State_None) |
              (pressed_ ? QStyle::State_Sunken : QStyle::State_Raised) | (hot_ ? QStyle::State_MouseOver : QStyle::State_None);
  style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
  if (ellipsis) {
    int side = std::max(1, ButtonWidth / 8), shift = pressed_ ? 1 : 0;
    int x = r.center().x() - side * 5 / 2 + shift, y = r.center().y() - side / 2 + shift;
    for (int i = 0; i < 3; ++i) p.fillRect(x + i * side * 2, y, side, side, Qt::black);
  } else {
    QStyleOption arrow(opt);
    arrow.rect = r.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  }
}

void TMarluxInplaceEditor::focusOutEvent(QFocusEvent* Event) {
  QWidget* to = QApplication::focusWidget();
  bool inside = to && active_ && (to == active_ || active_->isAncestorOf(to));
  if (!inside) CloseUp(false);
  QLineEdit::focusOutEvent(Event);
}

// ---- the grid's editor -----------------------------------------------------------------------------

TMarluxInplaceEditList::TMarluxInplaceEditList(TMarluxStringGrid& Grid, QWidget* Parent)
    : TMarluxInplaceEditor(Grid, Parent) {
  OnGetPickListitems = [this](int ACol, int ARow, std::vector<std::string>& Items) {
    TMarluxGridCell* cell = this->Grid().GetCellObj(ACol, ARow);
    TMarluxGridCol* col = this->Grid().GetColObject(ACol);
    const TGridStrings* list = cell && cell->CustomPickList() ? cell->CustomPickList()
                               : col && col->HasPickList() ? &col->PickList()
                                                           : nullptr;
    if (list)
      for (int i = 0; i < list->Count(); ++i) Items.push_back(list->Strings(i));
  };
  connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
    this->Grid().SetEditText(this->Grid().Col(), this->Grid().Row(), text().toStdString());
  });
  connect(this, &QLineEdit::textChanged, this, [this](const QString&) { TextChanged(); });
}

void TMarluxInplaceEditList::DoEditButtonClick() {
  TMarluxInplaceEditor::DoEditButtonClick();
  Grid().ShowAdvanceInputDialog(Grid().Col(), Grid().Row());
}

void TMarluxInplaceEditList::keyPressEvent(QKeyEvent* Event) {
  int key = Event->key();
  if ((key == Qt::Key_Left || key == Qt::Key_Right) && Grid().ForwardMoveMode && !ListVisible()) {
    if (Grid().View) Grid().View->HideEditor();
    if (OnGridKey) OnGridKey(Event);
    return;
  }
  TMarluxInplaceEditor::keyPressEvent(Event);
}

void TMarluxInplaceEditList::ForwardToGrid(QKeyEvent* Event) {
  int key = Event->key();
  bool grid_key = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down ||
                  key == Qt::Key_Escape || key == Qt::Key_Tab;
  if (grid_key && OnGridKey) {
    OnGridKey(Event);
    return;
  }
  TMarluxInplaceEditor::ForwardToGrid(Event);
}

void TMarluxInplaceEditList::mouseReleaseEvent(QMouseEvent* Event) {
  Grid().ForwardMoveMode = false;
  TMarluxInplaceEditor::mouseReleaseEvent(Event);
}

void TMarluxInplaceEditList::TextChanged() {
  if (changing_ || !Grid().RightToLeft) return;
  changing_ = true;
  if (alignment() & Qt::AlignHCenter) {
    changing_ = false;
    return;
  }
  std::string t = text().toStdString();
  bool latin = false;
  bool only = true;
  for (unsigned char c : t) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) latin = true;
    if (!((c >= ' ' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z'))) only = false;
  }
  if (latin && only) {
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  } else {
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  changing_ = false;
}

}  // namespace quenda
