// Web script calls: a general HTTP request with form fields and files, and the call of a
// server script that dials the configured dial-up connection when there is no internet,
// posts or gets, and decides from the reply whether the script succeeded.
//
// What callers may rely on:
// - RunServerScript raises EAccountException 1450 (term 4655) when there is no internet
//   after dialling, and 1452 when the script reports an error or the reply lacks what the
//   mode expects: the script's own message ("...#message#..." or JSON "errormsg") or term 4259.
// - Dialling goes through TDialUp. This system's POSIX implementation has no dial-up program:
//   its Dial reports "not available" (false), so a computer without internet gets 1450.
// - SendHttpRequest gives socket errors back as the result text instead of raising; its extra
//   header line goes with the request (a line break in it raises std::invalid_argument).
// - RunServerScript goes through the proxy of the business settings file (CON_Proxy, CON_Port)
//   when both are set.
// - A reply that RunServerScript is asked to save and cannot write raises std::runtime_error;
//   a call that gets no whole reply within its time-out raises the HTTP client's error.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/http/marlux_http.h"
#include "core/types/arrays.h"

namespace quenda {

class Tu_session;

// The dial-up and proxy settings of the installation (the business settings file's CON_NAME,
// CON_USERNAME, CON_PASSWORD, CON_Proxy and CON_Port).
struct TDialUpSettings {
  std::string CON_NAME, CON_USERNAME, CON_PASSWORD;
  std::string CON_Proxy;
  int CON_Port = 0;
};

// The operating system's internet check and dial-up program.
class TDialUp {
 public:
  virtual ~TDialUp() = default;
  virtual bool IsInternetConnected() = 0;
  // Dials and waits; false when this system cannot dial at all.
  virtual bool Dial(const TDialUpSettings& settings) = 0;
  virtual void HangUp(const TDialUpSettings& settings) = 0;
};
// The process's dial-up layer (the POSIX one unless replaced; replacing by none restores it).
TDialUp& DialUp();
void SetDialUp(std::unique_ptr<TDialUp> dialup);

bool IsInternetConnected();
bool DialUpConnect(Tu_session& ASession);
bool DialUpDisconnect(Tu_session& ASession);

void SendHttpRequest(const std::string& AUrl, const std::map<std::string, std::string>& AFields,
                     const std::string& AUserAgent, int ATimeout, const std::string& AMethod,
                     const std::string& ACharset, TmarluxHttp* AHttp, const std::map<std::string, std::string>& AFiles,
                     const std::string& AExtraHeader, bool AEncodeFields, const std::string& AUserName,
                     const std::string& APassword, std::string& AResult);

// How long a script call may take, posting or getting, before it fails.
inline constexpr int kServerScriptTimeoutMs = 120000;

// AProgressBar, when given, is told of the transfer as it goes (false from it stops the call).
bool RunServerScript(Tu_session& ASession, const std::string& AUrl, StrArray& AResult, const tphpfucparams* AParams,
                     const TmarluxHttp::ProgressFunc& AProgressBar, const std::string& ASaveToFile, bool AExpectXml,
                     bool AExpectDownloadMarker,
                     const std::string& AUserName = "", const std::string& APassword = "",
                     int ATimeoutMs = kServerScriptTimeoutMs);

// The success rule of a script reply (lines as received; the download marker is removed from
// the last line on success); raises 1452 on failure.
void CheckScriptReply(StrArray& lines, bool AExpectXml, bool AExpectDownloadMarker);

}  // namespace quenda
