/*
 * Builds and runs the drop-down's controls over model_, which holds the state and makes the
 * decisions. ShowColPopup binds a column to the model, LoadContent and ShowGroups copy the model
 * into the controls, and RebuildTree mirrors its nodes as tree items. User actions go the other
 * way: ReadEdits copies typed values and dates into the model, a model method acts, and the
 * affected controls are written again. loading_ marks changes made by code, so that the tree's
 * handler does not take them for ticks. nodes_ ties tree items to model nodes and must follow each
 * new tree.
 */
#include "grid/frames/columns/column_popup.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSizeGrip>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "grid/control/string_grid.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/frames/columns/widget_helpers_p.h"
#include "grid/control/widget/grid_widget.h"

namespace quenda {

namespace detail_column_popup_widget {

// The sign an operator button shows, by the operator's image index.
QString OperSign(int Image) {
  // The position is the image index from TMGColumnPopupModel::OperItems: eoEqual has image 0 and
  // gets "=", the item for no operator has 9 and gets "…". Position 8 is blank because no item
  // uses it, but it must stay to keep "…" at 9.
  static const char* const signs[] = {"=", "≠", ">", "≥", "<", "≤", "∋", "∌", "", "…"};
  return Image >= 0 && Image < 10 ? QString::fromUtf8(signs[Image]) : QString();
}

// Keeps only the calendar day, so a model date that goes through a date edit and back through
// FromQDate loses its time of day.
QDate ToQDate(TDateTime Value) {
  DateParts d = Value.Date();
  return {d.year, d.month, d.day};
}

TDateTime FromQDate(const QDate& Value) { return TDateTime::FromDate(Value.year(), Value.month(), Value.day()); }

Qt::CheckState CheckStateOf(int State) {
  return State == TMGColumnPopupModel::nsChecked  ? Qt::Checked
         : State == TMGColumnPopupModel::nsPartly ? Qt::PartiallyChecked
                                                  : Qt::Unchecked;
}

}  // namespace detail_column_popup_widget

using namespace detail_column_popup_widget;

// The pages are built before the connections and images at the end, because BuildFilterPage and
// BuildStatisticsPage create the tabs and the two buttons used there.
TMGColumnPopup::TMGColumnPopup(QWidget* Parent) : TMarluxPopupForm(Parent) {
  setObjectName("TMGColumnPopup");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* sort_bar = new QHBoxLayout;
  btnSortAsc = new QToolButton(this);
  btnSortDes = new QToolButton(this);
  btnCancelSort = new QToolButton(this);
  btnSortAsc->setCheckable(true);
  btnSortDes->setCheckable(true);
  for (QToolButton* b : {btnSortAsc, btnSortDes, btnCancelSort}) sort_bar->addWidget(b);
  sort_bar->addStretch();
  layout->addLayout(sort_bar);
  PagesMain = new QTabWidget(this);
  layout->addWidget(PagesMain);
  BuildFilterPage();
  BuildStatisticsPage();
  layout->addSpacing(SizeGrip()->sizeHint().height());  // room for the corner's grip

  // Hides the form, then runs the base form's close-up step. btnCancel calls this function
  // directly, so it must stay assigned for as long as the form lives.
  model_.OnClose = [this] {
    hide();
    DoCloseUp();
  };
  model_.LongMonthName = [](int Month) { return QLocale().monthName(Month, QLocale::LongFormat).toStdString(); };
  QObject::connect(btnSortAsc, &QToolButton::clicked, this, [this] { model_.SortAsc(); });
  QObject::connect(btnSortDes, &QToolButton::clicked, this, [this] { model_.SortDes(); });
  QObject::connect(btnCancelSort, &QToolButton::clicked, this, [this] { model_.CancelSort(); });
  // The figures are calculated when the statistics page comes to the front, so opening on the
  // filter page does not pay for CalcStatistics.
  QObject::connect(PagesMain, &QTabWidget::currentChanged, this, [this] {
    if (PagesMain->currentWidget() == tabStatistics) ShowStatistics();
  });
  TryMonoImage(btnApplyFilter, "checkmark-yes", 24);
  TryMonoImage(btnCancel, "cancel", 24);
}

TMGColumnPopup::~TMGColumnPopup() = default;

// Creates the controls, then the two menus, then the connections between them and the model. The
// object names matter: SetFmCaptions finds a control by its name, and a control whose name differs
// from the one in CaptionTerms gets no caption.
void TMGColumnPopup::BuildFilterPage() {
  tabFilter = new QWidget(PagesMain);
  tabFilter->setObjectName("tabFilter");
  auto* l = new QVBoxLayout(tabFilter);
  btnClearFilter = new QPushButton(tabFilter);
  btnClearFilter->setObjectName("btnClearFilter");
  l->addWidget(btnClearFilter);
  edtFilterSearch = new QLineEdit(tabFilter);
  edtFilterSearch->setObjectName("edtFilterSearch");
  l->addWidget(edtFilterSearch);
  TreeFilterItems = new QTreeWidget(tabFilter);
  TreeFilterItems->setHeaderHidden(true);
  TreeFilterItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(TreeFilterItems, 1);

  auto* filter_by = new QLabel(tabFilter);
  filter_by->setObjectName("Label1");
  l->addWidget(filter_by);
  PagesCustomFilter = new QStackedWidget(tabFilter);
  l->addWidget(PagesCustomFilter);
  // The button's handler keeps the address of a group inside model_. The address holds because
  // model_ is a plain member that lives as long as the form, and OpenOperMenu and EditOf compare
  // by it.
  auto oper_button = [this](QWidget* parent, TMGColumnPopupModel::TNumricFilterEditGroup* group) {
    auto* b = new QToolButton(parent);
    QObject::connect(b, &QToolButton::clicked, this, [this, group] { OpenOperMenu(group); });
    return b;
  };
  auto* numeric = new QWidget(PagesCustomFilter);
  auto* ng = new QGridLayout(numeric);
  btnNumOper1 = oper_button(numeric, &model_.NumricFilterEditGroup1);
  btnNumOper2 = oper_button(numeric, &model_.NumricFilterEditGroup2);
  edtNumOper1 = new QLineEdit(numeric);
  edtNumOper2 = new QLineEdit(numeric);
  btnNumricSecOperIsOr = new QToolButton(numeric);
  ng->addWidget(btnNumOper1, 0, 0);
  ng->addWidget(edtNumOper1, 0, 1);
  ng->addWidget(btnNumricSecOperIsOr, 1, 0, 1, 2);
  ng->addWidget(btnNumOper2, 2, 0);
  ng->addWidget(edtNumOper2, 2, 1);
  auto* text = new QWidget(PagesCustomFilter);
  auto* tl = new QHBoxLayout(text);
  btnTextOper1 = oper_button(text, &model_.TextFilterEditGroup);
  edtTextOper1 = new QLineEdit(text);
  edtTextOper1->setObjectName("edtTextOper1");
  tl->addWidget(btnTextOper1);
  tl->addWidget(edtTextOper1);
  auto* date = new QWidget(PagesCustomFilter);
  auto* dl = new QGridLayout(date);
  chkDateFrom = new QCheckBox(date);
  chkDateTo = new QCheckBox(date);
  edtDateFilterFrom = new QDateEdit(date);
  edtDateFilterTo = new QDateEdit(date);
  for (QDateEdit* e : {edtDateFilterFrom, edtDateFilterTo}) {
    e->setCalendarPopup(true);
    e->installEventFilter(this);
  }
  auto* from_label = new QLabel(date);
  from_label->setObjectName("Label2");
  auto* to_label = new QLabel(date);
  to_label->setObjectName("Label3");
  dl->addWidget(chkDateFrom, 0, 0);
  dl->addWidget(from_label, 0, 1);
  dl->addWidget(edtDateFilterFrom, 0, 2);
  dl->addWidget(chkDateTo, 1, 0);
  dl->addWidget(to_label, 1, 1);
  dl->addWidget(edtDateFilterTo, 1, 2);
  // The order of these three calls is the page number: LoadContent passes the model's CustomPage
  // straight to setCurrentIndex, so it must match the cp constants.
  PagesCustomFilter->addWidget(numeric);  // cpNumeric
  PagesCustomFilter->addWidget(text);     // cpText
  PagesCustomFilter->addWidget(date);     // cpDate

  auto* buttons = new QHBoxLayout;
  btnApplyFilter = new QPushButton(tabFilter);
  btnApplyFilter->setObjectName("btnApplyFilter");
  btnCancel = new QPushButton(tabFilter);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnApplyFilter);
  buttons->addWidget(btnCancel);
  l->addLayout(buttons);
  PagesMain->addTab(tabFilter, "");

  // One menu serves all three operator buttons, and FCurrFilterGroup tells which group it was
  // opened for. Each action also carries its tag as data, which LoadContent uses to ask the model
  // whether the item suits the column.
  popOpers = new QMenu(this);
  for (const auto& item : TMGColumnPopupModel::OperItems()) {
    QAction* a = popOpers->addAction(OperSign(item.Image));
    a->setObjectName(item.Name);
    a->setData(item.Tag);
    QObject::connect(a, &QAction::triggered, this, [this, tag = item.Tag] {
      if (!FCurrFilterGroup) return;
      // The edits are read first because ShowGroups rewrites them all from the model, and text not
      // yet read would be lost. ShowGroups must in turn precede UpdateApply, which reads the edits
      // again: after a choice of -1 the model's text is empty, and the old text would be copied
      // back. It also enables the edit that takes the focus below.
      ReadEdits();
      model_.ChooseOperator(*FCurrFilterGroup, tag);
      ShowGroups();
      UpdateApply();
      if (tag != -1) EditOf(*FCurrFilterGroup)->setFocus();  // the value is typed next
    });
  }
  popOperType = new QMenu(this);
  // Tag 0 joins the two numeric conditions with "and", tag 1 with "or"; AddCustomFilter tests for
  // 1.
  for (int tag : {0, 1}) {
    QAction* a = popOperType->addAction("");
    a->setObjectName(tag == 0 ? "mnuOperAnd" : "N9");
    QObject::connect(a, &QAction::triggered, this, [this, tag] {
      model_.ChooseAndOr(tag);
      btnNumricSecOperIsOr->setText(QStr(model_.AndOrCaption));
    });
  }
  btnNumricSecOperIsOr->setMenu(popOperType);
  btnNumricSecOperIsOr->setPopupMode(QToolButton::InstantPopup);

  QObject::connect(edtFilterSearch, &QLineEdit::textChanged, this, [this] { RebuildTree(); });
  QObject::connect(TreeFilterItems, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int) {
    auto it = nodes_.find(Item);
    // Lets through only a tick by the user. Changes made under loading_ are skipped, as are items
    // without a node and signals that leave the tick as the model has it, since itemChanged also
    // fires for other item data.
    if (loading_ || it == nodes_.end() || CheckStateOf(it->second->State) == Item->checkState(0)) return;
    model_.ToggleNode(*it->second);
    // One toggle can change the children below the node and the parents above it, so all items are
    // brought in line.
    SyncTreeStates();
    UpdateApply();
  });
  for (QCheckBox* c : {chkDateFrom, chkDateTo})
    QObject::connect(c, &QCheckBox::toggled, this, [this] {
      ReadEdits();
      UpdateApply();
    });
  // No UpdateApply is needed here: for a date column the model looks at the two check boxes, not
  // at the dates, to decide whether a custom filter is set.
  for (QDateEdit* e : {edtDateFilterFrom, edtDateFilterTo})
    QObject::connect(e, &QDateEdit::dateChanged, this, [this] { ReadEdits(); });
  QObject::connect(edtTextOper1, &QLineEdit::returnPressed, this, [this] {
    ReadEdits();
    model_.Apply();
  });
  // Typing in the edits does not reach the model by itself. Without ReadEdits, Apply would filter
  // by the text of the last reading.
  QObject::connect(btnApplyFilter, &QPushButton::clicked, this, [this] {
    ReadEdits();
    model_.Apply();
  });
  QObject::connect(btnCancel, &QPushButton::clicked, this, [this] { model_.OnClose(); });
  QObject::connect(btnClearFilter, &QPushButton::clicked, this, [this] { model_.ClearFilter(); });
}

void TMGColumnPopup::BuildStatisticsPage() {
  tabStatistics = new QWidget(PagesMain);
  tabStatistics->setObjectName("tabStatistics");
  auto* g = new QGridLayout(tabStatistics);
  lblFieldName = new QLabel(tabStatistics);
  g->addWidget(lblFieldName, 0, 0, 1, 4);
  // The order must be that of the model's Stats, since ShowStatistics fills row i from Stats[i];
  // the first edit of a row takes First and the second takes Second.
  static const char* const labels[] = {"lblStats_Count", "lblStats_Total", "lblStats_Avg", "lblStats_Max",
                                       "lblStats_Min"};
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(tabStatistics);
    label->setObjectName(labels[i]);
    g->addWidget(label, i + 1, 0);
    for (int j = 0; j < 2; ++j) {
      StatEdits[i][j] = new QLineEdit(tabStatistics);
      StatEdits[i][j]->setReadOnly(true);
      g->addWidget(StatEdits[i][j], i + 1, j + 1);
    }
  }
  auto* go_max = new QToolButton(tabStatistics);
  auto* go_min = new QToolButton(tabStatistics);
  go_max->setText("↧");
  go_min->setText("↧");
  go_min->setObjectName("RzToolButton1");
  go_max->setObjectName("RzToolButton2");
  // Maximum is entry 3 and minimum entry 4 of the labels. The field name occupies row 0, so their
  // lines are rows 4 and 5.
  g->addWidget(go_max, 4, 3);
  g->addWidget(go_min, 5, 3);
  btnCopyStats = new QPushButton(tabStatistics);
  btnCopyStats->setObjectName("btnCopyStats");
  g->addWidget(btnCopyStats, 6, 0, 1, 4);
  // Moves the keyboard focus to the grid's view before the model jumps to the row. With no grid
  // bound, or no view for it, the focus stays where it is.
  auto focus_grid = [this] {
    if (QWidget* view = model_.Grid() ? GridViewWidget(*model_.Grid()) : nullptr) view->setFocus();
  };
  QObject::connect(go_min, &QToolButton::clicked, this, [this, focus_grid] {
    focus_grid();
    model_.GoToMin();
  });
  QObject::connect(go_max, &QToolButton::clicked, this, [this, focus_grid] {
    focus_grid();
    model_.GoToMax();
  });
  QObject::connect(btnCopyStats, &QPushButton::clicked, this,
                   [this] { QApplication::clipboard()->setText(QStr(model_.StatisticsText())); });
  PagesMain->addTab(tabStatistics, "");
}

// Keeps the form open from the moment a date edit gets the focus until it loses it or the pointer
// leaves it. The event is only observed: it goes on to the base class in either case.
bool TMGColumnPopup::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == edtDateFilterFrom || Watched == edtDateFilterTo) {
    if (Event->type() == QEvent::FocusIn) AllowCloseOnDeActive = false;
    else if (Event->type() == QEvent::FocusOut || Event->type() == QEvent::Leave) AllowCloseOnDeActive = true;
  }
  return TMarluxPopupForm::eventFilter(Watched, Event);
}

// Tries each name as an edit, a label, a button and a menu action, in that order, and the first
// hit takes the term; an edit shows it as its placeholder. A name found nowhere is skipped.
// ShowColPopup calls this at each showing, so the terms are read afresh.
void TMGColumnPopup::SetFmCaptions() {
  for (const auto& [name, term] : TMGColumnPopupModel::CaptionTerms()) {
    QString text = QStr(Term(term));
    if (auto* edit = findChild<QLineEdit*>(name)) edit->setPlaceholderText(text);
    else if (auto* label = findChild<QLabel*>(name)) label->setText(text);
    else if (auto* button = findChild<QAbstractButton*>(name)) button->setText(text);
    else if (auto* action = findChild<QAction*>(name)) action->setText(text);
  }
  // The loop does not reach these: btnCancelSort is given no object name, and tab titles are not
  // widgets.
  btnCancelSort->setText(QStr(Term(8712)));
  PagesMain->setTabText(0, QStr(Term(174)));
  PagesMain->setTabText(1, QStr(Term(6743)));
}

// Does nothing without a column. If the form is already open for another column, it is refilled
// and moved rather than opened again.
void TMGColumnPopup::ShowColPopup(TMarluxGridCol* ACol) {
  if (!ACol) return;
  TMarluxStringGrid& grid = ACol->Grid();
  setLayoutDirection(grid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  SetFmCaptions();
  model_.Bind(ACol);
  LoadContent();
  // LoadContent can leave the statistics page in front from the last showing, so the filter page
  // is chosen here.
  PagesMain->setCurrentWidget(tabFilter);
  // The title is taken to be the last fixed row: 2 fixed rows give row 1, and both 1 and 0 give
  // row 0.
  int title_row = std::max(0, grid.FixedRows() - 1);
  QRect cell = GridCellScreenRect(grid, ACol->ColIndex(), title_row);
  // Left to right, the form starts at the column's left side: a right edge at 500 and a width of
  // 120 give x 380. Right to left, its own right side meets the cell's: a form 300 wide starts at
  // 200.
  QPoint at(grid.RightToLeft ? cell.right() - width() : cell.right() - ACol->Width(), cell.bottom());
  if (DroppedDown()) move(at);
  else ShowDropdown(GridViewWidget(grid) ? GridViewWidget(grid)->window() : nullptr, at, cell.top() - 2);
  // This changes the model after LoadContent has shown it, so the groups and the Apply button are
  // brought up to date again. A text column without a custom condition gets eoLike here, which
  // enables its edit and the button.
  model_.DefaultTextOperator();
  ShowGroups();
  UpdateApply();
  RebuildTree();
  // A text column opens ready for the text its "contains" condition looks for.
  if (IsPopupTextType(ACol->DataType())) edtTextOper1->setFocus();
}

// A group is recognised by its address, so the argument must be one of the model's own three; a
// copy would be answered with edtTextOper1.
QLineEdit* TMGColumnPopup::EditOf(const TMGColumnPopupModel::TNumricFilterEditGroup& Group) const {
  return &Group == &model_.NumricFilterEditGroup1   ? edtNumOper1
         : &Group == &model_.NumricFilterEditGroup2 ? edtNumOper2
                                                    : edtTextOper1;
}

void TMGColumnPopup::LoadContent() {
  loading_ = true;
  btnCancelSort->setVisible(model_.CancelSortVisible);
  btnSortAsc->setChecked(model_.SortAscDown);
  btnSortDes->setChecked(model_.SortDesDown);
  // Prepare sets images 2 and 3 for column types with an order; these show digits and the rest
  // letters.
  btnSortAsc->setText(model_.SortAscImage == 2 ? "1→9" : "A→Z");
  btnSortDes->setText(model_.SortDesImage == 3 ? "9→1" : "Z→A");
  PagesMain->setTabVisible(PagesMain->indexOf(tabStatistics), model_.StatisticsVisible);
  if (!model_.StatisticsVisible) PagesMain->setCurrentWidget(tabFilter);
  btnClearFilter->setVisible(model_.ClearFilterVisible);
  btnClearFilter->setText(QStr(model_.ClearFilterCaption));
  edtFilterSearch->clear();
  edtFilterSearch->setVisible(model_.SearchVisible);
  // The menu is shared by all columns, so its items are shown or hidden for the bound one: an
  // integer column offers eoGreater but not eoLike.
  for (QAction* a : popOpers->actions()) a->setVisible(model_.OperVisible(a->data().toInt()));
  PagesCustomFilter->setCurrentIndex(model_.CustomPage);
  chkDateFrom->setChecked(model_.DateFromChecked);
  chkDateTo->setChecked(model_.DateToChecked);
  edtDateFilterFrom->setDate(ToQDate(model_.DateFrom));
  edtDateFilterTo->setDate(ToQDate(model_.DateTo));
  btnNumricSecOperIsOr->setText(QStr(model_.AndOrCaption));
  ShowGroups();
  loading_ = false;
  // Right after Bind the model's tree may still be empty, so ticked values need not count yet.
  // RebuildTree asks again once the nodes exist.
  UpdateApply();
  if (PagesMain->currentWidget() == tabStatistics) ShowStatistics();
}

void TMGColumnPopup::ShowGroup(const TMGColumnPopupModel::TNumricFilterEditGroup& Group, QToolButton* Btn,
                               QLineEdit* Edit) {
  Btn->setText(OperSign(Group.Image));
  Edit->setEnabled(Group.EditEnabled);
  Edit->setText(QStr(Group.Text));
  // The text edit keeps its present placeholder, such as the caption from SetFmCaptions, when its
  // group has no hint. The numeric edits have no such caption, and an empty hint clears theirs.
  if (&Group != &model_.TextFilterEditGroup || !Group.TextHint.empty()) Edit->setPlaceholderText(QStr(Group.TextHint));
}

// Overwrites all three edits, so a caller that wants to keep typed text must run ReadEdits first.
void TMGColumnPopup::ShowGroups() {
  ShowGroup(model_.NumricFilterEditGroup1, btnNumOper1, edtNumOper1);
  ShowGroup(model_.NumricFilterEditGroup2, btnNumOper2, edtNumOper2);
  ShowGroup(model_.TextFilterEditGroup, btnTextOper1, edtTextOper1);
}

void TMGColumnPopup::ReadEdits() {
  // While loading_ is set the controls may hold a mix of old and new content, which must not go
  // back to the model.
  if (loading_) return;
  model_.NumricFilterEditGroup1.Text = edtNumOper1->text().toStdString();
  model_.NumricFilterEditGroup2.Text = edtNumOper2->text().toStdString();
  model_.TextFilterEditGroup.Text = edtTextOper1->text().toStdString();
  model_.DateFromChecked = chkDateFrom->isChecked();
  model_.DateToChecked = chkDateTo->isChecked();
  model_.DateFrom = FromQDate(edtDateFilterFrom->date());
  model_.DateTo = FromQDate(edtDateFilterTo->date());
}

// The group must be stored before the menu opens, because the actions' handler knows only its tag
// and does nothing when no group is set.
void TMGColumnPopup::OpenOperMenu(TMGColumnPopupModel::TNumricFilterEditGroup* Group) {
  FCurrFilterGroup = Group;
  QToolButton* b = Group == &model_.NumricFilterEditGroup1   ? btnNumOper1
                   : Group == &model_.NumricFilterEditGroup2 ? btnNumOper2
                                                             : btnTextOper1;
  popOpers->popup(b->mapToGlobal(QPoint(0, b->height())));
}

// BuildTree destroys the old nodes, so the pointers in nodes_ are stale from then until they are
// refilled below. After a Bind this method must therefore run before the tree is used.
void TMGColumnPopup::RebuildTree() {
  if (!model_.Col()) return;
  model_.BuildTree(edtFilterSearch->text().toStdString());
  loading_ = true;
  TreeFilterItems->setUpdatesEnabled(false);
  TreeFilterItems->clear();
  nodes_.clear();
  // Adds a node and then its children, so the items repeat the model's nesting at any depth.
  // Passing nullptr as the parent makes a top-level item.
  std::function<void(TMGColumnPopupModel::TFilterTreeNode&, QTreeWidgetItem*)> add =
      [&](TMGColumnPopupModel::TFilterTreeNode& Node, QTreeWidgetItem* Parent) {
        auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(TreeFilterItems);
        item->setText(0, QStr(Node.Caption));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, CheckStateOf(Node.State));
        nodes_[item] = &Node;
        for (auto& c : Node.Children) add(*c, item);
        item->setExpanded(Node.Expanded);
      };
  for (auto& n : model_.Tree()) add(*n, nullptr);
  TreeFilterItems->setUpdatesEnabled(true);
  loading_ = false;
  UpdateApply();
}

void TMGColumnPopup::SyncTreeStates() {
  // Without the flag, each setCheckState that changes an item would come back through itemChanged
  // while the states are still being written.
  loading_ = true;
  for (auto& [item, node] : nodes_) item->setCheckState(0, CheckStateOf(node->State));
  loading_ = false;
}

// The model decides from its own fields, so the controls are read first.
void TMGColumnPopup::UpdateApply() {
  ReadEdits();
  btnApplyFilter->setEnabled(model_.ApplyEnabled());
}

void TMGColumnPopup::ShowStatistics() {
  if (!model_.Col()) return;
  model_.CalcStatistics();
  lblFieldName->setText(QStr(model_.StatsFieldName));
  for (int i = 0; i < 5; ++i) {
    // First is the main figure and Second the one for all rows, which CalcStatistics fills only
    // while the grid is filtered.
    StatEdits[i][0]->setText(QStr(TMGColumnPopupModel::StatValueText(model_.Stats[static_cast<size_t>(i)].First)));
    StatEdits[i][1]->setText(QStr(TMGColumnPopupModel::StatValueText(model_.Stats[static_cast<size_t>(i)].Second)));
  }
}

}  // namespace quenda
