// The steps of features built on the grid that every fill runs: the rows' references of the
// dynamic data, the user's row data, the tree over the last columns and the saved layout of a
// grid built from a report result. Those features register them once at start-up; a step left
// unset does nothing.
#pragma once

#include <functional>

#include "grid/control/grid_types.h"

namespace boost::json {
class object;
}

namespace quenda {

class TDataSet;

struct TGridFillHooks {
  // Dynamic data: before a JSON fill, per filled row, after a JSON fill.
  std::function<void(TMarluxStringGrid& Grid, const boost::json::object& SuperO)> BeforeFillFromSuperO;
  std::function<void(TMarluxGridRow* Row, const boost::json::object& SuperO)> FillReferencesFromSuperObject;
  std::function<void(TMarluxGridRow* Row, TDataSet& DataSet)> FillReferencesFromDataTable;
  std::function<void(TMarluxStringGrid& Grid)> AfterFillFromSuperO;
  // User row data: around every fill, and per row of a grid in a host frame with a storage.
  std::function<void(TMarluxStringGrid& Grid)> BeforeFillData;
  std::function<void(TMarluxStringGrid& Grid)> AfterFillData;
  std::function<void(TMarluxGridRow* Row)> AfterFillRowData;
  // The tree of a grid shown as a tree, rebuilt by its last columns after a data-set fill.
  std::function<void(TMarluxStringGrid& Grid)> TreeByLastCols;
  // The layout of a grid built from a report result: saved before a rebuild, applied after.
  std::function<void(TMarluxStringGrid& Grid)> SaveLayout;
  std::function<void(TMarluxStringGrid& Grid)> LoadLayout;
  // Called for every row filled from a data set, in every grid.
  std::function<void(TMarluxStringGrid& Grid, TDataSet* DataSet, TMarluxGridRow* Row)> FillRow;
};

TGridFillHooks& GridFillHooks();

}  // namespace quenda
