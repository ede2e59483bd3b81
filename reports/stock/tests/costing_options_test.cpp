// The company options that key or order the moving-average cost, set on the company as an
// installation sets them, on bills saved through the bill object: the costs a save leaves are
// those of a full recalculation, and the stock valuation values each key at its own cost.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/mat_wins_report.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/stock/tests/costing_company.h"
#include "stock/pricing/mat_cost_before_bill_sql.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda::test {
namespace {

using Rows = std::vector<std::string>;

class CostingOptions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterReportSessionParts();
    RegisterStockReports();
    RegisterDocumentParts();
  }
  static double Number(Tu_session& s, const std::string& sql) {
    return s.Connection().RunSelect(sql, Variant(0.0)).ToFloat(0);
  }
  static double LineCost(Tu_session& s, int bill) {
    return Number(s, "select costBuyprice from bill_detail where Bill_ID=" + std::to_string(bill));
  }
  static double LastCost(Tu_session& s, int store) {
    return Number(s, "select mat_lastcost from mat_balancing where storage_id=" + std::to_string(store));
  }
  // The valuation at price kind `kind` up to the end of March: per item (groups "0"), or per item
  // and store ("0,2").
  static Rows Valuation(const std::string& db, const std::string& groups, int kind = 13) {
    auto s = LoggedInSession(db);
    const boost::json::object res = RunReport(*s, kStockValuationReportId,
                                              {{"DFrom", TDateTime::FromDate(2024, 1, 1)},
                                               {"DTo", TDateTime::FromDate(2024, 3, 31)},
                                               {"Frm_Bills", "1,2,3,4,5"},
                                               {"Frm_PrType1", kind},
                                               {"ch_GroupBy", groups}});
    if (groups == "0") return RowTexts(res, {"St_TotAmount", "Mat_Amount"});
    return RowTexts(res, {"storage_name", "St_TotAmount", "Mat_Amount"});
  }
  // The item profit of March's sales (bill type 2) per store, at price kind `kind`.
  static Rows Profit(const std::string& db, int kind) {
    auto s = LoggedInSession(db);
    return RowTexts(RunReport(*s, kMatWinsReportId,
                              {{"CB_PriceType", kind},
                               {"ch_GroupBy", "1,13"},
                               {"DTP_From", TDateTime::FromDate(2024, 3, 1)},
                               {"DTP_To", TDateTime::FromDate(2024, 3, 31)},
                               {"Frm_Bills", "2"}}),
                    {"Storage_Name", "OutAmount", "TotalCost"});
  }
  static void RecalculateAll(const std::string& db) {
    auto s = LoggedInSession(db);
    TBC_bill::RecalcMatCost(*s, TDateTime(), TDateTime(), IntArray{}, 0, {}, {}, {}, false);
  }
};

// Day 1 buys 10 at 4; day 2 is saved as "sell 5", then "buy 10 at 10". Ranked by their effect
// on the cost the day's purchase comes first: both lines of day 2 cost (40 + 100) / 20 = 7 and
// the 15 left are worth 105, after the last save and after a full recalculation alike.
TEST_F(CostingOptions, SameDayOrderCostsTheDayFromTheStockBeforeIt) {
  CostingCompany c({"FixCostDurSameDay"});
  const CostingTypes& t = c.Types();
  c.Save(t.purchase, 1, 10, 4, 1);
  const int sale = c.Save(t.sale, 2, 5, 9, 1);
  const int buy = c.Save(t.purchase, 2, 10, 10, 1);
  for (const char* when : {"after the last save", "after a full recalculation"}) {
    EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 7) << when;
    EXPECT_DOUBLE_EQ(LineCost(c.Session(), buy), 7) << when;
    EXPECT_DOUBLE_EQ(LastCost(c.Session(), 1), 7) << when;
    EXPECT_EQ(Valuation(c.Db(), "0"), (Rows{"St_TotAmount=15 Mat_Amount=105"})) << when;
    RecalculateAll(c.Db());
  }
}

// Each store keeps its own cost: Main buys 10 at 4 and Shop 10 at 10 on day 1; on day 2 Main
// sends 5 to Shop at its 4, which Shop takes into its own average, (100 + 20) / 15 = 8, and on
// day 3 Shop sells 3 at that 8, also once the sale is corrected and saved again (not at Shop's
// last purchase price). Main holds 5 at 4 (20), Shop 12 at 8 (96): 17 worth 116, none of it
// counted twice, whichever price kind values it.
TEST_F(CostingOptions, EachStoreIsValuedAtItsOwnCost) {
  CostingCompany c({"SeperateMatCostForStor"});
  const CostingTypes& t = c.Types();
  c.Save(t.purchase, 1, 10, 4, 1);
  c.Save(t.purchase, 1, 10, 10, 2);
  const int move = c.Save(t.transfer, 2, 5, 0, 1, 2);
  const int sale = c.Save(t.sale, 3, 3, 20, 2);
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 8) << "saved";
  c.Resave(t.sale, sale, 25);
  for (const char* when : {"after the last save", "after a full recalculation"}) {
    EXPECT_DOUBLE_EQ(LineCost(c.Session(), move), 4) << when;
    EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 8) << when;
    EXPECT_DOUBLE_EQ(LastCost(c.Session(), 1), 4) << when;
    EXPECT_DOUBLE_EQ(LastCost(c.Session(), 2), 8) << when;
    EXPECT_EQ(Valuation(c.Db(), "0"), (Rows{"St_TotAmount=17 Mat_Amount=116"})) << when;
    // Each kind prices a store's balance by that store's own figure: the recorded cost and the
    // actual average (Main 4, Shop 8), the highest purchase price (4 and 10), the last incoming
    // cost (Main's purchase at 4, the move into Shop at 4).
    const struct {
      int kind;
      const char* main;
      const char* shop;
    } kinds[] = {{13, "20", "96"}, {16, "20", "96"}, {8, "20", "120"}, {20, "20", "48"}};
    for (const auto& k : kinds)
      EXPECT_EQ(Valuation(c.Db(), "0,2", k.kind),
                (Rows{std::string("storage_name=Main St_TotAmount=5 Mat_Amount=") + k.main,
                      std::string("storage_name=Shop St_TotAmount=12 Mat_Amount=") + k.shop}))
          << when << ", kind " << k.kind;
    // Shop's sale of 3 costs its own 8 a kg recorded, its highest purchase price of 10 by kind 8.
    EXPECT_EQ(Profit(c.Db(), 13), (Rows{"Storage_Name=Shop OutAmount=3 TotalCost=24"})) << when;
    EXPECT_EQ(Profit(c.Db(), 8), (Rows{"Storage_Name=Shop OutAmount=3 TotalCost=30"})) << when;
    RecalculateAll(c.Db());
  }
}

// A day ranked by cost walks a purchase return that moves the average after the day's purchases:
// day 1 buys 10 at 4; day 2 buys 10 at 10 (20 at 7), sends 5 back at 1, which leaves 15 at
// (140 - 5) / 15 = 9, and sells 3. The sale costs 9 when saved, when corrected and saved again,
// and after a full recalculation: the cost of the last line the day's walk meets before it.
TEST_F(CostingOptions, ASaleSavedAgainCostsTheLastLineTheDayWalksBeforeIt) {
  CostingCompany c({"FixCostDurSameDay", "returnbuyeffectcost"});
  const CostingTypes& t = c.Types();
  c.Save(t.purchase, 1, 10, 4, 1);
  c.Save(t.purchase, 2, 10, 10, 1);
  const int back = c.Save(t.purchaseReturn, 2, 5, 1, 1);
  const int sale = c.Save(t.sale, 2, 3, 20, 1);
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), back), 9);
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 9) << "saved";
  c.Resave(t.sale, sale, 25);
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 9) << "saved again";
  RecalculateAll(c.Db());
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 9) << "recalculated";
}

// Stores costed apart on a day ranked by cost: Main buys 10 at 4 and Shop 10 at 10 on day 1; day
// 2 saves Main's purchase of 10 at 7, then Shop's sale of 3, then the move of 5 from Main to Shop
// that stocks the sale (a purchase saved after the sale would have its save walk the day again).
// The day walks the purchase, the move at Main's average and the sale: corrected and saved
// again, the sale costs Shop's average after the move, not its last purchase price.
TEST_F(CostingOptions, ASaleSavedAgainInAStoreCostedApartCostsTheMovesTheDayWalksBeforeIt) {
  CostingCompany c({"SeperateMatCostForStor", "FixCostDurSameDay"});
  const CostingTypes& t = c.Types();
  c.Save(t.purchase, 1, 10, 4, 1);
  c.Save(t.purchase, 1, 10, 10, 2);
  c.Save(t.purchase, 2, 10, 7, 1);
  const int sale = c.Save(t.sale, 2, 3, 20, 2);
  c.Save(t.transfer, 2, 5, 0, 1, 2);
  const double main_after_purchase = (10 * 4 + 10 * 7) / 20.0;
  const double shop_after_move = (10 * 10 + 5 * main_after_purchase) / 15;
  c.Resave(t.sale, sale, 25);
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), shop_after_move) << "saved again";
  RecalculateAll(c.Db());
  EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), shop_after_move) << "recalculated";
}

// The stock and cost before a bill, from bills saved in this order: day 1 buys 10 at 5 into
// Main, day 3 sells 4, day 5 buys a box of 12 kg at 72, day 6 buys 100 at 99, day 5 sells 3 and 2
// in one bill, day 4 buys 2 at 7 into Shop (an earlier day, a higher id), day 5 buys 100 at 98
// (the same day, a higher id). Walked by day and id, a purchase line carries the average after
// it: Shop's 2 at 7 make 8 worth 44 (5.5), the box makes 20 worth 116 (5.8).
class CostBeforeBill : public CostingOptions {
 protected:
  struct Bills {
    int sale = 0, first_line = 0, second_line = 0;
  };
  static Bills SaveTheMonth(CostingCompany& c) {
    const CostingTypes& t = c.Types();
    c.Save(t.purchase, 1, 10, 5, 1);
    c.Save(t.sale, 3, 4, 9, 1);
    EditItem(c.Session(), c.Item(),
             [](TDC_material& m) { m.Funits.AddItem(0, "box", 12, 0, 0, 0, 0, 0, 0, 0, "", "", 2); });
    const int box = UnitOf(c.Session(), c.Item(), 2);
    c.SaveLines(t.purchase, 5, {{1, 72}}, 1, box);
    // The line keeps its unit and its quantity in base units.
    EXPECT_EQ(
        Number(c.Session(), "select count(*) from bill_detail where Amount=12 and Unit_ID=" + std::to_string(box)), 1);
    c.Save(t.purchase, 6, 100, 99, 1);
    Bills b;
    b.sale = c.SaveLines(t.sale, 5, {{3, 9}, {2, 9}}, 1);
    c.Save(t.purchase, 4, 2, 7, 2);
    c.Save(t.purchase, 5, 100, 98, 1);
    const std::string lines = "select Bill_Detail_ID from bill_detail where Bill_ID=" + std::to_string(b.sale) +
                              " order by Bill_Detail_ID";
    b.first_line = static_cast<int>(Number(c.Session(), lines));
    b.second_line = static_cast<int>(Number(c.Session(), lines + " desc"));
    return b;
  }
  struct Answer {
    double total, last;
  };
  // The script for the tea (or `item`) before bill `bill` dated March `day`.
  static Answer Before(CostingCompany& c, int bill, int day, int store = 0, bool except = false, int upto_bill = 0,
                       int upto_line = 0, int cur = 1, double rate = 1, int item = 0) {
    auto q = c.Session().Connection().CreateQuery();
    BuildMatCostBeforeBillSql(c.Session(), q->SQL(), item ? item : c.Item(), bill, TDateTime::FromDate(2024, 3, day),
                              TStockKey{}, store, cur, rate, except, upto_bill, upto_line);
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1u);
    return {q->FieldByName("totalamount").AsFloat(), q->FieldByName("lastVal").AsFloat()};
  }
};

TEST_F(CostBeforeBill, TheLinesBeforeABillAndTheLatestCostAmongThem) {
  CostingCompany c({});
  const Bills b = SaveTheMonth(c);
  const double after_day6 = (15 * 5.8 + 100 * 98 + 100 * 99) / 215;
  const struct {
    const char* what;
    int day;
    bool except;
    int upto_bill, upto_line, cur;
    double rate, total, last;
  } cases[] = {
      // 10 - 4 + 2 + 12; the latest day wins over the higher id of Shop's purchase.
      {"the bill's own day", 5, false, 0, 0, 1, 1, 20, 5.8},
      {"in currency 2 at 4", 5, false, 0, 0, 2, 4, 20, 5.8 / 4},
      {"up to its second line: the first counts", 5, false, b.sale, b.second_line, 1, 1, 17, 5.8},
      {"up to its first line: no line of the bill", 5, false, b.sale, b.first_line, 1, 1, 20, 5.8},
      {"a line without its bill counts nothing", 5, false, 0, b.second_line, 1, 1, 20, 5.8},
      // Dated the 10th the bill sees both purchases of 100 and its own stored lines.
      {"moved to a later day", 10, false, 0, 0, 1, 1, 215, after_day6},
      {"moved, its own lines left out", 10, true, 0, 0, 1, 1, 220, after_day6},
  };
  for (const auto& k : cases) {
    const Answer a = Before(c, b.sale, k.day, 0, k.except, k.upto_bill, k.upto_line, k.cur, k.rate);
    EXPECT_DOUBLE_EQ(a.total, k.total) << k.what;
    EXPECT_NEAR(a.last, k.last, 1e-9) << k.what;  // costs are kept to 10 places
  }
  const Answer none = Before(c, b.sale, 5, 0, false, 0, 0, 1, 1, c.Item() + 1000);  // never moved: still one row
  EXPECT_DOUBLE_EQ(none.total, 0);
  EXPECT_DOUBLE_EQ(none.last, 0);
}

// The store counts only where each store keeps its own cost: then Shop holds its 2 at 7 and
// Main the other 18.
TEST_F(CostBeforeBill, TheStoreCountsOnlyWhereEachStoreKeepsItsCost) {
  {
    CostingCompany c({});
    const Bills b = SaveTheMonth(c);
    EXPECT_DOUBLE_EQ(Before(c, b.sale, 5, 2).total, 20);
  }
  CostingCompany c({"SeperateMatCostForStor"});
  const Bills b = SaveTheMonth(c);
  const Answer shop = Before(c, b.sale, 5, 2);
  EXPECT_DOUBLE_EQ(shop.total, 2);
  EXPECT_NEAR(shop.last, 7, 1e-9);
  EXPECT_DOUBLE_EQ(Before(c, b.sale, 5, 1).total, 18);
}

// The stock and cost before a bill on a day ranked by cost: day 1 buys 10 at 5, day 2 sells 4,
// and day 3 is saved as a sale of 5, then a purchase of 100 at 98. The day's walk meets the
// purchase first, whatever the ids; a bill not stored yet takes the day in the order of ids.
// A purchase line carries the average after it: (6 x 5 + 100 x 98) / 106.
TEST_F(CostingOptions, BeforeABillOfADayRankedByCostCountTheLinesItsWalkMeetsFirst) {
  CostingCompany c({"FixCostDurSameDay"});
  const CostingTypes& t = c.Types();
  c.Save(t.purchase, 1, 10, 5, 1);
  c.Save(t.sale, 2, 4, 9, 1);
  const int sale = c.Save(t.sale, 3, 5, 9, 1);
  const int buy = c.Save(t.purchase, 3, 100, 98, 1);
  const double after_buy = (6 * 5 + 100 * 98) / 106.0;
  const struct {
    const char* what;
    int bill;
    double total, last;
  } cases[] = {
      {"a sale after the day's purchase of a higher id", sale, 106, after_buy},
      {"a purchase before the day's sale of a smaller id", buy, 6, 5},
      {"a bill not stored: the smaller ids", buy + 1, 101, after_buy},
  };
  for (const auto& k : cases) {
    auto q = c.Session().Connection().CreateQuery();
    BuildMatCostBeforeBillSql(c.Session(), q->SQL(), c.Item(), k.bill, TDateTime::FromDate(2024, 3, 3), TStockKey{}, 0,
                              1, 1, false, 0, 0);
    q->Open();
    EXPECT_DOUBLE_EQ(q->FieldByName("totalamount").AsFloat(), k.total) << k.what;
    EXPECT_NEAR(q->FieldByName("lastVal").AsFloat(), k.last, 1e-9) << k.what;  // costs are kept to 10 places
  }
}

// An assembled item costs what its parts cost in the store and branch the sale took them from:
// Main buys tea at 4 and Shop at 10 in the main branch, Main at 6 in South, and a kit of 2 kg is
// sold from each. Every price kind that keys its prices as the costs are kept values the parts
// at 8, 20 and 12, each kit once: 40 in all.
TEST_F(CostingOptions, AnAssembledItemCostsItsPartsInTheStoreTheyLeft) {
  CostingCompany c({"SeperateMatCostForStor", "SepeateCostByBr"});
  const CostingTypes& t = c.Types();
  const int kit = c.Assembled("K1", 2);
  c.Save(t.purchase, 1, 10, 4, 1);
  c.Save(t.purchase, 1, 10, 10, 2);
  c.Save(t.purchase, 1, 10, 6, 1, 0, {.branch = 2});
  for (const auto& [store, branch] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{1, 2}})
    c.Save(t.sale, 2, 1, 50, store, 0, {.branch = branch}, kit);
  // The kit's profit at price kind `kind`, per store and branch or (`whole`) in one row.
  const auto profit = [&](int kind, bool whole) {
    auto s = LoggedInSession(c.Db());
    TMatWinsArgs a;
    a.Filters.BillTypes = "(" + std::to_string(t.sale) + ")";
    a.Filters.Items = "(" + std::to_string(kit) + ")";
    a.Filters.From = TDateTime::FromDate(2024, 3, 1);
    a.Filters.To = TDateTime::FromDate(2024, 3, 31);
    a.PriceKind = kind;
    a.By[mwItem] = true;
    a.By[mwStore] = a.By[mwBranch] = !whole;
    auto q = s->Connection().CreateQuery();
    GetMatWinsReport(*q, *s, a, TReportOpen{});
    Rows rows;
    for (; !q->Eof(); q->Next())
      rows.push_back((whole ? "" : "store " + q->FieldByName("storage_id").AsString() + " branch " +
                                       q->FieldByName("bill_brid").AsString() + ": ") +
                     q->FieldByName("OutAmount").AsString() + " for " + q->FieldByName("TotalCost").AsString());
    return rows;
  };
  for (const char* when : {"after the last save", "after a full recalculation"}) {
    EXPECT_EQ(FirstValue(c.Session().Connection(),
                         "select group_concat(concat(Store_From_ID,':',costbuyprice*Amount) order by Bill_Detail_ID) "
                         "from bill_detail where Process_Id<>0"),
              "1:8,2:20,1:12")
        << when;
    // The recorded cost, the actual average, the average, the highest and the last purchase price.
    for (int kind : {13, 16, 6, 8, 4}) {
      EXPECT_EQ(profit(kind, false), (Rows{"store 1 branch 0: 1 for 8", "store 2 branch 0: 1 for 20",
                                           "store 1 branch 2: 1 for 12"}))
          << when << ", kind " << kind;
      EXPECT_EQ(profit(kind, true), (Rows{"3 for 40"})) << when << ", kind " << kind;
    }
    RecalculateAll(c.Db());
  }
}

// ---- the books under each costing option --------------------------------------------------

// One saved bill of one line: March `day`, `qty` kg at `price` from or into `store` (to `to` for a
// move), in key variant 0 or 1 (batch A or B, cost centre East or West, the main branch or
// South, red or blue).
struct Doc {
  DocKind kind;
  int day;
  double qty, price;
  int store, to = 0, variant = 0;
};


CostingKey KeyOfVariant(int variant) {
  CostingKey key;
  key.batch = variant ? "B" : "A";
  key.cc = variant ? 2 : 1;
  key.branch = variant ? 2 : 0;
  key.colour = variant ? 2 : 1;
  return key;
}

// Saves `d`; its id.
int SaveDocument(CostingCompany& c, const Doc& d) {
  return c.Save(c.TypeOf(d.kind), d.day, d.qty, d.price, d.store, d.to, KeyOfVariant(d.variant));
}

// Stores costed apart, each case's documents saved and one of them deleted or saved again with
// another quantity: Main's stock and cost after the change, the cost of the next sale of 5 from
// Main on day 3, and both again after a full recalculation. Main buys 10 at 4 and Shop 10 at 8
// on day 1, and Shop sends its 10 to Main on day 2 (Main then costs 6), which may sell 2 of
// them on day 3; or, where purchase returns move the cost, Main buys 10 at 4 and 10 at 10 (7)
// and sends 5 back on day 2 (6); or Main sells 5 on day 2 before Shop sends it 5 on day 3 and
// it sells 1 more on day 4.
TEST_F(CostingOptions, ADeletedOrSavedAgainBillLeavesItsStoresAtTheirRecalculatedCost) {
  const std::vector<Doc> moved = {{kBuy, 1, 10, 4, 1}, {kBuy, 1, 10, 8, 2}, {kMove, 2, 10, 0, 2, 1}};
  std::vector<Doc> moved_then_sold = moved;
  moved_then_sold.push_back({kSell, 3, 2, 20, 1});
  std::vector<Doc> bought_after = moved;
  bought_after.push_back({kBuy, 3, 10, 12, 1});  // Main at (120 + 120) / 30 = 8
  const std::vector<Doc> returned = {{kBuy, 1, 10, 4, 1}, {kBuy, 1, 10, 10, 1}, {kBuyBack, 2, 5, 10, 1}};
  const std::vector<Doc> sold_before = {
      {kBuy, 1, 10, 4, 1}, {kBuy, 1, 10, 8, 2}, {kSell, 2, 5, 20, 1}, {kMove, 3, 5, 0, 2, 1}, {kSell, 4, 1, 20, 1}};
  const struct {
    const char* what;
    bool returns;
    std::vector<Doc> docs;
    int changed;   // the document deleted or saved again
    double again;  // its new quantity; 0: it is deleted
    double main_qty, main_cost;
    int line;  // a document whose line cost is checked, -1 none
    double line_cost;
  } cases[] = {
      {"the move deleted", false, moved, 2, 0, 10, 4, -1, 0},
      {"the move saved again with 5", false, moved, 2, 5, 15, (40 + 5 * 8) / 15.0, 2, 8},
      {"the move saved again with 5 before a sale", false, moved_then_sold, 2, 5, 13, (40 + 5 * 8) / 15.0, 3,
       (40 + 5 * 8) / 15.0},
      {"the later purchase deleted", false, bought_after, 3, 0, 20, 6, -1, 0},
      {"the return deleted", true, returned, 2, 0, 20, 7, -1, 0},
      {"the return saved again with 8", true, returned, 2, 8, 12, (140 - 8 * 10) / 12.0, 2, 5},
      // Main then holds 8 at 4 when the move brings 5 at 8.
      {"a sale before a move in saved again with 2", false, sold_before, 2, 2, 12, (32 + 40) / 13.0, 4, 72 / 13.0},
  };
  for (const auto& k : cases) {
    std::vector<std::string> options{"SeperateMatCostForStor"};
    if (k.returns) options.push_back("returnbuyeffectcost");
    CostingCompany c(options);
    std::vector<int> ids;
    for (const Doc& d : k.docs) ids.push_back(SaveDocument(c, d));
    const int type = c.TypeOf(k.docs[k.changed].kind);
    if (k.again == 0) c.Delete(type, ids[k.changed]);
    else c.Change(type, ids[k.changed], [&](TBC_bill& b) { b.bill_detailsList().GetItem(0).SetAmount(k.again); });
    Tu_session& s = c.Session();
    const auto expect_main = [&](double qty, const std::string& when) {
      EXPECT_NEAR(Number(s, "select mat_amount from mat_balancing where storage_id=1"), qty, 1e-9) << k.what << when;
      EXPECT_NEAR(LastCost(s, 1), k.main_cost, 1e-9) << k.what << when;
      if (k.line >= 0) {
        EXPECT_NEAR(LineCost(s, ids[k.line]), k.line_cost, 1e-9) << k.what << when;
      }
    };
    expect_main(k.main_qty, ", after the change");
    const int sale = c.Save(c.Types().sale, 3, 5, 20, 1);
    for (const char* when : {", after the sale", ", after a full recalculation"}) {
      EXPECT_NEAR(LineCost(s, sale) * 5, k.main_cost * 5, 1e-8) << k.what << when;
      expect_main(k.main_qty - 5, when);
      RecalculateAll(c.Db());
    }
  }
}

// In the order they are saved, so in the order of their ids. Day 2 comes in the worst order for
// a day ranked by cost: what leaves first, then the moves, then what comes in; day 3 returns a
// purchase just before a sale of the same store and buys after both. The yard gets its stock
// only by a move, and on day 5 a return of goods it never held. Two bills are entered late: a
// return into the yard (day 4, after day 5 was saved) and a purchase of the shop on day 2, which
// changes the cost of what followed it.
const Doc kDocuments[] = {
    {kBuy, 1, 10, 4, 1},          {kBuy, 1, 10, 6, 1, 0, 1},     {kBuy, 1, 10, 10, 2},
    {kSell, 2, 5, 20, 1},         {kMove, 2, 3, 0, 1, 2},        {kMove, 2, 4, 0, 1, 3, 1},
    {kBuy, 2, 10, 10, 1},         {kBuy, 2, 6, 8, 2, 0, 1},      {kSellBack, 3, 2, 20, 2},
    {kSell, 3, 6, 20, 2},         {kMove, 3, 2, 0, 2, 1, 1},     {kBuyBack, 3, 2, 5, 1, 0, 1},
    {kSell, 3, 3, 20, 1, 0, 1},   {kBuy, 3, 3, 9, 1, 0, 1},      {kSellBack, 5, 1, 20, 3},
    {kSell, 5, 4, 20, 1},         {kSellBack, 4, 1, 20, 3, 0, 1}, {kBuy, 2, 4, 7, 2},
};

// The options of one run, and what they separate.
struct OptionSet {
  const char* name;
  std::vector<std::string> options;
  bool continuous = false;  // bills post their cost of sales and stock (continuous inventory)
  // The tea is costed in a currency of its own, whose rate history begins after the bills' days.
  bool item_currency = false;
  bool Has(const std::string& o) const { return std::find(options.begin(), options.end(), o) != options.end(); }
  bool stores() const { return Has("SeperateMatCostForStor"); }
  bool batches() const { return Has("SepeateCostBySn"); }
  bool centres() const { return Has("SepeateCostByCC"); }
  bool branches() const { return Has("SepeateCostByBr"); }
  bool colours() const { return Has("sepeatecostByspecifications"); }
};

void PrintTo(const OptionSet& o, std::ostream* os) { *os << o.name; }

// The tea costed in a currency of its own, saved through the currency and item cards at 2 to the
// base currency. Its rate history (which no card of the program writes) holds 3 for the first
// three days of the bills and 4 from 2025 up to today: the lines of those days convert at 3, the
// others at the current rate, never at today's.
void CostInACurrencyOfItsOwn(CostingCompany& c) {
  Tu_session& s = c.Session();
  const int id = SaveCurrency(s, "EUR", "Euro", 2);
  const std::string cur = std::to_string(id);
  RawSql(c.Db()).Exec("insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values (" + cur +
                      ",'2024-03-01','2024-03-03',3), (" + cur + ",'2025-01-01',null,4)");
  EditItem(s, c.Item(), [id](TDC_material& m) { m.Cur_Id = id; });
}

// A stock key as the options separate it: store, batch, cost centre, branch, colour.
using KeyTuple = std::tuple<int, std::string, int, int, int>;

class CostingBooks : public ::testing::TestWithParam<OptionSet> {
 protected:
  static void SetUpTestSuite() {
    RegisterReportSessionParts();
    RegisterStockReports();
    RegisterDocumentParts();
  }

  KeyTuple KeyOf(int store, const std::string& batch, int cc, int branch, int colour) const {
    const OptionSet& o = GetParam();
    return {o.stores() ? store : 0, o.batches() ? batch : "", o.centres() ? cc : 0, o.branches() ? branch : 0,
            o.colours() ? colour : 0};
  }

  // Every stored line cost and continuous-inventory price, and every balance row's last cost.
  static std::map<std::string, double> Costs(Tu_session& s) {
    std::map<std::string, double> out;
    auto q = s.Connection().CreateQuery();
    q->SQL().Add("select concat('line ',Bill_Detail_ID,' cost') as k,costbuyprice as v from bill_detail union all "
                 "select concat('line ',Bill_Detail_ID,' continuous'),continuousinv_price from bill_detail union all "
                 "select concat('last cost of store ',storage_id,' ',ifnull(matbal_sn,''),' cc ',mat_cc,' br ',"
                 "mat_brid,' colour ',mat_colorid),mat_lastcost from mat_balancing");
    q->Open();
    for (; !q->Eof(); q->Next()) out[q->FieldByName("k").AsString()] = q->FieldByName("v").AsFloat();
    return out;
  }

  // The valuation at the recorded cost by item and the separated keys; with `single` one row.
  std::vector<std::pair<KeyTuple, std::pair<double, double>>> Valued(Tu_session& s, bool single) {
    const OptionSet& o = GetParam();
    TStockValuationArgs a;
    a.To = TDateTime::FromDate(2024, 3, 31);
    a.BillTypes = kAllBillTypes;
    a.PriceKind = 13;
    a.SingleResult = single;
    a.By[svItem] = true;
    a.By[svStore] = o.stores();
    a.By[svSerial] = o.batches();
    a.By[svCostCentre] = o.centres();
    a.By[svBranch] = o.branches();
    a.By[svColor] = o.colours();
    auto q = s.Connection().CreateQuery();
    GetLastPerMatReport(*q, s, a, TReportOpen{});
    std::vector<std::pair<KeyTuple, std::pair<double, double>>> rows;
    const auto id = [&](bool used, const char* name) { return used ? q->FieldByName(name).AsInteger() : 0; };
    for (; !q->Eof(); q->Next())
      rows.push_back({single ? KeyTuple{}
                             : KeyOf(id(o.stores(), "storage_id"), o.batches() ? q->FieldByName("m_sn").AsString() : "",
                                     id(o.centres(), "cc_id"), id(o.branches(), "bill_brid"),
                                     id(o.colours(), "bd_colorid")),
                      {q->FieldByName("St_TotAmount").AsFloat(), q->FieldByName("Mat_Amount").AsFloat()}});
    return rows;
  }

  // Each key valued at its balance times its own last cost; the keys add up to the whole.
  void ExpectValuationAtKeyCosts(Tu_session& s, const std::string& step) {
    std::map<KeyTuple, std::pair<double, double>> want;
    auto q = s.Connection().CreateQuery();
    q->SQL().Add("select storage_id,matbal_sn,mat_cc,mat_brid,mat_colorid,mat_amount,mat_lastcost from mat_balancing");
    q->Open();
    for (; !q->Eof(); q->Next()) {
      auto& w = want[KeyOf(q->FieldByName("storage_id").AsInteger(), q->FieldByName("matbal_sn").AsString(),
                           q->FieldByName("mat_cc").AsInteger(), q->FieldByName("mat_brid").AsInteger(),
                           q->FieldByName("mat_colorid").AsInteger())];
      w.first += q->FieldByName("mat_amount").AsFloat();
      w.second += q->FieldByName("mat_amount").AsFloat() * q->FieldByName("mat_lastcost").AsFloat();
    }
    double qty = 0, value = 0;
    for (const auto& [key, got] : Valued(s, false)) {
      const auto& [store, batch, cc, branch, colour] = key;
      const std::string name = "store " + std::to_string(store) + " batch " + batch + " cc " + std::to_string(cc) +
                               " branch " + std::to_string(branch) + " colour " + std::to_string(colour);
      EXPECT_NEAR(got.first, want[key].first, 1e-6) << step << ": quantity of " << name;
      EXPECT_NEAR(got.second, want[key].second, 1e-4) << step << ": value of " << name;
      want.erase(key);
      qty += got.first, value += got.second;
    }
    for (const auto& [key, left] : want) EXPECT_NEAR(left.first, 0, 1e-6) << step << ": a key the valuation lacks";
    const auto whole = Valued(s, true);
    ASSERT_EQ(whole.size(), 1u) << step;
    EXPECT_NEAR(whole[0].second.first, qty, 1e-6) << step << ": the keys' quantities add up";
    EXPECT_NEAR(whole[0].second.second, value, 1e-4) << step << ": the keys' values add up";
  }

  // The checks after every change: each key valued at its own cost, the profit at the line
  // costs, the stock account at the booked costs, and every line cost and last cost as a full
  // recalculation leaves it.
  void ExpectTheBooksOfAFullRecalculation(CostingCompany& c, std::map<int, double>& booked, const std::string& step);

  // The item profit's cost of sales at the recorded cost: the stored costs of the sales less
  // those of their returns.
  void ExpectProfitCostIsTheLineCosts(CostingCompany& c, Tu_session& s, const std::string& step) {
    const CostingTypes& t = c.Types();
    const std::string types = "(" + std::to_string(t.sale) + "," + std::to_string(t.saleReturn) + ")";
    TMatWinsArgs a;
    a.Filters.BillTypes = types;
    a.Filters.From = TDateTime::FromDate(2024, 3, 1);
    a.Filters.To = TDateTime::FromDate(2024, 3, 31);
    a.PriceKind = kRecordedCostKind;
    a.By[mwItem] = true;
    auto q = s.Connection().CreateQuery();
    GetMatWinsReport(*q, s, a, TReportOpen{});
    double cost = 0;
    for (; !q->Eof(); q->Next()) cost += q->FieldByName("TotalCost").AsFloat();
    const double lines = s.Connection()
                             .RunSelect("select ifnull(sum(if(Store_From_ID<>0,1,-1)*costbuyprice*(Amount+Mat_Gift)/"
                                        "Ut_Equal),0) from bill_detail inner join bill using (Bill_ID) inner join "
                                        "units on (units.Ut_Id=bill_detail.Unit_ID) where Bill_Type_ID in " + types,
                                        Variant(0.0))
                             .ToFloat(0);
    EXPECT_NEAR(cost, lines, 1e-4) << step;
  }
};

// What the continuous-inventory lines' stock value changed since their vouchers booked it
// (`booked`, per line, as first seen: call it after every save), and how many lines there are.
double ChangedSinceBooked(Tu_session& s, std::map<int, double>& booked, int& lines) {
  auto q = s.Connection().CreateQuery();
  q->SQL().Add("select Bill_Detail_ID,continuousinv_price,if(Store_To_ID<>0,1,-1)*(Amount+Mat_Gift)/Ut_Equal as q "
               "from bill_detail inner join bill using (Bill_ID) inner join bill_type on (BType_ID=Bill_Type_ID) "
               "inner join units on (units.Ut_Id=bill_detail.Unit_ID) where BType_continuousinv='Y'");
  q->Open();
  double changed = 0;
  for (lines = 0; !q->Eof(); q->Next(), ++lines) {
    const double price = q->FieldByName("continuousinv_price").AsFloat();
    const double was = booked.try_emplace(q->FieldByName("Bill_Detail_ID").AsInteger(), price).first->second;
    changed += q->FieldByName("q").AsFloat() * (price - was);
  }
  return changed;
}

  // With continuous inventory the stock account holds the stock at the cost each bill booked when
  // it was saved: the valuation at the recorded cost, less what a later recalculation changed in
  // the cost of lines whose vouchers keep their booked cost (`booked`, per line, as first saved).
  // Each voucher line rounds its cost to the currency's two decimals.
  static void ExpectStockAccountAtBookedCost(Tu_session& s, std::map<int, double>& booked, const std::string& step) {
    int lines = 0;
    const double changed = ChangedSinceBooked(s, booked, lines);
    const double account = s.Connection()
                               .RunSelect("select ifnull(sum(MM_Val),0) from acc_moneymoves where MM_Acc_Id=63",
                                          Variant(0.0))
                               .ToFloat(0);
    TStockValuationArgs a;
    a.To = TDateTime::FromDate(2024, 3, 31);
    a.BillTypes = kAllBillTypes;
    a.PriceKind = 13;
    a.SingleResult = true;
    auto v = s.Connection().CreateQuery();
    GetLastPerMatReport(*v, s, a, TReportOpen{});
    EXPECT_NEAR(account, v->FieldByName("Mat_Amount").AsFloat() - changed, 0.005 * lines + 1e-9) << step;
  }

void CostingBooks::ExpectTheBooksOfAFullRecalculation(CostingCompany& c, std::map<int, double>& booked,
                                                      const std::string& step) {
  auto s = LoggedInSession(c.Db());
  ExpectValuationAtKeyCosts(*s, step);
  ExpectProfitCostIsTheLineCosts(c, *s, step);
  if (GetParam().continuous) ExpectStockAccountAtBookedCost(*s, booked, step);
  const std::map<std::string, double> saved = Costs(*s);
  TBC_bill::RecalcMatCost(*s, TDateTime(), TDateTime(), IntArray{}, 0, {}, {}, {}, false);
  for (const auto& [what, full] : Costs(*s)) {
    const auto it = saved.find(what);
    EXPECT_TRUE(it != saved.end()) << step << ": " << what;
    if (it != saved.end()) {
      EXPECT_NEAR(it->second, full, 1e-6) << step << ": " << what;
    }
  }
}

TEST_P(CostingBooks, EverySaveLeavesTheCostsOfAFullRecalculation) {
  const OptionSet& o = GetParam();
  CostingCompany c(o.options, o.continuous);
  if (o.item_currency) CostInACurrencyOfItsOwn(c);
  std::map<int, double> booked;
  int n = 0;
  for (const Doc& d : kDocuments) {
    SaveDocument(c, d);
    ExpectTheBooksOfAFullRecalculation(c, booked, std::string(o.name) + ", after bill " + std::to_string(++n));
  }
}

// A change of a document of kDocuments, by its place there: deleted, or saved again with what
// is given changed (a quantity, a price, the store it leaves or enters, the store a move
// enters, the day, the key variant).
struct DocChange {
  const char* what;
  int doc;
  bool deleted = false;
  double qty = 0, price = 0;
  int store = 0, to = 0, day = 0, variant = -1;
};

// One after the other, each of an earlier bill than documents after it. No key's stock goes
// below 0 on any day, in either order of a day: a sale beyond the stock that a later purchase
// covers would leave a value that no cost can account for.
const DocChange kChanges[] = {
    {"a purchase at another price", 0, false, 0, 5},
    {"a sale of more", 3, false, 6},
    {"a purchase return of more", 11, false, 3},
    {"a sale return of less", 8, false, 1},
    {"a move of more", 4, false, 4},
    {"a purchase into another store", 2, false, 0, 0, 3},
    {"a move into another store", 10, false, 0, 0, 0, 3},
    {"a purchase in the other batch, centre, branch and colour", 13, false, 0, 0, 0, 0, 0, 0},
    {"a purchase moved to a later day", 6, false, 0, 0, 0, 0, 4},
    {"a purchase moved to an earlier day", 17, false, 0, 0, 0, 0, 1},
    {"a sale from another store", 12, false, 0, 0, 2},
    {"a move moved after every other bill", 10, false, 0, 0, 0, 0, 6},
    {"the last bill, a move, deleted", 10, true},
    {"a purchase deleted", 2, true},
    {"a sale deleted", 15, true},
    {"the move that stocked the yard deleted", 5, true},
    {"a purchase return deleted", 11, true},
    {"a sale return deleted", 16, true},
};

void Apply(CostingCompany& c, const DocChange& k, int id) {
  const Doc& d = kDocuments[k.doc];
  if (k.deleted) return c.Delete(c.TypeOf(d.kind), id);
  c.Change(c.TypeOf(d.kind), id, [&](TBC_bill& b) {
    TDc_bill_detail& line = b.bill_detailsList().GetItem(0);
    if (k.qty) line.SetAmount(k.qty);
    if (k.price) line.SetPrice(k.price);
    if (k.store) b.SetStorId(k.store);
    if (k.to) b.SetToStorId(k.to);
    if (k.day) b.SetMovement_Date(TDateTime::FromDate(2024, 3, k.day));
    if (k.variant >= 0) CostingCompany::SetKey(b, KeyOfVariant(k.variant));
  });
}

TEST_P(CostingBooks, EveryDeleteAndSaveAgainLeavesTheCostsOfAFullRecalculation) {
  const OptionSet& o = GetParam();
  CostingCompany c(o.options, o.continuous);
  if (o.item_currency) CostInACurrencyOfItsOwn(c);
  std::vector<int> ids;
  std::map<int, double> booked;
  for (const Doc& d : kDocuments) {
    ids.push_back(SaveDocument(c, d));
    int lines = 0;
    ChangedSinceBooked(c.Session(), booked, lines);
  }
  ExpectTheBooksOfAFullRecalculation(c, booked, std::string(o.name) + ", saved");
  for (const DocChange& k : kChanges) {
    // A bill saved again books its lines anew.
    auto lines = c.Session().Connection().CreateQuery();
    lines->SQL().Add("select Bill_Detail_ID from bill_detail where Bill_ID=" + std::to_string(ids[k.doc]));
    lines->Open();
    for (; !lines->Eof(); lines->Next()) booked.erase(lines->Fields(0).AsInteger());
    Apply(c, k, ids[k.doc]);
    ExpectTheBooksOfAFullRecalculation(c, booked, std::string(o.name) + ", " + k.what);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CostingBooks,
    ::testing::Values(OptionSet{"none", {}}, OptionSet{"stores", {"SeperateMatCostForStor"}},
                      OptionSet{"batches", {"SepeateCostBySn"}}, OptionSet{"centres", {"SepeateCostByCC"}},
                      OptionSet{"branches", {"SepeateCostByBr"}},
                      OptionSet{"colours", {"sepeatecostByspecifications", "EnabelMultiItemSpecification"}},
                      OptionSet{"sameday", {"FixCostDurSameDay"}}, OptionSet{"returns", {"returnbuyeffectcost"}},
                      OptionSet{"sameday_returns_continuous",
                                {"FixCostDurSameDay", "returnbuyeffectcost", "matchCostwithconinv"}, true},
                      OptionSet{"stores_sameday_branches",
                                {"SeperateMatCostForStor", "FixCostDurSameDay", "SepeateCostByBr"}},
                      OptionSet{"stores_returns_continuous",
                                {"SeperateMatCostForStor", "returnbuyeffectcost", "matchCostwithconinv"}, true},
                      OptionSet{"batches_centres_sameday",
                                {"SepeateCostBySn", "SepeateCostByCC", "FixCostDurSameDay"}},
                      OptionSet{"item_currency_stores", {"UseMatCurForCost", "SeperateMatCostForStor"}, false, true}),
    [](const ::testing::TestParamInfo<OptionSet>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quenda::test
