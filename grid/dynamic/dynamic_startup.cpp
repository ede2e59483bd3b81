/*
 * Plugs functions and small lambdas into the registries and hook structs of the control layer,
 * which then reaches the dynamic data, tree and user row code through them. The hooks are fetched
 * from free functions and not from a grid, so one call of RegisterGridDynamicData sets them
 * without any grid at hand. One template builds the layout entry for both column classes that are
 * stored as JSON, and the remaining work is assignment and factory registration.
 */
#include "grid/dynamic/dynamic_startup.h"

#include "grid/control/fill_hooks.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/dynamic_data_procs.h"
#include "grid/dynamic/tree_struct.h"
#include "grid/dynamic/user_row_data.h"
#include "grid/dynamic/user_rows_store.h"
#include "grid/save/save_engine.h"

namespace quenda {

namespace detail_dynamic_startup {

// The layout keeps dynamic-data and user-input columns with the other columns users made, as
// their JSON; both are tested before the expression columns they derive from.
template <class Col>
TGridUserColClass UserColKind(int Order, const char* ClassName,
                              std::function<Col*(TMarluxStringGrid&, const std::string&, const std::string&)> Add) {
  // The static_cast in the writing lambda makes no check of its own, so it may only be given a
  // column that passed the dynamic_cast test beside it.
  return {Order, ClassName, true, [](TMarluxGridCol& c) { return dynamic_cast<Col*>(&c) != nullptr; },
          [](TMarluxGridCol& c) { return static_cast<Col&>(c).AsJSON(); },
          [Add](TMarluxStringGrid& g, TMarluxGridCol* existing, const std::string& name, const std::string& title,
                const std::string& text) -> TMarluxGridCol* {
            // A null existing column is no error and leads to a new one; an existing column of
            // another class gives nullptr and is left unchanged.
            auto* col = dynamic_cast<Col*>(existing);
            if (existing && !col) return nullptr;
            if (!col) col = Add(g, name, title);
            col->SetAsJSON(text);
            return col;
          }};
}

}  // namespace detail_dynamic_startup

void RegisterGridDynamicData() {
  using namespace detail_dynamic_startup;
  RegisterGridUserColClass(UserColKind<TMarluxGridDynamicDataCol>(
      10, "TMarluxGridDynamicDataCol", [](TMarluxStringGrid& g, const std::string& name, const std::string& title) {
        return TMG_DynamicDataProcs::AddDynamicColFromJson(g, name, title);
      }));
  // The column is created as an empty string column, and SetAsJSON, which runs right after Add,
  // then gives it the stored definition.
  RegisterGridUserColClass(UserColKind<TMarluxGridUserInputCol>(
      20, "TMarluxGridUserInputCol", [](TMarluxStringGrid& g, const std::string& name, const std::string& title) {
        return TMarluxGridUserInputCol::AddToGrid(g, name, title, "", dtString, "");
      }));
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
  // A grid without a tree structure yields null here and has nothing to cancel. Otherwise the tree
  // is cancelled before the sort, and the hook after it runs DoTreeByLastCols again.
  tree.BeforeColSort = [](TMarluxStringGrid& g) {
    if (TMG_DynamicTreeStruc* s = TMG_DynamicTreeStruc::GetGridTreeStruct(g)) s->CancelTree();
  };
  tree.AfterColSort = TMG_DynamicTreeStruc::DoTreeByLastCols;
  tree.CellChanged = TMG_DynamicTreeStruc::SyncCellValue;
  tree.ClickTreeIcon = TMG_DynamicTreeStruc::DoClickTreeIcon;
  tree.ResolveIdent = TMG_DynamicTreeStruc::ResolveIdentWhenTree;
  tree.DrawIdent = TMG_DynamicTreeStruc::DrawIdentWhenTree;
  tree.TextOffset = TMG_DynamicTreeStruc::GetTextOffset;
  tree.RefoldClosedGroups = TMG_DynamicTreeStruc::RefoldClosedGroups;
  RegisterGridRowSubObject("Referances", MakeRowReferances);
  RegisterGridRowSubObject("TreeStruct", [](TMarluxGridRow* r) -> std::unique_ptr<TMarluxGridRowSubObject> {
    return std::make_unique<TMarluxGridTreeStructRowSubObject>(r);
  });
  // The hook keeps only a bare pointer, so the store has to outlive its users. As a function-local
  // static it is built on the first call and lives until the program ends.
  static TSaveEngineUserRowsStore user_rows;
  GridUserRowsStore() = &user_rows;
  RegisterGridRowSubObject("UserData", [](TMarluxGridRow* r) -> std::unique_ptr<TMarluxGridRowSubObject> {
    return std::make_unique<TMGUserRowData>(r);
  });
}

}  // namespace quenda
