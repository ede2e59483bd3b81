// exMarluxStringGrid1: the grid's extension as every grid has it. It draws the cell
// decorations (icons, second text, a gradient bottom line, progress bars, the change
// triangle), keeps the row check boxes of the row-number column and the drag selection of
// whole rows, opens the original-value and icon-hint popups through the host's popup hooks,
// forwards progress to the host frame, animates the parent form's caption while the grid works,
// scrolls while a selection is dragged out of view and keeps the sort across a refill.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_object.h"

namespace quenda {

class TMarluxGridCell;

// The host frame's second progress bar (set by the host frame; none: progress is dropped).
class TGridProgressBar {
 public:
  virtual ~TGridProgressBar() = default;
  virtual void Init(int TotalParts) = 0;
  virtual void Step() = 0;
  virtual void Close() = 0;
};

// Animates a form's caption with dots while the grid works: 1 to 5 dots padded to seven
// characters, before a Latin caption and after any other (or on a tab sheet).
class TFormCaptionChanger {
 public:
  TFormCaptionChanger(std::string OrginalCaption, bool OnTabSheet)
      : orginal_(std::move(OrginalCaption)), on_tab_sheet_(OnTabSheet) {}
  // One 500 ms tick: the caption to show now.
  std::string Tick();
  const std::string& OrginalCaption() const { return orginal_; }

 private:
  std::string orginal_;
  bool on_tab_sheet_;
  int dot_count_ = 0;
};

// What the extension asks of the window that holds the grid.
struct TGridExtensionHost {
  TGridProgressBar* Progress = nullptr;
  // The parent form's caption and whether that form sits on a tab sheet (the dots then go after
  // the caption). The grid's widget takes its window as the form, which is never a tab page, so it
  // leaves the flag false; a host that docks forms on tab pages sets it.
  std::function<std::string()> GetFormCaption;
  std::function<void(const std::string&)> SetFormCaption;
  bool FormOnTabSheet = false;
  // A wait caption began: the host ticks CaptionTick every 500 ms while CaptionChanging.
  std::function<void()> CaptionStarted;
  // The popups beside a cell: the original value (kept until closed) and the icon hints
  // (closing themselves after Timeout ms when it is not 0).
  std::function<void(TMarluxGridCell* Cell)> ShowOrginalText;
  std::function<void(TMarluxGridCell* Cell, int Timeout)> ShowHintText;
  std::function<void()> CloseOrginalText, CloseHintText;
};

class exMarluxStringGrid1 : public exMarluxStringGrid {
 public:
  explicit exMarluxStringGrid1(TMarluxStringGrid* Owner);
  ~exMarluxStringGrid1() override;

  TGridExtensionHost Host;
  static constexpr const char* kRowBoxIcon = "Side_AutoIconSelect";

  void DrawCellOn(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) override;
  void DrawCellProgressOn(TGridCanvas& Canvas, TMarluxGridCol* ColObj, TMarluxGridRow* RowObj,
                          const TRect& ARect) override;
  void DrawCellFlagOn(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) override;
  int CalcSecoundTextHeight(TMarluxGridCell* ACell) override;
  int CalcSecoundTextHeightOffset(TMarluxGridCell* ACell) override;
  void MouseOverCellFlag(TMarluxGridCell* ACell) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseOverCell(TMarluxGridCell* ACell) override;
  void DoMouseLeave() override;
  void DoClickCell(TMouseButton Button, TMarluxGridCell* ACell) override;
  void DoChangeSelectedRows(void* Sender, int ARow, TMarluxGridRow* RowObj, bool IsSelect) override;
  void DoUpdateSelection(void* Sender) override;
  void DoEndSelection(void* Sender) override;
  void DoShowCellIconHint(TMarluxGridCell* ACell, int Timeout) override;
  void DoKeyUP(uint16_t& Key, TShiftState Shift) override;
  void DoSelectCell(int ACol, int ARow) override;
  void InitGridProgress(int TotalParts) override;
  void IncGridProgress() override;
  void CloseGridProgress() override;
  void DoGridProgress(int TotalParts, int Complete) override;
  void BeginUpdate() override { DoFormWaitCaption(); }
  void EndUpdate() override { DoCancelWaitCaption(); }
  void DoFormWaitCaption() override;
  void DoCancelWaitCaption() override;
  void SetSelectAutoScroll(TSelectAutoScroll Value, std::function<void()> CallProc) override;
  void DoBeforeFillGrid(TDataSet* DataSet, const boost::json::object* SuperO) override;
  void DoAfterFillGrid(TDataSet* DataSet, const boost::json::object* SuperO) override;

  // One 50 ms tick of the auto-scroll timer (the host runs the timer while it is enabled).
  void AutoScrollTick();
  bool AutoScrollEnabled() const { return auto_scroll_ != sasNone; }
  // One 500 ms tick of the caption changer.
  void CaptionTick();
  bool CaptionChanging() const { return caption_changer_ != nullptr; }
  // Sorts row indexes by their rows' loaded order (stable merge sort).
  static void MergeSortByOrginalRow(TMarluxStringGrid& Grid, std::vector<int>& Vals);
  // The hit triangle of the watched changed cell (client coordinates).
  const std::vector<TPoint>& HitTriangle() const { return hit_triangle_; }

 private:
  void ClearBox(TGridCoord At);
  void SetHeaderBox();
  void DrawSecondText(TGridCanvas& Canvas, TMarluxGridCell& Cell, const TRect& ARect);

  // Cells are kept by position: rows may go while the mouse rests.
  TMarluxGridCell* CellAt(TGridCoord At) const;
  TGridCoord last_mouse_cell_, watched_cell_, hint_cell_, hint_popup_cell_;
  bool orginal_popup_open_ = false;
  bool hint_popup_open_ = false;
  std::vector<TPoint> hit_triangle_;
  int preview_first_ = -1, preview_last_ = -1;  // sFSR / sLSR
  bool preview_whole_rows_ = false;
  TSelectAutoScroll auto_scroll_ = sasNone;
  std::function<void()> auto_scroll_proc_;
  std::unique_ptr<TFormCaptionChanger> caption_changer_;
  std::string saved_sort_col_;
  int saved_sort_mode_ = 0;
  bool has_saved_sort_ = false;
};

}  // namespace quenda
