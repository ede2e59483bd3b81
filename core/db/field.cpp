#include "core/db/field.h"

#include "core/db/dataset.h"

namespace quenda {

const std::string& TField::FieldName() const { return data_set_->FieldDefs()[static_cast<size_t>(index_)].name; }

TFieldType TField::DataType() const { return data_set_->FieldDefs()[static_cast<size_t>(index_)].type; }

std::string TField::DisplayText() const {
  if (IsNull()) return "";
  const TFieldDef& def = data_set_->FieldDefs()[static_cast<size_t>(index_)];
  return def.get_text ? def.get_text(*this) : AsString();
}

bool TField::IsNull() const {
  size_t row = data_set_->CurrentRow();
  return row == TDataSet::kNoRow || data_set_->CellIsNull(row, index_);
}

std::string_view TField::AsStringView() const {
  size_t row = data_set_->CurrentRow();
  return row == TDataSet::kNoRow ? std::string_view() : data_set_->CellView(row, index_);
}

std::string TField::AsString() const {
  switch (DataType()) {
    case TFieldType::Float:
    case TFieldType::Date:
    case TFieldType::DateTime:
      return Value().AsString();
    default:
      return std::string(AsStringView());
  }
}

int64_t TField::AsLargeInt() const {
  size_t row = data_set_->CurrentRow();
  return row == TDataSet::kNoRow ? 0 : data_set_->CellInt(row, index_);
}

double TField::AsFloat() const {
  size_t row = data_set_->CurrentRow();
  return row == TDataSet::kNoRow ? 0.0 : data_set_->CellFloat(row, index_);
}

TDateTime TField::AsDateTime() const {
  size_t row = data_set_->CurrentRow();
  return row == TDataSet::kNoRow ? TDateTime() : data_set_->CellDateTime(row, index_);
}

bool TField::AsBoolean() const { return IsNull() ? false : Value().AsBool(); }

Variant TField::Value() const {
  size_t row = data_set_->CurrentRow();
  return row == TDataSet::kNoRow || data_set_->CellIsNull(row, index_) ? Variant() : data_set_->CellValue(row, index_);
}

}  // namespace quenda
