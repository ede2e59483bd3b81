// User row data and user-input columns. A user-input column is an editable column that belongs
// to no data field; what a user types into it is kept per data row (by the row's ID and RefID)
// as one JSON text in the grid's user-rows storage, written when the row object goes and read
// back after every fill of the grid with one join against a MEMORY table of the filled rows.
//
// What callers may rely on:
// - Typed values are stored trimmed. Backslash and "|" both survive storage: inside "UserData"
//   a backslash is written as "|" (as stored rows always held it) and a "|" as a backslash and
//   "|"; a stored text holds no other backslash, so the reader undoes exactly that.
// - A row whose user data all went empty removes its stored row.
// - Rows without an ID neither load nor save user data; a stored text that is not JSON is
//   ignored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/control/calc_cols.h"
#include "grid/control/grid_object.h"
#include "grid/control/row_lists.h"

namespace quenda {

// Where user row data is kept: the grid's user-rows details storage (RegisterGridDynamicData
// binds the save engine's; unset, nothing is read or written).
class TGridUserRowsStore {
 public:
  virtual ~TGridUserRowsStore() = default;
  // The smallest and largest stored Ref1 of the grid (-1 when unknown).
  virtual void GetUserRowDataParameters(TMarluxStringGrid& Grid, int& RefMinID, int& RefMaxID) = 0;
  // Inserts (StorageID 0) or updates one stored row.
  virtual void SaveUserRowData(TMarluxStringGrid& Grid, int StorageID, int Ref1, int Ref2, const std::string& Data) = 0;
  virtual void DeleteUserRowData(TMarluxStringGrid& Grid, int StorageID) = 0;
  // A SELECT of (DBID, RowID, Data) joining the grid's stored rows to JoinTableName on
  // RefCol1 = Ref1 and RefCol2 = Ref2.
  virtual std::string UserRowDataCreateMemTable(TMarluxStringGrid& Grid, const std::string& JoinTableName,
                                                const std::string& RefCol1, const std::string& RefCol2) = 0;
};
TGridUserRowsStore*& GridUserRowsStore();

// Escaped (backslash for user values, a double quote for pick lists) is written as "|", a "|"
// as backslash "|" and any other backslash as two, so that a typed "|" comes back as itself (read
// back plainly, every "|" would come back as the escaped character).
std::string EscapeUserText(const std::string& Text, char Escaped);
std::string UnescapeUserText(const std::string& Text, char Escaped);

class TMGUserRowData : public TMarluxGridRowSubObject {
 public:
  // One column's values, known by the column's name: the column object may go (a grid that
  // builds its columns again) while the row still holds what was typed.
  struct TMGUserRowData_Col {
    std::string FUserNote;
    std::string FUserData;
    std::string FColName;
  };

  explicit TMGUserRowData(TMarluxGridRow* Owner);
  // Writes changed data (or removes the stored row when nothing is left).
  ~TMGUserRowData() override;

  std::string GetUserColData(const TMarluxGridCol* ColObj) const;
  void SetUserColData(const TMarluxGridCol* ColObj, const std::string& Value);
  // "" when the row carries nothing.
  std::string GetAsJSON() const override;
  void SetAsJSON(const std::string& Json) override;
  void Save();
  TMGUserRowData_Col* FindCol(const std::string& ColName);

  TColor FBackColor = clNone;
  std::string FUserNote;
  int FBookMarkID = 0;
  int FFontAddSize = 0;
  std::string FUserLegendName;
  std::vector<TMGUserRowData_Col> FColsList;
  bool FUserDataChanged = false;
  int Storage_ID = 0;
};

// The user data of a row, made on first use.
TMGUserRowData& RowUserData(TMarluxGridRow& Row);

class TMarluxGridUserInputCol : public TMarluxGridExpressionCol {
 public:
  TMarluxGridUserInputCol(TMarluxStringGrid* Owner, int ACol);
  static TMarluxGridUserInputCol* AddToGrid(TMarluxStringGrid& AGrid, const std::string& ColName,
                                            const std::string& ColTitle, const std::string& PickListValues,
                                            TColDataType DataType, const std::string& JSONStruct);
  // {"DataType", "PickListStrs"}.
  std::string AsJSON();
  void SetAsJSON(const std::string& Json);
  bool IsUserInputColumn() const override { return true; }
  void UserValueChanged(int ARow, const std::string& OldText, const std::string& NewText) override;
  void RefreshAllValues() override {}
  void RefreshRowValue(int ARow) override {}
};

// Loads stored user data after a fill; lives only during one fill.
class TMG_RowDataProcs : public TMarluxGridObject {
 public:
  explicit TMG_RowDataProcs(TMarluxStringGrid* AGrid) : TMarluxGridObject(AGrid, true) {}
  // Drops the loader of a fill that raised before its end: its range and rows are stale.
  static void DoBeforeFillData(TMarluxStringGrid& AGrid);
  static void DoAfterFillRowData(TMarluxGridRow* ARowObj);
  static void DoAfterFillData(TMarluxStringGrid& AGrid);
  // The row-reference table's statements: the script, then inserts of at most 1000 rows.
  std::vector<std::string> RowRefsStatements(const std::string& TableName) const;

  int FRefMinLoadID = -1, FRefMaxLoadID = -1;
  bool FRangeRead = false;
  TMarluxGridRowList FRowsToUpload;
};

}  // namespace quenda
