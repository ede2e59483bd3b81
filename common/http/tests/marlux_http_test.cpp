/*
 * Checks the HTTP client against a local TLS server whose "/echo" answer describes the request as
 * JSON, so the tests compare what actually arrived. One server is shared by the whole suite, while
 * each test sets up its own client. The failure tests check which exception comes out and what
 * code it carries.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cerrno>
#include <fstream>

#include "common/http/marlux_http.h"
#include "testsupport/standin/standin_process.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace bj = boost::json;

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto& tls = test::RequireTls();
    standin_ = new test::CloudControllerStandin({tls.cert, tls.key});
  }
  static void TearDownTestSuite() { delete standin_; }

  // The shared server's certificate is accepted only because the client is given the test CA. The
  // client cannot be copied, so it leaves by move or in place.
  static TmarluxHttp Client() {
    TmarluxHttp http;
    http.SetCaFile(test::RequireTls().ca);
    return http;
  }
  // A body that is not a JSON object throws here and fails the test.
  static bj::object Echo(const std::string& body) { return bj::parse(body).as_object(); }

  static test::CloudControllerStandin* standin_;
};
test::CloudControllerStandin* HttpTest::standin_ = nullptr;

TEST_F(HttpTest, PostsAnEncodedFormWithAuthorisationCharsetAndAgent) {
  auto http = Client();
  http.SetBasicAuth("ali", "p:w");
  http.SetUserAgent("QuendaTest/1");
  http.SetCharset("utf-8");
  tphpfucparams params;
  // The ampersand, equals sign and spaces would split or change the field if they were sent
  // unescaped, and the Arabic letters check the UTF-8 bytes.
  params.Add("name", "علي & co=1");
  params.Add("empty", "");
  auto echo = Echo(http.Post(standin_->Url("/echo"), params));
  EXPECT_EQ(http.ResponseCode(), 200);
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(echo["fields"].as_object()["name"], "علي & co=1");
  EXPECT_EQ(echo["fields"].as_object()["empty"], "");
  auto& headers = echo["headers"].as_object();
  // Basic authorisation encodes user, colon and password together. The first colon is the
  // separator, so the one inside the password is kept.
  EXPECT_EQ(headers["authorization"], "Basic YWxpOnA6dw==");
  EXPECT_EQ(headers["user-agent"], "QuendaTest/1");
  EXPECT_EQ(headers["content-type"], "application/x-www-form-urlencoded; charset=utf-8");
}

TEST_F(HttpTest, UploadsFilesAsMultipartBesideTheFields) {
  std::string path = ::testing::TempDir() + "upload.txt";
  std::ofstream(path) << "file body";
  auto http = Client();
  tphpfucparams params;
  params.Add("note", "x");
  params.Add("doc", path, true);
  int calls = 0;
  // The count is raised before the comparison, so the callback returns true each time and the
  // transfer goes on.
  http.SetProgress([&](int64_t, int64_t) { return ++calls > 0; });
  auto echo = Echo(http.Post(standin_->Url("/echo"), params));
  EXPECT_EQ(echo["fields"].as_object()["note"], "x");
  EXPECT_EQ(echo["files"].as_object()["doc"].as_object()["content"], "file body");
  EXPECT_GT(calls, 0);

  // The earlier parameters stay in the list, so one unreadable file beside a good one must fail
  // the whole request.
  params.Add("missing", "/no/such/file", true);
  EXPECT_THROW(http.Post(standin_->Url("/echo"), params), EclHttpError);
}

TEST_F(HttpTest, GetCarriesTheParametersInTheQuery) {
  auto http = Client();
  tphpfucparams params;
  params.Add("a", "1 2");
  // The URL brings its own query, so the parameter has to be joined with an ampersand and both
  // must arrive.
  auto echo = Echo(http.Get(standin_->Url("/echo?x=y"), params));
  EXPECT_EQ(echo["method"], "GET");
  EXPECT_EQ(echo["query"].as_object()["a"], "1 2");
  EXPECT_EQ(echo["query"].as_object()["x"], "y");
}

TEST_F(HttpTest, FailuresRaiseTheirKind) {
  auto http = Client();
  try {
    http.Get(standin_->Url("/nothing-here"));
    FAIL();
  } catch (const EclHttpError& e) {
    EXPECT_EQ(e.status(), 404);
  }
  try {
    // Nothing may listen on this port: the refused connection is what puts ECONNREFUSED into the
    // exception.
    http.Get("https://localhost:" + std::to_string(test::FreeLoopbackPort()) + "/");
    FAIL();
  } catch (const EclSocketError& e) {
    EXPECT_EQ(e.system_error(), ECONNREFUSED);
  }
  // The 300 ms limit has to be shorter than the server's delay. The connection succeeds here, yet
  // the late answer still counts as a socket failure.
  http.SetTimeout(300);
  EXPECT_THROW(http.Get(standin_->Url("/slow?s=2")), EclSocketError);
  // The limit is lifted again so that the next failure comes from the callback that returns false,
  // not from the clock.
  http.SetTimeout(0);
  http.SetProgress([](int64_t, int64_t) { return false; });
  EXPECT_THROW(http.Get(standin_->Url("/echo")), EclHttpError);
}

TEST_F(HttpTest, AServerWhoseCertificateIsNotTrustedIsRefused) {
  const auto& tls = test::RequireTls();
  // This server shows a certificate that the client's CA file does not vouch for, so the request
  // must fail during the TLS handshake.
  test::CloudControllerStandin rogue({tls.rogue_cert, tls.rogue_key});
  auto http = Client();
  try {
    http.Get(rogue.Url("/echo"));
    FAIL() << "an untrusted server was accepted";
  } catch (const EclHttpError& e) {
    EXPECT_TRUE(e.IsCertificateError()) << e.what();
  }
  // Without a CA file the system's authorities decide, and they do not know the test one either.
  TmarluxHttp system_trust;
  EXPECT_THROW(system_trust.Get(standin_->Url("/echo")), EclHttpError);
}

TEST_F(HttpTest, RequestsGoThroughTheProxyWhenOneIsSet) {
  test::ConnectProxy proxy;
  TmarluxHttp http(static_cast<int>(proxy.port()), "127.0.0.1");
  http.SetCaFile(test::RequireTls().ca);
  EXPECT_EQ(Echo(http.Get(standin_->Url("/echo")))["method"], "GET");
  // The request above would also pass if the client ignored its proxy. Here the target server is
  // up and only the proxy port is dead, so a failure proves that the client does not connect
  // directly instead.
  TmarluxHttp down(static_cast<int>(test::FreeLoopbackPort()), "127.0.0.1");
  down.SetCaFile(test::RequireTls().ca);
  EXPECT_THROW(down.Get(standin_->Url("/echo")), EclSocketError);  // the proxy is down, not the server
}

}  // namespace
}  // namespace quenda
