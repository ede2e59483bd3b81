/*
 * Turns UDP announcements into connected print servers and carries printer queries and print
 * streams to them over TCP. A datagram read on the listener's thread is posted to the main thread,
 * parsed and matched against the list; a connector thread then opens the TCP connection and posts
 * its outcome back, so both threads leave the list itself to the main thread. A request runs on
 * its caller's thread in a fixed order: connect, write, start the reply's clock, read. Failures
 * travel as ENetPrintServerError up to getPrinters, print, Update or the connector, which catch
 * them.
 */
#include "reports/printing/net_print_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "common/main_thread.h"
#include "common/numbers.h"
#include "common/text_util.h"

namespace quenda {

namespace detail_net_print {

// The text of errno joins the message when errno is not 0, so callers whose failure has no system
// cause, such as an oversized reply, set it to 0 first; a stale value would add an unrelated
// reason.
[[noreturn]] void Fail(const std::string& what) {
  throw ENetPrintServerError(what + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
}

// Waits for `events` on fd; false on a time-out (timeout_ms <= 0 waits without limit).
bool WaitFor(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, timeout_ms > 0 ? timeout_ms : -1);
    if (r >= 0) return r > 0;
    if (errno != EINTR) Fail("poll");
  }
}

// Waits for a connection to complete; with a stop token, in short slices so that a stop
// request ends the wait soon.
bool WaitConnected(int fd, int timeout_ms, const std::stop_token& stop) {
  if (!stop.stop_possible()) return WaitFor(fd, POLLOUT, timeout_ms);
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(timeout_ms);
  for (;;) {
    int64_t slice = 100;
    // With a timeout of 250 the slices are about 100, 100 and 50 ms, then nothing is left and the
    // wait fails. Without a timeout the slice stays 100 and the loop ends on an outcome or a stop.
    if (timeout_ms > 0) {
      const int64_t left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
      // Has to return here, because WaitFor takes 0 or less as a wait without limit.
      if (left <= 0) return false;
      slice = std::min(slice, left);
    }
    if (WaitFor(fd, POLLOUT, static_cast<int>(slice))) return true;
    if (stop.stop_requested()) return false;
  }
}

bool ResolveIPv4(const std::string& host, uint16_t port, sockaddr_in& out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
  // The lookup is given no service name, so its result supplies the address alone and the port set
  // above stays.
  out.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  ::freeaddrinfo(res);
  return true;
}

}  // namespace detail_net_print

using detail_net_print::Fail;
using detail_net_print::WaitFor;

// ---- TPrintTcpClient ---------------------------------------------------------------------------

void TPrintTcpClient::Connect(std::stop_token stop) {
  Disconnect();
  sockaddr_in addr;
  errno = 0;
  if (!detail_net_print::ResolveIPv4(Host, Port, addr)) Fail("Unknown host " + Host);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  // Non-blocking mode makes connect return at once with EINPROGRESS, which lets WaitConnected
  // bound the wait. The saved flags are put back after success, since WriteAll counts on a send
  // that blocks.
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (r < 0 && errno != EINPROGRESS) {
    // close may overwrite errno, which Fail is about to read.
    int e = errno;
    ::close(fd);
    errno = e;
    Fail("Could not connect to " + Host + ":" + std::to_string(Port));
  }
  if (r < 0) {
    bool ready = detail_net_print::WaitConnected(fd, ConnectTimeout, stop);
    // A writable socket means the attempt has ended, well or badly; SO_ERROR tells which.
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (!ready || err != 0) {
      ::close(fd);
      // A requested stop also arrives here with ready false, so its message reads like a time-out.
      errno = ready ? err : ETIMEDOUT;
      Fail("Could not connect to " + Host + ":" + std::to_string(Port));
    }
  }
  ::fcntl(fd, F_SETFL, flags);
  // Stored after every check has passed, so a failed attempt leaves the client disconnected.
  fd_ = fd;
  buffer_.Clear();
}

void TPrintTcpClient::Disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.Clear();
}

void TPrintTcpClient::Adopt(TPrintTcpClient& other) {
  Disconnect();
  // The descriptor changes owner: with -1 left behind, the destructor of `other` does not close
  // the socket now used here. Bytes that `other` had buffered are dropped, not carried over.
  fd_ = std::exchange(other.fd_, -1);
  other.buffer_.Clear();
}

bool TPrintTcpClient::Connected() {
  if (fd_ < 0) return false;
  char c;
  // Peeking leaves the byte in place for Fill, and MSG_DONTWAIT keeps the check from blocking. A
  // result of 0 is the peer's orderly close; EAGAIN means an open connection on which nothing has
  // arrived.
  ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    Disconnect();
    return false;
  }
  return true;
}

void TPrintTcpClient::WriteAll(const char* data, size_t size) {
  if (fd_ < 0) {
    errno = 0;
    Fail("Not connected");
  }
  while (size > 0) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // ends the process by default. send may take part of the data, so the loop goes on with the
    // rest.
    ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Disconnect();
      Fail("Connection closed");
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void TPrintTcpClient::WriteBlock(const std::string& bytes) {
  // The length goes out in network byte order: "printers" has 8 bytes, so the block is 00 00 00 08
  // and the text, 12 bytes in all.
  uint32_t len = htonl(static_cast<uint32_t>(bytes.size()));
  std::string block(reinterpret_cast<const char*>(&len), 4);
  block += bytes;
  WriteAll(block.data(), block.size());
}

void TPrintTcpClient::StartReply(int timeout_ms) {
  deadline_.reset();
  // Stored as a point in time rather than a duration, so the several Fill calls of one reply share
  // the same limit and a trickle of bytes cannot extend it.
  if (timeout_ms > 0) deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
}

void TPrintTcpClient::Fill() {
  if (fd_ < 0) {
    errno = 0;
    Fail("Not connected");
  }
  int wait_ms = -1;
  if (deadline_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
    wait_ms = static_cast<int>(std::max<int64_t>(left.count(), 0));
  }
  // A deadline already passed gives 0, which WaitFor would take as no limit, so it is caught
  // first. The time-out leaves the socket open; TNetPrintServer::Failed closes it.
  if (wait_ms == 0 || !WaitFor(fd_, POLLIN, wait_ms)) {
    errno = 0;
    Fail("Read timed out");
  }
  char chunk[4096];
  ssize_t n;
  do n = ::recv(fd_, chunk, sizeof chunk, 0);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // recv reports an orderly close as 0 without setting errno, so an old value must not reach the
    // message.
    if (n == 0) errno = 0;
    Disconnect();
    Fail("Connection closed gracefully");
  }
  buffer_.Append(chunk, static_cast<size_t>(n));
}

std::string TPrintTcpClient::ReadBlock(size_t max_size) {
  for (;;) {
    // One Fill may bring a fraction of a block or more than one. The loop reads until a block is
    // whole, and bytes beyond it stay buffered for the next read.
    if (auto block = buffer_.TakeBlock(max_size)) return std::move(*block);
    Fill();
  }
}

std::string TPrintTcpClient::ReadLn(size_t max_size) {
  for (;;) {
    if (auto line = buffer_.TakeLine(max_size)) return std::move(*line);
    Fill();
  }
}

// ---- TPrintReplyBuffer -------------------------------------------------------------------------

void TPrintReplyBuffer::Append(const char* data, size_t size) {
  // Taking a block or line just moves start_ forward; the taken bytes are erased here, before new
  // ones are added, so the buffer does not grow with what was already handed out.
  if (start_ > 0) {
    bytes_.erase(0, start_);
    start_ = 0;
  }
  bytes_.append(data, size);
}

void TPrintReplyBuffer::Clear() {
  bytes_.clear();
  start_ = 0;
}

std::optional<std::string> TPrintReplyBuffer::TakeBlock(size_t max_size) {
  if (Pending() < 4) return std::nullopt;
  uint32_t len;
  std::memcpy(&len, bytes_.data() + start_, 4);
  const size_t size = ntohl(len);
  if (size > max_size) {
    errno = 0;
    Fail("Reply of " + std::to_string(size) + " bytes is longer than " + std::to_string(max_size));
  }
  // At least 4 bytes are pending here, so the unsigned subtraction cannot wrap. Nothing is taken
  // until the block is whole: with a length of 8 and 11 bytes pending, 7 < 8 holds, and the prefix
  // is read again after the next Fill.
  if (Pending() - 4 < size) return std::nullopt;
  std::string block = bytes_.substr(start_ + 4, size);
  start_ += 4 + size;
  return block;
}

std::optional<std::string> TPrintReplyBuffer::TakeLine(size_t max_size) {
  const size_t lf = bytes_.find('\n', start_);
  // For "done\r\n" at the start of the buffer lf is 5 and size is 5; the CR is then cut off,
  // leaving "done", and start_ becomes 6. Without an LF the size counts everything pending, so an
  // endless line meets the limit before it ends.
  const size_t size = (lf == std::string::npos ? bytes_.size() : lf) - start_;
  if (size > max_size + 1) {  // the one byte of a CR before the LF
    errno = 0;
    Fail("Reply line is longer than " + std::to_string(max_size) + " bytes");
  }
  if (lf == std::string::npos) return std::nullopt;
  std::string line = bytes_.substr(start_, size);
  start_ = lf + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// ---- TNetPrintServer ---------------------------------------------------------------------------

TNetPrintServer::TNetPrintServer(uint16_t APort, const std::string& AIp, const std::string& AMacAddress,
                                 const std::string& AComputerName, int tmout, TOnError OnError, std::string CodePage,
                                 std::stop_token stop)
    : FMacAddress(AMacAddress), FComputerName(AComputerName), FTimeOut(tmout), FOnError(std::move(OnError)),
      FIPAddress(AIp), FCodePage(std::move(CodePage)) {
  FTCPClient.Host = AIp;
  FTCPClient.Port = APort;
  FTCPClient.ConnectTimeout = tmout;
  // Connecting comes last, with host, port and timeout set. If it raises, no server object comes
  // into being, which is how a connector learns of the failure.
  FTCPClient.Connect(std::move(stop));
}

TNetPrintServer::~TNetPrintServer() { FTCPClient.Disconnect(); }

bool TNetPrintServer::Connected() { return FTCPClient.Connected(); }

bool TNetPrintServer::Connect() {
  if (Connected()) return true;
  // Copied on each connect so that a value given to SetTimeOut takes effect. No stop token is
  // passed here, so the caller waits for up to the whole timeout.
  FTCPClient.ConnectTimeout = FTimeOut;
  FTCPClient.Connect();
  return true;
}

void TNetPrintServer::MoveTo(uint16_t APort, const std::string& AIp, const std::string& AComputerName) {
  // An open connection would still lead to the old address, and Connect would keep using it
  // because Connected reports true.
  FTCPClient.Disconnect();
  if (!AComputerName.empty()) FComputerName = AComputerName;
  FTCPClient.Port = APort;
  FTCPClient.Host = AIp;
  FIPAddress = AIp;
}

void TNetPrintServer::TakeConnection(TNetPrintServer& connected) { FTCPClient.Adopt(connected.FTCPClient); }

void TNetPrintServer::Update(uint16_t APort, const std::string& AIp, const std::string& AComputerName) {
  MoveTo(APort, AIp, AComputerName);
  try {
    Connect();
  } catch (const ENetPrintServerError&) {
    // The server stays in the list, disconnected; the next request tries again.
  }
}

void TNetPrintServer::Error(const std::string& message) const {
  if (FOnError) FOnError(message);
}

void TNetPrintServer::Failed(const ENetPrintServerError& e) {
  // What is left of a reply, or a late one, must not be read as the answer to the next request.
  FTCPClient.Disconnect();
  Error(e.what());
}

std::string TNetPrintServer::getPrinters() {
  try {
    Connect();
    // Connect has just replaced a connection found closed, so a server that dropped the line while
    // idle is reached again. The clock starts after the write, so connecting and sending do not
    // use up the reply's time.
    FTCPClient.WriteBlock("printers");
    FTCPClient.StartReply(FTimeOut);
    return AnsiToUtf8OrAsIs(FTCPClient.ReadBlock(kMaxPrintersReplyBytes), FCodePage);
  } catch (const ENetPrintServerError& e) {
    Failed(e);
    return {};
  }
}

bool TNetPrintServer::print(const std::string& steam) {
  try {
    Connect();
    FTCPClient.WriteBlock(steam);
    FTCPClient.StartReply(FTimeOut);
    std::string line;
    // Blank lines before the answer are skipped, all within the one deadline set by StartReply.
    do line = FTCPClient.ReadLn(kMaxPrintReplyLineBytes);
    while (TrimView(line).empty());
    if (line == "done") return true;
    // A line other than "done" is passed to the handler as the server's message. The exchange
    // itself worked, so the connection stays open, unlike in the catch below.
    Error(line);
  } catch (const ENetPrintServerError& e) {
    Failed(e);
  }
  return false;
}

// ---- TNetPrintServers --------------------------------------------------------------------------

// The UDP socket and the thread that reads it. Answers go to the main thread with a token that
// the list clears when it goes, so a late answer finds nobody.
struct TNetPrintServers::Listener {
  int fd = -1;
  std::shared_ptr<std::atomic<TNetPrintServers*>> owner;
  std::jthread reader;

  ~Listener() {
    // The order matters: clearing the owner silences answers already queued, the join waits for
    // the reader to leave poll, and the descriptor is closed last, so the reader cannot touch a
    // number the system has given to another file.
    owner->store(nullptr);
    if (reader.joinable()) {
      reader.request_stop();
      reader.join();
    }
    if (fd >= 0) ::close(fd);
  }

  static void Read(std::stop_token stop, int fd, std::shared_ptr<std::atomic<TNetPrintServers*>> owner) {
    char buf[2048];
    while (!stop.stop_requested()) {
      pollfd p{fd, POLLIN, 0};
      // The 100 ms limit is what lets the loop notice a stop request on a silent network, and so
      // bounds the join in the destructor.
      if (::poll(&p, 1, 100) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      char ip[INET_ADDRSTRLEN] = {};
      ::inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
      MainThreadQueue* queue = GetMainThreadQueue();
      if (!queue) continue;
      // The lambda holds its own reference to the atomic pointer, so the check in it works even
      // after the list is gone.
      queue->Post([owner, text = std::string(buf, static_cast<size_t>(n)), ip = std::string(ip),
                   port = ntohs(from.sin_port)] {
        if (TNetPrintServers* list = owner->load()) list->ServerAnswerRead(text, ip, port);
      });
    }
  }
};

// A server being connected on its own thread; the result goes to the main thread.
struct TNetPrintServers::Connector {
  std::string mac, name;
  uint16_t port = 0;
  std::string ip;
  TNetPrintServer* known = nullptr;  // the server in the list that moved to this address
  std::jthread thread;               // asked to stop and joined when the connector goes

  static void Run(std::stop_token stop, std::shared_ptr<std::atomic<TNetPrintServers*>> alive, const Connector* key,
                  uint16_t port, std::string ip, std::string mac, std::string name, int timeout, TOnError on_error,
                  std::string codepage) {
    // The shared_ptr around the unique_ptr keeps the posted lambda copyable. If the lambda is
    // destroyed without handing the server over, the last copy destroys the server and closes its
    // connection.
    auto server = std::make_shared<std::unique_ptr<TNetPrintServer>>();
    try {
      *server = std::make_unique<TNetPrintServer>(port, ip, mac, name, timeout, std::move(on_error),
                                                  std::move(codepage), stop);
    } catch (const ENetPrintServerError&) {
      // reported as no server: added when it answers again and can be reached
    }
    MainThreadQueue* queue = GetMainThreadQueue();
    // A stop comes from the connector's destruction, after which there is no entry left for
    // ConnectorDone to find.
    if (stop.stop_requested() || !queue) return;
    queue->Post([alive, key, server] {
      if (TNetPrintServers* list = alive->load()) list->ConnectorDone(key, std::move(*server));
    });
  }
};

TNetPrintServers::TNetPrintServers(int tmout, TOnError OnError, TNetDiscoveryPorts ports, std::string CodePage)
    : FTimeOut(tmout),
      FOnError(std::move(OnError)),
      ports_(std::move(ports)),
      FCodePage(std::move(CodePage)),
      alive_(std::make_shared<std::atomic<TNetPrintServers*>>(this)) {}

TNetPrintServers::~TNetPrintServers() {
  // Cleared first, so that tasks posted during the joins below do nothing. Destroying a connector
  // requests its stop and joins it; the servers go last, because connectors hold plain pointers to
  // them.
  alive_->store(nullptr);
  listener_.reset();
  connecting_.clear();
  servers_.clear();
}

bool TNetPrintServers::Listening() const { return listener_ != nullptr; }

void TNetPrintServers::Connect() {
  if (listener_) return;
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(ports_.ListenPort);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0) {
    ::close(fd);
    return;
  }
  auto l = std::make_unique<Listener>();
  l->fd = fd;
  l->owner = alive_;
  l->reader = std::jthread(&Listener::Read, fd, l->owner);
  sockaddr_in to;
  // Sent from the listening socket, so the servers see ListenPort as the source port and can
  // answer to it. If the address cannot be resolved, the listener still runs and picks up
  // announcements that come unasked.
  if (detail_net_print::ResolveIPv4(ports_.BroadcastAddress, ports_.BroadcastPort, to))
    ::sendto(fd, "server", 6, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  listener_ = std::move(l);
}

TNetPrintServer* TNetPrintServers::GetServerByIP(const std::string& AIP) const {
  for (const auto& s : servers_)
    if (s->IPAddress() == AIP) return s.get();
  return nullptr;
}

TNetPrintServer* TNetPrintServers::GetServerByName(const std::string& AName) const {
  for (const auto& s : servers_)
    if (s->ComputerName() == AName) return s.get();
  return nullptr;
}

// Lines count by position, not by name. "Port=9100", "MacAddress=AA", "Name=PC1" on three lines
// give 9100, "AA" and "PC1". The word "macaddress" may stand anywhere in the text; it serves as
// the mark of an announcement.
std::optional<TServerAnswer> ParseServerAnswer(const std::string& datagram, uint16_t udp_port) {
  std::string lower(TrimView(datagram));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("macaddress") == std::string::npos) return std::nullopt;
  // Lines end at CR LF, LF or CR; a final line break opens no further line.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < datagram.size(); ++i) {
    if (datagram[i] != '\r' && datagram[i] != '\n') continue;
    lines.push_back(datagram.substr(start, i - start));
    if (datagram[i] == '\r' && i + 1 < datagram.size() && datagram[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < datagram.size()) lines.push_back(datagram.substr(start));
  if (lines.size() < 3) return std::nullopt;
  auto value = [&](size_t i) {
    // The value is what follows the first '=', trimmed; a line without one is taken whole.
    size_t eq = lines[i].find('=');
    return std::string(TrimView(eq == std::string::npos ? std::string_view(lines[i])
                                                        : std::string_view(lines[i]).substr(eq + 1)));
  };
  int32_t tcp_port = StrToIntSafe(value(0), -1);
  // The range check precedes the narrowing to 16 bits: 70000 would turn into 4464, so the
  // datagram's port is used instead.
  if (tcp_port < 0 || tcp_port > 65535) tcp_port = udp_port;
  return TServerAnswer{static_cast<uint16_t>(tcp_port), value(1), value(2)};
}

void TNetPrintServers::ServerAnswerRead(const std::string& datagram, const std::string& ip, uint16_t port) {
  if (auto answer = ParseServerAnswer(datagram, port))
    AddOrUpdateServer(answer->Port, ip, answer->MacAddress, answer->ComputerName);
}

void TNetPrintServers::AddOrUpdateServer(uint16_t APort, const std::string& AIp, const std::string& AMacAddress,
                                         const std::string& AComputerName) {
  for (const auto& s : servers_) {
    // The MAC address decides when there is one, so a renamed computer keeps its entry; the name
    // counts just for announcements without a MAC.
    bool by_mac = !AMacAddress.empty() && s->MacAddress() == AMacAddress;
    bool by_name = AMacAddress.empty() && s->ComputerName() == AComputerName;
    if (!by_mac && !by_name) continue;
    s->MoveTo(APort, AIp, AComputerName);
    TNetPrintServer& known = *s;
    if (OnGetServer) OnGetServer(APort, AMacAddress, AComputerName, false);
    // A reconnect under way looks at the address it reached when it ends.
    const bool under_way = std::any_of(connecting_.begin(), connecting_.end(),
                                       [&](const auto& c) { return c->known == &known; });
    if (!under_way) StartConnector(APort, AIp, known.MacAddress(), known.ComputerName(), &known);
    return;
  }
  // Counts new servers still being connected. Reconnects are left out, as their servers are in
  // servers_ already. With 60 in the list and 4 new ones under way the sum is 64, and a further
  // announcement is dropped.
  size_t new_ones = 0;
  for (const auto& c : connecting_) {
    if (c->known) continue;
    if (!AMacAddress.empty() ? c->mac == AMacAddress : c->name == AComputerName) return;  // under way
    ++new_ones;
  }
  // Every announced MAC would hold a connection and a thread.
  if (servers_.size() + new_ones >= kMaxNetPrintServers) return;
  StartConnector(APort, AIp, AMacAddress, AComputerName, nullptr);
}

void TNetPrintServers::StartConnector(uint16_t port, const std::string& ip, const std::string& mac,
                                      const std::string& name, TNetPrintServer* known) {
  // Without a queue the result could not be delivered, and the entry would stay in connecting_ for
  // good.
  if (!GetMainThreadQueue()) return;
  auto c = std::make_unique<Connector>();
  c->mac = mac;
  c->name = name;
  c->port = port;
  c->ip = ip;
  c->known = known;
  // The thread gets copies of the values and the connector's address as a key it does not
  // dereference. It may finish before the entry is added below, but ConnectorDone runs from the
  // main thread's queue, after this call has returned.
  c->thread = std::jthread(&Connector::Run, alive_, c.get(), port, ip, mac, name, FTimeOut, FOnError, FCodePage);
  connecting_.push_back(std::move(c));
}

void TNetPrintServers::ConnectorDone(const Connector* done, std::unique_ptr<TNetPrintServer> server) {
  auto it = std::find_if(connecting_.begin(), connecting_.end(), [done](const auto& c) { return c.get() == done; });
  if (it == connecting_.end()) return;
  // Taken out of the vector before anything else, because Reconnected may start another connector
  // and so add to it. `ended` lives to the end of the function, where its finished thread is
  // joined.
  const std::unique_ptr<Connector> ended = std::move(*it);
  connecting_.erase(it);
  if (ended->known) {
    Reconnected(*ended->known, *ended, std::move(server));
    return;
  }
  const std::string mac = ended->mac, name = ended->name;
  if (!server) return;
  const uint16_t port = server->Port();
  // Added before the callback, so that the handler can already find the server in the list.
  servers_.push_back(std::move(server));
  if (OnGetServer) OnGetServer(port, mac, name, true);
}

void TNetPrintServers::Reconnected(TNetPrintServer& known, const Connector& done,
                                   std::unique_ptr<TNetPrintServer> server) {
  // A request may have connected it meanwhile, on the main thread.
  if (known.Connected()) return;
  // The connection reached an address the server has since left. It is dropped with `server`, and
  // the current address is tried.
  if (known.Port() != done.port || known.IPAddress() != done.ip) {
    // It moved again while this address was tried.
    StartConnector(known.Port(), known.IPAddress(), known.MacAddress(), known.ComputerName(), &known);
    return;
  }
  // Only the socket moves over. The known object stays the same, so pointers handed out by Items
  // or the lookups remain valid.
  if (server) known.TakeConnection(*server);
}

}  // namespace quenda
