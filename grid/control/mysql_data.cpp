/*
 * GetDuplicateRows chooses the columns to compare, builds and fills the temporary table, then
 * reads back one text per group of equal rows. The chosen columns live in upload_cols_, which the
 * table script, the inserts and the grouping query all read, so SelectUploadCols must run before
 * them and the selection must not change in between. Upload and query have to use the same
 * connection, because a MySQL temporary table is visible just to the session that created it.
 */
#include "grid/control/mysql_data.h"

#include <algorithm>
#include <cmath>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "grid/control/aggregates.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_exception.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

// A column name as a quoted identifier (a backquote inside is doubled).
std::string QuoteIdentifier(const std::string& name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

// NaN and infinity have no SQL number literal, so they are sent as 0.
std::string PlainNumber(double v) {
  if (!std::isfinite(v)) return "0";
  return FloatToStr(v);
}

}  // namespace

TMarluxGridMySQLData::TMarluxGridMySQLData(TMarluxStringGrid* Owner) : grid_(Owner) {
  temp_table_ = "TempGrid_" + Owner->Name();
}

// A column without a name gets one from its index, such as Col_3. The table script and the
// grouping query both take names from here, so they agree.
std::string TMarluxGridMySQLData::ColumnSqlName(int ACol) const {
  TMarluxGridCol* col = grid_->GetColObject(ACol);
  std::string name = col && !col->Name().empty() ? col->Name() : "Col_" + std::to_string(ACol);
  return QuoteIdentifier(name);
}

bool TMarluxGridMySQLData::IsNumberRefCol(int ACol) {
  TMarluxGridCol* col = grid_->GetColObject(ACol);
  return col && col->IsRefCol && !col->IsThereTextVal();
}

// The column must exist, which SelectUploadCols ensures for the indexes it stores. Text columns
// are sized from their longest text plus 10, so a longest text of 30 gives VARCHAR(40), and a
// length of 0 gives VARCHAR(400).
std::string TMarluxGridMySQLData::ColumnDefinition(int ACol) {
  TMarluxGridCol* col = grid_->GetColObject(ACol);
  std::string name = ColumnSqlName(ACol);
  switch (col->DataType()) {
    case dtInteger: return name + " INT(11) DEFAULT 0";
    case dtFloat: return name + " DOUBLE   DEFAULT 0";
    case dtDatetime: return name + " DATETIME DEFAULT NULL";
    case dtDate: return name + " DATE DEFAULT NULL";
    case dtTime: return name + " TIME DEFAULT NULL";
    default: break;
  }
  if (IsNumberRefCol(ACol)) return name + " DOUBLE   DEFAULT 0";
  int length = col->MaxStringLength();
  return name + " VARCHAR(" + std::to_string(length == 0 ? 400 : length + 10) + ") DEFAULT \"\"";
}

// Chooses by data type in the same way as ColumnDefinition, so a literal fits its column; a type
// added to one needs its case in the other.
std::string TMarluxGridMySQLData::ValueLiteral(int ACol, int ARow) {
  TMarluxGridCol* col = grid_->GetColObject(ACol);
  TMarluxGridCell* cell = grid_->GetCellObj(ACol, ARow);
  const std::string& text = grid_->GetCells(ACol, ARow);
  switch (col->DataType()) {
    case dtString:
    case dtPickList: return SqlQuotedStr(text);
    case dtInteger: return std::to_string(cell->AsInteger());
    case dtFloat: return PlainNumber(cell->AsFloat());
    case dtDatetime: return SqlQuotedStr(FormatDateTime("yyyy-mm-dd hh:nn:ss", cell->AsDateTime()));
    case dtDate: return SqlQuotedStr(FormatDateTime("yyyy-mm-dd", cell->AsDate()));
    case dtTime: return SqlQuotedStr(FormatDateTime("hh:nn:ss", cell->AsTime()));
    default: break;
  }
  if (IsNumberRefCol(ACol)) return PlainNumber(cell->AsFloat());
  // For the remaining types a "0" is sent as an empty text, so such a cell groups with an empty
  // one. String and pick list columns returned earlier and keep their "0".
  return SqlQuotedStr(text == "0" ? "" : text);
}

void TMarluxGridMySQLData::SelectUploadCols(const std::vector<int>& ExcpetCols) {
  upload_cols_.clear();
  for (int c = 0; c < grid_->ColCount(); ++c) {
    TMarluxGridCol* col = grid_->GetColObject(c);
    // A running row number would make equal rows differ, so that column is left out along with
    // missing and deleted ones.
    if (!col || col->IsDeleted || c == grid_->RowNumCol()) continue;
    if (std::find(ExcpetCols.begin(), ExcpetCols.end(), c) != ExcpetCols.end()) continue;
    upload_cols_.push_back(c);
  }
}

SqlLines TMarluxGridMySQLData::CreateTableScript() {
  SqlLines s;
  std::string table = QuoteIdentifier(temp_table_);
  // Dropping first matters because the create below does nothing when the table exists: one left
  // by an earlier run on this connection could have other columns and old rows.
  s.Add("DROP TABLE IF EXISTS " + table + ";");
  s.Add("CREATE TEMPORARY TABLE if not exists " + table);
  s.Add("(");
  s.Add("`__RowNum` INT(11) DEFAULT 0,");
  for (size_t i = 0; i < upload_cols_.size(); ++i) {
    if (i) s.Add(",");
    s.Add(ColumnDefinition(upload_cols_[i]));
  }
  s.Add(")");
  s.Add("ENGINE = MEMORY;");
  return s;
}

std::vector<std::string> TMarluxGridMySQLData::InsertBatches() {
  std::vector<std::string> batches;
  // The insert names no columns, so values must follow the table's order: the row index, then
  // upload_cols_ in sequence.
  std::string head = "insert into " + QuoteIdentifier(temp_table_) + " values ";
  std::string batch;
  auto flush = [&] {
    if (!batch.empty()) batches.push_back(head + batch);
    batch.clear();
  };
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r) {
    bool allow = true;
    // The handler can keep a row out of the comparison by clearing allow, which starts as true for
    // each row.
    if (OnGetDuplcatingRows) OnGetDuplcatingRows(*grid_, r, grid_->GetRowObject(r), allow);
    if (allow) {
      std::string tuple = "(" + std::to_string(r);
      for (int c : upload_cols_) tuple += "," + ValueLiteral(c, r);
      tuple += ")";
      if (!batch.empty()) batch += ",";
      batch += tuple;
    }
    // Batches are cut at row indexes divisible by 1000, whether or not those rows were allowed:
    // data rows 1 to 2500 give 1 to 1000, 1001 to 2000 and 2001 to 2500. A stretch with no allowed
    // row adds no batch.
    if (r > 0 && r % 1000 == 0) flush();
  }
  flush();
  return batches;
}

SqlLines TMarluxGridMySQLData::DuplicatesQuery() const {
  // Rows are grouped by the columns themselves, so that ("ab", "c") and ("a", "bc") differ.
  std::string cols;
  for (size_t i = 0; i < upload_cols_.size(); ++i) cols += (i ? "," : "") + ColumnSqlName(upload_cols_[i]);
  SqlLines q;
  q.Add("select group_concat(`__RowNum` order by `__RowNum`), count(`__RowNum`) as x");
  q.Add("from " + QuoteIdentifier(temp_table_) + " group by");
  // Without columns the grouping value is 0 for every row, which puts them all in one group.
  q.Add(cols.empty() ? "`__RowNum` * 0" : cols);
  q.Add("having x > 1");
  q.Add("order by min(`__RowNum`)");
  return q;
}

void TMarluxGridMySQLData::UploadToTempTable() {
  Tconnection* conn = grid_->GetMyConnection();
  if (!conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  conn->execute_script(CreateTableScript());
  for (const std::string& batch : InsertBatches()) conn->execute_script(batch);
}

void TMarluxGridMySQLData::GetDuplicateRows(const std::vector<int>& ExcpetCols, std::vector<std::string>* StrsResult) {
  grid_->InitTempTableName();
  Tconnection* conn = grid_->GetMyConnection();
  if (!conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  if (!StrsResult) EStringGrid::RaiseExp("Result \"stringlist\" is null");
  SelectUploadCols(ExcpetCols);
  UploadToTempTable();
  auto q = conn->CreateQuery();
  SqlLines query = DuplicatesQuery();
  for (const std::string& line : query.Lines()) q->SQL().Add(line);
  q->Open();
  // Cleared after the query has opened, so an exception before this point leaves the caller's list
  // as it was. Equal rows 3, 7 and 9 arrive as the text "3,7,9".
  StrsResult->clear();
  for (q->First(); !q->Eof(); q->Next()) StrsResult->push_back(q->Fields(0).AsString());
}

}  // namespace quenda
