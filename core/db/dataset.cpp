#include "core/db/dataset.h"

#include <strings.h>

#include "core/db/db_error.h"
#include "core/db/filter_p.h"

namespace quenda {

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

size_t TDataSet::RecordCount() const {
  if (!Active()) return 0;
  return FilterActive() ? visible_.size() : StoredRowCount();
}

size_t TDataSet::RecNo() const { return RecordCount() == 0 ? 0 : pos_ + 1; }

void TDataSet::SyncRow() {
  if (RecordCount() == 0) row_ = kNoRow;
  else row_ = FilterActive() ? visible_[pos_] : pos_;
}

void TDataSet::First() {
  pos_ = 0;
  bof_ = true;
  eof_ = RecordCount() == 0;
  SyncRow();
}

void TDataSet::Next() {
  size_t n = RecordCount();
  bof_ = n == 0;
  if (pos_ + 1 < n) {
    ++pos_;
    eof_ = false;
    row_ = FilterActive() ? visible_[pos_] : pos_;
  } else {
    eof_ = true;
  }
}

void TDataSet::Prior() {
  size_t n = RecordCount();
  eof_ = n == 0;
  if (pos_ > 0 && n > 0) {
    --pos_;
    bof_ = false;
  } else {
    bof_ = true;
  }
  SyncRow();
}

void TDataSet::Last() {
  size_t n = RecordCount();
  pos_ = n ? n - 1 : 0;
  eof_ = true;
  bof_ = n == 0;
  SyncRow();
}

TField TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    throw EDatabaseError(0, "Field index " + std::to_string(index) + " out of range");
  return TField(this, index);
}

int TDataSet::FindField(std::string_view name) const {
  for (size_t i = 0; i < field_defs_.size(); ++i) {
    const std::string& n = field_defs_[i].name;
    if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return static_cast<int>(i);
  }
  return -1;
}

TField TDataSet::FieldByName(std::string_view name) const {
  int i = FindField(name);
  if (i < 0) throw EDatabaseError(0, "Field '" + std::string(name) + "' not found");
  return TField(this, i);
}

void TDataSet::SetFilter(const std::string& text) {
  filter_text_ = text;
  filter_.reset();
  ResetCursor();
}

void TDataSet::SetFiltered(bool on) {
  filtered_ = on;
  ResetCursor();
}

void TDataSet::ApplyFilter() {
  visible_.clear();
  if (!FilterActive() || !Active()) return;
  if (!filter_) filter_ = std::make_unique<FilterExpr>(*this, filter_text_);
  size_t n = StoredRowCount();
  for (size_t r = 0; r < n; ++r)
    if (filter_->Matches(r)) visible_.push_back(r);
}

void TDataSet::SetFieldDefs(std::vector<TFieldDef> defs) {
  field_defs_ = std::move(defs);
  filter_.reset();  // compiled against the old columns
}

void TDataSet::ResetCursor() {
  ApplyFilter();
  First();
}

void TDataSet::ClearRows() {
  field_defs_.clear();
  filter_.reset();
  visible_.clear();
  pos_ = 0;
  row_ = kNoRow;
  bof_ = eof_ = true;
}

std::string_view TDataSet::CellView(size_t row, int col) const {
  scratch_ = CellValue(row, col).AsString();
  return scratch_;
}

int64_t TDataSet::CellInt(size_t row, int col) const { return CellValue(row, col).AsInt64(); }
double TDataSet::CellFloat(size_t row, int col) const { return CellValue(row, col).AsFloat(); }
TDateTime TDataSet::CellDateTime(size_t row, int col) const { return CellValue(row, col).AsDateTime(); }

Variant TDataSet::ValueAt(const TDataSet& ds, size_t row, int col) {
  return ds.CellIsNull(row, col) ? Variant() : ds.CellValue(row, col);
}

std::vector<size_t> TDataSet::VisibleRows(const TDataSet& ds) {
  if (ds.FilterActive()) return ds.visible_;
  std::vector<size_t> rows(ds.RecordCount());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  return rows;
}

TClientDataSet::TClientDataSet() = default;
TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::CreateDataSet(std::vector<TFieldDef> fields) {
  Close();
  SetFieldDefs(std::move(fields));
  active_ = true;
  ResetCursor();
}

void TClientDataSet::AppendRecord(std::vector<Variant> values) {
  if (!active_) throw EDatabaseError(0, "Cannot append to a closed data set");
  values.resize(static_cast<size_t>(FieldCount()));
  rows_.push_back(std::move(values));
  ResetCursor();
}

void TClientDataSet::LoadFrom(const TDataSet& source) {
  Close();
  SetFieldDefs(source.FieldDefs());
  std::vector<size_t> rows = VisibleRows(source);
  rows_.reserve(rows.size());
  for (size_t r : rows) {
    std::vector<Variant> values;
    values.reserve(static_cast<size_t>(FieldCount()));
    for (int c = 0; c < FieldCount(); ++c) values.push_back(ValueAt(source, r, c));
    rows_.push_back(std::move(values));
  }
  active_ = true;
  ResetCursor();
}

void TClientDataSet::Close() {
  rows_.clear();
  active_ = false;
  ClearRows();
}

bool TClientDataSet::CellIsNull(size_t row, int col) const { return rows_[row][static_cast<size_t>(col)].IsNull(); }

Variant TClientDataSet::CellValue(size_t row, int col) const { return rows_[row][static_cast<size_t>(col)]; }

}  // namespace quenda
