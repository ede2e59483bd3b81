// Lists a database as a year file of a test session's company the way the program does it:
// through the company record's own writer, with master rows for both databases.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "helpers/company/company.h"
#include "session/base/session.h"

namespace quenda::test {

// The id of the master's company row for `database`, saved first when there is none.
inline int CompanyRowOf(Tu_session& session, const std::string& database) {
  const int id = static_cast<int>(session.MConnection()
                                      .RunSelect("select Comp_Id from company where Comp_DataBase=" +
                                                     SqlQuotedStr(database),
                                                 Variant(int64_t{0}))
                                      .ToInt64());
  if (id != 0) return id;
  DC_company row(session.MConnection(), session);
  row.Comp_Name = database;
  row.Comp_DataBase = database;
  EXPECT_TRUE(row.SaveData());
  return row.Comp_Id;
}

// `year_database` becomes a year file of the company whose database the session works in.
inline void ListYearFile(Tu_session& session, const std::string& year_database) {
  DC_company company(session.MConnection(), session);
  ASSERT_TRUE(company.SetcompanyInfo(CompanyRowOf(session, session.Connection().database())));
  ASSERT_TRUE(company.AddYearFile(CompanyRowOf(session, year_database)));
}

}  // namespace quenda::test
