#include <gtest/gtest.h>

#include <stdexcept>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "stock/pricing/fifo_list.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

class StockKeyTest : public test::PricingDbTest {
 protected:
  void SetUp() override {
    PricingDbTest::SetUp();
    Exec("DELETE FROM mat_balancing;"
         "INSERT INTO mat_balancing (id, mat_id, storage_id, mat_col, mat_cc, matbal_sn) VALUES"
         " (1,1,10,NULL,0,''),(2,1,20,NULL,0,''),(3,1,10,'a~b~~~~',0,''),(4,1,10,NULL,7,''),(5,2,10,NULL,0,'');");
  }
  std::string Costs() { return Scalar("select group_concat(mat_lastcost order by id) from mat_balancing"); }
};

TEST_F(StockKeyTest, ConditionFollowsTheSeparationOptions) {
  TStockKey key;
  key.mat_sec = {"a~", "b"};
  key.mat_sn = "S'1";
  key.colorid = 2, key.sizeid = 3, key.sourceid = 4, key.percentid = 5, key.ccid = 6, key.brid = 7;
  EXPECT_EQ(P().GetMAtBalancingCondtion(9, key), " and  (mat_col is null) and mat_id=9");
  Opt().IsThereMatSeciotns = true;
  Opt().SepeatecostBySpecifications = Opt().SepeatecostByCC = Opt().SepeatecostByBr = Opt().SepeateCostBySn = true;
  EXPECT_EQ(P().GetMAtBalancingCondtion(9, key),
            " and mat_col='a~b~~~~' and mat_colorid=2 and mat_sizeid=3 and mat_Sourceid=4 and mat_percentid=5"
            " and mat_cc=6 and mat_brid=7 and matbal_sn='S''1' and mat_id=9");
  key.mat_sec = {"~", "", ""};  // nothing left after stripping: no section text
  EXPECT_EQ(P().MatColText(key.mat_sec), "");
  Opt().MatSecAsVariableut = true;  // sections kept as variables are not part of the key
  EXPECT_EQ(P().MatColText({"a"}), "");
}

TEST_F(StockKeyTest, RowLookupMatchesNullSectionsOnly) {
  Opt().IsThereMatSeciotns = true;
  EXPECT_EQ(P().GetMAtBalancingINdex(1, 10, {}), 1);  // rows 1 and 4 differ by cost centre, not counted
  EXPECT_EQ(P().GetMAtBalancingINdex(1, 10, TStockKey{{"a", "b"}}), 3);
  EXPECT_EQ(P().GetMAtBalancingINdex(1, 30, {}), 0);
  Opt().SepeatecostByCC = true;
  TStockKey cc;
  cc.ccid = 7;
  EXPECT_EQ(P().GetMAtBalancingINdex(1, 10, cc), 4);
}

TEST_F(StockKeyTest, LastCostGoesToEveryStoreUnlessStoresAreSeparated) {
  Opt().SepeatecostByCC = true;
  P().UpdateMatLastCost(1, 10, {}, 2.5L);
  EXPECT_EQ(Costs(), "2.5,2.5,0,0,0");  // rows with a section text or another cost centre keep theirs
  Opt().IsThereMatSeciotns = true;
  Opt().SeperateMatCostForStor = true;
  P().UpdateMatLastCost(1, 20, {}, 4);
  EXPECT_EQ(Costs(), "2.5,4,0,0,0");
}

// Item 1 in currency 2 (rate 4); unit 12 holds 12 base units. Balance rows: store 10 holds 10
// at a last cost of 2, store 20 holds 30 at 4, store 30 is at -5 with 10 and weighs 1.
class AverageCostTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec("REPLACE INTO currency (Cur_id, Cur_Name, Cur_Equal) VALUES (1,'base',1),(2,'dollar',4);"
         "INSERT INTO material (Material_id, cur_id) VALUES (1,2),(2,1);"
         "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal) VALUES (11,1,1),(12,1,12);"
         "INSERT INTO mat_balancing (mat_id, storage_id, mat_amount, mat_lastcost) VALUES"
         " (1,10,10,2),(1,20,30,4),(1,30,-5,10);");
  }
  double Cost(int unit, int storid, int cur = 1, double rate = 1) {
    return static_cast<double>(P().GetMatCostPrice(1, unit, -1, cur, rate, {}, storid, true, amount, 0));
  }
  long double amount = -1;
};

TEST_F(AverageCostTest, LastCostsWeightedByQuantity) {
  EXPECT_NEAR(Cost(11, 0), 150.0 / 41, 1e-10);  // (10*2 + 30*4 + 1*10) / (10 + 30 + 1)
  EXPECT_DOUBLE_EQ(static_cast<double>(amount), 35);
  EXPECT_NEAR(Cost(12, 0), 12 * 150.0 / 41, 1e-9);
  EXPECT_NEAR(static_cast<double>(amount), 35.0 / 12, 1e-12);
  EXPECT_NEAR(Cost(11, 20), 150.0 / 41, 1e-10);  // stores share the cost unless separated
  Opt().SeperateMatCostForStor = true;
  EXPECT_DOUBLE_EQ(Cost(12, 20), 48);
  EXPECT_DOUBLE_EQ(static_cast<double>(amount), 2.5);
  EXPECT_DOUBLE_EQ(Cost(11, 30), 10);  // a negative stock still weighs 1
  long double none = -1;
  EXPECT_EQ(P().GetMatCostPrice(2, 11, 1, 1, 1, {}, 0, true, none, 0), 0);
  EXPECT_EQ(none, 0);
}

TEST_F(AverageCostTest, CostCurrencyFollowsTheOption) {
  Opt().SeperateMatCostForStor = true;
  EXPECT_EQ(P().GetMatCostCurId(1, 0), 1);
  EXPECT_DOUBLE_EQ(Cost(11, 20, 2, 4), 1);  // base-currency cost 4 shown in currency 2 at 4
  Opt().UseMatCurForCost = true;
  EXPECT_EQ(P().GetMatCostCurId(1, 0), 2);
  EXPECT_EQ(P().GetMatCostCurId(1, 3), 3);
  EXPECT_DOUBLE_EQ(P().GetMatCostCurEqual(2, 0, TDateTime(), 2, 3.5), 3.5);
  EXPECT_DOUBLE_EQ(P().GetMatCostCurEqual(2, 4.5, TDateTime(), 1, 1), 4.5);
  EXPECT_DOUBLE_EQ(Cost(11, 20), 16);       // cost 4 kept in currency 2 (rate 4), shown in the base
  EXPECT_DOUBLE_EQ(Cost(11, 20, 2, 4), 4);  // in its own currency it stays
}

// Purchases of item 1: bill 1 (1 Jan) 5 per unit into store 10; bill 2 (5 Jan) 72 per unit
// of 12 into store 10; bill 3 (5 Jan, in currency 2 at 4) 7 into store 20. Bill 4 (9 Jan) is a
// sale return of 100 into store 10; bill 5 (10 Jan) a sale from store 10.
class LastCostTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec("INSERT INTO bill_type (BType_ID, BType_iO, WorkasResturn) VALUES (1,1,'N'),(2,-1,'N'),(3,-1,'Y');"
         "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal) VALUES (11,1,1),(12,1,12);"
         "INSERT INTO bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_uuid) VALUES"
         " (1,1,'2026-01-01',1,1,'b1'),(2,1,'2026-01-05',1,1,'b2'),(3,1,'2026-01-05',2,4,'b3'),"
         " (4,3,'2026-01-09',1,1,'b4'),(5,2,'2026-01-10',1,1,'b5');"
         "INSERT INTO bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Store_To_ID, Store_From_ID, Unit_ID,"
         " Amount, costbuyprice) VALUES (1,1,1,10,0,11,1,5),(2,2,1,10,0,12,1,72),(3,3,1,20,0,11,1,7),"
         " (4,4,1,10,0,11,1,100),(5,5,1,0,10,11,1,999);");
  }
  void SetUp() override {
    PricingDbTest::SetUp();
    Exec("DELETE FROM mat_balancing; INSERT INTO mat_balancing (id, mat_id, storage_id) VALUES (1,1,10),(2,1,20)");
  }
  std::string Recompute(int bill, int except, const std::string& types = "\"") {
    P().UpdateMatLastCostForBill(bill, except, TDateTime(), TDateTime(), {0}, 0, types);
    return Scalar("select group_concat(mat_lastcost order by id) from mat_balancing");
  }
};

TEST_F(LastCostTest, LatestPurchaseLinePerKey) {
  EXPECT_EQ(Recompute(0, 0), "28,28");  // same day: the higher bill id wins; 7 at rate 4
  Opt().SeperateMatCostForStor = true;
  EXPECT_EQ(Recompute(0, 0), "6,28");  // 72 for 12 base units
  Opt().ReturnBuyEffectCost = true;
  EXPECT_EQ(Recompute(0, 0), "100,28");  // a sale return brings cost too
  Opt().IsThereMatSeciotns = Opt().SepeatecostByCC = true;  // lines and rows without sections or cost centre
  EXPECT_EQ(Recompute(0, 0), "100,28");
  Exec("UPDATE bill_detail SET mat_col='a~~~~~' WHERE Bill_Detail_ID=4");
  EXPECT_EQ(Recompute(0, 0), "6,28");  // the return now belongs to another key
  Exec("UPDATE bill_detail SET mat_col=NULL");
}

TEST_F(LastCostTest, ChosenKeysAndTheBillBeingDeleted) {
  EXPECT_EQ(Recompute(0, 3), "6,6");  // bill 3 left out: bill 2 is the latest
  Exec("UPDATE mat_balancing SET mat_lastcost=-1");
  EXPECT_EQ(Recompute(5, 0), "-1,-1");  // a sale touches no cost key
  EXPECT_EQ(Recompute(0, 0, "(2, 3)"), "-1,-1");
  EXPECT_EQ(Recompute(0, 0, ""), "-1,-1");
  EXPECT_EQ(Recompute(1, 0, "(1)"), "28,28");  // the key is chosen by bill 1, its cost is of all time
}

// Batches into store 10, oldest first: 10 at 3, 5 at 4, 5 at 6 (unit 12 holds 2 base units);
// a sale took 12 from store 10, so 8 are on hand.
class FifoTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec("INSERT INTO storage (Storage_ID, Storage_Name) VALUES (10,'main'),(20,'back');"
         "INSERT INTO bill_type (BType_ID, BType_iO, WorkasResturn, effect_avg) VALUES (1,1,'N','Y'),(2,-1,'N','Y');"
         "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal) VALUES (11,1,1),(12,1,2);"
         "INSERT INTO bill (Bill_ID, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, bill_uuid) VALUES"
         " (1,1,'2026-01-01',1,1,'b1'),(2,1,'2026-01-02',1,1,'b2'),(3,1,'2026-01-03',1,1,'b3'),"
         " (4,2,'2026-01-04',1,1,'b4');"
         "INSERT INTO bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Store_To_ID, Store_From_ID, Unit_ID,"
         " Amount, costprice) VALUES (1,1,1,10,0,11,10,3),(2,2,1,10,0,11,5,4),(3,3,1,10,0,11,5,6),(4,4,1,0,10,11,12,9);"
         "INSERT INTO mat_balancing (mat_id, storage_id, mat_amount) VALUES (1,10,8);");
  }
  double Fifo(long double request, int unit = 11, TFiFoList* list = nullptr) {
    return static_cast<double>(P().Get_Mat_FifoPrice(1, {}, 10, 1, unit, 1, request, 0, false, 0, list));
  }
};

TEST_F(FifoTest, OldestBatchesOnHandFirst) {
  TFiFoList list;
  EXPECT_DOUBLE_EQ(Fifo(4, 11, &list), 4.5);  // 3 left of the 4-batch, then 1 of the 6-batch
  ASSERT_EQ(list.count(), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetAmount(0)), 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetValue(0)), 4);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetAmount(1)), 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetValue(1)), 6);
  EXPECT_DOUBLE_EQ(Fifo(2), 4);        // one batch covers it
  EXPECT_DOUBLE_EQ(Fifo(-1), 5.25);    // the whole stock: (3*4 + 5*6) / 8
  EXPECT_DOUBLE_EQ(Fifo(10), 4.2);     // 2 more than the batches hold are costed at 0
  EXPECT_DOUBLE_EQ(Fifo(2, 12, &list), 9);  // 4 base units, priced per unit of 2
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetAmount(0)), 1.5);
}

TEST_F(FifoTest, StockWithinTheNewestBatchOrBeyondEveryBatch) {
  TFiFoList list;
  Exec("UPDATE mat_balancing SET mat_amount=4");
  EXPECT_DOUBLE_EQ(Fifo(3, 11, &list), 6);
  EXPECT_EQ(list.count(), 0);
  Exec("UPDATE mat_balancing SET mat_amount=25");  // more than the 20 ever brought in
  EXPECT_DOUBLE_EQ(Fifo(12), (10 * 3 + 2 * 4) / 12.0);
  Exec("UPDATE mat_balancing SET mat_amount=8");
}

TEST_F(LastCostTest, LastPurchaseBeforeABill) {
  Exec("UPDATE bill_type SET effect_avg='Y'");
  auto before = [&](int bill, int day, long double unitEqual = 1, int cur = 1, double rate = 1) {
    return static_cast<double>(P().GetLAstCostBuyPRiceBeforeBill(1, cur, bill, unitEqual, TDateTime::FromDate(2026, 1, day),
                                                                 rate, 0, 0, 0, {}, false, true));
  };
  EXPECT_DOUBLE_EQ(before(3, 5), 6);          // bill 2, same day, lower id
  EXPECT_DOUBLE_EQ(before(2, 5), 5);          // bill 1 of an earlier day
  EXPECT_DOUBLE_EQ(before(9, 20, 12), 336);   // after all: bill 3's 28 for 12 base units
  EXPECT_DOUBLE_EQ(before(1, 1), 5);          // nothing before: the first purchase ever
  EXPECT_DOUBLE_EQ(before(9, 20, 1, 2, 4), 7);  // shown in currency 2 at 4
  // Price kinds 13 and 16 before a bill: the same lookup, per unit asked for.
  EXPECT_DOUBLE_EQ(static_cast<double>(P().getActualMatMedAvg(1, {}, 0, 1, 12, 1, 0, 3, TDateTime::FromDate(2026, 1, 5),
                                                              -1)),
                   72);
  Opt().ReturnBuyEffectCost = true;
  EXPECT_DOUBLE_EQ(before(9, 20), 100);
}

// With nothing in stock the average cost may fall back to the last purchase before a bill.
TEST_F(LastCostTest, AnAverageWithNothingInStockFallsBackToTheLastPurchaseBeforeABill) {
  Exec("UPDATE bill_type SET effect_avg='Y'");
  long double amount = -1;
  auto cost = [&](bool fallback, int bill, bool with_amount = true) {
    return static_cast<double>(P().GetMatCostPrice(1, 12, -1, 1, 1, {}, 0, with_amount, amount, 0, fallback, bill,
                                                   TDateTime::FromDate(2026, 1, 5)));
  };
  EXPECT_DOUBLE_EQ(cost(false, 3), 0);
  EXPECT_DOUBLE_EQ(cost(true, 3), 72);  // bill 2's line, per unit of 12
  EXPECT_EQ(amount, 0);
  EXPECT_DOUBLE_EQ(cost(true, 0), 0);         // no bill to look before
  EXPECT_DOUBLE_EQ(cost(true, 3, false), 0);  // the stock is not asked for
  Exec("UPDATE mat_balancing SET mat_amount=2, mat_lastcost=3");
  EXPECT_DOUBLE_EQ(cost(true, 3), 36);  // in stock: the average
}

TEST_F(LastCostTest, ARepeatWithinTwoSecondsReplaysTheLastPurchase) {
  Exec("UPDATE bill_type SET effect_avg='Y'");
  TDateTime now = Now();
  SetClock([&] { return now; });
  const auto later = [&](double seconds) { now = TDateTime(now.Value() + seconds / 86400.0); };
  auto before = [&]() {
    return static_cast<double>(
        P().GetLAstCostBuyPRiceBeforeBill(1, 1, 9, 1, TDateTime::FromDate(2026, 1, 20), 1, 0, 0, 0, {}, false, true));
  };
  EXPECT_DOUBLE_EQ(before(), 28);  // bill 3: 7 at rate 4
  Exec("UPDATE bill_detail SET costbuyprice=8 WHERE Bill_Detail_ID=3");
  later(1.5);
  EXPECT_DOUBLE_EQ(before(), 28);  // the stored answer
  later(3);
  EXPECT_DOUBLE_EQ(before(), 32);  // asked again
  Exec("UPDATE bill_detail SET costbuyprice=7 WHERE Bill_Detail_ID=3");
  SetClock({});
}

class ItemAccountTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    // Item 1 of class 3, store 10, bill type 5; branch rows: 0 for all, 1 and 3.
    Exec("INSERT INTO material (Material_id, Material_Class_ID) VALUES (1,3);"
         "INSERT INTO mat_account (mat_id, recordtype, mat_bill_type_id, mat_brid, mat_acc_mat, mat_acc_disc,"
         " mat_acc_Cost, mat_acc_Storage, mat_acc_vat) VALUES"
         " (1,0,5,0,100,0,0,0,0),"
         " (3,1,5,0,200,210,0,0,0),"
         " (10,2,5,0,300,310,320,330,0),"
         " (1,0,5,1,101,0,0,0,0),"
         " (1,0,5,3,103,0,0,0,0),"
         " (1,0,6,0,999,999,999,999,999);");
  }
};

TEST_F(ItemAccountTest, ItemThenClassThenStoreAndOwnBranchFirst) {
  OnBranch(1);
  Tmat_accs a = P().Get_Mat_Allaccount(1, 10, 5, 1);
  EXPECT_EQ(a.m_acc, 101);      // the branch's own item row beats the all-branch row
  EXPECT_EQ(a.m_dic, 210);      // item leaves it 0: the class
  EXPECT_EQ(a.m_acccost, 320);  // only the store sets it
  EXPECT_EQ(a.m_accstor, 330);
  EXPECT_EQ(a.m_vat, -1);
  EXPECT_EQ(a.m_sup_acc, -1);
  EXPECT_EQ(P().Get_Mat_Allaccount(1, 10, 5, 0).m_acc, 100);  // branch 3's row is not in branch 0's family
  EXPECT_EQ(P().Get_Mat_Allaccount(1, 11, 5, 2).m_acccost, -1);
}

class LimitsTest : public test::PricingDbTest {
 protected:
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec("INSERT INTO material (Material_id, Material_Min, Material_Max) VALUES (1,2,50);"
         "INSERT INTO mat_limits (ml_matid, ml_strid, ml_minlimit, ml_maxlimit) VALUES (1,10,5,40),(1,20,0,NULL);"
         "INSERT INTO units (Ut_Id, Ut_Mat_ID, Ut_Equal, ut_def) VALUES (11,1,1,0),(12,1,12,1);"
         "INSERT INTO packing_list_bills (pl_id, bill_id) VALUES (4,30);");
  }
};

TEST_F(LimitsTest, StoreLimitThenItemCard) {
  EXPECT_EQ(P().GetMatMax(nullptr, true, true, "Material_Max", "mx"), ",Material_Max as mx");
  EXPECT_DOUBLE_EQ(P().GetMatMinMaxLimt(1, 10, true, 0, false), 0);  // store limits off
  EXPECT_DOUBLE_EQ(P().GetMatMinMaxLimt(1, 10, true, 0, true), 2);
  Opt().UseStorLimit = true;
  SqlLines cols;
  P().GetMatMin(&cols, false, false, "material.Material_Min", "");
  EXPECT_EQ(cols.Text(), "ifnull(ml_minlimit,material.Material_Min)");
  const struct {
    int store;
    bool min, card;
    double want;
  } cases[] = {
      {10, true, true, 5}, {10, false, true, 40},
      {20, true, true, 2},   // a store limit equal to the default counts as none
      {20, true, false, 0},  {20, false, true, 50},  // a null limit gives the default
      {30, false, false, -1}, {0, false, true, 50},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(P().GetMatMinMaxLimt(1, c.store, c.min, c.store == 30 ? -1 : 0, c.card), c.want) << c.store;
}

TEST_F(LimitsTest, RestaurantQuotaCountsFromTheNewestPosBill) {
  P().SetResturantmatLimit(1, 2);  // 2 of the default unit (factor 12), before any bill
  EXPECT_EQ(Scalar("select concat(rml_permitamt,'/',ifnull(rml_frmbillid,'null')) from Res_MatsLimit"), "24/null");
  Exec("INSERT INTO pos_bill (Bill_ID) VALUES (7),(9)");
  P().SetResturantmatLimit(1, 3);
  EXPECT_EQ(Scalar("select group_concat(concat(rml_permitamt,'/',rml_frmbillid)) from Res_MatsLimit"), "36/9");
  P().ReesetResturantmatLimit(1);
  EXPECT_EQ(Scalar("select count(*) from Res_MatsLimit"), "0");
  EXPECT_EQ(P().get_pack_list(30), 4);
  EXPECT_EQ(P().get_pack_list(31), 0);
}

TEST_F(LimitsTest, BillLineStoresFallBackToDeliveryStores) {
  // Temporary tables live on one connection: ask through the raw connection.
  test::RawSql raw(CompanyDb());
  raw.Exec("CREATE TEMPORARY TABLE bill_detail (Store_From_ID int, Store_to_ID int, bd_delvstor int, bd_delvtostor int);"
           "INSERT INTO bill_detail VALUES (1,2,8,9),(0,0,8,9),(0,3,0,0),(4,0,0,0);");
  EXPECT_EQ(raw.Scalar("select group_concat(" + TDc_StorPricing::GetBillDetailStorIdSql(true) + ") from bill_detail"),
            "1,8,3,4");
  EXPECT_EQ(raw.Scalar("select group_concat(" + TDc_StorPricing::GetBillDetailStorIdSql(false) + ") from bill_detail"),
            "2,9,0,0");
}

TEST(FiFoListTest, ReadsBackByIndexAndPastTheEndGivesZero) {
  TFiFoList list;
  list.Add(3, 1.5L);
  list.Add(2, 4);
  EXPECT_EQ(list.count(), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetAmount(1)), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetValue(0)), 1.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.GetValue(2)), 0);
  EXPECT_THROW(list.GetAmount(-1), std::out_of_range);
  EXPECT_EQ(list.ToJson(), R"({"List":[{"Amount":3E0,"Value":1.5E0},{"Amount":2E0,"Value":4E0}]})");
  list.Clear();
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace quenda
