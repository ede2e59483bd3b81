// The average-cost items: their exact text, and their value over a few balance rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/avg_cost_sql.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

const char* kAvg = "sum(mat_lastcost * if(mat_amount<=0,1,mat_amount)) / round(sum(if(mat_amount<=0,1,mat_amount)), 3)";

TEST(AvgCostSql, ExactItems) {
  AvgCostFields f;
  f.Alias = "MP";
  f.Decimals = 3;
  SqlLines plain;
  EXPECT_EQ(AddAvgCostFieldsToSql(f, plain),
            std::string("  round(cast( (") + kAvg + "*1 / if(1=1,1,1)) as DECIMAL(65,10)) ,3)   as MP");
  f.AddAs = false, f.AddComma = true, f.AddBalance = true, f.AddStore = true;
  SqlLines all;
  AddAvgCostFieldsToSql(f, all);
  ASSERT_EQ(all.Lines().size(), 3u);
  EXPECT_EQ(all.Lines()[0].substr(0, 16), ",  round(cast( (");
  EXPECT_EQ(all.Lines()[1], ",round(sum(mat_amount),3) as mbal");
  EXPECT_EQ(all.Lines()[2], ",mat_balancing.storage_id as strid");
}

TEST(AvgCostSql, WeighsRowsByQuantityAndConvertsTheCurrency) {
  const std::string db = test::CreateCompanyDb();
  // Costs 10 x 3, 20 x 1 and 40 on a negative row weighing 1: (30 + 20 + 40) / 5 = 18.
  test::RawSql(db).Exec(
      "delete from mat_balancing;"
      "insert into mat_balancing (mat_id,storage_id,mat_amount,mat_lastcost) values (1,1,3,10),(1,1,1,20),(1,2,-4,40);");
  std::unique_ptr<Tconnection> conn = test::ConnectTo(db);
  struct Case { const char* cur; const char* rate; int wanted; double equal; double want; } cases[] = {
      {"1", "1", 1, 1, 18},
      {"1", "1", 2, 4, 4.5},        // into a currency of rate 4
      {"3", "3", 2, 4, 18 * 3.0 / 4},  // costs kept in currency 3 at rate 3
      {"2", "3", 2, 4, 18},            // costs kept in the wanted currency
  };
  for (const Case& c : cases) {
    AvgCostFields f;
    f.CurIdFld = c.cur, f.CurEqualFld = c.rate, f.WantedCurId = c.wanted, f.WantedEqual = c.equal;
    f.Alias = "MP", f.Decimals = 4, f.AddBalance = true;
    SqlLines sql;
    sql.Add("select ");
    AddAvgCostFieldsToSql(f, sql);
    sql.Add("from mat_balancing where mat_id=1");
    EXPECT_NEAR(conn->RunSelect(sql.Text()).ToFloat(0), c.want, 1e-4) << sql.Text();
  }
}

}  // namespace
}  // namespace quenda
