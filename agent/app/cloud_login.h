// The login to the cloud controller: an HTTPS form post of username, password, currversion and
// os to "<controller>/cloudportal/CloudControllerip", certificate verified, through the proxy
// when one is set. The JSON reply's "ip" is the root of the agent's MQTT topics. Every failure
// comes back as a result with a message in plain words; nothing throws.
#pragma once

#include <string>

namespace quenda {

struct AgentSettings;

struct LoginReply {
  std::string type;
  std::string ip;  // the topic root
  int port = 0;
  int code = 0;
  std::string message;
};

struct LoginResult {
  bool ok = false;
  std::string message;  // for the user when not ok
  LoginReply reply;
};

extern const char kLoginPath[];  // "/cloudportal/CloudControllerip"

// Uses the settings' controller, proxy, user name and password.
LoginResult CloudLogin(const AgentSettings& settings, const std::string& currversion, const std::string& os);

// Reads the controller's reply; accepted when "type" is "success" and "ip" is a usable topic
// root (no MQTT wildcards).
LoginResult ReadLoginReply(const std::string& body);

}  // namespace quenda
