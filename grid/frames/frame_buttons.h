// The application's own buttons on grid frames. The program adds them once to the process-wide
// list (GridFrameButtons); every grid made with an owner gets an owning list of its own, filled
// from the process-wide one when the grid is made, so buttons added later reach only grids made
// later. The host frame turns each button of its grid into a tool button on its left or right
// button panel; a click calls the button's handler with the button and the grid.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_object.h"

class QWidget;

namespace quenda {

class TMarluxGridFrameBtn;
class TMarluxGridFrameBtnList;

// taLeftJustify: the left button panel; taRightJustify: the right one.
using TLeftRight = TAlignment;
using TMarluxGridFrameBtnClick = std::function<void(TMarluxGridFrameBtn& SenderBtn, TMarluxStringGrid* SenderGrid)>;

class TMarluxGridFrameBtn {
 public:
  TMarluxGridFrameBtn(TMarluxStringGrid* AGrid, TMarluxGridFrameBtnList* AList) : grid_(AGrid), list_(AList) {}
  std::string Name;
  std::string Caption;  // also the hint
  const std::string& Hint() const { return Caption; }
  std::string IconName;
  TMarluxGridFrameBtnClick OnClick;
  TLeftRight Align() const { return align_; }
  // Moves the button to the side list of that alignment.
  void SetAlign(TLeftRight Value);
  TMarluxStringGrid* Grid() const { return grid_; }
  // The tool button a frame made for it (none before).
  QWidget* RelatedBtn() const { return related_btn_; }
  void SetRelatedBtn(QWidget* Value) { related_btn_ = Value; }
  void DoClick();

 private:
  TMarluxStringGrid* grid_;
  TMarluxGridFrameBtnList* list_;
  TLeftRight align_ = taRightJustify;
  QWidget* related_btn_ = nullptr;
};

// Owns its buttons; each of them is also in exactly one side list, by its alignment.
class TMarluxGridFrameBtnList {
 public:
  explicit TMarluxGridFrameBtnList(TMarluxStringGrid* AGrid = nullptr) : grid_(AGrid) {}
  TMarluxStringGrid* Grid() const { return grid_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TMarluxGridFrameBtn* operator[](int i) const { return items_.at(static_cast<size_t>(i)).get(); }
  const std::vector<TMarluxGridFrameBtn*>& LeftBtns() const { return left_; }
  const std::vector<TMarluxGridFrameBtn*>& RightBtns() const { return right_; }
  // A new right-aligned button.
  TMarluxGridFrameBtn* NewBtn(const std::string& Name, const std::string& Caption, const std::string& IconName,
                              TMarluxGridFrameBtnClick OnClick);
  // Copies of another list's buttons (name, caption, icon, handler, alignment), in its order.
  void FillFromOtherList(const TMarluxGridFrameBtnList& AList);

 private:
  friend class TMarluxGridFrameBtn;
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxGridFrameBtn>> items_;
  std::vector<TMarluxGridFrameBtn*> left_, right_;
};

// The process-wide buttons every new grid copies.
TMarluxGridFrameBtnList& GridFrameButtons();
// The grid's own buttons (none for a grid made without an owner or before the frames'
// registration ran).
TMarluxGridFrameBtnList* GridFrameBtnList(TMarluxStringGrid& Grid);

}  // namespace quenda
