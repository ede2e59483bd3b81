/*
 * Builds the drop-down's controls once, then keeps them in step with the model: a click or key
 * runs a model operation, and LoadList, UpdateButtons, ShowPanel or FillGroupCombo copies the
 * result back into the controls. ShowColSnap has to bind the model to a grid before those copies
 * mean anything. While code writes to the list, the slider or the search edit, loading_ is raised
 * so that their change signals are not taken for user edits. It is a plain flag, not a counter,
 * and the fill methods end by lowering it, so they must not be called while a caller still needs
 * it raised. FChangeCol is the column the slider writes to, and FOldItemIndex the row it was last
 * placed on.
 */
#include "grid/frames/columns/column_snap.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QSizeGrip>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/frames/columns/user_col_editor.h"
#include "grid/frames/columns/widget_helpers_p.h"
#include "grid/save/privileges.h"

namespace quenda {

TMGColumnSnap::TMGColumnSnap(QWidget* Parent) : TMarluxPopupForm(Parent) {
  setObjectName("TMGColumnSnap");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  // The parent is passed separately because some layouts filled here are not attached to a widget
  // yet when their buttons are made.
  auto button = [](QWidget* parent, QLayout* into, const char* name, const char* icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    TryMonoImage(b, icon, 24);
    into->addWidget(b);
    return b;
  };
  auto* header = new QHBoxLayout;
  btnCheckAll = button(this, header, "btnCheckAll", "check-all");
  btnUnCheckAll = button(this, header, "btnUnCheckAll", "uncheck-all");
  header->addStretch();
  btnAddCol = button(this, header, "btnAddCol", "column-add");
  btnDeleteCol = button(this, header, "btnDeleteCol", "column-delete");
  btnEditCol = button(this, header, "btnEditCol", "column-edit");
  btnStickColumn = button(this, header, "btnStickColumn", "column-pin");
  btnSkipple = button(this, header, "btnSkipple", "enter-key");
  btnStickColumn->setToolTip(GridTerm(9994, "تثبيت الحقل"));
  btnSkipple->setToolTip(GridTerm(9995, "تخطي الحقل"));
  layout->addLayout(header);
  edtSearchCol = new QLineEdit(this);
  layout->addWidget(edtSearchCol);
  chkColumns = new QListWidget(this);
  // Without tracking, mouse moves arrive only while a button is held, and the width bar would not
  // follow the pointer. Qt hands the setting on to the viewport.
  chkColumns->setMouseTracking(true);
  // Two filters are needed: mouse moves over the rows go to the viewport, while key presses and
  // the Leave event are taken from the list itself.
  chkColumns->viewport()->installEventFilter(this);
  chkColumns->installEventFilter(this);
  layout->addWidget(chkColumns, 1);
  // A child of the list that stands in no layout, so PlaceWidthTrack can move it freely over the
  // rows.
  WidthTrack = new QSlider(Qt::Horizontal, chkColumns);
  WidthTrack->setFixedWidth(90);
  WidthTrack->hide();

  Panels = new QStackedWidget(this);
  auto* buttons = new QWidget(Panels);
  auto* bl = new QHBoxLayout(buttons);
  btnSetDefualts = button(buttons, bl, "btnSetDefualts", "default");
  btnMoveUp = button(buttons, bl, "btnMoveUp", "chevron-up");
  btnMoveDown = button(buttons, bl, "btnMoveDown", "chevron-down");
  btnRename = button(buttons, bl, "btnRename", "rename");
  btnGroup = button(buttons, bl, "btnGroup", "merge-cells");
  btnPrivileges = button(buttons, bl, "btnPrivileges", "user-rights");
  btnPrivileges->setToolTip(QString::fromStdString(TMGPrivilegesDialog::Caption()));
  auto* rename = new QWidget(Panels);
  auto* rl = new QHBoxLayout(rename);
  edtRename = new QLineEdit(rename);
  rl->addWidget(edtRename);
  edtRename->installEventFilter(this);
  btnApplyText = button(rename, rl, "btnApplyText", "checkmark-yes");
  btnCancelText = button(rename, rl, "btnCancelText", "cancel");
  btnDefTitle = button(rename, rl, "btnDefTitle", "a");
  auto* group = new QWidget(Panels);
  auto* gl = new QHBoxLayout(group);
  edtGroupName = new QComboBox(group);
  edtGroupName->setEditable(true);
  gl->addWidget(edtGroupName, 1);
  btnApplyGroup = button(group, gl, "btnApplyGroup", "checkmark-yes");
  btnCancelGroup = button(group, gl, "btnCancelGroup", "cancel");
  // The order of these calls fixes the page indexes, and ShowPanel uses model_.Panel directly as
  // the index: buttons, rename, group. A new page needs a matching panel value in the model.
  Panels->addWidget(buttons);
  Panels->addWidget(rename);
  Panels->addWidget(group);
  layout->addWidget(Panels);
  layout->addSpacing(SizeGrip()->sizeHint().height());  // room for the corner's grip
  edtSearchCol->installEventFilter(this);
  btnAddCol->setVisible(GridSettings().GridFrameSpecificationsMask.Contains(fsCustomColumns));
  // Until an item is selected the buttons keep this state.
  model_.AddColVisible = GridSettings().GridFrameSpecificationsMask.Contains(fsCustomColumns);

  // Lets the model end the popup without knowing the widget; SetDefaults calls it as its last
  // step.
  model_.OnClose = [this] {
    hide();
    DoCloseUp();
  };
  model_.OnAddUserCol = [](TMarluxStringGrid& Grid) { TMGUserColEditor::AddUserCol(Grid); };
  model_.OnEditCol = [](TMarluxGridCol* Col) { TMGUserColEditor::EditCol(*Col); };
  QObject::connect(edtSearchCol, &QLineEdit::textChanged, this, [this] {
    if (loading_ || !model_.Grid()) return;
    model_.SetSearchText(edtSearchCol->text().toStdString());
    LoadList();
  });
  // List rows and model_.Items share their indexes, because LoadList adds one row per item in
  // order. Only the buttons are refreshed here, so the list is not rebuilt from within its own
  // signal.
  QObject::connect(chkColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    if (loading_) return;
    model_.SetChecked(chkColumns->row(Item), Item->checkState() == Qt::Checked);
    UpdateButtons();
  });
  QObject::connect(chkColumns, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (!loading_) SelectItem(Row);
  });
  QObject::connect(WidthTrack, &QSlider::valueChanged, this, [this](int Value) {
    if (!loading_) model_.SetColWidth(FChangeCol, Value);
  });
  // Buttons whose action changes the list: the list is shown again afterwards.
  auto act = [this](QToolButton* Button, std::function<void()> Action) {
    // Action is copied into the handler because the handler outlives this constructor call.
    QObject::connect(Button, &QToolButton::clicked, this, [this, Action] {
      Action();
      LoadList();
    });
  };
  // CheckAll touches the listed columns only, so an active search limits it. FillList then reads
  // the check states back from the columns and looks up the grid's current column again, which
  // hiding may have changed.
  act(btnCheckAll, [this] {
    model_.CheckAll(true);
    model_.FillList();
  });
  act(btnUnCheckAll, [this] {
    model_.CheckAll(false);
    model_.FillList();
  });
  act(btnMoveUp, [this] { model_.MoveUp(); });
  act(btnMoveDown, [this] { model_.MoveDown(); });
  QObject::connect(btnRename, &QToolButton::clicked, this, [this] {
    model_.StartRename();
    ShowPanel();
    edtRename->setFocus();
    edtRename->selectAll();
  });
  // The rename page stays open after applying, so the user can step to another column with Up or
  // Down and rename that one too.
  auto apply_text = [this] {
    model_.ApplyRename(edtRename->text().toStdString());
    LoadList();
  };
  QObject::connect(btnApplyText, &QToolButton::clicked, this, apply_text);
  QObject::connect(edtRename, &QLineEdit::returnPressed, this, apply_text);
  // Only the edit gets the default title; the column keeps its present one until the text is
  // applied.
  QObject::connect(btnDefTitle, &QToolButton::clicked, this, [this] {
    model_.DefaultTitle();
    edtRename->setText(QStr(model_.RenameText));
  });
  for (QToolButton* cancel : {btnCancelText, btnCancelGroup})
    QObject::connect(cancel, &QToolButton::clicked, this, [this] {
      model_.CancelPanel();
      ShowPanel();
    });
  // StartGroup reselects the column and so brings GroupIndex up to date, which is why the combo is
  // filled after it.
  QObject::connect(btnGroup, &QToolButton::clicked, this, [this] {
    model_.StartGroup();
    FillGroupCombo();
    ShowPanel();
    edtGroupName->setFocus();
  });
  auto apply_group = [this] {
    // A typed name leaves the combo's index on the entry chosen before: only an entry whose text
    // stands in the edit counts as chosen.
    const QString text = edtGroupName->currentText();
    // findText gives -1 for a name that is not in the list, and ApplyGroup then goes by the text
    // alone. Index 0 is the entry in braces, which takes the column out of its group.
    model_.ApplyGroup(text.toStdString(), edtGroupName->findText(text, Qt::MatchExactly));
    FillGroupCombo();
    chkColumns->viewport()->update();
  };
  QObject::connect(btnApplyGroup, &QToolButton::clicked, this, apply_group);
  QObject::connect(edtGroupName->lineEdit(), &QLineEdit::returnPressed, this, apply_group);
  QObject::connect(btnStickColumn, &QToolButton::clicked, this, [this] {
    model_.TogglePin();
    UpdateButtons();
  });
  QObject::connect(btnSkipple, &QToolButton::clicked, this, [this] {
    model_.ToggleSkip();
    UpdateButtons();
  });
  act(btnAddCol, [this] {
    if (model_.Grid() && model_.OnAddUserCol) model_.OnAddUserCol(*model_.Grid());
    model_.FillList();
  });
  act(btnEditCol, [this] {
    if (model_.SelectedCol() && model_.OnEditCol) model_.OnEditCol(model_.SelectedCol());
    model_.FillList();
  });
  // DeleteCol refills the model's list itself, so no FillList is needed here as it is for adding
  // and editing.
  act(btnDeleteCol, [this] { model_.DeleteCol(); });
  QObject::connect(btnSetDefualts, &QToolButton::clicked, this, [this] { model_.SetDefaults(); });
  // The dialog is a replaceable function that may be empty, hence the test before the call.
  QObject::connect(btnPrivileges, &QToolButton::clicked, this, [this] {
    if (model_.Grid() && ColumnChooserPrivilegesDialog()) ColumnChooserPrivilegesDialog()(*model_.Grid());
  });
}

void TMGColumnSnap::ShowColSnap(TMarluxStringGrid* AGrid, QWidget* SenderControl) {
  setLayoutDirection(AGrid->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  btnSetDefualts->setToolTip(QStr(Term(791)));
  for (QToolButton* b : findChildren<QToolButton*>()) HintAsTextWhenNoIcon(b);
  edtSearchCol->setPlaceholderText(QStr(Term(482)));
  // The model is still bound to the grid of the previous opening here. Unguarded, clearing the
  // edit would run a search on that grid; Bind resets the search text itself.
  loading_ = true;
  edtSearchCol->clear();
  loading_ = false;
  model_.Bind(AGrid);
  LoadList();
  FillGroupCombo();
  ShowPanel();
  btnPrivileges->setVisible(model_.PrivilegesVisible);
  FOldItemIndex = -1;
  QPoint at;
  int top = 0;
  if (SenderControl) {
    QPoint bottom_left = SenderControl->mapToGlobal(QPoint(0, SenderControl->height()));
    // Left to right, the right edges of popup and control line up: a control at x 500, 30 wide,
    // with a popup 250 wide gives 500 + 30 - 250 = 280. Right to left, the left edges line up.
    at = AGrid->RightToLeft ? bottom_left : QPoint(bottom_left.x() + SenderControl->width() - width(), bottom_left.y());
    top = bottom_left.y();
  }
  // A popup that is already open is only moved; its content was refreshed above.
  if (DroppedDown()) move(at);
  else ShowDropdown(GridViewWidget(*AGrid) ? GridViewWidget(*AGrid)->window() : nullptr, at, top);
}

void TMGColumnSnap::LoadList() {
  // Setting flags and check states on items already in the list emits itemChanged, which would
  // come back as SetChecked calls on the grid's columns.
  loading_ = true;
  chkColumns->clear();
  for (const auto& item : model_.Items) {
    auto* i = new QListWidgetItem(QStr(item.Text), chkColumns);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    i->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
  }
  chkColumns->setCurrentRow(model_.ItemIndex);
  // With no listed column TrackMax is 0, so the maximum is held at TrackMin or above. A new range
  // may also shift the slider's value, so loading_ must still be raised here.
  WidthTrack->setRange(model_.TrackMin, std::max(model_.TrackMin, model_.TrackMax));
  loading_ = false;
  UpdateButtons();
}

// Shows the flags as they stand. The model works them out in its own UpdateButtons, so the model
// operation has to come first.
void TMGColumnSnap::UpdateButtons() {
  btnAddCol->setVisible(model_.AddColVisible);
  btnEditCol->setVisible(model_.EditColVisible);
  btnDeleteCol->setVisible(model_.DeleteColVisible);
  btnMoveUp->setEnabled(model_.MoveEnabled);
  btnMoveDown->setEnabled(model_.MoveEnabled);
  btnStickColumn->setVisible(model_.StickVisible);
  btnSkipple->setVisible(model_.SkipVisible);
}

// The model selects first: PlaceWidthTrack compares the row with its ItemIndex to choose the
// colour, and the rename edit and group combo show the values the selection has just set.
void TMGColumnSnap::SelectItem(int Index) {
  FOldItemIndex = -1;
  model_.SelectItem(Index);
  PlaceWidthTrack(Index);
  edtRename->setText(QStr(model_.RenameText));
  edtRename->selectAll();
  FillGroupCombo();
  UpdateButtons();
}

void TMGColumnSnap::ShowPanel() {
  Panels->setCurrentIndex(model_.Panel);
  if (model_.Panel == TMGColumnSnapModel::pnRename) edtRename->setText(QStr(model_.RenameText));
}

void TMGColumnSnap::FillGroupCombo() {
  loading_ = true;
  edtGroupName->clear();
  for (const auto& g : model_.GroupItems) edtGroupName->addItem(QStr(g));
  edtGroupName->setCurrentIndex(model_.GroupIndex);
  loading_ = false;
}

void TMGColumnSnap::PlaceWidthTrack(int Row) {
  // With no row under the bar, FChangeCol is dropped too, so a late slider signal changes no
  // column.
  if (Row < 0 || Row >= static_cast<int>(model_.Items.size())) {
    WidthTrack->hide();
    FChangeCol = nullptr;
    return;
  }
  FOldItemIndex = Row;
  TMarluxGridCol* col = model_.Items[static_cast<size_t>(Row)].Col;
  QRect r = chkColumns->visualItemRect(chkColumns->item(Row));
  int inset = chkColumns->verticalScrollBar()->isVisible() ? 17 : 0;
  bool rtl = layoutDirection() == Qt::RightToLeft;
  // The bar sits at the end of the row: with a viewport 300 wide and no scroll bar, x is 300 - 90
  // = 210 left to right and 0 right to left.
  int x = rtl ? inset : chkColumns->viewport()->width() - WidthTrack->width() - inset;
  WidthTrack->move(x, r.top() + 1);
  QPalette p = WidthTrack->palette();
  // The bar takes the background of the row it covers, highlighted or white.
  p.setColor(QPalette::Window, Row == model_.ItemIndex ? palette().highlight().color() : QColor(Qt::white));
  WidthTrack->setPalette(p);
  FChangeCol = nullptr;  // moving the bar into place is no width change
  // setValue clamps to the slider's range, so without the guards merely hovering over a column
  // narrower than TrackMin would widen it.
  loading_ = true;
  WidthTrack->setValue(col->Width());
  loading_ = false;
  FChangeCol = col;
  // An unchecked column keeps its row in the list but gets no width bar.
  WidthTrack->setVisible(col->Visible());
}

// Handles hovering, leaving and typing in the list, and Up and Down in the two edits. Returning
// true consumes a key; the rest goes on to the base class.
bool TMGColumnSnap::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == chkColumns->viewport()) {
    if (Event->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(Event);
      QListWidgetItem* item = chkColumns->itemAt(m->position().toPoint());
      int row = item ? chkColumns->row(item) : -1;
      // Acting only when the row changes avoids placing the bar again on each small mouse move.
      if (row != FOldItemIndex) PlaceWidthTrack(row);
    }
  } else if (Watched == chkColumns && Event->type() == QEvent::Leave) {
    // The bar floats over the rows inside the list: moving onto it leaves the rows, not the list.
    WidthTrack->hide();
    FOldItemIndex = -1;  // coming back onto the same row shows it again
  } else if (Watched == chkColumns && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (!k->text().isEmpty() && k->text()[0].isLetterOrNumber()) {
      // Typing in the list continues the search: with "na" in the edit, pressing m makes it "nam".
      // setText triggers the filtering, and the key is consumed so that the list does not run its
      // own keyboard search.
      edtSearchCol->setText(edtSearchCol->text() + k->text());
      edtSearchCol->setFocus();
      edtSearchCol->setCursorPosition(static_cast<int>(edtSearchCol->text().size()));
      return true;
    }
  } else if ((Watched == edtSearchCol || Watched == edtRename) && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
      model_.StepSelection(k->key() == Qt::Key_Down);
      // The list's signal is muted and SelectItem called directly, so the selection is handled
      // once, even at either end of the list where the row does not change.
      loading_ = true;
      chkColumns->setCurrentRow(model_.ItemIndex);
      loading_ = false;
      SelectItem(model_.ItemIndex);
      // From the search edit the focus moves on to the list; in the rename edit it stays, with the
      // new column's title selected for overtyping.
      if (Watched == edtSearchCol) chkColumns->setFocus();
      else edtRename->selectAll();
      return true;
    }
  }
  return TMarluxPopupForm::eventFilter(Watched, Event);
}

}  // namespace quenda
