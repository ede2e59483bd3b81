// The remote-desktop print channel: when the suite runs in a remote-desktop session, report
// streams go over the session's static virtual channel "Quenda" to a companion program on the
// client computer, which prints them and lists its printers.
//
// One message per write: byte 0 the length L (at most 20) of the order name, bytes 1..20 the
// name padded with zero bytes, then the payload, then one zero byte when the length so far is
// odd. Orders: "PrintFromStream" (no reply read), "GetPrintersList" (payload "null string
// useless", reply the printers JSON) and "GetRequest" (a JSON request, a JSON reply). A reply
// is complete when the client has been silent for a second. A reply beyond kMaxRdpReplyBytes,
// or not complete within ReplyDeadlineMs of the request, counts as none and closes the channel
// (the next order reopens it), so that its rest is not read as the next reply. The companion
// reads and writes its texts (the printers JSON, requests and their answers) in the
// workstation's ANSI code page; they are UTF-8 on this side. A stream to print goes as its bytes
// are.
//
// The channel itself is a platform facility (TVirtualChannel): the POSIX one connects to the
// Unix socket named after the channel in the channel folder ($QUENDA_RDP_CHANNEL_DIR, else
// $XDG_RUNTIME_DIR/quenda-rdp), where the session's channel bridge listens.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/code_page.h"

namespace quenda {

// Far above a real printer list or request answer.
inline constexpr size_t kMaxRdpReplyBytes = size_t{16} << 20;
inline constexpr int kRdpReplyDeadlineMs = 60000;

// One open virtual channel. Calls block the caller.
class TVirtualChannel {
 public:
  virtual ~TVirtualChannel() = default;
  // False when the write failed; `written` is what went out.
  virtual bool Write(const std::string& bytes, size_t& written) = 0;
  // Waits up to timeout_ms for data; false on a failure. `read` 0 means nothing came.
  virtual bool Read(int timeout_ms, char* buffer, size_t size, size_t& read) = 0;
  virtual bool Close() = 0;
};

// Opens the channel of that name in the current session; null when it is not available.
using TVirtualChannelOpener = std::function<std::unique_ptr<TVirtualChannel>(const std::string& name)>;
// Replaces the platform's opener (empty restores it).
void SetVirtualChannelOpener(TVirtualChannelOpener opener);

class TQuenda_RDP {
 public:
  explicit TQuenda_RDP(const std::string& AChannelName);
  virtual ~TQuenda_RDP();
  TQuenda_RDP(const TQuenda_RDP&) = delete;
  TQuenda_RDP& operator=(const TQuenda_RDP&) = delete;

  bool Connected() const { return FChannelHandle != nullptr; }
  bool Connect();
  void Disconnect();

  // The message of an order: the order name cut to 20 characters.
  static std::string BuildMessage(const std::string& OrderName, const std::string& payload);

  // True when the message was written; a failed write with ATryToReconnect reopens the
  // channel and writes once more.
  bool InternalSendStream(const std::string& OrderName, const std::string& AStream, bool ATryToReconnect);
  // True when a reply arrived (in ReciveStream); connects first when needed.
  bool SendAndReciveStreams(const std::string& OrderName, const std::string* SendStream, std::string* ReciveStream,
                            bool WaitForResponse);

  int ReadTimeoutMs = 1000;     // silence that ends a reply
  int MaxWaitRounds = 30;       // reads of a whole reply while waiting for one to come
  int ReplyDeadlineMs = kRdpReplyDeadlineMs;  // the whole reply, waiting included, from the request

 private:
  bool ReadResponse(std::string& ReciveStream, bool WaitForResponse);
  // A reply over its limits: what came of it is dropped with the channel.
  bool DropReply(std::string& ReciveStream, size_t keep);
  bool WriteOnce(const std::string& message);

  std::unique_ptr<TVirtualChannel> FChannelHandle;
  std::string FChannelName;
};

class TQuenda_PrintServer : public TQuenda_RDP {
 public:
  // CodePage: the companion's ANSI code page.
  explicit TQuenda_PrintServer(std::string CodePage = kDefaultAnsiCodePage)
      : TQuenda_RDP("Quenda"), FCodePage(std::move(CodePage)) {}

  // Always true: no reply is read and a failed write is not reported.
  bool DoPrintStream(const std::string& Stream);
  // The client's printers JSON; empty when the channel or the client is not there.
  std::string GetPrintersList();
  // A request to an application on the client. With a reply, the out-values are filled and
  // ResponseStatus becomes 1 (rsSuccess); the result is true when the reply holds more than two
  // bytes.
  bool GetRequest(int FromApp, int ToApp, const std::string& RequestName, const std::string& RequestJSON,
                  int& ResponseStatus, std::string& ResponseDetailsJSON, std::string& ResponseJSON,
                  bool WaitForResponse);

 private:
  std::string FCodePage;
};

}  // namespace quenda
