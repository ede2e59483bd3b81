// TMG_InplaceEditor_ColSearch: a drop-down cell editor that helps write a text referring to
// another grid (the look-up grid). One page lists the distinct values of one look-up column,
// another the look-up grid's columns with their values on its current row; the word being typed
// filters the active list, and choosing an entry inserts the value, or the column's title in
// braces, into the cell text. A style page sets the edited cell's colours, font size and icon.
// The editor keeps nothing between cells: each showing refills the lists and reloads the style.
#pragma once

#include <string>
#include <vector>

#include "grid/control/forms/inplace_editor.h"
#include "grid/control/grid_types.h"

class QTabWidget;
class QTableWidget;
class QToolButton;
class QPushButton;

namespace quenda {

// The text work of the editor: the word being typed and the texts an insertion makes.
struct TColSearchText {
  // The word after the last blank while the caret is at the end and the text does not end with
  // "}", "{" or a blank; else "".
  static std::string SearchWord(const std::string& Text, bool CaretAtEnd);
  // The text kept before an inserted entry (the word being typed is replaced).
  static std::string Prefix(const std::string& Text, bool CaretAtEnd);
  static std::string InsertValue(const std::string& Text, bool CaretAtEnd, const std::string& Value);
  static std::string InsertColumn(const std::string& Text, bool CaretAtEnd, TMarluxGridCol* Col);
  // Whether a list row with these texts shows for the word, as a grid's quick filter decides:
  // one text holds the word (a number word: one text is that number).
  static bool QuickFilterPasses(const std::vector<std::string>& Texts, const std::string& Word);
};

class TMG_InplaceEditor_ColSearch : public TMarluxGridEditor {
 public:
  explicit TMG_InplaceEditor_ColSearch(QWidget* Parent = nullptr);

  TMarluxStringGrid* LookUpGrid = nullptr;
  TMarluxGridCol* LookUpCol = nullptr;
  // Writing shows or hides the values, columns or style page; reading gives true.
  bool ShowCurrValuesTab() const { return true; }
  void SetShowCurrValuesTab(bool Value) { ShowPage(0, Value); }
  bool ShowColsTab() const { return true; }
  void SetShowColsTab(bool Value) { ShowPage(1, Value); }
  bool ShowCellStyleTab() const { return true; }
  void SetShowCellStyleTab(bool Value) { ShowPage(3, Value); }

  void DoUpdateContents() override;
  void EditorChange(QChar Key, bool ListVisible) override;
  void EditorKeyDown(int& Key, Qt::KeyboardModifiers Shift, bool IsChar) override;

  // The lists' rows (the columns list carries its column).
  struct TColValuesRow {
    std::string Title, CurrVal;
    TMarluxGridCol* Col = nullptr;
  };
  const std::vector<std::string>& Values() const { return values_; }
  const std::vector<TColValuesRow>& ColRows() const { return col_rows_; }
  // The active list's filter and the rows it shows.
  const std::string& QuickFilterText() const { return filter_; }
  std::vector<int> VisibleRows() const;
  int CurrentRow() const;
  void SetCurrentRow(int Row);
  // Inserts the active list's current row into the cell text (double click, Enter).
  void InsertCurrentRow();

  // The style page.
  void SetCellColor(TColor Value);
  void SetCellFontColor(TColor Value);
  void SetCellFontSize(TGridFontSize Value);
  // pngNone: no icon; any other: the icon at the left.
  void ChooseIcon(TMarluxPNGIcon Icon);

  // The text being edited: the owning editor's, else the cell's.
  std::string EditText() const;
  bool CaretAtEnd() const;
  void SetEditText(const std::string& Text);

  QTabWidget* PagesMain = nullptr;
  QWidget *tabColValues = nullptr, *tabCols = nullptr, *tabComponents = nullptr, *tabFormat = nullptr;
  QTableWidget *grdColValues = nullptr, *grdColsNames = nullptr, *grdComponents = nullptr;
  QPushButton* btnClose = nullptr;
  QToolButton *edtCellColor = nullptr, *edtCellFontColor = nullptr;
  std::vector<QToolButton*> FontSizeButtons;  // small, normal, large, largest
  std::vector<QToolButton*> IconButtons;      // btnNoIcon first

 private:
  bool ListPageActive() const;
  QTableWidget* ActiveList() const;
  void ShowPage(int Page, bool Visible);
  void ApplyFilter();
  void ShowCellStyle();
  std::vector<std::string> values_;
  std::vector<TColValuesRow> col_rows_;
  std::string filter_;
};

}  // namespace quenda
