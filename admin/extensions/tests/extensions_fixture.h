// A session with this library's parts on the suite's scratch company database, and settings
// pointed at the test servers and a folder of the test's own.
#pragma once

#include <filesystem>
#include <string>

#include "session/base/tests/session_fixture.h"
#include "admin/extensions/extension_settings.h"
#include "session/base/ini_option.h"
#include "admin/extensions/register.h"
#include "testsupport/services.h"

namespace quenda::test {

inline TServerServiceSettings TestServiceSettings() {
  const MqttServer& mq = RequireMqtt();
  TServerServiceSettings s;
  s.broker_host = mq.host, s.broker_port = mq.port, s.ca_file = mq.ca_file;
  s.channel_account = {mq.user, mq.password};
  return s;
}

class ExtensionsTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterExtensionSessionParts();
  }
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("ext_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ExtensionSettings() = TExtensionSettings{};
    session_ = NewSuiteSession();
    session_->ini_option().SetApplicationFilesDir(folder_.string() + "/");
  }
  void TearDown() override {
    session_.reset();
    std::filesystem::remove_all(folder_);
  }
  Tconnection& c() { return session_->Connection(); }

  std::filesystem::path folder_;
  std::unique_ptr<Tu_session> session_;
};

}  // namespace quenda::test
