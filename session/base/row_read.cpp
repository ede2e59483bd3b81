#include "session/base/row_read.h"

#include <charconv>

#include "common/text_util.h"
#include "core/db/dataset.h"
#include "core/db/field.h"

namespace quenda {

std::string RowText(const TDataSet& row, std::string_view column, const std::string& def) {
  if (row.FindField(column) < 0) return def;
  return row.FieldByName(column).AsString();
}

int RowInt(const TDataSet& row, std::string_view column, int def) {
  if (row.FindField(column) < 0) return def;
  return row.FieldByName(column).AsInteger();
}

bool RowYes(const TDataSet& row, std::string_view column, bool def) {
  if (row.FindField(column) < 0) return def;
  return row.FieldByName(column).AsString() == "Y";
}

double TextToFloat(std::string_view text, double def) {
  text = TrimView(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Plain decimal notation only, as the options' number reader takes it: no "nan", "inf" or
  // hexadecimal forms, which would carry a non-number into every sum the option enters.
  if (text.find_first_not_of("0123456789.-eE") != std::string_view::npos) return def;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return (ec == std::errc() && end == text.data() + text.size() && !text.empty()) ? v : def;
}

int TextToInt(std::string_view text, int def) {
  text = TrimView(text);
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return (ec == std::errc() && end == text.data() + text.size() && !text.empty()) ? v : def;
}

}  // namespace quenda
