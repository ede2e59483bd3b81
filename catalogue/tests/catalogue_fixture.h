// A session on a fresh company database with the catalogue and the helpers it calls
// registered, its catalogue built as a login builds it, and a predictable source of random
// names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"
#include "testsupport/err_code.h"

namespace quenda::test {

// The rows every catalogue test may read.
inline constexpr const char* kCatalogueRows =
    "insert into bill_type (BType_ID,BType_Name) values (1,'Sales');"
    "insert into client (Client_ID,Client_Name,Client_EName) values (7,'Nour','');"
    "insert into bill (Bill_ID,bill_tid,Client_ID,bill_type_id,bill_uuid) values (1,11,7,1,uuid()),(2,12,0,1,uuid()),"
    "(3,13,7,1,uuid());"
    "insert into bill_references (billref_orginbillid,billref_subbillid) values (1,3);";

class CatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterQuendaTablesSessionPart();
    db_ = new std::string(CreateCompanyDbWith(kCatalogueRows));
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    session_ = NewSession();
    Tables().SetGuidGenerator([this] { return std::string(10, static_cast<char>('a' + draws_++ % 26)); });
    Tables().LoadQuendaTables(false);
  }

  // A session on the suite's database whose catalogue is not built yet.
  static std::unique_ptr<Tu_session> NewSession() {
    SessionSettings settings;
    settings.server = TestSettings();
    settings.company_database = *db_;
    settings.master_database = *db_;
    auto session = std::make_unique<Tu_session>(settings);
    EXPECT_TRUE(session->OpenCompanyConnection());
    EXPECT_NE(session->QuendaTables(), nullptr);
    return session;
  }

  TQuendaTables& Tables() { return *session_->QuendaTables(); }
  TMarluxDataBuliderTable& Table(const char* name) {
    TMarluxDataBuliderTable* table = Tables().GetTableByName(name);
    if (!table) throw std::runtime_error(std::string("no table ") + name);
    return *table;
  }
  TMarluxDataBuliderTables::TSearchTagRef& DefaultRef(const char* table) {
    auto* ref = Tables().GetSearchTagRefByUniqueID(Table(table).DefSearchUniqueID());
    if (!ref) throw std::runtime_error(std::string("no default reference of ") + table);
    return *ref;
  }
  // Views of the suite's database whose names contain `part`.
  static int ViewCount(std::string part) {
    for (size_t at = part.find('_'); at != std::string::npos; at = part.find('_', at + 2)) part.replace(at, 1, "\\_");
    return static_cast<int>(RawSql(*db_).Query(
        "select TABLE_NAME from information_schema.VIEWS where TABLE_SCHEMA='" + *db_ + "' and TABLE_NAME like '%" +
        part + "%'").size());
  }
  Tconnection& DB() { return session_->Connection(); }

  static inline std::string* db_ = nullptr;
  std::unique_ptr<Tu_session> session_;
  int draws_ = 0;
};

}  // namespace quenda::test
