// The order of one day's bills, with and without ranking them by their effect on the cost: tea
// is bought into the depot and the shop on the first day; on the second the shop takes a sale
// return, sells more than it holds, is filled from the depot and buys, saved in that (worst)
// order. Each store keeps its own cost. Pens carry serial numbers and are sold on the third day
// from both stores without any in stock. Rice and flour are moved between the two stores, one
// each way, with a purchase of the sending store entered after the move.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/tests/stock_documents.h"
#include "session/base/options.h"

namespace quenda {
namespace {

// Stores and item classes have no card.
const char* kSameDayCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Goods',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Depot',0,0,uuid()), (2,'Shop',0,0,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Bill numbers of the tea bills.
enum TeaBill { kDepotBuy = 1, kShopBuy, kReturn, kSale, kTransfer, kBuy };

// An item moved from one store to the other, and the first of its bill numbers.
struct TransferCase {
  int item;
  const char* name;
  int from, to, tid;
};
const TransferCase kTransfers[] = {{3, "Rice", 1, 2, 11}, {4, "Flour", 2, 1, 21}};

// Bill numbers of a moved item, from its case's first number on.
enum MovedBill { kFirstBuy, kMove, kReceiverBuy, kReceiverSale, kLateBuy };

// Items 1 tea, 2 pen, 3 rice, 4 flour; bill types 1 purchase, 2 sale, 3 sale return, 4 transfer.
// The bills keep their numbers, in the order of their ids. On the first day the sending store
// of a moved item buys 10 at 4 and the receiving store 5 at 9; 5 are moved on the third day and
// the receiving store sells 4 on the fourth. The sender's purchase of 10 at 8 on the second day
// is saved last, so the move and the sale are saved at costs that are out of date.
void SaveSameDay(Tu_session& s) {
  const int tea = test::SaveItem(s, "T1", "Tea", 1, {{.name = "kg"}});
  const int pen = test::SaveItem(s, "P1", "Pen", 1, {{.name = "pc"}}, [](TDC_material& m) { m.material_hassn = true; });
  if (tea != 1 || pen != 2) throw std::runtime_error("item ids");
  test::ReportDocuments docs(s);
  const int purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& t) { t.effect_avg = true; });
  const int sale = test::StockBillType(docs, "Sale", -1);
  const int back = test::StockBillType(docs, "Sale return", 1, [](TDC_bill_type& t) { t.WorkasResturn = true; });
  const int transfer = test::StockBillType(docs, "Transfer", 0);
  const int kg = test::UnitOf(s, tea, 1), pc = test::UnitOf(s, pen, 1);
  const auto save = [&](int type, int tid, int day, test::LookupLine line, int store, int to = 0) {
    auto b = docs.Bill(type, TDateTime::FromDate(2024, 3, day), {line}, store, to);
    test::SaveNumbered(*b, tid);
  };
  save(purchase, kDepotBuy, 1, {tea, kg, 10, 4}, 1);
  save(purchase, kShopBuy, 1, {tea, kg, 5, 6}, 2);
  save(back, kReturn, 2, {tea, kg, 1, 12}, 2);
  save(sale, kSale, 2, {tea, kg, 22, 12}, 2);
  save(transfer, kTransfer, 2, {tea, kg, 5, 0}, 1, 2);
  save(purchase, kBuy, 2, {tea, kg, 10, 9}, 2);
  save(sale, 7, 3, {.item = pen, .unit = pc, .amount = 1, .price = 3, .sn = "B"}, 1);
  save(sale, 8, 3, {.item = pen, .unit = pc, .amount = 1, .price = 3, .sn = "A"}, 2);
  for (const TransferCase& c : kTransfers) {
    const int item = test::SaveItem(s, std::string("R") + c.name, c.name, 1, {{.name = "kg"}});
    if (item != c.item) throw std::runtime_error("item ids");
    const int u = test::UnitOf(s, item, 1);
    save(purchase, c.tid + kFirstBuy, 1, {item, u, 10, 4}, c.from);
    save(purchase, c.tid + kReceiverBuy, 1, {item, u, 5, 9}, c.to);
    save(transfer, c.tid + kMove, 3, {item, u, 5, 0}, c.from, c.to);
    save(sale, c.tid + kReceiverSale, 4, {item, u, 4, 20}, c.to);
    save(purchase, c.tid + kLateBuy, 2, {item, u, 10, 8}, c.from);
  }
}

using Rows = std::vector<std::string>;

class SameDayCost : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kSameDayCompany);
    SaveOptions(false, {});
    SaveSameDay(*test::LoggedInSession(db_));
  }
  // The company's costing options as the option form saves them: each store costed apart, the
  // day ranked by cost with `fixSameDay`, and the keys named in `keys` ("SepeateCostBySn",
  // "SepeateCostByBr") besides.
  static void SaveOptions(bool fixSameDay, const std::vector<std::string>& keys) {
    auto s = test::ReportSession(db_);
    s->Options().SaveOption("SeperateMatCostForStor", "1");
    s->Options().SaveOption("FixCostDurSameDay", fixSameDay ? "1" : "0");
    for (const char* key : {"SepeateCostBySn", "SepeateCostByBr"})
      s->Options().SaveOption(key, std::find(keys.begin(), keys.end(), key) != keys.end() ? "1" : "0");
  }
  // A workstation that logs in after those options were saved: a session of its own (options,
  // cost look-up answers).
  Tu_session& Fresh(bool fixSameDay, const std::vector<std::string>& keys = {}) {
    SaveOptions(fixSameDay, keys);
    session_ = test::LoggedInSession(db_);
    return *session_;
  }
  double LineCost(int tid) {
    return std::stod(test::FirstValue(session_->Connection(),
                                      "select costBuyprice from bill_detail inner join bill using (Bill_ID) "
                                      "where bill_tid=" + std::to_string(tid)));
  }
  // Over March 2024: a logged-in session's form opens on the accounting year of today.
  Rows Negatives(std::map<std::string, Variant> controls) {
    controls.emplace("DFrom", TDateTime::FromDate(2024, 3, 1));
    controls.emplace("DTo", TDateTime::FromDate(2024, 3, 31));
    return test::RowTexts(test::RunReport(*session_, kNegativeOutputReportId, controls),
                          {"Material_name", "M_sn", "Storage_Name", "BType_Name", "MatBal"});
  }
};

// Shop before the second day: 5 at 6, the depot 10 at 4. Ranked, the purchase (10 at 9) makes
// 15 at 8, the transfer brings 5 at the depot's 4 (20 at 7), and the sale and the return take 7.
// In id order the return and the sale take 6 and leave -11, so the transfer and then the
// purchase set the cost anew (4, then 9). Either way the transfer line keeps the depot's 4.
TEST_F(SameDayCost, RecalculatedCostsFollowTheDayOrder) {
  const struct {
    bool fix;
    double ret, sale, transfer, buy;
  } cases[] = {{true, 7, 7, 4, 8}, {false, 6, 6, 4, 9}};
  for (const auto& c : cases) {
    Tu_session& s = Fresh(c.fix);
    TBC_bill::RecalcMatCost(s, TDateTime(), TDateTime(), IntArray{1}, 0, {}, {}, {}, false);
    EXPECT_DOUBLE_EQ(LineCost(kDepotBuy), 4) << c.fix;
    EXPECT_DOUBLE_EQ(LineCost(kShopBuy), 6) << c.fix;
    EXPECT_DOUBLE_EQ(LineCost(kReturn), c.ret) << c.fix;
    EXPECT_DOUBLE_EQ(LineCost(kSale), c.sale) << c.fix;
    EXPECT_DOUBLE_EQ(LineCost(kTransfer), c.transfer) << c.fix;
    EXPECT_DOUBLE_EQ(LineCost(kBuy), c.buy) << c.fix;
  }
}

// Recalculated from the late purchase's day, as its save asks, whichever store has the lower
// id: every run costs the move at the sender's 20 at 6, and the receiver takes it in at that
// cost into its own 5 at 9 (10 at 7.5) and sells at 7.5, whatever the run before it wrote.
TEST_F(SameDayCost, RepeatedRecalculationsCostAMoveAtTheSendersAverage) {
  Tu_session& s = Fresh(false);
  const std::map<MovedBill, double> want = {
      {kFirstBuy, 4}, {kReceiverBuy, 9}, {kLateBuy, 6}, {kMove, 6}, {kReceiverSale, 7.5}};
  for (int run = 1; run <= 3; ++run) {
    TBC_bill::RecalcMatCost(s, TDateTime::FromDate(2024, 3, 2), TDateTime(), IntArray{3, 4}, 0, {}, {}, {}, false);
    for (const TransferCase& c : kTransfers)
      for (const auto& [bill, cost] : want)
        EXPECT_DOUBLE_EQ(LineCost(c.tid + bill), cost) << c.name << " run " << run << " bill " << c.tid + bill;
  }
}

// Ranked, the shop has 20 when the return and the sale come, in id order: only the sale goes
// below zero. In id order the sale leaves -16 and neither the transfer nor the purchase brings
// the shop back to zero.
TEST_F(SameDayCost, NegativeOutputFollowsTheDayOrder) {
  const struct {
    bool fix;
    Rows want;
  } cases[] = {
      {true, {"Material_name=Tea M_sn=- Storage_Name=Shop BType_Name=Sale:4 MatBal=-1"}},
      {false,
       {"Material_name=Tea M_sn=- Storage_Name=Shop BType_Name=Sale:4 MatBal=-16",
        "Material_name=Tea M_sn=- Storage_Name=Shop BType_Name=Transfer:5 MatBal=-11",
        "Material_name=Tea M_sn=- Storage_Name=Shop BType_Name=Purchase:6 MatBal=-1"}},
  };
  for (const auto& c : cases) {
    Fresh(c.fix);
    EXPECT_EQ(Negatives({{"F_Material", 1}}), c.want) << c.fix;
  }
}

// Each serial number has its own balance, listed by serial number before store.
TEST_F(SameDayCost, NegativeOutputListsByItemKeysStoreAndDate) {
  Fresh(false, {"SepeateCostBySn"});
  EXPECT_EQ(Negatives({{"F_Material", 2}}),
            (Rows{"Material_name=Pen M_sn=A Storage_Name=Shop BType_Name=Sale:8 MatBal=-1",
                  "Material_name=Pen M_sn=B Storage_Name=Depot BType_Name=Sale:7 MatBal=-1"}));
}

// Kept per branch, the balances are keyed by the bill's branch (all of these are the main
// branch's): the same single shortfall as without the key.
TEST_F(SameDayCost, NegativeOutputByBranch) {
  Fresh(true, {"SepeateCostByBr"});
  EXPECT_EQ(Negatives({{"F_Material", 1}}),
            (Rows{"Material_name=Tea M_sn=- Storage_Name=Shop BType_Name=Sale:4 MatBal=-1"}));
}

}  // namespace
}  // namespace quenda
