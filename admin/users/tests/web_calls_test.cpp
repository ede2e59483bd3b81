/*
 * Tests the calls to server scripts at two levels: judging reply lines that are already in memory,
 * and real requests over the loopback interface. The live tests start a small server process for
 * each test and read its own log back through "/log" to see what was really sent. A replaced
 * dial-up object reports a working connection, and the time-out test uses a bare listening socket
 * in place of the server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/types/account_exception.h"
#include "common/http/marlux_http.h"
#include "common/text_util.h"
#include "session/base/ini_option.h"
#include "testsupport/standin/standin_process.h"
#include "admin/users/web_calls.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

using test::ErrCodeOf;

// The table covers three ways to judge a reply. A plain reply fails on a line that is "error" once
// trimmed, so "errors" passes; an XML reply needs its declaration; a download needs its success
// marker. A script's own message replaces the general one, as in "errormsg#Disk full#y", which
// gives "Disk full".
TEST(ScriptReply, SuccessByModeAndTheScriptsOwnMessage) {
  struct Case {
    const char* name;
    StrArray lines;
    bool xml, download;
    int code;             // 0: success
    const char* message;  // expected message on failure (a term when empty)
  } cases[] = {
      {"plain ok", {"done", "errors"}, false, false, 0, ""},
      {"plain error", {"x", "  error  "}, false, false, 1452, ""},
      {"xml ok", {"<?xml version='1.0'?>"}, true, false, 0, ""},
      {"xml missing", {"<html>"}, true, false, 1452, ""},
      {"download ok", {"head", "abc D@NLOAD SUCCESSFUL"}, false, true, 0, ""},
      {"download missing", {"abc"}, false, true, 1452, ""},
      {"hash message", {"errormsg#Disk full#y"}, false, true, 1452, "Disk full"},
      {"hash without errormsg", {"x#Disk full#y"}, false, true, 1452, ""},
      {"json message", {R"({"errormsg":"No rights"})"}, true, false, 1452, "No rights"},
  };
  for (auto& c : cases) {
    std::string message;
    const int code = ErrCodeOf([&] {
      try {
        CheckScriptReply(c.lines, c.xml, c.download);
      } catch (const EAccountException& e) {
        message = e.Message();
        // Rethrown so that ErrCodeOf still sees the failure; the inner catch is there just to keep
        // the message text.
        throw;
      }
    });
    EXPECT_EQ(code, c.code) << c.name;
    if (code != 0 && *c.message) {
      EXPECT_EQ(message, c.message) << c.name;
    }
    // Without a message from the script, the text must carry term 4259.
    if (code != 0 && !*c.message) {
      EXPECT_NE(message.find("4259"), std::string::npos) << c.name << ": " << message;
    }
  }
  StrArray download = {"abc D@NLOAD SUCCESSFUL"};
  CheckScriptReply(download, false, true);
  // The marker is cut from the last line in place, so the caller's array changes; the space before
  // the marker stays.
  EXPECT_EQ(download.back(), "abc ");
}

TEST(DialUp, ThisSystemCannotDial) {
  EXPECT_FALSE(DialUp().Dial(TDialUpSettings{"office", "u", "p", "", 0}));
}

// A failed connection is reported through the result text and not by an exception, so a caller has
// to look at the text to notice it.
TEST(HttpRequest, SocketErrorsBecomeTheResultText) {
  std::string result;
  SendHttpRequest("http://127.0.0.1:9/", {{"a", "1"}}, "quenda", 2000, "post", "", nullptr, {}, "", false, "", "",
                  result);
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(result, std::string(TrimView(result)));
}

// A computer with a line to the internet, and a script that answers "[]".
class ServerScriptTest : public test::SessionDbTest {
 protected:
  // Reports a line that is already up, so a script call has no need to dial.
  struct Online final : TDialUp {
    bool IsInternetConnected() override { return true; }
    bool Dial(const TDialUpSettings&) override { return false; }
    void HangUp(const TDialUpSettings&) override {}
  };
  // The dial-up object is shared by the whole process, so TearDown has to take this one out again
  // before other tests run.
  void SetUp() override { SetDialUp(std::make_unique<Online>()); }
  void TearDown() override { SetDialUp(nullptr); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.port()) + "/log"; }

  // A new fixture object is built for each test, so the server's log starts empty and posts can be
  // counted exactly.
  test::ScriptProcess server_{"../../admin/extensions/tests/webhook_server.py", {}};
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(ServerScriptTest, TheReplyIsSavedOrTheCallFails) {
  const std::filesystem::path dir = test::TestSettingsFolder();
  StrArray reply;
  ASSERT_TRUE(RunServerScript(*session_, Url(), reply, nullptr, {}, (dir / "reply.txt").string(), false, false));
  std::ifstream saved(dir / "reply.txt");
  std::string line;
  std::getline(saved, line);
  // "[]" is the log of a server that has received no posts yet.
  EXPECT_EQ(line, "[]");
  // The folder "none" does not exist, so the reply arrives but cannot be written, and that has to
  // raise.
  EXPECT_THROW(
      RunServerScript(*session_, Url(), reply, nullptr, {}, (dir / "none" / "reply.txt").string(), false, false),
      std::exception);
}

// The installation's proxy carries a script call (the address cannot be reached otherwise: the
// listener, acting as the proxy, records it whole), and a request's extra header goes with it.
TEST_F(ServerScriptTest, ScriptCallsTakeTheInstallationsProxyAndRequestsTheirExtraHeader) {
  SessionSettings settings;
  settings.server = test::ServerSettings();
  settings.company_database = CompanyDb();
  settings.master_database = MasterDb();
  settings.settings_folder = test::TestSettingsFolder();
  settings.HostProgramId = 2;  // keeps the proxy out of the shared settings file
  // The proxy belongs to this second session alone; session_ stays without it and can read the log
  // directly afterwards.
  Tu_session proxied(settings);
  proxied.ini_option().SetCON_Proxy("127.0.0.1");
  proxied.ini_option().SetCON_Port(static_cast<int>(server_.port()));
  tphpfucparams params;
  // The ampersand would split the field in two if the value were sent unescaped.
  params.Add("a", "1 & 2");
  StrArray reply;
  int64_t shown = 0;
  // The comma expression stores the largest count seen and then returns true.
  const TmarluxHttp::ProgressFunc progress = [&](int64_t done, int64_t) { return shown = std::max(shown, done), true; };
  ASSERT_TRUE(RunServerScript(proxied, "http://script.invalid/run", reply, &params, progress, "", false, false));

  EXPECT_GT(shown, 0);

  std::string result;
  const std::string ok = "http://127.0.0.1:" + std::to_string(server_.port()) + "/ok";
  SendHttpRequest(ok, {{"b", "2"}}, "quenda", 2000, "post", "", nullptr, {}, "X-Quenda-Trace: t1", false, "", "",
                  result);
  EXPECT_EQ(result, R"({"result": 1})");
  // A line break would smuggle a second header into the request, so the text is refused before
  // anything is sent.
  EXPECT_THROW(SendHttpRequest(ok, {}, "", 2000, "post", "", nullptr, {}, "X-A: 1\r\nX-B: 2", false, "", "", result),
               std::invalid_argument);

  StrArray log;
  ASSERT_TRUE(RunServerScript(*session_, Url(), log, nullptr, {}, "", false, false));
  const boost::json::array posts = boost::json::parse(log.at(0)).as_array();
  // Two posts, the proxied script call and "/ok": the refused request left no trace in the log.
  ASSERT_EQ(posts.size(), 2u);
  // A client sends a proxy the full address, but a server just the path, so this entry shows that
  // the proxy was used.
  EXPECT_EQ(posts[0].at("path").as_string(), "http://script.invalid/run");
  EXPECT_EQ(posts[0].at("fields").at("a").as_string(), "1 & 2");
  EXPECT_EQ(posts[1].at("path").as_string(), "/ok");
  EXPECT_EQ(posts[1].at("headers").at("X-Quenda-Trace").as_string(), "t1");
}

// A peer that takes the connection (the system accepts it on the listener's behalf) and never
// answers: posting and getting both end at the time-out.
TEST_F(ServerScriptTest, AScriptThatNeverAnswersTimesOut) {
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // The port is left at zero, so the system picks a free one and getsockname reads it back for the
  // address.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), len), 0);
  ASSERT_EQ(::listen(silent, 4), 0);
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/script";
  tphpfucparams fields;
  fields.Add("a", "1");
  // Null parameters make the call a get, and a parameter list makes it a post.
  const tphpfucparams* const calls[] = {&fields, nullptr};
  for (const tphpfucparams* params : calls) {
    SCOPED_TRACE(params ? "post" : "get");
    StrArray reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(RunServerScript(*session_, url, reply, params, {}, "", false, false, "", "", 500), EclHttpError);
    // The wide bound tolerates a slow machine yet still proves that the call gave up by itself, as
    // the peer never answers.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
  ::close(silent);
}

}  // namespace
}  // namespace quenda
