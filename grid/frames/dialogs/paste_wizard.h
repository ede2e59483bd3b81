// The paste wizard: pastes clipboard text into a grid column by column. The text (comma-separated
// values when it comes from a spreadsheet program, plain text otherwise) is split into lines,
// each line into fields at a chosen delimiter; each field column is linked to a column of the
// target grid (by the titles of a header line, else by position from the current column), and
// the linked values are written at the current row or below the last row. TGridTextImport holds
// that work; Tfrm_GridTextImport is its window with three pages (lines, fields, links).
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace quenda {

class TMarluxStringGrid;

// The clipboard as the wizard reads it: a named format's text, the plain text, emptying it.
class TGridImportClipboard {
 public:
  virtual ~TGridImportClipboard() = default;
  // None when the clipboard cannot be opened or has no such format.
  virtual std::optional<std::string> FormatText(const std::string& Format) = 0;
  virtual std::optional<std::string> Text() = 0;
  virtual bool CanOpen() { return true; }
  virtual void Clear() = 0;
};
// The program's clipboard (the system one by default); tests install their own.
TGridImportClipboard& GridImportClipboard();
void SetGridImportClipboard(TGridImportClipboard* Clipboard);

enum TClipboardSource { csOther, csExcel, csWord };
struct TClipboardData {
  TClipboardSource Source = csOther;
  std::string FilePath;
  std::string TextData;
};
// What the wizard pastes: a spreadsheet's CSV text with its file, else the plain text without
// trailing blanks. None when the clipboard cannot be read.
std::optional<TClipboardData> ReadImportClipboard(TGridImportClipboard& Clipboard);

// Splits one line into fields (Delimiter 0: the whole line is one field). Quoted fields may hold
// the delimiter; runs of blanks or tabs between fields count as one delimiter.
std::vector<std::string> ParseImportLine(const std::string& Line, char Delimiter);

enum TImportDelimiter { idTab, idSpace, idComma, idSemicolon, idOther };

class TGridTextImport {
 public:
  TGridTextImport(TMarluxStringGrid& Target, TClipboardData Data);
  TMarluxStringGrid& Target() const { return target_; }
  const TClipboardData& ClipbrdData() const { return data_; }

  // The source lines.
  std::vector<std::string> Lines;
  void SetText(const std::string& Text);
  void InsertLine(int Index);
  void DeleteLine(int Index);
  // Replaces the lines when the clipboard's text changed (while the first page shows).
  bool RefreshFromClipboard(const std::string& Text);

  // The split: rows of the used lines, column 0 the line's index, then the fields.
  int StartFrom = 1;
  TImportDelimiter Delimiter = idComma;
  std::string OtherDelimiter;
  char DelimiterChar() const;
  std::vector<std::vector<std::string>> Split;
  int SplitColCount = 1;  // the index column and the widest line's fields
  void DoSplit();
  void DeleteEmptySplitRows();

  // The links: per field column the target column (-1 none) and its shown title.
  bool HeaderFirstRow = false;
  bool AddRows = false;
  bool AddRowsAllowed() const;
  std::vector<std::string> ChainHeader;
  std::vector<std::vector<std::string>> ChainRows;  // the data rows, field columns only
  std::vector<int> Links;
  std::vector<std::string> LinkTitles;
  bool NoData = true;
  void BuildLinks();
  void SetLink(int FieldCol, int TargetCol);
  void DeleteEmptyChainRows();
  int FieldCount() const { return SplitColCount - 1; }
  bool AnyLink() const;

  bool DelimiterDiscovered = false, ChainDiscovered = false;
  void DelimiterSearch();
  void LinkSearch();
  // The finish button: searches when nothing is linked; true when something is linked (the
  // clipboard is then emptied).
  bool Finish();
  // Writes the linked values into the target; the rows written.
  int Paste();

 private:
  TMarluxStringGrid& target_;
  TClipboardData data_;
};

// Makes the grids' advanced paste open the wizard (the program calls it once at start-up).
void InstallGridTextImport();

class Tfrm_GridTextImport : public QDialog {
 public:
  // Reads the clipboard and pastes into the grid: at once for a single field column, else
  // through the wizard.
  static void ShowGridTextImport(TMarluxStringGrid* Grid);
  // Runs the wizard modally; true when it closed with OK. Tests replace it.
  static std::function<bool(Tfrm_GridTextImport&)>& Runner();

  Tfrm_GridTextImport(TMarluxStringGrid& Target, TClipboardData Data, QWidget* Parent = nullptr);
  TGridTextImport& Import() { return import_; }
  // Shows the work again after the import changed.
  void RefreshLines();
  void RefreshSplit();
  void RefreshChain();
  void ChooseDelimiter(TImportDelimiter Value);
  // Inserts an empty line at the current line, or deletes it, and splits again.
  void EditLine(bool Insert);
  void GoPage(int Page);
  // The link menu of a field column's header: -1 for none, else a target column index.
  void OpenLinkMenu(int FieldCol);
  void FinishClick();

  QStackedWidget* Pages = nullptr;
  QTableWidget* grdOrginData = nullptr;
  QTableWidget* grdDelemterGrid = nullptr;
  QTableWidget* grdChain = nullptr;
  QSpinBox* edtStartFrom = nullptr;
  QRadioButton *rbTab = nullptr, *rbSpace = nullptr, *rbComma = nullptr, *rbSemiComma = nullptr, *rbOther = nullptr;
  QLineEdit* edtOther = nullptr;
  QCheckBox* chkHeaderFirstRow = nullptr;
  QCheckBox* chkAddRows = nullptr;
  QPushButton *btnFinish = nullptr, *btnNext = nullptr, *btnPrior = nullptr, *btnCancel = nullptr;
  QPushButton *btnDeleteEmptyRows = nullptr, *btnChainClearEmptyRows = nullptr;
  QLabel *pnlHeader = nullptr, *lblRowsCount = nullptr, *lblChainFile = nullptr, *lblChainGridRowCount = nullptr;
  QMenu* mnuVisibleCol = nullptr;

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void Initialise();
  void SyncDelimiterButtons();
  TGridTextImport import_;
  bool syncing_ = false;
};

}  // namespace quenda
