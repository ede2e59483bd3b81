// What a LAN print server sends: its discovery answer, and its TCP replies (length-prefixed
// blocks, text lines) taken apart as they arrive in pieces, within their size limits.
//
// Input: byte 0 the size of the pieces the bytes arrive in, byte 1 the limit (a power of two)
// and whether blocks or lines are read, then the bytes the server sent.
#include <algorithm>

#include "fuzz/fuzz_target.h"
#include "reports/printing/net_print_servers.h"

QUENDA_FUZZ_TARGET(net_print_reply) {
  if (size < 2) return 0;
  const size_t piece = data[0] % 64 + 1;
  const size_t limit = size_t{1} << (data[1] % 24);
  const bool blocks = data[1] & 0x80;
  const std::string reply = quenda::fuzz::Text(data + 2, size - 2);
  quenda::ParseServerAnswer(reply, 2728);
  quenda::TPrintReplyBuffer buffer;
  for (size_t at = 0; at < reply.size(); at += piece) {
    buffer.Append(reply.data() + at, std::min(piece, reply.size() - at));
    try {
      while (blocks ? buffer.TakeBlock(limit).has_value() : buffer.TakeLine(limit).has_value()) {
      }
    } catch (const quenda::ENetPrintServerError&) {
      buffer.Clear();  // the client drops the connection
    }
  }
  return 0;
}

QUENDA_FUZZ_SEEDS(net_print_reply) {
  const auto block = [](const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    std::string head{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                     static_cast<char>(n)};
    return head + body;
  };
  const std::string blocks_1mib{'\x07', static_cast<char>(0x80 | 20)}, lines_64kib{'\x03', 16};
  return {{"announcement", lines_64kib + "Port=9100\r\nMacAddress=00-11-22-33-44-55\r\nComputerName=FRONTDESK\r\n"},
          {"announcement-no-port", lines_64kib + "Port=none\rMACADDRESS=\rComputerName=PC3"},
          {"printers", blocks_1mib + block(R"({"PrintersList":[{"Name":"Laser"},{"Name":"Label"}]})") + block("")},
          {"print-done", lines_64kib + "\r\n  \r\ndone\r\nno paper\n"},
          {"block-too-long", std::string{'\x01', static_cast<char>(0x80 | 4)} + block("seventeen bytes!!")}};
}
