#include "grid/frames/dialogs/privileges_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/string_grid.h"
#include "grid/save/privileges.h"

namespace quenda {

namespace detail_privileges_dialog {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Title, then the parent, allow and deny boxes (columns 1..3 are the logic's TBox + 1).
QTableWidget* MakeBoxTable(QWidget* Parent, const char* Name, const QString& Title) {
  auto* t = new QTableWidget(0, 4, Parent);
  t->setObjectName(Name);
  t->setHorizontalHeaderLabels({Title, GridTerm(9930, "افتراضي"), GridTerm(9931, "سماح"), GridTerm(9932, "منع")});
  // The row numbers, the name 150 wide, each box 45.
  t->setColumnWidth(0, 150);
  for (int b = 1; b <= 3; ++b) t->setColumnWidth(b, 45);
  t->horizontalHeader()->setSectionsClickable(true);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  return t;
}

// Sets a row's parent, allow and deny boxes from the logic's row.
void ShowRowBoxes(QTableWidget* t, int r, const TMGPrivilegesDialog::TRow& row) {
  const bool boxes[] = {row.Parent, row.Allow, row.Deny};
  for (int b = 0; b < 3; ++b) t->item(r, b + 1)->setCheckState(boxes[b] ? Qt::Checked : Qt::Unchecked);
}

void FillBoxTable(QTableWidget* t, const std::vector<TMGPrivilegesDialog::TRow>& rows, bool ShowParent) {
  t->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < t->rowCount(); ++r) {
    const TMGPrivilegesDialog::TRow& row = rows[static_cast<size_t>(r)];
    auto* title = new QTableWidgetItem(Q(row.Caption.empty() ? row.Name : row.Caption));
    title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    t->setItem(r, 0, title);
    for (int b = 1; b <= 3; ++b) {
      auto* box = new QTableWidgetItem;
      box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      t->setItem(r, b, box);
    }
    ShowRowBoxes(t, r, row);
  }
  t->setColumnHidden(1, !ShowParent);
}

}  // namespace detail_privileges_dialog

using detail_privileges_dialog::Q;

QColor UserRowColor(const TMGUserRow& Row) {
  if (Row.Color == clDefault) return {};
  const TColor c = ColorToRGB(Row.Color);
  return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// ---- the picker ----------------------------------------------------------------------------------

std::function<int(TfrmSelectUsers&)>& TfrmSelectUsers::Runner() {
  static std::function<int(TfrmSelectUsers&)> run = [](TfrmSelectUsers& d) { return d.exec(); };
  return run;
}

TfrmSelectUsers::TfrmSelectUsers(bool ShowAllUsersRow, QWidget* Parent)
    : QDialog(Parent), logic_(std::make_unique<TMGSelectUsers>(ShowAllUsersRow)) {
  setWindowTitle(Q(TMGSelectUsers::Caption()));  // the caller's layout direction comes with the parent
  auto* lay = new QVBoxLayout(this);
  edtFilter = new QLineEdit(this);
  edtFilter->setPlaceholderText(Q(TMGSelectUsers::Caption()));
  lstUsers = new QListWidget(this);
  btnOk = new QPushButton(GridTerm(1418, "إضافة"), this);
  btnCancel = new QPushButton(GridTerm(7507, "إلغاء"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addWidget(edtFilter);
  lay->addWidget(lstUsers);
  lay->addLayout(buttons);
  edtFilter->installEventFilter(this);
  lstUsers->installEventFilter(this);
  connect(edtFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(lstUsers, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  connect(lstUsers, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyFilter();
}

TfrmSelectUsers::~TfrmSelectUsers() = default;

void TfrmSelectUsers::ApplyFilter() {
  // Typing filters the list; the entry chosen stays chosen while it is shown.
  const int chosen = SelectedRow();
  lstUsers->clear();
  int current = 0;
  for (int i : logic_->Filter(edtFilter->text().toStdString())) {
    const TMGUserRow& row = logic_->Rows()[static_cast<size_t>(i)];
    auto* item = new QListWidgetItem(row.SecondText.empty() ? Q(row.Name) : Q(row.Name + "  " + row.SecondText));
    item->setData(Qt::UserRole, i);
    if (const QColor color = UserRowColor(row); color.isValid()) item->setBackground(color);
    if (i == chosen) current = lstUsers->count();
    lstUsers->addItem(item);
  }
  if (lstUsers->count() > 0) lstUsers->setCurrentRow(current);
  UpdateOk();
}

bool TfrmSelectUsers::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress || (Watched != edtFilter && Watched != lstUsers))
    return QDialog::eventFilter(Watched, Event);
  const int key = static_cast<QKeyEvent*>(Event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Choose();
    return true;
  }
  if (Watched == edtFilter && (key == Qt::Key_Down || key == Qt::Key_Up)) {
    const int row = lstUsers->currentRow() + (key == Qt::Key_Down ? 1 : -1);
    if (row >= 0 && row < lstUsers->count()) lstUsers->setCurrentRow(row);
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

int TfrmSelectUsers::SelectedRow() const {
  const QListWidgetItem* item = lstUsers->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TfrmSelectUsers::UpdateOk() {
  const int row = SelectedRow();
  btnOk->setEnabled(row >= 0 && logic_->OkEnabled(row));
}

void TfrmSelectUsers::Choose() {
  const int row = SelectedRow();
  if (row < 0 || !logic_->OkEnabled(row)) return;
  chosen_ = logic_->Choose(row, id_, is_group_, name_);
  if (chosen_) accept();
}

// ---- the rights dialog ---------------------------------------------------------------------------

std::function<int(TfrmDialogsPrivileges&)>& TfrmDialogsPrivileges::Runner() {
  static std::function<int(TfrmDialogsPrivileges&)> run = [](TfrmDialogsPrivileges& d) { return d.exec(); };
  return run;
}

int TfrmDialogsPrivileges::SetUserPrivileges(TMarluxStringGrid& Grid) {
  if (!CurrentGridUserIsAdmin()) return QDialog::Rejected;  // nothing shown, nothing saved
  TfrmDialogsPrivileges dialog(Grid);
  return Runner()(dialog);
}

TfrmDialogsPrivileges::TfrmDialogsPrivileges(TMarluxStringGrid& Grid, QWidget* Parent)
    : QDialog(Parent), logic_(std::make_unique<TMGPrivilegesDialog>(Grid)) {
  setWindowTitle(Q(TMGPrivilegesDialog::Caption()));
  setLayoutDirection(Grid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  btnUser = new QToolButton(this);
  btnUser->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnDelete = new QPushButton(GridTerm(1505, "حذف"), this);
  top->addWidget(btnUser, 1);
  top->addWidget(btnDelete);
  lay->addLayout(top);
  auto* tables = new QHBoxLayout;
  grdPrivilages = detail_privileges_dialog::MakeBoxTable(this, "grdPrivilages", GridTerm(9933, "الصلاحية"));
  grdColumns = detail_privileges_dialog::MakeBoxTable(this, "grdColumns", GridTerm(5182, "اسم العمود"));
  auto* columns = new QVBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setPlaceholderText(GridTerm(482, "بحث"));
  columns->addWidget(edtSearch);
  columns->addWidget(grdColumns);
  tables->addWidget(grdPrivilages);
  tables->addLayout(columns);
  lay->addLayout(tables);
  btnClose = new QPushButton(GridTerm(30, "إغلاق"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnClose);
  lay->addLayout(bottom);

  connect(btnUser, &QToolButton::clicked, this, [this] { UserMenu()->popup(btnUser->mapToGlobal(QPoint(0, btnUser->height()))); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    logic_->DeleteCurrentScope();
    Refresh();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { FilterColumns(); });
  for (QTableWidget* t : {grdPrivilages, grdColumns}) {
    connect(t, &QTableWidget::itemChanged, this, [this, t](QTableWidgetItem* item) { BoxChanged(t, item); });
    connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, t](int col) {
      if (col < 1) return;
      const auto box = static_cast<TMGPrivilegesDialog::TBox>(col - 1);
      if (t == grdPrivilages) logic_->CheckAllPrivilages(box);
      else logic_->CheckAllColumns(box);
      Refresh();
    });
  }
  Refresh();
}

TfrmDialogsPrivileges::~TfrmDialogsPrivileges() = default;

void TfrmDialogsPrivileges::Refresh() {
  filling_ = true;
  btnUser->setText(Q(logic_->HeaderText()));
  btnDelete->setVisible(logic_->DeleteVisible());
  detail_privileges_dialog::FillBoxTable(grdPrivilages, logic_->PrivilageRows(), logic_->ShowParentColumn);
  detail_privileges_dialog::FillBoxTable(grdColumns, logic_->ColumnRows(), logic_->ShowParentColumn);
  filling_ = false;
  FilterColumns();
}

void TfrmDialogsPrivileges::FilterColumns() {
  const QString text = edtSearch->text();
  for (int r = 0; r < grdColumns->rowCount(); ++r)
    grdColumns->setRowHidden(r, !grdColumns->item(r, 0)->text().contains(text, Qt::CaseInsensitive));
}

void TfrmDialogsPrivileges::BoxChanged(QTableWidget* Table, QTableWidgetItem* Item) {
  if (filling_ || Item->column() < 1) return;
  const auto box = static_cast<TMGPrivilegesDialog::TBox>(Item->column() - 1);
  const bool checked = Item->checkState() == Qt::Checked;
  if (Table == grdPrivilages) logic_->SetPrivilageBox(Item->row(), box, checked);
  else logic_->SetColumnBox(Item->row(), box, checked);
  // The logic keeps the boxes of a row consistent: show what it made of them.
  const TMGPrivilegesDialog::TRow& row =
      (Table == grdPrivilages ? logic_->PrivilageRows() : logic_->ColumnRows())[static_cast<size_t>(Item->row())];
  filling_ = true;
  detail_privileges_dialog::ShowRowBoxes(Table, Item->row(), row);
  filling_ = false;
}

QMenu* TfrmDialogsPrivileges::UserMenu() {
  delete menu_;
  menu_ = new QMenu(this);
  auto model = std::make_shared<TGridPopupMenu>(logic_->UserMenu());
  for (const auto& item : model->Items) {
    QAction* a = menu_->addAction(Q(item->Caption));
    a->setObjectName(Q(item->Name));
    a->setCheckable(item->RadioItem);
    a->setChecked(item->Checked);
    TGridMenuItem* entry = item.get();
    // The model lives as long as the actions that call into it.
    connect(a, &QAction::triggered, this, [this, model, entry] {
      if (!entry->OnClick) return AddUser();  // refreshes when a user is chosen
      entry->OnClick(*entry);
      Refresh();
    });
  }
  return menu_;
}

void TfrmDialogsPrivileges::AddUser() {
  TfrmSelectUsers picker(false, this);
  if (TfrmSelectUsers::Runner()(picker) != QDialog::Accepted || !picker.Chosen()) return;
  logic_->AddChosen(picker.ChosenID(), picker.ChosenIsGroup());
  Refresh();
}

void TfrmDialogsPrivileges::done(int Result) {
  if (!std::exchange(closed_, true)) logic_->Close();
  QDialog::done(Result);
}

}  // namespace quenda
