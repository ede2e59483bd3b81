/*
 * Runs each HTTP request on a libcurl handle of its own, while the settings that last from one
 * request to the next sit in Impl. Get and Post let SetCommon apply those settings, add their URL
 * and parameters, and hand over to Perform, which sends the request and turns the outcome into a
 * body or an exception. The header list, form text and body buffer are locals of Get and Post
 * because libcurl holds only pointers to them during the transfer. Perform also records the status
 * that ResponseCode returns.
 */
#include "common/http/marlux_http.h"

#include <curl/curl.h>

#include <mutex>

namespace quenda {

namespace {

// libcurl needs its global set-up before the first handle; call_once keeps clients constructed at
// the same time in several threads from running it twice.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl calls this once per received chunk, so the body grows by appending. Returning a number
// other than the bytes offered would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// Picks the failures that Perform raises as EclSocketError. A time-out counts as one even when the
// connection was made and only the answer was late.
bool IsSocketFailure(CURLcode c) {
  return c == CURLE_COULDNT_CONNECT || c == CURLE_COULDNT_RESOLVE_HOST || c == CURLE_COULDNT_RESOLVE_PROXY ||
         c == CURLE_OPERATION_TIMEDOUT || c == CURLE_SEND_ERROR || c == CURLE_RECV_ERROR ||
         c == CURLE_GOT_NOTHING;
}

// Owns the header lines of one request. libcurl does not copy the list, so this object must live
// until Perform has returned.
struct Slist {
  curl_slist* list = nullptr;
  ~Slist() { curl_slist_free_all(list); }
  void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

struct Mime {
  curl_mime* mime = nullptr;
  ~Mime() { curl_mime_free(mime); }
};

}  // namespace

// This also holds when the CA file itself cannot be loaded, not just when the server's certificate
// is refused.
bool EclHttpError::IsCertificateError() const {
  return curl_code_ == CURLE_PEER_FAILED_VERIFICATION || curl_code_ == CURLE_SSL_CACERT_BADFILE ||
         curl_code_ == CURLE_SSL_CERTPROBLEM;
}

// An empty text or callback means that SetCommon leaves the option at libcurl's default. The
// object stays at one address when its TmarluxHttp is moved.
struct TmarluxHttp::Impl {
  std::string proxy;
  std::string user, password;
  std::string charset = "utf-8";
  std::string agent;
  std::string ca_file;
  std::string extra_header;
  long timeout_ms = 0;
  ProgressFunc progress;
  long status = 0;

  // Upload and download are added together, so the total can grow once the size of the answer is
  // known. A non-zero return makes libcurl stop, which Perform raises as EclHttpError.
  static int OnProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* impl = static_cast<Impl*>(self);
    bool go_on = impl->progress(dlnow + ulnow, dltotal + ultotal);
    return go_on ? 0 : 1;
  }

  // Builds the text that Get puts in the URL and Post in the body. A parameter a with the value "1
  // 2" becomes a=1%202, and an empty value keeps its name and equals sign.
  std::string Escape(CURL* curl, const tphpfucparams& params) {
    std::string text;
    for (const auto& p : params.HtppParams) {
      if (p.IsSubmiteFileParam) throw EclHttpError("A file can only be sent by POST", 0, 0);
      char* n = curl_easy_escape(curl, p.paramname.c_str(), static_cast<int>(p.paramname.size()));
      char* v = curl_easy_escape(curl, p.paramvalue.c_str(), static_cast<int>(p.paramvalue.size()));
      if (!text.empty()) text += '&';
      text += std::string(n) + "=" + v;
      curl_free(n);
      curl_free(v);
    }
    return text;
  }

  void SetCommon(CURL* curl, Slist& headers, std::string& body) {
    // The first option checks who signed the certificate, the second that it was issued for the
    // host in the URL. With the first alone, a valid certificate of some other host would pass.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str());
    if (!proxy.empty()) curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
    if (!user.empty()) {
      curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
      curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    if (!agent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    // Keeps libcurl from using signals for its time-outs, which does not work in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (progress) {
      // libcurl has progress reports off by default and would not call OnProgress without this.
      curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    }
    headers.Add("Accept-Charset: " + charset);
    if (!extra_header.empty()) headers.Add(extra_header);
  }

  std::string Perform(CURL* curl, Slist& headers, std::string& body) {
    // The list is passed on only here because the first Add changes the pointer from null, and
    // Post may add a line after SetCommon.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    CURLcode rc = curl_easy_perform(curl);
    // Cleared first so that a request that got no answer does not leave the status of the one
    // before it.
    status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
      // libcurl does not fill the error buffer for every failure; the general text for the code
      // then stands in.
      std::string what = *error ? error : curl_easy_strerror(rc);
      if (IsSocketFailure(rc)) {
        long os_errno = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_errno);
        throw EclSocketError(what, rc, static_cast<int>(os_errno));
      }
      throw EclHttpError(what, rc, status);
    }
    // Redirects are not followed, so a 302 ends here as an exception with status 302. The curl
    // code 0 tells such an answer from a failed transfer, and its body is dropped.
    if (status < 200 || status >= 300)
      throw EclHttpError("The server answered with HTTP status " + std::to_string(status), 0, status);
    return body;
  }
};

TmarluxHttp::TmarluxHttp(int AProxyPort, const std::string& AProxyHost) : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  if (AProxyPort > 0 && !AProxyHost.empty()) impl_->proxy = AProxyHost + ":" + std::to_string(AProxyPort);
}

TmarluxHttp::~TmarluxHttp() = default;
// The moved-from client has no Impl left, so it may only be destroyed or assigned to.
TmarluxHttp::TmarluxHttp(TmarluxHttp&&) noexcept = default;
TmarluxHttp& TmarluxHttp::operator=(TmarluxHttp&&) noexcept = default;

void TmarluxHttp::SetBasicAuth(const std::string& user, const std::string& password) {
  impl_->user = user;
  impl_->password = password;
}
void TmarluxHttp::SetCharset(const std::string& charset) { impl_->charset = charset; }
void TmarluxHttp::SetUserAgent(const std::string& agent) { impl_->agent = agent; }
void TmarluxHttp::SetTimeout(int milliseconds) { impl_->timeout_ms = milliseconds; }
void TmarluxHttp::SetCaFile(const std::string& path) { impl_->ca_file = path; }
void TmarluxHttp::SetProgress(ProgressFunc progress) { impl_->progress = std::move(progress); }
void TmarluxHttp::SetExtraHeader(const std::string& line) {
  if (line.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument("An HTTP header line cannot hold a line break");
  impl_->extra_header = line;
}
long TmarluxHttp::ResponseCode() const { return impl_->status; }

std::string TmarluxHttp::Get(const std::string& url, const tphpfucparams& params) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  Slist headers;
  std::string body;
  impl_->SetCommon(curl.get(), headers, body);
  std::string query = impl_->Escape(curl.get(), params);
  // A URL that already has a query is extended: "/echo?x=y" with a set to "1 2" becomes
  // "/echo?x=y&a=1%202". Without parameters the URL goes out unchanged.
  std::string full = query.empty() ? url : url + (url.find('?') == std::string::npos ? "?" : "&") + query;
  curl_easy_setopt(curl.get(), CURLOPT_URL, full.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  return impl_->Perform(curl.get(), headers, body);
}

std::string TmarluxHttp::Post(const std::string& url, const tphpfucparams& params) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  Slist headers;
  std::string body;
  impl_->SetCommon(curl.get(), headers, body);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  bool has_file = false;
  // One file parameter is enough to switch the whole request to multipart, ordinary fields
  // included.
  for (const auto& p : params.HtppParams) has_file = has_file || p.IsSubmiteFileParam;
  // Declared outside the branches because Perform still reads from whichever of the two was
  // filled.
  Mime mime;
  std::string form;
  if (has_file) {
    mime.mime = curl_mime_init(curl.get());
    for (const auto& p : params.HtppParams) {
      curl_mimepart* part = curl_mime_addpart(mime.mime);
      curl_mime_name(part, p.paramname.c_str());
      if (p.IsSubmiteFileParam) {
        // A missing file is noticed here, before anything is sent. The content itself is read
        // during the transfer, so the file must stay in place until then.
        if (curl_mime_filedata(part, p.paramvalue.c_str()) != CURLE_OK)
          throw EclHttpError("Cannot read the file " + p.paramvalue, CURLE_READ_ERROR, 0);
      } else {
        curl_mime_data(part, p.paramvalue.data(), p.paramvalue.size());
      }
    }
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.mime);
  } else {
    form = impl_->Escape(curl.get(), params);
    // Only the urlencoded form names its type here; for multipart libcurl writes the header
    // itself, as it must contain the boundary it chose.
    headers.Add("Content-Type: application/x-www-form-urlencoded; charset=" + impl_->charset);
    // libcurl keeps this pointer without copying the text, so form must not change before Perform
    // returns.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
  }
  return impl_->Perform(curl.get(), headers, body);
}

}  // namespace quenda
