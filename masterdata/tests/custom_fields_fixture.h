// A company database for the custom-field tests, a session on it, and definitions written
// straight into `custom_fields` with their columns added to the card tables.
#pragma once

#include <string>

#include "common/sql_text.h"
#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "masterdata/custom_fields/custom_field.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

struct TDef {
  int card = 0;
  int n = 1;  // the column is CustomField_<n>
  int type = 1;
  std::string name = "field";
  int length = 256;
  bool required = false, unique = false, in_reports = true;
  std::string defval, choices;
  int group = 0;
  int tag = 0;  // search tag of a reference (type 8)
};

class CustomFieldsDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    // Sessions own the table catalogue, which knows the search tags of references.
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterQuendaTablesSessionPart();
  }
  void SetUp() override {
    session = NewSuiteSession();
    ASSERT_TRUE(session->OpenCompanyConnection());
    session->Options().Date_Format = "dd/mm/yyyy";
    session->Options().TimeFormat = "hh:nn:ss";
    Exec("delete from custom_fields");
    Exec("delete from custom_fields_groups");
  }

  void Exec(const std::string& sql) { db().execute_script(sql); }
  // The session's catalogue, built as a login builds it.
  TQuendaTables& Catalogue() {
    TQuendaTables& tables = *session->QuendaTables();
    if (!tables.TablesCreated()) tables.LoadQuendaTables(false);
    return tables;
  }
  Tconnection& db() { return session->Connection(); }
  std::string Text(const std::string& sql) { return db().RunSelect(sql, Variant("")).ToString(); }

  // Writes the definition and makes its column exist on the card's table (when given).
  int Define(const TDef& d, const std::string& column_table = "") {
    const std::string column = "CustomField_" + std::to_string(d.n);
    const std::string table = column_table.empty() ? CustomFieldFixedCardTable(d.card) : column_table;
    if (!table.empty() && !db().CheckColumnIfExists(column, table))
      Exec("alter table " + table + " add column " + column + " " + GetCustomFieldColumnType(d.type, d.length));
    Exec("insert into custom_fields (CustomFields_Name, CustomFields_EName, CustomFields_FieldName, "
         "CustomFields_Index, CustomFields_CardID, CustomFields_Type, CustomFields_ENumValues, CustomFields_Reciure, "
         "CustomFields_Unique, CustomFields_DefVal, CustomFields_GroupId, CustomFields_length, "
         "CustomFields_ShowInRep, CustomFields_SearchTag) values (" + SqlQuotedStr(d.name) + "," + SqlQuotedStr(d.name) + ",'" + column + "'," +
         std::to_string(d.n) + "," + std::to_string(d.card) + "," + std::to_string(d.type) + "," +
         SqlQuotedStr(d.choices) + ",'" + (d.required ? "Y" : "N") + "','" + (d.unique ? "Y" : "N") + "'," +
         SqlQuotedStr(d.defval) + "," +
         std::to_string(d.group) + "," + std::to_string(d.length) + ",'" + (d.in_reports ? "Y" : "N") + "'," +
         std::to_string(d.tag) + ")");
    return static_cast<int>(db().RunSelect("select max(CustomFields_ID) from custom_fields", Variant(0)).ToInt64());
  }

  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
