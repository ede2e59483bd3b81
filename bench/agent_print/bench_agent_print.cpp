// bench_agent_print: publish 1000 "print" commands (50 in the test suite) to a logged-in agent through the real broker
// and time the road from the publish to the report library's PrintFromStream. The reference is
// the bare round trip on that broker: a subscriber that answers each command with the same
// reply as the agent (the agent's acknowledgement costs the broker and the client library as
// much as the command itself). The one-way trip, without replies, is shown beside it. Each is
// the best of three runs, as in the other benchmarks.
// The publisher runs in a process of its own in both runs, as the cloud side does: the MQTT
// library serves every client of a process from one receiving thread, so a publisher in the
// same process would be slowed by whatever its receiver does and time that instead.
#include <dlfcn.h>
#include <mqtt/async_client.h>

#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "agent/app/agent_settings.h"
#include "common/base64_text.h"
#include "common/mqtt_clients.h"
#include "agent/app/cloud_print_agent.h"
#include "agent/app/report_library.h"
#include "agent/app/tests/run_until.h"
#include "testsupport/bench_size.h"
#include "testsupport/library_threads.h"
#include "testsupport/standin/standin_process.h"
#include "testsupport/services.h"

namespace {

using Clock = std::chrono::steady_clock;
const int kCommands = quenda::test::BenchSize(1000, 50);
constexpr size_t kWindow = 10;
const int kRounds = quenda::test::BenchSize(3, 1);  // each side is timed this many times; the best run counts
// The latency is taken apart from the flood, with commands sent at this interval: a flood times
// the backlog of whichever side falls behind, not the road of one command.
constexpr int kPaceUs = 1000;

struct Timing {
  double total_ms;
  double median_ms;
};

// `buffered`: how many messages the library may hold unsent (0: its default).
quenda::MqttClientPtr<mqtt::async_client> Client(const std::string& id, int buffered = 0) {
  const auto& m = quenda::test::RequireMqtt();
  std::string uri = "ssl://" + m.host + ":" + std::to_string(m.port);
  auto c = buffered > 0 ? quenda::MakeMqttClient<mqtt::async_client>(uri, id, buffered)
                        : quenda::MakeMqttClient<mqtt::async_client>(uri, id);
  auto ssl = mqtt::ssl_options_builder().trust_store(m.ca_file).enable_server_cert_auth(true).finalize();
  c->connect(mqtt::connect_options_builder().user_name(m.user).password(m.password).ssl(ssl).finalize())->wait();
  return c;
}

std::vector<std::string> Commands() {
  std::vector<std::string> out;
  for (int i = 0; i < kCommands; ++i) {
    boost::json::object msg{{"command", "print"},
                            {"stream", quenda::Base64Encode(std::to_string(i))},
                            {"printuuid", "bench-" + std::to_string(i)},
                            {"printername", ""}};
    out.push_back(boost::json::serialize(msg));
  }
  return out;
}

// The publisher process: publishes every command to `topic`, then writes when each was sent
// (steady clock, which all processes share) one per line on its standard output. With
// `pace_us` the commands leave at that interval, otherwise as fast as the broker takes them.
int PublisherMain(const std::string& topic, int pace_us) {
  auto commands = Commands();
  auto client = Client("bench-pub-" + std::to_string(getpid()));
  std::vector<long long> sent(commands.size());
  std::deque<mqtt::delivery_token_ptr> window;  // the client keeps only so many unacknowledged
  const auto start = Clock::now();
  for (size_t i = 0; i < commands.size(); ++i) {
    if (pace_us > 0) std::this_thread::sleep_until(start + std::chrono::microseconds(pace_us) * i);
    if (window.size() >= kWindow) {
      window.front()->wait();
      window.pop_front();
    }
    sent[i] = Clock::now().time_since_epoch().count();
    window.push_back(client->publish(topic, commands[i], 1, false));
  }
  for (auto& t : window) t->wait();
  client->disconnect()->wait();
  for (long long t : sent) std::printf("%lld\n", t);
  return 0;
}

// Starts the publisher process; Collect waits for it and reads its send times.
struct Publisher {
  FILE* pipe;
  Publisher(const std::string& topic, int pace_us) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    pipe = popen(("'" + self + "' --publish '" + topic + "' " + std::to_string(pace_us)).c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start the publisher");
  }
  std::vector<long long> Collect() {
    std::vector<long long> sent;
    long long t;
    while (std::fscanf(pipe, "%lld", &t) == 1) sent.push_back(t);
    if (pclose(pipe) != 0 || sent.size() != static_cast<size_t>(kCommands))
      throw std::runtime_error("the publisher failed");
    return sent;
  }
};

// Of several runs, the one that took the least time: the machine may be shared.
Timing Best(const Timing& a, const Timing& b) { return b.total_ms < a.total_ms ? b : a; }

Timing Measure(const std::vector<long long>& sent, const long long* arrived) {
  std::vector<double> lat;
  long long last = 0;
  for (int i = 0; i < kCommands; ++i) {
    lat.push_back((arrived[i] - sent[i]) / 1e6);
    last = std::max(last, arrived[i]);
  }
  std::nth_element(lat.begin(), lat.begin() + kCommands / 2, lat.end());
  return {(last - sent[0]) / 1e6, lat[kCommands / 2]};
}

// The agent's acknowledgement of a print command: the command without its stream.
std::string ReplyTo(const std::string& command) {
  auto msg = boost::json::parse(command).as_object();
  msg["stream"] = "";
  msg["printstatus"] = true;
  return boost::json::serialize(msg);
}

// A bare subscriber; with `reply` it answers each command at QoS 0 from the library's callback.
Timing Reference(bool reply, int pace_us) {
  std::string topic = "quenda/bench/reference";
  std::vector<std::string> replies;
  if (reply)
    for (const auto& c : Commands()) replies.push_back(ReplyTo(c));
  auto sub = Client("bench-ref-sub", kCommands);  // replies never wait for the library's buffer
  std::vector<long long> arrived(kCommands);
  std::atomic<int> count{0}, refused{0};
  sub->set_message_callback([&](mqtt::const_message_ptr) {
    int n = count.load();
    arrived[n] = Clock::now().time_since_epoch().count();
    if (reply) try {
        sub->publish(topic + "/replies", replies[n].data(), replies[n].size(), 0, false);
      } catch (const mqtt::exception&) {
        ++refused;
      }
    count.store(n + 1);
  });
  sub->subscribe(topic, 1)->wait();
  Publisher pub(topic, pace_us);
  std::vector<long long> sent = pub.Collect();
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (count.load() < kCommands && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (count.load() < kCommands) throw std::runtime_error("the reference subscriber missed messages");
  if (refused.load() > 0) throw std::runtime_error("the reference subscriber could not send every reply");
  sub->disconnect()->wait();
  return Measure(sent, arrived.data());
}

Timing Agent() {
  using namespace quenda;
  const auto& tls = test::RequireTls();
  const auto& m = test::RequireMqtt();
  std::string root = "quenda/bench/agent/";
  test::CloudControllerStandin standin({tls.cert, tls.key, "quenda", "secret", root});
  auto dir = std::filesystem::temp_directory_path() / ("quenda-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(QUENDA_NULL_MODULE, dir / kReportLibraryFile);
  std::ofstream(dir / kSettingsFileName) << "[cloud]\ncontroller=" << standin.Url() << "\ncontrollerca=" << tls.ca
                                         << "\nbroker=" << m.host << "\nbrokerport=" << m.port
                                         << "\nbrokeruser=" << m.user << "\nbrokerpwd=" << m.password
                                         << "\nbrokerca=" << m.ca_file << "\n";
  SimpleMainLoop loop;
  AgentOptions options;
  options.data_dir = dir.string() + "/";
  AgentUi ui;
  ui.show_error = [](const std::string& t, const std::string& s) { std::fprintf(stderr, "%s: %s\n", t.c_str(), s.c_str()); };
  ui.log = [](const std::string&) {};
  auto agent = std::make_unique<TCloudPrintAgent>(loop, options, ui);
  std::string stop;
  if (!agent->Start(stop) || !agent->Login("quenda", "secret", "BENCH").ok)
    throw std::runtime_error("the agent did not log in");
  if (!test::RunLoopUntil(loop, [&] { return agent->Subscribed(); }, std::chrono::seconds(20)))
    throw std::runtime_error("the agent did not subscribe");

  void* module = dlopen((dir / kReportLibraryFile).c_str(), RTLD_NOW | RTLD_NOLOAD);
  auto times = reinterpret_cast<const long long* (*)(int*)>(dlsym(module, "NullReportTimes"));
  int calls = 0;
  const long long* arrived = times(&calls);

  Timing timing{1e18, 0};
  for (int round = 0; round <= kRounds; ++round) {
    const bool paced = round == kRounds;
    const int before = calls;
    Publisher pub(root + "BENCH", paced ? kPaceUs : 0);
    bool done = test::RunLoopUntil(loop, [&] { return times(&calls), calls - before >= kCommands; },
                                   std::chrono::seconds(120));
    std::vector<long long> sent = pub.Collect();
    if (!done) throw std::runtime_error("the agent handled only " + std::to_string(calls - before) + " commands");
    Timing t = Measure(sent, arrived);
    if (paced) timing.median_ms = t.median_ms;
    else timing = Best(timing, t);
  }
  agent->Logout();
  agent.reset();
  dlclose(module);
  std::filesystem::remove_all(dir);
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--publish") {
      const int result = PublisherMain(argv[2], std::atoi(argv[3]));
      quenda::test::WaitForLibraryThreads();
      return result;
    }
    Timing one_way{1e18, 0}, reference{1e18, 0};
    for (int round = 0; round < kRounds; ++round) {
      one_way = Best(one_way, Reference(false, 0));
      reference = Best(reference, Reference(true, 0));
    }
    one_way.median_ms = Reference(false, kPaceUs).median_ms;
    reference.median_ms = Reference(true, kPaceUs).median_ms;
    auto ours = Agent();
    std::printf("(medians with the commands sent at %d/s)\n", 1000000 / kPaceUs);
    std::printf("agent_print: %d print commands in %.1f ms: %.0f commands/s; median publish->PrintFromStream %.2f ms\n",
                kCommands, ours.total_ms, kCommands / (ours.total_ms / 1000), ours.median_ms);
    std::printf("reference (bare MQTT round trip, replies at QoS 0): %.1f ms: %.0f messages/s; median %.2f ms\n",
                reference.total_ms, kCommands / (reference.total_ms / 1000), reference.median_ms);
    std::printf("one way (no replies): %.1f ms: %.0f messages/s; median %.2f ms; ratio %.2f\n", one_way.total_ms,
                kCommands / (one_way.total_ms / 1000), one_way.median_ms, ours.total_ms / one_way.total_ms);
    std::printf("bench agent_print ratio %.2f\n", ours.total_ms / reference.total_ms);
    quenda::test::WaitForLibraryThreads();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_agent_print: %s\n", e.what());
    return 1;
  }
}
