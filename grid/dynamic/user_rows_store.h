// The user-rows store of the layout storage: user row data of a grid kept in the grid class's
// details storage "UserRows", scoped by the grid's name, form and sub-window as its save engine
// scopes them. A grid without save options (no owner) keeps nothing.
#pragma once

#include "grid/dynamic/user_row_data.h"

namespace quenda {

class TSaveEngineUserRowsStore : public TGridUserRowsStore {
 public:
  void GetUserRowDataParameters(TMarluxStringGrid& Grid, int& RefMinID, int& RefMaxID) override;
  void SaveUserRowData(TMarluxStringGrid& Grid, int StorageID, int Ref1, int Ref2, const std::string& Data) override;
  void DeleteUserRowData(TMarluxStringGrid& Grid, int StorageID) override;
  std::string UserRowDataCreateMemTable(TMarluxStringGrid& Grid, const std::string& JoinTableName,
                                        const std::string& RefCol1, const std::string& RefCol2) override;
};

}  // namespace quenda
