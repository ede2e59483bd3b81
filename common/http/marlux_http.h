// TmarluxHttp: the HTTP client of the agent and the business layer (libcurl). It sends form
// fields and file uploads by GET or POST, with Basic authorisation, charset, user-agent and
// extra headers, a time-out, an optional proxy and a progress callback. Server certificates are always
// verified (against the system's authorities, or the file given to SetCaFile). A request either
// returns the body of a 2xx answer or throws: EclSocketError when the server cannot be reached
// (it carries the system error code), EclHttpError for every other failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenda {

// One form parameter; a file parameter's value is the path of the file to upload.
struct HtppParam {
  std::string paramname;
  std::string paramvalue;
  bool IsSubmiteFileParam = false;
};

// The form parameters of one request.
struct tphpfucparams {
  std::vector<HtppParam> HtppParams;
  int count() const { return static_cast<int>(HtppParams.size()); }
  void Add(std::string name, std::string value, bool is_file = false) {
    HtppParams.push_back({std::move(name), std::move(value), is_file});
  }
};

class EclHttpError : public std::runtime_error {
 public:
  // curl_code: the libcurl result (0 for an HTTP status failure); status: the HTTP status or 0.
  EclHttpError(const std::string& what, int curl_code, long status)
      : std::runtime_error(what), curl_code_(curl_code), status_(status) {}
  int curl_code() const { return curl_code_; }
  long status() const { return status_; }
  // True when the failure is a server certificate that is not trusted or does not match.
  bool IsCertificateError() const;

 private:
  int curl_code_;
  long status_;
};

class EclSocketError : public EclHttpError {
 public:
  EclSocketError(const std::string& what, int curl_code, int system_error)
      : EclHttpError(what, curl_code, 0), system_error_(system_error) {}
  int system_error() const { return system_error_; }

 private:
  int system_error_;
};

class TmarluxHttp {
 public:
  // done and total are bytes of the transfer (total 0 while unknown); return false to abort.
  using ProgressFunc = std::function<bool(int64_t done, int64_t total)>;

  // A proxy port of 0 or an empty host means no proxy.
  explicit TmarluxHttp(int AProxyPort = 0, const std::string& AProxyHost = "");
  ~TmarluxHttp();
  TmarluxHttp(const TmarluxHttp&) = delete;
  TmarluxHttp& operator=(const TmarluxHttp&) = delete;
  TmarluxHttp(TmarluxHttp&&) noexcept;
  TmarluxHttp& operator=(TmarluxHttp&&) noexcept;

  void SetBasicAuth(const std::string& user, const std::string& password);
  void SetCharset(const std::string& charset);  // "utf-8" unless set
  void SetUserAgent(const std::string& agent);
  void SetTimeout(int milliseconds);             // 0: no limit
  void SetCaFile(const std::string& path);       // empty: the system's authorities
  void SetProgress(ProgressFunc progress);
  // One more header line ("Name: value") for every later request, empty for none; a line
  // holding a line break would smuggle in more headers and raises std::invalid_argument.
  void SetExtraHeader(const std::string& line);

  // GET with the parameters as query text (file parameters are not allowed).
  std::string Get(const std::string& url, const tphpfucparams& params = {});
  // POST as an urlencoded form, or as multipart form data when a parameter is a file.
  std::string Post(const std::string& url, const tphpfucparams& params);
  // The HTTP status of the last answer, 0 before any.
  long ResponseCode() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenda
