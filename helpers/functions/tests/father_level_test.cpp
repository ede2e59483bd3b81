// Tree records shown as their ancestor at a level, run inside a SELECT.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Cost centres 1 > 2 > 4 and 1 > 3, and 5 alone; the name of 2 carries a quote.
TEST(FatherLevelSql, MapsEachRecordToItsAncestorAtTheLevel) {
  const std::string db = test::CreateCompanyDbWith(
      "delete from acc_costcenter;"
      "insert into acc_costcenter (CC_Id,CC_Name,cc_Fatherid) values (1,'Main',0),(2,'O''Neil',1),(3,'C',1),"
      "(4,'D',2),(5,'E',0);");
  std::unique_ptr<Tconnection> conn = test::ConnectTo(db);
  SessionFilters filters;
  TDc_Functions f(conn.get(), filters);
  // Level 1 is the root and each step down adds one. For level 2, record 4 has the path 1, 2, 4
  // and so becomes 2, while record 1 has no ancestor that deep and stays itself, as every record
  // does for level 9. Level 0 asks for no mapping.
  struct Case { int level; const char* want; } cases[] = {
      {0, "1 Main,2 O'Neil,3 C,4 D,5 E"},
      {1, "1 Main,1 Main,1 Main,1 Main,5 E"},
      {2, "1 Main,2 O'Neil,3 C,2 O'Neil,5 E"},
      {9, "1 Main,2 O'Neil,3 C,4 D,5 E"},
  };
  for (const Case& c : cases) {
    SqlLines items;
    f.GetSpecificLevelOfFatherSQL(items, c.level, "CC_ID", "cc_Fatherid", "CC_Name", "CC_eName", "acc_costcenter");
    // k keeps the record's own id for the ordering, because CC_ID in the inner select is already
    // the ancestor's. The builder's lines start with a comma, so they can follow k directly.
    std::string select = "select group_concat(concat(CC_ID,' ',CC_Name) order by k) from (select acc_costcenter.CC_Id as k";
    for (const std::string& line : items.Lines()) select += line;
    select += " from acc_costcenter) t";
    EXPECT_EQ(conn->RunSelect(select).ToString(), c.want) << c.level << "\n" << select;
  }
  SqlLines two;
  f.GetSpecificLevelOfFatherSQL(two, 0, "CC_ID", "cc_Fatherid", "CC_Name", "CC_eName", "acc_costcenter");
  EXPECT_EQ(two.Lines(), (std::vector<std::string>{",acc_costcenter.CC_ID as CC_ID", ",acc_costcenter.CC_Name as CC_Name"}));
  // f was built before this change and must still see it. The second name column then comes into
  // use, and "x y" is no plain column name.
  filters.LanguageId = 1;
  SqlLines latin;
  EXPECT_ANY_THROW(f.GetSpecificLevelOfFatherSQL(latin, 1, "CC_ID", "cc_Fatherid", "CC_Name", "x y", "acc_costcenter"));
}

}  // namespace
}  // namespace quenda
