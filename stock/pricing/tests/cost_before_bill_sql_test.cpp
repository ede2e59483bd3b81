#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "stock/pricing/mat_cost_before_bill_sql.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

// Item 1 around sale bill 5 of 5 Jan (lines 50 and 51 take 3 and 2 from store 10); unit 12
// holds 12 base units. Before it: purchase 1 (1 Jan, 10 at 5), sale 2 (3 Jan, 4), purchase 3
// (5 Jan, one unit 12 at 66, so 5.5 per base unit; item 2 on it too) and purchase 6 (4 Jan,
// a higher id on an earlier day, 2 at 7 into store 20). Not before it: purchase 4 (6 Jan, a
// lower id on a later day) and purchase 8 (5 Jan, a higher id on the same day), 100 each.
class CostBeforeBillSqlTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec("INSERT INTO storage (Storage_ID, Storage_Name) VALUES (10,'main'),(20,'back');"
         "INSERT INTO bill_type (BType_ID, BType_iO, WorkasResturn) VALUES (1,1,'N'),(2,-1,'N');"
         "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal) VALUES (11,1,1),(12,1,12),(21,2,1);"
         "INSERT INTO bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_uuid) VALUES"
         " (1,1,'2026-01-01',1,1,'b1'),(2,2,'2026-01-03',1,1,'b2'),(3,1,'2026-01-05',1,1,'b3'),"
         " (4,1,'2026-01-06',1,1,'b4'),(5,2,'2026-01-05',1,1,'b5'),(6,1,'2026-01-04',1,1,'b6'),"
         " (8,1,'2026-01-05',1,1,'b8');"
         "INSERT INTO bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Store_To_ID, Store_From_ID, Unit_ID,"
         " Amount, costbuyprice) VALUES (1,1,1,10,0,11,10,5),(2,2,1,0,10,11,4,5),(3,3,1,10,0,12,12,66),"
         " (30,3,2,10,0,21,50,1),(4,4,1,10,0,11,100,99),(50,5,1,0,10,11,3,5),(51,5,1,0,10,11,2,5),"
         " (6,6,1,20,0,11,2,7),(8,8,1,10,0,11,100,98);");
  }

  struct Answer {
    double totalamount, lastVal;
  };
  // Runs the script for item `mat` before bill 5 dated `day` January and reads its one row.
  Answer Before(int mat, int day, int store = 0, bool except = false, int uptoBill = 0, int uptoLine = 0,
                int cur = 1, double rate = 1) {
    auto q = session->Connection().CreateQuery();
    BuildMatCostBeforeBillSql(*session, q->SQL(), mat, 5, TDateTime::FromDate(2026, 1, day), {}, store, cur, rate,
                              except, uptoBill, uptoLine);
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1u);
    return {q->FieldByName("totalamount").AsFloat(), q->FieldByName("lastVal").AsFloat()};
  }
};

TEST_F(CostBeforeBillSqlTest, StockAndLastCostOfTheMovementsBeforeTheBill) {
  const Answer a = Before(1, 5);
  EXPECT_DOUBLE_EQ(a.totalamount, 20);  // 10 - 4 + 12 + 2
  EXPECT_DOUBLE_EQ(a.lastVal, 5.5);     // bill 3: the latest day wins over bill 6's higher id
  const Answer none = Before(9, 5);     // an item that never moved still answers one row
  EXPECT_DOUBLE_EQ(none.totalamount, 0);
  EXPECT_DOUBLE_EQ(none.lastVal, 0);
  EXPECT_DOUBLE_EQ(Before(1, 5, 0, false, 0, 0, 2, 4).lastVal, 1.375);  // in currency 2 at rate 4
}

TEST_F(CostBeforeBillSqlTest, EarlierLinesOfTheBillAndTheBillLeftOut) {
  struct Case {
    const char* what;
    int day;
    bool except;
    int uptoBill, uptoLine;
    double total, last;
  };
  const Case cases[] = {
      {"up to line 51: line 50 counts", 5, false, 5, 51, 17, 5.5},
      {"up to line 50: no line of the bill", 5, false, 5, 50, 20, 5.5},
      {"a line without its bill counts nothing", 5, false, 0, 51, 20, 5.5},
      // Dated 10 Jan, the bill sees bills 4 and 8 and its own stored lines.
      {"moved to a later day", 10, false, 0, 0, 215, 99},
      {"moved, its own lines left out", 10, true, 0, 0, 220, 99},
  };
  for (const Case& c : cases) {
    const Answer a = Before(1, c.day, 0, c.except, c.uptoBill, c.uptoLine);
    EXPECT_DOUBLE_EQ(a.totalamount, c.total) << c.what;
    EXPECT_DOUBLE_EQ(a.lastVal, c.last) << c.what;
  }
}

TEST_F(CostBeforeBillSqlTest, StoreCountsOnlyWhenCostsAreKeptPerStore) {
  EXPECT_DOUBLE_EQ(Before(1, 5, 20).totalamount, 20);
  Opt().SeperateMatCostForStor = true;
  const Answer a = Before(1, 5, 20);
  EXPECT_DOUBLE_EQ(a.totalamount, 2);
  EXPECT_DOUBLE_EQ(a.lastVal, 7);
  EXPECT_DOUBLE_EQ(Before(1, 5, 10).totalamount, 18);
}

}  // namespace
}  // namespace quenda
