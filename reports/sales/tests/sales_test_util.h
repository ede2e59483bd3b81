// Helpers shared by the sales report tests.
#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

namespace quenda::sales_test {

// The text of the total `name` of a report result, "missing" when there is none.
inline std::string TotalOf(const boost::json::object& res, const std::string& name) {
  for (const boost::json::value& t : res.at("totals").as_array())
    if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
  return "missing";
}

// `text` with every "#<first + i>" turned into ids[i]: expected rows name the bills a test saved
// by their place in the saving order, the ids coming from the server.
inline std::string WithIds(std::string text, const std::vector<int>& ids, int first) {
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string mark = "#" + std::to_string(first + static_cast<int>(i));
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), std::to_string(ids[i]));
  }
  return text;
}
inline std::vector<std::string> WithIds(const std::vector<std::string>& rows, const std::vector<int>& ids, int first) {
  std::vector<std::string> out;
  for (const std::string& r : rows) out.push_back(WithIds(r, ids, first));
  return out;
}

}  // namespace quenda::sales_test
