/*
 * Sends named orders over a virtual channel to the far end of a remote session and collects the
 * replies. The channel comes from an installed opener or, by default, from a Unix socket in a
 * per-session folder. An order is framed by BuildMessage, written with one retry on a fresh
 * channel, and answered by bytes without a length, so ReadResponse takes a pause as the end of a
 * reply. The print server class puts print, printer list and JSON requests on top and converts
 * text between UTF-8 and the ANSI code page.
 */
#include "reports/printing/rdp_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace quenda {

namespace detail_rdp_channel {

// The channel as a Unix stream socket that the session's channel bridge offers.
class TSocketChannel : public TVirtualChannel {
 public:
  explicit TSocketChannel(int fd) : fd_(fd) {}
  ~TSocketChannel() override { Close(); }

  // `written` counts what went out even when the result is false, so a caller can tell a partial
  // write from none.
  bool Write(const std::string& bytes, size_t& written) override {
    written = 0;
    while (fd_ >= 0 && written < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      written += static_cast<size_t>(n);
    }
    return fd_ >= 0;
  }

  bool Read(int timeout_ms, char* buffer, size_t size, size_t& read) override {
    read = 0;
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    // True with `read` at 0 means silence within the timeout; false means the channel is broken or
    // closed. ReadResponse relies on this difference.
    if (r == 0) return true;
    if (r < 0) return errno == EINTR;
    ssize_t n = ::recv(fd_, buffer, size, 0);
    if (n <= 0) return false;
    read = static_cast<size_t>(n);
    return true;
  }

  bool Close() override {
    if (fd_ < 0) return false;
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

std::string ChannelFolder() {
  // A variable that is set but empty counts as unset. With neither usable the folder is empty, and
  // OpenSocketChannel gives up.
  if (const char* dir = std::getenv("QUENDA_RDP_CHANNEL_DIR"); dir && *dir) return dir;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return std::string(run) + "/quenda-rdp";
  return {};
}

std::unique_ptr<TVirtualChannel> OpenSocketChannel(const std::string& name) {
  const std::string folder = ChannelFolder();
  // Refusing '/' keeps the name a single entry directly inside the folder.
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return nullptr;
  const std::string path = folder + "/" + name;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must be shorter than sun_path so that a zero byte, left by the initialisation of
  // addr, still ends it.
  if (path.size() >= sizeof addr.sun_path) return nullptr;
  path.copy(addr.sun_path, path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<TSocketChannel>(fd);
}

std::mutex opener_mutex;
TVirtualChannelOpener opener;

std::unique_ptr<TVirtualChannel> OpenChannel(const std::string& name) {
  TVirtualChannelOpener custom;
  {
    // The opener is copied under the lock and called outside it, so a slow opener blocks nobody
    // and one that calls SetVirtualChannelOpener does not deadlock.
    std::lock_guard lock(opener_mutex);
    custom = opener;
  }
  return custom ? custom(name) : OpenSocketChannel(name);
}

constexpr size_t kOrderNameSize = 20;

}  // namespace detail_rdp_channel

void SetVirtualChannelOpener(TVirtualChannelOpener opener) {
  std::lock_guard lock(detail_rdp_channel::opener_mutex);
  // Affects channels opened from now on; an empty opener brings the socket back.
  detail_rdp_channel::opener = std::move(opener);
}

// ---- TQuenda_RDP -------------------------------------------------------------------------------

TQuenda_RDP::TQuenda_RDP(const std::string& AChannelName) : FChannelName(AChannelName) {}

TQuenda_RDP::~TQuenda_RDP() { Disconnect(); }

bool TQuenda_RDP::Connect() {
  if (!Connected()) FChannelHandle = detail_rdp_channel::OpenChannel(FChannelName);
  return Connected();
}

void TQuenda_RDP::Disconnect() {
  if (!FChannelHandle) return;
  FChannelHandle->Close();
  FChannelHandle.reset();
}

std::string TQuenda_RDP::BuildMessage(const std::string& OrderName, const std::string& payload) {
  using detail_rdp_channel::kOrderNameSize;
  // The header is 21 bytes: one for the name's length and 20 for the name, filled up with zeros.
  // "GetRequest" gives a first byte of 10, the name in bytes 1 to 10 and zeros in 11 to 20; a
  // longer name is cut to 20.
  const std::string name = OrderName.substr(0, kOrderNameSize);
  std::string message(1 + kOrderNameSize, '\0');
  message[0] = static_cast<char>(name.size());
  name.copy(message.data() + 1, name.size());
  message += payload;
  // The total is kept even: a payload of 4 bytes makes 25, so one zero byte is added to reach 26.
  if (message.size() % 2 != 0) message.push_back('\0');
  return message;
}

bool TQuenda_RDP::WriteOnce(const std::string& message) {
  if (!FChannelHandle) return false;
  size_t written = 0;
  return FChannelHandle->Write(message, written) && written > 0;
}

bool TQuenda_RDP::InternalSendStream(const std::string& OrderName, const std::string& AStream,
                                     bool ATryToReconnect) {
  const std::string message = BuildMessage(OrderName, AStream);
  if (WriteOnce(message)) return true;
  if (!ATryToReconnect) return false;
  // A channel may have died unnoticed since its last use. The whole message is sent again on a new
  // one, as the header must come first there; if Connect fails, WriteOnce finds no handle and
  // returns false.
  Disconnect();
  Connect();
  return WriteOnce(message);
}

bool TQuenda_RDP::DropReply(std::string& ReciveStream, size_t keep) {
  // Cuts the partial reply off but keeps what the caller's string held before. Disconnecting makes
  // sure that late bytes are not read as the answer to the next order.
  ReciveStream.resize(keep);
  Disconnect();
  return false;
}

bool TQuenda_RDP::ReadResponse(std::string& ReciveStream, bool WaitForResponse) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ReplyDeadlineMs);
  const size_t start = ReciveStream.size();
  char buffer[2000];
  // Waiting for a reply has an upper bound, so that a silent client cannot hang the caller.
  for (int round = 0; round < (WaitForResponse ? MaxWaitRounds : 1); ++round) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return DropReply(ReciveStream, start);
      // In a full interval, silence ends the reply or the round. In one shortened by the deadline
      // it proves nothing, so the loop goes on until no time is left and the reply is dropped.
      const bool cut = left < ReadTimeoutMs;  // silence up to the deadline does not end a reply
      size_t n = 0;
      if (!FChannelHandle || !FChannelHandle->Read(cut ? static_cast<int>(left) : ReadTimeoutMs, buffer, sizeof buffer, n))
        break;
      if (n == 0) {
        if (cut) continue;
        break;
      }
      // Checked before appending, and without counting what the string held at the start.
      if (ReciveStream.size() - start + n > kMaxRdpReplyBytes) return DropReply(ReciveStream, start);
      ReciveStream.append(buffer, n);
    }
    if (ReciveStream.size() > start) return true;
  }
  return false;
}

bool TQuenda_RDP::SendAndReciveStreams(const std::string& OrderName, const std::string* SendStream,
                                       std::string* ReciveStream, bool WaitForResponse) {
  if (!Connected()) Connect();
  if (!Connected() || !SendStream || !ReciveStream) return false;
  // The reply is read on whichever channel took the message, which after a retry is the new one.
  if (!InternalSendStream(OrderName, *SendStream, true)) return false;
  return ReadResponse(*ReciveStream, WaitForResponse);
}

// ---- TQuenda_PrintServer -----------------------------------------------------------------------

bool TQuenda_PrintServer::DoPrintStream(const std::string& Stream) {
  InternalSendStream("PrintFromStream", Stream, true);
  return true;
}

std::string TQuenda_PrintServer::GetPrintersList() {
  const std::string request = "null string useless";
  std::string reply;
  // With false a single round is made, so a client that stays silent for one read interval yields
  // an empty list.
  if (!SendAndReciveStreams("GetPrintersList", &request, &reply, false)) return {};
  return AnsiToUtf8OrAsIs(reply, FCodePage);
}

bool TQuenda_PrintServer::GetRequest(int FromApp, int ToApp, const std::string& RequestName,
                                     const std::string& RequestJSON, int& ResponseStatus,
                                     std::string& ResponseDetailsJSON, std::string& ResponseJSON,
                                     bool WaitForResponse) {
  boost::json::object request;
  request["FromApp"] = FromApp;
  request["ToApp"] = ToApp;
  request["RequestName"] = RequestName;
  boost::system::error_code ec;
  boost::json::value body = boost::json::parse(RequestJSON, ec);
  // A request text that is no JSON travels as a JSON text rather than failing the call.
  request["RequestJSON"] = ec ? boost::json::value(RequestJSON) : std::move(body);
  const std::string text = Utf8ToAnsiOrAsIs(boost::json::serialize(request), FCodePage);
  std::string reply;
  SendAndReciveStreams("GetRequest", &text, &reply, WaitForResponse);
  if (!reply.empty()) {
    boost::json::value answer = boost::json::parse(AnsiToUtf8OrAsIs(reply, FCodePage), ec);
    const boost::json::object* o = ec ? nullptr : answer.if_object();
    auto part = [o](const char* key) {
      const boost::json::value* v = o ? o->if_contains(key) : nullptr;
      // The parts are written out as JSON again, so a text value keeps its quotes; a missing key,
      // or a reply that is no JSON object, gives an empty string.
      return v ? boost::json::serialize(*v) : std::string();
    };
    ResponseDetailsJSON = part("ResponseDetailsJSON");
    ResponseJSON = part("ResponseJSON");
    ResponseStatus = 1;  // rsSuccess
  }
  // A bare "{}" or "[]" is 2 bytes long and so does not count as an answer.
  return reply.size() > 2;
}

}  // namespace quenda
