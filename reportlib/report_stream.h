// The report stream that the agent hands to PrintFromStream: one JSON object
//   {"document": "Quenda-<uuid>", "printer": "<name or empty>", "content": "<text to print>"}
// "content" is required; an empty or missing "printer" means the default printer and an empty
// or missing "document" the name "Quenda report". Anything else throws EReportStreamError.
#pragma once

#include <stdexcept>
#include <string>

namespace quenda {

class EReportStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReportStream {
  std::string document;
  std::string printer;
  std::string content;
};

ReportStream ParseReportStream(const std::string& text);

}  // namespace quenda
