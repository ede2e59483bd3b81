// A controller made without events (behind a web or service call) tells the other stations on
// the callback channel, against the test broker.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>

#include "common/main_thread.h"
#include "core/service/callback.h"
#include "pos/tests/pos_fixture.h"
#include "admin/extensions/extension_settings.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

class ChannelTest : public PosDbTest {
 protected:
  void SetUp() override {
    PosDbTest::SetUp();
    SetMainThreadQueue(&loop);
    const MqttServer& mq = RequireMqtt();
    broker.broker_host = mq.host, broker.broker_port = mq.port, broker.ca_file = mq.ca_file;
    broker.channel_account = {mq.user, mq.password};
    ExtensionSettings().ServerService = broker;
  }
  void TearDown() override {
    ExtensionSettings().ServerService = TServerServiceSettings{};
    SetMainThreadQueue(nullptr);
    PosDbTest::TearDown();
  }
  SimpleMainLoop loop;
  TServerServiceSettings broker;
};

TEST_F(ChannelTest, WithoutEventsASaveIsAnnouncedOnTheChannel) {
  const int table = MakeTable("Q1");
  std::vector<TDataSnapMsg> got;
  TBC_CallBack listener(broker, {"PC-2", 1, "v", 1, ""}, [&](const TDataSnapMsg& m) { got.push_back(m); }, false);
  listener.CreateDataSnapReciver("QuendaCallack");
  auto pos = SavedTableBill(table, {{1, 1, 10}});
  // Other programs may talk on the channel too: look for this station's two messages.
  const auto tables = boost::json::parse(R"({"tbid1":)" + std::to_string(table) + R"(,"tbid2":0,"secid":0})");
  const auto kitchen = boost::json::parse(R"({"billid":)" + std::to_string(pos->bill_id) + "}");
  const auto heard = [&](int kind, const boost::json::value& text) {
    for (const TDataSnapMsg& m : got)
      if (m.Intval == kind && boost::json::parse(m.Strval) == text) return true;
    return false;
  };
  EXPECT_TRUE(loop.RunUntil([&] { return heard(1, tables) && heard(2, kitchen); }, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace quenda::test
