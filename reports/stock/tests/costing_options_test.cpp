// The company options that key or order the moving-average cost, set on the company as an
// installation sets them, on bills saved through the bill object: the costs a save leaves are
// those of a full recalculation, and the stock valuation values each key at its own cost.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "core/db/connection.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/stock/tests/costing_company.h"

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
  // The valuation at the recorded cost up to the end of March: per item (groups "0"), or per item
  // and store ("0,2").
  static Rows Valuation(const std::string& db, const std::string& groups) {
    auto s = CompanySession(db);
    const boost::json::object res = RunReport(*s, kStockValuationReportId,
                                              {{"DFrom", TDateTime::FromDate(2024, 1, 1)},
                                               {"DTo", TDateTime::FromDate(2024, 3, 31)},
                                               {"Frm_Bills", "1,2,3,4,5"},
                                               {"Frm_PrType1", 13},
                                               {"ch_GroupBy", groups}});
    if (groups == "0") return RowTexts(res, {"St_TotAmount", "Mat_Amount"});
    return RowTexts(res, {"storage_name", "St_TotAmount", "Mat_Amount"});
  }
  static void RecalculateAll(const std::string& db) {
    auto s = CompanySession(db);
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
// day 3 Shop sells 3 at that 8. Main holds 5 at 4 (20), Shop 12 at 8 (96): 17 worth 116, none of
// it counted twice.
TEST_F(CostingOptions, EachStoreIsValuedAtItsOwnCost) {
  CostingCompany c({"SeperateMatCostForStor"});
  const CostingTypes& t = c.Types();
  c.Save(t.purchase, 1, 10, 4, 1);
  c.Save(t.purchase, 1, 10, 10, 2);
  const int move = c.Save(t.transfer, 2, 5, 0, 1, 2);
  const int sale = c.Save(t.sale, 3, 3, 20, 2);
  for (const char* when : {"after the last save", "after a full recalculation"}) {
    EXPECT_DOUBLE_EQ(LineCost(c.Session(), move), 4) << when;
    EXPECT_DOUBLE_EQ(LineCost(c.Session(), sale), 8) << when;
    EXPECT_DOUBLE_EQ(LastCost(c.Session(), 1), 4) << when;
    EXPECT_DOUBLE_EQ(LastCost(c.Session(), 2), 8) << when;
    EXPECT_EQ(Valuation(c.Db(), "0,2"), (Rows{"storage_name=Main St_TotAmount=5 Mat_Amount=20",
                                              "storage_name=Shop St_TotAmount=12 Mat_Amount=96"}))
        << when;
    EXPECT_EQ(Valuation(c.Db(), "0"), (Rows{"St_TotAmount=17 Mat_Amount=116"})) << when;
    RecalculateAll(c.Db());
  }
}

}  // namespace
}  // namespace quenda::test
