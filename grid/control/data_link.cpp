/*
 * Finds the text a data set holds for a grid cell. FieldText turns away cells that have no field,
 * FieldOf translates the column into a position in map_, and MoveToRecord puts the cursor on the
 * row's record. map_ holds field indexes of the connected data set and col_fields_ holds positions
 * in map_, so the two have to be cleared together. Reading a cell therefore moves the data set's
 * cursor.
 */
#include "grid/control/data_link.h"

#include "core/db/dataset.h"
#include "grid/control/grid_exception.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_data_link {
constexpr size_t kMaxMappings = 268435455;
}

TMarluxGridDataLink::TMarluxGridDataLink(TMarluxStringGrid* AGrid) : grid_(AGrid) {}

TMarluxGridDataLink::~TMarluxGridDataLink() { ClearMapping(); }

void TMarluxGridDataLink::ConnectToDataSet(TDataSet& ADataSet) {
  data_set_ = &ADataSet;
  ClearMapping();
}

bool TMarluxGridDataLink::AddMapping(const std::string& FieldName) {
  if (map_.size() >= detail_data_link::kMaxMappings) EStringGrid::RaiseExp("Too many columns");
  int field = -1;
  // FieldByName raises before push_back runs, so a failed call leaves the map unchanged.
  if (data_set_) field = SparseMap ? data_set_->FindField(FieldName) : data_set_->FieldByName(FieldName).Index();
  map_.push_back(field);
  return true;
}

void TMarluxGridDataLink::ClearMapping() {
  map_.clear();
  col_fields_.clear();
}

std::optional<TField> TMarluxGridDataLink::GetFields(int I) const {
  if (!data_set_ || I < 0 || I >= FieldCount() || map_[static_cast<size_t>(I)] < 0) return std::nullopt;
  return data_set_->Fields(map_[static_cast<size_t>(I)]);
}

bool TMarluxGridDataLink::DefaultFields() const {
  if (!data_set_ || !SparseMap) return true;
  for (int f : map_)
    if (f < 0) return false;
  return true;
}

int TMarluxGridDataLink::FieldOf(const TMarluxGridCol& Col) {
  auto it = col_fields_.find(&Col);
  if (it != col_fields_.end()) return it->second;
  int mapping = -1;
  if (data_set_->FindField(Col.Name()) >= 0) {
    mapping = FieldCount();
    AddMapping(Col.Name());
  }
  // A column without a field is remembered as -1 too, so its name is searched once until
  // ClearMapping.
  col_fields_.emplace(&Col, mapping);
  return mapping;
}

bool TMarluxGridDataLink::MoveToRecord(size_t RecNo) {
  size_t count = data_set_->RecordCount();
  if (RecNo < 1 || RecNo > count) return false;
  // Painting reads neighbouring rows: step from where the cursor stands, or jump to an end.
  size_t at = data_set_->RecNo();
  auto distance = [](size_t a, size_t b) { return a > b ? a - b : b - a; };
  // With 100 records and the cursor on 50, record 10 is 9 steps from the start but 40 from here,
  // so First precedes nine Next calls; record 95 goes through Last and five Prior calls.
  if (at == 0 || RecNo - 1 < distance(at, RecNo)) {
    data_set_->First();
    at = 1;
  }
  if (count - RecNo < distance(at, RecNo)) {
    data_set_->Last();
    at = count;
  }
  for (; at < RecNo; ++at) data_set_->Next();
  for (; at > RecNo; --at) data_set_->Prior();
  return true;
}

const std::string* TMarluxGridDataLink::FieldText(int ACol, int ARow) {
  TMarluxStringGrid& g = *grid_;
  if (!data_set_ || !data_set_->Active() || ARow < g.FirstDataRow() || ARow > g.LastDataRow()) return nullptr;
  TMarluxGridCol* col = g.GetColObject(ACol);
  if (!col || ACol < g.FixedCols() || !col->IsDataCol() || col->ExperObj()) return nullptr;
  int mapping = FieldOf(*col);
  TMarluxGridRow* row = g.GetRowObject(ARow);
  // If the first data row is 2, a row whose OrginalRow is 5 reads record 4.
  if (mapping < 0 || !row || !MoveToRecord(static_cast<size_t>(row->OrginalRow - g.FirstDataRow() + 1))) return nullptr;
  // Eight buffers take turns, so the eighth text fetched after this one overwrites it.
  std::string& text = scratch_[next_scratch_++ % scratch_.size()];
  text = data_set_->Fields(map_[static_cast<size_t>(mapping)]).DisplayText();
  return &text;
}

std::string TMarluxGridDataLink::GetFieldDisplayValue(TMarluxGridRow* RowObj, TMarluxGridCol* ColObj) {
  if (!RowObj || !ColObj) return {};
  return grid_->GetCells(ColObj->ColIndex(), RowObj->Row());
}

}  // namespace quenda
