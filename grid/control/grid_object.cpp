/*
 * Ties helper objects to a grid and tells listeners when a list of grids changes. An auto-destroy
 * object enters its grid's ReleatedObjects on construction and leaves it on destruction, while the
 * sub-object bases just remember their owner and its grid. Add and Remove change the list first
 * and then call Notify, so listeners see the new state.
 */
#include "grid/control/grid_object.h"

#include <algorithm>

#include "grid/control/grid_exception.h"
#include "grid/control/string_grid.h"

namespace quenda {

TMarluxGridObject::TMarluxGridObject(TMarluxStringGrid* Owner, bool AutoDestroy)
    : grid_(Owner), auto_destroy_(AutoDestroy) {
  if (!Owner) EStringGrid::RaiseExp(kOwnerMustBeGrid);
  if (AutoDestroy) Owner->ReleatedObjects().push_back(this);
}

TMarluxGridObject::~TMarluxGridObject() {
  // The grid must still be alive here for an auto-destroy object; any other never touches the grid
  // on destruction.
  if (auto_destroy_) std::erase(grid_->ReleatedObjects(), this);
}

TMarluxGridRowSubObject::TMarluxGridRowSubObject(TMarluxGridRow* Owner) : grid_(&Owner->Grid()), row_(Owner) {}
TMarluxGridCellSubObject::TMarluxGridCellSubObject(TMarluxGridCell* Owner) : grid_(&Owner->Grid()), cell_(Owner) {}
TMarluxGridColSideProcs::TMarluxGridColSideProcs(TMarluxGridCol* ACol) : grid_(&ACol->Grid()), col_(ACol) {}

void TMarluxStringGridList::UnRegNotify(const void* key) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == key; });
  // Drops one registration, so a key registered twice needs two calls.
  if (it != listeners_.end()) listeners_.erase(it);
}

void TMarluxStringGridList::Notify(TMarluxStringGrid* grid, TCollectionNotification action) {
  // Iterating over a copy lets a listener register or unregister during the call without
  // invalidating the loop; one removed midway is still called in this round.
  auto listeners = listeners_;
  for (auto& l : listeners) l.second(*this, grid, action);
}

void TMarluxStringGridList::Add(TMarluxStringGrid* grid) {
  items_.push_back(grid);
  Notify(grid, cnAdded);
}

bool TMarluxStringGridList::Remove(TMarluxStringGrid* grid) {
  auto it = std::find(items_.begin(), items_.end(), grid);
  if (it == items_.end()) return false;
  items_.erase(it);
  Notify(grid, cnRemoved);
  return true;
}

bool TMarluxStringGridList::Contains(const TMarluxStringGrid* grid) const {
  return std::find(items_.begin(), items_.end(), grid) != items_.end();
}

}  // namespace quenda
