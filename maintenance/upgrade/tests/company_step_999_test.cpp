// Step 999 gives a company the grids' layout tables in the shape of a new company: a table that
// an older version made on first use (MyISAM, without the template and view-mode columns) is
// brought to that shape with its rows, and a missing user-rows table is made.
#include <gtest/gtest.h>

#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

std::string CreateOf(const std::string& database, const std::string& table) {
  std::string create = RawSql(database).Query("SHOW CREATE TABLE " + table).at(0).at(1).value_or("");
  const std::string counter = " AUTO_INCREMENT=";
  if (const size_t at = create.find(counter); at != std::string::npos)
    create.erase(at, create.find_first_not_of("0123456789", at + counter.size()) - at);
  return create;
}

TEST(CompanyStep999, GivesAnOlderCompanyTheLayoutTablesOfANewOne) {
  const std::string old = CompanyDatabase("s999_old"), fresh = CompanyDatabase("s999_new");
  RawSql(old).Exec(
      "DROP TABLE tmarluxstringgrid_options; DROP TABLE tmarluxstringgrid_userrows;"
      "CREATE TABLE tmarluxstringgrid_options (ID int(11) NOT NULL AUTO_INCREMENT, ClassName varchar(50) DEFAULT NULL,"
      " ComponentName varchar(50) DEFAULT NULL, WindowName varchar(50) DEFAULT NULL, AppID int(11) DEFAULT NULL,"
      " UserID int(11) DEFAULT NULL, WindowID int(11) DEFAULT NULL, SubWindowID int(11) DEFAULT NULL,"
      " ParamID int(11) DEFAULT NULL, ComputerName varchar(50) DEFAULT NULL, KeyName varchar(100) DEFAULT NULL,"
      " KeyValue longtext DEFAULT NULL, PRIMARY KEY (ID)) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 "
      "COLLATE=utf8mb4_general_ci;"
      "INSERT INTO tmarluxstringgrid_options (ComponentName,WindowName,KeyName,KeyValue) VALUES "
      "('grdBills','TfrmBills','GridApperance','{}')");
  auto connection = ConnectTo(old);
  ServerErrors errors(*connection);
  RunStep(TDC_Account_update::Registry(), 999, *connection);
  EXPECT_TRUE(errors.List().empty()) << ::testing::PrintToString(errors.List());
  for (const char* table : {"tmarluxstringgrid_options", "tmarluxstringgrid_userrows"})
    EXPECT_EQ(CreateOf(old, table), CreateOf(fresh, table)) << table;
  EXPECT_EQ(RawSql(old).Scalar("select concat(KeyValue, ViewModeID, HasTemplates+0) from tmarluxstringgrid_options"),
            "{}00");

  // A new company is left as it is.
  auto again = ConnectTo(fresh);
  RunStep(TDC_Account_update::Registry(), 999, *again);
  EXPECT_EQ(CreateOf(fresh, "tmarluxstringgrid_options"), CreateOf(old, "tmarluxstringgrid_options"));
}

}  // namespace
}  // namespace quenda::test
