// Balance of one item from the balance rows, corrected by excluded bills and a date.
#include <gtest/gtest.h>

#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

class StockBalanceTest : public StockDbTest {
 protected:
  void SetUp() override {
    StockDbTest::SetUp();
    Exec("delete from storage; delete from mat_balancing; delete from bill; delete from bill_detail;"
         "delete from bill_type;"
         "insert into storage (Storage_ID, Storage_father_ID) values (1,0),(2,1),(3,0);"
         "insert into mat_balancing (mat_id, storage_id, mat_amount, mat_posamount, mat_statstic, mat_col) values "
         "(5,1,10,0,1,null),(5,2,5,-2,1,null),(5,3,100,0,1,null),(5,1,7,0,1,'a~~~~~'),(6,1,50,0,0,null);"
         "insert into bill_type (BType_ID) values (1);"
         "insert into bill (Bill_ID, Bill_Type_ID, Movement_Date, bill_uuid) values "
         "(1,1,'2026-01-10',uuid()),(2,1,'2026-03-01',uuid());"
         "insert into bill_detail (Bill_ID, Process_Material_ID, Amount, Mat_Gift, Store_From_ID, Store_TO_ID) values "
         "(1,5,3,1,1,0),(2,5,2,0,0,2),(2,6,9,0,0,1)");
  }
  double Balance(int store, const IntArray& except = {}, TDateTime date = TDateTime(), StrArray sections = {}) {
    double amount = -1, statistic = -1;
    TDc_StorFunctions::StockKey key;
    key.mat_sec = std::move(sections);
    Stor().Get_mat_balance(5, store, amount, statistic, key, except, date);
    return amount;
  }
};

TEST_F(StockBalanceTest, StoreTreesSectionsAndPointOfSaleRows) {
  EXPECT_EQ(Balance(1), 13);     // store 1 and its sub-store, point-of-sale quantity left out
  EXPECT_EQ(Balance(-1), 113);
  EXPECT_EQ(Balance(1, {}, TDateTime(), {"a"}), 7);
  TDc_StorFunctions::StockKey key;
  EXPECT_EQ(Stor().Material_Amount_In_Storage(5, 0, key, {}, TDateTime()), 113);
  Opt().MatSecAsVariableut = true;  // sections are no stock dimension: every row counts
  EXPECT_EQ(Balance(1, {}, TDateTime(), {"a"}), 20);
}

TEST_F(StockBalanceTest, ExcludedBillsAndLaterMovementsAreTakenBack) {
  EXPECT_EQ(Balance(1, {1}), 17);  // the 4 that bill 1 took out come back
  const TDateTime feb = session->Connection().RunSelect("select cast('2026-02-01' as date)").AsDateTime();
  EXPECT_EQ(Balance(1, {}, feb), 11);      // the 2 that came in on March 1st do not count yet
  EXPECT_EQ(Balance(1, {1}, feb), 15);
  EXPECT_EQ(Balance(3, {1}, feb), 100);   // other stores' lines do not count
}

TEST_F(StockBalanceTest, QuantitiesFromBillLines) {
  EXPECT_EQ(Stor().GetmatAmount(5, 0, {}, "bill_detail"), -2);  // -4 then +2
  EXPECT_EQ(Stor().GetmatAmount(5, 0, {1}, "bill_detail"), 2);
  EXPECT_EQ(Stor().GetmatAmount(5, 2, {}, "bill_detail"), 0);   // no later line: 0, not null
  const TDateTime mar = session->Connection().RunSelect("select cast('2026-03-01' as date)").AsDateTime();
  TDc_StorFunctions::StockKey key;
  EXPECT_EQ(Stor().GetMatAmtBeforCurBill(5, 0, 2, 0, mar, key, 0, 0), -4);
  Exec("insert into bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Amount, Store_TO_ID) values (100,2,5,7,1)");
  // Earlier lines of the current bill count only with BeforeBDId.
  EXPECT_EQ(Stor().GetMatAmtBeforCurBill(5, 0, 2, 1, mar, key, 0, 101), 3);
  EXPECT_EQ(Stor().GetMatAmtBeforCurBill(5, 0, 2, 1, mar, key, 0, 0), -4);
  EXPECT_EQ(Stor().GetReserveStor(), "");
  Exec("insert into bill_type (BType_ID, BType_iO, btype_usestockres, btype_stockresfrmstor, btype_stockrestostor) "
       "values (7,1,'Y',3,9),(8,-1,'Y',9,5)");
  EXPECT_EQ(Stor().GetReserveStor(), "3,5");
}

TEST_F(StockBalanceTest, SerialQuantitiesAndPointOfSaleLimits) {
  Exec("update bill_type set BType_iO=-1 where BType_ID=1; update bill_detail set m_sn='S1' where Process_Material_ID=5;"
       "delete from Res_MatsLimit; delete from pos_bill_detail;"
       "insert into Res_MatsLimit (rml_matid, rml_permitamt, rml_frmbillid) values (5, 10, 3), (6, 0, 0);"
       "insert into pos_bill_detail (Bill_ID, Process_Material_ID, Amount, Store_From_ID) values (3,5,4,1),(4,5,1,1)");
  EXPECT_EQ(Stor().GetSnAmount(5, 1, {}, 0, "S1", 0, 0, 0, 0), -4);
  EXPECT_EQ(Stor().GetSnAmount(5, 2, {}, 0, "S1", 0, 0, 0, 0), 2);
  EXPECT_EQ(Stor().GetSnAmount(5, 1, {1}, 0, "S1", 0, 0, 0, 0), 0);
  EXPECT_EQ(Stor().GetSnAmount(5, 0, {}, 0, "S2", 0, 0, 0, 0), 0);
  bool has = false;
  double remain = -1;
  Stor().GetResturantMatLimit(5, has, remain, {});
  EXPECT_TRUE(has);
  EXPECT_EQ(remain, 9);  // 10 permitted, 1 sold after bill 3
  Stor().GetResturantMatLimit(6, has, remain, {});
  EXPECT_TRUE(has);
  EXPECT_EQ(remain, 0);
  Stor().GetResturantMatLimit(7, has, remain, {});
  EXPECT_FALSE(has);
}

}  // namespace
}  // namespace quenda::test
