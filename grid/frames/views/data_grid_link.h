// Ties a view to its data grid: the view follows the grid's end of update, and knows whether the
// grid is still there (a host may free the grid before the views it made).
#pragma once

#include <functional>
#include <memory>

namespace quenda {

class TMarluxStringGrid;

class TViewDataGridLink {
 public:
  using TOnEndUpdate = std::function<void(TMarluxStringGrid& Sender)>;
  TViewDataGridLink() = default;
  ~TViewDataGridLink() { Set(nullptr, nullptr); }
  TViewDataGridLink(const TViewDataGridLink&) = delete;
  TViewDataGridLink& operator=(const TViewDataGridLink&) = delete;

  // Moves the listener to another grid (none: only lets go); false when it is the same grid.
  bool Set(TMarluxStringGrid* Grid, TOnEndUpdate OnEndUpdate);
  // The grid, none once it is gone.
  TMarluxStringGrid* Grid() const { return alive_ && *alive_ ? grid_ : nullptr; }

 private:
  class TWatch;
  TMarluxStringGrid* grid_ = nullptr;
  TWatch* watch_ = nullptr;  // owned by the grid
  std::shared_ptr<bool> alive_;
};

}  // namespace quenda
