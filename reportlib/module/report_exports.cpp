// The exports of our report library. Each one catches everything: nothing may unwind into the
// program that loaded the module.
#include "reportlib/report_exports.h"

#include <cstdio>
#include <string>

#include "reportlib/cups_printing.h"
#include "reportlib/report_document.h"
#include "reportlib/report_job.h"
#include "reportlib/report_stream.h"
#ifdef QUENDA_REPORT_PAGES
#include "reportlib/pages/report_output.h"
#endif

// C linkage keeps the names unmangled for a lookup by name, and the attribute exports them even
// when the build hides symbols by default.
#define QUENDA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Cuts texts that are too long to the size of the caller's buffers and ends them with a zero. The
// "%s" format keeps percent signs in a message as plain text. A null `error` is allowed.
void Fill(QuendaReportError* error, const char* kind, const std::string& message) {
  if (!error) return;
  std::snprintf(error->kind, sizeof error->kind, "%s", kind);
  std::snprintf(error->message, sizeof error->message, "%s", message.c_str());
}

// The report bridge that initialised the library last, its callbacks and the company heading.
quenda::TReportHost report_host;
quenda::TReportHeading report_heading;

}  // namespace

// Call this before DoReport, which reads both globals. A later call replaces them as a whole. A
// null title or web text becomes empty, and the unnamed parameters are accepted but ignored.
QUENDA_EXPORT void InitReport(const char*, const char* print_title, const char* print_web, int,
                              QuendaPrintToServerFunc print_to_server, QuendaGetServerPrintersFunc get_server_printers,
                              int, QuendaClearCacheFunc, void* host) {
  report_host = {print_to_server, get_server_printers, host};
  report_heading = {print_title ? print_title : "", print_web ? print_web : ""};
}

// Returns 0 for a null job and for any exception, so the caller cannot tell a failure from nothing
// printed. The heading is used only in builds with report pages.
QUENDA_EXPORT int DoReport(QuendaReportJob* job) {
  try {
#ifdef QUENDA_REPORT_PAGES
    return job ? quenda::DoReportPages(*job, report_host, report_heading) : 0;
#else
    return job ? quenda::DoReportJob(*job, report_host) : 0;
#endif
  } catch (...) {
    return 0;
  }
}

// Returns 0 on success and 1 on failure, unlike DoReport, where 0 means nothing was done. A null
// stream is parsed as empty text, whatever `length` says.
QUENDA_EXPORT int PrintFromStream(const char* stream, size_t length, QuendaReportError* error) {
  try {
    auto s = quenda::ParseReportStream(std::string(stream ? stream : "", stream ? length : 0));
    quenda::PrintTextJob(s.printer, s.document, s.content);
    return 0;
  } catch (const quenda::EReportStreamError& e) {
    // The specific handlers must stay above std::exception: EPrintError derives from it and would
    // otherwise be reported as "Exception".
    Fill(error, "EReportStreamError", e.what());
  } catch (const quenda::EPrintError& e) {
    Fill(error, "EPrintError", e.what());
  } catch (const std::exception& e) {
    Fill(error, "Exception", e.what());
  } catch (...) {
    Fill(error, "Exception", "Unknown failure");
  }
  return 1;
}

QUENDA_EXPORT int GetPrintersList(int physical_only, QuendaTextSink sink, void* context) {
  try {
    std::string json = quenda::PrintersListJson(physical_only != 0);
    // The sink must copy the text if it needs it later, since `json` ends with this block. Without
    // a sink the call still returns 0.
    if (sink) sink(context, json.data(), json.size());
    return 0;
  } catch (...) {
    return 1;
  }
}

QUENDA_EXPORT int DllGetDataJson(const char*, const char*, QuendaTextSink, void*) {
  return 1;  // crNotfound: this library offers no named data requests
}

QUENDA_EXPORT void HandleRemoteServerRequest(const char*, const char*, const char*, const char*, int, int* status,
                                             QuendaTextSink, QuendaTextSink, void*) {
  if (status) *status = 0;  // rsUnKnownRequest
}

// The sink is called once with the PNG bytes, or not at all: on empty output, on an exception, or
// in a build without report pages. No call is the only sign of failure.
QUENDA_EXPORT void DrawBarCode(const char* text, int two_dimensional, QuendaTextSink image, void* context) {
#ifdef QUENDA_REPORT_PAGES
  try {
    const std::string png = quenda::DrawBarCodePng(text ? text : "", two_dimensional != 0);
    if (!png.empty() && image) image(context, png.data(), png.size());
  } catch (...) {
  }
#endif
}
