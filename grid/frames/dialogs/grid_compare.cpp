/*
 * Shows two grids in one window and marks the cells in which they differ. Each side fills a
 * read-only grid of its own from its source, and CompareSides pairs columns and rows of these two
 * grids and marks both. When the user picks another source or steps to another record, the side
 * fills itself again and calls OnCompareAgain, which the window answers with ShowAndCompare. A
 * cell selected on one side is mirrored on the other. A watch object hung on the source grid
 * clears the side's pointer when that grid goes.
 */
#include "grid/frames/dialogs/grid_compare.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_object.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/dialogs/dialog_utils.h"

namespace quenda {

namespace detail_compare {

// The colour a differing cell takes (red 255, green 224, blue 130).
constexpr TColor kDiffColor = 8577279;
constexpr TColor kSideAColor = 5264367;   // red 239, green 83, blue 80
constexpr TColor kSideBColor = 13731842;  // red 2, green 136, blue 209

// A TColor holds red in its lowest byte, then green, then blue: 5264367 is hex 5053EF, which gives
// red 239, green 83 and blue 80.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// -1, 0 or 1 as a is smaller, equal or greater than b; texts give 0 when equal, else 2.
int CompareCells(const TMarluxStringGrid& A, int ac, const TMarluxStringGrid& B, int bc, int r) {
  auto order = [](auto a, auto b) { return a < b ? -1 : b < a ? 1 : 0; };
  // The type of A's column decides for both sides; B's cell is read through the same getter even
  // if its own column has another type.
  switch (A.GetColObject(ac)->DataType()) {
    case dtInteger: return order(A.GetIntegerCell(ac, r), B.GetIntegerCell(bc, r));
    case dtFloat: return order(A.GetFloatCell(ac, r), B.GetFloatCell(bc, r));
    case dtDate: return order(A.GetDateCell(ac, r), B.GetDateCell(bc, r));
    case dtDatetime:
    case dtTime: {
      // Read through the cells: a time or a moment is no date text.
      auto value = [&](const TMarluxStringGrid& g, int c) {
        const TMarluxGridCell* cell = g.GetCellObj(c, r);
        // A missing cell counts as -1, so it comes before any value from 0 up, and two missing
        // cells are equal.
        if (!cell) return -1.0;
        return (A.GetColObject(ac)->DataType() == dtTime ? cell->AsTime() : cell->AsDateTime()).Value();
      };
      return order(value(A, ac), value(B, bc));
    }
    // Texts are compared exactly, including case and blanks. They get no order, hence 2 and not a
    // sign.
    default: return A.GetCells(ac, r) == B.GetCells(bc, r) ? 0 : 2;
  }
}

// Made on first use by Make; Release deletes it and sets it back to null, so that a later call can
// build a new window.
TfrmMGCompare* instance = nullptr;

}  // namespace detail_compare

// Trimming removes the joining blank when one part is missing: no form and the title "Stock" give
// "Stock". A null grid gives an empty caption.
std::string GetGridCaption(const TMarluxStringGrid* AGrid) {
  if (!AGrid) return {};
  std::string form = AGrid->ParentForm ? AGrid->ParentForm->Caption : std::string();
  return DialogTrim(form + " " + AGrid->GridTitle);
}

// ---- one side -----------------------------------------------------------------------------------

// Hung on a side's source grid: tells the side, while it lives, that the grid goes.
class TCompareSourceWatch : public TMarluxGridObject {
 public:
  TCompareSourceWatch(TMarluxStringGrid* Grid, TfreMGComareDialogGrid* Side)
      : TMarluxGridObject(Grid, true), side_(Side) {}
  // Runs when the grid destroys what hangs on it. When the side itself drops the watch, Forget has
  // cleared side_ and nothing is reported.
  ~TCompareSourceWatch() override {
    if (side_) side_->SourceGone();
  }
  void Forget() { side_ = nullptr; }

 private:
  // Turns null by itself when the side is destroyed, so a watch that outlives its side reports to
  // nobody.
  QPointer<TfreMGComareDialogGrid> side_;
};

// Keeps at most one watch per side. The same grid again changes nothing, and null only drops the
// old watch.
void TfreMGComareDialogGrid::WatchSource(TMarluxStringGrid* SourceGrid) {
  if (watch_ && &watch_->Grid() == SourceGrid) return;
  if (auto* old = static_cast<TCompareSourceWatch*>(watch_)) {
    // Must come before the delete: the destructor would otherwise call SourceGone and clear
    // source_, which the fill methods have already set to the new source.
    old->Forget();
    delete old;
  }
  watch_ = SourceGrid ? new TCompareSourceWatch(SourceGrid, this) : nullptr;
}

// Called from the watch's destructor, so watch_ is only set to null and not deleted. The rows
// already copied stay on view; what ends is stepping through the source's records.
void TfreMGComareDialogGrid::SourceGone() {
  source_ = nullptr;
  watch_ = nullptr;
  btnNextRecord->setVisible(false);
  btnPriorRecord->setVisible(false);
}

TfreMGComareDialogGrid::TfreMGComareDialogGrid(QWidget* Parent)
    : QFrame(Parent), data_(std::make_unique<TMarluxStringGrid>(nullptr, "grdData")) {
  // Lets the frame paint its palette's window colour, which SetFrameColor uses to tell the two
  // sides apart.
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  auto* bar = new QHBoxLayout;
  btnTitle = new QToolButton(this);
  btnTitle->setPopupMode(QToolButton::InstantPopup);
  popGridList = new QMenu(btnTitle);
  btnTitle->setMenu(popGridList);
  btnPriorRecord = new QToolButton(this);
  // Prior points right and next points left, as suits reading from right to left.
  btnPriorRecord->setArrowType(Qt::RightArrow);
  btnNextRecord = new QToolButton(this);
  btnNextRecord->setArrowType(Qt::LeftArrow);
  auto* always = new QToolButton(this);
  always->setText(GridTerm(9974, "دايما مع المحدد"));
  bar->addWidget(btnTitle);
  bar->addWidget(btnPriorRecord);
  bar->addWidget(btnNextRecord);
  bar->addStretch();
  bar->addWidget(always);
  layout->addLayout(bar);
  lblNoData = new QLabel(GridTerm(9975, "لا يوجد معلومات"), this);
  lblNoData->setAlignment(Qt::AlignCenter);
  // The label and the grid view share the same place; RefreshView shows one of them and hides the
  // other.
  layout->addWidget(lblNoData, 1);
  data_->SetReadOnly(true);
  data_->Options.Include(goColSizing);
  view_ = new TMarluxGridWidget(*data_, this);
  layout->addWidget(view_, 1);

  // Filled each time it opens, so the menu lists the grids that exist at that moment.
  connect(popGridList, &QMenu::aboutToShow, this, [this] {
    TfrmMGCompare::FillGridMenuItem(popGridList, nullptr, [this](TMarluxStringGrid* Grid) { LoadFromMenu(Grid); });
  });
  connect(btnNextRecord, &QToolButton::clicked, this, [this] { GoRecord(true); });
  connect(btnPriorRecord, &QToolButton::clicked, this, [this] { GoRecord(false); });
  // The selection event is reported for every grid, so the handler first picks out its own. The
  // focus test limits it to the side the user works in; otherwise a cell moved by SyncSelectedCell
  // could be reported back to the first side.
  TMarluxStringGrid::RegisterClassSelectEvent(this, [this](TMarluxStringGrid& Grid, int ACol, int ARow) {
    if (&Grid == data_.get() && view_->hasFocus() && OnSelectCell) OnSelectCell(*this, ACol, ARow);
  });
  // Comes last, because RefreshView uses the view, the label and the buttons made above.
  SetupGrid();
}

// The watch and the selection handler both lead back to this side, so they go first. The view is
// deleted by hand because members are destroyed before QWidget deletes its children, and data_
// would be gone while the view still used it.
TfreMGComareDialogGrid::~TfreMGComareDialogGrid() {
  WatchSource(nullptr);
  TMarluxStringGrid::UnRegisterClassSelectEvent(this);
  delete view_;  // the widget lets go of the grid before the grid goes
  view_ = nullptr;
}

// Leaves a blank grid of two columns and two rows, one of each fixed. The counts are set before
// the fixed parts, so that a free row and column exist beside them.
void TfreMGComareDialogGrid::SetupGrid() {
  data_->SetSimpleMode();
  data_->ClearData(2, true);
  data_->SetColCount(2);
  data_->SetRowCount(2);
  data_->SetFixedCols(1);
  data_->SetFixedRows(1);
  RefreshView();
}

QColor TfreMGComareDialogGrid::FrameColor() const { return palette().color(QPalette::Window); }

void TfreMGComareDialogGrid::SetFrameColor(const QColor& Value) {
  // Works on a copy of the present palette, so that the other colours stay as they are.
  QPalette p = palette();
  p.setColor(QPalette::Window, Value);
  setPalette(p);
}

// Also used to read the same source again after a record step; WatchSource then keeps its watch.
// With null only the source and the watch change, and data_ keeps its rows.
void TfreMGComareDialogGrid::FillFromStringGrid(TMarluxStringGrid* SourceGrid) {
  source_type_ = dstGrid;
  source_ = SourceGrid;
  WatchSource(SourceGrid);
  if (SourceGrid) {
    data_->ClearData(2, true);  // drops the marks of the last comparison
    data_->AssignData(*SourceGrid);
    data_->SetReadOnly(true);
  }
  RefreshView();
}

void TfreMGComareDialogGrid::FillFromClipboard() {
  source_type_ = dstClipboard;
  source_ = nullptr;
  WatchSource(nullptr);
  SetupGrid();
}

// Brings the widgets in line with data_ and source_, and has to run after each change to either.
// The emptiness found here is kept in is_empty_. An empty side has no title, only the placeholder
// on its button.
void TfreMGComareDialogGrid::RefreshView() {
  is_empty_ = data_->IsEmpty(true);
  view_->setVisible(!is_empty_);
  lblNoData->setVisible(is_empty_);
  std::string text;
  if (is_empty_) {
    title_.clear();
    text = "* " + TMGGlobalProcs::TranslateLang(9976, "فارغة") + " *";
  } else {
    title_ = GetGridCaption(source_);
    text = title_;
  }
  btnTitle->setText(QString::fromStdString(text));
  // Measured from the button's own text, so it has to follow setText.
  btnTitle->setFixedWidth(QFontMetrics(btnTitle->font()).horizontalAdvance(btnTitle->text()) + 55);
  // The source is tested first, so its events are not read through a null pointer. A record button
  // shows only where the source has a handler for that direction.
  const bool from_grid = source_type_ == dstGrid && source_;
  btnNextRecord->setVisible(from_grid && static_cast<bool>(source_->NavNextEvent));
  btnPriorRecord->setVisible(from_grid && static_cast<bool>(source_->NavPriorEvent));
  view_->viewport()->update();
}

// Lets the source grid's own handler move to the other record first and copies the grid
// afterwards; the other way round the side would show the old record. Without a source or handler
// nothing happens.
void TfreMGComareDialogGrid::GoRecord(bool Next) {
  if (!source_) return;
  std::function<void()>& step = Next ? source_->NavNextEvent : source_->NavPriorEvent;
  if (!step) return;
  step();
  FillFromStringGrid(source_);
  if (OnCompareAgain) OnCompareAgain();
}

void TfreMGComareDialogGrid::LoadFromMenu(TMarluxStringGrid* Grid) {
  if (!FramedGrids().Contains(Grid)) return;  // its frame went since the menu was filled
  FillFromStringGrid(Grid);
  if (OnCompareAgain) OnCompareAgain();
}

// An exact name wins. Failing that, the first column after the fixed ones whose title contains
// ColTitle is taken, so "Total" also finds "Total price". The result is -1 when neither fits.
int TfreMGComareDialogGrid::GetMatchedCol(const std::string& ColName, const std::string& ColTitle, int) const {
  if (int c = data_->GetColIndex(ColName); c >= 0) return c;
  for (int c = data_->FixedCols(); c < data_->ColCount(); ++c)
    if (data_->GetColObject(c)->Title().find(ColTitle) != std::string::npos) return c;
  return -1;
}

// Marks this side's own copy, so the mark lasts until the next fill clears the data. A position
// without a cell is passed over.
void TfreMGComareDialogGrid::SetCellDiffrence(int ACol, int ARow, TDiffrenceType DiffrenceType) {
  TMarluxGridCell* cell = data_->GetCellObj(ACol, ARow);
  if (!cell) return;
  // Indexed by the enum value, so the icons must stand in the order of TDiffrenceType.
  static const TMarluxPNGIcon icons[] = {pngNone, pngPlus, pngMinus, pngEdit, pngUpGreen, pngDownRed};
  cell->SetIconSize(size16);
  cell->SetIconStatus(isLeft);
  cell->SetIconType(icons[DiffrenceType]);
  cell->SetColor(detail_compare::kDiffColor);
}

// The scroll position is taken over in any case, the selected cell only if this side has it: row
// 12 does not reach a side with 10 rows, whose own selection then stays. Columns go by index here
// and not by matching names.
void TfreMGComareDialogGrid::SyncSelectedCell(const TMarluxStringGrid& SyncFromGrid) {
  data_->TopRow = SyncFromGrid.TopRow;
  data_->LeftCol = SyncFromGrid.LeftCol;
  if (SyncFromGrid.Col() < data_->ColCount() && SyncFromGrid.Row() < data_->RowCount()) {
    data_->SetCol(SyncFromGrid.Col());
    data_->SetRow(SyncFromGrid.Row());
  }
  view_->viewport()->update();
}

// Columns are paired by name or title, rows simply by index, so a row inserted on one side makes
// the rows after it compare with their neighbours. Columns without a partner stay unmarked.
void CompareSides(TfreMGComareDialogGrid& A, TfreMGComareDialogGrid& B) {
  using Side = TfreMGComareDialogGrid;
  TMarluxStringGrid &a = A.grdData(), &b = B.grdData();
  // The side with fewer rows sets the range, so that both sides have each compared row: with 10
  // and 15 rows the first sets it. With equal counts side B does.
  const int last_row = a.RowCount() < b.RowCount() ? a.LastDataRow() : b.LastDataRow();
  const int first_row = a.RowCount() < b.RowCount() ? a.FirstDataRow() : b.FirstDataRow();
  for (int ac = a.FixedCols(); ac < a.ColCount(); ++ac) {
    TMarluxGridCol* col = a.GetColObject(ac);
    const int bc = B.GetMatchedCol(col->Name(), col->Title(), ac);
    if (bc < 0) continue;
    for (int r = first_row; r <= last_row; ++r) {
      // The result is seen from A, and an ordered difference gives the sides opposite marks: 7 in
      // A against 5 in B returns 1, so A takes dtDown and B takes dtUp. Equal cells get no mark.
      switch (detail_compare::CompareCells(a, ac, b, bc, r)) {
        case 1:
          A.SetCellDiffrence(ac, r, Side::dtDown);
          B.SetCellDiffrence(bc, r, Side::dtUp);
          break;
        case -1:
          A.SetCellDiffrence(ac, r, Side::dtUp);
          B.SetCellDiffrence(bc, r, Side::dtDown);
          break;
        case 2:
          A.SetCellDiffrence(ac, r, Side::dtDiffrent);
          B.SetCellDiffrence(bc, r, Side::dtDiffrent);
          break;
        default: break;
      }
    }
  }
}

// ---- the dialog ----------------------------------------------------------------------------------

TfrmMGCompare::TfrmMGCompare() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
  setWindowTitle(GridTerm(9807, "مقارنة"));
  // Two thirds of the screen each way, 1280 by 720 on a screen of 1920 by 1080. Without a screen
  // Qt's own size stays.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    resize(screen->geometry().width() * 2 / 3, screen->geometry().height() * 2 / 3);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btnSetHorizantal = new QToolButton(this);
  btnSetVertical = new QToolButton(this);
  RzToolButton3 = new QToolButton(this);
  auto* search = new QLineEdit(this);
  for (QWidget* w : {static_cast<QWidget*>(btnSetHorizantal), static_cast<QWidget*>(btnSetVertical),
                     static_cast<QWidget*>(RzToolButton3), static_cast<QWidget*>(search)})
    bar->addWidget(w);
  layout->addLayout(bar);
  splitter_ = new QSplitter(Qt::Vertical, this);
  // A widget made with the splitter as parent becomes its next pane, so the order of these two
  // lines sets the first layout.
  DataFrame1 = new TfreMGComareDialogGrid(splitter_);
  DataFrame2 = new TfreMGComareDialogGrid(splitter_);
  DataFrame1->SetFrameColor(detail_compare::ToQColor(detail_compare::kSideAColor));
  DataFrame2->SetFrameColor(detail_compare::ToQColor(detail_compare::kSideBColor));
  for (TfreMGComareDialogGrid* side : {DataFrame1, DataFrame2}) {
    // The callbacks hold this window's pointer; the sides are its descendants and are destroyed
    // with it.
    side->OnSelectCell = [this](TfreMGComareDialogGrid& Sender, int ACol, int ARow) {
      OnDataFrameSelectCell(Sender, ACol, ARow);
    };
    side->OnCompareAgain = [this] { ShowAndCompare(); };
  }
  layout->addWidget(splitter_, 1);
  connect(btnSetVertical, &QToolButton::clicked, this, [this] { SetLayoutMode(0); });
  connect(btnSetHorizantal, &QToolButton::clicked, this, [this] { SetLayoutMode(1); });
  connect(RzToolButton3, &QToolButton::clicked, this, [this] { SetLayoutMode(2); });
}

TfrmMGCompare* TfrmMGCompare::Instance() { return detail_compare::instance; }

void TfrmMGCompare::Release() {
  delete detail_compare::instance;
  detail_compare::instance = nullptr;
}

TfrmMGCompare& TfrmMGCompare::Make() {
  if (!detail_compare::instance) detail_compare::instance = new TfrmMGCompare();
  return *detail_compare::instance;
}

// Mode 0 stacks the sides; 1 and 2 put them next to each other, with DataFrame2 first in mode 2.
// Inserting a pane the splitter already holds moves it, so no side is added twice.
void TfrmMGCompare::SetLayoutMode(int Mode) {
  splitter_->setOrientation(Mode == 0 ? Qt::Vertical : Qt::Horizontal);
  splitter_->insertWidget(0, Mode == 2 ? DataFrame2 : DataFrame1);
}

// SyncSelectedCell reads the position from the grid itself, so the reporting grid is set to the
// new cell for the length of that call. Its former cell is then put back, which leaves the move to
// the grid.
void TfrmMGCompare::OnDataFrameSelectCell(TfreMGComareDialogGrid& Sender, int ACol, int ARow) {
  TfreMGComareDialogGrid* other = &Sender == DataFrame1 ? DataFrame2 : DataFrame1;
  TMarluxStringGrid& from = Sender.grdData();
  // The side reports the cell it moves to; the other side follows that cell.
  const int col = from.Col(), row = from.Row();
  from.SetCol(ACol);
  from.SetRow(ARow);
  other->SyncSelectedCell(from);
  from.SetCol(col);
  from.SetRow(row);
}

// Does nothing until both sides have data, so filling the first side alone opens no window.
void TfrmMGCompare::ShowAndCompare() {
  if (DataFrame1->IsEmptyData() || DataFrame2->IsEmptyData()) return;
  show();
  Compare();
}

// The marks are set before the refresh, whose repaint then shows them.
void TfrmMGCompare::Compare() {
  CompareSides(*DataFrame1, *DataFrame2);
  DataFrame1->RefreshView();
  DataFrame2->RefreshView();
}

// Meant to be called once per side: with index 0 the first source is only stored, and with 1 the
// second follows and the window opens. Any index other than 0 means the second side.
void TfrmMGCompare::FillDataFromGrid(int Index, TMarluxStringGrid* SourceGrid) {
  TfrmMGCompare& d = Make();
  (Index == 0 ? d.DataFrame1 : d.DataFrame2)->FillFromStringGrid(SourceGrid);
  d.ShowAndCompare();
}

void TfrmMGCompare::CompareTwoGrids(TMarluxStringGrid* SourceGrid1, TMarluxStringGrid* SourceGrid2) {
  TfrmMGCompare& d = Make();
  d.DataFrame1->FillFromStringGrid(SourceGrid1);
  d.DataFrame2->FillFromStringGrid(SourceGrid2);
  d.ShowAndCompare();
}

void TfrmMGCompare::CompareWithClipboard(TMarluxStringGrid* SourceGrid) {
  TfrmMGCompare& d = Make();
  d.DataFrame1->FillFromStringGrid(SourceGrid);
  d.DataFrame2->FillFromClipboard();
  d.ShowAndCompare();
}

// Compares the two copies as they stand, without reading the sources again, and does not create
// the window.
void TfrmMGCompare::RefreshAndCompare() {
  if (detail_compare::instance) detail_compare::instance->Compare();
}

// An unknown index, or no window yet, gives an empty title, as does an empty side.
std::string TfrmMGCompare::GetCompareFrameTitle(int Index) {
  if (!detail_compare::instance || Index < 0 || Index > 1) return {};
  return (Index == 0 ? detail_compare::instance->DataFrame1 : detail_compare::instance->DataFrame2)->Title();
}

// Rebuilds the whole menu: clear deletes the entries the menu owns, and the new ones are made as
// its children. A null ExcludeGrid leaves nothing out.
void TfrmMGCompare::FillGridMenuItem(QMenu* ParentMenu, const TMarluxStringGrid* ExcludeGrid,
                                     std::function<void(TMarluxStringGrid*)> ClickEvent) {
  if (!ParentMenu) return;
  ParentMenu->clear();
  TMarluxStringGridList& grids = FramedGrids();
  for (int i = 0; i < grids.Count(); ++i) {
    TMarluxStringGrid* grid = grids[i];
    if (grid == ExcludeGrid) continue;
    auto* item = new TCompareMenuItem(QString::fromStdString(GetGridCaption(grid)), ParentMenu);
    // A plain pointer that may outlive its grid while the menu stands, which is why LoadFromMenu
    // looks the grid up in the list before using it.
    item->Grid = grid;
    // The handler is copied into the lambda, so the caller's function object need not live on. The
    // item is also the context, so the connection ends with it.
    QObject::connect(item, &QAction::triggered, item, [item, ClickEvent] {
      if (ClickEvent) ClickEvent(item->Grid);
    });
    ParentMenu->addAction(item);
  }
}

}  // namespace quenda
