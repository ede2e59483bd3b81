// TField: a light handle on one column of a data set that reads the value of the current row.
// It stays valid while its data set is open; reading it never copies the row. A NULL reads as
// 0, "", false or the zero date, as the business code expects; IsNull tells them apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "common/variant.h"

namespace quenda {

class TDataSet;
class TField;

enum class TFieldType { Unknown, String, Integer, Float, Date, Time, DateTime, Blob, Boolean };

// What a data set knows of one column; the display properties are for grids and exports.
struct TFieldDef {
  std::string name;
  TFieldType type = TFieldType::String;
  std::string display_label;  // empty: the name
  int display_width = 0;
  bool visible = true;
  // How the value is shown (a calendar of its own, say); empty: AsString.
  std::function<std::string(const TField&)> get_text;
  // An Integer or Float column whose values a 32-bit integer or a double may not hold exactly:
  // 64-bit and unsigned 32-bit integers, bits and decimals.
  bool wide = false;
};

class TField {
 public:
  TField(const TDataSet* data_set, int index) : data_set_(data_set), index_(index) {}

  int Index() const { return index_; }
  const std::string& FieldName() const;
  TFieldType DataType() const;

  bool IsNull() const;
  std::string AsString() const;
  // The bytes of the value without a copy; valid until the data set moves or closes.
  std::string_view AsStringView() const;
  int64_t AsLargeInt() const;
  int AsInteger() const { return static_cast<int>(AsLargeInt()); }
  double AsFloat() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  Variant Value() const;  // typed by the column: integer, float, date-time, text or null
  // The value as grids and exports show it: through the definition's get_text, if any; a
  // NULL shows as "".
  std::string DisplayText() const;

 private:
  const TDataSet* data_set_;
  int index_;
};

}  // namespace quenda
