/*
 * Converts between the host's Variant and string lists and the JSON exchanged with plug-in
 * libraries. An answer text goes through Parse first, and the readers then work on the resulting
 * value. Unsuitable input gives a neutral result instead of an error: null, an empty list or the
 * given default.
 */
#include "admin/extensions/plugin_json_p.h"

#include "core/json/quenda_rtti.h"

namespace quenda::plugin_json {

namespace bj = boost::json;

bj::value FromVariant(const Variant& v) { return TQuendaRtti::VariantToJson(v); }

Variant ToVariant(const bj::value& v, TValueType type) {
  // The type matters only for numbers meant as dates: 1.5 asked as vtDateTime becomes a TDateTime,
  // otherwise it stays a double.
  if ((type == vtDate || type == vtTime || type == vtDateTime) && v.is_number()) return TDateTime(v.to_number<double>());
  if (v.is_bool()) return Variant(v.as_bool());
  if (v.is_int64()) return Variant(v.as_int64());
  if (v.is_uint64()) return Variant(static_cast<int64_t>(v.as_uint64()));
  if (v.is_double()) return Variant(v.as_double());
  if (v.is_string()) return Variant(std::string(v.as_string()));
  if (v.is_null()) return Variant();
  return Variant(bj::serialize(v));
}

bj::array FromStrings(const std::vector<std::string>& list) {
  bj::array a;
  for (const auto& s : list) a.emplace_back(s);
  return a;
}

std::vector<std::string> ToStrings(const bj::value& v) {
  std::vector<std::string> out;
  if (!v.is_array()) return out;
  for (const auto& e : v.as_array())
    if (e.is_string()) out.emplace_back(e.as_string());
  return out;
}

bj::value Parse(const std::string& text) {
  if (text.empty()) return nullptr;
  boost::system::error_code ec;
  bj::value v = bj::parse(text, ec);
  return ec ? bj::value(nullptr) : v;
}

// Strings and null read as false, and fractions are truncated first, so 0.5 is false and 2 is
// true.
bool AsBool(const bj::value& v) { return v.is_bool() ? v.as_bool() : AsInt(v) != 0; }

int AsInt(const bj::value& v, int def) {
  if (v.is_int64()) return static_cast<int>(v.as_int64());
  if (v.is_uint64()) return static_cast<int>(v.as_uint64());
  if (v.is_double()) return static_cast<int>(v.as_double());
  return def;
}

}  // namespace quenda::plugin_json
