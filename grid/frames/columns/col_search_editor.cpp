/*
 * Shows a drop-down with pages for inserting column values or column titles into the edited text,
 * and a page that formats the cell. Opening it fills the lists through DoUpdateContents; typing
 * goes through EditorChange, which takes the last word of the text as the filter, and ApplyFilter
 * hides the rows that do not match. Keys move among the visible rows, and InsertCurrentRow
 * replaces the typed word with the chosen entry. A list's row number is also the index into
 * values_ or col_rows_, so the lists must not be sorted or have rows removed on their own. The
 * format page works on the cell directly and leaves the text alone.
 */
#include "grid/frames/columns/col_search_editor.h"

#include <QColorDialog>
#include <algorithm>
#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/aggregates.h"
#include "grid/control/calc_cols.h"
#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/grid_cell.h"
#include "grid/control/string_grid.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/frames/columns/widget_helpers_p.h"

namespace quenda {

namespace detail_col_search {

// Tells whether a word is still being typed at the end. A blank or a brace closes it: "ab" gives
// true, while "ab " and "{ab}" give false.
bool EndsWord(const std::string& Text) {
  if (Text.empty()) return false;
  char last = Text.back();
  return last != '}' && last != '{' && last != ' ';
}

// TColor keeps red in the lowest byte, so 0x0000FF becomes pure red. Higher bits are dropped, so
// special values such as clNone have to be caught before this call, as ShowCellStyle does.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The reverse packing; the alpha of the colour is lost.
TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Each pair holds a term number for the header and a width, which is doubled: 50 gives a column of
// 100 pixels.
QTableWidget* MakeList(QWidget* Parent, const std::vector<std::pair<int, int>>& Columns) {
  auto* list = new QTableWidget(Parent);
  list->setColumnCount(static_cast<int>(Columns.size()));
  QStringList titles;
  for (const auto& [term, width] : Columns) titles << QStr(Term(term));
  list->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < list->columnCount(); ++c) list->setColumnWidth(c, Columns[static_cast<size_t>(c)].second * 2);
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells must not open for editing, because a double click on a row inserts it into the text.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

void PaintButton(QToolButton* Button, const QColor& Color) {
  Button->setStyleSheet(QString("background-color: %1").arg(Color.name()));
}

}  // namespace detail_col_search

using namespace detail_col_search;

// With the caret at the end, "ab cd" gives "cd" and "ab " gives an empty word. A caret inside the
// text also gives an empty word, which switches the filter off.
std::string TColSearchText::SearchWord(const std::string& Text, bool CaretAtEnd) {
  if (!CaretAtEnd || !EndsWord(Text)) return {};
  size_t blank = Text.rfind(' ');
  return Trimmed(blank == std::string::npos ? Text : Text.substr(blank + 1));
}

// The counterpart of SearchWord, being the text that stays when the typed word is replaced: "ab
// cd" gives "ab ", and "cd" alone gives an empty text. When no word is being typed the whole text
// stays, so an insertion is added at the end.
std::string TColSearchText::Prefix(const std::string& Text, bool CaretAtEnd) {
  if (!CaretAtEnd || !EndsWord(Text)) return Text;
  size_t blank = Text.rfind(' ');
  return blank == std::string::npos ? std::string() : Text.substr(0, blank + 1);
}

// "ab cd" with the value "cde" becomes "ab cde ". The blank at the end closes the word, so the
// next search starts with an empty one.
std::string TColSearchText::InsertValue(const std::string& Text, bool CaretAtEnd, const std::string& Value) {
  return Trimmed(Prefix(Text, CaretAtEnd)) + " " + Value + " ";
}

std::string TColSearchText::InsertColumn(const std::string& Text, bool CaretAtEnd, TMarluxGridCol* Col) {
  // The prefix is trimmed first, as for values: no double blank before the title.
  return Trimmed(TMarluxGridStringBuilder::AddColTitleToString(Trimmed(Prefix(Text, CaretAtEnd)), Col)) + " ";
}

// A row passes when at least one of its texts matches. A word that reads as a number, such as
// "12", is compared by eoEqual with the number 12; other words go through eoLike. NaN is the
// fallback of the conversion and so marks a word that is not a number.
bool TColSearchText::QuickFilterPasses(const std::vector<std::string>& Texts, const std::string& Word) {
  if (Trimmed(Word).empty()) return true;
  const double number = TMGGlobalProcs::StrToFloat(Word, kGridNaN);
  const bool is_number = !std::isnan(number);
  const Variant filter = is_number ? Variant(number) : Variant(Word);
  return std::any_of(Texts.begin(), Texts.end(), [&](const std::string& Text) {
    return GridEquationTest(is_number ? eoEqual : eoLike, filter, Variant(Text));
  });
}

TMG_InplaceEditor_ColSearch::TMG_InplaceEditor_ColSearch(QWidget* Parent) : TMarluxGridEditor(Parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  btnClose = new QPushButton(GridTerm(30, "إغلاق"), this);
  layout->addWidget(btnClose, 0, Qt::AlignLeft);
  PagesMain = new QTabWidget(this);
  layout->addWidget(PagesMain);
  // Adding the content to the tab's layout also moves it from its first parent to the tab, which
  // owns it from then on. The tab gets an object name but no caption here.
  auto page = [this](const char* Name, QWidget* Content) {
    auto* tab = new QWidget(PagesMain);
    tab->setObjectName(Name);
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Content);
    PagesMain->addTab(tab, "");
    return tab;
  };
  grdColValues = MakeList(this, {{2508, 50}});
  grdColsNames = MakeList(this, {{3524, 50}, {6686, 60}});
  grdComponents = MakeList(this, {{585, 50}, {6686, 60}});
  tabColValues = page("tabColValues", grdColValues);
  tabCols = page("tabCols", grdColsNames);
  tabComponents = page("tabComponents", grdComponents);

  auto* format = new QWidget(this);
  auto* grid = new QGridLayout(format);
  edtCellColor = new QToolButton(format);
  edtCellFontColor = new QToolButton(format);
  grid->addWidget(new QLabel(GridTerm(9990, "لون الخلية"), format), 0, 0);
  grid->addWidget(edtCellColor, 0, 1);
  grid->addWidget(new QLabel(GridTerm(9991, "لون الخط"), format), 1, 0);
  grid->addWidget(edtCellFontColor, 1, 1);
  grid->addWidget(new QLabel(GridTerm(9992, "حجم الخط"), format), 2, 0);
  auto* sizes = new QHBoxLayout;
  // The buttons must be added in the order of the enum values, since ShowCellStyle compares a
  // button's index with the cell's font size.
  for (TGridFontSize fs : {fsSmall, fsNormal, fsLarge, fsLargest}) {
    auto* b = new QToolButton(format);
    b->setText(QString::number(static_cast<int>(fs) + 1));
    b->setCheckable(true);
    QObject::connect(b, &QToolButton::clicked, this, [this, fs] { SetCellFontSize(fs); });
    FontSizeButtons.push_back(b);
    sizes->addWidget(b);
  }
  grid->addLayout(sizes, 2, 1);
  grid->addWidget(new QLabel(GridTerm(9993, "الرمز"), format), 3, 0);
  auto* scroll = new QScrollArea(format);
  auto* icons = new QWidget(scroll);
  auto* flow = new QGridLayout(icons);
  // pngNone comes first, so button 0 is the one that removes the icon. The loop then walks the
  // enum by number up to pnggreenheart, leaving out two kinds.
  std::vector<TMarluxPNGIcon> kinds{pngNone};
  for (int i = pngNone + 1; i <= pnggreenheart; ++i)
    if (i != pngDelete2 && i != pngBOOKMARK) kinds.push_back(static_cast<TMarluxPNGIcon>(i));
  for (size_t i = 0; i < kinds.size(); ++i) {
    auto* b = new QToolButton(icons);
    b->setObjectName(i == 0 ? "btnNoIcon" : "");
    b->setFixedSize(28, 28);
    if (const QImage* img = i == 0 ? nullptr : MarluxResource().GetPNG(kinds[i], size16))
      b->setIcon(QIcon(QPixmap::fromImage(*img)));
    // ChooseIcon finds the button of the cell's present icon by this property.
    b->setProperty("Tag", static_cast<int>(kinds[i]));
    TMarluxPNGIcon kind = kinds[i];
    QObject::connect(b, &QToolButton::clicked, this, [this, kind] { ChooseIcon(kind); });
    // Eight buttons to a row: index 10 lands in row 1, column 2.
    flow->addWidget(b, static_cast<int>(i) / 8, static_cast<int>(i) % 8);
    IconButtons.push_back(b);
  }
  scroll->setWidget(icons);
  grid->addWidget(scroll, 4, 0, 1, 2);
  tabFormat = page("tabFormat", format);

  // The menu actions run long after this lambda has returned, so they capture Button and Font by
  // value. The "-" entry passes clNone, which the setters turn into the default colour.
  auto colour_menu = [this](QToolButton* Button, bool Font) {
    auto* menu = new QMenu(Button);
    menu->addAction("-", this, [this, Font] { Font ? SetCellFontColor(clNone) : SetCellColor(clNone); });
    menu->addAction("...", this, [this, Button, Font] {
      QColor c = QColorDialog::getColor(Button->palette().button().color(), this);
      // A cancelled dialog returns an invalid colour, and the cell then keeps its own.
      if (c.isValid()) Font ? SetCellFontColor(FromQColor(c)) : SetCellColor(FromQColor(c));
    });
    Button->setMenu(menu);
    Button->setPopupMode(QToolButton::InstantPopup);
  };
  colour_menu(edtCellColor, false);
  colour_menu(edtCellFontColor, true);

  QObject::connect(btnClose, &QPushButton::clicked, this, [this] { CloseUp(); });
  // The clicked position is ignored because the click has already made that row current.
  for (QTableWidget* list : {grdColValues, grdColsNames})
    QObject::connect(list, &QTableWidget::cellDoubleClicked, this, [this](int, int) { InsertCurrentRow(); });
  PagesMain->setTabVisible(PagesMain->indexOf(tabComponents), false);
  PagesMain->setCurrentIndex(0);
}

// Page is a tab index. If the page being hidden is still the current one afterwards, the first
// visible page takes its place; with no visible page left the index stays.
void TMG_InplaceEditor_ColSearch::ShowPage(int Page, bool Visible) {
  PagesMain->setTabVisible(Page, Visible);
  if (Visible || PagesMain->currentIndex() != Page) return;
  for (int i = 0; i < PagesMain->count(); ++i)
    if (PagesMain->isTabVisible(i)) {
      PagesMain->setCurrentIndex(i);
      break;
    }
}

// Rebuilds both lists from the grid and the column. The vectors are cleared and filled together
// with the tables, which keeps row numbers and indexes equal.
void TMG_InplaceEditor_ColSearch::DoUpdateContents() {
  TMarluxGridEditor::DoUpdateContents();
  col_rows_.clear();
  values_.clear();
  if (LookUpGrid) {
    for (int c = 0; c < LookUpGrid->ColCount(); ++c) {
      TMarluxGridCol* col = LookUpGrid->GetColObject(c);
      // Shows data columns that are not hidden, with their display text in the grid's current row.
      // The column pointer is kept until the next update, for InsertColumn.
      if (col->IsDataCol() && !col->Hidden())
        col_rows_.push_back({col->Title(), LookUpGrid->GetDisplayCell(c, LookUpGrid->Row()), col});
    }
  }
  if (LookUpCol) {
    TMarluxGridColValues& v = LookUpCol->Values();
    for (int i = 0; i < v.Count(); ++i) values_.push_back(v.Strings(i));
  }
  if (values_.empty()) values_.emplace_back();  // the list keeps one row
  grdColValues->setRowCount(static_cast<int>(values_.size()));
  for (size_t i = 0; i < values_.size(); ++i)
    grdColValues->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QStr(values_[i])));
  grdColsNames->setRowCount(static_cast<int>(col_rows_.size()));
  for (size_t i = 0; i < col_rows_.size(); ++i) {
    grdColsNames->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QStr(col_rows_[i].Title)));
    grdColsNames->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QStr(col_rows_[i].CurrVal)));
  }
  grdComponents->setRowCount(0);
  PagesMain->setTabVisible(PagesMain->indexOf(tabComponents), false);
  // The filter of the previous use is dropped first, so the lists open with all rows showing and
  // the first row current, whatever text the cell holds.
  filter_.clear();
  ApplyFilter();
  ShowCellStyle();
}

void TMG_InplaceEditor_ColSearch::ShowCellStyle() {
  TMarluxGridCell* cell = Cell();
  if (!cell) return;
  // clDefault and clNone are no real RGB values, so they are painted white instead of being
  // converted.
  auto show = [](QToolButton* b, TColor c) { PaintButton(b, c == clDefault || c == clNone ? QColor(Qt::white) : ToQColor(c)); };
  show(edtCellColor, cell->Color());
  show(edtCellFontColor, cell->FontColor());
  for (size_t i = 0; i < FontSizeButtons.size(); ++i)
    FontSizeButtons[i]->setChecked(static_cast<int>(i) == static_cast<int>(cell->FontSize()));
  for (QToolButton* b : IconButtons) PaintButton(b, Qt::white);
}

bool TMG_InplaceEditor_ColSearch::ListPageActive() const {
  QWidget* page = PagesMain->currentWidget();
  return page == tabColValues || page == tabCols;
}

// On pages other than tabCols this is the values list, even while the format page shows. Typing
// and key handling therefore ask ListPageActive first.
QTableWidget* TMG_InplaceEditor_ColSearch::ActiveList() const {
  return PagesMain->currentWidget() == tabCols ? grdColsNames : grdColValues;
}

// The owner editor's text takes precedence over the cell's; with neither, the text is empty.
std::string TMG_InplaceEditor_ColSearch::EditText() const {
  if (OwnerEditor) return OwnerEditor->text().toStdString();
  return Cell() ? Cell()->AsString() : std::string();
}

// Without an owner editor the caret counts as being at the end, so the last word of the cell's own
// text is the one replaced.
bool TMG_InplaceEditor_ColSearch::CaretAtEnd() const {
  return !OwnerEditor || OwnerEditor->cursorPosition() == OwnerEditor->text().size();
}

void TMG_InplaceEditor_ColSearch::SetEditText(const std::string& Text) {
  if (OwnerEditor) {
    OwnerEditor->SetChosenText(Text);
    // Moving the caret to the end lets the next typed character start a new search word.
    OwnerEditor->setCursorPosition(static_cast<int>(OwnerEditor->text().size()));
  } else if (Cell()) {
    Cell()->SetAsString(Text);
  }
}

// A closed list is opened only once there is a word to search for; a typed blank just clears the
// filter.
void TMG_InplaceEditor_ColSearch::EditorChange(QChar, bool ListVisible) {
  if (!ListPageActive()) return;
  filter_ = TColSearchText::SearchWord(EditText(), CaretAtEnd());
  ApplyFilter();
  if (!ListVisible && !filter_.empty() && OwnerEditor) OwnerEditor->DropDown();
}

// Rows are hidden, not removed, which keeps their numbers valid as indexes. The word filters the
// active list alone, and the other list shows all its rows. The first visible row then becomes
// current, ready for Enter.
void TMG_InplaceEditor_ColSearch::ApplyFilter() {
  for (QTableWidget* list : {grdColValues, grdColsNames}) {
    bool active = list == ActiveList();
    for (int r = 0; r < list->rowCount(); ++r) {
      std::vector<std::string> texts;
      for (int c = 0; c < list->columnCount(); ++c)
        if (QTableWidgetItem* item = list->item(r, c)) texts.push_back(item->text().toStdString());
      list->setRowHidden(r, active && !TColSearchText::QuickFilterPasses(texts, filter_));
    }
  }
  std::vector<int> rows = VisibleRows();
  if (!rows.empty()) SetCurrentRow(rows.front());
}

// The row numbers come in ascending order, which EditorKeyDown needs to find the next and previous
// visible row.
std::vector<int> TMG_InplaceEditor_ColSearch::VisibleRows() const {
  std::vector<int> rows;
  QTableWidget* list = ActiveList();
  for (int r = 0; r < list->rowCount(); ++r)
    if (!list->isRowHidden(r)) rows.push_back(r);
  return rows;
}

int TMG_InplaceEditor_ColSearch::CurrentRow() const { return ActiveList()->currentRow(); }

void TMG_InplaceEditor_ColSearch::SetCurrentRow(int Row) { ActiveList()->setCurrentCell(Row, 0); }

// Key is set to 0 when the key was used here, and is left unchanged for other keys. With visible
// rows 1, 4 and 7 and row 4 current, Down goes to 7 and Up to 1. At either end the row stays but
// the key still counts as used. Enter is taken only when IsChar is set.
void TMG_InplaceEditor_ColSearch::EditorKeyDown(int& Key, Qt::KeyboardModifiers, bool IsChar) {
  if (!ListPageActive()) return;
  std::vector<int> rows = VisibleRows();
  auto at = std::find(rows.begin(), rows.end(), CurrentRow());
  if (Key == Qt::Key_Down) {
    if (at != rows.end() && at + 1 != rows.end()) SetCurrentRow(*(at + 1));
    else if (at == rows.end() && !rows.empty()) SetCurrentRow(rows.front());
  } else if (Key == Qt::Key_Up) {
    if (at != rows.end() && at != rows.begin()) SetCurrentRow(*(at - 1));
  } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && IsChar) {
    InsertCurrentRow();
  } else {
    return;
  }
  Key = 0;
}

// Text and caret position are read before SetEditText, which changes both. A current row of -1
// means that nothing is selected.
void TMG_InplaceEditor_ColSearch::InsertCurrentRow() {
  int r = CurrentRow();
  if (r < 0) return;
  std::string text = EditText();
  bool at_end = CaretAtEnd();
  if (ActiveList() == grdColsNames) {
    if (r < static_cast<int>(col_rows_.size()))
      SetEditText(TColSearchText::InsertColumn(text, at_end, col_rows_[static_cast<size_t>(r)].Col));
  } else if (r < static_cast<int>(values_.size())) {
    SetEditText(TColSearchText::InsertValue(text, at_end, values_[static_cast<size_t>(r)]));
  }
}

// clNone stands for "no own colour" and is stored as clDefault. The buttons are repainted from the
// cell afterwards, so they show what it really holds.
void TMG_InplaceEditor_ColSearch::SetCellColor(TColor Value) {
  if (!Cell()) return;
  Cell()->SetColor(Value == clNone ? clDefault : Value);
  ShowCellStyle();
}

void TMG_InplaceEditor_ColSearch::SetCellFontColor(TColor Value) {
  if (!Cell()) return;
  Cell()->SetFontColor(Value == clNone ? clDefault : Value);
  ShowCellStyle();
}

void TMG_InplaceEditor_ColSearch::SetCellFontSize(TGridFontSize Value) {
  if (!Cell()) return;
  Cell()->SetFontSize(Value);
  ShowCellStyle();
}

// The button of the present icon is whitened first, while the cell still reports the old type.
// Choosing pngNone changes the icon status alone and leaves the stored icon type as it was; any
// other choice sets the status to isLeft and then the type.
void TMG_InplaceEditor_ColSearch::ChooseIcon(TMarluxPNGIcon Icon) {
  if (!Cell()) return;
  for (QToolButton* b : IconButtons)
    if (b->property("Tag").toInt() == static_cast<int>(Cell()->IconType())) PaintButton(b, Qt::white);
  if (Icon == pngNone) {
    Cell()->SetIconStatus(isNone);
    return;
  }
  Cell()->SetIconStatus(isLeft);
  Cell()->SetIconType(Icon);
}

}  // namespace quenda
