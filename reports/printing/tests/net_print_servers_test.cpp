#include "reports/printing/net_print_servers.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/main_thread.h"
#include "reports/printing/tests/print_server_standin.h"

namespace quenda {
namespace {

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
  // The same MAC from another address and port: the known server moves, the list stays.
  list->ServerAnswerRead("Port=" + other_port + "\nMacAddress=AA\nComputerName=", "localhost", 999);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0)->IPAddress(), "localhost");
  EXPECT_EQ(list->Items(0)->Port(), other.tcp_port());
  EXPECT_EQ(list->Items(0)->ComputerName(), "PC1");  // an empty name keeps the old one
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
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(found_.empty());
  // Announced again with a port that answers, it joins.
  list->ServerAnswerRead("Port=x\r\nmacaddress = CC \r\n Name = PC3", "127.0.0.1", server.tcp_port());
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0)->Port(), server.tcp_port());
  EXPECT_EQ(list->Items(0)->MacAddress(), "CC");
  EXPECT_EQ(list->Items(0)->ComputerName(), "PC3");
}

TEST_F(NetPrintServersTest, AnEmptyPrintersReplyAndALostServerGiveEmptyTexts) {
  auto server = std::make_unique<PrintServerStandIn>("AA", "PC1", "");
  auto list = ListFor(*server, 300);
  list->AddOrUpdateServer(server->tcp_port(), "127.0.0.1", "AA", "PC1");
  ASSERT_EQ(list->Count(), 1);
  TNetPrintServer* s = list->Items(0);
  EXPECT_EQ(s->getPrinters(), "");
  EXPECT_TRUE(errors_.empty());
  server.reset();
  EXPECT_FALSE(s->Connected());
  EXPECT_THROW(s->getPrinters(), ENetPrintServerError);  // reconnecting a gone server raises to the caller
  EXPECT_EQ(list->Count(), 1);                            // and it stays in the list
}

}  // namespace
}  // namespace quenda
