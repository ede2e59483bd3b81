/*
 * Sends a document to CUPS as a job of its own and lists the known printers as JSON. Printing runs
 * in a fixed order on the default connection: create the job, start the document, write the data,
 * finish. Failures while printing surface as EPrintError, while a successful print returns the job
 * id.
 */
#include "reportlib/cups_printing.h"

#include <cups/cups.h>

#include <boost/json.hpp>

namespace quenda {

namespace {

std::string DefaultPrinter() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) throw EPrintError("There is no default printer");
  // The name is copied first, because cupsFreeDests releases the memory it points to.
  std::string name = dest->name;
  cupsFreeDests(1, dest);
  return name;
}

[[noreturn]] void Refused(const std::string& what) {
  throw EPrintError(what + ": " + cupsLastErrorString());
}

}  // namespace

int PrintTextJob(const std::string& printer, const std::string& document, const std::string& content) {
  return PrintDocumentJob(printer, document, content, CUPS_FORMAT_TEXT);
}

int PrintDocumentJob(const std::string& printer, const std::string& document, const std::string& content,
                     const char* format) {
  std::string target = printer.empty() ? DefaultPrinter() : printer;
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, target.c_str(), document.c_str(), 0, nullptr);
  if (job == 0) Refused("The printer \"" + target + "\" refused the job");
  // The final 1 marks this as the job's last document, so the spooler does not wait for more.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, target.c_str(), job, document.c_str(), format, 1) !=
      HTTP_STATUS_CONTINUE) {
    // The job already exists here, so it is cancelled rather than left without a document.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, target.c_str(), job, 0);
    Refused("Cannot send the document");
  }
  bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, content.data(), content.size()) == HTTP_STATUS_CONTINUE;
  // Finishing comes first in the condition so that it runs even after a failed write. With the
  // operands swapped, the request would stay open on the shared connection.
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, target.c_str()) != IPP_STATUS_OK || !written)
    Refused("The document was not accepted");
  return job;
}

std::string PrintersListJson(bool physical_only) {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  boost::json::array list;
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;  // instances are option sets of a printer listed already
    const char* type = cupsGetOption("printer-type", dests[i].num_options, dests[i].options);
    // The option is a decimal bit mask whose lowest bit marks a class: "5" & 1 is 1, a class. A
    // destination without the option counts as a printer.
    bool is_class = type && (std::stoi(type) & CUPS_PRINTER_CLASS);
    if (physical_only && is_class) continue;
    list.push_back(boost::json::object{{"Name", dests[i].name}});
  }
  cupsFreeDests(count, dests);
  return boost::json::serialize(boost::json::object{{"PrintersList", std::move(list)}});
}

}  // namespace quenda
