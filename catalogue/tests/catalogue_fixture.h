// A session on a fresh company database with the catalogue and the helpers it calls
// registered, and a predictable source of random names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/quenda_tables.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/session.h"

namespace quenda::test {

class CatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterQuendaTablesSessionPart();
    db_ = new std::string(CreateCompanyDbWith(
        "insert into client (Client_ID,Client_Name,Client_EName) values (7,'Nour','');"
        "insert into bill (Bill_ID,Client_ID,bill_uuid) values (1,7,uuid()),(2,0,uuid());"));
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
    ASSERT_NE(session_->QuendaTables(), nullptr);
    Tables().SetGuidGenerator([this] { return std::string(10, static_cast<char>('a' + draws_++)); });
  }

  TQuendaTables& Tables() { return *session_->QuendaTables(); }
  TMarluxDataBuliderTables::TSearchTagRef& DefaultRef(const char* table) {
    auto* ref = Tables().GetSearchTagRefByUniqueID(Tables().GetTableByName(table)->DefSearchUniqueID());
    if (!ref) throw std::runtime_error(std::string("no default reference of ") + table);
    return *ref;
  }

  static inline std::string* db_ = nullptr;
  std::unique_ptr<Tu_session> session_;
  int draws_ = 0;
};

}  // namespace quenda::test
