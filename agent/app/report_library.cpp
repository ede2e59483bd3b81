/*
 * Calls the report library through pointers found at run time. Load opens the module once and
 * looks up four exports; each wrapper casts its pointer to the type from report_exports.h just
 * before the call. Text comes back through callbacks that copy it into strings on the caller's
 * stack, so no memory changes owner across the C interface.
 */
#include "agent/app/report_library.h"

#include <dlfcn.h>

#include "reportlib/report_exports.h"

namespace quenda {

const char kReportLibraryFile[] = "MarluxReport.so";

namespace {

void Assign(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->assign(text, length);
}

// The export takes one context pointer for both callbacks, so the two texts share a struct and
// each callback fills its own half.
struct Answer {
  std::string details, response;
  static void Details(void* self, const char* t, size_t n) { static_cast<Answer*>(self)->details.assign(t, n); }
  static void Response(void* self, const char* t, size_t n) { static_cast<Answer*>(self)->response.assign(t, n); }
};

}  // namespace

TReportLibrary::~TReportLibrary() {
  if (handle_) dlclose(handle_);
}

bool TReportLibrary::Load(const std::string& file) {
  // A second Load keeps the module already open, even if it names another file.
  if (handle_) return true;
  // RTLD_NOW resolves the module's symbols here, so an unresolved function fails the load and not
  // a later print. RTLD_LOCAL keeps its symbols out of the lookup of other modules.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    load_error_ = why ? why : "cannot load " + file;
    return false;
  }
  // dlsym gives null for an export the module lacks, and each wrapper tests for that before
  // calling.
  print_from_stream_ = dlsym(handle_, "PrintFromStream");
  get_printers_list_ = dlsym(handle_, "GetPrintersList");
  dll_get_data_json_ = dlsym(handle_, "DllGetDataJson");
  handle_remote_request_ = dlsym(handle_, "HandleRemoteServerRequest");
  return true;
}

void TReportLibrary::PrintFromStream(const std::string& text) const {
  if (!print_from_stream_) return;
  QuendaReportError error{};
  auto fn = reinterpret_cast<PrintFromStreamFunc>(print_from_stream_);
  // The exception holds its own strings, so it outlives the error struct on this stack frame.
  if (fn(text.c_str(), text.size(), &error) != 0) throw EReportLibraryError(error.kind, error.message);
}

std::string TReportLibrary::GetPrintersList(bool physical_only) const {
  std::string json;
  if (get_printers_list_) reinterpret_cast<GetPrintersListFunc>(get_printers_list_)(physical_only, Assign, &json);
  return json;
}

int TReportLibrary::DllGetDataJson(const std::string& procedure, const std::string& param, std::string& result) const {
  constexpr int kNotFound = 1;
  if (!dll_get_data_json_) return kNotFound;
  std::string answer;
  int rc = reinterpret_cast<DllGetDataJsonFunc>(dll_get_data_json_)(procedure.c_str(), param.c_str(), Assign, &answer);
  // The answer is gathered apart from result, so a failed call leaves the caller's text as it was.
  if (rc == 0) result = answer;
  return rc;
}

int TReportLibrary::HandleRemoteServerRequest(const std::string& from_app, const std::string& to_app,
                                              const std::string& name, const std::string& request_json, bool wait,
                                              std::string& details, std::string& response) const {
  int status = 0;
  if (!handle_remote_request_) return status;
  Answer answer;
  reinterpret_cast<HandleRemoteServerRequestFunc>(handle_remote_request_)(
      from_app.c_str(), to_app.c_str(), name.c_str(), request_json.c_str(), wait, &status, Answer::Details,
      Answer::Response, &answer);
  details = answer.details;
  response = answer.response;
  return status;
}

}  // namespace quenda
