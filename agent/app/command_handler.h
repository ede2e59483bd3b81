// TCommandHandler reads one command message of the channel and carries it out:
//  - "print": first publishes the same object with "printstatus" true and "stream" emptied,
//    then decodes the Base64 stream, turns it into text with the ANSI code page and prints it;
//    any failure, a stream that is not Base64 included, is shown as an error titled
//    "Print Error" with its kind and message.
//  - "getprintstat": looks up the spooler job "Quenda-" + "printuuid" on "printername" (every
//    printer when empty) and publishes the object back with "printstat" added.
// Other bad input (not JSON, no or an unknown command, a status query without "printuuid") is
// logged and answered with nothing. Nothing that a message carries makes Handle throw.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quenda {

enum class TPrintJobStatus;

struct CommandHooks {
  std::function<void(const std::string& payload)> publish;  // to the reply topic
  std::function<void(const std::string& text)> print;       // may throw
  std::function<std::optional<TPrintJobStatus>(const std::string& document, const std::string& printer)> job_status;
  std::function<void(const std::string& title, const std::string& text)> show_error;
  std::function<void(const std::string& line)> log;
};

class TCommandHandler {
 public:
  TCommandHandler(CommandHooks hooks, std::string codepage) : hooks_(std::move(hooks)), codepage_(std::move(codepage)) {}
  void Handle(const std::string& payload);

 private:
  CommandHooks hooks_;
  std::string codepage_;
};

}  // namespace quenda
