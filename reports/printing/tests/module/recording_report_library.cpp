// A report library for the bridge's tests: it records what the bridge hands it, answers with
// what the test sets through its Test* exports, and calls the bridge back on request. Built
// once with every export and once (QUENDA_MINIMAL_LIBRARY) with DoReport alone.
#include <boost/json.hpp>
#include <string>

#include "reportlib/report_exports.h"

// C linkage keeps the names unmangled, as dlsym looks them up by plain text; default visibility
// exports them even if the build hides symbols.
#define QUENDA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Everything lives in one struct, so TestReset restores all defaults with a single assignment.
// That includes the callbacks and host, which return only with the next InitReport.
struct State {
  boost::json::object last_job;
  boost::json::object init;
  int copies = 1;
  int template_out = 0;
  int job_state = 0;
  int reports_count = 0;
  int free_calls = 0;
  std::string printers = R"({"PrintersList":[]})";
  std::string element_request;  // [provider, element, sql, values...] asked during DoReport
  QuendaPrintToServerFunc print_to_server = nullptr;
  QuendaGetServerPrintersFunc get_server_printers = nullptr;
  QuendaClearCacheFunc clear_cache = nullptr;
  void* host = nullptr;
};

// Built on first use and kept until the module goes. Each loaded build has its own copy.
State& S() {
  static State s;
  return s;
}

// The context must point to a std::string; the text is copied into it.
void Keep(void* context, const char* text, size_t length) { static_cast<std::string*>(context)->assign(text, length); }

// Never fails on bad text: a null pointer becomes JSON null, and text that is not JSON is kept as
// a plain string, so the test sees what was passed.
boost::json::value Parsed(const char* text) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text ? text : "null", ec);
  return ec ? boost::json::value(text ? text : "") : v;
}

// The text is lent to the sink for the call only, so a receiver has to copy it.
void Send(QuendaTextSink sink, void* context, const std::string& text) {
  if (sink) sink(context, text.data(), text.size());
}

}  // namespace

QUENDA_EXPORT int DoReport(QuendaReportJob* job) {
  boost::json::object o;
  o["design_mode"] = job->design_mode;
  o["preview_report"] = job->preview_report;
  o["print_report"] = job->print_report;
  o["allow_default"] = job->allow_default;
  o["grids"] = Parsed(job->grids_json);
  o["variables"] = Parsed(job->variables_json);
  o["tables"] = Parsed(job->tables_json);
  o["rep_name"] = job->rep_name;
  o["rep_caption"] = job->rep_caption;
  o["param1"] = job->param1;
  o["param2"] = job->param2;
  o["printer_id"] = job->printer_id;
  o["printer_name"] = job->printer_name;
  o["allow_delete"] = job->allow_delete;
  o["allow_edit"] = job->allow_edit;
  o["allow_new"] = job->allow_new;
  o["providers"] = Parsed(job->providers_json);
  o["print_guide"] = job->print_guide;
  o["email_to"] = job->email_to;
  o["send_as_html"] = job->send_as_html;
  o["max_copies_allowed"] = job->max_copies_allowed;
  o["allow_export_pdf"] = job->allow_export_pdf;
  o["allow_share"] = job->allow_share;
  o["allow_export_others"] = job->allow_export_others;
  o["bitmap_resolution"] = job->bitmap_resolution;
  o["only_print_server_printers"] = job->only_print_server_printers;
  // Recorded before the field is overwritten below: a job arriving with template 7 is recorded as
  // 7 even when 41 is sent back.
  o["template_id"] = job->template_id;
  o["print_job_guid"] = job->print_job_guid;
  o["allow_multi_datasource"] = job->allow_multi_datasource;
  o["physical_printer_only"] = job->physical_printer_only;
  o["halt_on_no_printer"] = job->halt_on_no_printer;
  o["main_variables"] = Parsed(job->main_variables_json);
  o["export_to_file"] = job->export_to_file;
  if (job->bitmap) Send(job->bitmap, job->bitmap_context, "BMP");
  if (!S().element_request.empty()) {
    // Unlike Parsed, this throws on malformed text, so the test must set a valid array with at
    // least the three leading entries; whatever follows them is passed on as values.
    const boost::json::value request = boost::json::parse(S().element_request);
    const boost::json::array& r = request.as_array();
    boost::json::array values(r.begin() + 3, r.end());
    std::string answer;
    // Calls back into the bridge while its print is still running; the answer must be in place
    // when the call returns, as it is recorded at once.
    job->element(job->host, r[0].as_string().c_str(), r[1].as_string().c_str(),
                 boost::json::serialize(values).c_str(), static_cast<int>(r[2].as_int64()), &Keep, &answer);
    o["element_answer"] = answer;
  }
  S().last_job = std::move(o);
  // The field works both ways: the caller's template comes in and the chosen one goes out.
  job->template_id = S().template_out;
  return S().copies;
}

#ifndef QUENDA_MINIMAL_LIBRARY

QUENDA_EXPORT void initDll(void*, void*) {}

// Keeps the bridge's callbacks and host for the Test* exports. They point into the bridge, so a
// test may trigger them only while that bridge is alive.
QUENDA_EXPORT void InitReport(const char* variables_json, const char* print_title, const char* print_web,
                              int language_id, QuendaPrintToServerFunc print_to_server,
                              QuendaGetServerPrintersFunc get_server_printers, int, QuendaClearCacheFunc clear_cache,
                              void* host) {
  S().init = {{"variables", Parsed(variables_json)},
              {"title", print_title},
              {"web", print_web},
              {"language", language_id}};
  S().print_to_server = print_to_server;
  S().get_server_printers = get_server_printers;
  S().clear_cache = clear_cache;
  S().host = host;
}

// Hands over the list exactly as the test set it, and returns 0 whatever it holds.
QUENDA_EXPORT int GetPrintersList(int, QuendaTextSink sink, void* context) {
  Send(sink, context, S().printers);
  return 0;
}

QUENDA_EXPORT int GetPrintJobStatus(const char*, const char*) { return S().job_state; }

QUENDA_EXPORT int GetReportsCount(const char*, const char*, int, int) { return S().reports_count; }

QUENDA_EXPORT void FreeDll() { ++S().free_calls; }

// ---- what the tests set and read ----------------------------------------------------------------

QUENDA_EXPORT void TestReset() { S() = State{}; }
QUENDA_EXPORT void TestSetAnswers(int copies, int template_out, int job_state, int reports_count) {
  S().copies = copies, S().template_out = template_out, S().job_state = job_state, S().reports_count = reports_count;
}
QUENDA_EXPORT void TestSetPrinters(const char* json) { S().printers = json; }
QUENDA_EXPORT void TestAskElement(const char* request_json) { S().element_request = request_json; }
// Before any job the record is an empty object, sent as {}.
QUENDA_EXPORT void TestLastJob(QuendaTextSink sink, void* context) {
  Send(sink, context, boost::json::serialize(S().last_job));
}
QUENDA_EXPORT void TestInit(QuendaTextSink sink, void* context) {
  Send(sink, context, boost::json::serialize(S().init));
}
QUENDA_EXPORT int TestFreeCalls() { return S().free_calls; }
// The length is taken up to the first zero byte, so a test stream must not contain one.
QUENDA_EXPORT void TestPrintToServer(const char* stream, const char* name, const char* ip) {
  if (S().print_to_server) S().print_to_server(S().host, stream, std::string(stream).size(), name, ip);
}
// Does nothing until InitReport has supplied the callback, which is also the state after
// TestReset.
QUENDA_EXPORT void TestClearCache() {
  if (S().clear_cache) S().clear_cache(S().host);
}
// The test's sink goes straight to the bridge, so the records arrive without this library altering
// them.
QUENDA_EXPORT void TestServerPrinters(QuendaTextSink sink, void* context) {
  if (S().get_server_printers) S().get_server_printers(S().host, sink, context);
}

#endif
