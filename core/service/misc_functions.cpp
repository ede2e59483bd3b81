#include "core/service/misc_functions.h"

#include <mqtt/async_client.h>

#include <boost/json.hpp>
#include <stdexcept>

#include "core/service/broker.h"

namespace quenda {

void TMiscfunctionsClient::UpdateDependencies(const std::string&, const std::string&, const std::string&) {
  throw std::runtime_error("the server service cannot run \"TMiscfunctions.UpdateDependencies\" on this system");
}

void TMiscfunctionsClient::CheckAndRunKitPrinter() { Send("CheckAndRunKitPrinter"); }

void TMiscfunctionsClient::Send(const std::string& method) {
  TServerServiceSettings s = settings_;
  s.channel_account = s.misc_account;
  auto client = NewBrokerClient(s, "misc");
  ConnectBroker(*client, s);
  const std::string body = boost::json::serialize(boost::json::object{{"method", "TMiscfunctions." + method}});
  const auto wait = std::chrono::milliseconds(s.connect_timeout_ms + 2000);
  try {
    client->publish(kMiscServiceTopic, body.data(), body.size(), 1, false)->wait_for(wait);
    client->disconnect()->wait_for(wait);
  } catch (const mqtt::exception& e) {
    throw std::runtime_error("cannot send \"TMiscfunctions." + method + "\": " + e.what());
  }
}

}  // namespace quenda
