// TMarluxGridMySQLData: finds the data rows of a grid that repeat the same values. It uploads
// the rows into a MEMORY temporary table on the grid's database connection and lets the server
// group equal rows; each result text holds the comma-joined row indexes of one group, lowest
// first. Cell texts reach the server only as quoted literals and column names only as quoted
// identifiers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class SqlLines;

class TMarluxGridMySQLData {
 public:
  using DuplicatingRowsEvent = std::function<void(TMarluxStringGrid& Sender, int ARow, TMarluxGridRow* RowObj,
                                                  bool& AllowGroup)>;
  explicit TMarluxGridMySQLData(TMarluxStringGrid* Owner);

  const std::string& TempTable() const { return temp_table_; }
  void SetTempTable(const std::string& Name) { temp_table_ = Name; }
  DuplicatingRowsEvent OnGetDuplcatingRows;

  // Raises "MySQL Connection is requird" without a connection.
  void GetDuplicateRows(const std::vector<int>& ExcpetCols, std::vector<std::string>* StrsResult);
  void UploadToTempTable();

  // The pieces the two operations run, for the given upload columns.
  void SelectUploadCols(const std::vector<int>& ExcpetCols);
  const std::vector<int>& UploadCols() const { return upload_cols_; }
  SqlLines CreateTableScript();
  std::vector<std::string> InsertBatches();
  SqlLines DuplicatesQuery() const;

 private:
  std::string ColumnSqlName(int ACol) const;
  std::string ColumnDefinition(int ACol);
  std::string ValueLiteral(int ACol, int ARow);
  bool IsNumberRefCol(int ACol);
  TMarluxStringGrid* grid_;
  std::string temp_table_;
  std::vector<int> upload_cols_;
};

}  // namespace quenda
