/*
 * Parses a JSON text into a ReportStream, reading each field through OptionalText, and throws
 * EReportStreamError for input that breaks the format.
 */
#include "reportlib/report_stream.h"

#include <boost/json.hpp>

namespace quenda {

namespace {

std::string OptionalText(const boost::json::object& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->value().is_null()) return "";
  if (!it->value().is_string()) throw EReportStreamError(std::string("\"") + key + "\" is not a text");
  return std::string(it->value().as_string());
}

}  // namespace

ReportStream ParseReportStream(const std::string& text) {
  boost::system::error_code ec;
  auto value = boost::json::parse(text, ec);
  if (ec || !value.is_object()) throw EReportStreamError("The report stream is not a JSON object");
  const auto& o = value.as_object();
  // OptionalText gives "" for a missing key, so without this test a stream lacking its content
  // would pass as an empty print.
  if (!o.contains("content")) throw EReportStreamError("The report stream has no \"content\"");
  ReportStream s{OptionalText(o, "document"), OptionalText(o, "printer"), OptionalText(o, "content")};
  if (s.document.empty()) s.document = "Quenda report";
  return s;
}

}  // namespace quenda
