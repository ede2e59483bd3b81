// TMarluxGridDataLink: lets a grid filled from a data set show the data set's fields instead
// of copies of them. While the grid reads through its link, a data column on a data row shows
// the display text of the column's field (found by name, letter case ignored) in the record
// that row was filled from: data row r (counted from the first data row, by the row's original
// index, so sorting keeps the pairing) shows record r. Other cells come from the grid's store,
// where writes always go. The data set must stay open while the grid reads through the link.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/field.h"

namespace quenda {

class TDataSet;
class TMarluxStringGrid;
class TMarluxGridCol;
class TMarluxGridRow;

class TMarluxGridDataLink {
 public:
  explicit TMarluxGridDataLink(TMarluxStringGrid* AGrid);
  ~TMarluxGridDataLink();
  TMarluxGridDataLink(const TMarluxGridDataLink&) = delete;
  TMarluxGridDataLink& operator=(const TMarluxGridDataLink&) = delete;

  TMarluxStringGrid& Grid() const { return *grid_; }
  void ConnectToDataSet(TDataSet& ADataSet);
  TDataSet* DataSet() const { return data_set_; }

  // Missing fields are mapped as -1 instead of raising the data set's error.
  bool SparseMap = false;
  // Appends the field of that name to the map. Raises EStringGrid "Too many columns" past the
  // map's limit and, without SparseMap, the data set's error for a missing field.
  bool AddMapping(const std::string& FieldName);
  void ClearMapping();
  int FieldCount() const { return static_cast<int>(map_.size()); }
  // The mapped field, none outside the map or for a missing field.
  std::optional<TField> GetFields(int I) const;
  // True without a data set; with SparseMap false as soon as one mapping is missing.
  bool DefaultFields() const;
  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  // Forgets the change mark only: the link never edits its data set, so there is nothing to put back.
  void Reset() { modified_ = false; }

  // The field's text for that cell, or null when the cell has no field (read the store). The
  // text stays valid for the next few reads only.
  const std::string* FieldText(int ACol, int ARow);
  std::string GetFieldDisplayValue(TMarluxGridRow* RowObj, TMarluxGridCol* ColObj);

 private:
  int FieldOf(const TMarluxGridCol& Col);
  bool MoveToRecord(size_t RecNo);

  TMarluxStringGrid* grid_;
  TDataSet* data_set_ = nullptr;
  std::vector<int> map_;
  bool modified_ = false;
  std::unordered_map<const TMarluxGridCol*, int> col_fields_;  // mapping index, -1 for none
  std::array<std::string, 8> scratch_;
  size_t next_scratch_ = 0;
};

}  // namespace quenda
