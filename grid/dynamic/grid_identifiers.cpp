/*
 * Checks names against plain ASCII ranges, independent of the locale, and reads JSON with an error
 * code, so malformed text gives false and no exception.
 */
#include "grid/dynamic/grid_identifiers.h"

#include <boost/json.hpp>

#include <algorithm>

#include "grid/control/grid_exception.h"

namespace quenda {

bool IsGridIdentifier(const std::string& Name) {
  // The empty name needs its own test, because all_of is true for an empty range.
  return !Name.empty() && std::all_of(Name.begin(), Name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

void RequireGridIdentifier(const std::string& Name) {
  if (!IsGridIdentifier(Name)) EStringGrid::RaiseExp("Invalid SQL identifier \"" + Name + "\"");
}

bool ParseGridJsonObject(const std::string& Text, boost::json::object& Out) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(Text, ec);
  if (ec || !v.is_object()) return false;
  Out = std::move(v.get_object());
  return true;
}

}  // namespace quenda
