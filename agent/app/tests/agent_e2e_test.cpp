// The agent against real parts: the HTTPS stand-in of the cloud controller, mosquitto over TLS
// and the CUPS test printer.
#include <gtest/gtest.h>
#include <mqtt/async_client.h>

#include <boost/json.hpp>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "agent/app/agent_settings.h"
#include "common/base64_text.h"
#include "common/mqtt_clients.h"
#include "agent/app/cloud_print_agent.h"
#include "agent/app/print_job_status.h"
#include "agent/app/report_library.h"
#include "agent/app/tests/private_broker.h"
#include "agent/app/tests/run_until.h"
#include "agent/app/tests/test_dir.h"
#include "testsupport/standin/standin_process.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using std::chrono::seconds;

// A fresh suffix for client ids, topics and job names, so that runs sharing a broker or a spooler
// do not pick up each other's messages and jobs.
std::string Random() { return std::to_string(std::random_device{}()); }

// A client of the cloud side: publishes commands and collects the agent's replies.
class CloudSide {
 public:
  CloudSide(unsigned port, const std::string& reply_topic) {
    const auto& m = test::RequireMqtt();
    client_ = MakeMqttClient<mqtt::async_client>("ssl://localhost:" + std::to_string(port), "cloud-" + Random());
    // Set before connecting, so no reply can arrive unheard. The callback runs on the client
    // library's thread, hence the lock shared with Replies().
    client_->set_message_callback([this](mqtt::const_message_ptr msg) {
      std::lock_guard lock(mu_);
      replies_.push_back(bj::parse(msg->to_string()).as_object());
    });
    auto ssl = mqtt::ssl_options_builder().trust_store(m.ca_file).enable_server_cert_auth(true).finalize();
    auto opts = mqtt::connect_options_builder().user_name(m.user).password(m.password).ssl(ssl).finalize();
    client_->connect(opts)->wait();
    // Waiting for the subscription means that a command published after construction cannot be
    // answered before this client listens.
    client_->subscribe(reply_topic, 1)->wait();
  }
  ~CloudSide() {
    // The broker may be gone by now, and an exception leaving a destructor would end the whole
    // test program.
    try {
      client_->disconnect()->wait();
    } catch (const mqtt::exception&) {
    }
  }
  // Sent with QoS 1 and not retained: wait() returns once the broker has acknowledged the message,
  // and later subscribers do not receive it.
  void Publish(const std::string& topic, const std::string& payload) { client_->publish(topic, payload, 1, false)->wait(); }
  // Publishes without waiting for each, keeping below what the client library buffers.
  void PublishBurst(const std::string& topic, const std::vector<std::string>& payloads) {
    std::deque<mqtt::delivery_token_ptr> pending;
    for (const auto& p : payloads) {
      // At most 50 messages are in flight. The 51st publish first waits for the oldest one, the
      // 52nd for the second, and so on, which keeps the order and bounds the buffer.
      if (pending.size() >= 50) {
        pending.front()->wait();
        pending.pop_front();
      }
      pending.push_back(client_->publish(topic, p, 1, false));
    }
    // The rest are waited for here, so on return the broker has acknowledged the whole burst.
    for (auto& t : pending) t->wait();
  }
  std::vector<bj::object> Replies() {
    // Returns a copy made under the lock, so callers can walk it while further replies arrive.
    std::lock_guard lock(mu_);
    return replies_;
  }

 private:
  MqttClientPtr<mqtt::async_client> client_;
  std::mutex mu_;
  std::vector<bj::object> replies_;
};

std::string PrintCommand(const std::string& uuid, const std::string& printer) {
  // The stream is a JSON text of its own, carried as Base64 inside the outer JSON. Its document
  // name, "Quenda-" and the uuid, is what the tests later look for in CUPS.
  bj::object stream{{"document", "Quenda-" + uuid}, {"printer", printer}, {"content", "Invoice " + uuid + "\n"}};
  return bj::serialize(bj::object{{"command", "print"},
                                      {"stream", Base64Encode(bj::serialize(stream))},
                                      {"printuuid", uuid},
                                      {"printername", printer}});
}

std::string StatusCommand(const std::string& uuid, const std::string& printer) {
  return bj::serialize(bj::object{{"command", "getprintstat"}, {"printuuid", uuid}, {"printername", printer}});
}

class AgentEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& tls = test::RequireTls();
    printer_ = test::RequirePrinter();
    root_ = "quenda/e2e-" + Random() + "/";
    standin_ = std::make_unique<test::CloudControllerStandin>(
        test::StandinOptions{tls.cert, tls.key, "quenda", "secret", root_});
    // Start needs the report library in the data folder or the installation, so a copy is put in
    // the data folder for every test.
    std::filesystem::copy_file(QUENDA_REPORT_MODULE, dir_.path() + kReportLibraryFile);
    WriteSettings(test::RequireMqtt().port);
  }

  void WriteSettings(unsigned broker_port) {
    const auto& m = test::RequireMqtt();
    // Opening the stream truncates the file, so a second call replaces all settings, a stored
    // login included. Call it before StartAgent, which reads them.
    std::ofstream(dir_.path() + kSettingsFileName)
        << "[cloud]\ncontroller=" << standin_->Url() << "\ncontrollerca=" << m.ca_file << "\nbroker=" << m.host
        << "\nbrokerport=" << broker_port << "\nbrokeruser=" << m.user << "\nbrokerpwd=" << m.password
        << "\nbrokerca=" << m.ca_file << "\n";
  }

  std::unique_ptr<TCloudPrintAgent> StartAgent() {
    AgentOptions options;
    options.data_dir = dir_.path();
    // Short pauses between attempts let the reconnect and retry tests finish within their time
    // limits.
    options.timings.reconnect_s = 1;
    options.timings.retry_ms = 500;
    AgentUi ui;
    // The callbacks write into the fixture's vectors, so an agent made here must not outlive the
    // fixture.
    ui.show_error = [this](const std::string& title, const std::string& text) { errors_.push_back(title + ": " + text); };
    ui.log = [this](const std::string& line) { log_.push_back(line); };
    auto agent = std::make_unique<TCloudPrintAgent>(loop_, options, ui);
    std::string stop;
    // ASSERT_TRUE needs a function returning void; this one returns the agent, so a failed start
    // is recorded and the test goes on.
    EXPECT_TRUE(agent->Start(stop)) << stop;
    return agent;
  }

  // Agent work posted to loop_ moves on while the loop is driven here, on the test's thread. The
  // result tells whether the condition held before the time ran out.
  bool RunUntil(const std::function<bool()>& done, int secs = 15) { return test::RunLoopUntil(loop_, done, seconds(secs)); }

  // Waits for the reply to `command` about the job `uuid`.
  std::optional<bj::object> Reply(CloudSide& cloud, const std::string& command, const std::string& uuid) {
    std::optional<bj::object> found;
    // Replies() hands out a copy, so operator[] can add a null for a missing key without changing
    // the collected replies. Such a reply simply does not match.
    RunUntil([&] {
      for (auto& r : cloud.Replies())
        if (r["command"] == command.c_str() && r["printuuid"] == uuid.c_str()) found = r;
      return found.has_value();
    });
    return found;
  }

  std::string ReadSettingsFile() {
    std::ifstream in(dir_.path() + kSettingsFileName);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // A failed ASSERT leaves this helper but not the test that called it, so the caller carries on
  // with the failure recorded.
  void PrintAndCheck(CloudSide& cloud, const std::string& topic) {
    std::string uuid = Random();
    cloud.Publish(topic, PrintCommand(uuid, printer_));
    auto echo = Reply(cloud, "print", uuid);
    ASSERT_TRUE(echo) << "no echo of the print command";
    // The acknowledgement repeats the command with printstatus added and the stream emptied, which
    // spares sending the document back.
    EXPECT_EQ((*echo)["printstatus"], true);
    EXPECT_EQ((*echo)["stream"], "");
    // The job must be in the spooler before its status is asked for; a query that came too early
    // would get pjsUnknownError.
    EXPECT_TRUE(RunUntil([&] { return FindPrintJobStatus("Quenda-" + uuid, printer_).has_value(); }, 10))
        << "no job Quenda-" << uuid << " in CUPS";
    cloud.Publish(topic, StatusCommand(uuid, printer_));
    auto stat = Reply(cloud, "getprintstat", uuid);
    ASSERT_TRUE(stat) << "no answer to getprintstat";
    std::string state(stat->at("printstat").as_string());
    // The printer works at its own pace, so the job may be queued, printing or done when the query
    // arrives. Other states are failures.
    EXPECT_TRUE(state == "pjsOk" || state == "pjsInProgress" || state == "pjsInQue") << state;
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }

  test::TempFolder dir_;
  std::string printer_, root_;
  std::unique_ptr<test::CloudControllerStandin> standin_;
  std::vector<std::string> errors_, log_;
  SimpleMainLoop loop_;  // outlives the agents made from it
};

TEST_F(AgentEndToEnd, LogsInPrintsAndAnswersTheJobStatus) {
  auto agent = StartAgent();
  EXPECT_FALSE(agent->LoggedIn());
  auto result = agent->Login("quenda", "secret", "PC1");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); })) << "never subscribed";
  CloudSide cloud(test::RequireMqtt().port, root_);
  PrintAndCheck(cloud, root_ + "PC1");

  // The settings keep the login, with no password in clear.
  auto text = ReadSettingsFile();
  // The login password and the broker's password are both searched for. WriteSettings put the
  // latter in the file as plain text, so the agent must have rewritten it.
  EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  EXPECT_EQ(text.find(test::RequireMqtt().password), std::string::npos) << text;
  EXPECT_NE(text.find("printcode=PC1"), std::string::npos) << text;

  // A stored print code and password log in at once at the next start; a log-out forgets them.
  agent.reset();
  agent = StartAgent();
  EXPECT_TRUE(agent->LoggedIn());
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); }));
  PrintAndCheck(cloud, root_ + "PC1");
  agent->Logout();
  EXPECT_FALSE(agent->LoggedIn());
  agent.reset();
  // This agent knows only what it reads from the file, so the log-out must have been stored and
  // not just held in memory.
  EXPECT_FALSE(StartAgent()->LoggedIn());
}

TEST_F(AgentEndToEnd, ARefusedLoginOpensNoChannel) {
  auto agent = StartAgent();
  auto wrong = agent->Login("quenda", "guess", "PC1");
  EXPECT_FALSE(wrong.ok);
  EXPECT_EQ(wrong.message, "Wrong user name or password");
  EXPECT_FALSE(agent->LoggedIn());
  // The account is right here and the print code is wrong. Login is called without the window, so
  // the refusal does not rest on the dialog's own check.
  EXPECT_FALSE(agent->Login("quenda", "secret", "PC/1").ok);
  EXPECT_FALSE(agent->LoggedIn());
}

TEST_F(AgentEndToEnd, BadMessagesLeaveTheAgentRunningAndAreNotAnswered) {
  auto agent = StartAgent();
  ASSERT_TRUE(agent->Login("quenda", "secret", "PC2").ok);
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); }));
  CloudSide cloud(test::RequireMqtt().port, root_);
  std::string topic = root_ + "PC2";
  // In turn: text that is not JSON, JSON cut off inside a string, an unknown command, an object
  // without a command, and two raw bytes that are not valid UTF-8.
  for (std::string bad : {std::string("garbage"), std::string("{\"command\":\"print\",\"stream\":\"eA"),
                          std::string(R"({"command":"format-disk"})"), std::string(R"({"printuuid":"1"})"),
                          std::string("\x01\xff", 2)})
    cloud.Publish(topic, bad);
  // A good query goes out last on the same topic. Its answer shows that the agent got past the bad
  // messages, so a count of one reply means none of them was answered.
  std::string uuid = "none-" + Random();
  cloud.Publish(topic, StatusCommand(uuid, ""));
  auto stat = Reply(cloud, "getprintstat", uuid);
  ASSERT_TRUE(stat) << "the agent stopped answering";
  // No job has this uuid, and an empty printer name searches every printer, so the lookup finds
  // nothing.
  EXPECT_EQ(stat->at("printstat"), "pjsUnknownError");
  EXPECT_EQ(cloud.Replies().size(), 1u) << "a bad message was answered";
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AgentEndToEnd, APrintWhoseStreamIsNotBase64IsAcknowledgedFailsAndPrintsNothing) {
  auto agent = StartAgent();
  ASSERT_TRUE(agent->Login("quenda", "secret", "PC5").ok);
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); }));
  CloudSide cloud(test::RequireMqtt().port, root_);
  std::string topic = root_ + "PC5", uuid = Random();
  // '*' is outside the Base64 alphabet, so decoding must fail while the surrounding JSON is still
  // well formed.
  cloud.Publish(topic, bj::serialize(bj::object{
                           {"command", "print"}, {"stream", "***not base64***"}, {"printuuid", uuid}, {"printername", printer_}}));
  auto echo = Reply(cloud, "print", uuid);
  ASSERT_TRUE(echo) << "the print command was not acknowledged";
  EXPECT_EQ((*echo)["printstatus"], true);
  EXPECT_EQ((*echo)["stream"], "");
  // The acknowledgement does not wait for the print, so the error may come later and needs a wait
  // of its own.
  ASSERT_TRUE(RunUntil([&] { return !errors_.empty(); })) << "no Print Error shown";
  EXPECT_EQ(errors_.front().rfind("Print Error: ", 0), 0u) << errors_.front();
  // Looks on every printer, so a job sent to the wrong one would be noticed too.
  EXPECT_FALSE(FindPrintJobStatus("Quenda-" + uuid, ""));

  // PrintAndCheck demands an empty error list, so the expected error is dropped before the agent
  // is shown to print again.
  errors_.clear();
  PrintAndCheck(cloud, topic);
}

TEST_F(AgentEndToEnd, ABurstOfCommandsIsAcknowledgedInFullAndInOrder) {
  auto agent = StartAgent();
  ASSERT_TRUE(agent->Login("quenda", "secret", "PC6").ok);
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); }));
  CloudSide cloud(test::RequireMqtt().port, root_);
  // Streams that are not Base64 are acknowledged and then fail before the spooler, so the
  // replies leave as fast as the commands come.
  constexpr size_t kBurst = 1000;
  std::vector<std::string> commands;
  for (size_t i = 0; i < kBurst; ++i)
    commands.push_back(bj::serialize(bj::object{
        {"command", "print"}, {"stream", "*"}, {"printuuid", "burst-" + std::to_string(i)}, {"printername", ""}}));
  // PublishBurst blocks on the broker's acknowledgements while the agent needs loop_ driven on
  // this thread, so the two run side by side.
  std::thread publisher([&] { cloud.PublishBurst(root_ + "PC6", commands); });
  RunUntil([&] { return cloud.Replies().size() >= kBurst; }, 60);
  // Joined before the first ASSERT: returning from the test with a joinable thread would terminate
  // the program. A timeout above shows up in the size check below.
  publisher.join();
  auto replies = cloud.Replies();
  ASSERT_EQ(replies.size(), kBurst);
  // The reply at index i must carry "burst-i", so a lost, doubled or swapped reply is caught at
  // the first place it shows.
  for (size_t i = 0; i < kBurst; ++i)
    ASSERT_EQ(replies[i]["printuuid"], ("burst-" + std::to_string(i)).c_str()) << "replies out of order at " << i;
  auto refused = std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.find("cannot publish") != std::string::npos; });
  EXPECT_EQ(refused, 0) << "replies were refused by the client library";
}

TEST_F(AgentEndToEnd, ReconnectsAfterTheBrokerRestartsAndHandlesTheNextJob) {
  test::PrivateBroker broker(dir_.path(), false);
  broker.Start();
  // Replaces the settings from SetUp before the agent reads them, so it connects to the private
  // broker, which the test can stop without disturbing others.
  WriteSettings(broker.port());
  auto agent = StartAgent();
  ASSERT_TRUE(agent->Login("quenda", "secret", "PC3").ok);
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); }));
  {
    // The inner scope disconnects this client while the broker is still up; the check after the
    // restart uses a new one.
    CloudSide cloud(broker.port(), root_);
    PrintAndCheck(cloud, root_ + "PC3");
  }
  broker.Stop();
  // The loss has to be noticed first. Otherwise Subscribed() could still be true from the old
  // connection and the next wait would pass without any reconnect.
  EXPECT_TRUE(RunUntil([&] { return !agent->Connected(); }, 10));
  broker.Start();
  ASSERT_TRUE(RunUntil([&] { return agent->Subscribed(); }, 30)) << "did not reconnect";
  CloudSide cloud(broker.port(), root_);
  PrintAndCheck(cloud, root_ + "PC3");
}

TEST_F(AgentEndToEnd, ABrokerWhoseCertificateIsNotTrustedIsRefused) {
  test::PrivateBroker rogue(dir_.path(), true);
  rogue.Start();
  WriteSettings(rogue.port());
  auto agent = StartAgent();
  // The login goes to the cloud controller, whose certificate is accepted, so it succeeds. Just
  // the connection to the broker is expected to fail.
  ASSERT_TRUE(agent->Login("quenda", "secret", "PC4").ok);
  auto failures = [this] {
    return std::count_if(log_.begin(), log_.end(), [](auto& l) { return l.rfind("cannot connect to the broker", 0) == 0; });
  };
  // One failure would only show the refusal; a second shows that the agent keeps trying. With a
  // reconnect pause of 1 second, 20 seconds leave ample room.
  bool retried = RunUntil([&] { return failures() >= 2; }, 20);
  EXPECT_FALSE(agent->Connected());
  EXPECT_TRUE(retried) << "the connect loop did not retry: " << ::testing::PrintToString(log_);
}

TEST_F(AgentEndToEnd, StopsWhenTheReportLibraryIsMissingThereAndInTheInstallation) {
  // Takes away the copy made in SetUp. The installed path below names a file that does not exist
  // yet, so both places are empty for the first start.
  std::filesystem::remove(dir_.path() + kReportLibraryFile);
  AgentOptions options;
  options.data_dir = dir_.path();
  options.installed_library = dir_.path() + "lib/quenda/" + kReportLibraryFile;
  std::string stop;
  EXPECT_FALSE(TCloudPrintAgent(loop_, options, {}).Start(stop));
  EXPECT_EQ(stop, "Please run quenda cloud first!!");
  // The copy an installation ships serves when the data folder has none.
  std::filesystem::create_directories(dir_.path() + "lib/quenda");
  std::filesystem::copy_file(QUENDA_REPORT_MODULE, options.installed_library);
  // A new agent is used because the first was a temporary, destroyed at the end of its statement.
  // The data folder still has no library, so a successful start must come from the installed copy.
  TCloudPrintAgent installed(loop_, options, {});
  EXPECT_TRUE(installed.Start(stop));
  EXPECT_TRUE(installed.ReportLibrary().Loaded());
}

}  // namespace
}  // namespace quenda
