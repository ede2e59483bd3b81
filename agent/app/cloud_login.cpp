#include "agent/app/cloud_login.h"

#include <boost/json.hpp>
#include <strings.h>

#include "agent/app/agent_settings.h"
#include "common/http/marlux_http.h"

namespace quenda {

const char kLoginPath[] = "/cloudportal/CloudControllerip";

namespace {

std::string Text(const boost::json::object& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) return "";
  if (it->value().is_string()) return std::string(it->value().as_string());
  if (it->value().is_int64()) return std::to_string(it->value().as_int64());
  return "";
}

int Number(const boost::json::object& o, const char* key) {
  try {
    return std::stoi(Text(o, key));
  } catch (const std::exception&) {
    return 0;
  }
}

LoginResult Failed(std::string message) { return {false, std::move(message), {}}; }

bool IsTopicRoot(const std::string& root) {
  return !root.empty() && root.find_first_of("+#") == std::string::npos && root.find('\0') == std::string::npos;
}

}  // namespace

LoginResult ReadLoginReply(const std::string& body) {
  boost::system::error_code ec;
  auto value = boost::json::parse(body, ec);
  if (ec || !value.is_object()) return Failed("The cloud controller sent an answer that cannot be read.");
  const auto& o = value.as_object();
  LoginReply r{Text(o, "type"), Text(o, "ip"), Number(o, "port"), Number(o, "code"), Text(o, "message")};
  if (strcasecmp(r.type.c_str(), "success") != 0) {
    auto why = r.message.empty() ? std::string("The cloud controller refused the login.") : r.message;
    return {false, why, r};
  }
  if (!IsTopicRoot(r.ip)) return {false, "The cloud controller gave no usable command channel.", r};
  return {true, "", r};
}

LoginResult CloudLogin(const AgentSettings& s, const std::string& currversion, const std::string& os) {
  if (s.controller.empty()) return Failed("The address of the cloud controller is not set.");
  TmarluxHttp http(s.proxy_port, s.proxy_server);
  http.SetCaFile(s.controller_ca);
  http.SetTimeout(20000);
  http.SetUserAgent("QuendaCloudPrint/" + currversion);
  tphpfucparams params;
  params.Add("username", s.username);
  params.Add("password", s.printpwd);
  params.Add("currversion", currversion);
  params.Add("os", os);
  try {
    return ReadLoginReply(http.Post(s.controller + kLoginPath, params));
  } catch (const EclSocketError& e) {
    return Failed("The cloud controller cannot be reached (" + std::string(e.what()) + ").");
  } catch (const EclHttpError& e) {
    if (e.IsCertificateError())
      return Failed("The cloud controller's certificate is not trusted; the login was not sent.");
    return Failed("The login failed: " + std::string(e.what()));
  }
}

}  // namespace quenda
