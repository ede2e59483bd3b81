// Reading the restaurant cards' JSON: integers may come as numbers, texts or {"id", "name"}
// references; Booleans as 1 / 0.
#pragma once

#include <boost/json.hpp>

#include <string>

#include "session/base/row_read.h"

namespace quenda::detail_pos_json {

inline int JsonInt(const boost::json::value& v) {
  if (v.is_int64()) return static_cast<int>(v.as_int64());
  if (v.is_uint64()) return static_cast<int>(v.as_uint64());
  if (v.is_double()) return static_cast<int>(v.as_double());
  if (v.is_bool()) return v.as_bool() ? 1 : 0;
  if (v.is_string()) return TextToInt(std::string(v.as_string()), 0);
  if (v.is_object()) {
    if (const boost::json::value* id = v.as_object().if_contains("id")) return JsonInt(*id);
  }
  return 0;
}

inline std::string JsonText(const boost::json::value& v) {
  if (v.is_string()) return std::string(v.as_string());
  if (v.is_int64()) return std::to_string(v.as_int64());
  return "";
}

// Reads key into field when present; a missing key keeps the field.
inline void ReadInt(const boost::json::object& o, const char* key, int& field) {
  if (const boost::json::value* v = o.if_contains(key)) field = JsonInt(*v);
}
inline void ReadFlag(const boost::json::object& o, const char* key, bool& field) {
  if (const boost::json::value* v = o.if_contains(key)) field = JsonInt(*v) == 1;
}
inline void ReadText(const boost::json::object& o, const char* key, std::string& field) {
  if (const boost::json::value* v = o.if_contains(key)) field = JsonText(*v);
}

}  // namespace quenda::detail_pos_json
