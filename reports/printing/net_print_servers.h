// Print servers of the local network: programs on other computers that print report streams
// on their printers. TNetPrintServers finds them by a UDP broadcast and keeps one TCP client
// per server (TNetPrintServer) that asks for its printers and sends it streams to print.
//
// Wire formats:
// - discovery: the 6 bytes "server" broadcast to UDP port 2728 from the listener (port 3728);
//   a server answers with at least three lines "name=value": TCP port, MAC address, computer
//   name (the text must contain "MacAddress" in any letter case);
// - TCP: every request and the printers reply are blocks of a 4-byte big-endian length and
//   that many bytes; the request "printers" is answered by the printers JSON block, a stream
//   block by a text line, "done" when it printed. The printers JSON comes in the servers'
//   ANSI code page (the workstation's, given to the list) and is handed on as UTF-8; a stream
//   to print goes as its bytes are.
//
// What callers may rely on:
// - Datagrams are read on the listener's thread and handled on the main thread
//   (MainThreadQueue); without an installed queue they are dropped. Nothing runs after the
//   list is destroyed.
// - A newly announced server is connected on a thread of its own, so that one that does not
//   answer never holds the main thread; it joins the list (and OnGetServer is called) on the
//   main thread once connected. One that cannot be reached is not added, and further answers
//   for a server still being connected are dropped.
// - A known server that announces a new address takes it at once (and OnGetServer is called),
//   disconnected, and is reconnected there on a thread of its own in the same way; one that
//   cannot be reached stays disconnected until a request connects it.
// - The list only grows, up to kMaxNetPrintServers (those being connected count), one server
//   per MAC address; a server that went away stays in it, disconnected.
// - getPrinters gives an empty text and print false on any failure (a server that cannot be
//   reached, a time-out, a reply beyond its limit), after telling the error handler when one is
//   set: their callers are the report library's callbacks, which nothing may leave by an
//   exception. A reply must be whole within the server's time-out counted from the request.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "common/code_page.h"

namespace quenda {

// Limits on what print servers may send: far above a real printer list or print reply, low
// enough that a faulty or hostile peer on the network cannot exhaust memory or descriptors.
inline constexpr size_t kMaxPrintersReplyBytes = size_t{1} << 20;   // the printers JSON block
inline constexpr size_t kMaxPrintReplyLineBytes = size_t{64} << 10;  // one line of a print reply
inline constexpr size_t kMaxNetPrintServers = 64;                    // servers discovery keeps

using TOnError = std::function<void(const std::string& message)>;
using TOnGetServer =
    std::function<void(uint16_t Port, const std::string& MacAddress, const std::string& ComputerName, bool isNew)>;

class ENetPrintServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a print server sent and nobody has taken yet: whole blocks and lines come out of it,
// each within its size limit. The TCP client fills it from its socket.
class TPrintReplyBuffer {
 public:
  void Append(const char* data, size_t size);
  // A whole block, or nothing while bytes are missing. A length beyond max_size raises
  // ENetPrintServerError before any of its bytes are kept.
  std::optional<std::string> TakeBlock(size_t max_size);
  // A whole line (LF ends it, a CR before it is dropped), or nothing while it is not complete.
  // A line growing beyond max_size raises ENetPrintServerError.
  std::optional<std::string> TakeLine(size_t max_size);
  size_t Pending() const { return bytes_.size() - start_; }
  void Clear();

 private:
  std::string bytes_;
  size_t start_ = 0;  // bytes before it are taken
};

// A blocking TCP client with connect and reply time-outs and a buffer for what arrived.
class TPrintTcpClient {
 public:
  TPrintTcpClient() = default;
  ~TPrintTcpClient() { Disconnect(); }
  TPrintTcpClient(const TPrintTcpClient&) = delete;
  TPrintTcpClient& operator=(const TPrintTcpClient&) = delete;

  std::string Host;
  uint16_t Port = 0;
  int ConnectTimeout = 0;  // milliseconds; 0 waits as long as the system does

  // Raises ENetPrintServerError when the host cannot be reached, or when `stop` is requested
  // while waiting.
  void Connect(std::stop_token stop = {});
  void Disconnect();
  // Takes over the open connection of `other`, which is left disconnected.
  void Adopt(TPrintTcpClient& other);
  // Open, and not closed by the peer as far as can be seen without reading.
  bool Connected();

  // The reply to what was just written must be whole within timeout_ms from now (0: no
  // limit), however slowly its bytes come.
  void StartReply(int timeout_ms);
  // Raise ENetPrintServerError on a broken connection, the end of the reply's time or a block
  // or line beyond max_size.
  void WriteBlock(const std::string& bytes);
  std::string ReadBlock(size_t max_size);
  std::string ReadLn(size_t max_size);

 private:
  void WriteAll(const char* data, size_t size);
  void Fill();  // reads what arrives into the buffer, waiting until the reply's deadline

  int fd_ = -1;
  TPrintReplyBuffer buffer_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

class TNetPrintServer {
 public:
  // Connects at once; a failed (or stopped) connection raises ENetPrintServerError. CodePage:
  // the server's ANSI code page.
  TNetPrintServer(uint16_t APort, const std::string& AIp, const std::string& AMacAddress,
                  const std::string& AComputerName, int tmout, TOnError OnError,
                  std::string CodePage = kDefaultAnsiCodePage, std::stop_token stop = {});
  ~TNetPrintServer();

  bool Connected();
  // True when connected already, else connects (a failure raises).
  bool Connect();
  // Points the client at the new address and reconnects; a failed connect is ignored. An empty
  // computer name keeps the old one.
  void Update(uint16_t APort, const std::string& AIp, const std::string& AComputerName);
  // Update without the reconnect: the server is left disconnected.
  void MoveTo(uint16_t APort, const std::string& AIp, const std::string& AComputerName);
  // Takes over the connection of `connected`, a server made for this one's address.
  void TakeConnection(TNetPrintServer& connected);
  // The server's printers JSON, as UTF-8; empty on any failure.
  std::string getPrinters();
  // True when the server answered "done".
  bool print(const std::string& steam);

  uint16_t Port() const { return FTCPClient.Port; }
  int TimeOut() const { return FTimeOut; }
  void SetTimeOut(int value) { FTimeOut = value; }
  const std::string& MacAddress() const { return FMacAddress; }
  const std::string& ComputerName() const { return FComputerName; }
  const std::string& IPAddress() const { return FIPAddress; }

 private:
  void Error(const std::string& message) const;
  // Drops the connection and tells the error handler.
  void Failed(const ENetPrintServerError& e);

  TPrintTcpClient FTCPClient;
  std::string FMacAddress, FComputerName;
  int FTimeOut;
  TOnError FOnError;
  std::string FIPAddress;
  std::string FCodePage;
};

// A server's announcement: the TCP port (the datagram's port when the first line holds no
// number), MAC address and computer name; nothing when the datagram is no announcement.
struct TServerAnswer {
  uint16_t Port = 0;
  std::string MacAddress, ComputerName;
};
std::optional<TServerAnswer> ParseServerAnswer(const std::string& datagram, uint16_t udp_port);

// Where discovery listens and broadcasts; the defaults are the servers' fixed ports.
struct TNetDiscoveryPorts {
  uint16_t ListenPort = 3728;
  uint16_t BroadcastPort = 2728;
  std::string BroadcastAddress = "255.255.255.255";
};

class TNetPrintServers {
 public:
  // CodePage: the ANSI code page of the servers' texts.
  TNetPrintServers(int tmout, TOnError OnError, TNetDiscoveryPorts ports = {},
                   std::string CodePage = kDefaultAnsiCodePage);
  ~TNetPrintServers();
  TNetPrintServers(const TNetPrintServers&) = delete;
  TNetPrintServers& operator=(const TNetPrintServers&) = delete;

  // Starts the listener and broadcasts once; nothing when it is already listening. A listener
  // that cannot be opened leaves discovery off (the next call tries again).
  void Connect();
  bool Listening() const;

  // The first server, in list order, with exactly that IP address (or computer name).
  TNetPrintServer* GetServerByIP(const std::string& AIP) const;
  TNetPrintServer* GetServerByName(const std::string& AName) const;
  int Count() const { return static_cast<int>(servers_.size()); }
  // Announced servers whose connection has not ended yet.
  int Connecting() const { return static_cast<int>(connecting_.size()); }
  TNetPrintServer* Items(int index) const { return servers_.at(static_cast<size_t>(index)).get(); }

  TOnGetServer OnGetServer;

  // One datagram from `ip`:`port`, on the main thread.
  void ServerAnswerRead(const std::string& datagram, const std::string& ip, uint16_t port);
  // Updates the server of that MAC address (of that computer name when the MAC is empty), or
  // starts connecting a new one while the list holds fewer than kMaxNetPrintServers.
  void AddOrUpdateServer(uint16_t APort, const std::string& AIp, const std::string& AMacAddress,
                         const std::string& AComputerName);

 private:
  struct Listener;
  struct Connector;
  // Starts connecting to an address on a thread of its own: a new server, or (with `known`)
  // the new address of a server in the list.
  void StartConnector(uint16_t port, const std::string& ip, const std::string& mac, const std::string& name,
                      TNetPrintServer* known);
  // On the main thread: a connector ended with its server, or none when it failed.
  void ConnectorDone(const Connector* done, std::unique_ptr<TNetPrintServer> server);
  void Reconnected(TNetPrintServer& known, const Connector& done, std::unique_ptr<TNetPrintServer> server);

  int FTimeOut;
  TOnError FOnError;
  TNetDiscoveryPorts ports_;
  std::string FCodePage;
  // Cleared when the list goes: what its threads post later finds nobody.
  std::shared_ptr<std::atomic<TNetPrintServers*>> alive_;
  std::unique_ptr<Listener> listener_;
  std::vector<std::unique_ptr<Connector>> connecting_;
  std::vector<std::unique_ptr<TNetPrintServer>> servers_;
};

}  // namespace quenda
