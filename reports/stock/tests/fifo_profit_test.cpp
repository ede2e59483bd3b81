// Item profit with first-in-first-out costing on bills saved through the bill rules: every sale
// is costed with the layers its item and store held at its place in the stock order, so that the
// rows of any period add up to what left the stock in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bills/rules/tests/rules_fixture.h"
#include "masterdata/items/material.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/mat_wins_report.h"
#include "reports/stock/stock_reports.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

using Controls = std::map<std::string, Variant>;

class FifoProfit : public RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    RegisterReportSessionParts();
    RegisterStockReports();
  }
  void SetUp() override {
    RulesDbTest::SetUp();
    session->Options().COUNT_AFTER_COMMA_PRICE = 4;  // unit costs to four decimals
    sale_type = SaleType();
    return_type = ReturnTypeFrom(sale_type);
    purchase_type = SaleType([](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.effect_avg = true;
      t.BType_Madeen_Acc = 20;
      t.BType_Daen_Acc = 10;
    });
  }

  // A new item card with one unit of one piece; each test keeps to its own items.
  int Item(const std::string& code) {
    TDC_material m(*session);
    m.Clear(false);
    m.Material_code = code;
    m.Material_aname = "item " + code;
    m.Material_Class_ID = 1;
    m.Material_Class_List = {1};
    m.Cur_Id = 1;
    m.Funits.AddItem(0, "piece", 1, 20, 10, 0, 0, 0, 0, 0, "", "", 0);
    EXPECT_TRUE(m.SaveData(MyInsert, true, false, ""));
    return m.Material_id;
  }
  // A saved bill of one line of `item` in `store` on day `day` of March 2024.
  int Bill(int type, int item, double amount, double price, int day, int store = 1) {
    auto b = NewRulesBill(type);
    b->SetStorId(store);
    TDc_bill_detail& line = AddLine(*b, item, amount, price);
    line.SetUnit(static_cast<int>(Num("select Ut_Id from units where Ut_Mat_ID=" + std::to_string(item))), 1, "piece");
    b->SetMovement_Date(TDateTime::FromDate(2024, 3, day));
    EXPECT_TRUE(SaveUnchecked(*b));
    return b->bill_id;
  }
  int Buy(int item, double amount, double price, int day, int store = 1) {
    return Bill(purchase_type, item, amount, price, day, store);
  }
  int Sell(int item, double amount, int day, int store = 1) { return Bill(sale_type, item, amount, 20, day, store); }

  // The rows of the report on `item`'s sales and returns of days `from` to `to`, in sorted order.
  std::vector<std::string> Rows(int item, int from, int to, const char* groups,
                                std::initializer_list<const char*> fields) {
    const Controls controls = {{"CB_PriceType", kFifoCostKind},
                               {"F_MultiSelMat", std::to_string(item)},
                               {"ch_GroupBy", groups},
                               {"DTP_From", TDateTime::FromDate(2024, 3, from)},
                               {"DTP_To", TDateTime::FromDate(2024, 3, to)},
                               {"Frm_Bills", std::to_string(sale_type) + "," + std::to_string(return_type)}};
    std::vector<std::string> rows = RowTexts(RunReport(*session, kMatWinsReportId, controls), fields);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  using Want = std::vector<std::string>;

  int sale_type = 0, return_type = 0, purchase_type = 0;
};

TEST_F(FifoProfit, EachSaleTakesTheLayersLeftAtItsPlace) {
  // 100 @ 10 (day 1), 200 @ 11 (day 2), 150 sold at 20 (day 3), 100 @ 12.50 (day 4), 180 sold (day 5).
  const int x = Item("X");
  Buy(x, 100, 10, 1);
  Buy(x, 200, 11, 2);
  Sell(x, 150, 3);
  Buy(x, 100, 12.5, 4);
  Sell(x, 180, 5);
  // First sale: 100 x 10 + 50 x 11 = 1,550, / 150 = 10.3333, 3,000 - 1,550 = 1,450.
  // Second: 150 x 11 + 30 x 12.50 = 2,025, / 180 = 11.25, 3,600 - 2,025 = 1,575. 70 @ 12.50 stay.
  EXPECT_EQ(Rows(x, 1, 31, "12", {"OutAmount", "TotalCost", "costprice", "totalwin", "singelwin"}),
            (Want{"OutAmount=150 TotalCost=1550 costprice=10.3333 totalwin=1450 singelwin=9.6667",
                  "OutAmount=180 TotalCost=2025 costprice=11.25 totalwin=1575 singelwin=8.75"}));
  // By item: days 1 to 3 hold the first sale only; the month both, 1,550 + 2,025 = 3,575.
  EXPECT_EQ(Rows(x, 1, 3, "1", {"OutAmount", "TotalCost", "totalwin"}),
            (Want{"OutAmount=150 TotalCost=1550 totalwin=1450"}));
  EXPECT_EQ(Rows(x, 1, 31, "1", {"OutAmount", "TotalCost", "totalwin"}),
            (Want{"OutAmount=330 TotalCost=3575 totalwin=3025"}));
  // Days 4 and 5 hold the second sale alone, still at what the first one left.
  EXPECT_EQ(Rows(x, 4, 31, "1", {"TotalCost"}), (Want{"TotalCost=2025"}));

  // Smallest case: 1 @ 10, one sold, 1 @ 20, one sold: 10 and 20, 30 in all (only 30 was bought).
  const int y = Item("Y");
  Buy(y, 1, 10, 1);
  Sell(y, 1, 2);
  Buy(y, 1, 20, 3);
  Sell(y, 1, 4);
  EXPECT_EQ(Rows(y, 1, 31, "12", {"TotalCost"}), (Want{"TotalCost=10", "TotalCost=20"}));
  EXPECT_EQ(Rows(y, 1, 31, "1", {"TotalCost"}), (Want{"TotalCost=30"}));

  // A sale ahead of its stock takes the purchases that follow: 2 sold (day 1), 2 @ 10 (day 2),
  // 2 @ 15 (day 3), 5 sold (day 4). First sale 2 x 10 = 20; second 2 x 15 = 30 and 3 that no
  // purchase covers at the newest layer's 15 = 45, 75 in all.
  const int v = Item("V");
  Sell(v, 2, 1);
  Buy(v, 2, 10, 2);
  Buy(v, 2, 15, 3);
  Sell(v, 5, 4);
  EXPECT_EQ(Rows(v, 1, 31, "12", {"OutAmount", "TotalCost"}), (Want{"OutAmount=2 TotalCost=20", "OutAmount=5 TotalCost=75"}));
}

TEST_F(FifoProfit, AReturnRejoinsTheLayersAtTheCostItRecorded) {
  const int z = Item("Z");
  Buy(z, 100, 10, 1);
  Buy(z, 100, 12, 2);
  Sell(z, 150, 3);
  const int back = Bill(return_type, z, 30, 20, 4);
  Sell(z, 80, 5);
  // The return records the moving average, (100 x 10 + 100 x 12) / 200 = 11.
  EXPECT_DOUBLE_EQ(Num("select costbuyprice from bill_detail where Bill_ID=" + std::to_string(back)), 11);
  // First sale: 100 x 10 + 50 x 12 = 1,600. The return enters with -30 and -30 x 11 = -330 and
  // adds a layer of 30 @ 11 after the 50 @ 12 still held. Second sale: 50 x 12 + 30 x 11 = 930.
  EXPECT_EQ(Rows(z, 1, 31, "12", {"OutAmount", "TotalCost", "totalwin"}),
            (Want{"OutAmount=-30 TotalCost=-330 totalwin=-270", "OutAmount=150 TotalCost=1600 totalwin=1400",
                  "OutAmount=80 TotalCost=930 totalwin=670"}));
  // 1,600 - 330 + 930 = 2,200: all that was bought, nothing left.
  EXPECT_EQ(Rows(z, 1, 31, "1", {"OutAmount", "TotalCost"}), (Want{"OutAmount=200 TotalCost=2200"}));
}

TEST_F(FifoProfit, EachStoreKeepsItsOwnLayers) {
  // 10 @ 10 into main (day 1), 10 @ 20 into second (day 2); 5 sold from second (day 3), 8 from
  // main (day 4). Second: 5 x 20 = 100, not the older 10 of main; main: 8 x 10 = 80.
  const int w = Item("W");
  Buy(w, 10, 10, 1, 1);
  Buy(w, 10, 20, 2, 2);
  Sell(w, 5, 3, 2);
  Sell(w, 8, 4, 1);
  EXPECT_EQ(Rows(w, 1, 31, "1,13", {"Storage_Name", "TotalCost"}),
            (Want{"Storage_Name=main TotalCost=80", "Storage_Name=second TotalCost=100"}));
  EXPECT_EQ(Rows(w, 1, 31, "1", {"TotalCost"}), (Want{"TotalCost=180"}));
}

}  // namespace
}  // namespace quenda::test
