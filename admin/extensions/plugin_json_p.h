// Values across the plug-in boundary: Variant and JSON, JSON argument lists.
#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/variant.h"
#include "admin/extensions/plugin.h"

namespace quenda::plugin_json {

boost::json::value FromVariant(const Variant& v);  // dates as their day count
Variant ToVariant(const boost::json::value& v, TValueType type = vtVariant);
boost::json::array FromStrings(const std::vector<std::string>& list);
std::vector<std::string> ToStrings(const boost::json::value& v);
// The answer text as JSON; null for an empty or malformed text.
boost::json::value Parse(const std::string& text);
bool AsBool(const boost::json::value& v);
int AsInt(const boost::json::value& v, int def = 0);

// A JSON array text of the arguments.
template <class... A>
std::string Args(const A&... args) {
  boost::json::array a;
  (a.emplace_back(boost::json::value_from(args)), ...);
  return boost::json::serialize(a);
}

}  // namespace quenda::plugin_json
