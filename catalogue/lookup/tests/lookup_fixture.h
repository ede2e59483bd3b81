// A session on a company database cloned from the template, with the business layer started as
// the program starts it, the suite's catalogue built as a login builds it, and helpers to run a
// search and read its rows.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/lookup/find.h"
#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "startup/business_startup.h"

namespace quenda::test {

class LookupTest : public ::testing::Test {
 public:
  using Setup = std::function<void(TBC_Find&)>;

 protected:
  // Creates the suite's database with `rows` once per test suite.
  static void StartWith(const std::string& rows) {
    StartBusinessLayer();
    db_ = new std::string(CreateCompanyDbWith(rows));
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    SessionSettings settings;
    settings.server = TestSettings();
    settings.company_database = *db_;
    settings.master_database = *db_;
    session_ = std::make_unique<Tu_session>(settings);
    ASSERT_TRUE(session_->OpenCompanyConnection());
    session_->QuendaTables()->LoadQuendaTables(false);
  }

  // A new search of `tag`, set up, run with the text (and selected ids).
  std::unique_ptr<TBC_Find> Find(int tag, const std::string& text, const Setup& setup = {},
                                 const std::string& ids = "") {
    auto find = std::make_unique<TBC_Find>(*session_, tag);
    if (setup) setup(*find);
    find->find(text, ids);
    return find;
  }
  // The value of column `column` of every row, in order.
  static std::vector<std::string> Column(TBC_Find& f, const std::string& column) {
    std::vector<std::string> values;
    TQuery& q = *f.QFind;
    for (q.First(); !q.Eof(); q.Next()) values.push_back(q.FieldByName(column).AsString());
    return values;
  }
  std::vector<std::string> Column(int tag, const std::string& text, const std::string& column, const Setup& setup = {},
                                  const std::string& ids = "") {
    return Column(*Find(tag, text, setup, ids), column);
  }

  TBC_Options& Options() { return session_->Options(); }
  Tconnection& DB() { return session_->Connection(); }

  static inline std::string* db_ = nullptr;
  std::unique_ptr<Tu_session> session_;
};

}  // namespace quenda::test
