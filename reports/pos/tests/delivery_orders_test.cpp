// The delivery orders report on a small company: point-of-sale delivery bills in several states,
// a purchase and bills that must never show (state 7, no delivery record, another kind).
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/json/form_keys.h"
#include "masterdata/clients/client.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"
#include "reports/pos/tests/pos_report_fixture.h"

namespace quenda {
namespace detail_delivery_orders_test {

using Controls = std::map<std::string, Variant>;
using Texts = std::vector<std::string>;

// Drivers and pay types have no card here: their rows are written as they stand.
const char kRows[] = R"(
insert into paytype (pt_id, pt_name, pt_isactive, pt_accid, pt_type, pt_uuid) values (2,'Card','Y',23,1,uuid());
insert into driver (driver_id, driver_name, driver_uuid) values (1,'Fadi',uuid());
)";

// Orders saved at the counter: a cash sale of 30 to Amal delivered in 25 minutes, a credit sale
// of 50 to client one on the way with 20 paid by card, a cash sale of 10 just requested; a
// purchase and a sale whose delivery does not apply (both state 7: the save gives a purchase that
// state) and a sale served in the house (kind 1) with a driver never show. A delivery bill
// without a delivery record is not made: every save of one writes its record.
class DeliveryOrdersTest : public test::PosReportTest {
 protected:
  static void SetUpTestSuite() {
    PosReportTest::SetUpTestSuite();
    test::RawSql(CompanyDb()).Exec(kRows);
  }
  void SetUp() override {
    PosReportTest::SetUp();
    if (ids_.empty()) MakeOrders();
  }
  // An order of `amount` of item 1 at 10.
  int Order(int bill_type, double amount, int kind, const std::function<void(TBC_Pos&)>& shape) {
    return CounterBill(bill_type, kind, {{1, amount, 10}}, shape);
  }
  void MakeOrders() {
    session->Options().ClientAcc = 12;
    session->Options().CashAccId = 10;
    // Bills carry a field "Area", which none of them fills.
    TDc_CustomField area(*session);
    area.CustomFields_Name = area.CustomFields_EName = "Area";
    area.CustomFields_CardID = 2;
    area.CustomFields_Type = 1;
    ASSERT_TRUE(area.SaveData(MyInsert));
    TDC_Client amal(*session);
    amal.Client_Name = "Amal";
    ASSERT_TRUE(amal.SaveData(true));
    const TDateTime out = Today().AddDays(10.0 / 24);
    ids_["cash"] = Order(type, 3, 2, [&](TBC_Pos& p) {
      p.SetClient(amal.Client_ID, 0, false, false);
      p.DelivryRec.Bdel_DriverId = 1;
      p.DelivryRec.Bdel_clientaddress = R"({"city":"Alpha","street":"Main"})";
      p.DelivryRec.Bdel_Deliverdatetime = out;
    });
    ASSERT_TRUE(TBC_Pos::MakeBillAsDeliverd(*session, ids_["cash"], 1, out.AddDays(25.0 / 24 / 60), 2, ""));
    ids_["credit"] = Order(type, 5, 2, [](TBC_Pos& p) {
      p.SetClient(1, 1, false, false);
      p.Setpay_type(false);
      p.DelivryRec.Bdel_DriverId = 1;
      p.DelivryRec.Bdel_clientaddress = R"({"city":"Beta"})";
      EXPECT_TRUE(p.PaymentAddCredit(2, 20, "4111", TDateTime(), "Badr"));
    });
    ASSERT_TRUE(TBC_Pos::SetDeliveryStat(*session, ids_["credit"], 1));
    ids_["requested"] = Order(type, 1, 2, {});
    ids_["purchase"] = Order(MakeType([](TDC_bill_type& t) {
                               t.BType_Name = "Purchase";
                               t.BType_iO = 1;
                               t.IsCashBill = true;
                             }),
                             1, 2, {});
    ids_["not applying"] = Order(type, 4, 2, [](TBC_Pos& p) { p.DelivryRec.Bdel_DriverId = 1; });
    ASSERT_TRUE(TBC_Pos::SetDeliveryStat(*session, ids_["not applying"], 7));
    ids_["in the house"] = Order(type, 7, 1, [](TBC_Pos& p) { p.DelivryRec.Bdel_DriverId = 1; });
  }
  static std::string Total(const boost::json::object& res, const std::string& name) {
    for (const boost::json::value& t : res.at("totals").as_array())
      if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
    return "missing";
  }
  Texts Orders(const Controls& c, std::initializer_list<const char*> fields = {"Bill_ID"}) {
    return test::RowTexts(test::RunReport(*session, kDeliveryOrdersReportId, c), fields);
  }
  static std::string Id(const std::string& order) { return "Bill_ID=" + std::to_string(ids_.at(order)); }
  static inline std::map<std::string, int> ids_;
};

TEST_F(DeliveryOrdersTest, ListsDeliveryOrdersWithPaymentsAndTotals) {
  const boost::json::object res = test::RunReport(*session, kDeliveryOrdersReportId, {});
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID", "total", "Cnst_Pt_1", "Cnst_Pt_2", "bill_laterval", "driver_name",
                                 "Client_city", "DeliveryTime"}),
            (Texts{Id("cash") + " total=30 Cnst_Pt_1=30 Cnst_Pt_2=0 bill_laterval=0 driver_name=Fadi Client_city=Alpha "
                   "DeliveryTime=00:25",
                   Id("credit") + " total=50 Cnst_Pt_1=0 Cnst_Pt_2=20 bill_laterval=30 driver_name=Fadi "
                   "Client_city=Beta DeliveryTime=",
                   Id("requested") + " total=10 Cnst_Pt_1=10 Cnst_Pt_2=0 bill_laterval=0 driver_name= Client_city= "
                   "DeliveryTime="}));
  EXPECT_EQ(Total(res, "totalBill"), "90");
  EXPECT_EQ(Total(res, "CountBill"), "3");
}

TEST_F(DeliveryOrdersTest, FiltersAndGroups) {
  const std::string cash = Id("cash"), credit = Id("credit"), requested = Id("requested");
  struct Case {
    const char* what;
    Controls controls;
    Texts want;
  } cases[] = {
      {"no bill type", {{"Frm_bill", Variant("")}}, {}},
      {"not yet arrived", {{"Cb_OrderStat", Variant(-2)}}, {credit, requested}},
      {"arrived", {{"Cb_OrderStat", Variant(-3)}}, {cash}},
      {"state 1", {{"Cb_OrderStat", Variant(1)}}, {credit}},
      {"pay method 1 keeps cash bills without payments", {{"cb_PayMethod", Variant(1)}}, {cash, requested}},
      {"pay method 2", {{"cb_PayMethod", Variant(2)}}, {credit}},
      {"driver", {{"frm_Driver", Variant(1)}}, {cash, credit}},
      {"client", {{"F_Client", Variant(1)}}, {credit}},
      {"by client order", {{"ch_OrderBy", Variant(4)}}, {requested, cash, credit}},
      {"sales only", {{"BTIO", Variant(-1)}}, {cash, credit, requested}},
      {"purchases only", {{"BTIO", Variant(1)}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Orders(c.controls), c.want) << c.what;

  // Grouped rows carry no bill.
  EXPECT_EQ(Orders({{"ch_GroupBy", Variant("")}}, {"Bill_ID", "total"}), (Texts{"Bill_ID=0 total=90"}));
  EXPECT_EQ(Orders({{"ch_GroupBy", Variant("2")}}, {"BType_Name", "total"}), (Texts{"BType_Name=type total=90"}));
  EXPECT_EQ(Orders({{"ch_GroupBy", Variant("8")}}, {"driver_name", "total", "Cnst_Pt_2"}),
            (Texts{"driver_name=Fadi total=80 Cnst_Pt_2=20", "driver_name= total=10 Cnst_Pt_2=0"}));
}

// The form opens on one row per order and no other grouping, on every state and the first order.
// The bill custom fields are named without a prefix, so that a caller or a saved template naming
// them so sets the filter: no order, read from the point-of-sale tables, is of the area North.
TEST_F(DeliveryOrdersTest, BillCustomFieldFiltersAreNamedWithoutAPrefix) {
  const Texts names = test::CustomFieldControlNames(*session, kDeliveryOrdersReportId, "TabCustomFields");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(test::FormHasControl(*session, kDeliveryOrdersReportId, "panel_filters_cust0"));
  EXPECT_FALSE(Orders({}).empty());
  EXPECT_EQ(Orders({{names[0], Variant("North")}}), Texts{});
}

TEST_F(DeliveryOrdersTest, TheFormOpensOnOneRowPerOrder) {
  TBC_Report report(*session, kDeliveryOrdersReportId);
  report.get_param_search(false, true, false);
  const TJsonControl* groups = report.json.GetControl("ch_GroupBy");
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->GetStrVal(), "1");
  EXPECT_EQ(report.json.GetControl("Cb_OrderStat")->Getvalue().ToInt64(), -1);
  EXPECT_EQ(report.json.GetControl("ch_OrderBy")->Getvalue().ToInt64(), 1);
  // What a caller sets for the run travels in hidden variables, not in hidden edits.
  EXPECT_EQ(report.json.GetControl("BTIO")->ControlType(), ctIntegerVariable);
  EXPECT_EQ(report.json.GetControl("SpecailCondition")->ControlType(), ctStringVariable);
  EXPECT_EQ(report.json.GetControl("JustPosBills")->ControlType(), ctBooleanVariable);
}

TEST_F(DeliveryOrdersTest, WithoutTheStateControlOnlyRequestedOrdersShow) {
  TBC_Report report(*session, kDeliveryOrdersReportId);
  report.get_param_search(false, true, false);
  boost::json::value form = boost::json::parse(report.json.AsString(true));
  for (boost::json::value& cat : form.at(form_keys::kCat).as_array()) {
    boost::json::array& controls = cat.at(form_keys::kControls).as_array();
    const auto gone = std::remove_if(controls.begin(), controls.end(), [](const boost::json::value& c) {
      return c.at(form_keys::kRealName) == "Cb_OrderStat";
    });
    controls.erase(gone, controls.end());
  }
  report.json.FromString(boost::json::serialize(form));
  ASSERT_EQ(report.json.AsString(true).find("Cb_OrderStat"), std::string::npos);
  boost::json::object res;
  auto q = session->Connection().CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID"}), (Texts{Id("requested")}));
}

}  // namespace detail_delivery_orders_test
}  // namespace quenda
