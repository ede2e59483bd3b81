// The bases through which other code hangs behaviour on a grid without changing the grid class:
// TMarluxGridObject (an object tied to one grid), exMarluxStringGrid (the extension whose hooks
// the grid calls at fixed points; the hooks do nothing here), the per-row and per-cell
// sub-object bases, the per-column side procedures and TMarluxStringGridList, a list of grids
// that tells its listeners about every addition and removal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace boost::json {
class object;
}

namespace quenda {

class TDataSet;
class TGridCanvas;

// An object attached to one grid. Created with AutoDestroy it is listed in the grid's
// ReleatedObjects and freed with the grid (create it with new and let go of it); otherwise it
// belongs to its creator.
class TMarluxGridObject {
 public:
  TMarluxGridObject(TMarluxStringGrid* Owner, bool AutoDestroy);
  virtual ~TMarluxGridObject();
  TMarluxGridObject(const TMarluxGridObject&) = delete;
  TMarluxGridObject& operator=(const TMarluxGridObject&) = delete;
  TMarluxStringGrid& Grid() const { return *grid_; }
  bool AutoDestroy() const { return auto_destroy_; }

 private:
  TMarluxStringGrid* grid_;
  bool auto_destroy_;
};

using TShiftState = uint32_t;
enum TSelectAutoScroll { sasNone, sasUp, sasDown, sasLeft, sasRight };
enum TGridInitColsSource { icsManual, icsSuperO, icsDataTable };

class exMarluxStringGrid {
 public:
  explicit exMarluxStringGrid(TMarluxStringGrid* Owner) : grid_(Owner) {}
  virtual ~exMarluxStringGrid() = default;
  TMarluxStringGrid* Grid() const { return grid_; }

  virtual void DrawCell(int ACol, int ARow, const TRect& ARect) {}
  virtual void DrawCellProgress(TMarluxGridCol* ColObj, TMarluxGridRow* RowObj, const TRect& ARect) {}
  virtual void DrawCellFlag(int ACol, int ARow, const TRect& ARect) {}
  virtual void MouseOverCellFlag(TMarluxGridCell* ACell) {}
  virtual void MouseOverCell(TMarluxGridCell* ACell) {}
  virtual void MouseMove(TShiftState Shift, int X, int Y) {}
  virtual int CalcSecoundTextHeight(TMarluxGridCell* ACell) { return 0; }
  virtual int CalcSecoundTextHeightOffset(TMarluxGridCell* ACell) { return 0; }
  virtual void DoExit() {}
  virtual void DoMouseLeave() {}
  virtual void DoClearData() {}
  virtual void DoClickCell(TMouseButton Button, TMarluxGridCell* ACell) {}
  virtual void DoChangeSelectedRows(void* Sender, int ARow, TMarluxGridRow* RowObj, bool IsSelect) {}
  virtual void DoUpdateSelection(void* Sender) {}
  virtual void DoEndSelection(void* Sender) {}
  virtual void DoShowCellIconHint(TMarluxGridCell* ACell, int Timeout) {}
  virtual void DoKeyUP(uint16_t& Key, TShiftState Shift) {}
  virtual void DoSelectCell(int ACol, int ARow) {}
  virtual void InitGridProgress(int TotalParts) {}
  virtual void IncGridProgress() {}
  virtual void CloseGridProgress() {}
  virtual void DoGridProgress(int TotalParts, int Complete) {}
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void DoFormWaitCaption() {}
  virtual void DoCancelWaitCaption() {}
  virtual void DoOnFillRow(TMarluxGridRow* ARowobj, TDataSet* DataSet, const boost::json::object* SuperO) {}
  virtual void SetSelectAutoScroll(TSelectAutoScroll Value, std::function<void()> CallProc) {}
  virtual void DoBeforeInitCols(TGridInitColsSource InitColsSource) {}
  virtual void DoAfterInitCols(TGridInitColsSource InitColsSource) {}
  virtual void DoBeforeFillGrid(TDataSet* DataSet, const boost::json::object* SuperO) {}
  virtual void DoAfterFillGrid(TDataSet* DataSet, const boost::json::object* SuperO) {}
  // drawing on the paint's canvas (cell decorations, progress bars, change triangles)
  virtual void DrawCellOn(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) { DrawCell(ACol, ARow, ARect); }
  virtual void DrawCellProgressOn(TGridCanvas& Canvas, TMarluxGridCol* ColObj, TMarluxGridRow* RowObj,
                                  const TRect& ARect) {
    DrawCellProgress(ColObj, RowObj, ARect);
  }
  virtual void DrawCellFlagOn(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) {
    DrawCellFlag(ACol, ARow, ARect);
  }

 private:
  TMarluxStringGrid* grid_;
};

// Data that a row or a cell carries for some feature, created by the row or cell on first use.
// AsJSON is the data as JSON text ("" for none).
class TMarluxGridRowSubObject {
 public:
  explicit TMarluxGridRowSubObject(TMarluxGridRow* Owner);
  virtual ~TMarluxGridRowSubObject() = default;
  TMarluxStringGrid& Grid() const { return *grid_; }
  TMarluxGridRow& Row() const { return *row_; }
  virtual std::string GetAsJSON() const { return {}; }
  virtual void SetAsJSON(const std::string& json) {}
  virtual void Assign(const TMarluxGridRowSubObject& Orgin) { SetAsJSON(Orgin.GetAsJSON()); }

 private:
  TMarluxStringGrid* grid_;
  TMarluxGridRow* row_;
};

class TMarluxGridCellSubObject {
 public:
  explicit TMarluxGridCellSubObject(TMarluxGridCell* Owner);
  virtual ~TMarluxGridCellSubObject() = default;
  TMarluxStringGrid& Grid() const { return *grid_; }
  TMarluxGridCell& Cell() const { return *cell_; }
  virtual std::string GetAsJSON() const { return {}; }
  virtual void SetAsJSON(const std::string& json) {}
  virtual void Assign(const TMarluxGridCellSubObject& Orgin) {}

 private:
  TMarluxStringGrid* grid_;
  TMarluxGridCell* cell_;
};

// Type-specific drawing and change hooks of a column (picture columns), created by the column
// on first use from its side-procedures class.
class TMarluxGridColSideProcs {
 public:
  explicit TMarluxGridColSideProcs(TMarluxGridCol* ACol);
  virtual ~TMarluxGridColSideProcs() = default;
  TMarluxStringGrid& Grid() const { return *grid_; }
  TMarluxGridCol& Col() const { return *col_; }
  // Sets Handled when it drew the cell itself; the base leaves it to the grid.
  virtual void DrawCellContent(TGridCanvas& Canvas, const TRect& Rect, bool& Handled, int ARow) { Handled = false; }
  virtual void CellValueChanged(int ARow, const std::string& OldText, const std::string& NewText) {}

 private:
  TMarluxStringGrid* grid_;
  TMarluxGridCol* col_;
};
using TMarluxGridColSideProcsClass = std::function<std::unique_ptr<TMarluxGridColSideProcs>(TMarluxGridCol*)>;

enum TCollectionNotification { cnAdded, cnExtracted, cnRemoved };

class TMarluxStringGridList {
 public:
  using Listener = std::function<void(TMarluxStringGridList& Sender, TMarluxStringGrid* Item,
                                      TCollectionNotification Action)>;
  // A listener is known by its key; registering one key twice calls it twice.
  void RegNotify(const void* key, Listener listener) { listeners_.push_back({key, std::move(listener)}); }
  void UnRegNotify(const void* key);
  void Add(TMarluxStringGrid* grid);
  bool Remove(TMarluxStringGrid* grid);
  bool Contains(const TMarluxStringGrid* grid) const;
  int Count() const { return static_cast<int>(items_.size()); }
  TMarluxStringGrid* operator[](int i) const { return items_.at(static_cast<size_t>(i)); }

 private:
  void Notify(TMarluxStringGrid* grid, TCollectionNotification action);
  std::vector<TMarluxStringGrid*> items_;
  std::vector<std::pair<const void*, Listener>> listeners_;
};

}  // namespace quenda
