// Small helpers of the grid's save engine, selections, pick lists and menus: typed reads of a
// JSON object's members with a default (used for every stored layout and fill definition),
// JSON pairs, a list that adds a text only once, and a menu separator that is never first.
// The integer objects of string lists live in grid_strings.h (AddValueObject and its kin).
#pragma once

#include <boost/json/fwd.hpp>
#include <string>
#include <string_view>

namespace quenda {

class TGridStrings;
struct TGridPopupMenu;

// Default when the key is absent; otherwise true unless the value's text is exactly "false".
bool JsonValueBool(const boost::json::object& O, std::string_view Key, bool Default);
// The number (a numeric text counts); default when the key is absent or holds no number.
double JsonValueFloat(const boost::json::object& O, std::string_view Key, int Default);
int JsonValueInt(const boost::json::object& O, std::string_view Key, int Default);
// The value's text (a string as it is, anything else as JSON); default when the key is absent.
std::string JsonValueStr(const boost::json::object& O, std::string_view Key, const std::string& Default);

boost::json::key_value_pair JsonBoolPair(std::string_view Key, bool Value);
boost::json::key_value_pair JsonStrPair(std::string_view Key, std::string_view Value);
boost::json::key_value_pair JsonIntPair(std::string_view Key, int Value);
boost::json::key_value_pair JsonFloatPair(std::string_view Key, double Value);

// Adds the text unless the list holds it (letter case ignored): its index, else -1.
int StringsAddUnique(TGridStrings& List, const std::string& Text);
// Appends a separator ("-") when the menu already has items.
void PopupMenuAddSeparator(TGridPopupMenu& Menu);

}  // namespace quenda
