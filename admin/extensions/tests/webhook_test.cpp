#include "admin/extensions/webhook.h"
#include "admin/extensions/webhook_writer.h"

#include <boost/json.hpp>

#include "common/http/marlux_http.h"
#include "testsupport/standin/standin_process.h"
#include "helpers/functions/exception_log.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "admin/extensions/tests/extensions_fixture.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// The receiver script lives beside this test; the launcher looks in the stand-in folder.
class WebhookServer : public test::ScriptProcess {
 public:
  WebhookServer() : ScriptProcess("../../admin/extensions/tests/webhook_server.py", {}) {}
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
  bj::array Posts() const { return bj::parse(TmarluxHttp().Get(Url("/log"))).as_array(); }
};

class WebhookTest : public test::ExtensionsTest {
 protected:
  void SetUp() override {
    ExtensionsTest::SetUp();
    c().execute_script("delete from webhook");
    session_->Options().IsClosedFile = false;
  }
  int AddHook(const std::string& name, int event, const std::string& url, const std::string& user = "") {
    TDc_WebHook h(*session_);
    h.wh_name = name;
    h.wh_event = event;
    h.wh_url = url;
    h.wh_username = user;
    h.wh_pwd = user.empty() ? "" : "p:w";
    h.SaveData(MyInsert, true);
    return h.wh_id;
  }
  static void Bill(bj::object& o) { o["bill_id"] = 7; }
  bool Run(int event, OPerationMode mode) {
    TDc_WebHooks& hooks = *session_->WebHooks();
    hooks.load();
    return hooks.ExecuteHook(0, event, Bill, {}, mode);
  }
};

TEST_F(WebhookTest, WebhooksKeepAGivenIdOrTakeANewOne) {
  TWebhookRow w;
  w.wh_name = "orders";
  w.wh_url = "https://example.invalid/hook";
  const int64_t automatic = insup_webhook(c(), false, 0, w);
  EXPECT_GT(automatic, 0);
  EXPECT_EQ(insup_webhook(c(), false, 40, w), 40);
  w.wh_name = "orders 2";
  EXPECT_EQ(insup_webhook(c(), true, 40, w), 40);
  EXPECT_EQ(c().RunSelect("select wh_name from webhook where wh_id=40").ToString(), "orders 2");
}

TEST_F(WebhookTest, SavesLoadsAndRefusesIncompleteOrDuplicateDefinitions) {
  const int id = AddHook("stock", 1, "http://x/");
  TDc_WebHook h(*session_);
  ASSERT_TRUE(h.Load(id));
  EXPECT_EQ(h.wh_name, "stock");
  EXPECT_EQ(h.wh_uuid.size(), 36u);
  EXPECT_TRUE(h.SaveData(Myedit, true));  // its own name again
  EXPECT_FALSE(TDc_WebHook(*session_).Load(id + 1000));

  struct Case {
    std::string name, url;
    int code;
  } cases[] = {{"  ", "http://x/", 16301}, {"other", " ", 16303}, {"stock", "http://y/", 16302}};
  for (const Case& k : cases) {
    TDc_WebHook n(*session_);
    n.wh_name = k.name;
    n.wh_url = k.url;
    EXPECT_EQ(test::ErrCodeOf([&] { n.SaveData(MyInsert, true); }), k.code) << k.name;
  }
  session_->Options().IsClosedFile = true;
  EXPECT_EQ(test::ErrCodeOf([&] { h.Delete(); }), 1402);
  session_->Options().IsClosedFile = false;
  h.Delete();
  EXPECT_EQ(c().RunSelect("select count(*) from webhook").ToInt64(), 0);
}

TEST_F(WebhookTest, PostsTheDocumentWithItsEventAndConnection) {
  WebhookServer server;
  session_->user().UserID = 4;
  // The receiver learns the server service's host, not the database host (which may differ).
  session_->ini_option().SetServerService("services.example");
  EXPECT_TRUE(Run(0, MyDel));  // no hooks: nothing is sent
  AddHook("after", 0, server.Url("/after"), "ali");
  AddHook("check", 1, server.Url("/ok"));
  EXPECT_TRUE(Run(0, MyDel));
  EXPECT_TRUE(Run(1, MyNon));

  const bj::array posts = server.Posts();
  ASSERT_EQ(posts.size(), 2u);
  const bj::object& after = posts[0].as_object();
  EXPECT_EQ(after.at("path"), "/after");
  EXPECT_EQ(bj::parse(after.at("fields").at("data").as_string()), bj::parse(R"({"bill_id":7,"event":"delete"})"));
  const bj::object conn = bj::parse(after.at("fields").at("connection").as_string()).as_object();
  EXPECT_EQ(conn.at("server").as_string(), "services.example");
  EXPECT_EQ(conn.at("database").as_string(), c().database());
  EXPECT_EQ(conn.at("userid"), 4);
  EXPECT_EQ(after.at("auth"), "Basic YWxpOnA6dw==");
  // The password is kept sealed, never in clear.
  const std::string stored = c().RunSelect("select wh_pwd from webhook where wh_username='ali'").ToString();
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("p:w"), std::string::npos);
  const bj::object& check = posts[1].as_object();
  EXPECT_EQ(bj::parse(check.at("fields").at("data").as_string()), bj::parse(R"({"bill_id":7})"));
  EXPECT_EQ(check.at("auth"), "");
}

TEST_F(WebhookTest, CheckHooksRefuseBySayingSoOrByNotAnswering) {
  WebhookServer server;
  AddHook("first", 1, server.Url("/ok"));
  AddHook("second", 1, server.Url("/refuse"));
  try {
    Run(1, MyNon);
    FAIL() << "the refusal did not raise";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 16305);
    EXPECT_EQ(e.Message(), "Webhook second\n\rstock too low");
  }
  EXPECT_EQ(server.Posts().size(), 2u);

  c().execute_script("delete from webhook");
  AddHook("text", 1, server.Url("/text"));
  EXPECT_EQ(test::ErrCodeOf([&] { Run(1, MyNon); }), 16304);
  c().execute_script("delete from webhook");
  const std::string nobody = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/";
  AddHook("gone", 1, nobody);
  EXPECT_EQ(test::ErrCodeOf([&] { Run(1, MyNon); }), 16304);
  // An after-save hook that cannot be reached leaves the document saved.
  AddHook("gone after", 0, nobody);
  EXPECT_TRUE(Run(0, MyInsert));
}

TEST_F(WebhookTest, AfterSaveHooksReportCertificateAndHttpFailures) {
  WebhookServer server;
  const auto& tls = test::RequireTls();
  test::CloudControllerStandin untrusted({tls.cert, tls.key});  // an authority this computer does not know
  std::vector<std::string> logged;
  SetExceptionLogSink([&](const TExceptionLogEntry& e) { logged.push_back(e.Text); });
  struct Case {
    const char* name;
    std::string url;
  } cases[] = {{"status", server.Url("/fail")}, {"certificate", untrusted.Url("/echo")}};
  for (const Case& k : cases) {
    c().execute_script("delete from webhook");
    AddHook(k.name, 0, k.url, "ali");
    logged.clear();
    EXPECT_THROW(Run(0, MyInsert), EclHttpError) << k.name;
    ASSERT_EQ(logged.size(), 1u) << k.name;
    EXPECT_NE(logged[0].find(k.name), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("p:w"), std::string::npos) << logged[0];
  }
  SetExceptionLogSink({});
}

}  // namespace
}  // namespace quenda
