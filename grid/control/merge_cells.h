// A merge draws a rectangular range of cells as one cell with its own text, font, colour and
// alignment (column titles over several fixed rows and header groups are merges). The grid
// keeps them in its TMarluxMergeCellsList, which owns them, and refuses overlapping ranges.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TGridCanvas;

class TMarluxMergeCells {
 public:
  explicit TMarluxMergeCells(TMarluxStringGrid* Owner);
  virtual ~TMarluxMergeCells() = default;

  std::string Name;
  std::string Text;
  TColor Color = clDefault;
  TAlignment Alignment = taCenter;
  TCellVAlignment VAlignment = vaCenter;
  TGridFont Font;  // a copy of the grid's font at creation
  bool IsColTitle = false;

  TMarluxStringGrid& Grid() const { return *grid_; }
  const TGridRect& Cells() const { return cells_; }
  void SetCells(const TGridRect& r) { cells_ = r; }
  bool IsContainCell(int ACol, int ARow) const {
    return cells_.Left <= ACol && ACol <= cells_.Right && cells_.Top <= ARow && ARow <= cells_.Bottom;
  }
  // The part of the range to paint at the grid's scroll position.
  TGridRect GetVisibleRange() const;
  // Draws the visible part over the grid's rectangle of it.
  void Paint(TGridCanvas& Canvas);
  virtual void Draw(TGridCanvas& Canvas, const TRect& Rect);
  // Spreads ScaleBy pixels over the merged columns in proportion to their widths.
  void ScaleWidth(int ScaleBy);
  // True when the merge lies in the fixed rows or columns.
  bool IsInFixedArea() const;

 private:
  TMarluxStringGrid* grid_;
  TGridRect cells_{0, 0, 0, 0};
};

class TMarluxMergeCellsList {
 public:
  explicit TMarluxMergeCellsList(TMarluxStringGrid* Owner) : grid_(Owner) {}
  TMarluxMergeCells* Add(std::unique_ptr<TMarluxMergeCells> AMergeCell);
  // Frees and removes the first occurrence.
  void Delete(TMarluxMergeCells* AMergeCell);
  void Clear() { list_.clear(); }
  int Count() const { return static_cast<int>(list_.size()); }
  TMarluxMergeCells* Get(int Index) const { return list_.at(static_cast<size_t>(Index)).get(); }
  TMarluxMergeCells* GetByCells(int ACol, int ARow) const;
  // Removes (and frees) every merge for which the predicate holds.
  template <typename Pred>
  void RemoveIf(Pred pred) {
    std::erase_if(list_, [&](const std::unique_ptr<TMarluxMergeCells>& m) { return pred(*m); });
  }

 private:
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxMergeCells>> list_;
};

}  // namespace quenda
