// Links a database as the previous year of a test session's company the way a user does it:
// through the option save, with master rows for both databases.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "helpers/company/company.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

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

// `year_database` becomes the previous year of the company whose database the session works in,
// saved by the session's user (the administrator of both in the fixtures that call it).
inline void LinkPreviousYear(Tu_session& session, const std::string& year_database) {
  CompanyRowOf(session, session.Connection().database());
  CompanyRowOf(session, year_database);
  TBC_user& user = session.user();
  if (user.Login_Name.empty()) user.SetUserInfo(user.UserID);  // a fixture's bare user id
  session.Options().SaveOption("LastYearFile", year_database);
  session.Options().LastYearFile = year_database;
}

}  // namespace quenda::test
