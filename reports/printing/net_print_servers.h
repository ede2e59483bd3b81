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
//   block by a text line, "done" when it printed.
//
// What callers may rely on:
// - Datagrams are read on the listener's thread and handled on the main thread
//   (MainThreadQueue); without an installed queue they are dropped. Nothing runs after the
//   list is destroyed.
// - The list only grows; a server that went away stays in it, disconnected. A server is
//   created connected: one that cannot be reached is not added.
// - getPrinters gives an empty text and print false on any failure, after telling the error
//   handler when one is set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenda {

using TOnError = std::function<void(const std::string& message)>;
using TOnGetServer =
    std::function<void(uint16_t Port, const std::string& MacAddress, const std::string& ComputerName, bool isNew)>;

class ENetPrintServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A blocking TCP client with connect and read time-outs and a read buffer for lines.
class TPrintTcpClient {
 public:
  TPrintTcpClient() = default;
  ~TPrintTcpClient() { Disconnect(); }
  TPrintTcpClient(const TPrintTcpClient&) = delete;
  TPrintTcpClient& operator=(const TPrintTcpClient&) = delete;

  std::string Host;
  uint16_t Port = 0;
  int ConnectTimeout = 0;  // milliseconds; 0 waits as long as the system does
  int ReadTimeout = 0;     // milliseconds; 0 waits without limit

  // Raises ENetPrintServerError when the host cannot be reached.
  void Connect();
  void Disconnect();
  // Open, and not closed by the peer as far as can be seen without reading.
  bool Connected();

  // Raise ENetPrintServerError on a broken connection or a read time-out.
  void WriteBlock(const std::string& bytes);
  std::string ReadBlock();
  std::string ReadLn();

 private:
  void WriteAll(const char* data, size_t size);
  std::string ReadExactly(size_t size);
  void Fill();  // reads what arrives into the buffer, waiting up to ReadTimeout

  int fd_ = -1;
  std::string buffer_;
};

class TNetPrintServer {
 public:
  // Connects at once; a failed connection raises ENetPrintServerError.
  TNetPrintServer(uint16_t APort, const std::string& AIp, const std::string& AMacAddress,
                  const std::string& AComputerName, int tmout, TOnError OnError);
  ~TNetPrintServer();

  bool Connected();
  // True when connected already, else connects (a failure raises).
  bool Connect();
  // Points the client at the new address and reconnects; a failed connect is ignored. An empty
  // computer name keeps the old one.
  void Update(uint16_t APort, const std::string& AIp, const std::string& AComputerName);
  // The server's printers JSON; empty on any failure.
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

  TPrintTcpClient FTCPClient;
  std::string FMacAddress, FComputerName;
  int FTimeOut;
  TOnError FOnError;
  std::string FIPAddress;
};

// Where discovery listens and broadcasts; the defaults are the servers' fixed ports.
struct TNetDiscoveryPorts {
  uint16_t ListenPort = 3728;
  uint16_t BroadcastPort = 2728;
  std::string BroadcastAddress = "255.255.255.255";
};

class TNetPrintServers {
 public:
  TNetPrintServers(int tmout, TOnError OnError, TNetDiscoveryPorts ports = {});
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
  TNetPrintServer* Items(int index) const { return servers_.at(static_cast<size_t>(index)).get(); }

  TOnGetServer OnGetServer;

  // One datagram from `ip`:`port`, on the main thread.
  void ServerAnswerRead(const std::string& datagram, const std::string& ip, uint16_t port);
  void AddOrUpdateServer(uint16_t APort, const std::string& AIp, const std::string& AMacAddress,
                         const std::string& AComputerName);

 private:
  struct Listener;

  int FTimeOut;
  TOnError FOnError;
  TNetDiscoveryPorts ports_;
  std::unique_ptr<Listener> listener_;
  std::vector<std::unique_ptr<TNetPrintServer>> servers_;
};

}  // namespace quenda
