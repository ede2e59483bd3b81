/*
 * Passes user row data on to the grid's details storage and builds the query text that reads it
 * back. Loading, saving and the range query are scoped by the grid's save parameters, name and
 * form name, so they do nothing for a grid without save options. Deleting goes by the stored row's
 * ID alone and runs a script on the shared connection.
 */
#include "grid/dynamic/user_rows_store.h"

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/save/class_storage.h"
#include "grid/save/save_engine.h"

namespace quenda {

// Rows are written while their grid goes, after the objects attached to it (its save engine
// among them) are gone: the details storage is used directly with the grid's own scope.
namespace detail_user_rows_store {

// A grid without a parent form is stored under an empty form name.
std::string FormName(const TMarluxStringGrid& Grid) { return Grid.ParentForm ? Grid.ParentForm->Name : ""; }

}  // namespace detail_user_rows_store

using namespace detail_user_rows_store;

// Both bounds are set to -1 first, so a grid without save options reports the range as unknown.
void TSaveEngineUserRowsStore::GetUserRowDataParameters(TMarluxStringGrid& Grid, int& RefMinID, int& RefMaxID) {
  RefMinID = RefMaxID = -1;
  if (!Grid.SaveOptions()) return;  // a bare table keeps nothing
  GridUserRowsStorage().GetValuesParameters(Grid.SaveOptions()->SaveParameters, Grid.Name(), FormName(Grid), RefMinID,
                                            RefMaxID);
}

void TSaveEngineUserRowsStore::SaveUserRowData(TMarluxStringGrid& Grid, int StorageID, int Ref1, int Ref2,
                                               const std::string& Data) {
  if (!Grid.SaveOptions()) return;
  GridUserRowsStorage().SaveValue(Grid.SaveOptions()->SaveParameters, Grid.Name(), FormName(Grid), StorageID, Ref1,
                                  Ref2, Data);
}

// An ID of 0 or less means the row was not stored yet, so there is nothing to delete.
void TSaveEngineUserRowsStore::DeleteUserRowData(TMarluxStringGrid& Grid, int StorageID) {
  Tconnection* conn = GridClassSaveOptions().DBConnection;
  if (!conn || StorageID <= 0) return;
  conn->execute_script("delete from " + GridUserRowsStorage().TableName() + " where ID = " + std::to_string(StorageID));
}

// The storage writes its SELECT into the local line list; without save options the text is empty.
std::string TSaveEngineUserRowsStore::UserRowDataCreateMemTable(TMarluxStringGrid& Grid,
                                                                const std::string& JoinTableName,
                                                                const std::string& RefCol1, const std::string& RefCol2) {
  if (!Grid.SaveOptions()) return {};
  SqlLines sql;
  GridUserRowsStorage().JoinReferTable(Grid.SaveOptions()->SaveParameters, Grid.Name(), FormName(Grid), JoinTableName,
                                       RefCol1, RefCol2, &sql);
  return sql.Text();
}

}  // namespace quenda
