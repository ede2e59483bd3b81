#include <gtest/gtest.h>

#include "agent/app/agent_settings.h"
#include "agent/app/cloud_login.h"
#include "testsupport/standin/standin_process.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

TEST(CloudLogin, ReadsTheReply) {
  struct Case {
    const char* body;
    bool ok;
    const char* message;
  } cases[] = {
      {R"({"type":"success","ip":"q/r/","port":8883,"code":200,"message":"hi"})", true, ""},
      {R"({"type":"error","ip":"","code":401,"message":"Wrong password"})", false, "Wrong password"},
      {R"({"type":"error"})", false, "The cloud controller refused the login."},
      {R"({"type":"success","ip":"q/#"})", false, "The cloud controller gave no usable command channel."},
      {R"({"type":"success","ip":""})", false, "The cloud controller gave no usable command channel."},
      {"<html>", false, "The cloud controller sent an answer that cannot be read."},
  };
  for (const auto& c : cases) {
    auto r = ReadLoginReply(c.body);
    EXPECT_EQ(r.ok, c.ok) << c.body;
    EXPECT_EQ(r.message, c.message) << c.body;
  }
  EXPECT_EQ(ReadLoginReply(R"({"type":"Success","ip":"q/","port":"1883","code":"200"})").reply.port, 1883);
}

class CloudLoginTest : public ::testing::Test {
 protected:
  AgentSettings Settings(const test::CloudControllerStandin& standin) {
    AgentSettings s;
    s.controller = standin.Url();
    s.controller_ca = test::RequireTls().ca;
    s.username = "quenda";
    s.printpwd = "secret";
    return s;
  }
};

TEST_F(CloudLoginTest, LogsInAndGetsTheTopicRoot) {
  const auto& tls = test::RequireTls();
  test::CloudControllerStandin standin({tls.cert, tls.key, "quenda", "secret", "shop/7/"});
  auto r = CloudLogin(Settings(standin), "1.0.0.0", "Linux");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.reply.ip, "shop/7/");

  test::ConnectProxy proxy;
  auto proxied = Settings(standin);
  proxied.proxy_server = "127.0.0.1";
  proxied.proxy_port = static_cast<int>(proxy.port());
  EXPECT_TRUE(CloudLogin(proxied, "1.0.0.0", "Linux").ok);
  proxied.proxy_port = 1;  // nothing listens there: the login must not go around the proxy
  EXPECT_FALSE(CloudLogin(proxied, "1.0.0.0", "Linux").ok);

  auto wrong = Settings(standin);
  wrong.printpwd = "guess";
  auto refused = CloudLogin(wrong, "1.0.0.0", "Linux");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Wrong user name or password");
}

TEST_F(CloudLoginTest, FailuresAreToldInPlainWords) {
  const auto& tls = test::RequireTls();
  test::CloudControllerStandin rogue({tls.rogue_cert, tls.rogue_key});
  auto untrusted = CloudLogin(Settings(rogue), "1", "Linux");
  EXPECT_FALSE(untrusted.ok);
  EXPECT_EQ(untrusted.message, "The cloud controller's certificate is not trusted; the login was not sent.");

  auto s = Settings(rogue);
  s.controller = "https://localhost:1";
  auto unreachable = CloudLogin(s, "1", "Linux");
  EXPECT_FALSE(unreachable.ok);
  EXPECT_EQ(unreachable.message.rfind("The cloud controller cannot be reached", 0), 0u) << unreachable.message;

  s.controller = "";
  EXPECT_EQ(CloudLogin(s, "1", "Linux").message, "The address of the cloud controller is not set.");
}

}  // namespace
}  // namespace quenda
