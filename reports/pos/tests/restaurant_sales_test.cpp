// The restaurant sales summary on a small company: finished, returned, delivered and open-table
// bills, payments in two currencies, a deleted line in the restaurant log.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"
#include "reports/pos/tests/pos_report_fixture.h"

namespace quenda {
namespace detail_restaurant_sales_test {

using Controls = std::map<std::string, Variant>;
using Texts = std::vector<std::string>;

// Users, waiters and pay types have no card here: their rows are written as they stand.
const char kRows[] = R"(
insert into paytype (pt_id, pt_name, pt_isactive, pt_accid, pt_type, pt_uuid) values (2,'Card','Y',23,1,uuid());
insert into user_permissions (User_Permissions_ID, Name, User_Name, per_level, Permision) values
 (3,'Boss','boss',0,repeat('1',1024)), (4,'Clerk','clerk',0,repeat('1',1024));
insert into garcon (garcon_ID, garcon_Name) values (1,'Sami');
)";

// The day: bill T (table 12, Sami, Boss, cash, two persons) of two at 10 with one more free and
// 3 off, closed after a line of 2 at 4 was deleted from it; bill D (Clerk, a delivery of one at
// 20 on credit, 8 and 2 of it paid by card); R, a cash sale return of one at 2 in currency 2 at
// 3 by Boss; bill O (table 7, Boss, three persons, one at 12) still open; P, a purchase of 10 at
// 10. The log stamps the server time, so no line deleted on another day is made; and the items
// here carry no VAT and the halls no tax.
class RestaurantSalesTest : public test::PosReportTest {
 protected:
  static void SetUpTestSuite() {
    PosReportTest::SetUpTestSuite();
    test::RawSql(CompanyDb()).Exec(kRows);
  }
  void SetUp() override {
    PosReportTest::SetUp();
    if (ids_.empty()) MakeDay();
  }
  void MakeDay() {
    UseDiscountingType();
    session->Options().CashAccId = 10;
    for (int user : {3, 4}) GrantType(user);
    session->user().UserID = 3;
    auto t = TableBill(MakeTable("12"), {{1, 2, 10}, {2, 2, 4}}, 1, [](TBC_Pos& p) { p.AddTbInfo.Person_num = 2; });
    t->bill_detailsList()[0].SetMat_Gift(1);
    t->SetBillDiscount(3);
    ASSERT_TRUE(t->TableSaveBill(false, false));
    EXPECT_TRUE(t->DeleteBillDetail(&t->bill_detailsList()[1], 0, false));
    Close(*t);
    ids_["T"] = t->bill_id;
    session->user().UserID = 4;
    ids_["D"] = CounterBill(type, 2, {{1, 1, 20}}, [](TBC_Pos& p) {
      p.Setpay_type(false);
      p.SetClient(1, 1, false, false);
      EXPECT_TRUE(p.PaymentAddCredit(2, 8, "4111", TDateTime(), "Badr"));
      EXPECT_TRUE(p.PaymentAddCredit(2, 2, "4111", TDateTime(), "Badr"));
    });
    session->user().UserID = 3;
    const int returns = ReturnTypeFrom(type);
    GrantType(3, returns);
    ids_["R"] = CounterBill(returns, 0, {{1, 1, 2}}, [](TBC_Pos& p) {
      p.Setcur_id(2);
      p.SetCur_Equal(3);
    });
    ids_["O"] = TableBill(MakeTable("7"), {{1, 1, 12}}, 0, [](TBC_Pos& p) { p.AddTbInfo.Person_num = 3; })->bill_id;
    const int purchase = SaleType([](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.BType_Madeen_Acc = 20;
      t.BType_Daen_Acc = 10;
    });
    CounterBill(purchase, 0, {{1, 10, 10}});
    session->user().UserID = 1;
  }
  // "id note" per row; list rows (pay types, users, waiters, classes) also show their caption.
  Texts Summary(const Controls& c) {
    Texts rows;
    for (const std::string& r :
         test::RowTexts(test::RunReport(*session, kRestaurantSalesReportId, c), {"RowType_ID", "col_operation", "col_note"})) {
      const size_t op = r.find(" col_operation="), note = r.find(" col_note=");
      const std::string id = r.substr(11, op - 11);
      const bool list = id == "14" || id == "16" || id == "18" || id == "20";
      rows.push_back(id + (list ? " " + r.substr(op + 15, note - op - 15) : "") + " " + r.substr(note + 10));
    }
    return rows;
  }
  // A time of the day's bills, as stored.
  std::string Stored(const std::string& what, const std::string& table, const std::string& bills) {
    return Text("select " + what + " from " + table + " where bill_id in (" + bills + ")");
  }
  static std::string Id(const std::string& bill) { return std::to_string(ids_.at(bill)); }
  static inline std::map<std::string, int> ids_;
};

TEST_F(RestaurantSalesTest, SummarisesTheDaysBillsInOrder) {
  const std::string sold = Id("T") + "," + Id("D") + "," + Id("R") + "," + Id("O");
  const Texts got = Summary({});
  const Texts want = {
      "1 " + Stored("min(Bill_CreateTime)", "pos_bill_detail", sold),
      "2 " + Stored("max(Bill_CreateTime)", "pos_bill_detail", sold), "0 ",
      // cash: T's 17 and the return's 2 at 3; credit: D
      "3 2", "4 11", "38 1", "39 -6", "5 1", "6 20", "7 3", "8 31", "0 ",
      "9 8",   // the deleted line: 2 at 4
      "10 10",  // T's free one at 10
      "0 ", "11 ", "12 17", "12 -6", "12 20", "0 ", "13 ",
      // Bills without payment rows pay cash in their own currency; D's card rows.
      "14 Cash 17.00 ", "14 Cash -2.00 dinar", "14 Card 10.00 ", "0 ", "15 ", "16 Boss 11", "16 Clerk 20",
      "0 ", "17 ", "18 Sami 17", "0 ", "19 ", "20 goods 34",  // line values 20 + 20 - 6
      "0 ", "25 3",
      "0 ", "26 ", "27 1", "28 12", "29 29", "0 ",
      // persons 2 + 1 + 1; 31 / 3 a bill; T opened and closed within its minute
      "30 4", "31 10.33", "32 1", "33 1", "34 0" + TermText(759),
      "35 " + Stored("tb_opendt", "pos_add_tb", Id("T")), "37 " + Stored("tb_Closedt", "pos_add_tb", Id("T"))};
  EXPECT_EQ(got, want);
}

TEST_F(RestaurantSalesTest, FiltersNarrowTheBills) {
  // No bill type: only the rows that need no bill are left, and no deleted value.
  EXPECT_EQ(Summary({{"Frm_Bills", Variant("")}}),
            (Texts{"1 ", "2 ", "0 ", "3 ", "4 ", "38 ", "39 ", "5 ", "6 ", "7 ", "8 ", "0 ", "9 0", "10 0", "0 ", "11 ",
                   "0 ", "13 ", "0 ", "15 ", "0 ", "19 ", "0 ", "30 ", "31 ", "32 0", "34 ", "35 ", "37 "}));
  // Pay method 1 keeps the cash bills without payment rows; the card-paid delivery goes.
  const Texts cash = Summary({{"cb_PayMethod", Variant(1)}});
  EXPECT_EQ(cash[3], "3 2");
  EXPECT_EQ(cash[9], "7 2");
  // Two card rows of one bill still count one bill.
  EXPECT_EQ(Summary({{"cb_PayMethod", Variant(2)}})[9], "7 1");
  // Operation kind 2 (delivery) and user 4 both leave the delivery alone.
  EXPECT_EQ(Summary({{"cb_ordertype", Variant(2)}})[9], "7 1");
  EXPECT_EQ(Summary({{"frm_users", Variant(4)}})[10], "8 20");
  // In currency 2 the return counts its own 2 (the others at the rate 3).
  EXPECT_EQ(Summary({{"Frm_Currency", Variant(2)}})[6], "39 -2");
}

TEST_F(RestaurantSalesTest, RowsIntoAResultTable) {
  TJsonHelper form;
  GetRestaurantSallesRepReportParamSearch(*session, form);
  auto q = session->Connection().CreateQuery();
  TReportRun run(*q, *session, form);
  bool called = false;
  run.Open.AAfterExecutePro = [&](TQuery&, const std::string&) { called = true; };
  run.Open.AddResultsToTempTable = "rest_out";
  DoRestaurantSallesRepReport(run);
  Tconnection& conn = session->Connection();
  EXPECT_FALSE(called);
  EXPECT_EQ(test::FirstValue(conn, "select col_note from rest_out where RowType_ID=8"), "31");
  // The work tables and the summary table were dropped by the script's last line.
  for (const char* table : {"billList_TEMP", "CloseTb_TEMP", "BillPayes_TEMP", "RestSalesRep_TEMP"})
    EXPECT_THROW(conn.RunSelect(std::string("select count(*) from ") + table), EDatabaseError) << table;
}

}  // namespace detail_restaurant_sales_test
}  // namespace quenda
