// A work table of account rows regrouped under the accounts of one tree level, on the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Accounts 1 > 2, 1 > 3 > 4, and 5; balances per branch in the work table.
const char* kAccountLevelSqlFixture = R"(
delete from acc_account;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,acc_uuid) values
 (1,'1','Assets',0,'1',uuid()),(2,'12','Cash',1,'1.2',uuid()),(3,'13','Banks',1,'1.3',uuid()),(4,'134','Bank A',3,'1.3.4',uuid()),(5,'5','Revenue',0,'5',uuid());
)";

// The regrouping rewrites accbal_TEMP in place, so each call drops and refills it. Otherwise a
// case would start from the rows the one before it left behind. The result is the whole table as
// one line of text.
std::string Regrouped(Tconnection& conn, int level, bool show_origin, bool by_new) {
  conn.execute_script(std::string(
      "drop table if exists accbal_TEMP;"
      "create temporary table accbal_TEMP (MM_Acc_ID int, acc_name varchar(50), br_id int, balance double);"
      "insert into accbal_TEMP values (2,'Cash',1,10),(4,'Bank A',1,5),(4,'Bank A',2,7),(3,'Banks',1,1),(5,'Revenue',1,-3);"));
  SqlLines sql;
  TDc_AccFunctions::ChangeAccountQueryToSpecialLevel(sql, {"br_id"}, {"balance"}, {"br_id"}, "accbal_TEMP", "acc_name",
                                                     "MM_Acc_ID", level, show_origin, by_new, "");
  // A script without lines is not run, and the table is then read as it was filled.
  if (!sql.Lines().empty()) conn.execute_script(sql);
  // Balance is part of the order because several rows can share account and branch when they are
  // not summed. Without it their order in the text would not be fixed.
  return conn
      .RunSelect("select group_concat(concat(MM_Acc_ID,' ',acc_name,' ',br_id,' ',balance) order by MM_Acc_ID,br_id,balance "
                 "separator '; ') from accbal_TEMP")
      .ToString();
}

// At level 1, branch 1 of Assets is 10 + 5 + 1 = 16, and branch 2 is 7. At level 2 only Bank A
// moves up, giving Banks 1 + 5 = 6. With show_origin the rows of Bank A stay beside that total.
// With by_new false the rows take the upper account's id and name but are not added up, so 1, 5
// and 10 remain apart.
TEST(AccountLevelSql, RegroupsTheWorkTableUnderTheLevel) {
  const std::string db = test::CreateCompanyDbWith(kAccountLevelSqlFixture);
  std::unique_ptr<Tconnection> conn = test::ConnectTo(db);
  struct Case { int level; bool show_origin, by_new; const char* want; } cases[] = {
      {0, false, true, "2 Cash 1 10; 3 Banks 1 1; 4 Bank A 1 5; 4 Bank A 2 7; 5 Revenue 1 -3"},
      {1, false, true, "1 Assets 1 16; 1 Assets 2 7; 5 Revenue 1 -3"},
      {2, false, true, "2 Cash 1 10; 3 Banks 1 6; 3 Banks 2 7; 5 Revenue 1 -3"},
      {2, true, true, "2 Cash 1 10; 3 Banks 1 6; 3 Banks 2 7; 4 Bank A 1 5; 4 Bank A 2 7; 5 Revenue 1 -3"},
      {1, false, false, "1 Assets 1 1; 1 Assets 1 5; 1 Assets 1 10; 1 Assets 2 7; 5 Revenue 1 -3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Regrouped(*conn, c.level, c.show_origin, c.by_new), c.want) << c.level << c.show_origin << c.by_new;
  // A balance field that is not a plain column name must make the call throw.
  SqlLines bad;
  EXPECT_ANY_THROW(TDc_AccFunctions::ChangeAccountQueryToSpecialLevel(bad, {"br_id"}, {"x) from t;--"}, {}, "accbal_TEMP",
                                                                      "acc_name", "MM_Acc_ID", 1, false, true, ""));
}

}  // namespace
}  // namespace quenda
