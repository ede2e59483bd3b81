/*
 * Reads members of a JSON object leniently and builds typed pairs for writing them. The readers
 * look the key up and fall back to the caller's default; texts and booleans go through TextOf,
 * numbers through NumberOf, so a number stored as text still reads as a number. A key that is
 * present with a null value is not absent, which matters for the text and boolean readers.
 */
#include "grid/control/json_values.h"

#include <boost/json.hpp>
#include <charconv>
#include <cmath>

#include "common/text_util.h"
#include "grid/control/grid_strings.h"
#include "grid/control/popups.h"

namespace quenda {

namespace detail_json_values {

std::string TextOf(const boost::json::value& v) {
  return v.is_string() ? std::string(v.get_string()) : boost::json::serialize(v);
}

// The number a value holds or spells; nullopt for anything else.
std::optional<double> NumberOf(const boost::json::value& v) {
  // Boost.JSON keeps signed, unsigned and floating numbers as separate kinds, so each needs its
  // own test.
  if (v.is_int64()) return static_cast<double>(v.get_int64());
  if (v.is_uint64()) return static_cast<double>(v.get_uint64());
  if (v.is_double()) return v.get_double();
  if (!v.is_string()) return std::nullopt;
  std::string_view s = TrimView(v.get_string());
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole trimmed text must be a number: " 42 " gives 42, while "42px" stops early and gives
  // nullopt.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return d;
}

}  // namespace detail_json_values

// Both the boolean false and the text "false" read as false; 0, null and "False" read as true.
bool JsonValueBool(const boost::json::object& O, std::string_view Key, bool Default) {
  const boost::json::value* v = O.if_contains(Key);
  return v ? detail_json_values::TextOf(*v) != "false" : Default;
}

double JsonValueFloat(const boost::json::object& O, std::string_view Key, int Default) {
  const boost::json::value* v = O.if_contains(Key);
  std::optional<double> n = v ? detail_json_values::NumberOf(*v) : std::nullopt;
  return n ? *n : Default;
}

// Fractions are cut toward zero: 2.9 gives 2 and "-2.9" gives -2.
int JsonValueInt(const boost::json::object& O, std::string_view Key, int Default) {
  const boost::json::value* v = O.if_contains(Key);
  if (v && v->is_int64()) return static_cast<int>(v->get_int64());
  std::optional<double> n = v ? detail_json_values::NumberOf(*v) : std::nullopt;
  return n ? static_cast<int>(std::trunc(*n)) : Default;
}

std::string JsonValueStr(const boost::json::object& O, std::string_view Key, const std::string& Default) {
  const boost::json::value* v = O.if_contains(Key);
  return v ? detail_json_values::TextOf(*v) : Default;
}

boost::json::key_value_pair JsonBoolPair(std::string_view Key, bool Value) {
  return boost::json::key_value_pair(Key, boost::json::value(Value));
}
boost::json::key_value_pair JsonStrPair(std::string_view Key, std::string_view Value) {
  return boost::json::key_value_pair(Key, boost::json::value(Value));
}
boost::json::key_value_pair JsonIntPair(std::string_view Key, int Value) {
  return boost::json::key_value_pair(Key, boost::json::value(Value));
}
// The value stays a double even when whole, so JsonValueInt reads it back through NumberOf instead
// of its integer shortcut.
boost::json::key_value_pair JsonFloatPair(std::string_view Key, double Value) {
  return boost::json::key_value_pair(Key, boost::json::value(Value));
}

// A result of -1 means the text was already there, not that adding failed.
int StringsAddUnique(TGridStrings& List, const std::string& Text) {
  return List.IndexOf(Text) >= 0 ? -1 : List.Add(Text);
}

void PopupMenuAddSeparator(TGridPopupMenu& Menu) {
  if (!Menu.Items.empty()) Menu.Add("-");
}

}  // namespace quenda
