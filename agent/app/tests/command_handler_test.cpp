#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <random>

#include "common/base64_text.h"
#include "agent/app/command_handler.h"
#include "agent/app/print_job_status.h"
#include "agent/app/report_library.h"
#include "reportlib/cups_printing.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Records what the handler does, in order.
struct Recorder {
  std::vector<std::string> events;
  std::function<void(const std::string&)> print = [](const std::string&) {};

  CommandHooks Hooks() {
    CommandHooks h;
    h.publish = [this](const std::string& p) { events.push_back("publish " + p); };
    h.print = [this](const std::string& t) {
      events.push_back("print " + t);
      print(t);
    };
    h.job_status = FindPrintJobStatus;
    h.show_error = [this](const std::string& title, const std::string& text) {
      events.push_back("error " + title + ": " + text);
    };
    h.log = [](const std::string&) {};
    return h;
  }
};

TEST(CommandHandler, PrintEchoesFirstThenPrintsTheDecodedText) {
  Recorder r;
  TCommandHandler handler(r.Hooks(), "windows-1256");
  // "سلام" in Windows-1256
  std::string ansi = "\xD3\xE1\xC7\xE3";
  bj::object msg{{"command", "print"}, {"stream", Base64Encode(ansi)}, {"printuuid", "u1"}, {"printername", ""}};
  handler.Handle(bj::serialize(msg));
  ASSERT_EQ(r.events.size(), 2u);
  auto echo = bj::parse(r.events[0].substr(8)).as_object();
  EXPECT_EQ(echo["printstatus"], true);
  EXPECT_EQ(echo["stream"], "");
  EXPECT_EQ(echo["printuuid"], "u1");
  EXPECT_EQ(echo["command"], "print");
  EXPECT_EQ(r.events[1], "print سلام");
}

TEST(CommandHandler, APrintFailureBecomesAPrintErrorWithItsKind) {
  Recorder r;
  r.print = [](const std::string&) { throw EReportLibraryError("EPrintError", "no paper"); };
  TCommandHandler handler(r.Hooks(), "windows-1256");
  handler.Handle(R"({"command":"print","stream":"eA=="})");
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[2], "error Print Error: EPrintError: no paper");

  TCommandHandler bad_codepage(r.Hooks(), "no-such-codepage");
  r.events.clear();
  bad_codepage.Handle(R"({"command":"print","stream":"eA=="})");
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[1].rfind("error Print Error: Exception:", 0), 0u) << r.events[1];
}

TEST(CommandHandler, BadInputIsAnsweredWithNothing) {
  Recorder r;
  TCommandHandler handler(r.Hooks(), "windows-1256");
  for (const char* bad : {"", "garbage", "{\"command\":\"print\",\"stream\":\"eA==\"", "[1,2]", "{}",
                          R"({"command":"reboot"})", R"({"command":5})", R"({"command":"getprintstat"})"}) {
    handler.Handle(bad);
    EXPECT_TRUE(r.events.empty()) << bad;
  }
}

TEST(CommandHandler, APrintWhoseStreamCannotBeReadIsAcknowledgedThenFails) {
  Recorder r;
  TCommandHandler handler(r.Hooks(), "windows-1256");
  for (const char* bad : {R"({"command":"print","stream":"***not base64***","printuuid":"u2"})",
                          R"({"command":"print","stream":"eA=","printuuid":"u2"})",
                          R"({"command":"print","stream":12,"printuuid":"u2"})", R"({"command":"print","printuuid":"u2"})"}) {
    r.events.clear();
    handler.Handle(bad);
    ASSERT_EQ(r.events.size(), 2u) << bad;
    auto echo = bj::parse(r.events[0].substr(8)).as_object();
    EXPECT_EQ(echo["printstatus"], true) << bad;
    EXPECT_EQ(echo["stream"], "") << bad;
    EXPECT_EQ(echo["printuuid"], "u2") << bad;
    EXPECT_EQ(r.events[1], "error Print Error: Exception: The print stream is not Base64 text") << bad;
  }
}

TEST(CommandHandler, GetPrintStatAnswersWithTheSpoolerState) {
  auto printer = test::RequirePrinter();
  std::string uuid = std::to_string(std::random_device{}());
  PrintTextJob(printer, "Quenda-" + uuid, "x");
  Recorder r;
  TCommandHandler handler(r.Hooks(), "windows-1256");
  struct Case {
    std::string uuid, printer;
    std::vector<std::string> states;  // acceptable answers
  } cases[] = {
      {uuid, printer, {"pjsOk", "pjsInProgress", "pjsInQue"}},
      {uuid, "", {"pjsOk", "pjsInProgress", "pjsInQue"}},
      {"unknown-" + uuid, "", {"pjsUnknownError"}},
  };
  for (const auto& c : cases) {
    r.events.clear();
    bj::object msg{{"command", "getprintstat"}, {"printuuid", c.uuid}, {"printername", c.printer}};
    handler.Handle(bj::serialize(msg));
    ASSERT_EQ(r.events.size(), 1u);
    auto answer = bj::parse(r.events[0].substr(8)).as_object();
    EXPECT_EQ(answer["printuuid"], c.uuid.c_str());
    std::string state(answer["printstat"].as_string());
    EXPECT_NE(std::find(c.states.begin(), c.states.end(), state), c.states.end()) << state;
  }
}

TEST(PrintJobStatus, MapsSpoolerStatesAndPrinterReasons) {
  using S = TPrintJobStatus;
  struct Case {
    int state;
    const char* reasons;
    S want;
  } cases[] = {
      {9, "", S::pjsOk},
      {5, "none", S::pjsInProgress},
      {3, "", S::pjsInQue},
      {4, "", S::pjsInQue},
      {7, "", S::pjsDenied},
      {8, "", S::pjsUnknownError},
      {6, "", S::pjsCheckPrinter},
      {5, "media-empty-error", S::pjsOutOfpaper},
      {3, "toner-empty-warning", S::pjsOutOfCartidge},
      {6, "offline-report", S::pjsPrinterOffLine},
      {9, "media-empty-error", S::pjsOk},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(PrintJobStatusName(StatusOfJob(c.state, c.reasons)), PrintJobStatusName(c.want)) << c.state;
}

TEST(PrintJobStatus, FindsTheNewestJobByDocumentNameOnThePrinter) {
  auto printer = test::RequirePrinter();
  std::string name = "Quenda-find-" + std::to_string(std::random_device{}());
  EXPECT_FALSE(FindPrintJobStatus(name, printer));
  PrintTextJob(printer, name, "x");
  EXPECT_TRUE(FindPrintJobStatus(name, printer));
  EXPECT_TRUE(FindPrintJobStatus(name, ""));
  EXPECT_FALSE(FindPrintJobStatus(name, "NoSuchPrinter"));
}

}  // namespace
}  // namespace quenda
