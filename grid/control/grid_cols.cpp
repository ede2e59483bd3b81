// Column operations of the grid beyond the count and AddCol: inserting, the calculated and
// search columns, replacing a column object and copying one grid's columns and data into
// another.
#include <boost/json.hpp>

#include "grid/control/calc_cols.h"
#include "grid/control/exper_obj.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_grid_cols {

// The InsertCol overloads share this step: the matching AddCol builds the column with its usual
// rules, and the same object is then moved into place. The returned pointer is therefore the one
// AddCol gave. BeforeCol reaches MoveTo as it came, with no range check here.
TMarluxGridCol* MovedBefore(TMarluxGridCol* Col, int BeforeCol) {
  Col->MoveTo(BeforeCol);
  return Col;
}

}  // namespace detail_grid_cols

TMarluxGridCol* TMarluxStringGrid::InsertCol(int BeforeCol) {
  return detail_grid_cols::MovedBefore(AddCol(), BeforeCol);
}

TMarluxGridCol* TMarluxStringGrid::InsertCol(int BeforeCol, const std::string& ColName) {
  return detail_grid_cols::MovedBefore(AddCol(ColName), BeforeCol);
}

TMarluxGridCol* TMarluxStringGrid::InsertCol(int BeforeCol, const std::string& ColName, const std::string& ColTitle,
                                             int ColWidth) {
  return detail_grid_cols::MovedBefore(AddCol(ColName, ColTitle, ColWidth), BeforeCol);
}

TMarluxGridCol* TMarluxStringGrid::InsertCol(int BeforeCol, const std::string& ColName, const std::string& ColTitle,
                                             TColDataType DataType, bool IsReadOnly, bool IsHidden) {
  return detail_grid_cols::MovedBefore(AddCol(ColName, ColTitle, DataType, IsReadOnly, IsHidden, ""), BeforeCol);
}

TMarluxGridCol* TMarluxStringGrid::InsertCol(int BeforeCol, const std::string& ColName, const std::string& ColTitle,
                                             int ColWidth, TColDataType DataType, bool IsReadOnly, bool IsHidden) {
  return detail_grid_cols::MovedBefore(AddCol(ColName, ColTitle, ColWidth, DataType, IsReadOnly, IsHidden), BeforeCol);
}

// AddCol has no parameter for the column's class, so the class is handed over through
// DefualtColClass for the length of one AddCol call.
TMarluxGridCol* TMarluxStringGrid::AddColOfClass(const TMarluxGridColClass& Class, const std::string& ColName,
                                                 const std::string& ColTitle, TColDataType DataType, bool IsReadOnly,
                                                 bool IsHidden) {
  TMarluxGridColClass previous = DefualtColClass;
  DefualtColClass = Class;
  TMarluxGridCol* col = nullptr;
  try {
    col = AddCol(ColName, ColTitle, DataType, IsReadOnly, IsHidden, "");
  } catch (...) {
    // Without this restore a throwing AddCol would leave Class as the default, and later plain
    // AddCol calls would build columns of the wrong type.
    DefualtColClass = previous;
    throw;
  }
  DefualtColClass = previous;
  return col;
}

// The factory passed to AddColOfClass builds a Col, and the static_cast depends on that: AddCol
// must really create its column through DefualtColClass.
template <class Col>
Col* TMarluxStringGrid::AddCalculatedCol(const std::string& ColName, const std::string& ColTitle,
                                         TColDataType DataType) {
  auto* col = static_cast<Col*>(AddColOfClass([](TMarluxStringGrid* g, int i) { return std::make_unique<Col>(g, i); },
                                              ColName, ColTitle, DataType, false, false));
  col->ReadOnly = true;
  // Membership in expers_cols_ is what makes RefreshAllUserCols and the RecalcRow methods reach
  // the column.
  expers_cols_.Add(col);
  return col;
}

// The search column is made by its own class and not through AddCalculatedCol, so it is not
// entered in expers_cols_ here. Its width is the default for a string column of this name.
TMarluxGridSearchCol* TMarluxStringGrid::AddSearchCol(const std::string& ColName, const std::string& KeyFieldName,
                                                      const std::string& ColTitle, int SearchTag) {
  TMarluxGridSearchCol* col = TMarluxGridSearchCol::AddSearchTagCol(*this, ColName, ColTitle, SearchTag,
                                                                    quenda::DefaultColWidth(dtString, ColName));
  col->KeyFieldName = KeyFieldName;
  return col;
}

TMarluxGridExpressionCol* TMarluxStringGrid::AddExperCol(const std::string& ColName, const std::string& ColTitle,
                                                         const std::string& Expression) {
  auto* col = AddCalculatedCol<TMarluxGridExpressionCol>(ColName, ColTitle, dtFloat);
  col->SetExper(Expression);
  // The expression has to be set before the values are computed. While the grid is loading the
  // computation is left out, and the column waits for a later refresh such as RefreshAllUserCols.
  if (!IsLoading) col->RefreshAllValues();
  return col;
}

TMarluxGridBooleanExperCol* TMarluxStringGrid::AddBoolExperCol(const std::string& ColName, const std::string& ColTitle,
                                                               const std::string& Expression, TMarluxPNGIcon TrueIcon,
                                                               TMarluxPNGIcon FalseIcon, bool DrawFalseIcon) {
  auto* col = AddCalculatedCol<TMarluxGridBooleanExperCol>(ColName, ColTitle, dtBoolean);
  col->SetExper(Expression);
  col->BooleanTrueIcon = TrueIcon;
  col->BooleanFalseIcon = FalseIcon;
  col->BooleanFalseDrawIcon = DrawFalseIcon;
  if (!IsLoading) col->RefreshAllValues();
  return col;
}

// Empty JSONStruct gives a column without cases and without a refresh. The parse reports through
// ec instead of throwing, so malformed text, or JSON that is not an object such as "[1]", still
// returns a column, just one with no cases set.
TMarluxGridMultiCaseCol* TMarluxStringGrid::AddMultiCaseCol(const std::string& ColName, const std::string& ColTitle,
                                                            const std::string& JSONStruct) {
  auto* col = AddCalculatedCol<TMarluxGridMultiCaseCol>(ColName, ColTitle, dtDefualt);
  if (JSONStruct.empty()) return col;
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(JSONStruct, ec);
  if (!ec && v.is_object()) col->SetAsJSON(v.get_object());
  if (!IsLoading) col->RefreshAllValues();
  return col;
}

void TMarluxStringGrid::RefreshAllUserCols() {
  InUpdate(true, [&] {
    for (TMarluxGridCol* c : expers_cols_) c->RefreshAllValues();
  });
}

void TMarluxStringGrid::RecalcRowExpressions(int ARow) {
  for (TMarluxGridCol* c : expers_cols_) c->RefreshRowValue(ARow);
}

// Recomputes the columns whose expression reads no other column, so VarCols is empty. Columns
// without an expression object are passed over, as are those that depend on other cells;
// RecalcRowExpressions covers both.
void TMarluxStringGrid::RecalcRowConstExpressions(int ARow) {
  for (TMarluxGridCol* c : expers_cols_)
    if (c->ExperObj() && c->ExperObj()->VarCols().Count() == 0) c->RefreshRowValue(ARow);
}

std::string TMarluxStringGrid::GetColName(int ColIndex) const {
  TMarluxGridCol* c = GetColObject(ColIndex);
  return c ? c->Name() : std::string();
}

// Takes ownership of Value. With an index out of range the grid stays as it was and the passed
// object is destroyed on return; a null Value is ignored too.
void TMarluxStringGrid::SetColObject(int Index, std::unique_ptr<TMarluxGridCol> Value) {
  if (Index < 0 || Index >= ColCount() || !Value) return;
  std::unique_ptr<TMarluxGridCol>& slot = cols_[static_cast<size_t>(Index)];
  // ForgetColumn needs the old object, so it runs before the slot is moved from. The old column is
  // parked in garbage_cols_ rather than deleted, which keeps pointers to it valid for code that
  // still holds one.
  ForgetColumn(slot.get());
  garbage_cols_.push_back(std::move(slot));
  slot = std::move(Value);
  slot->col_ = Index;
  visible_cols_.FillByVisibleCols();
}

// The sizes are set first because the loop writes straight into texts_ by index, column first and
// then row. Texts are read through GetCells of the source but bypass the setter of this grid.
void TMarluxStringGrid::CopyTextsFrom(const TMarluxStringGrid& Source) {
  virtual_data_ = Source.virtual_data_;
  SetRowCount(Source.RowCount());
  SetColCount(Source.ColCount());
  SetFixedCols(Source.FixedCols());
  SetFixedRows(Source.FixedRows());
  for (int c = 0; c < ColCount(); ++c) {
    auto& texts = texts_[static_cast<size_t>(c)];
    for (int r = 0; r < RowCount(); ++r) texts[static_cast<size_t>(r)] = Source.GetCells(c, r);
  }
}

void TMarluxStringGrid::Assign(const TMarluxStringGrid& Source) {
  DisableControls();
  // Set before CopyTextsFrom changes the row count, so that the source's row class is already in
  // place when rows are added.
  SetOnCreateRowClass(Source.OnCreateRowClass());
  CopyTextsFrom(Source);
  for (int c = 0; c < ColCount(); ++c) {
    // Source can be indexed with the same c and r because CopyTextsFrom has made both counts
    // equal.
    cols_[static_cast<size_t>(c)]->Assign(*Source.cols_[static_cast<size_t>(c)]);
    col_widths_[static_cast<size_t>(c)] = Source.col_widths_[static_cast<size_t>(c)];
  }
  SetRowNumCol(Source.RowNumCol());
  for (int r = 0; r < RowCount(); ++r) rows_[static_cast<size_t>(r)]->Assign(*Source.rows_[static_cast<size_t>(r)]);
  EnableControls();
  visible_cols_.FillByVisibleCols();
  Refresh();
}

// Takes over the column layout without texts or rows: the grid is cleared first, then gets the
// source's columns, widths and number columns.
void TMarluxStringGrid::AssignCols(const TMarluxStringGrid& Source) {
  DisableControls();
  ClearData(2, false);
  SetOnCreateRowClass(Source.OnCreateRowClass());
  virtual_data_ = Source.virtual_data_;
  SetColCount(Source.ColCount());
  SetFixedCols(Source.FixedCols());
  EnableControls();
  SetRowNumCol(Source.RowNumCol());
  GroupNumCol = Source.GroupNumCol;
  for (int c = 0; c < ColCount(); ++c) {
    const TMarluxGridCol& from = *Source.cols_[static_cast<size_t>(c)];
    cols_[static_cast<size_t>(c)]->Assign(from);
    SetColWidths(c, Source.GetColWidths(c));
    // Written last and directly to the field, so the source's hidden state stands whatever Assign
    // and SetColWidths did before.
    cols_[static_cast<size_t>(c)]->hidden_ = from.Hidden();
  }
  Refresh();
}

// Copies texts and column settings but, unlike Assign, leaves the row objects, the row class and
// the col_widths_ entries uncopied.
void TMarluxStringGrid::AssignData(const TMarluxStringGrid& Source) {
  DisableControls();
  CopyTextsFrom(Source);
  for (int c = 0; c < ColCount(); ++c) cols_[static_cast<size_t>(c)]->Assign(*Source.cols_[static_cast<size_t>(c)]);
  SetRowNumCol(Source.RowNumCol());
  EnableControls();
  Refresh();
}

}  // namespace quenda
