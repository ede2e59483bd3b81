#include "core/service/broker.h"

#include <mqtt/async_client.h>

#include <random>
#include <stdexcept>

namespace quenda {

std::string ChannelTopic(const std::string& channel) {
  bool plain = !channel.empty() && channel.size() <= 64;
  for (unsigned char c : channel) plain = plain && (std::isalnum(c) || c == '_');
  if (!plain) throw std::invalid_argument("not a channel name: " + channel);
  return "quenda/callback/" + channel;
}

std::string NewSessionId() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[rng() & 15];
  return id;
}

MqttClientPtr<mqtt::async_client> NewBrokerClient(const TServerServiceSettings& s, const std::string& tag) {
  std::string uri = "ssl://" + s.broker_host + ":" + std::to_string(s.broker_port);
  return MakeMqttClient<mqtt::async_client>(uri, "quenda-" + tag + "-" + NewSessionId().substr(0, 12),
                                              mqtt::create_options(MQTTVERSION_3_1_1));
}

void ConnectBroker(mqtt::async_client& client, const TServerServiceSettings& s, const std::string& will_topic) {
  auto ssl = mqtt::ssl_options_builder().trust_store(s.ca_file).enable_server_cert_auth(true).verify(true).finalize();
  auto builder = mqtt::connect_options_builder()
                     .user_name(s.channel_account.user)
                     .password(s.channel_account.password)
                     .ssl(std::move(ssl))
                     .connect_timeout(std::chrono::milliseconds(s.connect_timeout_ms))
                     .clean_session(true);
  if (!will_topic.empty()) builder.will(mqtt::message(will_topic, "", 1, true));
  try {
    client.connect(builder.finalize())->wait_for(std::chrono::milliseconds(s.connect_timeout_ms + 2000));
  } catch (const mqtt::exception& e) {
    throw std::runtime_error(std::string("cannot reach the callback service: ") + e.what());
  }
  if (!client.is_connected()) throw std::runtime_error("cannot reach the callback service: time-out");
}

}  // namespace quenda
