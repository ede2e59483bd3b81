// Importing what is still open of a bill of last year's company database: the same copy on a
// second import, nothing for a bill delivered in full or without a last-year database.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bills/model/bill_origins.h"
#include "bills/rules/ref_report.h"
#include "bills/rules/tests/rules_fixture.h"
#include "helpers/company/tests/year_files.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

class LastYearTest : public RulesDbTest {
 protected:
  void SetUp() override {
    RulesDbTest::SetUp();
    RegisterRefReportEngine();
    last_db = CompanySchemaDatabase("lastyear");
    RawSql(last_db).Exec(kBillRows);
    RawSql(last_db).Exec(kRulesRows);
    StockBothStores(last_db);
    last_year = NewSession(last_db, MasterDb());
    ASSERT_TRUE(last_year->OpenCompanyConnection());
    last_year->user().UserID = 1;
  }
  void TearDown() override {
    last_year.reset();
    RulesDbTest::TearDown();
  }
  // Runs `f` with the fixture's helpers working in last year's database.
  template <class F>
  void InLastYear(F f) {
    std::swap(session, last_year);
    f();
    std::swap(session, last_year);
  }
  // The sale and return types, made alike in both years.
  std::pair<int, int> Types() {
    const int sale = SaleType();
    return {sale, ReturnTypeFrom(sale)};
  }

  std::string last_db;
  std::unique_ptr<Tu_session> last_year;
};

TEST_F(LastYearTest, WhatIsStillOpenComesOverOnceAndADeliveredBillNot) {
  int open_sale = 0, delivered_sale = 0;
  std::pair<int, int> then;
  InLastYear([&] {
    then = Types();
    auto sale = Sale(then.first, {{1, 10, 10}, {2, 5, 5}});
    ASSERT_TRUE(SaveChecked(*sale));
    open_sale = sale->bill_id;
    auto ret = Sale(then.second, {{1, 4, 10}});
    ret->BillOriginList().Add(open_sale);
    ASSERT_TRUE(SaveChecked(*ret));
    auto other = Sale(then.first, {{1, 3, 10}});
    ASSERT_TRUE(SaveChecked(*other));
    delivered_sale = other->bill_id;
    auto all = Sale(then.second, {{1, 3, 10}});
    all->BillOriginList().Add(delivered_sale);
    ASSERT_TRUE(SaveChecked(*all));
  });
  ASSERT_EQ(Types(), then);  // the types carry the same ids this year
  // This year's lines already hold the line ids the old bill's lines had there.
  auto here = Sale(then.first, {{1, 1, 10}, {2, 1, 5}, {1, 1, 10}, {2, 1, 5}, {1, 1, 10}});
  ASSERT_TRUE(SaveChecked(*here));

  session->Options().LastYearFile = "";
  EXPECT_EQ(TBC_bill::ImportRefBillFromLastYear(*session, open_sale, false), 0);

  session->Options().LastYearFile = last_db;
  EXPECT_EQ(TBC_bill::ImportRefBillFromLastYear(*session, open_sale, false), 0);  // not linked to this company
  LinkPreviousYear(*session, last_db);
  const int bills = Count("select count(*) from bill");
  const int copy = TBC_bill::ImportRefBillFromLastYear(*session, open_sale, false);
  ASSERT_GT(copy, 0);
  EXPECT_EQ(TBC_bill::ImportRefBillFromLastYear(*session, open_sale, false), copy);
  EXPECT_EQ(Count("select count(*) from bill"), bills + 1);
  const std::string id = std::to_string(copy);
  EXPECT_EQ(Text("select concat(Bill_Orgin,'/',Bill_OrginId) from bill where bill_id=" + id),
            "13/" + std::to_string(open_sale));
  EXPECT_EQ(Text("select group_concat(concat(Process_Material_ID,':',round(Amount)) order by Process_Material_ID) from bill_detail "
                 "where bill_id=" + id),
            "1:6,2:5");  // the returned four stay behind

  EXPECT_EQ(TBC_bill::ImportRefBillFromLastYear(*session, delivered_sale, false), 0);
  EXPECT_EQ(Count("select count(*) from bill"), bills + 1);
  session->Options().LastYearFile = "";
}

// Two stations importing the same bill at the same moment: the second waits for the first and
// takes its copy, so one copy is made and both get its id.
TEST_F(LastYearTest, TwoStationsImportingOneBillAtOnceShareOneCopy) {
  std::vector<int> sales;
  InLastYear([&] {
    const int type = Types().first;
    for (int i = 0; i < 4; ++i) {
      auto sale = Sale(type, {{1, 10, 10}, {2, 5, 5}});
      ASSERT_TRUE(SaveChecked(*sale));
      sales.push_back(sale->bill_id);
    }
  });
  Types();
  LinkPreviousYear(*session, last_db);
  for (const int sale : sales) {
    SCOPED_TRACE(sale);
    std::atomic<int> ready{0};
    int copies[2] = {-1, -1};
    auto station = [&](int k) {
      try {
        auto s = NewSuiteSession();
        if (!s->OpenCompanyConnection()) return;
        s->user().UserID = 1;
        s->Options().LastYearFile = last_db;
        for (++ready; ready < 2;) std::this_thread::yield();
        copies[k] = TBC_bill::ImportRefBillFromLastYear(*s, sale, false);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    };
    std::thread one(station, 0), two(station, 1);
    one.join();
    two.join();
    EXPECT_GT(copies[0], 0);
    EXPECT_EQ(copies[1], copies[0]);
    EXPECT_EQ(Count("select count(*) from bill b join bill c on c.bill_uuid=b.bill_uuid where b.bill_id=" +
                    std::to_string(copies[0])),
              1);
  }
  session->Options().LastYearFile = "";
}

}  // namespace
}  // namespace quenda::test
