/*
 * Changes the cells of one grid column by a chosen rule, through free functions that keep no state
 * and a modeless dialog that drives them. A cell selection reaches FollowGrid, which stores the
 * grid and row; SetDialogCol then stores the column and its type, and ShowPage picks and fills the
 * matching page. Apply reads the lists into codes and the fields into texts, and hands the same
 * values to AdvanceReplaceWalk for counting and again for writing. List positions carry meaning:
 * the order of the items, the code functions and the page enum have to stay in step.
 */
#include "grid/frames/dialogs/advance_replace.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "core/json/json_keys.h"
#include "grid/control/aggregates.h"
#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/forms/value_edits.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_row.h"
#include "grid/control/string_grid.h"
#include "grid/frames/dialogs/dialog_utils.h"
#include "grid/control/widget/grid_widget.h"

namespace quenda {

namespace detail_replace {

// Both texts are upper-cased first, so the search ignores case. An empty Sub is found in any text:
// condition 4 then holds for each cell and condition 5 for none.
bool ContainsText(const std::string& Text, const std::string& Sub) {
  return json::UpperCase(Text).find(json::UpperCase(Sub)) != std::string::npos;
}

// The walk passes both texts trimmed, so a cell holding only blanks meets code 1. Codes 6 to 9
// belong to numbers and end in false here.
bool TextCondition(int Code, const std::string& T, const std::string& C) {
  switch (Code) {
    case 0: return true;
    case 1: return T.empty();
    case 2: return json::SameText(T, C);
    case 3: return !json::SameText(T, C);
    case 4: return ContainsText(T, C);
    case 5: return !ContainsText(T, C);
  }
  return false;
}

// A NaN in X, which the walk uses for a condition text that is no number, makes codes 2 and 6 to 9
// false for any V. The text codes 4 and 5 also end in false.
bool NumberCondition(int Code, double V, double X) {
  switch (Code) {
    case 0: return true;
    // Empty means zero on the number page, so a cell that holds a real 0 matches too.
    case 1: return V == 0;
    case 2: return V == X;
    case 3: return V != X;
    case 6: return V > X;
    case 7: return V < X;
    case 8: return V >= X;
    case 9: return V <= X;
  }
  return false;
}

// Percentages are taken of the cell's own value: V 200 and Y 15 give 230 for code 5 and 170 for
// code 6. A NaN in Y makes codes 0 and 3 to 6 return NaN, which the walk does not write, while the
// rounding codes return V. The text codes 1 and 2 leave V as it is.
double NumberChange(int Code, double V, double Y) {
  switch (Code) {
    case 0: return Y;
    case 3: return V + Y;
    case 4: return V - Y;
    case 5: return V + V * Y / 100;
    case 6: return V - V * Y / 100;
    case 7:
    case 8:
    case 9: return ReplaceRoundToStep(Code, V, Y);
  }
  return V;
}

}  // namespace detail_replace

// The number list has no prepend or append, so its entries after the first skip codes 1 and 2:
// index 1 gives 3 (add) and index 7 gives 9 (nearest). No selection, index -1, counts as 0.
int ReplaceNumChangeCode(int ListIndex) { return ListIndex <= 0 ? 0 : ListIndex + 2; }

// The list shows >= and <= before > and <, unlike the codes, so a table translates: index 4 gives
// 8 and index 6 gives 6. An index outside the table gives 0, no condition. Reordering the items of
// cboNumCondtionType means reordering this table.
int ReplaceNumConditionCode(int ListIndex) {
  static const int codes[] = {0, 1, 2, 3, 8, 9, 6, 7};
  return ListIndex >= 0 && ListIndex < 8 ? codes[ListIndex] : 0;
}

// A column of default type is handled as text. Types other than these four get rpNone, for which
// ReplaceCanApply refuses the change.
TReplacePage ReplacePageOf(TColDataType DataType) {
  if (DataType == dtDefualt || DataType == dtString) return rpString;
  if (DataType == dtInteger || DataType == dtFloat) return rpNumber;
  return rpNone;
}

// Finds the multiples of the step just below and above the value and picks one by Kind. Value 12
// with step 5 lies between 10 and 15: kind 7 gives 15, kind 8 gives 10 and kind 9 gives 10, as 2
// is less than 3. For -12 the neighbours are -15 and -10, so up gives -10.
double ReplaceRoundToStep(int Kind, double Value, double Step) {
  // A step of 0 (or none) leaves the value; a value already on a step stays where it is, and
  // negative values round on the same number line as positive ones.
  if (!std::isfinite(Step) || Step == 0 || !std::isfinite(Value)) return Value;
  // The sign of the step does not matter: -5 rounds as 5 does.
  const double step = std::fabs(Step);
  double q = Value / step;
  const double near_q = std::round(q);
  // Binary division can miss a whole number by a hair: 0.3 / 0.1 comes out just under 3, and
  // rounding down would give 0.2. Snapping the quotient to 3 keeps the value on its step.
  if (std::fabs(q - near_q) < 1e-9) q = near_q;
  const double down = std::floor(q) * step, up = std::ceil(q) * step;
  // A tie goes up because the comparison is strict: 12.5 with step 5 gives 15, and -12.5 gives
  // -10.
  double result = Kind == 7 ? up : Kind == 8 ? down : (Value - down < up - Value ? down : up);
  return TMGGlobalProcs::RoundFloat(ftExtendRound, result);
}

// Counting and writing share one lambda, so both runs pick cells by the same tests. Each cell is
// tested just before it is written, and the walk only moves forward. The result is the number of
// cells that met the condition.
int AdvanceReplaceWalk(TMarluxStringGrid& Grid, TMarluxGridCol& Col, bool CountOnly, bool IncludeEmpty,
                       const TAdvanceReplaceCodes& Codes, const std::string& ConditionText,
                       const std::string& ValueText) {
  // Blanks around the typed texts are dropped. The cell's text is trimmed for the test only;
  // prepending and appending use it as it is stored.
  const std::string cond = DialogTrim(ConditionText), value = DialogTrim(ValueText);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN marks a text that is no number; the comparisons and the finite test further down rely on
  // it.
  const double x = TMGGlobalProcs::StrToFloat(cond, nan), y = TMGGlobalProcs::StrToFloat(value, nan);
  const int c = Col.ColIndex();
  // The kind of work comes from the column's own type and not from the dialog, so the function
  // needs no open dialog.
  const bool number = ReplacePageOf(Col.DataType()) == rpNumber;
  // Range 0 keeps both ends. With visible rows 1 to 20 and current row 8, range 1 walks 8 to 20
  // and range 2 walks 1 to 8.
  int first = Grid.FirstVisableRow(), last = Grid.LastVisableRow();
  if (Codes.Range == 1) first = Grid.Row();
  if (Codes.Range == 2) last = Grid.Row();
  // Later rows come from GetNextVisibleRow, so the starting row is the one that needs its own
  // test; a hidden current row with range 1 ends here with 0.
  if (!Grid.IsRowVisible(first)) return 0;
  int count = 0, last_changed = -1;
  auto walk = [&] {
    for (int r = first; r >= 0;) {
      TMarluxGridRow* row = Grid.GetRowObject(r);
      // Read-only rows are passed over whatever the options say, and empty rows unless the user
      // included them. Such rows are not counted either.
      bool part = row && !row->ReadOnly && (IncludeEmpty || !Grid.IsRowEmpty(r, true));
      bool counted = false;
      if (part) {
        counted = number ? detail_replace::NumberCondition(Codes.Condition, Grid.GetFloatCell(c, r), x)
                         : detail_replace::TextCondition(Codes.Condition, DialogTrim(Grid.GetCells(c, r)), cond);
      }
      if (counted) {
        ++count;
        if (!CountOnly) {
          if (number) {
            double v = detail_replace::NumberChange(Codes.Change, Grid.GetFloatCell(c, r), y);
            // A value that is no number writes nothing.
            if (std::isfinite(v)) Grid.SetFloatCell(c, r, v);
          } else {
            const std::string old = Grid.GetCells(c, r);
            // With value A and old text B, change 1 writes "A B", change 2 writes "B A" and any
            // other code writes "A".
            Grid.SetCells(c, r, Codes.Change == 1 ? value + " " + old : Codes.Change == 2 ? old + " " + value : value);
          }
          last_changed = r;
        }
      }
      // Tested after the row's work and before the step, so the last row is still handled. The
      // loop condition ends the walk if no next row is found and the index turns negative.
      if (r >= last) break;
      r = Grid.GetNextVisibleRow(r, -1);
    }
  };
  // A counting run changes nothing, so it needs no update around it and leaves the current row
  // where it is.
  if (CountOnly) {
    walk();
    return count;
  }
  InUserUpdate(Grid, false, walk);
  // The current row moves after the update has ended, and stays put when no cell matched.
  if (last_changed >= 0) Grid.SetRow(last_changed);
  return count;
}

// The order of this list is the order of the entries in cboColumns. FillColumns, SetDialogCol and
// the list's handler each build it anew and match entries by index, so a filter added in one place
// only would shift the columns.
std::vector<TMarluxGridCol*> ReplaceColumns(TMarluxStringGrid& Grid) {
  std::vector<TMarluxGridCol*> cols;
  for (int c = Grid.FixedCols(); c < Grid.ColCount(); ++c) {
    TMarluxGridCol* col = Grid.GetColObject(c);
    // A column the user hid is offered too: choosing it shows it again.
    if (col && col->IsDataCol() && !col->Hidden() && !col->IsUserCol()) cols.push_back(col);
  }
  return cols;
}

// Col is tested first, so null gives false. The answer enables the apply button and is asked again
// in Apply, since a read-only setting may have changed in between.
bool ReplaceCanApply(TMarluxStringGrid& Grid, TMarluxGridCol* Col, TReplacePage Page) {
  return Col && !Grid.ReadOnly() && !Col->ReadOnly && Col->IsDataCol() && !Col->IsUserCol() && Page != rpNone;
}

// Moves sideways only, and only when the two overlap. For a cell from x 100 to 199 a dialog 300
// wide goes to 200 and ends at 499, because QRect's right edge is the last pixel inside. On a
// screen 400 wide that does not fit, so the dialog ends at 99, left of the cell.
QRect ReplaceMoveOffCell(QRect Dialog, const QRect& Cell, int ScreenWidth) {
  if (Cell.isEmpty() || !Dialog.intersects(Cell)) return Dialog;
  Dialog.moveLeft(Cell.right() + 1);
  if (Dialog.right() >= ScreenWidth) Dialog.moveRight(Cell.left() - 1);
  return Dialog;
}

// ---- the dialog -------------------------------------------------------------------------------------

namespace detail_replace {
// Set by ShowAdvanceReplace and cleared by the destructor; hiding the dialog keeps it.
Tfrm_MGAdvanceReplace* instance = nullptr;

QComboBox* MakeList(QWidget* Parent, const QStringList& Items, bool Editable) {
  auto* box = new QComboBox(Parent);
  box->setEditable(Editable);
  box->addItems(Items);
  return box;
}

// Both condition lists open with these two.
QString NoCondition() { return GridTerm(9939, "بدون شروط"); }
QString OnEmptyCells() { return GridTerm(9940, "على الفارعة"); }
}  // namespace detail_replace

Tfrm_MGAdvanceReplace* Tfrm_MGAdvanceReplace::Instance() { return detail_replace::instance; }

// Builds the widgets once; their parents own them. The items' order is part of the logic, because
// ReadCodes works with indexes and not with captions.
Tfrm_MGAdvanceReplace::Tfrm_MGAdvanceReplace() : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  using namespace detail_replace;
  setWindowTitle(GridTerm(9934, "إدخال متقدم"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(GridTerm(9935, "ادخال متقدم"), this);
  layout->addWidget(title);
  cboColumns = new QComboBox(this);
  layout->addWidget(cboColumns);
  Pages = new QStackedWidget(this);
  auto* text_page = new QWidget(Pages);
  auto* text_layout = new QVBoxLayout(text_page);
  // The index is the change code itself: 0 set, 1 prepend, 2 append. The text conditions below
  // work the same way with codes 0 to 5.
  cboStrReplaceType = MakeList(
      text_page, {GridTerm(9936, "إستبدال بـ"), GridTerm(9937, "إضافة قبل"), GridTerm(9938, "إضافة بعد")}, false);
  edtStrNewValue = MakeList(text_page, {}, true);
  cboStrCondtionType = MakeList(text_page,
                                {NoCondition(), OnEmptyCells(), GridTerm(9941, "يساوي"), GridTerm(9942, "لا يساوي"),
                                 GridTerm(9943, "يحتوي"), GridTerm(9944, "لا يحتوي")},
                                false);
  edtStrNewCondtion = MakeList(text_page, {}, true);
  for (QWidget* w : {static_cast<QWidget*>(cboStrReplaceType), static_cast<QWidget*>(edtStrNewValue),
                     static_cast<QWidget*>(cboStrCondtionType), static_cast<QWidget*>(edtStrNewCondtion)})
    text_layout->addWidget(w);
  auto* number_page = new QWidget(Pages);
  auto* number_layout = new QVBoxLayout(number_page);
  cboNumReplaceType =
      MakeList(number_page,
               {GridTerm(9945, "إدخال قيمة"), GridTerm(9946, "إضافة قيمة +"), GridTerm(9947, "إنقاص قيمة -"),
                GridTerm(9948, "إضافة نسبة +%"), GridTerm(9949, "إنقاص نسبة -%"), GridTerm(9950, "تدوير لأعلى"),
                GridTerm(9951, "تدوير لادنى"), GridTerm(9952, "تدوير لأقرب")},
               false);
  edtNumNewValue = new TMarluxNumEdit(number_page);
  cboNumCondtionType = MakeList(number_page, {NoCondition(), OnEmptyCells(), "=", "<>", ">=", "<=", ">", "<"}, false);
  edtNumNewCondtion = new TMarluxNumEdit(number_page);
  for (QWidget* w : {static_cast<QWidget*>(cboNumReplaceType), static_cast<QWidget*>(edtNumNewValue),
                     static_cast<QWidget*>(cboNumCondtionType), static_cast<QWidget*>(edtNumNewCondtion)})
    number_layout->addWidget(w);
  // The pages go in in the order of TReplacePage, since ShowPage uses the enum value as the page
  // index.
  Pages->addWidget(text_page);
  Pages->addWidget(number_page);
  Pages->addWidget(new QWidget(Pages));  // columns of other types
  layout->addWidget(Pages);
  chkContainEmptyRows = new QCheckBox(GridTerm(9953, "تضمين الأسطر الفارغة"), this);
  layout->addWidget(chkContainEmptyRows);
  // The index is the Range code: whole column, current row down, current row up.
  cboApplyType = MakeList(
      this, {GridTerm(9954, "كل العمود"), GridTerm(9955, "من الحالي للأسفل"), GridTerm(9956, "من الحالي للأعلى")},
      false);
  layout->addWidget(cboApplyType);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton(GridTerm(496, "تطبيق"), this);
  btnClose = new QPushButton(GridTerm(30, "إغلاق"), this);
  for (auto [button, icon] : {std::pair{btnOK, "checkmark-yes"}, std::pair{btnClose, "cancel"}}) {
    try {
      TSVGIconsList::SetMonoImage(button, icon, 32);
    } catch (const std::exception&) {
      // Without the images file (or the icon) the buttons keep their captions only.
    }
  }
  buttons->addWidget(btnOK);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  // The lists start at their first entry, the condition values hidden.
  edtStrNewCondtion->setVisible(false);
  edtNumNewCondtion->setVisible(false);

  connect(btnOK, &QPushButton::clicked, this, [this] { Apply(); });
  // Closing only hides the dialog, so it goes on following the selected cell and keeps its lists
  // for the next time.
  connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
  // The activated signal comes from the user's choice and not from setCurrentIndex, so
  // SetDialogCol can move the list without coming back here.
  connect(cboColumns, &QComboBox::activated, this, [this](int Index) {
    if (!grid_ || filling_) return;
    std::vector<TMarluxGridCol*> cols = ReplaceColumns(*grid_);
    if (Index < 0 || Index >= static_cast<int>(cols.size())) return;
    cols[Index]->Show();
    // Making the column current makes the grid report the cell, which the dialog follows.
    grid_->FocusCell(cols[Index]->ColIndex(), grid_->Row());
    // If the grid's report has already set this column, the call returns at once, as column and
    // type are unchanged.
    SetDialogCol(cols[Index], false);
    MoveOffCell();
  });
  // The value field shows for a comparison only; the focus stays on the list, so that the
  // arrow keys step through all its conditions.
  auto condition_changed = [](QWidget* Value, int Index) { Value->setVisible(Index > 1); };
  // The local lambda is captured by copy, because it has to outlive the constructor.
  connect(cboStrCondtionType, &QComboBox::currentIndexChanged, this,
          [=, this](int i) { condition_changed(edtStrNewCondtion, i); });
  connect(cboNumCondtionType, &QComboBox::currentIndexChanged, this,
          [=, this](int i) { condition_changed(edtNumNewCondtion, i); });
  // ShowPage fills the field with the cell's present text. That suits a replacement, but for
  // prepending or appending it would double the text, so it is cleared.
  connect(cboStrReplaceType, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i != 0) edtStrNewValue->setEditText({});
    edtStrNewValue->setFocus();
  });
  connect(cboNumReplaceType, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i != 0) edtNumNewValue->clear();
    edtNumNewValue->setFocus();
  });
}

// The selection handler holds a bare pointer to this dialog, so it is unregistered before the
// dialog goes. Clearing the instance lets the next ShowAdvanceReplace build a new one.
Tfrm_MGAdvanceReplace::~Tfrm_MGAdvanceReplace() {
  TMarluxStringGrid::UnRegisterClassSelectEvent(this);
  if (detail_replace::instance == this) detail_replace::instance = nullptr;
}

// The handler is registered in the creating branch, hence once per dialog. The column is followed
// before show, so the page is filled when the window appears. With a null grid the dialog opens on
// what it last followed.
void Tfrm_MGAdvanceReplace::ShowAdvanceReplace(TMarluxStringGrid* AGrid, int ACol, int ARow) {
  if (!detail_replace::instance) {
    detail_replace::instance = new Tfrm_MGAdvanceReplace();
    Tfrm_MGAdvanceReplace* dialog = detail_replace::instance;
    TMarluxStringGrid::RegisterClassSelectEvent(
        dialog, [dialog](TMarluxStringGrid& Grid, int C, int R) { dialog->FollowGrid(Grid, C, R); });
  }
  if (AGrid) detail_replace::instance->FollowGrid(*AGrid, ACol, ARow);
  detail_replace::instance->show();
}

// On a change of grid col_ is cleared, so that no column of the former grid is compared and the
// page is chosen anew. A move to another row of the same column changes only row_, and what the
// user has typed stays.
void Tfrm_MGAdvanceReplace::FollowGrid(TMarluxStringGrid& Grid, int ACol, int ARow) {
  if (&Grid != grid_) {
    grid_ = &Grid;
    col_ = nullptr;
    setLayoutDirection(Grid.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);  // reads as its grid does
    FillColumns();
  }
  // Stored before the column, because ShowPage and MoveOffCell read it through CurrentRow.
  row_ = ARow;
  SetDialogCol(Grid.GetColObject(ACol), false);
}

void Tfrm_MGAdvanceReplace::FillColumns() {
  // Clearing and adding entries moves the list's current index; the flag tells the column handler
  // that this is no choice of the user.
  filling_ = true;
  cboColumns->clear();
  for (TMarluxGridCol* col : ReplaceColumns(*grid_)) cboColumns->addItem(QString::fromStdString(col->Title()));
  filling_ = false;
}

// The type is compared as well as the pointer, because a column can change its type while it stays
// the same object; the page then has to change with it.
void Tfrm_MGAdvanceReplace::SetDialogCol(TMarluxGridCol* Col, bool Force) {
  if (!Col || (!Force && Col == col_ && Col->DataType() == col_type_)) return;
  const bool type_changed = !col_ || Col->DataType() != col_type_ || Force;
  col_ = Col;
  col_type_ = Col->DataType();
  std::vector<TMarluxGridCol*> cols = ReplaceColumns(*grid_);
  auto at = std::find(cols.begin(), cols.end(), Col);
  filling_ = true;
  // A column that is not offered leaves the list without a selection (-1), though the dialog still
  // follows it.
  cboColumns->setCurrentIndex(at == cols.end() ? -1 : static_cast<int>(at - cols.begin()));
  filling_ = false;
  ShowPage(type_changed);
  UpdateApplyState();
  MoveOffCell();
}

// The page is chosen again only when the type changed, while its fields are refilled on each call.
// Apply passes false to show the text as it stands after the change.
void Tfrm_MGAdvanceReplace::ShowPage(bool TypeChanged) {
  if (TypeChanged) {
    page_ = ReplacePageOf(col_type_);
    const bool integers = col_type_ == dtInteger;
    edtNumNewValue->IntegersOnly = integers;
    edtNumNewCondtion->IntegersOnly = integers;
  }
  Pages->setCurrentIndex(page_);
  if (page_ == rpString) {
    QStringList values;
    TMarluxGridColValues& list = col_->Values();
    for (int i = 0; i < list.Count(); ++i) values << QString::fromStdString(list.Strings(i));
    const QString current = QString::fromStdString(grid_->GetCells(col_->ColIndex(), CurrentRow()));
    for (QComboBox* box : {edtStrNewValue, edtStrNewCondtion}) {
      box->clear();
      box->addItems(values);
      // Set after the items, since adding items to an empty list selects the first one and puts
      // its text in the field.
      box->setEditText(current);
    }
  } else if (page_ == rpNumber) {
    edtNumNewValue->clear();
    edtNumNewCondtion->clear();
  }
}

int Tfrm_MGAdvanceReplace::CurrentRow() const {
  return grid_ && grid_->GetRowObject(row_) ? row_ : grid_ ? grid_->Row() : -1;
}

void Tfrm_MGAdvanceReplace::UpdateApplyState() { btnOK->setEnabled(grid_ && ReplaceCanApply(*grid_, col_, page_)); }

// frameGeometry includes the window's frame and move places that same frame, so the two fit
// together. Moving only on a difference spares needless moves.
void Tfrm_MGAdvanceReplace::MoveOffCell() {
  if (!grid_ || !col_) return;
  QRect cell = GridCellScreenRect(*grid_, col_->ColIndex(), CurrentRow());
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect moved = ReplaceMoveOffCell(frameGeometry(), cell, screen ? screen->geometry().width() : 0);
  if (moved != frameGeometry()) move(moved.topLeft());
}

// An unselected list reports -1, which is raised to 0, the first entry. On the number page entry 5
// of the change list becomes code 7, round up.
TAdvanceReplaceCodes Tfrm_MGAdvanceReplace::ReadCodes() const {
  TAdvanceReplaceCodes codes;
  codes.Range = std::max(0, cboApplyType->currentIndex());
  if (page_ == rpNumber) {
    codes.Change = ReplaceNumChangeCode(cboNumReplaceType->currentIndex());
    codes.Condition = ReplaceNumConditionCode(cboNumCondtionType->currentIndex());
  } else {
    codes.Change = std::max(0, cboStrReplaceType->currentIndex());
    codes.Condition = std::max(0, cboStrCondtionType->currentIndex());
  }
  return codes;
}

// The inputs are read once before the count, so the number the user confirms and the later writing
// rest on the same codes and texts. Returns 0 when nothing matched or the user did not say yes.
int Tfrm_MGAdvanceReplace::Apply() {
  if (!grid_ || !col_ || !ReplaceCanApply(*grid_, col_, page_)) return 0;
  // Disabled while the messages are open, so that a second click cannot start another run;
  // UpdateApplyState at the end sets it by the rules again.
  btnOK->setEnabled(false);
  const TAdvanceReplaceCodes codes = ReadCodes();
  const bool number = page_ == rpNumber;
  const std::string value =
      (number ? edtNumNewValue->text() : edtStrNewValue->currentText()).toStdString();
  const std::string cond =
      (number ? edtNumNewCondtion->text() : edtStrNewCondtion->currentText()).toStdString();
  const bool empty_rows = chkContainEmptyRows->isChecked();
  int changed = 0;
  const int count = AdvanceReplaceWalk(*grid_, *col_, true, empty_rows, codes, cond, value);
  if (count < 1) {
    TMGGlobalProcs::message_disp(TMsgDlgType::mtWarning, 1, true, TMGGlobalProcs::TranslateLang(9957, "لا يوجد تطابق"));
  } else if (TMGGlobalProcs::message_disp(TMsgDlgType::mtConfirmation, 2, true,
                                          TMGGlobalProcs::TranslateLang(9958, "سيتم إستبدال") + " \"" +
                                              std::to_string(count) + "\" " +
                                              TMGGlobalProcs::TranslateLang(9959, "خلية")) == mrYes) {
    changed = AdvanceReplaceWalk(*grid_, *col_, false, empty_rows, codes, cond, value);
    TMGGlobalProcs::message_disp(TMsgDlgType::mtInformation, 1, true, TMGGlobalProcs::TranslateLang(2956, ""));
    ShowPage(false);
  }
  UpdateApplyState();
  return changed;
}

// ShowAdvanceReplace follows the cell before the window is shown, so the position is worked out
// again once the window is on screen.
void Tfrm_MGAdvanceReplace::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  MoveOffCell();
}

// When the user comes back to the dialog it takes over the grid's current cell. The button is
// updated separately, because SetDialogCol returns early for an unchanged column whose read-only
// state may have changed.
void Tfrm_MGAdvanceReplace::changeEvent(QEvent* Event) {
  QDialog::changeEvent(Event);
  if (Event->type() == QEvent::ActivationChange && isActiveWindow() && grid_) {
    row_ = grid_->Row();
    SetDialogCol(grid_->CurrColObj(), false);
    UpdateApplyState();
  }
}

}  // namespace quenda
