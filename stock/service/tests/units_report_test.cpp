// The unit choices and the instalment and paper-note tables of a bill printout.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/comma_text.h"
#include "core/json/rep_records.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

using Choices = std::vector<std::pair<std::string, int>>;

class UnitsListTest : public StockDbTest {
 protected:
  void SetUp() override {
    StockDbTest::SetUp();
    Exec("delete from units; insert into units (Ut_Mat_ID, UT_order) values (1,1),(1,2),(2,3);"
         "delete from mat_sections; insert into mat_sections (Mat_SecId, sec_name) values (5,'Box'),(3,'Roll')");
  }
  Choices Units(bool variable, bool first, int caption, bool sell, bool buy, bool all) {
    TStringList list;
    list.Add("stale", 7);
    Stor().GetUnitsList(list, variable, first, caption, sell, buy, all);
    Choices out;
    for (size_t i = 0; i < list.Count(); ++i) out.emplace_back(list.Strings(i), static_cast<int>(list.Objects(i)));
    return out;
  }
  std::string Nth(int n) { return Stor().Term(501) + " " + std::to_string(n); }
};

TEST_F(UnitsListTest, EntriesInOrderUpToTheHighestUnitOrder) {
  Opt().MatSecAsVariableut = true;
  EXPECT_EQ(Units(true, true, 0, true, true, true),
            (Choices{{Stor().Term(2069), 60000}, {Stor().Term(3677), 1}, {Stor().Term(4802), 50000},
                     {Stor().Term(4803), 55000}, {Nth(1), 1}, {Nth(2), 2}, {Nth(3), 3}, {"Roll", 1000001},
                     {"Box", 1000002}}));
  EXPECT_EQ(Units(false, false, 88, false, false, false), (Choices{{Stor().Term(88), 1}, {Nth(2), 2}, {Nth(3), 3}}));
  Opt().MatSecAsVariableut = false;
  EXPECT_EQ(Units(true, false, 0, false, false, false), (Choices{{Stor().Term(3677), 1}, {Nth(2), 2}, {Nth(3), 3}}));
  Exec("delete from units");
  EXPECT_EQ(Units(false, true, 0, false, false, false), (Choices{{Stor().Term(3677), 1}}));
}

class BillReportTablesTest : public StockDbTest {
 protected:
  void SetUp() override {
    StockDbTest::SetUp();
    Opt().Format_price_thousand = "#,###,##0.##";  // as a company with thousands separators loads it
    Exec("delete from installment; delete from installment_details; delete from paper_note;"
         "insert into installment (Ins_id, Ins_Orgin, Ins_OrginId) values (1,3,7),(2,3,8),(3,1,7);"
         "insert into installment_details (Ind_Ins_Id, Ind_Value, Ind_date) values "
         "(1,1234.5,'2026-01-15'),(2,99,'2026-01-01'),(3,55,'2026-01-01'),(1,10,'2026-02-15');"
         "insert into paper_note (pn_id, pn_orgin, pn_orginid, pn_number, pn_MaturityDate, pn_value) values "
         "(1,2,7,'A-1',  '2026-03-01', 2500),(2,1,7,'X','2026-03-01',1),(3,2,7,'A-2','2026-04-01',0.25)");
  }
  // The table filled as the printout fills it, with a stale row left from an earlier bill.
  static T2DStringArray Filled(TReportTable& t) {
    t.TableArray.push_back({"stale"});
    t.ExecProc(t);
    return t.TableArray;
  }
};

TEST_F(BillReportTablesTest, InstalmentsOfTheBillUnderTwoHeaderRows) {
  TReportTables tables;
  Stor().AddBillINstallmentToReport(tables, 7, 2, 3.5);
  ASSERT_EQ(tables.size(), 1u);
  TReportTable& t = tables[0];
  EXPECT_EQ(t.TableCaption, Stor().Term(4727));
  ASSERT_EQ(t.Params.size(), 3u);
  EXPECT_EQ(t.Params[0].ToInt64(), 7);
  EXPECT_EQ(t.Params[1].ToInt64(), 2);
  EXPECT_EQ(t.Params[2].AsString(), Variant(3.5).AsString());
  // The statement orders by instalment only; the lines of one instalment come in any order.
  T2DStringArray got = Filled(t);
  ASSERT_EQ(got.size(), 4u);
  std::sort(got.begin() + 2, got.end());
  EXPECT_EQ(got, (T2DStringArray{{Stor().Term(3037), Stor().Term(7547)},
                                 {"Ind_Value", "Ind_date"},
                                 {"1,234.5", "15/01/2026"},
                                 {"10", "15/02/2026"}}));
}

TEST_F(BillReportTablesTest, PaperNotesOfTheBill) {
  TReportTables tables;
  Stor().AddBillPaperNoteToReport(tables, 7, 1, 1);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].TableCaption, Stor().Term(9343));
  EXPECT_EQ(Filled(tables[0]),
            (T2DStringArray{{Stor().Term(2593), Stor().Term(3037), Stor().Term(7547)},
                            {"pn_number", "pn_value", "pn_MaturityDate"},
                            {"A-1", "2,500", "01/03/2026"},
                            {"A-2", "0.25", "01/04/2026"}}));
}

TEST_F(BillReportTablesTest, NoBillLeavesTheTableAndABillWithoutRowsKeepsItsHeaders) {
  T2DStringArray table{{"h1"}, {"h2"}, {"old"}};
  Stor().FillInstallmentToRep(table, {0, 1, 1});
  EXPECT_EQ(table.size(), 3u);
  Stor().FillPaperNoteToRep(table, {});
  EXPECT_EQ(table.size(), 3u);
  Stor().FillInstallmentToRep(table, {9, 1, 1});
  EXPECT_EQ(table, (T2DStringArray{{"h1"}, {"h2"}}));
}

}  // namespace
}  // namespace quenda::test
