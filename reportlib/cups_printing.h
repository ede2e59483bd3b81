// Printing text and listing printers through the CUPS spooler (the server that CUPS_SERVER or
// the client configuration names).
#pragma once

#include <stdexcept>
#include <string>

namespace quenda {

class EPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Queues the UTF-8 text as one job named `document` on `printer` (the default printer when
// empty) and returns the job id. Throws EPrintError when the spooler refuses it.
int PrintTextJob(const std::string& printer, const std::string& document, const std::string& content);
// The same for a document of another MIME type ("application/pdf").
int PrintDocumentJob(const std::string& printer, const std::string& document, const std::string& content,
                     const char* format);

// {"PrintersList":[{"Name":...},...]}; with physical_only, printer classes are left out.
std::string PrintersListJson(bool physical_only);

}  // namespace quenda
