/*
 * Keeps the buttons in two kinds of list: one process-wide list without a grid, and one per grid
 * inside an object attached to that grid. NewBtn creates a button in items_ and SetAlign files a
 * bare pointer to it in left_ or right_, so those two hold no ownership. AttachGridFrameButtons
 * copies the first kind into the second, and GridFrameBtnList finds that copy again by its type.
 */
#include "grid/frames/frame_buttons.h"

#include <algorithm>

#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_frame_buttons {
// The grid's own list, attached to the grid and freed with it.
class TGridFrameBtnHolder : public TMarluxGridObject {
 public:
  explicit TGridFrameBtnHolder(TMarluxStringGrid* Grid) : TMarluxGridObject(Grid, true), List(Grid) {}
  TMarluxGridFrameBtnList List;
};
}  // namespace detail_frame_buttons

void TMarluxGridFrameBtn::SetAlign(TLeftRight Value) {
  align_ = Value;
  if (!list_) return;
  // Leaving both sides first keeps the button from being listed twice; setting the same side again
  // moves it to the end.
  std::erase(list_->left_, this);
  std::erase(list_->right_, this);
  (Value == taLeftJustify ? list_->left_ : list_->right_).push_back(this);
}

void TMarluxGridFrameBtn::DoClick() {
  if (OnClick) OnClick(*this, grid_);
}

TMarluxGridFrameBtn* TMarluxGridFrameBtnList::NewBtn(const std::string& Name, const std::string& Caption,
                                                     const std::string& IconName, TMarluxGridFrameBtnClick OnClick) {
  auto* btn = items_.emplace_back(std::make_unique<TMarluxGridFrameBtn>(grid_, this)).get();
  btn->Name = Name;
  btn->Caption = Caption;
  btn->IconName = IconName;
  btn->OnClick = std::move(OnClick);
  // The default align_ alone would leave the button out of right_; only SetAlign files it.
  btn->SetAlign(taRightJustify);
  return btn;
}

void TMarluxGridFrameBtnList::FillFromOtherList(const TMarluxGridFrameBtnList& AList) {
  for (const auto& b : AList.items_) NewBtn(b->Name, b->Caption, b->IconName, b->OnClick)->SetAlign(b->Align());
}

TMarluxGridFrameBtnList& GridFrameButtons() {
  static TMarluxGridFrameBtnList list;
  return list;
}

TMarluxGridFrameBtnList* GridFrameBtnList(TMarluxStringGrid& Grid) {
  for (TMarluxGridObject* o : Grid.ReleatedObjects())
    if (auto* h = dynamic_cast<detail_frame_buttons::TGridFrameBtnHolder*>(o)) return &h->List;
  return nullptr;
}

// Used by the frames' registration: gives a new grid its copy of the process-wide buttons.
void AttachGridFrameButtons(TMarluxStringGrid& Grid) {
  // A second call must not double the buttons.
  if (GridFrameBtnList(Grid)) return;
  auto* holder = new detail_frame_buttons::TGridFrameBtnHolder(&Grid);
  holder->List.FillFromOtherList(GridFrameButtons());
}

}  // namespace quenda
