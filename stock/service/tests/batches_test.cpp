// Stock batches by expiry and serial, and splitting a quantity over them.
#include <gtest/gtest.h>

#include <string>

#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

// Store 1. Item 1: 4 out of expiry January (bill 1, day 1) before 6 in of March (bill 2).
// Item 2: 5 of January and 5 of March in. Item 3: 5 of January in. Item 4: 30 of January and
// 20 of March in.
constexpr const char* kBatches = R"sql(
DELETE FROM bill; DELETE FROM bill_detail; DELETE FROM storage; DELETE FROM units;
INSERT INTO storage (Storage_ID, Storage_Name, storage_code) VALUES (1,'main','01');
INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal) VALUES (1,0,1);
INSERT INTO bill (Bill_ID, Movement_Date, bill_uuid) VALUES (1,'2026-01-01','b1'),(2,'2026-01-02','b2');
INSERT INTO bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Store_From_ID, Store_To_ID, Expire_Date) VALUES
  (1,1,1,4,1,0,'2026-01-31'),(2,1,1,6,0,1,'2026-03-31'),
  (2,2,1,5,0,1,'2026-01-31'),(2,2,1,5,0,1,'2026-03-31'),
  (2,3,1,5,0,1,'2026-01-31'),
  (2,4,1,30,0,1,'2026-01-31'),(2,4,1,20,0,1,'2026-03-31');
)sql";

class BatchesTest : public StockDbTest {
 protected:
  static void SetUpTestSuite() {
    StockDbTest::SetUpTestSuite();
    Exec(kBatches);
  }
  // "store:quantity@month" of every part.
  static std::string Parts(const TMatDividArr& parts) {
    std::string text;
    for (const Mat_Amt& p : parts)
      text += (text.empty() ? "" : " ") + std::to_string(p.Storage_ID) + ":" + FloatToStr(p.Material_Amount) +
              (p.Storage_ID < 0 ? "" : "@" + std::to_string(p.Expire_Date.Date().month));
    return text;
  }
  TMatDividArr Split(int item, double amount, bool AmDiv = false, const TMatDividArr& given = {},
                     double ut_equal = 0, bool prefer = false, TDateTime expiry = TDateTime()) {
    return Stor().Amount_Divider(item, 1, amount, true, false, TDateTime::FromDate(2026, 6, 1), ut_equal, given, false,
                                 AmDiv, 0, 0, {}, "", expiry, prefer, false);
  }
};

TEST_F(BatchesTest, NegativeMovementsUseUpTheBatchesThatFollowThem) {
  const TMatDividArr batches = Stor().Material_Amount_In_Part(1, true, TDateTime(), 0, 0, {}, false, "", 0);
  EXPECT_EQ(Parts(batches), "1:2@3");
  EXPECT_EQ(batches[0].Storage_Name, "main");
  EXPECT_TRUE(batches[0].Mat_Exp);
  // By store alone, up to a day before the purchase: only the sale counts, so nothing is held.
  EXPECT_EQ(Parts(Stor().Material_Amount_In_Part(1, false, TDateTime::FromDate(2026, 1, 1), 0, 0, {}, false, "", 0)),
            "");
  EXPECT_EQ(Parts(Stor().Material_Amount_In_Part(1, true, TDateTime(), 0, 0, {1}, false, "", 0)), "1:6@3");
}

TEST_F(BatchesTest, ARequestIsTakenFromTheOldestBatchesFirst) {
  struct Case {
    const char* what;
    std::string parts;
  } cases[] = {
      {"7 over 5 and 5", Parts(Split(2, 7))},
      {"what an earlier line took is gone", Parts(Split(2, 7, false, Split(2, 5)))},
      {"7 over 5 with the shortage", Parts(Split(3, 7, true))},
      {"7 over 5 without it", Parts(Split(3, 7))},
      {"a batch of the wanted expiry that holds enough is the answer", Parts(Split(2, 3, false, {}, 0, true,
                                                                                   TDateTime::FromDate(2026, 3, 31)))},
  };
  const char* expected[] = {"1:5@1 1:2@3", "1:5@3", "1:5@1 -1:2", "1:5@1", "1:5@3"};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].parts, expected[i]) << cases[i].what;
  // Whole boxes of 12: batches of 30 and 20 count as 24 and 12, and a request of 25 as 24.
  Opt().PreventCommaForQty = true;
  EXPECT_EQ(Parts(Split(4, 25, false, {}, 12)), "1:24@1");
  EXPECT_EQ(Parts(Split(4, 50, true, {}, 12)), "1:24@1 1:12@3 -1:12");
}

TEST_F(BatchesTest, BatchesOfOneDaySortBySerialNumber) {
  TMatDividArr batches(3);
  batches[0].m_Sn = "10", batches[1].m_Sn = "9", batches[2].m_Sn = "1";
  batches[2].Expire_Date = TDateTime::FromDate(2026, 5, 1);
  batches[0].Expire_Date = batches[1].Expire_Date = TDateTime::FromDate(2026, 4, 1);
  TDc_StorFunctions::SortMy_int_Array(batches, 2);
  EXPECT_EQ(batches[0].m_Sn + "," + batches[1].m_Sn + "," + batches[2].m_Sn, "9,10,1");
}

}  // namespace
}  // namespace quenda::test
