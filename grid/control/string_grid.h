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
#include <memory>
#include <string>
#include <vector>

#include "agent/common/datetime.h"
#include "agent/common/variant.h"
#include "grid/control/aggregates.h"
#include "grid/control/change_flags.h"
#include "grid/control/col_header.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_object.h"
#include "grid/control/grid_options.h"
#include "grid/control/grid_row.h"
#include "grid/control/legends.h"
#include "grid/control/merge_cells.h"
#include "grid/control/popups.h"
#include "grid/control/row_lists.h"
#include "grid/control/selection.h"

namespace quenda {

class Tconnection;
class TMarluxGridMySQLData;
class TGridCellPool;

// What a grid asks of the widget that shows it (nothing when it has none).
class TGridView {
 public:
  virtual ~TGridView() = default;
  virtual void InvalidateCell(int ACol, int ARow) {}
  virtual void InvalidateRow(int ARow) {}
  virtual void InvalidateGrid() {}
  virtual void UpdateEditor() {}
  virtual void ShowPopup(TGridPopupMenu& Menu) {}
  virtual void OpenColumnPopup(TMarluxGridCol* Col) {}
  virtual void AutoSizeCol(TMarluxGridCol* Col, int MinWidth, int MaxWidth, bool Fast) {}
  // The pixel width of a text in the font, for measuring values and titles.
  virtual int TextWidth(const TGridFont& Font, const std::string& Text) { return 0; }
};

// The rights the grid asks before copying and other protected commands.
class TGridPrivileges {
 public:
  virtual ~TGridPrivileges() = default;
  virtual bool GetPrivilageStatus(const std::string& Name) = 0;
};

enum TGridOption { goEditing, goRowSelect, goColSizing, goRowSizing };
using TGridOptions = TGridSet<TGridOption>;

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
  bool IsUpdateing() const { return update_counter_ > 0; }
  bool AutoRefresh() const { return update_counter_ == 0; }
  void StartInitlize() { ++initialize_counter_; }
  void EndInitlize() { initialize_counter_ = std::max(0, initialize_counter_ - 1); }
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
  // A cell's pixel rectangle in the client area at the current scroll position.
  TRect CellRect(int ACol, int ARow) const;
  TGridRowIterator begin() { return TGridRowIterator(this, false); }
  TGridRowIterator end() { return TGridRowIterator(this, true); }

  // ---- settings ----------------------------------------------------------------------------------
  TGridOptions Options{goColSizing};
  bool ReadOnly = false;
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
  void AddErrorRow(TMarluxGridRow* Row) { error_rows_.Add(Row); }
  void RemoveErrorRow(TMarluxGridRow* Row) { error_rows_.Remove(Row); }
  void ClearAllErrors();
  TMarluxGridErrorCode* GetErrorCode(int ACode) const;

  // ---- duplicates ------------------------------------------------------------------------------
  void GetDuplicatedRows(std::vector<int> ExcpetCols, std::vector<std::string>* StrsResult);
  void InitTempTableName();

  // ---- events ----------------------------------------------------------------------------------
  std::function<void(TMarluxStringGrid&, int aRow, TMarluxGridRowClass& RowClass)> OnCreateRowClass;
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
  std::function<void(TMarluxStringGrid&, int ARow, TGridRowInsertMode Mode, bool& AllowInsert)> OnBeforeInsertRow;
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
  std::function<void(TMarluxStringGrid&)> OnStartUpdate;
  std::function<void(TMarluxStringGrid&)> OnEndUpdate;
  std::function<void(TMarluxStringGrid&, TMarluxGridCol* ColObj, TMarluxGridAggregate* Aggregate)>
      OnBeforeAggregateCalc;
  std::function<void(TMarluxStringGrid&, TMarluxGridCol* ColObj, TMarluxGridAggregate* Aggregate)>
      OnAfterAggregateCalc;
  std::function<void(int ACol, int ARow, TGridFont& AFont)> OnSetCellFont;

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
  void RemoveGroupingRows();
  bool CellIsUserChange(bool UserInput) const;
  bool CanWriteWithoutCell(const TMarluxGridCol& Col, bool UserInput) const;
  const std::string& RawText(int ACol, int ARow) const;
  // The cell object of a position when it exists (never made here).
  TMarluxGridCell* CellAt(int ACol, int ARow) const;
  void SetRawText(int ACol, int ARow, const std::string& Value);

  TGridOwner* owner_;
  std::string name_;
  std::unique_ptr<TGridCellPool> pool_;
  std::vector<std::unique_ptr<TMarluxGridCol>> cols_;
  std::vector<std::unique_ptr<TMarluxGridRow>> rows_;
  std::vector<std::vector<std::string>> texts_;  // one list per column
  std::vector<std::unique_ptr<TMarluxGridCellsList>> cells_;
  std::vector<int> col_widths_;
  std::vector<int> row_heights_;
  int fixed_rows_ = 1, fixed_cols_ = 1;
  int col_ = 1, row_ = 1;
  int row_num_col_ = -1;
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
};

}  // namespace quenda
