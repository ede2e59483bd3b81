// The restaurant table reports on a small company: table events of the restaurant log (tables
// added, temporary tables added and deleted) and the bills served at tables.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/computer_info.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"
#include "reports/pos/tests/pos_report_fixture.h"

namespace quenda {
namespace detail_restaurant_tables_test {

using Controls = std::map<std::string, Variant>;
using Texts = std::vector<std::string>;

// Users and waiters have no card here: their rows are written as they stand.
const char kRows[] = R"(
insert into user_permissions (User_Permissions_ID, Name, User_Name, per_level, Permision) values
 (3,'Boss','boss',0,repeat('1',1024)), (4,'Clerk','clerk',0,repeat('1',1024));
insert into garcon (garcon_ID, garcon_Name) values (1,'Sami'), (2,'Rami');
)";

// The halls Garden and Hall. Table 12 of the Garden is off and added again by Boss (waiter
// Sami); temporary tables 8 (by Clerk, Rami) and, a second later, 7 (by Boss with Clerk's leave,
// Sami) are added to the Hall; 9 is made temporary in its card, with no add row. Bill A (table
// 12, by Boss, for client one, on credit) of two cups at 5 with one free and a plate at 10, with
// 2 off, closes a second after it opened; bill B (table 13, Clerk, 1 at 8) stays open; bill C
// (table 7, Clerk, cash, a plate at 10) opens after that second and closing it (Clerk, waiter
// Rami) takes the temporary table away.
class RestaurantTablesTest : public test::PosReportTest {
 protected:
  static void SetUpTestSuite() {
    PosReportTest::SetUpTestSuite();
    test::RawSql(CompanyDb()).Exec(kRows);
  }
  void SetUp() override {
    PosReportTest::SetUp();
    if (ids_.empty()) MakeTables();
  }
  void MakeTables() {
    UseDiscountingType();
    for (int user : {3, 4}) GrantType(user);
    session->Options().AutoDelTempTb = true;
    const int garden = MakeHall("Garden"), hall = MakeHall("Hall");
    const int t12 = MakeTable("12", garden, false), t13 = MakeTable("13", garden);
    TDC_TableCard nine(*session);
    nine.TB_Code = "9";
    nine.TB_SecID = garden;
    nine.Tb_Temp = true;
    nine.TB_IsActive = true;
    nine.SaveData(MyInsert, true, false, "getnewuuid");
    session->user().UserID = 3;
    EXPECT_EQ(TBC_hall::AddTable(*session, garden, 1, "12", 0), t12);
    auto a = TableBill(t12, {{1, 2, 5}, {2, 1, 10}}, 1, [](TBC_Pos& p) {
      p.SetClient(1, 1, false, false);
      p.Setpay_type(false);
    });
    a->bill_detailsList()[0].SetMat_Gift(1);
    a->SetBillDiscount(2);
    ASSERT_TRUE(a->TableSaveBill(false, false));
    session->user().UserID = 4;
    TBC_hall::AddTable(*session, hall, 2, "8", 0);
    ids_["B"] = TableBill(t13, {{1, 1, 8}}, 2)->bill_id;
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    session->user().UserID = 3;
    const int t7 = TBC_hall::AddTable(*session, hall, 1, "7", 4);
    Close(*a);
    ids_["A"] = a->bill_id;
    session->user().UserID = 4;
    auto c = TableBill(t7, {{2, 1, 10}}, 2);
    cOpened_ = c->AddTbInfo.tb_opendt;
    bool deleted = false;
    EXPECT_TRUE(c->TableClose(deleted, 2, 0, 0, "", true));
    EXPECT_TRUE(deleted);
    ids_["C"] = c->bill_id;
    session->user().UserID = 1;
  }
  static std::string Id(const std::string& bill) { return "bill_id=" + std::to_string(ids_.at(bill)); }
  // The time controls of these forms start unticked: a test that sets one ticks it.
  Texts Report(int repid, const Controls& c, std::initializer_list<const char*> fields) {
    TBC_Report report(*session, repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : c) {
      report.json.SetControlValue(k, v);
      if (k.starts_with("Dtp_")) report.json.GetControl(k)->SetBoolVal(true);
    }
    boost::json::object res;
    auto q = session->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    return test::RowTexts(res, fields);
  }
  static inline std::map<std::string, int> ids_;
  static inline TDateTime cOpened_;
};

TEST_F(RestaurantTablesTest, AddedTablesFollowTheAddRowsFilters) {
  const Variant today(Today()), yesterday(Today().AddDays(-1));
  struct Case {
    const char* what;
    Controls controls;
    Texts want;
  } cases[] = {
      {"every add row", {{"DTP_From", today}},
       {"tb_code=12 User=Boss admin=", "tb_code=8 User=Clerk admin=", "tb_code=7 User=Boss admin=Clerk"}},
      {"up to yesterday", {{"DTP_From", yesterday}, {"DTP_To", yesterday}}, {}},
      {"table 8 (a quoted code)", {{"Edt_Tbid", Variant(8)}}, {"tb_code=8 User=Clerk admin="}},
      {"user", {{"frm_users", Variant(4)}}, {"tb_code=8 User=Clerk admin="}},
      {"administrator", {{"frm_admin", Variant(4)}}, {"tb_code=7 User=Boss admin=Clerk"}},
      {"waiter of the add row", {{"frm_garson", Variant(2)}}, {"tb_code=8 User=Clerk admin="}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Report(kResAddTablesReportId, c.controls, {"tb_code", "User", "admin"}), c.want) << c.what;
}

TEST_F(RestaurantTablesTest, TemporaryTablesShowAddAndDeleteRowsAndTheirBills) {
  const std::string pc = session->ComputerInfo().ComputerName();
  const auto fields = {"tb_code", "Sec_Name", "garcon_Name", "pcname", "BillCount", "closegarcon_Name", "closeUser",
                       "closepcname"};
  EXPECT_EQ(Report(kResDeleteTablesReportId, {{"DTP_From", Variant(Today())}}, fields),
            (Texts{"tb_code=8 Sec_Name=Hall garcon_Name=Rami pcname=" + pc +
                       " BillCount=0 closegarcon_Name= closeUser= closepcname=",
                   "tb_code=7 Sec_Name=Hall garcon_Name=Sami pcname=" + pc +
                       " BillCount=1 closegarcon_Name=Rami closeUser=clerk closepcname=" + pc}));
  // Without date bounds the table that has no add row shows too.
  const Variant none{TDateTime()};
  EXPECT_EQ(Report(kResDeleteTablesReportId, {{"DTP_From", none}, {"DTP_To", none}}, {"tb_code"}),
            (Texts{"tb_code=9", "tb_code=8", "tb_code=7"}));
  EXPECT_EQ(Report(kResDeleteTablesReportId, {{"DTP_From", Variant(Today().AddDays(1))}}, {"tb_code"}), Texts{});
}

TEST_F(RestaurantTablesTest, TableBillsConvertSumAndFilterLines) {
  const std::string minutes = " " + TermText(759);
  const auto fields = {"bill_id", "tb_code", "total", "gift", "bill_disc", "BillVat", "BillTax", "Use_Time"};
  const Texts all = Report(kTableBillsReportId, {}, fields);
  ASSERT_EQ(all.size(), 3u);
  // A second of use counts as one minute; 20 of line value less 10 %; one free cup at 5.
  EXPECT_EQ(all[0], Id("A") + " tb_code=12 total=18 gift=5 bill_disc=2 BillVat=0 BillTax=0 Use_Time=1" + minutes);
  // An open table counts up to now.
  EXPECT_EQ(all[1], Id("B") + " tb_code=13 total=8 gift=0 bill_disc=0 BillVat=0 BillTax=0 Use_Time=1" + minutes);

  const double day = cOpened_.Value() - static_cast<long long>(cOpened_.Value());
  const std::string a = Id("A"), b = Id("B"), c = Id("C");
  struct Case {
    const char* what;
    Controls controls;
    Texts want;
  } cases[] = {
      // The discount of the cups alone: 10 % of their 10.
      {"lines with a gift", {{"Cb_Gift", Variant(1)}}, {a + " gift=5 bill_disc=1"}},
      {"without discount", {{"Cb_Discount", Variant(2)}}, {b + " gift=0 bill_disc=0", c + " gift=0 bill_disc=0"}},
      {"cash", {{"Cb_BillPayType", Variant(1)}}, {b + " gift=0 bill_disc=0", c + " gift=0 bill_disc=0"}},
      {"table opened from C's opening on", {{"Dtp_FrmTme", Variant(TDateTime(day))}, {"Dtp_Totime", Variant(TDateTime(0.99999))}},
       {c + " gift=0 bill_disc=0"}},
      {"bill numbers 1 to 2", {{"edt_FrmBillTid", Variant(1)}, {"edt_ToBillTid", Variant(2)}},
       {a + " gift=5 bill_disc=2", c + " gift=0 bill_disc=0"}},
      {"waiter", {{"frm_garson", Variant(1)}}, {a + " gift=5 bill_disc=2"}},
      {"table code", {{"Edt_Tbid", Variant(7)}}, {c + " gift=0 bill_disc=0"}},
  };
  for (const Case& k : cases) EXPECT_EQ(Report(kTableBillsReportId, k.controls, {"bill_id", "gift", "bill_disc"}), k.want) << k.what;
}

}  // namespace detail_restaurant_tables_test
}  // namespace quenda
