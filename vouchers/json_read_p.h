// Reading the JSON that clients and templates send: numbers may arrive as numbers, Booleans or
// numeric texts; a missing key reads as 0, empty or false.
#pragma once

#include <boost/json.hpp>
#include <cstdlib>
#include <string>

namespace quenda::vouchers_detail {

inline double JsonNumber(const boost::json::value& v) {
  if (v.is_double()) return v.get_double();
  if (v.is_int64()) return static_cast<double>(v.get_int64());
  if (v.is_uint64()) return static_cast<double>(v.get_uint64());
  if (v.is_bool()) return v.get_bool() ? 1 : 0;
  if (v.is_string()) return std::atof(v.get_string().c_str());
  return 0;
}

inline const boost::json::value* JsonAt(const boost::json::object& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &it->value();
}

inline double JsonNumberAt(const boost::json::object& o, const char* key) {
  const boost::json::value* v = JsonAt(o, key);
  return v != nullptr ? JsonNumber(*v) : 0;
}

inline int JsonIntAt(const boost::json::object& o, const char* key) {
  return static_cast<int>(JsonNumberAt(o, key));
}

inline std::string JsonTextAt(const boost::json::object& o, const char* key) {
  const boost::json::value* v = JsonAt(o, key);
  if (v == nullptr) return "";
  return v->is_string() ? std::string(v->get_string()) : boost::json::serialize(*v);
}

inline bool JsonBoolAt(const boost::json::object& o, const char* key) { return JsonNumberAt(o, key) != 0; }

}  // namespace quenda::vouchers_detail
