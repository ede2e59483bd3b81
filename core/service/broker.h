// Connections of the service layer to the MQTT broker: TLS with the broker's certificate
// verified, the channel account, and the connect time-out of the settings.
#pragma once

#include <memory>
#include <string>

#include "common/mqtt_clients.h"
#include "core/service/service_settings.h"

namespace mqtt {
class async_client;
class connect_options;
}

namespace quenda {

// Topic root of one channel; throws std::invalid_argument for a name that is not plain.
std::string ChannelTopic(const std::string& channel);

// A new client (not connected) with a unique id built from `tag`.
MqttClientPtr<mqtt::async_client> NewBrokerClient(const TServerServiceSettings& s, const std::string& tag);
// Connects; `will_topic`, when given, is cleared (empty retained message) when the client
// vanishes without saying goodbye. Throws std::runtime_error when the broker is unreachable.
void ConnectBroker(mqtt::async_client& client, const TServerServiceSettings& s, const std::string& will_topic = "");

// 32 random hexadecimal digits.
std::string NewSessionId();

}  // namespace quenda
