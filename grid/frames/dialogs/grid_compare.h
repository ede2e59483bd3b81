// The compare dialog: two grids side by side, marked cell by cell where they differ (for
// numbers, dates and times which side is greater, for other values where the texts differ).
// Each side keeps a read-only copy of a framed grid's data, can step its source grid to the
// previous or next record and compare again, and keeps its current cell in step with the other.
#pragma once

#include <QAction>
#include <QFrame>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace quenda {

class TMarluxStringGrid;
class TMarluxGridObject;
class TMarluxGridWidget;

// The caption of the grid's form, a space and the grid's title, trimmed ("" for none).
std::string GetGridCaption(const TMarluxStringGrid* AGrid);

class TfreMGComareDialogGrid : public QFrame {
 public:
  enum TDataSourceType { dstGrid, dstMemory, dstExcel, dstClipboard };
  enum TDiffrenceType { dtNone, dtAdded, dtDeleted, dtDiffrent, dtUp, dtDown };
  using TSelectCellEvent = std::function<void(TfreMGComareDialogGrid& Sender, int ACol, int ARow)>;

  explicit TfreMGComareDialogGrid(QWidget* Parent = nullptr);
  ~TfreMGComareDialogGrid() override;

  TMarluxStringGrid& grdData() const { return *data_; }
  TMarluxGridWidget* GridView() const { return view_; }
  void FillFromStringGrid(TMarluxStringGrid* SourceGrid);
  // The clipboard is not read yet: the side is emptied.
  void FillFromClipboard();
  // B's column matching A's column (same name, else the first whose title holds A's title);
  // -1 for none.
  int GetMatchedCol(const std::string& ColName, const std::string& ColTitle, int ColIndex) const;
  void SetCellDiffrence(int ACol, int ARow, TDiffrenceType DiffrenceType);
  void SetRowDiffrence(int, TDiffrenceType) {}
  void SetColDiffrence(int, TDiffrenceType) {}
  // Takes the other side's scroll position and, where it exists here, its current cell.
  void SyncSelectedCell(const TMarluxStringGrid& SyncFromGrid);
  void RefreshView();
  // The record buttons' work: steps the source grid, reloads and asks for a new comparison.
  void GoRecord(bool Next);
  // Loads the side from a grid the user picked from the menu, and compares again.
  void LoadFromMenu(TMarluxStringGrid* Grid);

  bool IsEmptyData() const { return is_empty_; }
  const std::string& Title() const { return title_; }
  TDataSourceType DataSourceType() const { return source_type_; }
  // The grid the side was loaded from; none once that grid is gone.
  TMarluxStringGrid* SourceGrid() const { return source_; }
  QColor FrameColor() const;
  void SetFrameColor(const QColor& Value);
  TSelectCellEvent OnSelectCell;
  std::function<void()> OnCompareAgain;

  QToolButton* btnTitle = nullptr;
  QToolButton* btnPriorRecord = nullptr;
  QToolButton* btnNextRecord = nullptr;
  QLabel* lblNoData = nullptr;
  QMenu* popGridList = nullptr;

 private:
  friend class TCompareSourceWatch;
  void SetupGrid();
  // Follows the source grid: the side lets go of it when it goes.
  void WatchSource(TMarluxStringGrid* SourceGrid);
  void SourceGone();
  std::unique_ptr<TMarluxStringGrid> data_;
  TMarluxGridObject* watch_ = nullptr;  // hung on the source grid, freed with it
  TMarluxGridWidget* view_ = nullptr;
  TDataSourceType source_type_ = dstGrid;
  TMarluxStringGrid* source_ = nullptr;
  bool is_empty_ = true;
  std::string title_, last_caption_;
};

// Marks every cell of A's columns that differs from B's matching column, on both sides, over
// the rows both grids have.
void CompareSides(TfreMGComareDialogGrid& A, TfreMGComareDialogGrid& B);

class TfrmMGCompare : public QWidget {
 public:
  class TCompareMenuItem : public QAction {
   public:
    using QAction::QAction;
    TMarluxStringGrid* Grid = nullptr;
  };

  static void FillDataFromGrid(int Index, TMarluxStringGrid* SourceGrid);
  static void CompareTwoGrids(TMarluxStringGrid* SourceGrid1, TMarluxStringGrid* SourceGrid2);
  static void CompareWithClipboard(TMarluxStringGrid* SourceGrid);
  static void CompareWithExcel(TMarluxStringGrid*) {}
  static void RefreshAndCompare();
  static std::string GetCompareFrameTitle(int Index);
  // Empties the menu and adds an item per framed grid but ExcludeGrid, in the list's order.
  static void FillGridMenuItem(QMenu* ParentMenu, const TMarluxStringGrid* ExcludeGrid,
                               std::function<void(TMarluxStringGrid*)> ClickEvent);
  // The one dialog (none before first use); Release frees it.
  static TfrmMGCompare* Instance();
  static void Release();

  TfreMGComareDialogGrid* DataFrame1 = nullptr;
  TfreMGComareDialogGrid* DataFrame2 = nullptr;
  QToolButton* btnSetHorizantal = nullptr;
  QToolButton* btnSetVertical = nullptr;
  QToolButton* RzToolButton3 = nullptr;
  // 0: A above B, 1: A then B side by side, 2: B then A.
  void SetLayoutMode(int Mode);
  QSplitter* Splitter() const { return splitter_; }
  void OnDataFrameSelectCell(TfreMGComareDialogGrid& Sender, int ACol, int ARow);
  // Shows and compares when both sides have data.
  void ShowAndCompare();
  void Compare();

 private:
  TfrmMGCompare();
  static TfrmMGCompare& Make();
  QSplitter* splitter_ = nullptr;
};

}  // namespace quenda
