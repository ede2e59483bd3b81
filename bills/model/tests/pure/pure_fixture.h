// A session that never connects: enough for the bill model's pieces that only read options and
// term texts (free-standing payment lists, modifier selections, batch ordering).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/types/term_text.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/session_settings.h"

namespace quenda::test {

class PureSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("quenda-pure-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    SessionSettings s;
    s.settings_folder = folder_.string() + "/";
    session = std::make_unique<Tu_session>(s);
    session->Options().COUNT_AFTER_COMMA_PRICE = 2;
    SetTermTranslator([](int term) { return "T" + std::to_string(term); });
  }
  void TearDown() override {
    SetTermTranslator({});
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
