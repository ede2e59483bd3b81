// Station notifications over the callback channel and finding and starting the kitchen print
// server, against the test broker.
#include <gtest/gtest.h>
#include <mqtt/async_client.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "common/main_thread.h"
#include "core/service/broker.h"
#include "core/service/callback.h"
#include "core/service/misc_functions.h"
#include "pos/kitchen/kit_print_server.h"
#include "pos/kitchen/station_notify.h"
#include "session/base/ini_option.h"
#include "session/base/tests/session_fixture.h"
#include "admin/extensions/extension_settings.h"
#include "testsupport/services.h"

namespace quenda::test {
namespace {

TServerServiceSettings BrokerSettings() {
  const MqttServer& mq = RequireMqtt();
  TServerServiceSettings s;
  s.broker_host = mq.host, s.broker_port = mq.port, s.ca_file = mq.ca_file;
  s.channel_account = {mq.user, mq.password};
  return s;
}

// The guard as the test sets it, and what the platform was asked to start.
struct StubPlatform : TKitPrintServerPlatform {
  // Stands in for the single-instance guard: true means a kitchen print server already holds it.
  bool guard_held = false;
  int channel_questions = 0;
  std::vector<std::string> started;
  bool SingleInstanceMutex(const std::string&, bool) override { return guard_held; }
  std::string ChannelClients(const std::string& AServer, const std::string& AChannel) override {
    // Counts the question and then passes it to the real implementation, so the answer still comes
    // from the test broker.
    ++channel_questions;
    return TKitPrintServerPlatform::ChannelClients(AServer, AChannel);
  }
  // The prefix records which of the two ways of starting was used.
  void RunInActiveUserSession(const std::string& f) override { started.push_back("user:" + f); }
  void ShellOpen(const std::string& f) override { started.push_back("shell:" + f); }
};

class StationTest : public ::testing::Test {
 protected:
  // Settings, platform and main-thread queue are global. Each test begins with default settings
  // plus the broker's, and TearDown detaches the queue while loop_ still exists, so no pointer to
  // it is left behind.
  void SetUp() override {
    SetMainThreadQueue(&loop_);
    ExtensionSettings() = TExtensionSettings{};
    ExtensionSettings().ServerService = BrokerSettings();
    SetKitPrintServerPlatform(platform_);
  }
  void TearDown() override {
    SetKitPrintServerPlatform(nullptr);
    SetMainThreadQueue(nullptr);
    ExtensionSettings() = TExtensionSettings{};
  }
  // Connects under the given program number, which is what the search for a kitchen print server
  // goes by. The client is present for as long as the caller keeps the pointer.
  std::unique_ptr<TBC_CallBack> Client(int program, const std::string& channel) {
    auto c = std::make_unique<TBC_CallBack>(BrokerSettings(), TCallBackIdentity{"PC", 1, "u", program, ""}, nullptr,
                                            true);
    c->CreateDataSnapReciver(channel);
    return c;
  }
  SimpleMainLoop loop_;
  std::shared_ptr<StubPlatform> platform_ = std::make_shared<StubPlatform>();
};

TEST_F(StationTest, EventsTakePrecedenceOverTheChannel) {
  // Both sides are parsed, so member order and spacing do not matter.
  EXPECT_EQ(boost::json::parse(TStationNotifier::TableNotifyMsg(5, 0, 2)),
            boost::json::parse(R"({"tbid1":5,"tbid2":0,"secid":2})"));
  std::vector<int> tables;
  int kitchens = 0;
  TStationNotifier both([&](int a, int b, int c) { tables = {a, b, c}; }, [&] { ++kitchens; }, nullptr);
  // The table event receives the first three numbers. The last one, the bill id, goes to neither
  // event, since the kitchen event takes no arguments.
  both.NotifyStations(4, 3, 0, 9);
  EXPECT_EQ(tables, (std::vector<int>{4, 3, 0}));
  EXPECT_EQ(kitchens, 1);
  // With a table event but no kitchen event the controller has no channel client: nothing more.
  TStationNotifier tables_only([&](int a, int b, int c) { tables = {a, b, c}; }, nullptr, nullptr);
  tables_only.NotifyStations(0, 0, 7, 9);
  EXPECT_EQ(tables, (std::vector<int>{0, 0, 7}));
  // Without a client this must simply return; the test passes if nothing is thrown.
  TStationNotifier::KitchensNotifyRefresh(nullptr, 9);
}

TEST_F(StationTest, WithoutEventsTheOtherStationsHearItOnTheChannel) {
  // A fresh name per run keeps messages of other runs on the same broker out of the list.
  const std::string channel = "kit_" + NewSessionId().substr(0, 8);
  std::vector<TDataSnapMsg> got;
  TBC_CallBack listener(BrokerSettings(), {"PC-2", 1, "v", 1, ""}, [&](const TDataSnapMsg& m) { got.push_back(m); },
                        false);
  listener.CreateDataSnapReciver(channel);
  auto own = Client(1, channel);
  TStationNotifier(nullptr, nullptr, own.get()).NotifyStations(11, 12, 0, 40);
  // Runs the main loop until both messages are in, for at most 5 seconds. It has to be an ASSERT,
  // because the lines below index the first two entries.
  ASSERT_TRUE(loop_.RunUntil([&] { return got.size() >= 2; }, std::chrono::seconds(5)));
  // The Intval tells the messages apart: 1 carries the tables and the section, 2 the bill id for
  // the kitchens.
  EXPECT_EQ(got[0].Intval, 1);
  EXPECT_EQ(boost::json::parse(got[0].Strval), boost::json::parse(R"({"tbid1":11,"tbid2":12,"secid":0})"));
  EXPECT_EQ(got[1].Intval, 2);
  EXPECT_EQ(boost::json::parse(got[1].Strval), boost::json::parse(R"({"billid":40})"));
}

TEST_F(StationTest, TheKitchenPrintServerIsFoundByItsGuardOrOnTheChannel) {
  // Another program on the channel must not be taken for the kitchen print server: number 3 is not
  // accepted, number 7 is.
  auto other_program = Client(3, "QuendaCallack");
  EXPECT_FALSE(TKitPrintServer::CheckIfKitPrintAlreadyRuning(RequireMqtt().host, false));
  auto kitchen_server = Client(7, "QuendaCallack");
  EXPECT_TRUE(TKitPrintServer::CheckIfKitPrintAlreadyRuning(RequireMqtt().host, false));
  EXPECT_EQ(platform_->channel_questions, 2);

  platform_->guard_held = true;
  // The host cannot be resolved, so a true answer can come only from the guard, before any
  // connection is tried.
  EXPECT_TRUE(TKitPrintServer::CheckIfKitPrintAlreadyRuning("no-such-host.invalid", false));
  EXPECT_EQ(platform_->channel_questions, 2);  // the guard answered: the server was not asked

  platform_->guard_held = false;
  // When the broker cannot be reached the check throws instead of answering "not running", so
  // callers must expect an exception.
  ExtensionSettings().ServerService.broker_port = 1;
  EXPECT_THROW(TKitPrintServer::CheckIfKitPrintAlreadyRuning("127.0.0.1", false), std::exception);
}

TEST_F(StationTest, OnlyAPresentProgramThatDoesNotRunYetIsStarted) {
  ExtensionSettings().ServerService.broker_host = RequireMqtt().host;
  auto session = NewSession("no_company", "no_master");
  // RunKitPrintApp looks for KitPrintServer.exe in this directory, which is why the file is
  // created there below.
  session->ini_option().SetApplicationFilesDir(::testing::TempDir());
  EXPECT_FALSE(TKitPrintServer::RunKitPrintApp(*session));  // no program file
  EXPECT_TRUE(platform_->started.empty());

  const std::string file = ::testing::TempDir() + "KitPrintServer.exe";
  // Any content will do: only the file's presence is checked, and the stub platform starts
  // nothing.
  std::ofstream(file) << "x";
  EXPECT_TRUE(TKitPrintServer::RunKitPrintApp(*session));
  // Both calls start the program because the guard is still free. RunKitPrintApp starts it in the
  // active user's session, while false here selects the plain shell start.
  EXPECT_TRUE(TKitPrintServer::ExecuteKitPrintApp(file, false));
  EXPECT_EQ(platform_->started, (std::vector<std::string>{"user:" + file, "shell:" + file}));

  platform_->guard_held = true;
  // With the guard taken nothing more is started, so the list stays at two entries.
  EXPECT_FALSE(TKitPrintServer::ExecuteKitPrintApp(file, true));
  EXPECT_EQ(platform_->started.size(), 2u);
  std::filesystem::remove(file);
}

TEST_F(StationTest, AskingAnUnreachableServerReturnsAtOnceWithoutAnError) {
  SetKitPrintServerPlatform(nullptr);  // the real server-service call, which fails here
  auto session = NewSession("no_company", "no_master");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(TKitPrintServer::CheckKitPrinter(*session));
  // The limit covers the call alone: the caller must not be held up while the connection attempt
  // fails.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(StationTest, TheServerServiceOfTheSessionsHostIsAskedToStartTheKitchenServer) {
  // The test stands in for the server service: it listens where the request goes.
  auto listener = NewBrokerClient(BrokerSettings(), "misc-listener");
  // The message callback runs on the MQTT client's own thread, so the list is shared with the
  // polling below.
  std::mutex mutex;
  std::vector<std::string> requests;
  // Set before connecting, so that no message can arrive without a handler.
  listener->set_message_callback([&](mqtt::const_message_ptr msg) {
    std::lock_guard lock(mutex);
    requests.push_back(msg->to_string());
  });
  ConnectBroker(*listener, BrokerSettings());
  // Waits until the broker has confirmed the subscription; a request published earlier could be
  // missed.
  listener->subscribe(kMiscServiceTopic, 1)->wait();

  SetKitPrintServerPlatform(nullptr);
  ExtensionSettings().ServerService.broker_host = "no-such-host.invalid";  // only the session's host works
  ExtensionSettings().ServerService.misc_account = {RequireMqtt().user, RequireMqtt().password};
  auto session = NewSession("no_company", "no_master");
  session->ini_option().SetServerService(RequireMqtt().host);
  TKitPrintServer::CheckKitPrinter(*session);

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto count = [&] {
    std::lock_guard lock(mutex);
    return requests.size();
  };
  // Polls for up to 10 seconds, taking the lock only inside count() so that the callback can get
  // in between.
  while (count() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Disconnecting ends delivery before requests is read without the lock.
  listener->disconnect()->wait();
  ASSERT_EQ(requests.size(), 1u);
  // The request must be an object with this one member and no other. The extra parentheses keep
  // the macro from splitting its argument at the comma.
  EXPECT_EQ(boost::json::parse(requests[0]), (boost::json::value{{"method", "TMiscfunctions.CheckAndRunKitPrinter"}}));
}

}  // namespace
}  // namespace quenda::test
