/*
 * Checks the broker from a client's side: a message comes back over TLS, and a connection with the
 * wrong authority or password is refused.
 */
#include <gtest/gtest.h>
#include <mqtt/async_client.h>

#include <chrono>

#include "testsupport/services.h"

namespace quenda::test {
namespace {

mqtt::connect_options Options(const MqttServer& s, const std::string& ca) {
  // verify(true) adds the host name check, so the broker's certificate must match the host in the
  // URI.
  auto ssl = mqtt::ssl_options_builder().trust_store(ca).enable_server_cert_auth(true).verify(true).finalize();
  return mqtt::connect_options_builder()
      .user_name(s.user)
      .password(s.password)
      .ssl(std::move(ssl))
      .connect_timeout(std::chrono::seconds(5))
      .clean_session(true)
      .finalize();
}

std::string Uri(const MqttServer& s) { return "ssl://" + s.host + ":" + std::to_string(s.port); }

TEST(MosquittoBroker, RoundTripsAMessageOverTls) {
  const MqttServer& s = RequireMqtt();
  mqtt::async_client client(Uri(s), "services-test-rt");
  client.connect(Options(s, s.ca_file))->wait();
  // Consuming starts before the subscription, so that a message arriving at once is queued.
  client.start_consuming();
  client.subscribe("quenda/test/rt", 1)->wait();
  client.publish("quenda/test/rt", "مرحبا", 1, false)->wait();
  mqtt::const_message_ptr msg;
  // ASSERT rather than EXPECT, because msg stays null on a timeout and is dereferenced next.
  ASSERT_TRUE(client.try_consume_message_for(&msg, std::chrono::seconds(5)));
  EXPECT_EQ(msg->to_string(), "مرحبا");
  client.disconnect()->wait();
}

TEST(MosquittoBroker, RefusesAClientThatDoesNotTrustItsAuthority) {
  const MqttServer& s = RequireMqtt();
  mqtt::async_client client(Uri(s), "services-test-rogue");
  // connect() only starts the attempt; wait() throws when it fails.
  EXPECT_THROW(client.connect(Options(s, s.rogue_ca_file))->wait(), mqtt::exception);
}

TEST(MosquittoBroker, RefusesAWrongPassword) {
  // A copy, because RequireMqtt answers one object shared by all tests.
  MqttServer s = RequireMqtt();
  s.password = "wrong";
  mqtt::async_client client(Uri(s), "services-test-badpw");
  EXPECT_THROW(client.connect(Options(s, s.ca_file))->wait(), mqtt::exception);
}

}  // namespace
}  // namespace quenda::test
