// What the remote-desktop client answers the print orders: the reply read from the channel in
// the pieces the channel gives, and taken apart as a printers list or a request's answer.
//
// Input: byte 0 the size of the pieces the channel gives (0 ends the reply at once), then the
// client's bytes.
#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_target.h"
#include "reports/printing/rdp_channel.h"

namespace quenda::fuzz::detail_rdp_reply {

// A channel that takes every write and gives the input as the reply to each order.
class ReplyChannel : public TVirtualChannel {
 public:
  ReplyChannel(std::string reply, size_t piece) : reply_(std::move(reply)), piece_(piece) {}
  bool Write(const std::string& bytes, size_t& written) override {
    written = bytes.size();
    at_ = 0;
    return true;
  }
  bool Read(int, char* buffer, size_t size, size_t& read) override {
    read = std::min({piece_, size, reply_.size() - at_});
    std::memcpy(buffer, reply_.data() + at_, read);
    at_ += read;
    return true;
  }
  bool Close() override { return true; }

 private:
  std::string reply_;
  size_t piece_, at_ = 0;
};

}  // namespace quenda::fuzz::detail_rdp_reply

QUENDA_FUZZ_TARGET(rdp_reply) {
  using quenda::fuzz::detail_rdp_reply::ReplyChannel;
  if (size < 1) return 0;
  const std::string reply = quenda::fuzz::Text(data + 1, size - 1);
  const size_t piece = data[0];
  quenda::SetVirtualChannelOpener(
      [&](const std::string&) { return std::make_unique<ReplyChannel>(reply, piece); });
  quenda::TQuenda_PrintServer server;
  server.GetPrintersList();
  int status = 0;
  std::string details, response;
  server.GetRequest(1, 2, "stock", R"({"item":5})", status, details, response, false);
  quenda::SetVirtualChannelOpener({});
  return 0;
}

QUENDA_FUZZ_SEEDS(rdp_reply) {
  return {{"printers", "\x07" R"({"PrintersList":[{"Name":"Home"}]})"},
          {"request-answer", std::string("\xff") + R"({"ResponseDetailsJSON":{"a":1},"ResponseJSON":[1,2]})"},
          {"two-bytes", "\x01{}"},
          {"no-json", "\x03not json"}};
}
