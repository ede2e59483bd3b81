// Arithmetic on cell ranges and cell positions. A reset range has all four fields -1, a reset
// position both; corners of a range may come in any order.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "grid/control/grid_types.h"

namespace quenda {

inline int GridRectCellCount(const TGridRect& r) {
  return (std::abs(r.Right - r.Left) + 1) * (std::abs(r.Bottom - r.Top) + 1);
}
inline void GridRectReset(TGridRect& r) { r = TGridRect{}; }
inline bool GridRectIsEmpty(const TGridRect& r) { return r.Left + r.Right + r.Top + r.Bottom < 0; }
inline bool GridRectContains(const TGridRect& r, int X, int Y) {
  return X >= std::min(r.Left, r.Right) && X <= std::max(r.Left, r.Right) && Y >= std::min(r.Top, r.Bottom) &&
         Y <= std::max(r.Top, r.Bottom);
}
// The range with its corners in order.
inline TGridRect GridRectNormalized(const TGridRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}
// The room a column or row takes along its dimension: its size and the grid line after it. A
// hidden one (no size) takes none, its line included, so that hidden rows leave no trace.
inline int GridLineExtent(int Size, int Line) { return Size > 0 ? Size + Line : 0; }
inline void GridCoordReset(TGridCoord& c) { c = TGridCoord{}; }
inline void GridCoordMax(TGridCoord& c, int X, int Y) {
  c.X = std::max(c.X, X);
  c.Y = std::max(c.Y, Y);
}
inline void GridCoordMin(TGridCoord& c, int X, int Y) {
  if (X < c.X || c.X == -1) c.X = X;
  if (Y < c.Y || c.Y == -1) c.Y = Y;
}

}  // namespace quenda
