// Helpers shared by the sales report tests.
#pragma once

#include <boost/json.hpp>
#include <string>

namespace quenda::sales_test {

// The text of the total `name` of a report result, "missing" when there is none.
inline std::string TotalOf(const boost::json::object& res, const std::string& name) {
  for (const boost::json::value& t : res.at("totals").as_array())
    if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
  return "missing";
}

}  // namespace quenda::sales_test
