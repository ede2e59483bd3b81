// TMarluxStringGrid: the grid as a table of objects, without any widget. Every column has a
// column object, every row a row object, every cell a cell object made on first use; cell texts
// live in one store (one list of texts per column). The business layer uses it off screen as an
// in-memory table; the grid widget draws it and feeds it the user's input.
//
// What callers may rely on:
// - Every write (Cells, typed accessors, user edits) runs the cell-change protocol (ChangeCell):
//   conversion by the column's data type, change events, change tracking of cells and rows,
//   distinct values and calculated columns follow.
// - Bulk changes run inside BeginUpdate/EndUpdate; the last EndUpdate renumbers the rows,
//   rebuilds the change-flag group rows, recalculates the aggregates and tells the listeners.
// - A grid made without an owner is a bare table: no save options, change flags or frame class.
// - One grid belongs to one thread.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/variant.h"
#include "grid/control/aggregates.h"
#include "grid/control/change_flags.h"
#include "grid/control/col_header.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_object.h"
#include "grid/control/grid_options.h"
#include "grid/control/grid_keys.h"
#include "grid/control/grid_row.h"
#include "grid/control/legends.h"
#include "grid/control/merge_cells.h"
#include "grid/control/popups.h"
#include "grid/control/row_lists.h"
#include "grid/control/selection.h"

namespace boost::json {
class array;
class object;
class value;
}  // namespace boost::json

namespace quenda {

class Tconnection;
class TMarluxGridMySQLData;
class TGridCellPool;
class TGridCanvas;
class TMarluxGridDataLink;
class TMarluxGridExpressionCol;
class TMarluxGridBooleanExperCol;
class TMarluxGridMultiCaseCol;
class TMarluxGridSearchCol;
class TGridColValuesWorker;

// A captioned input frame of the form that holds a grid; expressions read it as "_BOX_" and
// its name. The handle stays safe to call after the frame is gone (it then reads empty).
class TGridInputBox {
 public:
  virtual ~TGridInputBox() = default;
  // Tells frames apart (none once the frame is gone).
  virtual const void* Identity() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string TXTValue() = 0;
  // Triggers are known by a key; a listed key is not added twice.
  virtual void AddChangeTrigger(const void* Key, std::function<void()> Proc) = 0;
  virtual void RemoveChangeTrigger(const void* Key) = 0;
};

// What a grid asks of the widget that shows it (nothing when it has none).
class TGridView {
 public:
  virtual ~TGridView() = default;
  virtual void InvalidateCell(int ACol, int ARow) {}
  virtual void InvalidateRow(int ARow) {}
  virtual void InvalidateGrid() {}
  // The grid is going: the view must not reach it from now on.
  virtual void GridDestroyed() {}
  // Draws the cell now rather than at the next paint.
  virtual void RedrawCell(int ACol, int ARow) {}
  // A client position on the screen (as it stands without a view).
  virtual TPoint ClientToScreen(TPoint P) const { return P; }
  // Moves the open in-place editor to the current cell.
  virtual void UpdateEditor() {}
  // Loads the open in-place editor's text again from its cell.
  virtual void InvalidateEditor() {}
  virtual void ShowPopup(TGridPopupMenu& Menu) {}
  virtual void OpenColumnPopup(TMarluxGridCol* Col) {}
  virtual void AutoSizeCol(TMarluxGridCol* Col, int MinWidth, int MaxWidth, bool Fast) {}
  // The pixel width of a text in the font, for measuring values and titles.
  virtual int TextWidth(const TGridFont& Font, const std::string& Text) { return 0; }
  // The pixel height of a text in the font: one line, or word-wrapped within WrapWidth when that
  // is above 0 (0: the view cannot measure).
  virtual int TextHeight(const TGridFont& Font, const std::string& Text, int WrapWidth) { return 0; }
  // The in-place editor: whether it is open, its text, closing and opening it on the current cell.
  virtual bool EditorMode() const { return false; }
  virtual std::string EditorText() const { return {}; }
  // The open editor takes the current cell's edit text again (the cell was written meanwhile).
  virtual void RefreshEditorText() {}
  virtual void HideEditor() {}
  virtual void ShowEditor() {}
  // Lets the program handle its pending events during a long operation.
  virtual void ProcessMessages() {}
  // Closes the form that holds the grid (asked to close while an update was open).
  virtual void CloseParentForm() {}
  // Scrolls so that the current cell is shown.
  virtual void ScrollToCurrent() {}
  // Hints, the balloon and the cursor over cells (client coordinates; Beside: the small hint
  // beside a cell, else the full text over it).
  virtual void ShowHintWindow(bool Beside, const TRect& Rect, const std::string& Text, const TGridFont& Font) {}
  virtual void HideHintWindows() {}
  virtual void ShowBalloon(const TPoint& At, const std::string& Text, int HideAfterMs) {}
  virtual void SetCursor(int Cursor) {}
  // Opens the in-place editor on the current cell when it is closed.
  virtual void SetEditorMode(bool Value) { Value ? ShowEditor() : HideEditor(); }
  // Veils the parent form while the grid works in the background (false: removes the veil).
  virtual void UpdateOverlayParentForm(bool Dimmed) {}
  // The captioned input frame of that name on the grid's parent form, if there is one.
  virtual std::shared_ptr<TGridInputBox> FindParentFormBox(const std::string& Name) { return nullptr; }
};

// The rights the grid asks before copying and other protected commands.
class TGridPrivileges {
 public:
  virtual ~TGridPrivileges() = default;
  virtual bool GetPrivilageStatus(const std::string& Name) = 0;
};

enum TGridOption { goEditing, goRowSelect, goColSizing, goRowSizing };
using TGridOptions = TGridSet<TGridOption>;

// Cell search, paste sources and methods (selection, navigation and clipboard).
enum TGridSearchPriority { spColThenRow, spRowThenCol, spNearsetCell };
enum TGridSearchDirection { sdForward, sdBackward };
enum TGridPasteSource { psSimpleText, psMarluxGrid };
enum TGridPasteMode { pmdCopy, pmdCut };
enum TGridPasteMethod { pmDefualt, pmPasteAsSourceOrder, pmPasteAsOrginalOrder, pmPasteAsUserOrder };
enum TGridPasteNoColMethod { pncSkipCol, pncAddCol };
class TMarluxGridFilterObj;
// A scroll bar of the host, driven by the grid.
class TGridHorzScrollBar {
 public:
  virtual ~TGridHorzScrollBar() = default;
  virtual void SetParams(int Position, int Min, int Max) = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual bool Visible() const = 0;
};

// The host frame a grid stands in, as the grid sees it: its views, its chart drawing, its second
// progress bar and its cancel button. The frame sets itself as the grid's ParentFrame while it
// wraps the grid; the grid calls it only when ClassName is exactly "TMGParentFrame".
class TGridHostFrame {
 public:
  virtual ~TGridHostFrame() = default;
  virtual std::string ClassName() const = 0;
  virtual TGridViewType ViewType() const = 0;
  virtual void SetViewType(TGridViewType Value) = 0;
  virtual TMarluxStringGrid* ViewGrid() const = 0;
  virtual void DrawChart(int ChartNo, TGridCanvas& Canvas, const TRect& R, int FontHeight) = 0;
  virtual void Init2Progress(int TotalParts) = 0;
  virtual void Inc2Progress() = 0;
  virtual void Close2Progress() = 0;
  virtual void InitCancelProgressBtn() = 0;
  // The grid goes first: the frame lets go of it.
  virtual void GridDestroyed() = 0;
};

// Receives exceptions of cell-change handlers, which do not stop the change (unset: dropped).
std::function<void(const std::exception&)>& GridExceptionHandler();

class TMarluxStringGrid {
 public:
  explicit TMarluxStringGrid(TGridOwner* AOwner = nullptr, std::string AName = "");
  virtual ~TMarluxStringGrid();
  TMarluxStringGrid(const TMarluxStringGrid&) = delete;
  TMarluxStringGrid& operator=(const TMarluxStringGrid&) = delete;

  TGridOwner* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value) { name_ = Value; }
  TGridForm* ParentForm = nullptr;
  // The form the grid was placed on, as its widget found it. The grid keeps its own copy, so
  // that the save it makes as it goes still files the layout under that form once the widget
  // and the form are gone.
  void SetFoundParentForm(const TGridForm& Form);
  TGridView* View = nullptr;
  TGridPrivileges* UsersPrivilagesList = nullptr;

  // ---- structure -----------------------------------------------------------------------------
  int ColCount() const { return static_cast<int>(cols_.size()); }
  void SetColCount(int Value);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  void SetRowCount(int Value);
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int Value);
  int FixedCols() const { return fixed_cols_; }
  void SetFixedCols(int Value);
  int FirstDataRow() const { return fixed_rows_; }
  int LastDataRow() const { return RowCount() - 1; }
  int DataRowsCount() const { return RowCount() - fixed_rows_; }
  int GetFirstDataRow() const { return FirstDataRow(); }
  int GetLastDataRow() const { return LastDataRow(); }

  TMarluxGridCol* GetColObject(int Index) const;
  TMarluxGridRow* GetRowObject(int Index) const;
  TMarluxGridCell* GetCellObj(int ACol, int ARow) const;
  TMarluxGridCell* GetCellObjA(const std::string& ColName, int ARow) const;
  TMarluxGridCol* ColByName(const std::string& ColName) const;
  TMarluxGridCol* ColByTitle(const std::string& ColTitle) const;
  int GetColIndex(const std::string& ColName) const;
  TMarluxGridRow* CurrRowObj() const { return GetRowObject(row_); }
  TMarluxGridCol* CurrColObj() const { return GetColObject(col_); }
  TMarluxGridCell* CurrCellObj() const { return GetCellObj(col_, row_); }
  // The name of the current column; writing makes the column of that name current.
  std::string ColA() const { return GetColName(col_); }
  void SetColA(const std::string& ColName) {
    if (int c = GetColIndex(ColName); c >= 0) col_ = c;
  }

  int GetColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int GetRowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  int DefaultRowHeight = 24;
  int DefaultColWidth = 64;

  TMarluxGridCol* AddCol();
  TMarluxGridCol* AddCol(const std::string& ColName);
  TMarluxGridCol* AddCol(const std::string& ColName, const std::string& ColTitle, int ColWidth);
  TMarluxGridCol* AddCol(const std::string& ColName, const std::string& ColTitle, int ColWidth,
                         TColDataType DataType, bool IsReadOnly, bool IsHidden);
  TMarluxGridCol* AddCol(const std::string& ColName, const std::string& ColTitle, TColDataType DataType,
                         bool IsReadOnly, bool IsHidden, const std::string& GroupTitle);
  TMarluxGridCol* AddRowNumCell();
  TMarluxGridCol* AddRefCol(const std::string& ColName);
  TMarluxGridCol* AddGroupCol(const std::string& ColName);
  // Moves a column (with its texts, cells and width) to another index.
  void MoveColumn(int FromIndex, int ToIndex);
  // AddCol with the same arguments, then the new column moves before BeforeCol (skipping
  // columns that may not move).
  TMarluxGridCol* InsertCol(int BeforeCol);
  TMarluxGridCol* InsertCol(int BeforeCol, const std::string& ColName);
  TMarluxGridCol* InsertCol(int BeforeCol, const std::string& ColName, const std::string& ColTitle, int ColWidth);
  TMarluxGridCol* InsertCol(int BeforeCol, const std::string& ColName, const std::string& ColTitle,
                            TColDataType DataType, bool IsReadOnly, bool IsHidden);
  TMarluxGridCol* InsertCol(int BeforeCol, const std::string& ColName, const std::string& ColTitle, int ColWidth,
                            TColDataType DataType, bool IsReadOnly, bool IsHidden);
  // The typed AddCol with the objects of another column class for this one column.
  TMarluxGridCol* AddColOfClass(const TMarluxGridColClass& Class, const std::string& ColName,
                                const std::string& ColTitle, TColDataType DataType, bool IsReadOnly, bool IsHidden);
  // Calculated columns: read-only, computed from other columns of the row.
  TMarluxGridSearchCol* AddSearchCol(const std::string& ColName, const std::string& KeyFieldName,
                                     const std::string& ColTitle, int SearchTag);
  TMarluxGridExpressionCol* AddExperCol(const std::string& ColName, const std::string& ColTitle,
                                        const std::string& Expression);
  TMarluxGridBooleanExperCol* AddBoolExperCol(const std::string& ColName, const std::string& ColTitle,
                                              const std::string& Expression, TMarluxPNGIcon TrueIcon,
                                              TMarluxPNGIcon FalseIcon, bool DrawFalseIcon);
  TMarluxGridMultiCaseCol* AddMultiCaseCol(const std::string& ColName, const std::string& ColTitle,
                                           const std::string& JSONStruct);
  // Every calculated column recalculates all its cells, inside one update.
  void RefreshAllUserCols();
  // The calculated cells of one row: all of them, or those whose expression reads no column.
  void RecalcRowExpressions(int ARow);
  void RecalcRowConstExpressions(int ARow);
  std::string GetColName(int ColIndex) const;
  // Puts another object in a column's place; the one it replaces is kept until the grid goes.
  void SetColObject(int Index, std::unique_ptr<TMarluxGridCol> Value);
  int RefColCount() const { return ref_col_count_; }
  // The last of the leading columns that stay fixed (row numbers, references).
  TMarluxGridCol* LastFixedCol() const { return last_fixed_col_; }
  // Copies: everything (counts, texts, column and row objects), the columns only (the data is
  // cleared), or the texts and columns. No change events fire for the copied texts.
  void Assign(const TMarluxStringGrid& Source);
  void AssignCols(const TMarluxStringGrid& Source);
  void AssignData(const TMarluxStringGrid& Source);

  int AddRow();
  int AddRow(const std::vector<std::string>& RowData);
  void InsertRow(int BeforeRow) { DoInsertRows(BeforeRow, irmSingleInsert, 1); }
  bool DoInsertRows(int BeforeRow, TGridRowInsertMode Mode, int Count);
  int DeleteRow(int ARow);
  int DeleteRows(std::vector<int> ArrRows);
  // Deletes a fixed row as well (header groups).
  int DeleteFixedRow(int ARow);
  bool IsRowEmpty(int ARow, bool AllRowEmpty) const;
  bool IsEmpty(bool AllRowEmpty) const;
  TMarluxGridRow* GetRowObjByID(int ID) const;
  const std::vector<int>& DeletedIDs() const { return deleted_ids_; }
  // Rows removed by the last delete call.
  int DeletedCount() const { return deleted_count_; }
  // The object of the last row after the last change of the row count.
  TMarluxGridRow* LastInsertedRow() const { return last_inserted_row_; }
  void SetRowsCount(int AValue);
  // Adds a row, makes it current and opens the editor on it.
  int AddRowAndEdit();
  int DeleteRows(const std::vector<TMarluxGridRow*>& Rows);
  // Deletes FromRow .. ToRow inside its own update; answers how many went.
  int DeleteRangeRows(int FromRow, int ToRow);
  void DeleteEmptyRows();
  // The delete key: the selected rows (last first), else the current row; group rows and
  // read-only rows stay.
  int DelSelectedRow();
  // Empties a data row's texts (keeping its number) and gives it a new row object.
  void EmptyRow(int ARow);
  void ClearRowTexts(int ARow, bool ResetCells);
  // Raises EStringGrid "Grid index out of range" or "Source row is same dest row".
  void DuplicateRow(int SourceRow, int DestRow);
  void ReplaceRows(int Row1, int Row2, bool AutoReNum);
  // Empties the grid down to max(NewRowCount, fixed rows + 1) rows; titles stay unless
  // ClearFixedRow. Filters are cancelled unless CancelFilterWhenClear was set false for this call.
  void ClearData(int NewRowCount = 2, bool ClearFixedRow = false);
  bool IsClearing() const { return clearing_; }
  bool CancelFilterWhenClear = true;
  int GetFirstEmptyRow(bool AllowAdd, bool AllRowEmpty);
  int GetLastEmptyRow(bool AllowAdd, bool AllRowEmpty);
  int GetLastNonEmptyRow(bool AllRowEmpty) const;
  int GetLastNonFooterRow() const;
  int GetRowByID(int ID) const;
  TMarluxGridRow* FindRowObj(int RowID) const { return GetRowObjByID(RowID); }
  int FindRow(int RowID) const { return GetRowByID(RowID); }
  TMarluxGridRow* FindRowObj(int RowID, int RefID) const;
  int FindRow(int RowID, int RefID) const;
  // Every non-zero ID of the data rows, once, as text, in row order.
  const std::vector<std::string>& GetIDsList();

  // ---- cell texts ------------------------------------------------------------------------------
  const std::string& GetCells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& Value);
  std::string GetCellsB(const std::string& ColName, int ARow) const;
  void SetCellsA(const std::string& ColName, int ARow, const std::string& Value);
  // The cell-change protocol of every write; Value comes back as stored.
  void ChangeCell(int ACol, int ARow, bool UserInput, std::string& Value);
  void WriteCell(int ACol, int ARow, bool UserInput, std::string& Value) { ChangeCell(ACol, ARow, UserInput, Value); }
  // Writes the store without conversion or events.
  void StoreWrite(int ACol, int ARow, const std::string& Value);
  double GetFloatCell(int ACol, int ARow) const;
  void SetFloatCell(int ACol, int ARow, double Value);
  double GetFloatCellDef(int ACol, int ARow, double DefVal) const;
  int GetIntegerCell(int ACol, int ARow) const;
  TDateTime GetDateCell(int ACol, int ARow) const;
  bool GetBooleanCell(int ACol, int ARow) const;
  std::string GetDisplayCell(int ACol, int ARow) const;
  // Typed access by column name: the A forms expect the column; the B forms read "" or 0 for a
  // missing column and ignore writes to it (here both behave the B way).
  std::string GetCellsA(const std::string& ColName, int ARow) const { return GetCellsB(ColName, ARow); }
  void SetCellsB(const std::string& ColName, int ARow, const std::string& Value) { SetCellsA(ColName, ARow, Value); }
  double GetFloatCellA(const std::string& ColName, int ARow) const;
  double GetFloatCellB(const std::string& ColName, int ARow) const { return GetFloatCellA(ColName, ARow); }
  void SetFloatCellA(const std::string& ColName, int ARow, double Value);
  void SetFloatCellB(const std::string& ColName, int ARow, double Value) { SetFloatCellA(ColName, ARow, Value); }
  double GetFloatCellDefA(const std::string& ColName, int ARow, double DefVal) const;
  void SetDateCell(int ACol, int ARow, TDateTime Value);
  TDateTime GetDateCellA(const std::string& ColName, int ARow) const;
  TDateTime GetDateCellB(const std::string& ColName, int ARow) const { return GetDateCellA(ColName, ARow); }
  void SetDateCellA(const std::string& ColName, int ARow, TDateTime Value);
  void SetDateCellB(const std::string& ColName, int ARow, TDateTime Value) { SetDateCellA(ColName, ARow, Value); }
  void SetIntegerCell(int ACol, int ARow, int Value);
  int GetIntegerCellA(const std::string& ColName, int ARow) const;
  void SetIntegerCellA(const std::string& ColName, int ARow, int Value);
  void SetBooleanCell(int ACol, int ARow, bool Value);
  bool GetBooleanCellA(const std::string& ColName, int ARow) const;
  void SetBooleanCellA(const std::string& ColName, int ARow, bool Value);
  std::string GetDisplayCellA(const std::string& ColName, int ARow) const;
  // Writes the shown text into the store, without conversion or events.
  void SetDisplayCell(int ACol, int ARow, const std::string& Value);
  // A cell's number in the table (ACol + ARow * ColCount) and back.
  int CellToIndex(int ACol, int ARow) const { return ACol + ARow * ColCount(); }
  int CellIndexToRow(int tableIndex) const { return ColCount() > 0 ? tableIndex / ColCount() : 0; }
  int CellIndexToCol(int tableIndex) const { return tableIndex - CellIndexToRow(tableIndex) * ColCount(); }
  TMarluxGridCell* IndexToCell(int tableIndex) const {
    return GetCellObj(CellIndexToCol(tableIndex), CellIndexToRow(tableIndex));
  }
  // The row-number column's text on that row ("" without one).
  std::string GetRowNum(int ARow) const { return row_num_col_ >= 0 ? GetCells(row_num_col_, ARow) : std::string(); }
  // Commits the current cell as the user's input (Enter, leaving the cell, losing the focus);
  // a typed number cell is computed first (OnCalcExperCell, else its own arithmetic).
  void CommitCurrentCell();
  // Decides whether the current cell may be edited (goEditing of Options).
  void UpdateCellEditable(int ACol, int ARow);
  // The editor's hooks: the text it starts with (a cover value where the column has one) and a
  // text it hands back (a user change once the editor is closed).
  std::string GetEditText(int ACol, int ARow);
  void SetEditText(int ACol, int ARow, const std::string& Value);
  std::string EditorText() const { return View ? View->EditorText() : std::string(); }
  std::string EditorOrginalText;
  bool VirtualData() const { return virtual_data_; }
  void SetVirtualData(bool Value) { virtual_data_ = Value; }
  bool DisableControl() const { return disable_control_; }
  void DisableControls() { disable_control_ = true; }
  void EnableControls() { disable_control_ = false; }
  bool IsUserUpdateing() const { return user_updating_; }
  void SetIsUserUpdateing(bool Value) { user_updating_ = Value; }
  bool IsDataChange() const { return data_change_; }
  TGridEditMode EditMode() const { return edit_mode_; }
  int EditorUpdateCount = 0;  // while above 0, typed arithmetic is not evaluated

  // ---- update protocol -------------------------------------------------------------------------
  void BeginUpdate(bool IsUserUpdate = false);
  void EndUpdate(bool Renumbers = true);
  // Runs Work inside one update, which closes also when Work raises.
  template <class Work>
  void InUpdate(bool Renumbers, Work&& W) {
    BeginUpdate(false);
    try {
      W();
    } catch (...) {
      EndUpdate(Renumbers);
      throw;
    }
    EndUpdate(Renumbers);
  }
  bool IsUpdateing() const { return update_counter_ > 0; }
  bool AutoRefresh() const { return update_counter_ == 0; }
  // Structure changes: painting and selection reporting stop while the counter is above 0.
  void StartInitlize();
  void EndInitlize() { initialize_counter_ = std::max(0, initialize_counter_ - 1); }
  bool IsInitlizing() const { return initialize_counter_ > 0; }
  using TOnGridNotifyEvent = std::function<void(TMarluxStringGrid& Sender)>;
  void RegisterUpdateEvents(const void* Key, TOnGridNotifyEvent ABeginUpdateEvent, TOnGridNotifyEvent AEndUpdateEvent);
  void UnRegisterUpdateEvents(const void* Key);
  void ReNumberRows(int StartFrom = 1);
  bool IsRenumbering() const { return renumbering_; }
  bool IsApplyingFilter() const { return applying_filter_; }
  bool IsLoading = false;
  bool IsFillingFromDataset = false;
  bool ThreadCalcingColValues = false;
  bool KillingThread = false;
  bool ParentFormClosing = false;
  bool IsDestroying() const { return destroying_; }
  bool IsShowByTree = false;
  void Refresh() const { Invalidate(); }
  // Remembers the current cell, its row's ID (and with ByRowObj the row object) and the scroll
  // position; RestoreBookmark goes back to the row with that ID, else that object, else that
  // index (the last data row when it is gone), and forgets the bookmark.
  void SetBookmark(bool ByRowObj = false);
  void RestoreBookmark();
  bool HasBookmark() const { return bookmark_col_ >= 0 && bookmark_row_ >= 0; }
  // A counted "please wait" text over the grid: shown while more true than false were written.
  bool ShowPleaseWaitOverlay() const { return please_wait_counter_ > 0; }
  void SetShowPleaseWaitOverlay(bool Value);
  // The background query tied to the grid by name; grids with one are listed program-wide.
  const std::string& ConnectedThread() const { return connected_thread_; }
  void SetConnectedThread(const std::string& Value);
  // Begin/EndUpdate of the first listed grid tied to that query (letter case ignored).
  static void BeginUpdateByThreadName(const std::string& ThreadName);
  static void EndUpdateByThreadName(const std::string& ThreadName);
  // For the first listed grid on that form: updating, else dimming its form; false for none.
  static bool IsUpdateingByParentForm(const TGridForm* AForm);
  // The parent form is dimmed during a background fill (the host frame shows it).
  bool OverlayParentForm() const { return overlay_parent_form_; }
  void SetOverlayParentForm(bool Value);
  // With a value above 0, long row operations let the program handle its events every that
  // many steps.
  int AutoProcessCount = 0;
  void StepProcess();
  void Invalidate() const;
  void InvalidateCell(int ACol, int ARow) const;
  void InvalidateRow(int ARow) const;

  // ---- current cell, visibility, navigation ----------------------------------------------------
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int Value) { col_ = Value; }
  void SetRow(int Value) { row_ = Value; }
  int LeftCol = 0, TopRow = 0;
  int ClientWidth = 0, ClientHeight = 0;
  int GridLineWidth = 1;
  bool IsRowVisible(int ARow) const;
  bool IsColNavigable(int ACol) const;
  int GetFirstVisibleCol(int AfterCol, int Def) const;
  int GetLastVisibleCol(int BeforeCol) const;
  int GetNextVisibleRow(int FromRow, int defValue) const;
  int GetPrivVisibleRow(int FromRow, int defValue) const;
  int FirstVisableRow() const;
  int LastVisableRow() const;
  // The number of columns and rows that fit the client area from LeftCol / TopRow on.
  int VisibleColCount() const;
  int VisibleRowCount() const;
  // A cell's pixel rectangle in the client area at the current scroll position, as drawn: a
  // right-to-left grid runs its columns from the right edge of the client area.
  TRect CellRect(int ACol, int ARow) const;
  // The same on the screen.
  TRect CellRectScreen(int ACol, int ARow) const;
  // The rectangle spanning two cells' rectangles (in any order of their corners).
  TRect CellsRect(int FromCol, int FromRow, int ToCol, int ToRow) const;
  // A rectangle counted from the left, placed as a right-to-left grid draws it (itself when
  // left to right or without a client width).
  TRect MirroredRect(const TRect& R) const;
  TGridRowIterator begin() { return TGridRowIterator(this, false); }
  TGridRowIterator end() { return TGridRowIterator(this, true); }

  // ---- settings ----------------------------------------------------------------------------------
  TGridOptions Options{goColSizing};
  bool ReadOnly() const { return FReadOnly; }
  // A change runs the after-select-row step again, so the frame's tools follow it.
  void SetReadOnly(bool Value);
  int RowNumCol() const { return row_num_col_; }
  void SetRowNumCol(int Value);
  int GroupNumCol = -1;
  int RowNumWidth = 45;
  bool AllowFilter = true, AllowSort = true, AllowMultiSelect = true;
  bool CanFilter() const;
  bool CanSort() const;
  bool CanMultiSelect() const;
  TGridAdvanceOptions AdvanceOptions;
  bool CheckAdvanceOptions(TGridAdvanceOption Value, bool OnlyClass = false) const;
  TFrameSpecifications FrameSpecifications;
  bool CheckFrameSpecification(TFrameSpecification Value) const;
  std::string ParentFrameClass;  // "" for none
  bool HasParentFrame = false;
  TGridHostFrame* ParentFrame = nullptr;
  // The frame's views: forwarded to a "TMGParentFrame"; otherwise details, the grid itself and
  // nothing.
  TGridViewType ViewType() const;
  void SetViewType(TGridViewType Value);
  TMarluxStringGrid* ViewGrid();
  void DrawChart(int ChartNo, TGridCanvas& Canvas, const TRect& R, int FontHeight);
  // The host frame when it is exactly a "TMGParentFrame", else none.
  TGridHostFrame* MGParentFrame() const;
  std::function<void(TMarluxStringGrid&)> OnAfterInitGridFrame;
  bool ShowChangeFlag;
  bool ShowBlankValue = true;
  bool AutoFixDuplcateColName = false;
  bool RightToLeft = false;
  TColor FirstRowColor = clDefault, SecoundRowColor = clDefault, FoucsedRowColor = clDefault,
         SelectedRowColor = clDefault, FixedColor = clBtnFace, GridLineColor = clSilver;
  TGridFont Font;
  TGridFont SecoundTextFont;
  TMarluxGridKeyEvents KeyEvents;
  TMarluxGridGroupOptions GroupOptions;
  TMarluxGridClipboardOptions ClipboardOptions;
  TMarluxGridDisplayFormat DisplayFormat;
  TMarluxGridAddionalData AddionalData;
  std::map<std::string, std::string> Tags;
  std::string GridTitle;
  bool Changed() const { return changed_; }
  virtual void SetChanged(bool Value);
  void SetChangedNoSideEffects(bool Value) { changed_ = Value; }
  TMarluxGridSaveOptions* SaveOptions() const { return save_options_.get(); }
  // Saved layout: the zoom the widths are shown at (stored widths are at zoom 1) and hover marking.
  double Zoom = 1.0;
  bool HotHoverSelection = false;

  // The classes of new column, row and cell objects (none: the plain classes).
  TMarluxGridColClass DefualtColClass;
  TMarluxGridRowClass DefualtRowClass;
  TMarluxGridCellClass DefualtCellClass;
  TMarluxGridCell* NewCell(int ACol, int ARow);
  void DestroyCell(TMarluxGridCell* Cell);

  // ---- attached objects --------------------------------------------------------------------------
  exMarluxStringGrid& EGrid() const { return *egrid_; }
  void SetExtension(std::unique_ptr<exMarluxStringGrid> Ext) { egrid_ = std::move(Ext); }
  std::vector<TMarluxGridObject*>& ReleatedObjects() { return releated_; }
  TMarluxGridColList& VisibleCols() { return visible_cols_; }
  TMarluxGridColList& SortedColList() { return sorted_cols_; }
  TMarluxGridColList& ExpersColsList() { return expers_cols_; }
  TMarluxMergeCellsList& MergeCellsList() { return merges_; }
  TMarluxGridLegends& Legends() { return legends_; }
  TMarluxColHeader& ColHeader() { return col_header_; }
  TMarluxHeaderPopup* HeaderPopup() const { return header_popup_.get(); }
  TMarluxRowPopup* RowPopup() const { return row_popup_.get(); }
  TGridPopupMenu* PopupMenu() const { return popup_menu_.get(); }
  TGridPopupMenu& EnsurePopupMenu();
  TMarluxGridOverlay& Overlay() { return overlay_; }
  std::vector<std::unique_ptr<TMarluxGridColGroup>>& ColGroupList() { return col_groups_; }
  TMarluxGridAggregateList& Aggergates() { return aggregates_; }
  TMarluxGridRowList& SelectedRows() { return selected_rows_; }
  TMarluxGridRowList& RowsWithChangeFlags() { return rows_with_flags_; }
  TMarluxGridRowList& GroupingRows() { return grouping_rows_; }
  TMarluxGridRowList& ErrorRowsList() { return error_rows_; }
  TMarluxGridSelectionList& SelectionList() { return *selection_; }
  TMarluxGridSelectionList& CopySelectionList() { return *copy_selection_; }
  TMarluxGridSelectionList& CutSelectionList() { return *cut_selection_; }
  TMarluxGridChangeFlagList* ChangeFlagList() const { return change_flags_.get(); }
  TMarluxGridErrorCodeList& GridErrorCodeList() { return error_codes_; }
  TMarluxGridMySQLData& MySQLData() { return *mysql_data_; }
  TMGSerializerRect* SerializerRect() const { return serializer_.get(); }
  bool SerializerRectDown = false;
  Tconnection* MyConnection = nullptr;
  // The program-wide grid connection when set, else MyConnection.
  Tconnection* GetMyConnection() const;

  // ---- sorting, filtering, aggregates, flags, legends, merges -----------------------------------
  void DoSort(TSortType SortType);
  void SetSortedCol(TMarluxGridCol* Value);
  TMarluxGridCol* SortedCol() const { return sorted_cols_.Count() ? sorted_cols_[0] : nullptr; }
  void CancelSort();
  void RefreshFilter();
  void CancelFilter();
  bool IsFilterd() const;
  TMarluxGridFilterObj* AddQuickFilter(int ACol, int ARow, TEquationOperation Oper);
  const std::string& QuickFilterText() const { return quick_filter_text_; }
  void SetQuickFilterText(const std::string& Value);
  // The value a cell is filtered and styled by: text, integer or float by the column's type.
  Variant FilterValueOf(int ACol, int ARow) const;
  TMarluxGridAggregate* AddAggregate(const std::string& Name, const std::string& Title, TMarluxGridCol* ACol,
                                     TGridAggregateType AggregateType);
  void DeleteAggregate(TMarluxGridAggregate* Aggregate);
  void CalcAggregate(TMarluxGridAggregate& Aggregate);
  void CalcColAggregates(TMarluxGridCol* ACol);
  void CalcAllAggregates();
  void FireAggregateEvent(bool After, TMarluxGridCol* Col, TMarluxGridAggregate* Aggregate);
  TMarluxGridChangeFlag* AddChangeFlag(const std::string& AName, const std::vector<TMarluxGridCol*>& ACols,
                                       TGridColor AColor);
  TMarluxGridChangeFlag* AddGroupChangeFlag(const std::string& AName, const std::vector<TMarluxGridCol*>& ACols,
                                            TGridColor AColor);
  // Rows drop a change flag that is being removed.
  void ForgetChangeFlag(TMarluxGridChangeFlag* Flag);
  // Every generated group row forgets its footer values and title.
  void ResetGroupFooters();
  TMarluxGridLegend& AddLegend(const std::string& Name, const std::string& Caption, TColor BackColor,
                               TColor FontColor, bool IsBold, int FontSize, const std::string& ExperStr);
  TMarluxMergeCells* MergeCells(int FromCol, int ToCol, int FromRow, int ToRow);
  TMarluxMergeCells* GetCellMergeObj(int ACol, int ARow) const { return merges_.GetByCells(ACol, ARow); }
  void DeleteTitleMerges();
  void RebuildTitleMerges();

  // ---- rows: selection and errors ----------------------------------------------------------------
  bool DoSelectRow(int ARow, TMarluxGridRow* RowObj);
  void SelectRow(int ARow, bool DoSort = true);
  void UnSelectRow(int ARow);
  virtual void DoAfterSelectRow(int Index, bool Reset);
  virtual void DoAfterSelectCol(int Index, bool Reset);
  // A plain list: no host frame, no filter, sort or multi-select.
  void SetSimpleMode();
  // The host's buttons for the previous and next record.
  void RegisterNavgationEvents(std::function<void()> GoPriorEvent, std::function<void()> GoNextEvent) {
    NavPriorEvent = std::move(GoPriorEvent);
    NavNextEvent = std::move(GoNextEvent);
  }
  std::function<void()> NavPriorEvent, NavNextEvent;
  // User row data can be kept when the rows have IDs (the first data row's is above 0).
  bool IsCanSaveUserData() const;
  void AddErrorRow(TMarluxGridRow* Row) { error_rows_.Add(Row); }
  void RemoveErrorRow(TMarluxGridRow* Row) { error_rows_.Remove(Row); }
  void ClearAllErrors();
  TMarluxGridErrorCode* GetErrorCode(int ACode) const;

  // ---- filters, quick search, row groups, changes, row selection, navigation, search, clipboard
  // and export -----------------------------------------------------------------------------------
  TMarluxGridFilterObj* AddFilter(TMarluxGridCol* ACol, const Variant& AValue, TEquationOperation Oper);
  TMarluxGridFilterObj* AddFilter(int ColIndex, const Variant& AValue, TEquationOperation Oper);
  void DeleteFilter(TMarluxGridCol* ACol, const Variant& AValue, TEquationOperation Oper);
  void DeleteFilter(int ColIndex, const Variant& AValue, TEquationOperation Oper);
  // Quick search hides nothing; the painter highlights the text in the visible cells.
  const std::string& QuickSearchText() const { return quick_search_text_; }
  void SetQuickSearchText(const std::string& Value);
  TColor QuickSearchColor = 4653051;
  TColor RemainElippsColor = clDefault;
  // The highlight rectangles of the quick search text in a cell's text drawn between Left and
  // Right at Top (Height: the text's height); widths come from the view.
  std::vector<TRect> QuickSearchRects(int ACol, int ARow, const std::string& CellText, int Left, int Right, int Top,
                                      int Height);
  void ExpandAll();
  void CollopseAll();
  std::vector<TMarluxGridRow*> ChangedRows() const;
  std::vector<TGridCoord> ChangedCells() const { return {}; }
  bool IsCellChanged(int ACol, int ARow) const;
  bool IsCellChangedA(const std::string& ColName, int ARow) const;
  bool CurrCellChanged() const;
  // The legend style of a cell over the given font and colours; false when no legend applies.
  bool ApplyCellLegend(int ACol, int ARow, int& FontSize, bool& Bold, TColor& FontColor, TColor& Background,
                       bool FocusedRow);
  void ClearMergedCells();
  void ClearUnFixedMergedCells();
  void ClearFixedMergedCells();
  void ClearFixedRowsMergedCells();
  void ToggleSelectRow(int ARow);
  void SelectAllRows();
  void UnSelectAllRows();
  // A left click on the row-number title: selects the whole grid, or unselects the selected rows.
  void RowNumTitleClicked();
  TMarluxGridRow* SelectedRow() const { return CurrRowObj(); }
  TMarluxGridCol* SelectedCol() const { return CurrColObj(); }
  TMarluxGridCell* SelectedCell() const { return CurrCellObj(); }
  void FirstRow();
  void LastRow();
  void FirstCell();
  void FirstCol();
  void LastCol();
  void NextRow(bool AllowaddRow);
  void PrivRow();
  void NextCol();
  void PrivCol();
  void NearestCol();
  void MoveSelectedRowUp();
  void MoveSelectedRowDown();
  int GetNextParentRow(int FromRow) const;
  int GetPrivParentRow(int FromRow) const;
  // Hiding the current row moves to the next visible row, else the previous one.
  void SetRowVisible(int ARow, bool Value);
  int GetVisibleRowsCountByRows(int FromRow, int ToRow) const;
  // The column Enter moves to; NextRow becomes the row to wrap to, or -1.
  int NextEnterCol(int& NextRow, bool SkipCols) const;
  // The next / previous navigable column from ACol among Cols (empty: all), -1 when none.
  int NextAllowedCol(int ACol, const std::vector<int>& Cols) const;
  int PrivAllowedCol(int ACol, const std::vector<int>& Cols) const;
  bool SearchCell(const std::string& Text, int StartCol, int StartRow, TGridSearchPriority Priority,
                  TGridSearchDirection Direction, int& ResultCol, int& ResultRow);
  bool SearchCell(const std::string& Text, int StartCol, int StartRow, TGridSearchPriority Priority,
                  TGridSearchDirection Direction, int& ResultCol, int& ResultRow, const std::vector<int>& SearchInCols);
  bool SelectNearestCell(const std::string& Text, TGridSearchPriority Priority, TGridSearchDirection Direction,
                         bool FromStart);
  TGridCoord SeekSameCellValue(bool SameCol, bool SeekForward) const;
  TGridCoord SeekDiffrentCellValue(bool SameCol, bool SeekForward) const;
  // The host frame's horizontal scroll bar (0..127 over the columns, or pixels of a single
  // column) and the sticky columns kept at the left edge inside the row-number column.
  TGridHorzScrollBar* HorzScrollBar() const { return horz_bar_; }
  void SetHorzScrollBar(TGridHorzScrollBar* Value);
  void LayoutHorzScrollBar();
  int SyncHorzScrollBar();
  // The bar was moved to Position: scrolls and answers the synced position.
  int HorzScrollBarScrolled(int Position);
  // After each change of LeftCol: sticky columns, the bar's position.
  void TopLeftChanged();
  void ScrollHorz(int DX);
  int HorzScrollOffset() const { return horz_offset_; }
  // The last LeftCol that still fills the client width.
  int MaxLeftCol() const;
  // The top row that shows the last rows at the bottom (the fixed rows' count when all fit).
  int MaxTopRow() const;
  const std::vector<TMarluxGridCol*>& LeftStickyCols() const { return left_sticky_; }
  std::function<void(TMarluxStringGrid&)> OnCalcHorzScrollSize, OnCalcHorzScrollPos;
  // Program-wide listeners of cell selection, keyed by their owner.
  static void RegisterClassSelectEvent(const void* Key,
                                       std::function<void(TMarluxStringGrid&, int ACol, int ARow)> SelectCellEvent);
  static void UnRegisterClassSelectEvent(const void* Key);
  void NotifyClassSelectEvents(int ACol, int ARow);
  // Clipboard: copy, cut and paste of the cell selection, the rows as text, rows of another grid.
  void CopySelected();
  void CutSelected();
  void PasteClipboard() { DoPasteShortCut(); }
  bool DoPasteShortCut();
  void CopyToClipboard(bool SelectedOnly);
  void PasteFromClipboard(bool AdvancePaste);
  void SimplePasteFromClipboard();
  // Pastes tab-separated lines at the current cell (the text paste's work).
  void PasteText(const std::string& Text, TGridPasteSource Source);
  void CancelPasting() { cancel_pasting_ = true; }
  void DoOtherGridPaste(TMarluxStringGrid& AGrid);
  bool IsPasteLocked() const { return ReadOnly() || !Options.Contains(goEditing); }
  bool PastingMode() const { return pasting_; }
  bool CuttingMode() const { return cutting_; }
  // Entering pasting mode forgets the cells the last paste wrote.
  void SetPastingMode(bool Value) {
    pasting_ = Value;
    if (Value) pasted_cells_.clear();
  }
  // The cells the last paste wrote (column, row object).
  const std::vector<std::pair<int, TMarluxGridRow*>>& PastedCells() const { return pasted_cells_; }
  // Empties the cells of the cut selection once its data was pasted, but for the cells in Keep
  // (the paste wrote them, in this same grid).
  void EmptyCutCells(const std::vector<std::pair<int, TMarluxGridRow*>>& Keep = {});
  std::function<void(TMarluxStringGrid&, TGridPasteSource Source, TGridPasteMode Mode, std::string& SimpleText,
                     bool& AllowPaste, TGridPasteMethod& PasteMethod, TGridPasteNoColMethod& PasteNoColMethod)>
      OnBeforePasteTrigger;
  std::function<void(TMarluxStringGrid&, const std::string& Text, TGridPasteSource Source)> OnAfterPasteTrigger;
  std::function<void(TMarluxStringGrid&, TMarluxGridRow* SrcRow, bool& Allow)> OnBeforePasteOtherFromGrid;
  std::function<void(TMarluxStringGrid&, TMarluxGridRow* SrcRow, TMarluxGridRow* NewRow)> OnPasteFromOtherGrid;
  // Cell writes of a paste (events, user edit, rows appended); the pastes share it.
  bool PasteCellValue(void* Sender, int ACol, int ARow, const std::string& Text, bool& AllowAddRow);
  bool ExportToTextFile(const std::string& AFileName, const std::string& Separator, int StartRow,
                        const std::string& FirstRowData);
  bool ExportToHtmlFile(const std::string& AFileName, int StartRow, const std::string& Title,
                        const std::string& CompanyTitle);
  bool ExportToExcelFile(const std::string& AFileName, int StartRow);
  bool ExportToDocFile(TMarluxStringGrid* AGrid, const std::string& AFileName, const std::string& Separator,
                       int StartRow);

  // ---- duplicates ------------------------------------------------------------------------------
  void GetDuplicatedRows(std::vector<int> ExcpetCols, std::vector<std::string>* StrsResult);
  void InitTempTableName();

  // ---- filling from data ------------------------------------------------------------------------
  // A report result (the shape the report JSON writer gives): columns from "datafields" and
  // "columns", rows from "DATA". Missing parts raise EStringGrid "SuperO is nil", "SuperO has
  // no fields definition", "SuperO has no columns definition". A "columns" text equal to the
  // last one builds nothing; only the columns' sum conditions are read again.
  void InitFromSuperO(const boost::json::object* SuperO, bool AddRowsNumCol);
  void RefreshColFromSuperO(const boost::json::object* SuperO);
  void FillFromSuperO(const boost::json::object* SuperO, bool StartFromLastRow, bool RefreshCols);
  void FillRowFromSuperO(const boost::json::object& SuperO, int ARow);
  void InitAndFillSuperO(const boost::json::object* SuperO, bool AddRowsNumCol, bool AutoSize, bool AutoFit);
  // An open data set: columns from its visible fields, rows from its records. A closed one
  // raises EStringGrid "Can not fill grid from closed dataset" before the grid is touched.
  // Fields "RowID" and "RefID" (when no column has that name) give each row its ID and RefID.
  // With FillFromDataLink the cells are not copied: the grid reads the fields through a data
  // link while the data set stays open.
  void InitFromDataTable(TDataSet& Dataset, bool AddRowsNumCol);
  void FillFromDataTable(TDataSet& Dataset, bool StartFromLastRow = false, bool IgnoreFetahAll = false,
                         bool FillFromDataLink = false);
  void FillRowFromDataTable(TDataSet& Dataset, int ARow);
  void InitAndFillDataTable(TDataSet& Dataset, bool AddRowsNumCol, bool AutoSize, bool AutoFit, bool DataLink);
  void InitSuperOFillDataTable(const boost::json::object* Struct, TDataSet& Dataset, bool AddRowsNumCol,
                               bool AutoSize, bool AutoFit, bool UseDataLink);
  // Forgets the column definitions of the last JSON build (the next one builds again).
  void ForgetSuperODef() { old_super_o_def_.clear(); }
  bool IsDataLink() const { return is_data_link_; }
  TMarluxGridDataLink* DataLink() const { return data_link_.get(); }
  virtual void CreateDataLink(TDataSet& ADataSet);
  virtual void FreeDataLink();
  // The distinct values of every column after a fill; the background worker is the host's.
  virtual void ThreadCalcAllColValues(bool CheckEditMode);
  // Column sizing after a fill: by the longest value, and fitted to the client width.
  virtual void AutoSizeAllCols(int MinWidth, int MaxWidth, bool Fast);
  virtual void AutoSizeColsToGridWidth(bool RecalcPercents);

  // ---- painting ------------------------------------------------------------------------------------
  // Paints the cells in view, the merged areas and the overlay onto the canvas (client
  // coordinates); nothing while an update or a structure change is open.
  void Paint(TGridCanvas& Canvas);
  virtual void PaintCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect, bool ForExport);
  void HostDrawCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect);
  // PaintCell inside the tree's indent, with the tree's decoration, when the grid shows a tree.
  void PaintTreeCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect);
  void DrawCellText(TGridCanvas& Canvas, int ACol, int ARow, const std::string& Text, const TRect& Rect,
                    bool ForExport);
  // The height a row's texts need: wrapped texts of wrapping columns and header rows, the
  // second texts, at least the default row height.
  int CalcRowHeight(TGridCanvas& Canvas, int ARow);
  // The cell under a client position (X and Y -1 where there is none).
  TGridCoord MouseCoord(int X, int Y) const;
  // The alignment of cells whose column and cell set none.
  TAlignment ColsAlignment = taCenter;
  int TextMargin = 5;
  bool WordWarpTitle = true;
  bool UseOneColorForRows = false;
  bool UseFixedColorForAll = false;  // data cells painted as fixed ones

  // ---- sizing, zoom, hints, progress, keyboard and mouse, fill handle, background work ---------
  void AutoSizeCol(int ACol, int MinWidth, int MaxWidth, bool FastAutoSize);
  void AutoFit() { AutoSizeColsToGridWidth(true); }
  void CancelAutoFit() { auto_size_cols_to_width_ = false; }
  bool AutoSizeColsToWidth() const { return auto_size_cols_to_width_; }
  // After the user or the program changed column widths: keeps the fit to the client width.
  void ColWidthsChanged();
  // The column the user is sizing (-1 for none); on a header group's title row the group's
  // columns are scaled together.
  int SizingCol = -1;
  bool ColGroupSizing = false;
  int ColGroupSizingRow = 0;
  void SetZoom(double Value);
  void SetZoomValue(double AOldZoom, double Value, bool DoColwidths, bool DoRowHeights, bool DoFonts);
  void SetOnZoom(std::function<void(TMarluxStringGrid&, double& ZoomVal)> Handler);
  const std::function<void(TMarluxStringGrid&, double& ZoomVal)>& OnZoom() const { return on_zoom_; }
  int OriginFontSize() const { return origin_font_size_; }
  void SetHotHoverSelection(bool Value);
  TColor HotHoverSelectionColor = 0xFFC891;  // RGB 145, 200, 255
  bool ThumbScroll() const { return thumb_scroll_; }
  void SetThumbScroll(bool Value);
  void ShowOverlayText(const std::string& AText, TColor FontColor, int FontSize);
  void ClearOverlayText();
  // Shows the balloon at the cell and ends the calling operation with a silent abort.
  [[noreturn]] void ShowCellBallon(int ACol, int ARow, const std::string& AText);
  [[noreturn]] void ShowCellBallon(const std::string& ColName, int ARow, const std::string& AText);
  // The hint rectangles in client coordinates, as shown.
  TRect HintOverCellRect(int ACol, int ARow, const std::string& AText);
  TRect HintBesideCellRect(int ACol, int ARow, const std::string& AText);
  void ShowHintOverCell(int ACol, int ARow, const std::string& AText);
  void ShowHintBisideCell(int ACol, int ARow, const std::string& AText);
  // The balloon and both hint windows.
  void HideHints();
  // The hint windows only: moving over cells, clicks and leaving the grid keep the balloon for
  // its time.
  void ReleaseCellHint();
  void InitGridProgress(int TotalParts);
  void IncGridProgress();
  void CloseGridProgress();
  // Per-module marks telling a dependent view to rebuild from the grid.
  void SetReInitMode(bool NeedToReInit);
  bool CheckReInitMode(const std::string& ModuleName) const;
  void ResetReInitMode(const std::string& ModuleName);

  // Keys (Windows virtual-key codes) and the mouse (client coordinates), as the widget hands
  // them over; a key set to 0 is consumed.
  void KeyDown(uint16_t& Key, TShiftState Shift);
  void KeyPress(char32_t& Key);
  void KeyUp(uint16_t& Key, TShiftState Shift);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  bool MouseWheel(bool Down, TShiftState Shift);
  void DblClick();
  void DoMouseLeave();
  // The context menu at client (X, Y) (the mouse's place, or the current cell's for the
  // keyboard): the row popup of a data cell while AutoPopup is on; answers whether the event was
  // handled (a right click on the titles shows no menu of its own).
  bool DoContextPopup(int X, int Y);
  bool AutoPopup = true;
  void DoEnter();
  void DoExit();
  void EndStaleKeySelection();
  // Whether the cell may become current (commits the cell left, sets the editing option).
  bool SelectCell(int ACol, int ARow);
  // Makes the cell current when SelectCell allows it.
  bool FocusCell(int ACol, int ARow);
  TMarluxEditStyle GetInplaceEditStyle(int ACol, int ARow);
  void ShowAdvanceInputDialog(int ACol, int ARow);
  void BeginEditUpdate() { ++EditorUpdateCount; }
  void EndEditUpdate() { EditorUpdateCount = std::max(0, EditorUpdateCount - 1); }
  bool ForwardMoveMode = true;
  bool CtrlPressed = false, ShiftPressed = false;
  bool HandleKeyReturn = false, HandleWMChar = false;
  int MouseDownCol = -1, MouseDownRow = -1, MouseOverCol = -1, MouseOverRow = -1;
  bool DrawGreenSelectedCell = true;
  // Whether the cell's text did not fit when it was last painted.
  bool IsTextCut(int ACol, int ARow) const { return text_cut_.count(CutKey(ACol, ARow)) > 0; }
  bool DrawChangeTriangle = true;

  // Background work: the named query tied to the grid, the parent form closing and the
  // column-values worker.
  void DoKillConnectedThread();
  // The parent form asks to close; false keeps it open (a fill is running: the last EndUpdate
  // closes it).
  bool CloseQueryHandler();
  std::function<bool()> OnFormCloseQuery;
  void WaitForGridThread();
  bool ParentFormVisible = true;
  // The page control whose tab sheet holds the parent form (none: not on a tab sheet).
  const void* ParentPageControl = nullptr;
  // The page control Sender changed its page: its grids veil or unveil their forms.
  static void DoParentPageChange(const void* Sender);
  // Redraws the veil over the parent form (the host frame calls it when its progress shows).
  void RepaintOverlayParentForm() {
    if (View) View->UpdateOverlayParentForm(overlay_parent_form_);
  }

  std::function<void(TMarluxStringGrid&, int ACol, int ARow, uint16_t& Key, TGridKeyEnterDoEvent& DoEvent)>
      OnKeyEnterPressed;
  std::function<void(TMarluxStringGrid&, TMarluxGridCol* ColObj, TMarluxGridRow* RowObj, bool& Handled)>
      OnAdvanceInputClick;
  std::function<void(TMarluxStringGrid&, TMouseButton Button, int ACol, int ARow)> OnDblClickCell;
  std::function<void(TMarluxStringGrid&)> OnDblClick;
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, int LastACol, int LastARow)> OnMouseOverCell;
  std::function<void(TMarluxStringGrid&, TMouseButton Button, int ACol, int ARow)> OnClickCell;
  // Draws over a painted cell (after the grid's own decorations).
  std::function<void(TMarluxStringGrid&, TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect)> OnAdvanceDrawCell;
  // The picture of a Boolean cell: the handler may put another in ABitmap (it stays the handler's).
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, bool AValue, const TGridBitmap*& ABitmap)>
      OnDrawBooleanCell;
  // The host draws the cells: set, or with MarluxDefualtDraw off, a cell gets only a plain
  // background and text and then this handler instead of the grid's own painting.
  std::function<void(TMarluxStringGrid&, TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect)> OnDrawCell;
  bool MarluxDefualtDraw = true;
  // A custom drop-down editor (a widget of the editor layer) loaded a cell.
  std::function<void(TMarluxStringGrid&, void* Editor, TMarluxGridCell* Cell)> OnUpdateCustomEditor;

  // ---- events ----------------------------------------------------------------------------------
  // Chooses the class of each new row object; setting it makes every row's object anew through it.
  using TRowClassEvent = std::function<void(TMarluxStringGrid&, int aRow, TMarluxGridRowClass& RowClass)>;
  const TRowClassEvent& OnCreateRowClass() const { return on_create_row_class_; }
  void SetOnCreateRowClass(TRowClassEvent Value);
  std::function<void(TMarluxStringGrid&, TMarluxGridRow* RowObj)> OnAfterCreateRow;
  std::function<void(int ACol, int ARow, const std::string& OldValue, std::string& NewValue)> OnChangeCell;
  std::function<void(int ACol, int ARow, const std::string& OldValue, std::string& NewValue)> OnUserChangeCell;
  std::function<void(int ACol, int ARow, const std::string& OldValue, const std::string& NewValue)>
      OnAfterUserCellChanged;
  std::function<void(TMarluxStringGrid&, TMarluxGridCell* CellObj, TColDataType DataType, bool UserInput,
                     const std::string& OldValue, std::string& NewValue, bool& Handled)>
      OnGetCellGetValByType;
  std::function<void(TMarluxGridCell* Cell, const std::string& S, double& Value)> OnGetFloatValue;
  std::function<void(TMarluxGridCell* Cell, const std::string& S, std::string& Value)> OnSetFloatValue;
  std::function<void(TMarluxGridCell* Cell, const std::string& S, TDateTime& Value)> OnGetDateValue;
  std::function<void(TMarluxGridCell* Cell, const std::string& S, std::string& Value)> OnSetDateValue;
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow* RowObj, TGridRowDeleteMode Mode, int Count,
                     int Index, bool& AllowDelete, bool& IgonreAll)>
      OnBeforeDeleteRow;
  std::function<void(TMarluxStringGrid&, int ARow)> OnAfterDeleteRow;
  // A row object the handler gives in RowObj becomes the new row's (the grid owns it from then on).
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow*& RowObj, TGridRowInsertMode Mode, bool& AllowInsert)>
      OnBeforeInsertRow;
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow* RowObj, bool& AllowGroup)> OnGetDuplcatingRows;
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow* RowObj)> OnAfterInsertRow;
  std::function<void(TMarluxGridSelectionList& Sender, int ACol, int ARow, const std::string& OldValue,
                     std::string& Value, bool& AllowPaste, bool& AllowAddRow)>
      OnPasteCell;
  std::function<void(TMarluxGridSelectionList& Sender, int ACol, int ARow, const std::string& OldValue,
                     const std::string& Value)>
      OnAfterPaste;
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow* RowObj, bool& AllowSelect)> OnSelectRow;
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow* RowObj, bool& AllowUnSelect)> OnUnSelectRow;
  std::function<void(TMarluxStringGrid&, int ARow, TMarluxGridRow* RowObj)> OnAfterSelectRow;
  std::function<void(TMarluxStringGrid&, int ACol, TMarluxGridCol* ColObj)> OnAfterSelectCol;
  std::function<void(TMarluxStringGrid&)> OnUpdateCellsSelection;
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, const std::string& Value, std::string& NewValue)>
      OnCalcExperCell;
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, const std::string& ActionName,
                     const std::string& RefTypeName, std::string& ActionCaption, const std::string& ActionGroup,
                     bool& AllowAdd)>
      OnAddRowAction;
  std::function<void(TMarluxStringGrid&, TMarluxGridRow* RowObj, TMarluxGridActionList& Actions)> OnAddRowActions;
  std::function<void(TMarluxStringGrid&, TMarluxGridCell* CellObj, TMarluxGridErrorCode* ErrorCode)> OnSetErrorCell;
  std::function<void(TMarluxStringGrid&, TMarluxGridCell* CellObj, TMarluxGridErrorCode* ErrorCode)> OnUnSetErrorCell;
  std::function<void(TMarluxStringGrid&)> OnSelectedRowsChanged;
  // Keys as the grid receives them (a handler may consume one by setting it to 0), the focus
  // coming and going (Sender: the grid, or whoever chains the event), whether a cell may become
  // current and the cell left behind once another became current.
  std::function<void(TMarluxStringGrid&, uint16_t& Key, TShiftState Shift)> OnKeyDown, OnKeyUp;
  std::function<void(void* Sender)> OnEnter, OnExit;
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  std::function<void(TMarluxStringGrid&, int OldCol, int OldRow)> OnAfterSelectCell;
  std::function<void(TMarluxStringGrid&)> OnStartUpdate;
  std::function<void(TMarluxStringGrid&)> OnEndUpdate;
  std::function<void(TMarluxStringGrid&, TMarluxGridCol* ColObj, TMarluxGridAggregate* Aggregate)>
      OnBeforeAggregateCalc;
  std::function<void(TMarluxStringGrid&, TMarluxGridCol* ColObj, TMarluxGridAggregate* Aggregate)>
      OnAfterAggregateCalc;
  std::function<void(int ACol, int ARow, TGridFont& AFont)> OnSetCellFont;
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, bool& ReadOnly)> OnSetCellReadOnly;
  std::function<void(TMarluxStringGrid&, int FromIndex, int ToIndex)> OnRowMoved;
  std::function<void(TMarluxStringGrid&, TDataSet* DataSet, int ProgressCount, int ProgressValue)>
      OnFillDataTableProgress;
  std::function<void(TMarluxStringGrid&, const boost::json::array& SuperOArray, const boost::json::value& CurrSuperO,
                     int ProgressCount, int ProgressValue)>
      OnFillSuperOProgress;
  std::function<void(TMarluxStringGrid&, TDataSet* DataSet, TMarluxGridRow* RowObj)> OnFillDataTable;
  std::function<void(TMarluxStringGrid&, TMarluxGridRow* RowObj)> OnFillRow;
  std::function<void(TMarluxStringGrid&, const boost::json::object& SuperO, TMarluxGridRow* RowObj)>
      OnFillSuperObject;
  std::function<void(TMarluxStringGrid&, TGridInitColsSource InitColsSource)> OnBeforeInitCols;
  std::function<void(TMarluxStringGrid&, TGridInitColsSource InitColsSource)> OnAfterInitCols;
  std::function<void(TMarluxStringGrid&, int ACol, int ARow, std::string& AText, TAlignment& Alignment,
                     bool& Wordwarp)>
      OnTextDraw;

 private:
  friend class TMarluxGridCell;
  friend class TMarluxGridCol;
  friend class TMarluxGridRow;
  void CreateRowObject(int Index);
  std::unique_ptr<TMarluxGridRow> MakeRowObject(int Index);
  std::unique_ptr<TMarluxGridCol> MakeColObject(int Index);
  bool DoDeleteRow(int Index, TGridRowDeleteMode Mode, int Count, int Position, bool& IgnoreAll);
  void RemoveRowAt(int Index);
  void ForgetRow(TMarluxGridRow* Row);
  void ForgetColumn(TMarluxGridCol* Col);
  void ReindexRows(int From = 0);
  void ReindexCols();
  // Puts the rows in the given order (a permutation of all row indexes).
  void ApplyRowOrder(const std::vector<int>& order);
  void AddGroupingRows();
  // RefreshFilter's pass over the rows and DoSort's reordering, inside their updates.
  void FilterRows();
  void SortRows(TSortType SortType, TMarluxGridRow* Current);
  void RemoveGroupingRows();
  bool CellIsUserChange(bool UserInput) const;
  void DecideEditMode();
  bool CanWriteWithoutCell(const TMarluxGridCol& Col, bool UserInput) const;
  void ChangeCellWithCell(int ACol, int ARow, bool UserInput, std::string& Value);
  void StoreWithoutCell(TMarluxGridCol& Col, TMarluxGridCellsList& List, int ACol, int ARow, std::string& Value,
                        bool KeepValue);
  const std::string& RawText(int ACol, int ARow) const;
  // The cell object of a position when it exists (never made here).
  TMarluxGridCell* CellAt(int ACol, int ARow) const;
  void SetRawText(int ACol, int ARow, std::string Value);
  void EditorFollowsStore(int ACol, int ARow) const;
  // A program's write; Converted: the text is already what the column's conversion makes of it.
  void WriteProgramText(int ACol, int ARow, std::string& Value, bool Converted);
  // The write without a cell object where nothing needs one (see ChangeCell); false when the
  // write needs the change protocol. Without KeepValue the text moves into the store.
  bool TryStoreWithoutCell(int ACol, int ARow, bool UserInput, std::string& Value, bool Converted, bool KeepValue);
  // Grid rows: deletion with the bookkeeping of every entry point, and the end of a fill.
  int DeleteRowsInUpdate(const std::vector<int>& Rows, TGridRowDeleteMode Mode, bool OwnUpdate);
  // A column of a data-set fill: its field (-1 for none) and whether its texts may go straight
  // into fresh cells of the store (nothing observes or converts them further).
  // How a fresh cell of a plain column takes the field's text without the typed round trip.
  enum class TFastFill : unsigned char { None, Text, Integer, Decimal, Date };
  struct TFillColumn {
    int Field = -1;
    bool Direct = false;
    TFastFill Fast = TFastFill::None;
  };
  struct TFillPlan {
    std::vector<TFillColumn> Columns;
    bool PlainNumbers = true, PlainDates = true;  // the grid's own number and date writing
  };
  TFillPlan FillPlan(const TDataSet& Dataset);
  void FillRowValues(TDataSet& Dataset, int ARow, const TFillPlan& Plan);
  // The texts typed writes store before the column's conversion; Converted tells that the
  // conversion would give the same text.
  std::string FloatWriteText(const TMarluxGridCol& Col, double Value, bool& Converted) const;
  static bool FloatStoredAsWritten(const TMarluxGridCol& Col);
  std::string DateWriteText(TDateTime Value, bool& Converted) const;
  void DoOnFillRow(TMarluxGridRow* RowObj, TDataSet* DataSet, const boost::json::object* SuperO);
  bool FillCancelled() const { return ParentFormClosing || KillingThread; }
  // The counts, fixed rows and columns and every text of another grid (no events).
  void CopyTextsFrom(const TMarluxStringGrid& Source);
  void AfterJsonFill(bool AutoSize, bool AutoFit);
  template <class Col>
  Col* AddCalculatedCol(const std::string& ColName, const std::string& ColTitle, TColDataType DataType);
  // Moves a new column to just after the last fixed one and makes it the last fixed one.
  void MakeLastFixedCol(TMarluxGridCol* Col);

  TGridOwner* owner_;
  TRowClassEvent on_create_row_class_;
  TGridForm found_parent_form_;
  std::string name_;
  std::unique_ptr<TGridCellPool> pool_;
  // Rows of the plain class come from a pool of their own (a fill makes one per data row).
  struct TGridRowDeleter {
    void operator()(TMarluxGridRow* Row) const;
  };
  std::unique_ptr<TGridCellPool> row_pool_;
  std::vector<std::unique_ptr<TMarluxGridCol>> cols_;
  std::vector<std::unique_ptr<TMarluxGridRow, TGridRowDeleter>> rows_;
  std::vector<std::vector<std::string>> texts_;  // one list per column
  std::vector<std::unique_ptr<TMarluxGridCellsList>> cells_;
  std::vector<int> col_widths_;
  std::vector<int16_t> row_heights_;  // see NarrowRowHeight
  int fixed_rows_ = 1, fixed_cols_ = 1;
  int col_ = 1, row_ = 1;
  int row_num_col_ = -1;
  bool FReadOnly = false;
  bool virtual_data_ = false;
  bool disable_control_ = false;
  bool user_updating_ = false;
  bool data_change_ = false;
  bool renumbering_ = false;
  bool applying_filter_ = false;
  bool filter_applied_ = false;
  bool removing_group_rows_ = false;
  bool destroying_ = false;
  bool changed_ = false;
  int update_counter_ = 0;
  int initialize_counter_ = 0;
  TGridEditMode edit_mode_ = edUnknown;
  int last_selected_row_ = -1;
  int last_selected_col_ = -1;
  int deleted_count_ = 0;
  TMarluxGridRow* flag_prev_row_ = nullptr;  // the last row the change-flag pass looked at
  std::string quick_filter_text_;
  std::vector<int> deleted_ids_;
  std::unique_ptr<exMarluxStringGrid> egrid_;
  std::vector<TMarluxGridObject*> releated_;
  TMarluxGridColList visible_cols_{this}, sorted_cols_{this}, expers_cols_{this};
  TMarluxMergeCellsList merges_{this};
  TMarluxGridLegends legends_{this};
  TMarluxColHeader col_header_{this};
  std::unique_ptr<TMarluxHeaderPopup> header_popup_;
  std::unique_ptr<TMarluxRowPopup> row_popup_;
  std::unique_ptr<TGridPopupMenu> popup_menu_;
  TMarluxGridOverlay overlay_{this};
  std::vector<std::unique_ptr<TMarluxGridColGroup>> col_groups_;
  TMarluxGridAggregateList aggregates_{this};
  TMarluxGridRowList selected_rows_{true}, rows_with_flags_, grouping_rows_, error_rows_;
  std::unique_ptr<TMarluxGridSelectionList> selection_, copy_selection_, cut_selection_;
  std::unique_ptr<TMarluxGridChangeFlagList> change_flags_;
  TMarluxGridErrorCodeList error_codes_;
  std::unique_ptr<TMarluxGridMySQLData> mysql_data_;
  std::unique_ptr<TMGSerializerRect> serializer_;
  std::unique_ptr<TMarluxGridSaveOptions> save_options_;
  struct UpdateListener {
    const void* key;
    TOnGridNotifyEvent begin, end;
  };
  std::vector<UpdateListener> update_listeners_;
  TMarluxGridCol* last_fixed_col_ = nullptr;
  int ref_col_count_ = 0;
  std::vector<std::unique_ptr<TMarluxGridCol>> garbage_cols_;  // replaced column objects
  TMarluxGridRow* last_inserted_row_ = nullptr;
  bool clearing_ = false;
  std::vector<std::string> ids_list_;
  int bookmark_col_ = -1, bookmark_row_ = -1, bookmark_id_ = 0;
  TMarluxGridRow* bookmark_row_obj_ = nullptr;
  int bookmark_left_col_ = 0, bookmark_top_row_ = 0;
  int please_wait_counter_ = 0;
  std::string connected_thread_;
  bool overlay_parent_form_ = false;
  int curr_process_ = 0;
  std::string old_super_o_def_;  // the "columns" text of the last JSON build
  bool is_data_link_ = false;
  std::unique_ptr<TMarluxGridDataLink> data_link_;
  int row_id_field_ = -1, ref_id_field_ = -1;  // of the data set being filled
  // sizing, zoom, input and background work
  friend class TGridColValuesWorker;
  bool auto_size_cols_to_width_ = false;
  bool cols_in_sizing_ = false;
  int origin_font_size_ = 8;
  std::function<void(TMarluxStringGrid&, double&)> on_zoom_;
  bool thumb_scroll_ = false;
  std::unique_ptr<std::map<std::string, bool>> reinit_list_;
  enum TMouseDownState { mdsNormal, mdsSelecting, mdsRowMoving } mouse_down_state_ = mdsNormal;
  int last_over_col_ = -1, last_over_row_ = -1;
  std::unique_ptr<TGridColValuesWorker> col_values_worker_;
  void RefitAfterResize();
  void DrawGreenFrame(TGridCanvas& Canvas);
  void PaintGroupCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect, TGridFont Font);
  void DrawChildFrame(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect);
  std::set<int> rows_to_fit_;  // rows whose wrapped texts were painted
  bool row_num_widened_ = false;  // a row number widened its column during the paint
  bool painting_sticky_ = false;
  void ApplyKeyTarget(int TargetCol, int TargetRow);
  bool AppendRowByKey(int& TargetCol);
  bool StartColSizing(int X, int Y);
  // The column whose closing border lies under (X, Y) on the titles and may be dragged, else -1;
  // GroupRow gets the title row of the header group whose outer border it is (-1 for none).
  int SizableColAt(int X, int Y, int* GroupRow = nullptr) const;
  // Moves the current cell a page of rows up or down.
  int PageRow(bool Down) const;
  // Makes the row current in the current column (the first navigable one when that is none).
  void GoToRow(int ARow);
  int drag_scroll_y_ = 0, drag_scroll_top_ = 0;  // where a drag-scroll started
  int hover_cursor_ = crDefault;                    // the cursor of the cell under the mouse
  static uint64_t CutKey(int ACol, int ARow) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ACol)) << 32) | static_cast<uint32_t>(ARow);
  }
  std::set<uint64_t> text_cut_;
  TRect green_rect_;  // the current cell's rectangle kept for the selection frame
  int green_count_ = 0;
  // quick search and paste state
  std::string quick_search_text_;
  bool pasting_ = false, cutting_ = false, cancel_pasting_ = false;
  std::vector<std::pair<int, TMarluxGridRow*>> pasted_cells_;
  TGridHorzScrollBar* horz_bar_ = nullptr;
  int horz_offset_ = 0;
  int horz_max_ = 0;
  std::vector<TMarluxGridCol*> left_sticky_;
};

}  // namespace quenda
