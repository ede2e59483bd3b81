// The multi-range cell selection of a grid: rectangles committed by mouse or keyboard, the one
// being dragged or extended now, and whole selected rows, flattened into one list of distinct
// visible cells with their bounding box. It fills the selected cells with text (paste, clear)
// and copies itself to the grid clipboard under the user's "Copy" right. Every grid owns three:
// its live selection and the copy and cut selections it keeps for a later paste.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "grid/control/grid_object.h"
#include "grid/control/row_lists.h"

namespace quenda {

enum TSelectionStatus { ssSelectionNone, ssSelected, ssMouseSelection, ssKeySelection };

class TMarluxGridSelectionList : public TMarluxGridObject {
 public:
  TMarluxGridSelectionList(TMarluxStringGrid* Owner, bool AutoDestroy);

  int Count() const { return static_cast<int>(cells_.size()); }
  int ListsCount() const;
  const std::vector<TGridCoord>& Items() const { return cells_; }
  TGridCoord MinCoord() const { return min_; }
  TGridCoord MaxCoord() const { return max_; }
  TSelectionStatus SelectionStatus() const { return status_; }
  // Shift is held down over a selection the keys are stretching.
  bool KeySelecting() const { return key_started_; }
  TMarluxGridRowList& SelectionRows() { return rows_; }
  const std::vector<TGridRect>& Rects() const { return list_; }
  bool CopyWithHeaders = false;

  bool IsContainCell(int ACol, int ARow) const;
  void Assign(const TMarluxGridSelectionList& Source);
  // The selection rendered by the grid clipboard's renderers ("" when none is installed).
  std::string AsText(bool WithHeader, int LimitRows) const;
  std::string AsHTML(bool WithHeaders) const;
  std::string AsJSON(bool IsCut) const;

  void StartMouseSelection(int ACol, int ARow);
  void ExtendMouseSelection(int ACol, int ARow);
  void StartRowSelection(int ARow);
  void ExtendRowSelection(int ARow);
  void EndMouseSelection(int ACol, int ARow);
  void EndRowSelection(int ARow);
  void StartKeySelection(int ACol, int ARow);
  void ExtendKeySelection(int ACol, int ARow);
  void EndKeySelection(int ARow);
  void SelectAllGrid();
  void Clear();
  void ClearData();
  // Writes the lines of Str into the selected cells, column by column, repeating the lines;
  // an empty Str clears the cells.
  void FillText(const std::string& Str, bool AsPaste);
  void CopyToClipboard(bool WithHeaders, bool Cut);

 private:
  bool Commit(TGridRect& open);
  void Rebuild();
  void AddArea(const TGridRect& area);
  void UpdateStatus() { status_ = cells_.empty() ? ssSelectionNone : ssSelected; }
  void RepaintRange(const TGridRect& r) const;

  std::vector<TGridRect> list_;
  std::vector<TGridCoord> cells_;
  std::unordered_set<uint64_t> cell_keys_;
  TGridRect mouse_, key_;
  TGridCoord min_, max_;
  bool key_started_ = false;
  TSelectionStatus status_ = ssSelectionNone;
  TMarluxGridRowList rows_{true};
};

class TMarluxSerialGen;
class TGridCanvas;

// The fill-series handle of a grid: a small square at the corner of the selection frame. A
// drag from it previews the next values beside the hovered cell; the release fills the rows
// from the start cell to the stop cell with the series of the start cell's text.
class TMGSerializerRect : public TMarluxGridObject {
 public:
  explicit TMGSerializerRect(TMarluxStringGrid* Owner);
  ~TMGSerializerRect() override;
  virtual void SetCurrCell(int ACol, int ARow);
  virtual void SetStopCell(int ACol, int ARow);
  TGridCoord CurrCell() const { return curr_; }
  TGridCoord StopCell() const { return stop_; }
  // fill handle: drawing, hit test and the start of a drag
  void DoDraw(TGridCanvas& Canvas, const TRect& GreenRect);
  void Hide();
  bool IsContainCursor(int X, int Y) const;
  int GetCursor(int X, int Y, int Present) const;
  void SetStart(int ACol, int ARow);
  TGridCoord StartCell() const { return start_; }
  const TRect& MouseRect() const { return mouse_rect_; }
  bool Visible = false;

 private:
  TGridCoord curr_, stop_;
  TGridCoord start_{0, 0}, last_{0, 0};
  TRect mouse_rect_, local_rect_;
  std::unique_ptr<TMarluxSerialGen> preview_;
};


}  // namespace quenda
