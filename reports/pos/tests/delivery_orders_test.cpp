// The delivery orders report on a small company: point-of-sale delivery bills in several states,
// a purchase and bills that must never show (state 7, no delivery record, another kind).
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/json/form_keys.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"

namespace quenda {
namespace detail_delivery_orders_test {

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

// 701 cash sale delivered in 25 minutes; 702 credit sale on the way, 20 paid by card; 706 a cash
// purchase just requested; 703 (state 7), 704 (no delivery record) and 705 (not a delivery) never
// show.
const char kRows[] = R"(
insert into paytype (pt_id, pt_name, pt_isactive) values (2,'Card','Y');
insert into client (Client_ID, Client_Name, Client_Mobile, client_uuid) values (1,'Amal','0501',uuid()),
 (2,'Badr','0502',uuid());
insert into driver (driver_id, driver_name, driver_uuid) values (1,'Fadi',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (2,'Sale',-1,'N',0), (1,'Purchase',1,'N',0);
insert into pos_bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 Operation_Kind, total, bill_brid, bill_uuid) values
 (701,1,2,curdate(),1,1,1,'Y',0,2,30,0,uuid()), (702,2,2,curdate(),1,1,2,'N',0,2,50,0,uuid()),
 (703,3,2,curdate(),1,1,1,'Y',0,2,40,0,uuid()), (704,4,2,curdate(),1,1,1,'Y',0,2,60,0,uuid()),
 (705,5,2,curdate(),1,1,1,'Y',0,1,70,0,uuid()), (706,6,1,curdate(),1,1,0,'Y',0,2,10,0,uuid());
insert into pos_bill_delivery (bdel_Billid, Bdel_DriverId, Bdel_stat, Bdel_clientaddress, Bdel_Deliverdatetime,
 Bdel_Delivereddatetime) values
 (701,1,2,'{"city":"Alpha","street":"Main"}',concat(curdate(),' 10:00:00'),concat(curdate(),' 10:25:00')),
 (702,1,1,'{"city":"Beta"}',concat(curdate(),' 11:00:00'),null),
 (703,1,7,'{}',null,null), (705,1,2,'{}',null,null), (706,0,0,'{}',null,null);
insert into pos_bill_paymentsdet (bp_bill_id, bp_type, bp_val, bp_curid, bp_cur_equal) values (702,2,20,1,1);
)";

class DeliveryOrdersTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartSuite(kRows);
    RegisterPosReports();
  }
  static std::string Total(const boost::json::object& res, const std::string& name) {
    for (const boost::json::value& t : res.at("totals").as_array())
      if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
    return "missing";
  }
  Rows Orders(const Controls& c, std::initializer_list<const char*> fields = {"Bill_ID"}) {
    return test::RowTexts(test::RunReport(*session_, kDeliveryOrdersReportId, c), fields);
  }
};

TEST_F(DeliveryOrdersTest, ListsDeliveryOrdersWithPaymentsAndTotals) {
  const boost::json::object res = test::RunReport(*session_, kDeliveryOrdersReportId, {});
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID", "total", "Cnst_Pt_1", "Cnst_Pt_2", "bill_laterval", "driver_name",
                                 "Client_city", "DeliveryTime"}),
            (Rows{"Bill_ID=706 total=10 Cnst_Pt_1=10 Cnst_Pt_2=0 bill_laterval=0 driver_name= Client_city= DeliveryTime=",
                  "Bill_ID=701 total=30 Cnst_Pt_1=30 Cnst_Pt_2=0 bill_laterval=0 driver_name=Fadi Client_city=Alpha "
                  "DeliveryTime=00:25",
                  "Bill_ID=702 total=50 Cnst_Pt_1=0 Cnst_Pt_2=20 bill_laterval=30 driver_name=Fadi Client_city=Beta "
                  "DeliveryTime="}));
  EXPECT_EQ(Total(res, "totalBill"), "70");
  EXPECT_EQ(Total(res, "CountBill"), "3");
}

TEST_F(DeliveryOrdersTest, FiltersAndGroups) {
  struct Case {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"no bill type", {{"Frm_bill", Variant("")}}, {}},
      {"not yet arrived", {{"Cb_OrderStat", Variant(-2)}}, {"Bill_ID=706", "Bill_ID=702"}},
      {"arrived", {{"Cb_OrderStat", Variant(-3)}}, {"Bill_ID=701"}},
      {"state 1", {{"Cb_OrderStat", Variant(1)}}, {"Bill_ID=702"}},
      {"pay method 1 keeps cash bills without payments", {{"cb_PayMethod", Variant(1)}}, {"Bill_ID=706", "Bill_ID=701"}},
      {"pay method 2", {{"cb_PayMethod", Variant(2)}}, {"Bill_ID=702"}},
      {"driver", {{"frm_Driver", Variant(1)}}, {"Bill_ID=701", "Bill_ID=702"}},
      {"client", {{"F_Client", Variant(2)}}, {"Bill_ID=702"}},
      {"by client order", {{"ch_OrderBy", Variant(4)}}, {"Bill_ID=706", "Bill_ID=701", "Bill_ID=702"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Orders(c.controls), c.want) << c.what;

  // Grouped rows carry no bill; without the bill-type key a purchase reduces the sum.
  EXPECT_EQ(Orders({{"ch_GroupBy", Variant("")}}, {"Bill_ID", "total"}), (Rows{"Bill_ID=0 total=70"}));
  EXPECT_EQ(Orders({{"ch_GroupBy", Variant("2")}}, {"BType_Name", "total"}),
            (Rows{"BType_Name=Purchase total=10", "BType_Name=Sale total=80"}));
  EXPECT_EQ(Orders({{"ch_GroupBy", Variant("8")}}, {"driver_name", "total", "Cnst_Pt_2"}),
            (Rows{"driver_name= total=-10 Cnst_Pt_2=0", "driver_name=Fadi total=80 Cnst_Pt_2=20"}));
}

TEST_F(DeliveryOrdersTest, WithoutTheStateControlOnlyRequestedOrdersShow) {
  TBC_Report report(*session_, kDeliveryOrdersReportId);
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
  auto q = session_->Connection().CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID"}), (Rows{"Bill_ID=706"}));
}

}  // namespace detail_delivery_orders_test
}  // namespace quenda
