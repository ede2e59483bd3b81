/*
 * Presents a TDataSet as the rows the report writers read, by forwarding to the borrowed data set.
 * The adapter has no position of its own: First and Next move the data set's cursor and answer
 * from its Eof, so other users of the same data set see the move. The data set must outlive the
 * adapter.
 */
#include "core/json/query_dataset.h"

#include "core/db/dataset.h"

namespace quenda {

int TQueryRepDataSet::FieldCount() const { return ds_.FieldCount(); }

const std::string& TQueryRepDataSet::FieldName(int i) const { return ds_.FieldDefs()[i].name; }

std::string TQueryRepDataSet::DisplayLabel(int i) const {
  const TFieldDef& d = ds_.FieldDefs()[i];
  // A field without a label of its own is shown under its name.
  return d.display_label.empty() ? d.name : d.display_label;
}

TRepFieldKind TQueryRepDataSet::FieldKind(int i) const {
  switch (ds_.FieldDefs()[i].type) {
    case TFieldType::Integer: return TRepFieldKind::Integer;
    case TFieldType::Float: return TRepFieldKind::Float;
    case TFieldType::Date: return TRepFieldKind::Date;
    case TFieldType::DateTime: return TRepFieldKind::DateTime;
    case TFieldType::Time: return TRepFieldKind::Time;
    case TFieldType::Boolean: return TRepFieldKind::Boolean;
    default: return TRepFieldKind::Text;
  }
}

bool TQueryRepDataSet::First() {
  ds_.First();
  return !ds_.Eof();
}

bool TQueryRepDataSet::Next() {
  ds_.Next();
  // Eof is read after the move, so false means that the step went past the last row and no cell
  // may be read.
  return !ds_.Eof();
}

bool TQueryRepDataSet::Eof() const { return ds_.Eof(); }
int TQueryRepDataSet::RecordCount() const { return static_cast<int>(ds_.RecordCount()); }
bool TQueryRepDataSet::IsNull(int i) const { return ds_.Fields(i).IsNull(); }
std::string_view TQueryRepDataSet::Text(int i) const { return ds_.Fields(i).AsStringView(); }

// Fetches the field once for both answers, where the inherited version would go through Text and
// IsNull separately.
bool TQueryRepDataSet::Cell(int i, std::string_view& text) const {
  TField f = ds_.Fields(i);
  if (f.IsNull()) {
    text = {};
    return false;
  }
  text = f.AsStringView();
  return true;
}

}  // namespace quenda
