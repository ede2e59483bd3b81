// The table of the grouping page: the visible rows of a data grid condensed into one row per
// group, computed from per-column field settings into a grouping grid. Plain code over two grid
// models; the page's widgets only edit the settings and show the result.
#pragma once

#include <string>
#include <vector>

#include "grid/control/grid_row.h"
#include "grid/frames/views/views_types.h"

namespace boost::json {
class array;
class object;
}  // namespace boost::json

namespace quenda {

class TMarluxGridCol;
class TMarluxStringGrid;

// A row of the grouping grid: the key of its group.
class TGroupRow : public TMarluxGridRow {
 public:
  TGroupRow(TMarluxStringGrid* Owner, int ARow) : TMarluxGridRow(Owner, ARow) {}
  std::string GroupStr;
};

// How one data column takes part: as a group field (how rows are grouped by it) or a data field
// (which of its summaries are shown), and the columns it got in the grouping grid.
class TGroupingField {
 public:
  virtual ~TGroupingField() = default;
  // The data column of that name; none once it is gone.
  TMarluxGridCol* Col() const;
  void ResetColsObjects();
  boost::json::object SaveToJSON() const;
  // Takes only its own element (by "FieldName").
  void LoadFromJSON(const boost::json::object& AJSON);
  // Shows the summary columns the field asks for, hides the others.
  void SetHiddenAllValuesColumns();
  virtual void RefreshField() {}

  TMarluxStringGrid* FGrid = nullptr;
  std::string FColName;
  TMarluxGridGroupingFieldType GroupFieldType = gftNone;
  TMarluxGridGroupingType GroupType = gtNone;
  TMarluxGridGroupingShowTypes GroupShowTypes;
  TMarluxGridCol *GroupFromCol = nullptr, *GroupToCol = nullptr, *GroupCol = nullptr;
  TMarluxGridCol *ColValFirst = nullptr, *ColValLast = nullptr, *ColValMax = nullptr, *ColValMin = nullptr,
                 *ColValSum = nullptr, *ColValAvg = nullptr, *ColValConcat = nullptr, *ColValCount = nullptr;
};

// One entry of a field's menu: a separator, or what choosing it sets.
struct TGroupingMenuEntry {
  bool Separator = false;
  int CaptionTerm = 0;
  std::string Caption;  // the term's text
  int ImageIndex = -1;
  TMarluxGridGroupingFieldType FieldType = gftNone;
  TMarluxGridGroupingType GroupType = gtNone;
  TMarluxGridGroupingShowType ShowType = gstNone;
  bool Checked = false;
};

namespace GroupingTable {
// Gives a grid the grouping grid's row class.
void SetUpGroupingGrid(TMarluxStringGrid& Grouping);
// Builds the grouping grid's columns; answers whether any field groups (else it builds none).
// An empty data grid (NoData) builds nothing either.
bool BuildColumns(TMarluxStringGrid& Data, TMarluxStringGrid& Grouping, const std::vector<TGroupingField*>& Fields,
                  bool& NoData);
// Places every visible data row in its group and computes the summaries.
void Fill(TMarluxStringGrid& Data, TMarluxStringGrid& Grouping, const std::vector<TGroupingField*>& Fields);
// The group key of a data row.
std::string GroupKey(TMarluxStringGrid& Data, int ARow, const std::vector<TGroupingField*>& Fields);
// The menu of a field, and what choosing an entry does (true: the table must be built again).
std::vector<TGroupingMenuEntry> MenuEntries(const TGroupingField& Field);
bool ApplyMenuEntry(TGroupingField& Field, const TGroupingMenuEntry& Entry);
// The saved field array: the fields' current objects merged into the saved text, elements of
// columns the data grid no longer has dropped.
boost::json::array MergeFieldsJSON(const std::string& Saved, TMarluxStringGrid& Data,
                                   const std::vector<TGroupingField*>& Fields);
// Comma-delimited text with double quotes (items with blanks, commas or quotes are quoted).
std::vector<std::string> SplitDelimited(const std::string& Text);
std::string JoinDelimited(const std::vector<std::string>& Items);
}  // namespace GroupingTable

}  // namespace quenda
