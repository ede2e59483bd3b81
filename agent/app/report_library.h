// TReportLibrary loads the report library (a shared module with the C interface of
// reportlib/report_exports.h) by file name and binds its exports by name. Every export is
// optional: calling one that the module lacks does nothing and returns the neutral answer.
#pragma once

#include <stdexcept>
#include <string>

namespace quenda {

extern const char kReportLibraryFile[];  // "MarluxReport.so"

// A print that the library refused: its kind (the library's error class) and message.
class EReportLibraryError : public std::runtime_error {
 public:
  EReportLibraryError(std::string kind, const std::string& message)
      : std::runtime_error(message), kind_(std::move(kind)) {}
  const std::string& kind() const { return kind_; }

 private:
  std::string kind_;
};

class TReportLibrary {
 public:
  TReportLibrary() = default;
  ~TReportLibrary();
  TReportLibrary(const TReportLibrary&) = delete;
  TReportLibrary& operator=(const TReportLibrary&) = delete;

  // False when the file is missing or cannot be loaded (LoadError() says why).
  bool Load(const std::string& file);
  bool Loaded() const { return handle_ != nullptr; }
  const std::string& LoadError() const { return load_error_; }

  // Throws EReportLibraryError when the library reports a failure.
  void PrintFromStream(const std::string& text) const;
  // The printers JSON, or an empty text.
  std::string GetPrintersList(bool physical_only) const;
  // A TCallResult; `result` changes only when the library answers (crOk).
  int DllGetDataJson(const std::string& procedure, const std::string& param, std::string& result) const;
  // A TRemoteServerRequestStatus (0, rsUnKnownRequest, without the export).
  int HandleRemoteServerRequest(const std::string& from_app, const std::string& to_app, const std::string& name,
                                const std::string& request_json, bool wait, std::string& details,
                                std::string& response) const;

 private:
  void* handle_ = nullptr;
  std::string load_error_;
  void* print_from_stream_ = nullptr;
  void* get_printers_list_ = nullptr;
  void* dll_get_data_json_ = nullptr;
  void* handle_remote_request_ = nullptr;
};

}  // namespace quenda
