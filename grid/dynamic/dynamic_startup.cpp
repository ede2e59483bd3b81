#include "grid/dynamic/dynamic_startup.h"

#include "grid/control/fill_hooks.h"
#include "grid/control/grid_startup.h"
#include "grid/dynamic/dynamic_data_procs.h"
#include "grid/dynamic/tree_struct.h"
#include "grid/dynamic/user_row_data.h"
#include "grid/dynamic/user_rows_store.h"

namespace quenda {

void RegisterGridDynamicData() {
  TGridFillHooks& hooks = GridFillHooks();
  hooks.BeforeFillFromSuperO = [](TMarluxStringGrid& g, const boost::json::object&) {
    TMG_DynamicDataProcs::DoBeforeFillFromSuperO(g);
  };
  hooks.FillReferencesFromSuperObject = TMG_DynamicDataProcs::RowProcs::FillRefereancesFromSuperObject;
  hooks.FillReferencesFromDataTable = TMG_DynamicDataProcs::RowProcs::FillRefereancesFromDataTable;
  hooks.AfterFillFromSuperO = TMG_DynamicDataProcs::DoAfterFillFromSuperO;
  hooks.BeforeFillData = TMG_RowDataProcs::DoBeforeFillData;
  hooks.AfterFillData = TMG_RowDataProcs::DoAfterFillData;
  hooks.AfterFillRowData = TMG_RowDataProcs::DoAfterFillRowData;
  hooks.TreeByLastCols = TMG_DynamicTreeStruc::DoTreeByLastCols;
  GridReferenceSetHook() = TMG_DynamicDataProcs::RowProcs::ReferanceSetValue;
  GridRowActionsHook() = TMG_DynamicDataProcs::RowProcs::DoAddRowActions;
  TGridTreeHooks& tree = GridTreeHooks();
  tree.SortLess = TMG_DynamicTreeStruc::TreeSortLess;
  tree.BeforeColSort = [](TMarluxStringGrid& g) {
    if (TMG_DynamicTreeStruc* s = TMG_DynamicTreeStruc::GetGridTreeStruct(g)) s->CancelTree();
  };
  tree.AfterColSort = TMG_DynamicTreeStruc::DoTreeByLastCols;
  tree.CellChanged = TMG_DynamicTreeStruc::SyncCellValue;
  RegisterGridRowSubObject("Referances", MakeRowReferances);
  RegisterGridRowSubObject("TreeStruct", [](TMarluxGridRow* r) -> std::unique_ptr<TMarluxGridRowSubObject> {
    return std::make_unique<TMarluxGridTreeStructRowSubObject>(r);
  });
  static TSaveEngineUserRowsStore user_rows;
  GridUserRowsStore() = &user_rows;
  RegisterGridRowSubObject("UserData", [](TMarluxGridRow* r) -> std::unique_ptr<TMarluxGridRowSubObject> {
    return std::make_unique<TMGUserRowData>(r);
  });
}

}  // namespace quenda
