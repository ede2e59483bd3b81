#include "agent/app/command_handler.h"

#include <boost/json.hpp>
#include <stdexcept>
#include <utility>

#include "common/base64_text.h"
#include "agent/app/print_job_status.h"
#include "agent/app/report_library.h"
#include "common/code_page.h"

namespace quenda {

namespace bj = boost::json;

namespace {

std::string TextOf(const bj::object& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->value().is_string() ? std::string(it->value().as_string()) : "";
}

std::string Shorten(const std::string& s) { return s.size() > 80 ? s.substr(0, 80) + "..." : s; }

}  // namespace

void TCommandHandler::Handle(const std::string& payload) {
  boost::system::error_code ec;
  bj::value value = bj::parse(payload, ec);
  if (ec || !value.is_object()) return hooks_.log("ignored a message that is not a JSON object: " + Shorten(payload));
  bj::object& msg = value.as_object();
  std::string command = TextOf(msg, "command");

  if (command == "print") {
    // The cloud side learns that the command arrived before anything can fail on our side.
    bj::value stream = std::exchange(msg["stream"], "");
    msg["printstatus"] = true;
    hooks_.publish(bj::serialize(msg));
    try {
      auto bytes = stream.is_string() ? Base64Decode(std::string(stream.as_string())) : std::nullopt;
      if (!bytes) throw std::invalid_argument("The print stream is not Base64 text");
      hooks_.print(AnsiToUtf8(*bytes, codepage_));
    } catch (const EReportLibraryError& e) {
      hooks_.show_error("Print Error", e.kind() + ": " + e.what());
    } catch (const std::exception& e) {
      hooks_.show_error("Print Error", std::string("Exception: ") + e.what());
    }
  } else if (command == "getprintstat") {
    std::string uuid = TextOf(msg, "printuuid");
    if (uuid.empty()) return hooks_.log("ignored a getprintstat command without printuuid");
    auto status = hooks_.job_status("Quenda-" + uuid, TextOf(msg, "printername"));
    msg["printstat"] = PrintJobStatusName(status.value_or(TPrintJobStatus::pjsUnknownError));
    hooks_.publish(bj::serialize(msg));
  } else {
    hooks_.log("ignored a message with " + (command.empty() ? std::string("no command") : "the unknown command " + command));
  }
}

}  // namespace quenda
