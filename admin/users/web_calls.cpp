#include "admin/users/web_calls.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <boost/json.hpp>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/text_util.h"
#include "common/http/marlux_http.h"
#include "core/types/account_exception.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"

namespace quenda {
namespace {

// Internet: some interface other than the loopback is up and running with an address.
class PosixDialUp final : public TDialUp {
 public:
  bool IsInternetConnected() override {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
      up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
  }
  // There is no dial-up program here.
  bool Dial(const TDialUpSettings&) override { return false; }
  void HangUp(const TDialUpSettings&) override {}
};

std::unique_ptr<TDialUp>& DialUpSlot() {
  static std::unique_ptr<TDialUp> slot = std::make_unique<PosixDialUp>();
  return slot;
}

// The installation's dial-up entry and proxy, from the business settings file.
TDialUpSettings SettingsOf(Tu_session& s) {
  const TIni_option& ini = s.ini_option();
  return {ini.CON_NAME(), ini.CON_USERNAME(), ini.CON_PASSWORD(), ini.CON_Proxy(), ini.CON_Port()};
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

StrArray SplitLines(const std::string& text) {
  StrArray lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string JoinLines(const StrArray& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// The script's own message: the text between the first two "#", else the JSON "errormsg".
std::string ScriptMessage(const std::string& text) {
  if (const size_t a = text.find('#'); a != std::string::npos) {
    const size_t b = text.find('#', a + 1);
    const std::string part = Trim(text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    if (!part.empty()) return part;
  }
  try {
    const auto v = boost::json::parse(text);
    if (const auto* m = v.as_object().if_contains("errormsg"); m && m->is_string()) return m->as_string().c_str();
  } catch (const std::exception&) {
  }
  return "";
}

}  // namespace

TDialUp& DialUp() { return *DialUpSlot(); }
void SetDialUp(std::unique_ptr<TDialUp> dialup) {
  DialUpSlot() = dialup ? std::move(dialup) : std::make_unique<PosixDialUp>();
}

bool IsInternetConnected() { return DialUp().IsInternetConnected(); }

bool DialUpConnect(Tu_session& ASession) {
  DialUp().Dial(SettingsOf(ASession));
  if (IsInternetConnected()) return true;
  throw EAccountException::CreateTerm(4655, 1450);
}

bool DialUpDisconnect(Tu_session& ASession) {
  DialUp().HangUp(SettingsOf(ASession));
  return true;
}

void SendHttpRequest(const std::string& AUrl, const std::map<std::string, std::string>& AFields,
                     const std::string& AUserAgent, int ATimeout, const std::string& AMethod,
                     const std::string& ACharset, TmarluxHttp* AHttp, const std::map<std::string, std::string>& AFiles,
                     const std::string& AExtraHeader, bool AEncodeFields, const std::string& AUserName,
                     const std::string& APassword, std::string& AResult) {
  std::unique_ptr<TmarluxHttp> own;
  if (!AHttp) AHttp = (own = std::make_unique<TmarluxHttp>()).get();
  if (!ACharset.empty()) AHttp->SetCharset(ACharset);
  AHttp->SetExtraHeader(AExtraHeader);
  if (!AUserAgent.empty()) AHttp->SetUserAgent(AUserAgent);
  AHttp->SetTimeout(ATimeout);
  tphpfucparams params;
  for (const auto& [name, value] : AFields) params.Add(name, AEncodeFields ? Utf8AsAnsiStr(value) : value);
  for (const auto& [name, path] : AFiles) params.Add(name, path, true);
  if (!AUserName.empty()) AHttp->SetBasicAuth(AUserName, APassword);
  try {
    AResult = AMethod == "post" ? AHttp->Post(AUrl, params) : AHttp->Get(AUrl, params);
  } catch (const EclSocketError& e) {
    AResult = Trim(std::strerror(e.system_error()));
  }
}

void CheckScriptReply(StrArray& lines, bool AExpectXml, bool AExpectDownloadMarker) {
  static const std::string kMarker = "D@NLOAD SUCCESSFUL";
  const std::string text = JoinLines(lines);
  bool ok;
  if (AExpectDownloadMarker) {
    ok = !lines.empty() && lines.back().find(kMarker) != std::string::npos;
    if (ok) lines.back().erase(lines.back().find(kMarker), kMarker.size());
  } else if (AExpectXml) {
    ok = text.find("xml") != std::string::npos;
  } else {
    ok = lines.empty() || Trim(lines.back()) != "error";
  }
  if (ok) return;
  if (text.find("errormsg") == std::string::npos) throw EAccountException::CreateTerm(4259, 1452);
  throw EAccountException::CreateErrCode(ScriptMessage(text), 1452);
}

bool RunServerScript(Tu_session& ASession, const std::string& AUrl, StrArray& AResult, const tphpfucparams* AParams,
                     const TmarluxHttp::ProgressFunc& AProgressBar, const std::string& ASaveToFile, bool AExpectXml,
                     bool AExpectDownloadMarker,
                     const std::string& AUserName, const std::string& APassword, int ATimeoutMs) {
  bool dialled = false;
  if (!IsInternetConnected()) dialled = DialUpConnect(ASession);
  const TDialUpSettings settings = SettingsOf(ASession);
  TmarluxHttp http(settings.CON_Port, settings.CON_Proxy);
  http.SetUserAgent("quenda");
  if (AProgressBar) http.SetProgress(AProgressBar);
  if (!AUserName.empty()) http.SetBasicAuth(AUserName, APassword);
  http.SetTimeout(ATimeoutMs);
  const std::string body = AParams && AParams->count() > 0 ? http.Post(AUrl, *AParams) : http.Get(AUrl);
  AResult = SplitLines(body);
  CheckScriptReply(AResult, AExpectXml, AExpectDownloadMarker);
  if (!ASaveToFile.empty()) {
    std::ofstream out(ASaveToFile, std::ios::binary);
    out << JoinLines(AResult);
    out.close();
    // A reply the caller cannot find afterwards is no success.
    if (!out) throw std::runtime_error("cannot write the reply file " + ASaveToFile);
  }
  if (dialled) DialUpDisconnect(ASession);
  return true;
}

}  // namespace quenda
