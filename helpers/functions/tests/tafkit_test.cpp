// Amounts in words read the names of the right currency row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/tests/company_db.h"
#include "helpers/words/arabic_amount.h"

namespace quenda {
namespace {

TEST(Tafkit, ReadsTheNamesOfTheWantedCurrencyOrTheBasicOne) {
  const std::string db = test::CreateCompanyDbWith(
      "delete from currency;"
      "insert into currency (Cur_id,Cur_Code,Cur_Equal,IsBasic,Cur_Tafkit_Index,CurrInsingle,CurrInPlural,"
      "FracInsingle,FracInPlural,FracsInUnit) values (1,'JOD',1,'Y','Jordan','','','','',0),"
      "(2,'USD',0.7,'N','USA','','','','',0),(3,'OMR',1.8,'N','Custom','ريال عماني','ريالات عمانية','بيسة','بيسات',1000);");
  std::unique_ptr<Tconnection> conn = test::ConnectTo(db);
  const SessionFilters filters;
  TDc_Functions f(conn.get(), filters);

  const TCurrency jordan = CurrencyOfRow("Jordan", "", "", "", "", 0);
  const TCurrency usa = CurrencyOfRow("USA", "", "", "", "", 0);
  const TCurrency oman = CurrencyOfRow("Custom", "ريال عماني", "ريالات عمانية", "بيسة", "بيسات", 1000);
  struct Case { int id; const TCurrency& cur; } cases[] = {{2, usa}, {3, oman}, {0, jordan}, {-1, jordan}};
  for (const Case& c : cases)
    EXPECT_EQ(f.GetCurTafkit(c.id, 1250.75), GetCurTafkit(c.cur, 1250.75)) << c.id;
  EXPECT_NE(f.GetCurTafkit(3, 2.5), f.GetCurTafkit(2, 2.5));

  std::string text;
  f.GetTafkitForRep(12, text, true, true);  // no report currency yet: the basic one
  EXPECT_EQ(text, GetCurTafkit(jordan, 12));
  f.LastTafkitCurid = 2;
  f.GetTafkitForRep(12.5, text, false, false);
  EXPECT_EQ(text, GetCurTafkit(usa, 12.5, false, false));
}

}  // namespace
}  // namespace quenda
