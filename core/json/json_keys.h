// Reading and writing members of JSON objects that come from outside. Keys are looked up
// without regard to letter case (a client may send "intval" for "IntVal"); a key we write keeps
// the spelling we give it, and writing a key that is already there under another spelling
// replaces that member instead of adding a second one.
#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenda::json {

bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);

const boost::json::value* FindKey(const boost::json::object& o, std::string_view key);
boost::json::value* FindKey(boost::json::object& o, std::string_view key);

// Stores v under key (see above) and returns the stored value.
boost::json::value& PutKey(boost::json::object& o, std::string_view key, boost::json::value v);
void EraseKey(boost::json::object& o, std::string_view key);

// The array under key, created (or replaced when it is not an array) when absent.
boost::json::array& EnsureArray(boost::json::object& o, std::string_view key);

// Lenient typed reads: numbers, Booleans and numeric texts convert; anything else gives def, and
// so does a number that ToInt cannot hold in 64 bits.
int64_t ToInt(const boost::json::value* v, int64_t def = 0);
double ToFloat(const boost::json::value* v, double def = 0);
bool ToBool(const boost::json::value* v, bool def = false);
std::string ToText(const boost::json::value* v, const std::string& def = "");

inline int64_t GetInt(const boost::json::object& o, std::string_view k, int64_t def = 0) {
  return ToInt(FindKey(o, k), def);
}
inline double GetFloat(const boost::json::object& o, std::string_view k, double def = 0) {
  return ToFloat(FindKey(o, k), def);
}
inline bool GetBool(const boost::json::object& o, std::string_view k, bool def = false) {
  return ToBool(FindKey(o, k), def);
}
inline std::string GetStr(const boost::json::object& o, std::string_view k, const std::string& def = "") {
  return ToText(FindKey(o, k), def);
}

}  // namespace quenda::json
