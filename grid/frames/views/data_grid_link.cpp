/*
 * Registers a view for a grid's end of update and shares one flag with a watcher the grid owns, so
 * Grid() gives null once that grid is freed.
 */
#include "grid/frames/views/data_grid_link.h"

#include "grid/control/string_grid.h"

namespace quenda {

// Freed with the grid: tells the link that the grid went.
class TViewDataGridLink::TWatch : public TMarluxGridObject {
 public:
  TWatch(TMarluxStringGrid* Grid, std::shared_ptr<bool> Alive) : TMarluxGridObject(Grid, true), alive_(std::move(Alive)) {}
  ~TWatch() override { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

bool TViewDataGridLink::Set(TMarluxStringGrid* Grid, TOnEndUpdate OnEndUpdate) {
  if (Grid && Grid == this->Grid()) return false;
  // Grid() gives null for a freed grid, so neither that grid nor the watcher freed with it is
  // touched here.
  if (TMarluxStringGrid* old = this->Grid()) {
    old->UnRegisterUpdateEvents(this);
    delete watch_;
  }
  watch_ = nullptr;
  grid_ = Grid;
  alive_.reset();
  if (!Grid) return true;
  alive_ = std::make_shared<bool>(true);
  watch_ = new TWatch(Grid, alive_);
  Grid->RegisterUpdateEvents(this, [](TMarluxStringGrid&) {}, std::move(OnEndUpdate));
  return true;
}

}  // namespace quenda
