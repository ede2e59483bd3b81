#include "reports/printing/net_print_servers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/main_thread.h"
#include "reports/printing/tests/flooding_peer.h"
#include "reports/printing/tests/print_server_standin.h"

namespace quenda {
namespace {

using test::FloodingPeer;
using test::PrintServerStandIn;

const char kServerPrinters[] = R"({"PrintersList":[{"Name":"Laser"},{"Name":"Label"}]})";

class NetPrintServersTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMainThreadQueue(&loop_); }
  void TearDown() override { SetMainThreadQueue(nullptr); }

  // A list whose discovery reaches the stand-in on loopback.
  std::unique_ptr<TNetPrintServers> ListFor(const PrintServerStandIn& server, int timeout_ms = 2000) {
    auto list = std::make_unique<TNetPrintServers>(timeout_ms, [this](const std::string& e) { errors_.push_back(e); },
                                                   TNetDiscoveryPorts{0, server.udp_port(), "127.0.0.1"});
    list->OnGetServer = [this](uint16_t port, const std::string& mac, const std::string& name, bool is_new) {
      found_.push_back(std::to_string(port) + "|" + mac + "|" + name + "|" + (is_new ? "new" : "known"));
    };
    return list;
  }

  // Runs the main loop until the list's connections under way have ended.
  void Settle(const TNetPrintServers& list) {
    ASSERT_TRUE(loop_.RunUntil([&] { return list.Connecting() == 0; }, std::chrono::seconds(10)));
  }

  SimpleMainLoop loop_;
  std::vector<std::string> errors_, found_;
};

TEST_F(NetPrintServersTest, DiscoveryAddsTheServerThatAnswersAndItsPrintersAndPrintsGoThroughIt) {
  PrintServerStandIn server("00-11-22-33-44-55", "FRONTDESK", kServerPrinters);
  auto list = ListFor(server);
  list->Connect();
  list->Connect();  // a second call does not broadcast again
  ASSERT_TRUE(loop_.RunUntil([&] { return list->Count() == 1; }, std::chrono::seconds(5)));
  loop_.RunUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(found_, std::vector<std::string>{std::to_string(server.tcp_port()) + "|00-11-22-33-44-55|FRONTDESK|new"});

  TNetPrintServer* s = list->GetServerByIP("127.0.0.1");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(list->GetServerByName("FRONTDESK"), s);
  EXPECT_EQ(list->GetServerByName("frontdesk"), nullptr);
  EXPECT_TRUE(s->Connected());
  EXPECT_EQ(s->getPrinters(), kServerPrinters);
  EXPECT_TRUE(s->print(std::string("\x00\x01report", 8)));
  EXPECT_EQ(server.Printed(), std::vector<std::string>{std::string("\x00\x01report", 8)});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(NetPrintServersTest, PrintRepliesOtherThanDoneFailAndReachTheErrorHandler) {
  PrintServerStandIn server("AA", "PC1", kServerPrinters);
  auto list = ListFor(server, 500);
  list->AddOrUpdateServer(server.tcp_port(), "127.0.0.1", "AA", "PC1");
  Settle(*list);
  TNetPrintServer* s = list->Items(0);
  struct Case {
    const char* reply;
    bool ok;
    const char* error;
  };
  for (const Case& c : {Case{"\r\n  \r\ndone\r\n", true, nullptr}, Case{"DONE\r\n", false, "DONE"},
                        Case{"no paper\n", false, "no paper"}, Case{"", false, "Read timed out"}}) {
    SCOPED_TRACE(c.reply);
    errors_.clear();
    server.SetPrintReply(c.reply);
    EXPECT_EQ(s->print("x"), c.ok);
    if (c.error) {
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_EQ(errors_[0], c.error);
    } else {
      EXPECT_TRUE(errors_.empty());
    }
    // A timed-out reply may still come: start the next case on a fresh connection.
    s->Update(server.tcp_port(), "127.0.0.1", "");
  }
}

TEST_F(NetPrintServersTest, AnswersUpdateKnownServersByMacOrByNameWithoutAMac) {
  PrintServerStandIn server("AA", "PC1", kServerPrinters);
  PrintServerStandIn other("BB", "PC2", "");
  auto list = ListFor(server);
  const std::string port = std::to_string(server.tcp_port());
  const std::string other_port = std::to_string(other.tcp_port());

  list->ServerAnswerRead("Port=" + port + "\r\nMacAddress=AA\r\nComputerName=PC1", "127.0.0.1", 999);
  Settle(*list);
  // The same MAC from another address and port: the known server moves, the list stays.
  list->ServerAnswerRead("Port=" + other_port + "\nMacAddress=AA\nComputerName=", "localhost", 999);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0)->IPAddress(), "localhost");
  EXPECT_EQ(list->Items(0)->Port(), other.tcp_port());
  EXPECT_EQ(list->Items(0)->ComputerName(), "PC1");  // an empty name keeps the old one
  Settle(*list);
  EXPECT_TRUE(list->Items(0)->Connected());
  // No MAC: matched by computer name.
  list->ServerAnswerRead("Port=" + port + "\rMacAddress=\rComputerName=PC1", "127.0.0.1", 999);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0)->IPAddress(), "127.0.0.1");
  EXPECT_EQ(found_, (std::vector<std::string>{port + "|AA|PC1|new", other_port + "|AA||known", port + "||PC1|known"}));
}

TEST_F(NetPrintServersTest, AnswersThatAreNoAnnouncementOrCannotBeReachedAddNothing) {
  PrintServerStandIn server("AA", "PC1", kServerPrinters);
  auto list = ListFor(server, 300);
  const std::string port = std::to_string(server.tcp_port());
  for (const std::string& datagram : {std::string("Port=" + port + "\r\nMac=AA\r\nComputerName=PC1"),
                                      std::string("Port=" + port + "\r\nMacAddress=AA\r\n"), std::string()}) {
    list->ServerAnswerRead(datagram, "127.0.0.1", 999);
  }
  EXPECT_EQ(list->Count(), 0);
  // Nothing listens on the datagram's port, which stands in for a first line without a number.
  list->ServerAnswerRead("Port=none\r\nMACADDRESS=CC\r\nComputerName=PC3", "127.0.0.1", 9);
  Settle(*list);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(found_.empty());
  // Announced again with a port that answers, it joins.
  list->ServerAnswerRead("Port=x\r\nmacaddress = CC \r\n Name = PC3", "127.0.0.1", server.tcp_port());
  Settle(*list);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0)->Port(), server.tcp_port());
  EXPECT_EQ(list->Items(0)->MacAddress(), "CC");
  EXPECT_EQ(list->Items(0)->ComputerName(), "PC3");
}

TEST_F(NetPrintServersTest, AnEmptyPrintersReplyAndALostServerGiveEmptyTexts) {
  auto server = std::make_unique<PrintServerStandIn>("AA", "PC1", "");
  auto list = ListFor(*server, 300);
  list->AddOrUpdateServer(server->tcp_port(), "127.0.0.1", "AA", "PC1");
  Settle(*list);
  ASSERT_EQ(list->Count(), 1);
  TNetPrintServer* s = list->Items(0);
  EXPECT_EQ(s->getPrinters(), "");
  EXPECT_TRUE(errors_.empty());
  server.reset();
  EXPECT_FALSE(s->Connected());
  EXPECT_EQ(s->getPrinters(), "");
  EXPECT_FALSE(s->print("report"));
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find("Could not connect"), std::string::npos) << errors_[0];
  EXPECT_EQ(list->Count(), 1);  // it stays in the list
}

// A TCP listener on loopback that never accepts: the system completes up to `backlog`
// connections on its behalf, so a client sees a server that is there.
int LoopbackListener(uint16_t& port, int backlog) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, backlog) != 0) ADD_FAILURE();
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// An address where a connection never completes: its listener's queue is full, so the system
// drops further connection requests.
struct SilentAddress {
  uint16_t port = 0;
  int listener = LoopbackListener(port, 0);
  std::vector<int> queued;
  SilentAddress() {
    for (int i = 0; i < 4; ++i) {
      queued.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::connect(queued.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
  }
  ~SilentAddress() {
    for (int fd : queued) ::close(fd);
    ::close(listener);
  }
};

// A server that does not answer holds no main thread: the loop keeps serving while it is tried,
// it is not added, and a list that goes meanwhile does not wait for it.
TEST_F(NetPrintServersTest, AServerThatDoesNotAnswerKeepsNoMainThreadWaiting) {
  using namespace std::chrono;
  constexpr int kTimeOut = 1500;
  SilentAddress silent;
  const std::string announcement =
      "Port=" + std::to_string(silent.port) + "\nMacAddress=DD\nComputerName=SILENT";
  auto list = std::make_unique<TNetPrintServers>(kTimeOut, nullptr);
  auto start = steady_clock::now();
  auto since = [&] { return duration_cast<milliseconds>(steady_clock::now() - start).count(); };
  list->ServerAnswerRead(announcement, "127.0.0.1", 999);
  list->ServerAnswerRead(announcement, "127.0.0.1", 999);  // one connection under way is enough
  bool served = false;
  loop_.Post([&] { served = true; });
  ASSERT_TRUE(loop_.RunUntil([&] { return served; }, milliseconds(300)));
  EXPECT_LT(since(), 300);
  EXPECT_EQ(list->Connecting(), 1);
  Settle(*list);
  EXPECT_GE(since(), kTimeOut - 100) << "the connection was refused, not left unanswered";
  EXPECT_EQ(list->Count(), 0);

  list->ServerAnswerRead(announcement, "127.0.0.1", 999);
  start = steady_clock::now();
  list.reset();
  EXPECT_LT(since(), 500);
}

// A known server that moves to an address that does not answer holds no main thread either: it
// takes the address at once and stays disconnected there; moved back meanwhile, it reconnects.
TEST_F(NetPrintServersTest, AKnownServerMovingToAnAddressThatDoesNotAnswerKeepsNoMainThreadWaiting) {
  using namespace std::chrono;
  constexpr int kTimeOut = 1500;
  PrintServerStandIn server("DD", "PC1", kServerPrinters);
  SilentAddress silent;
  auto list = ListFor(server, kTimeOut);
  list->AddOrUpdateServer(server.tcp_port(), "127.0.0.1", "DD", "PC1");
  Settle(*list);
  ASSERT_EQ(list->Count(), 1);
  TNetPrintServer* s = list->Items(0);
  const auto start = steady_clock::now();
  auto since = [&] { return duration_cast<milliseconds>(steady_clock::now() - start).count(); };
  list->ServerAnswerRead("Port=" + std::to_string(silent.port) + "\nMacAddress=DD\nComputerName=", "127.0.0.1", 999);
  EXPECT_LT(since(), 300);
  EXPECT_EQ(s->Port(), silent.port);
  EXPECT_FALSE(s->Connected());
  EXPECT_EQ(list->Connecting(), 1);
  EXPECT_EQ(found_.back(), std::to_string(silent.port) + "|DD||known");
  bool served = false;
  loop_.Post([&] { served = true; });
  ASSERT_TRUE(loop_.RunUntil([&] { return served; }, milliseconds(300)));
  EXPECT_LT(since(), 300);
  Settle(*list);
  EXPECT_GE(since(), kTimeOut - 100) << "the connection was refused, not left unanswered";
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(s->Port(), silent.port);
  EXPECT_FALSE(s->Connected());

  // Moved away and back while the silent address is tried: it ends connected where it is.
  list->ServerAnswerRead("Port=" + std::to_string(silent.port) + "\nMacAddress=DD\nComputerName=", "127.0.0.1", 999);
  list->ServerAnswerRead("Port=" + std::to_string(server.tcp_port()) + "\nMacAddress=DD\nComputerName=", "127.0.0.1",
                         999);
  EXPECT_EQ(list->Connecting(), 1);
  Settle(*list);
  EXPECT_EQ(s->Port(), server.tcp_port());
  EXPECT_TRUE(s->Connected());
  EXPECT_EQ(s->getPrinters(), kServerPrinters);
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(NetPrintServersTest, DiscoveryKeepsOneServerPerMacAndABoundedList) {
  uint16_t tcp_port = 0;
  const int listener = LoopbackListener(tcp_port, 512);
  auto list = std::make_unique<TNetPrintServers>(2000, nullptr);
  list->OnGetServer = [this](uint16_t port, const std::string& mac, const std::string& name, bool is_new) {
    found_.push_back(std::to_string(port) + "|" + mac + "|" + name + "|" + (is_new ? "new" : "known"));
  };
  const std::string port = std::to_string(tcp_port);
  auto open_descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  const auto descriptors = open_descriptors();
  for (int i = 0; i < 400; ++i)
    list->ServerAnswerRead("Port=" + port + "\nMacAddress=MAC-" + std::to_string(i) + "\nComputerName=PC" + std::to_string(i),
                           "127.0.0.1", 999);
  Settle(*list);
  EXPECT_EQ(list->Count(), static_cast<int>(kMaxNetPrintServers));
  EXPECT_LE(open_descriptors() - descriptors, static_cast<long>(kMaxNetPrintServers) + 2);
  // A known MAC still updates its server when the list is full, and stays one entry.
  for (int i = 0; i < 3; ++i)
    list->ServerAnswerRead("Port=" + port + "\nMacAddress=MAC-7\nComputerName=RENAMED", "127.0.0.1", 999);
  EXPECT_EQ(list->Count(), static_cast<int>(kMaxNetPrintServers));
  ASSERT_NE(list->GetServerByName("RENAMED"), nullptr);
  EXPECT_EQ(list->GetServerByName("RENAMED")->MacAddress(), "MAC-7");
  EXPECT_EQ(found_.back(), port + "|MAC-7|RENAMED|known");
  list.reset();
  ::close(listener);
}

// The process's resident memory and its peak since the last reset, in bytes.
int64_t StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::strlen(key))) * 1024;
  return -1;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST_F(NetPrintServersTest, RepliesBeyondTheirSizeOrTimeAreCutOff) {
  using namespace std::chrono;
  constexpr int kTimeOut = 1000;
  const std::string chunk_x(64 << 10, 'x'), chunk_lf(64 << 10, '\n');
  struct Case {
    const char* name;
    bool printers;  // getPrinters, else print
    FloodingPeer::Step step;
    size_t limit;
    bool bytes_bound;  // the client stops reading at the limit (else at the time-out)
  };
  auto flood = [](const std::string& chunk) {
    return [&chunk](int fd, int64_t& sent) { return sent < (int64_t{128} << 20) && FloodingPeer::SendAll(fd, chunk, sent); };
  };
  const Case cases[] = {
      {"a claimed 2 GiB printers reply", true,
       [&](int fd, int64_t& sent) {
         if (sent == 0) return FloodingPeer::SendAll(fd, std::string("\x80\x00\x00\x00", 4), sent);
         return flood(chunk_x)(fd, sent);
       },
       kMaxPrintersReplyBytes, true},
      {"a 128 MiB line", false, flood(chunk_x), kMaxPrintReplyLineBytes, true},
      {"a flood of empty lines", false, flood(chunk_lf), kMaxPrintReplyLineBytes, false},
      {"an empty line every 200 ms", false,
       [](int fd, int64_t& sent) {
         std::this_thread::sleep_for(milliseconds(200));
         return FloodingPeer::SendAll(fd, "\r\n", sent);
       },
       kMaxPrintReplyLineBytes, false},
      {"a printers block that trickles in", true,
       [](int fd, int64_t& sent) {
         std::this_thread::sleep_for(milliseconds(200));
         return FloodingPeer::SendAll(fd, sent == 0 ? std::string("\0\0\0\x40", 4) : std::string("x"), sent);
       },
       kMaxPrintersReplyBytes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t port = 0;
    FloodingPeer peer(LoopbackListener(port, 1), c.step);
    auto list = std::make_unique<TNetPrintServers>(kTimeOut, [this](const std::string& e) { errors_.push_back(e); });
    list->AddOrUpdateServer(port, "127.0.0.1", "AA", "PC1");
    Settle(*list);
    ASSERT_EQ(list->Count(), 1);
    errors_.clear();
    const int64_t resident = StatusKb("VmRSS:");
    ResetPeakMemory();
    const auto start = steady_clock::now();
    if (c.printers) {
      EXPECT_EQ(list->Items(0)->getPrinters(), "");
    } else {
      EXPECT_FALSE(list->Items(0)->print("report"));
    }
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_LE(took, kTimeOut + 500);
    EXPECT_LE(StatusKb("VmHWM:") - resident, static_cast<int64_t>(c.limit) + (4 << 20));
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(list->Items(0)->Connected());  // the rest of the reply is not read as the next one's
    if (c.bytes_bound) {
      EXPECT_LE(took, kTimeOut / 2);
      EXPECT_LT(peer.Sent(), int64_t{32} << 20);
    } else {
      EXPECT_GE(took, kTimeOut - 50);
    }
  }
}

}  // namespace
}  // namespace quenda
