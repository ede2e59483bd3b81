// Item profit and movement statistics on a small company: rice (kg and bags of 10) bought into
// two stores and sold from both, one sale returned and 5 kg moved between the stores; a kit
// assembled from bolts and sold; oil bought once and sold.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/industry_order_report.h"
#include "reports/stock/mat_statics_report.h"
#include "reports/stock/mat_wins_report.h"
#include "reports/stock/sn_material_report.h"
#include "reports/stock/stock_reports.h"

namespace quenda {
namespace detail_mat_wins_test {

namespace bj = boost::json;

// Rice: 100 kg in at 8 (Main), 20 kg at 10 (Shelf); sold 10 kg at a net 12 (cost 8) from Main and
// a bag at 150 (cost 100) from Shelf; 2 kg of the first sale come back. A kit (2 sets at 50) is
// made of 6 bolts costing 3. Oil: 50 in at 5, 20 sold at 7 (30 left).
const char* kProfitCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0), (3,'Grain',1,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez, is_pr,
 Cur_Id, material_uuid) values
 (1,'R1','Rice',3,0,'N','N',1,uuid()), (2,'K1','Kit',2,0,'N','Y',1,uuid()), (3,'B1','Bolt',2,0,'N','N',1,uuid()),
 (4,'O1','Oil',1,0,'N','N',1,uuid());
insert into material_class_relations (material_id, class_id) values (1,3), (2,2), (3,2), (4,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, Ut_BuyPrice, ut_uuid) values
 (11,'kg',1,1,1,2,3,9,uuid()), (12,'bag',1,10,2,2,0,90,uuid()), (21,'set',2,1,1,1,3,40,uuid()),
 (31,'pc',3,1,1,1,3,4,uuid()), (41,'l',4,1,1,1,3,6,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',0,0,uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (1,'Purchase',1,'N',0), (2,'Sale',-1,'N',0), (3,'Sale return',1,'Y',0), (4,'Transfer',0,'N',0);
update bill_type set effectlastpr='Y' where BType_ID=1;
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 bill_brid, bill_uuid) values
 (101,'P1',1,'2024-01-10',1,1,0,'N',0,0,uuid()), (104,'P2',1,'2024-01-11',1,1,0,'N',0,0,uuid()),
 (108,'P3',1,'2024-01-01',1,1,0,'N',0,0,uuid()), (109,'P4',1,'2024-01-02',1,1,0,'N',0,0,uuid()),
 (102,'S1',2,'2024-02-10',1,1,0,'Y',0,0,uuid()), (105,'S2',2,'2024-02-20',1,1,0,'N',0,0,uuid()),
 (106,'R1',3,'2024-02-25',1,1,0,'Y',0,0,uuid()), (107,'S3',2,'2024-03-01',1,1,0,'Y',0,0,uuid()),
 (110,'S4',2,'2024-03-02',1,1,0,'Y',0,0,uuid()), (111,'T1',4,'2024-03-05',1,1,0,'Y',0,0,uuid());
insert into bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, Price, costprice,
 costbuyprice, Store_From_ID, Store_To_ID, Is_Process, Process_Id) values
 (1,101,1,11,100,8,8,8,0,1,'N',0), (2,104,1,11,20,10,10,10,0,2,'N',0), (3,108,3,31,100,3,3,3,0,1,'N',0),
 (4,109,4,41,50,5,5,5,0,1,'N',0),
 (5,102,1,11,10,13,12,8,1,0,'N',0), (6,105,1,12,10,150,150,100,2,0,'N',0), (7,106,1,11,2,12,12,8,0,1,'N',0),
 (8,107,2,21,2,50,50,0,1,0,'Y',0), (9,107,3,31,6,0,0,3,1,0,'N',8),
 (10,110,4,41,20,7,7,5,1,0,'N',0), (11,111,1,11,5,0,0,0,1,2,'N',0);
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,client_uuid) values (5,'Acme',0,0,uuid()),
 (6,'Bolt Co',0,0,uuid());
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 bill_brid, bill_uuid) values (112,'77',2,'2024-04-01',1,1,5,'Y',0,0,uuid());
insert into industry_order (io_id, io_tid, io_date, io_status, io_Client_ID, io_Orgin, io_OrginId) values
 (1,3,'2024-04-02',1,6,1,112), (2,1,'2024-04-03',0,6,0,112), (3,2,'2024-05-01',0,5,1,112);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 material_hassn, material_uuid) values (5,'P1','Phone',2,0,'N','Y',uuid()), (6,'L1','Salt',1,0,'N','N',uuid());
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_uuid) values
 (51,'pc',5,1,1,1,3,uuid()), (61,'kg',6,1,1,1,3,uuid());
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 bill_brid, bill_uuid) values
 (113,'15',1,'2025-06-01',1,1,6,'N',0,0,uuid()), (114,'25',2,'2025-06-05',1,1,5,'Y',0,0,uuid()),
 (115,'26',2,'2025-06-06',1,1,0,'Y',0,0,uuid()), (116,'16',1,'2025-06-07',1,1,0,'N',0,0,uuid()),
 (117,'42',4,'2025-06-08',1,1,0,'Y',0,0,uuid()), (118,'18',1,'2025-01-03',1,1,0,'Y',0,0,uuid()),
 (119,'29',2,'2025-02-01',1,1,0,'Y',0,0,uuid()), (120,'39',3,'2025-02-02',1,1,0,'Y',0,0,uuid());
insert into bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, m_sn, Store_From_ID,
 Store_To_ID) values
 (20,113,5,51,1,'100',0,1), (21,113,5,51,1,'101',0,1), (22,114,5,51,1,'100',1,0), (23,115,5,51,1,'100',1,0),
 (24,116,5,51,1,'101',0,1), (25,116,5,51,1,'',0,1), (26,117,5,51,1,'101',1,2);
insert into bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, Price, costprice,
 Store_From_ID, Store_To_ID) values (30,118,6,61,10,2,2,0,1), (31,119,6,61,3,5,5,1,0), (32,120,6,61,3,4,4,0,1);
insert into mat_balancing (mat_id, storage_id, mat_amount) values (1,1,92), (1,2,10), (3,1,94), (4,1,30), (6,1,10);
)";

using Controls = std::map<std::string, Variant>;

class ItemProfit : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    StartSuite(kProfitCompany);
  }
  // The sales and their returns of 2024, with the form's other defaults.
  bj::object Profit(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    controls.emplace("Frm_Bills", "2,3");
    return test::RunReport(*session_, kMatWinsReportId, controls);
  }
  static std::vector<std::string> Rows(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
};

TEST_F(ItemProfit, RecordedCostPerItemWithTheKitAtItsComponentsCost) {
  const bj::object res = Profit({});
  // Rice: 10 + 10 - 2 kg; net 120 + 150 - 24; cost 80 + 100 - 16. The kit: 6 bolts at 3.
  EXPECT_EQ(Rows(res, {"Mat_NAme", "OutAmount", "NetSellpr", "TotalCost", "totalwin", "winpercent"}),
            (std::vector<std::string>{
                "Mat_NAme=Kit OutAmount=2 NetSellpr=100 TotalCost=18 totalwin=82 winpercent=455.56",
                "Mat_NAme=Oil OutAmount=20 NetSellpr=140 TotalCost=100 totalwin=40 winpercent=40",
                "Mat_NAme=Rice OutAmount=18 NetSellpr=246 TotalCost=164 totalwin=82 winpercent=50"}));
  const std::pair<const char*, const char*> totals[] = {{"NetSellpr", "486"}, {"TotalCost", "282"}, {"totalwin", "204"}};
  for (const auto& [name, val] : totals) {
    bool found = false;
    for (const bj::value& t : res.at("totals").as_array())
      if (t.as_object().at("controlname").as_string() == name) {
        EXPECT_EQ(t.as_object().at("val").as_string(), val) << name;
        found = true;
      }
    EXPECT_TRUE(found) << name;
  }
}

TEST_F(ItemProfit, PriceKindsGroupingsAndFilters) {
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"standard buying price per kg; the kit at its bolts' first-unit price",
       {{"CB_PriceType", 0}, {"F_MultiSelMat", "1,2"}},
       {"Mat_NAme=Kit Storage_Name=- OutAmount=2 TotalCost=24 singelwin=38",
        "Mat_NAme=Rice Storage_Name=- OutAmount=18 TotalCost=162 singelwin=4.67"}},
      {"the same in bags: the bag's price for the quantity in bags",
       {{"CB_PriceType", 0}, {"F_MultiSelMat", "1"}, {"CB_Ut", 2}},
       {"Mat_NAme=Rice Storage_Name=- OutAmount=1.8 TotalCost=162 singelwin=46.67"}},
      {"last purchase price per kg; the kit at its bolts' last purchase price",
       {{"CB_PriceType", 4}, {"F_MultiSelMat", "1,2"}},
       {"Mat_NAme=Kit Storage_Name=- OutAmount=2 TotalCost=18 singelwin=41",
        "Mat_NAme=Rice Storage_Name=- OutAmount=18 TotalCost=180 singelwin=3.67"}},
      {"per store: each store holds only its own lines", {{"F_MultiSelMat", "1"}, {"ch_GroupBy", "1,13"}},
       {"Mat_NAme=Rice Storage_Name=Main OutAmount=8 TotalCost=64 singelwin=4",
        "Mat_NAme=Rice Storage_Name=Shelf OutAmount=10 TotalCost=100 singelwin=5"}},
      {"one store", {{"F_Storage", 2}}, {"Mat_NAme=Rice Storage_Name=- OutAmount=10 TotalCost=100 singelwin=5"}},
      {"cash bills only", {{"Cb_BillPayType", 1}, {"F_Class", 1}},
       {"Mat_NAme=Oil Storage_Name=- OutAmount=20 TotalCost=100 singelwin=2",
        "Mat_NAme=Rice Storage_Name=- OutAmount=8 TotalCost=64 singelwin=4"}},
      {"no bill type checked lets no bill qualify", {{"Frm_Bills", ""}}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(Profit(c.controls), {"Mat_NAme", "Storage_Name", "OutAmount", "TotalCost", "singelwin"}))
        << c.what;
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

// The price-list kinds write their lists into the script; each must give a row per item.
TEST_F(ItemProfit, EveryPriceListKindRuns) {
  for (int kind : {5, 6, 7, 8, 9, 10, 11, 16, 21}) {
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(Profit({{"CB_PriceType", kind}, {"F_MultiSelMat", "1,2"}}), {"Mat_NAme", "OutAmount"}))
        << kind;
    EXPECT_EQ(rows, (std::vector<std::string>{"Mat_NAme=Kit OutAmount=2", "Mat_NAme=Rice OutAmount=18"})) << kind;
  }
}

TEST_F(ItemProfit, PercentOfSalesAndPerClass) {
  // Rice is of the sub-class Grain; at the first level of the class tree it counts to Food.
  EXPECT_EQ(Rows(Profit({{"Cb_PercentType", 1}, {"ch_GroupBy", "2"}}),
                 {"material_class", "NetSellpr", "totalwin", "winpercent"}),
            (std::vector<std::string>{"material_class=Food NetSellpr=140 totalwin=40 winpercent=28.57",
                                      "material_class=Grain NetSellpr=246 totalwin=82 winpercent=33.33",
                                      "material_class=Tools NetSellpr=100 totalwin=82 winpercent=82"}));
  EXPECT_EQ(Rows(Profit({{"Cb_PercentType", 1}, {"ch_GroupBy", "2"}, {"ch_Classlevel", true}, {"Edit_Level", 1}}),
                 {"material_class", "NetSellpr", "totalwin", "winpercent"}),
            (std::vector<std::string>{"material_class=Food NetSellpr=386 totalwin=122 winpercent=31.61",
                                      "material_class=Tools NetSellpr=100 totalwin=82 winpercent=82"}));
}

TEST_F(ItemProfit, FifoCostsEveryLineAndTheKitByItsComponents) {
  // Every line is costed against the layers left before it; the kit by what its bolts took.
  const bj::object res = Profit({{"CB_PriceType", kFifoCostKind}, {"F_MultiSelMat", "2,4"}});
  EXPECT_EQ(Rows(res, {"Mat_NAme", "NetSellpr", "TotalCost", "totalwin", "singelwin", "costprice"}),
            (std::vector<std::string>{
                "Mat_NAme=Kit NetSellpr=100 TotalCost=18 totalwin=82 singelwin=41 costprice=9",
                "Mat_NAme=Oil NetSellpr=140 TotalCost=100 totalwin=40 singelwin=2 costprice=5"}));
  // Oil alone: its 20 l came from the 50 bought at 5.
  EXPECT_EQ(Rows(Profit({{"CB_PriceType", kFifoCostKind}, {"F_MultiSelMat", "4"}}), {"Mat_NAme", "TotalCost", "totalwin"}),
            (std::vector<std::string>{"Mat_NAme=Oil TotalCost=100 totalwin=40"}));
  // Salt of 2025: 3 kg sold at 5 took 3 x 2 = 6; taken back at 4, they rejoin the layers at the
  // cost the return recorded (0 in these rows). Net 15 - 12 = 3, profit 3 - 6 = -3, -3 / 6 = -50%;
  // no quantity is left to divide by, so the unit cost is the cost itself.
  EXPECT_EQ(Rows(Profit({{"CB_PriceType", kFifoCostKind}, {"F_MultiSelMat", "6"},
                         {"DTP_From", TDateTime::FromDate(2025, 1, 1)}, {"DTP_To", TDateTime::FromDate(2025, 12, 31)}}),
                 {"Mat_NAme", "OutAmount", "NetSellpr", "costprice", "sprice", "totalwin", "singelwin", "winpercent"}),
            (std::vector<std::string>{"Mat_NAme=Salt OutAmount=0 NetSellpr=3 costprice=6 sprice=3 totalwin=-3 singelwin=0 "
                                      "winpercent=-50"}));
}

TEST_F(ItemProfit, TheSingleValueIsTheProfitOfTheWholeSelection) {
  TBC_Report report(*session_, kMatWinsReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("DTP_From", TDateTime::FromDate(2024, 1, 1));
  report.json.SetControlValue("DTP_To", TDateTime::FromDate(2024, 12, 31));
  report.json.SetControlValue("Frm_Bills", "2,3");
  report.json.SetControlValue("ch_GroupBy", "1,3,12");
  EXPECT_EQ(report.DoSearchOneResult(), "204");
}

TEST_F(ItemProfit, TheSingleValueFormHidesTheRowShapingControls) {
  TBC_Report report(*session_, kMatWinsReportId);
  report.get_param_search(false, false, true);
  for (const char* name : {"ch_GroupBy", "ch_GroupByPeriod", "frm_period", "edtEvery", "ch_Classlevel", "Edit_Level"}) {
    TJsonControl* c = report.json.GetControl(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_FALSE(c->Visible()) << name;
  }
  EXPECT_EQ(report.json.GetControl("ch_GroupBy")->GetMultiSelectVal(), "");
  EXPECT_TRUE(report.json.GetControl("DTP_From")->Visible());
}

class MovementStatistics : public ItemProfit {
 protected:
  bj::object Statistics(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    return test::RunReport(*session_, kMatStaticsReportId, controls);
  }
};

TEST_F(MovementStatistics, PerItemTheQuantitiesAndBillsInAndOut) {
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"every bill type; the move counts once in and once out",
       {},
       {"Mat_NAme=Bolt In=100 Out=6 Net=94 InBills=1 OutBills=1", "Mat_NAme=Kit In=0 Out=2 Net=-2 InBills=0 OutBills=1",
        "Mat_NAme=Oil In=50 Out=20 Net=30 InBills=1 OutBills=1",
        "Mat_NAme=Rice In=127 Out=25 Net=102 InBills=3 OutBills=2"}},
      {"one store: only its side of the move", {{"Fram_Store", 2}},
       {"Mat_NAme=Rice In=25 Out=10 Net=15 InBills=1 OutBills=1"}},
      {"lines of more than 15 base units", {{"edt_amount", 15}, {"cb_amtCondition", 2}, {"F_Class", 1}},
       {"Mat_NAme=Oil In=50 Out=20 Net=30 InBills=1 OutBills=1",
        "Mat_NAme=Rice In=120 Out=0 Net=120 InBills=2 OutBills=0"}},
      {"credit bills", {{"Cb_BillPayType", 2}, {"Fram_Mat", 1}},
       {"Mat_NAme=Rice In=120 Out=10 Net=110 InBills=2 OutBills=1"}},
      {"sales only", {{"Frm_Bills", "2"}, {"F_MSMats", "1,4"}},
       {"Mat_NAme=Oil In=0 Out=20 Net=-20 InBills=0 OutBills=1", "Mat_NAme=Rice In=0 Out=20 Net=-20 InBills=0 OutBills=2"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(Statistics(c.controls), {"Mat_NAme", "TotalInAmount", "TotalOutAmount", "TotalAmount",
                                                         "TotalInBillCount", "TotalOutBillCount"}))
        << c.what;
    for (std::string& r : rows)
      for (const auto& [from, to] : {std::pair{"TotalInAmount", "In"}, std::pair{"TotalOutAmount", "Out"},
                                     std::pair{"TotalAmount", "Net"}, std::pair{"TotalInBillCount", "InBills"},
                                     std::pair{"TotalOutBillCount", "OutBills"}})
        r.replace(r.find(from), std::string(from).size(), to);
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

TEST_F(MovementStatistics, TheDeeperSearchListsARedSummaryThenTheLines) {
  const bj::object res = Statistics({{"Cb_SearchDepth", 1}, {"Fram_Mat", 1}});
  EXPECT_EQ(Rows(res, {"Mat_NAme", "Bill_ID", "Storage_Name", "Amount", "Total", "rowstyle"}),
            (std::vector<std::string>{
                "Mat_NAme=Rice Bill_ID=0 Storage_Name= Amount=102 Total=1304 rowstyle=color:red;",
                "Mat_NAme= Bill_ID=101 Storage_Name=Main Amount=100 Total=800 rowstyle=-",
                "Mat_NAme= Bill_ID=104 Storage_Name=Shelf Amount=20 Total=200 rowstyle=-",
                "Mat_NAme= Bill_ID=102 Storage_Name=Main Amount=10 Total=130 rowstyle=-",
                "Mat_NAme= Bill_ID=105 Storage_Name=Shelf Amount=1 Total=150 rowstyle=-",
                "Mat_NAme= Bill_ID=106 Storage_Name=Main Amount=2 Total=24 rowstyle=-",
                "Mat_NAme= Bill_ID=111 Storage_Name=Main Amount=5 Total=0 rowstyle=-",
                "Mat_NAme= Bill_ID=111 Storage_Name=Shelf Amount=5 Total=0 rowstyle=-"}));
}

class ManufacturingOrders : public ItemProfit {};

TEST_F(ManufacturingOrders, WithTheirSourceBill) {
  Controls april = {{"DTP_From", TDateTime::FromDate(2024, 4, 1)}, {"DTP_To", TDateTime::FromDate(2024, 4, 30)},
                    {"Cb_ItemsType", -1}};
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      // An order not made from a bill shows no bill; the client shown is the source bill's.
      {"every state in the range, by order number", {},
       {"io_tid=1 bill_tid= Client_Name= orderstat=" + TermText(8349),
        "io_tid=3 bill_tid=77 Client_Name=Acme orderstat=" + TermText(6471)}},
      {"open orders", {{"Cb_ItemsType", 0}}, {"io_tid=1 bill_tid= Client_Name= orderstat=" + TermText(8349)}},
      {"the source bill's number drops orders not made from a bill", {{"Edt_BillTid", 77}},
       {"io_tid=3 bill_tid=77 Client_Name=Acme orderstat=" + TermText(6471)}},
      {"the order's own client", {{"F_Client", 5}}, {}},
      {"an order number", {{"Edt_OrderTid", 1}}, {"io_tid=1 bill_tid= Client_Name= orderstat=" + TermText(8349)}},
  };
  for (const auto& c : cases) {
    Controls controls = c.controls;
    controls.insert(april.begin(), april.end());
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(test::RunReport(*session_, kIndustryOrderReportId, controls),
                                {"io_tid", "bill_tid", "Client_Name", "orderstat"}))
        << c.what;
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

// Phones of 2025: serial 100 bought once and sold twice; serial 101 bought twice and moved to
// the shelf; one phone bought without a serial.
class SerialNumbers : public ItemProfit {};

TEST_F(SerialNumbers, ByReportKind) {
  const std::vector<std::string> all = {
      "m_sn=100 BType_Name=Purchase:15 Storage_Name=Main", "m_sn=100 BType_Name=Sale:25 Storage_Name=Main",
      "m_sn=100 BType_Name=Sale:26 Storage_Name=Main",     "m_sn=101 BType_Name=Purchase:15 Storage_Name=Main",
      "m_sn=101 BType_Name=Purchase:16 Storage_Name=Main", "m_sn=101 BType_Name=Transfer:42 Storage_Name=Main",
      "m_sn=101 BType_Name=Transfer:42 Storage_Name=Shelf"};
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"every movement; a move gives a row per store", {}, all},
      {"sold more often than bought: the sale where the balance turns negative", {{"cb_report", snOverSold}},
       {"m_sn=100 BType_Name=Sale:26 Storage_Name=Main"}},
      {"in stock twice: the purchase after which the balance is above 1", {{"cb_report", snDuplicated}},
       {"m_sn=101 BType_Name=Purchase:16 Storage_Name=Main"}},
      {"lines without a serial", {{"cb_report", snWithoutSerial}}, {"m_sn= BType_Name=Purchase:16 Storage_Name=Main"}},
      {"serials on the supplier's bills", {{"F_Supplier", 5}}, {all[0], all[1], all[2]}},
      {"a list of quoted serials", {{"frm_Sn", "\"101\",\"x'y\""}}, {all[3], all[4], all[5], all[6]}},
      {"the lowest serial as a number", {{"edt_FrmSn", "101"}}, {all[3], all[4], all[5], all[6]}},
      {"a bound that is no number is ignored", {{"edt_ToSn", "1 or 1=1"}}, all},
      {"no bill type", {{"Frm_Bills", ""}}, {}},
  };
  for (const auto& c : cases) {
    Controls controls = c.controls;
    controls.emplace("DFrom", TDateTime::FromDate(2025, 1, 1));
    controls.emplace("DTo", TDateTime::FromDate(2025, 12, 31));
    controls.emplace("Frm_Bills", "1,2,3,4");
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(test::RunReport(*session_, kSnMaterialReportId, controls),
                                {"m_sn", "BType_Name", "Storage_Name"}))
        << c.what;
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

TEST_F(SerialNumbers, TheSerialFieldOffersAPickOfSeveral) {
  TBC_Report report(*session_, kSnMaterialReportId);
  report.get_param_search(false, true, false);
  const bj::value control = bj::parse(report.json.GetControlAsJsonString("frm_Sn", true));
  EXPECT_EQ(bj::serialize(control.at("WithMultiSelectBtn")), "true");
}

}  // namespace detail_mat_wins_test
}  // namespace quenda
