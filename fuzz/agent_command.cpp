// Messages of the agent's command channel, down to the report stream of a print command.
#include <optional>

#include "agent/app/command_handler.h"
#include "agent/app/print_job_status.h"
#include "common/base64_text.h"
#include "reportlib/report_stream.h"
#include "fuzz/fuzz_target.h"

namespace quenda::fuzz::detail_agent_command {

// A handler whose printing parses the stream as the report library does and whose spooler
// answers from the message itself; `published` collects the answers.
TCommandHandler Handler(std::vector<std::string>* published) {
  CommandHooks hooks;
  hooks.publish = [published](const std::string& payload) {
    if (published) published->push_back(payload);
  };
  hooks.print = [](const std::string& text) { ParseReportStream(text); };
  hooks.job_status = [](const std::string& document, const std::string& printer) -> std::optional<TPrintJobStatus> {
    if (document.size() % 11 == 10) return std::nullopt;
    return StatusOfJob(static_cast<int>(document.size() % 11), printer);
  };
  hooks.show_error = [](const std::string&, const std::string&) {};
  hooks.log = [](const std::string&) {};
  return TCommandHandler(std::move(hooks), "windows-1256");
}

}  // namespace quenda::fuzz::detail_agent_command

QUENDA_FUZZ_TARGET(agent_command) {
  quenda::fuzz::detail_agent_command::Handler(nullptr).Handle(quenda::fuzz::Text(data, size));
  return 0;
}

QUENDA_FUZZ_SEEDS(agent_command) {
  const std::string stream =
      quenda::Base64Encode(R"({"document":"Quenda-u1","printer":"QuendaDemo","content":"line 1\r\nline 2"})");
  quenda::fuzz::Seeds seeds = {
      {"print", R"({"command":"print","printuuid":"u1","stream":")" + stream + R"("})"},
      {"print-bad-stream", R"({"command":"print","stream":")" + quenda::Base64Encode("{\"printer\":1}") + R"("})"},
      {"getprintstat", R"({"command":"getprintstat","printuuid":"u1","printername":"QuendaDemo"})"},
      {"unknown", R"({"command":"reboot"})"}};
  // What the agent answers goes back through the channel too.
  std::vector<std::string> published;
  auto handler = quenda::fuzz::detail_agent_command::Handler(&published);
  for (const auto& [name, payload] : std::vector(seeds)) handler.Handle(payload);
  for (size_t i = 0; i < published.size(); ++i) seeds.emplace_back("answer-" + std::to_string(i), published[i]);
  return seeds;
}
