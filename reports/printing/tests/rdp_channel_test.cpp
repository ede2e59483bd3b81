/*
 * Drives TQuenda_PrintServer against peers that play the client side of the channel. The fixture
 * names a temporary folder in an environment variable, and a Companion or a FloodingPeer listens
 * there on a Unix socket; the last test replaces the channel itself with an object in memory. A
 * test sets up its peer before the first order, because without a listener Connect fails. The
 * checks then compare what the peer received with what the caller got back: message layout,
 * replies, text encoding, limits and reopening.
 */
#include "reports/printing/rdp_channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "common/code_page.h"
#include "reports/printing/tests/flooding_peer.h"

namespace quenda {
namespace {

// A listener on the channel's socket in `folder`.
int ChannelListener(const std::filesystem::path& folder) {
  const std::string path = (folder / "Quenda").string();
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // copy writes no terminating zero; the zeroed structure supplies it, so the folder's path must
  // be short enough to leave room in sun_path.
  path.copy(a.sun_path, path.size());
  ::unlink(path.c_str());
  // bind refuses a path that still exists, hence the unlink before it: the flooding test opens a
  // listener twice in the same folder.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) ADD_FAILURE();
  return fd;
}

// The companion on the client side: listens on the channel's socket, keeps every message and
// answers each with what the test's function returns (nothing for an empty text).
class Companion {
 public:
  using Answer = std::function<std::string(const std::string& message)>;
  Companion(const std::filesystem::path& folder, Answer answer)
      : answer_(std::move(answer)), fd_(ChannelListener(folder)) {
    // The socket is already listening when the thread starts, so a test can connect as soon as the
    // constructor returns.
    thread_ = std::thread([this] { Run(); });
  }
  ~Companion() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::vector<std::string> Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  bool Ready(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  // Serves one connection at a time and takes the result of each recv as one message. That holds
  // while a message fits in 8192 bytes and the sender awaits an answer before it sends the next;
  // two messages sent back to back could arrive as one.
  void Run() {
    while (!stop_) {
      if (!Ready(fd_, 50)) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      while (!stop_) {
        if (!Ready(c, 50)) continue;
        char buf[8192];
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        const std::string message(buf, static_cast<size_t>(n));
        {
          // The message is recorded before its answer goes out, so a caller that has received a
          // reply can read Messages() at once. Only unanswered orders need a waiting loop in the
          // test.
          std::lock_guard lock(mutex_);
          messages_.push_back(message);
        }
        // The test's function runs on this thread and outside the lock, so whatever it captures
        // must outlive the companion.
        const std::string reply = answer_(message);
        if (!reply.empty()) ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      ::close(c);
    }
  }

  Answer answer_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> messages_;
  std::thread thread_;
};

class RdpChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing a socket.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("rdp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ::setenv("QUENDA_RDP_CHANNEL_DIR", folder_.c_str(), 1);
    // Short waits keep the tests in which no reply comes from taking long.
    server_.ReadTimeoutMs = 150;
    server_.MaxWaitRounds = 2;
  }
  void TearDown() override {
    ::unsetenv("QUENDA_RDP_CHANNEL_DIR");
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  TQuenda_PrintServer server_;
};

// The order name and payload of a message.
std::pair<std::string, std::string> Split(const std::string& m) {
  // Byte 0 holds the name's length, bytes 1 to 20 the padded name, and the payload starts at 21. A
  // filler byte stays at the end of the payload, and a message shorter than 21 bytes makes substr
  // throw.
  return {m.substr(1, static_cast<unsigned char>(m[0])), m.substr(21)};
}

TEST(RdpMessageTest, NameIsCountedAndPaddedAndTheLengthIsEven) {
  struct Case {
    std::string name, payload;
    size_t size;
    std::string name_field;
  };
  const std::string pad20(20, '\0');
  // The sizes follow from 21 header bytes plus the payload, rounded up to even: 21 + 19 = 40 needs
  // no filler, 21 + 2 = 23 becomes 24, and an empty payload gives 22. The 27-letter name is cut to
  // 20 letters and its count byte says 20.
  for (const Case& c : {
           Case{"GetPrintersList", "null string useless", 40, "GetPrintersList" + std::string(5, '\0')},
           Case{"GetRequest", "{}", 24, "GetRequest" + std::string(10, '\0')},  // 21 + 2, one filler byte
           Case{"AnOrderNameLongerThanTwenty", "ab", 24, "AnOrderNameLongerTha"},
           Case{"", "", 22, pad20},
       }) {
    SCOPED_TRACE(c.name);
    const std::string m = TQuenda_RDP::BuildMessage(c.name, c.payload);
    ASSERT_EQ(m.size(), c.size);
    EXPECT_EQ(static_cast<unsigned char>(m[0]), std::min<size_t>(c.name.size(), 20));
    EXPECT_EQ(m.substr(1, 20), c.name_field);
    EXPECT_EQ(m.substr(21, c.payload.size()), c.payload);
    // Only an odd sum leaves a filler byte to check; with 40 bytes the last one belongs to the
    // payload.
    if (21 + c.payload.size() < m.size()) {
      EXPECT_EQ(m.back(), '\0');
    }
  }
}

TEST_F(RdpChannelTest, WithoutTheChannelNothingConnectsAndPrintingStillSaysTrue) {
  EXPECT_FALSE(server_.Connect());
  EXPECT_EQ(server_.GetPrintersList(), "");
  // Values that differ from the defaults show that a request which never went out leaves the
  // caller's variables alone.
  int status = 7;
  std::string details = "d", response = "r";
  EXPECT_FALSE(server_.GetRequest(1, 2, "x", "{}", status, details, response, true));
  EXPECT_EQ(status, 7);
  EXPECT_EQ(details, "d");
  // True here does not mean that anything was printed: there is no channel at all.
  EXPECT_TRUE(server_.DoPrintStream("report"));
}

TEST_F(RdpChannelTest, OrdersReachTheCompanionAndRepliesComeBack) {
  Companion companion(folder_, [](const std::string& m) -> std::string {
    auto [name, payload] = Split(m);
    if (name == "GetPrintersList") return R"({"PrintersList":[{"Name":"Home"}]})";
    if (name == "GetRequest") return R"({"ResponseDetailsJSON":{"a":1},"ResponseJSON":[1,2]})";
    return "";
  });
  EXPECT_EQ(server_.GetPrintersList(), R"({"PrintersList":[{"Name":"Home"}]})");
  EXPECT_TRUE(server_.Connected());

  int status = 0;
  std::string details, response;
  EXPECT_TRUE(server_.GetRequest(3, 4, "stock", R"({"item":5})", status, details, response, false));
  EXPECT_EQ(status, 1);
  // The two parts of the reply come back as JSON text, not as decoded values.
  EXPECT_EQ(details, R"({"a":1})");
  EXPECT_EQ(response, "[1,2]");

  EXPECT_TRUE(server_.DoPrintStream("abc"));
  // A print order gets no answer, so DoPrintStream can return before the companion has read it.
  // The loop allows 50 rounds of 10 ms, half a second, for the third message.
  for (int i = 0; i < 50 && companion.Messages().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto messages = companion.Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(Split(messages[0]), std::make_pair(std::string("GetPrintersList"), std::string("null string useless")));
  auto [name, payload] = Split(messages[1]);
  EXPECT_EQ(name, "GetRequest");
  // Cuts off a possible filler zero, which the JSON parser would reject. Without one, find gives
  // npos and the whole payload is kept.
  const std::string request_text = payload.substr(0, payload.find('\0'));
  // Comparing parsed values leaves the order of the members and the spacing free.
  EXPECT_EQ(boost::json::parse(request_text),
            boost::json::parse(R"({"FromApp":3,"ToApp":4,"RequestName":"stock","RequestJSON":{"item":5}})"));
  // 21 + 3 bytes is even: no filler byte.
  EXPECT_EQ(Split(messages[2]), std::make_pair(std::string("PrintFromStream"), std::string("abc")));
}

// The companion reads and writes the workstation's ANSI code page: a request goes out in it,
// and its answer and the printers it lists come back as UTF-8; a stream to print goes as it is.
TEST_F(RdpChannelTest, TextsCrossTheChannelInTheCompanionsCodePage) {
  const std::string printers = R"({"PrintersList":[{"Name":"طابعة"}]})";
  const std::string answer = R"({"ResponseDetailsJSON":{"حالة":"تم"},"ResponseJSON":"أرز"})";
  Companion companion(folder_, [&](const std::string& m) -> std::string {
    const std::string name = Split(m).first;
    // A print order matches neither name and so gets an empty text, which the companion does not
    // send.
    return Utf8ToAnsi(name == "GetPrintersList" ? printers : name == "GetRequest" ? answer : "", "windows-1256");
  });
  EXPECT_EQ(server_.GetPrintersList(), printers);
  int status = 0;
  std::string details, response;
  EXPECT_TRUE(server_.GetRequest(3, 4, "مخزون", R"({"صنف":"أرز"})", status, details, response, false));
  EXPECT_EQ(details, R"({"حالة":"تم"})");
  // A JSON string keeps its quotes, unlike a plain text value.
  EXPECT_EQ(response, R"("أرز")");
  const std::string stream = "تقرير";
  EXPECT_TRUE(server_.DoPrintStream(stream));
  for (int i = 0; i < 50 && companion.Messages().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto messages = companion.Messages();
  ASSERT_EQ(messages.size(), 3u);
  const std::string request = Split(messages[1]).second;
  EXPECT_EQ(boost::json::parse(AnsiToUtf8(request.substr(0, request.find('\0')), "windows-1256")),
            boost::json::parse(R"({"FromApp":3,"ToApp":4,"RequestName":"مخزون","RequestJSON":{"صنف":"أرز"}})"));
  // Five Arabic letters take 10 bytes in UTF-8, and 21 + 10 is odd, so a filler byte follows; only
  // the stream's own length is compared. In windows-1256 it would be 5 bytes, so a conversion
  // would show.
  EXPECT_EQ(Split(messages[2]).second.substr(0, stream.size()), stream);
}

TEST_F(RdpChannelTest, ARequestReplyOfTwoBytesFillsTheAnswerButIsNoSuccess) {
  Companion companion(folder_, [](const std::string&) { return std::string("{}"); });
  int status = 0;
  std::string details = "old", response = "old";
  // The reply is valid JSON without either part: status is set and both old texts are cleared, yet
  // the call returns false. Callers must look at the result and not at status alone.
  EXPECT_FALSE(server_.GetRequest(1, 2, "x", "not json", status, details, response, false));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(details, "");
  EXPECT_EQ(response, "");
  const auto messages = companion.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const std::string payload = Split(messages[0]).second;
  // Request text that does not parse as JSON is sent as a JSON string.
  EXPECT_EQ(boost::json::parse(payload.substr(0, payload.find('\0'))).at("RequestJSON"), "not json");
}

TEST_F(RdpChannelTest, AReplyBeyondItsSizeOrTimeCountsAsNoneAndClosesTheChannel) {
  using namespace std::chrono;
  // The first peer has 1024 of these 64 KiB chunks to send, so it never pauses long enough for a
  // read timeout to end the reply.
  const std::string chunk(64 << 10, 'x');
  struct Case {
    const char* name;
    test::FloodingPeer::Step step;
    bool by_size;
  } cases[] = {
      {"64 MiB without a pause",
       [&](int fd, int64_t& sent) { return sent < (int64_t{64} << 20) && test::FloodingPeer::SendAll(fd, chunk, sent); },
       true},
      {"a byte every 100 ms",
       [](int fd, int64_t& sent) {
         // 100 ms is below the fixture's read timeout of 150 ms, so each single read succeeds and
         // only the deadline for the whole reply can stop this peer.
         std::this_thread::sleep_for(milliseconds(100));
         return test::FloodingPeer::SendAll(fd, "x", sent);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size limit must act long before a deadline that a loaded machine could reach first.
    server_.ReplyDeadlineMs = c.by_size ? 10000 : 1000;
    // Each round opens a new listener while server_ stays the same, so the second round also shows
    // that the server connects again after it dropped a channel.
    test::FloodingPeer client(ChannelListener(folder_), c.step);
    const auto start = steady_clock::now();
    EXPECT_EQ(server_.GetPrintersList(), "");
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_FALSE(server_.Connected());
    if (c.by_size) {
      EXPECT_LT(took, server_.ReplyDeadlineMs);
      // The extra 1 MiB allows for bytes the peer has sent but the server has not read, such as
      // those in the socket buffers.
      EXPECT_LT(client.Sent(), static_cast<int64_t>(kMaxRdpReplyBytes) + (1 << 20));
    } else {
      // With a deadline of 1000 ms the call must take from 950 to 1300 ms: not give up early, and
      // not run on while bytes still trickle in.
      EXPECT_GE(took, server_.ReplyDeadlineMs - 50);
      EXPECT_LE(took, server_.ReplyDeadlineMs + 300);
    }
  }
}

// A channel whose first write fails: the message goes out again on a reopened channel.
TEST_F(RdpChannelTest, AFailedWriteReopensTheChannelAndWritesOnce) {
  struct Channel : TVirtualChannel {
    Channel(int& opens, std::vector<std::string>& writes) : opens(opens), writes(writes) { ++opens; }
    bool Write(const std::string& bytes, size_t& written) override {
      // opens counts the channels made so far. While it is 1 the write reports nothing written and
      // fails; after the reopening it is 2 and the full size is reported.
      written = opens == 1 ? 0 : bytes.size();
      if (written) writes.push_back(bytes);
      return written > 0;
    }
    bool Read(int, char*, size_t, size_t& read) override {
      read = 0;
      return true;
    }
    bool Close() override { return false; }  // a failing close still drops the channel
    int& opens;
    std::vector<std::string>& writes;
  };
  int opens = 0;
  std::vector<std::string> writes;
  // The opener is set outside the fixture's objects and would stay in force for later tests. It
  // also refers to this test's local variables, so it must be cleared before the test returns.
  SetVirtualChannelOpener([&](const std::string& name) {
    EXPECT_EQ(name, "Quenda");
    return std::make_unique<Channel>(opens, writes);
  });
  EXPECT_TRUE(server_.Connect());
  EXPECT_TRUE(server_.InternalSendStream("PrintFromStream", "x", true));
  EXPECT_EQ(opens, 2);
  // The failed attempt records nothing, so one entry means the message went through once and was
  // not doubled by the retry.
  EXPECT_EQ(writes.size(), 1u);
  // The channel refers to opens and writes, which end with this function, while server_ lives on
  // in the fixture; it has to let go of the channel here.
  server_.Disconnect();
  EXPECT_FALSE(server_.Connected());
  SetVirtualChannelOpener({});
}

}  // namespace
}  // namespace quenda
