// The companions of a grid's header rows. TMarluxColHeader paints the extras of a title cell
// (hot-track bar, filter button, sort mark with the sort position) and turns clicks on a title
// into sorting or into the column popup. TMarluxGridColGroup is a titled header group over one
// or more columns: it owns a header row (shared with other groups) and merges that carry its
// title over each run of adjacent member columns.
#pragma once

#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TGridCanvas;
class TMarluxMergeCells;

class TMarluxColHeader {
 public:
  explicit TMarluxColHeader(TMarluxStringGrid* AGrid) : grid_(AGrid) {}
  TColor HotTrackColor = 0x00149BF0;
  bool HotTrack = true;
  bool IsMouseOverFilterBtn = false;
  bool LeftButtonDown() const { return left_down_; }
  TRect FilterBtnRect() const { return filter_btn_rect_; }

  void HeaderClick(int ACol);
  void OpenColumnPopup(int ACol);
  // Not sorted -> ascending -> descending -> not sorted; then the grid sorts again.
  void ToggleSort(int ACol);
  void HeaderMouseDown(int ACol, int ARow, TMouseButton Button);
  void HeaderMouseMove(int ACol, int ARow, TPoint MousePos);
  void HeaderMouseUp(int ACol, int ARow);
  // The mouse left the title row: the hover bar and the funnel go.
  void HeaderMouseLeave();
  void DrawHeaderCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect);

 private:
  bool IsSpecialCol(int ACol) const;
  TMarluxStringGrid* grid_;
  TRect filter_btn_rect_{};
  int curr_filter_col_ = -1, curr_filter_row_ = -1;
  TRect curr_rect_{};
  TPoint curr_mouse_{};
  int mouse_col_ = -1, mouse_row_ = -1;
  bool left_down_ = false;
};

class TMarluxGridColGroup {
 public:
  // Registers itself in the grid's ColGroupList, which owns it.
  explicit TMarluxGridColGroup(TMarluxStringGrid* Owner);
  TMarluxStringGrid& Grid() const { return *grid_; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& Value);
  int Row() const { return row_; }
  int ColCount() const { return static_cast<int>(cols_.size()); }
  const std::vector<TMarluxGridCol*>& Cols() const { return cols_; }
  const std::vector<TMarluxMergeCells*>& MergedCells() const { return merges_; }
  TMarluxGridColGroup* ColGroup = nullptr;  // an enclosing group (kept, not used)

  void AddCol(TMarluxGridCol* ACol);
  // Removes the member; the last member's removal frees the group (and may drop its row).
  void RemoveCol(TMarluxGridCol* ACol);
  void ReGrouping();
  bool IsInGroupCell(int ACol, int ARow) const;
  bool IsGroupRightEdge(int ACol, int ARow) const;
  void DeleteMerges();

 private:
  void EnsureGroupRow();
  void ReleaseGroupRow();
  void RebuildMerges();
  void ReleaseMerge(TMarluxMergeCells* m);
  void UpdateTitles();
  bool IsMember(const TMarluxGridCol* c) const;

  TMarluxStringGrid* grid_;
  std::vector<TMarluxMergeCells*> merges_;
  std::vector<TMarluxGridCol*> cols_;
  std::string title_;
  int row_ = -1;
};

}  // namespace quenda
