// The stock report units run through the report object on a small company: two classes, six
// items (pairs share an alternative code across and within classes, two have none), units of one and ten base units, a store with a
// sub-store and an empty one, two branches with their own prices, and bills that buy, sell,
// take back and move stock between the stores.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/mat_group_balance_report.h"
#include "reports/stock/mat_stat_report.h"
#include "reports/stock/stock_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

const char* kCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 mat_alternatecode, Material_Color, material_uuid) values
 (1,'R1','Rice',1,0,'N','A','white',uuid()), (2,'W1','Wheat',1,0,'N','A','brown',uuid()),
 (3,'H1','Hammer',2,0,'N','B','black',uuid()), (4,'S1','Saw',2,0,'N','','black',uuid()),
 (5,'O1','Oats',1,0,'N','B','white',uuid()), (6,'N1','Nail',2,0,'N','','black',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1), (3,2), (4,2), (5,1), (6,2);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'kg',1,1,1,2,1,'',uuid()), (12,'bag',1,10,2,2,2,'B12',uuid()), (21,'kg',2,1,1,1,3,'',uuid()),
 (31,'pc',3,1,1,1,3,'',uuid()), (41,'pc',4,1,1,1,3,'',uuid()), (51,'kg',5,1,1,1,3,'',uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',1,0,uuid()), (3,'Empty',0,0,uuid());
insert into currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic, cur_uuid) values (2,'Dollar','USD',0.5,'N',uuid());
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values
 (1,'N','0','North',2,uuid()), (2,'S','0','South',1,uuid());
insert into branch_matprice (brp_ID, brp_matid, brp_utid, brp_curid, brp_brid, brp_sellprice, brp_buyprice, brp_uuid)
 values (1,1,11,2,1,5,4,uuid()), (2,1,12,2,1,null,40,uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (1,'Purchase',1,'N',0), (2,'Sale',-1,'N',0), (3,'Sale return',1,'Y',0), (4,'Transfer',0,'N',0);
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 bill_brid, bill_uuid) values
 (101,'P1',1,'2024-01-10',1,1,0,'Y',0,0,uuid()), (102,'S1',2,'2024-02-10',1,1,0,'Y',0,0,uuid()),
 (103,'R1',3,'2024-02-15',1,1,0,'N',0,0,uuid()), (104,'T1',4,'2024-02-20',1,1,0,'Y',0,0,uuid()),
 (105,'P2',1,'2024-01-05',1,1,0,'N',0,0,uuid());
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, costprice, costbuyprice,
 Store_From_ID, Store_To_ID, per_level, Process_Id) values
 (101,1,11,100,0,2,2,2,0,1,0,0), (102,1,12,30,0,50,20,20,1,0,0,0), (103,1,11,5,0,5,2,2,0,1,0,0),
 (104,1,11,10,0,2,2,2,1,2,0,0), (105,2,21,40,0,3,3,3,0,2,0,0);
)";

using Controls = std::map<std::string, Variant>;

class StockReports : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    StartSuite(kCompany);
  }
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  static std::vector<std::string> Rows(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
  static std::string TotalOf(const bj::object& res, const std::string& name) {
    for (const bj::value& t : res.at("totals").as_array())
      if (t.as_object().at("controlname").as_string() == name) return std::string(t.as_object().at("val").as_string());
    return "missing";
  }
};

TEST_F(StockReports, AlternativeItemsPairItemsOfOneNonEmptyCode) {
  const std::vector<std::string> food = {"Mat_Name=Rice AlterMat_Name=Wheat", "Mat_Name=Wheat AlterMat_Name=Rice"};
  std::vector<std::string> all = food;
  all.insert(all.end(), {"Mat_Name=Hammer AlterMat_Name=Oats", "Mat_Name=Oats AlterMat_Name=Hammer"});
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"no filter: items without a code are no partners", {}, all},
      {"one item", {{"Fram_Mat", 2}}, {"Mat_Name=Wheat AlterMat_Name=Rice"}},
      {"items of a store and its sub-store", {{"Fram_Store", 1}}, food},
      {"items moved only in the sub-store", {{"Fram_Store", 2}}, food},
      {"a store without lines", {{"Fram_Store", 3}}, {}},
      {"a class; the partner may be of another class", {{"F_Class", 2}}, {"Mat_Name=Hammer AlterMat_Name=Oats"}},
      {"a list element that is no number is dropped", {{"F_MultiSelMat", "1,x) or (1=1"}},
       {"Mat_Name=Rice AlterMat_Name=Wheat"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(Run(kAlternativeItemsReportId, c.controls), {"Mat_Name", "AlterMat_Name"}), c.want) << c.what;
}

TEST_F(StockReports, BranchPricesListEveryUnitInEveryBranch) {
  const Controls rice = {{"Fram_Mat", 1}};
  EXPECT_EQ(Rows(Run(kBranchPriceListReportId, rice), {"br_name", "ut_name", "brp_sellprice", "brp_buyprice", "Cur_Name"}),
            (std::vector<std::string>{
                "br_name=North ut_name=kg brp_sellprice=5 brp_buyprice=4 Cur_Name=Dollar",
                "br_name=South ut_name=kg brp_sellprice=0 brp_buyprice=0 Cur_Name=",  // branch 0's currency
                "br_name=North ut_name=bag brp_sellprice=0 brp_buyprice=40 Cur_Name=Dollar",
                "br_name=South ut_name=bag brp_sellprice=0 brp_buyprice=0 Cur_Name="}));
}

TEST_F(StockReports, BranchPriceFilters) {
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"first unit only (the entry's default without the combo)", {{"Cb_Ut", 1}, {"frm_bransh", 1}},
       {"Material_id=1 ut_name=kg", "Material_id=2 ut_name=kg", "Material_id=3 ut_name=pc",
        "Material_id=4 ut_name=pc", "Material_id=5 ut_name=kg"}},
      {"selling price not set, a NULL price included", {{"Fram_Mat", 1}, {"frm_bransh", 1}, {"cb_sellprice", 1}},
       {"Material_id=1 ut_name=bag"}},
      {"selling price set", {{"Fram_Mat", 1}, {"frm_bransh", 1}, {"cb_sellprice", 2}}, {"Material_id=1 ut_name=kg"}},
      {"buying price set in the second unit", {{"Cb_Ut", 2}, {"frm_bransh", 1}, {"cb_buyprice", 2}},
       {"Material_id=1 ut_name=bag"}},
      {"items of a store that moved them", {{"Fram_Store", 2}, {"frm_bransh", 2}, {"Cb_Ut", 1}},
       {"Material_id=1 ut_name=kg", "Material_id=2 ut_name=kg"}},
      {"a store without lines", {{"Fram_Store", 3}}, {}},
      {"a class", {{"F_Class", 2}, {"frm_bransh", 2}}, {"Material_id=3 ut_name=pc", "Material_id=4 ut_name=pc"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(Run(kBranchPriceListReportId, c.controls), {"Material_id", "ut_name"}), c.want) << c.what;
}

// Item group balances of the period February to December 2024: rice was bought before it
// (100 kg), then sold (3 bags of 10 kg), taken back (5 kg) and 10 kg moved to the sub-store;
// wheat was bought into the sub-store before the period and did not move in it.
class GroupBalance : public StockReports {
 protected:
  bj::object Balance(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 2, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    return Run(kMatGroupBalanceReportId, controls);
  }
};

TEST_F(GroupBalance, PerItemTheBalanceBeforeTheMovementsOfThePeriodAndTheEnd) {
  const bj::object res = Balance({});
  // At cost: 2 per kg (a bag costs 20). Wheat did not move in the period.
  EXPECT_EQ(Rows(res, {"Mat_NAme", "Mat_Unit", "pre_Amount", "In_Amount", "Out_Amount", "All_Amount", "pre_Pricess",
                       "In_pricess", "Out_pricess", "All_Pricess"}),
            (std::vector<std::string>{"Mat_NAme=Rice Mat_Unit=kg pre_Amount=100 In_Amount=15 Out_Amount=40 "
                                      "All_Amount=75 pre_Pricess=200 In_pricess=30 Out_pricess=80 All_Pricess=150"}));
  const std::pair<const char*, const char*> totals[] = {{"All_outAmount", "40"}, {"All_inAmount", "15"},
                                                        {"All_Amount", "75"},    {"All_outpricess", "80"},
                                                        {"All_inpricess", "30"}, {"All_Pricess", "150"}};
  for (const auto& [name, val] : totals) EXPECT_EQ(TotalOf(res, name), val) << name;
  EXPECT_EQ(res.if_contains("SECDATA"), nullptr);
  // The item table goes after the run; the lines' table stays until the next run.
  Tconnection& conn = session_->Connection();
  EXPECT_THROW(conn.RunSelect("select count(*) from Mat_temp"), EDatabaseError);
  EXPECT_EQ(test::FirstValue(conn, "select count(*) from MatMM_TEMP"), "2");
}

TEST_F(GroupBalance, ShowOptionsAndGroupings) {
  const char* amounts[] = {"Mat_NAme", "Storage_Name", "pre_Amount", "In_Amount", "Out_Amount", "All_Amount"};
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"without the previous balance every figure covers the period", {{"Cb_ShowOptions", "0,5"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=0 In_Amount=15 Out_Amount=40 All_Amount=-25"}},
      {"also items that did not move", {{"Cb_ShowOptions", "0,2"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=100 In_Amount=15 Out_Amount=40 All_Amount=75",
        "Mat_NAme=Wheat Storage_Name=Shelf pre_Amount=40 In_Amount=0 Out_Amount=0 All_Amount=40"}},
      {"chosen items first, in the order chosen", {{"Cb_ShowOptions", "0,2"}, {"F_MultiSelect1", "2,1"}},
       {"Mat_NAme=Wheat Storage_Name=Shelf pre_Amount=40 In_Amount=0 Out_Amount=0 All_Amount=40",
        "Mat_NAme=Rice Storage_Name=Main pre_Amount=100 In_Amount=15 Out_Amount=40 All_Amount=75"}},
      {"per store: the move counts out of one store and into the other", {{"ch_GroupBy", "0,4"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=100 In_Amount=5 Out_Amount=40 All_Amount=65",
        "Mat_NAme=Rice Storage_Name=Shelf pre_Amount=0 In_Amount=10 Out_Amount=0 All_Amount=10"}},
      {"the second unit: rice in bags, wheat in its only unit", {{"Cb_Ut", 2}, {"Cb_ShowOptions", "0,2"}},
       {"Mat_NAme=Rice Storage_Name=Main pre_Amount=10 In_Amount=1.5 Out_Amount=4 All_Amount=7.5",
        "Mat_NAme=Wheat Storage_Name=Shelf pre_Amount=40 In_Amount=0 Out_Amount=0 All_Amount=40"}},
      {"no bill type checked lets no bill qualify", {{"Frm_Bills", ""}}, {}},
      {"a note with a quote is a text", {{"ENote", "it's"}, {"cb_notestate", 2}}, {}},
      {"a reference with a quote is a text", {{"edt_ref", "x' or '1'='1"}}, {}},
      {"a store without lines", {{"F_Storage", 3}}, {}},
      {"only rows whose balance is not 0", {{"Cb_ShowOptions", "0,2,4"}, {"F_Storage", 3}}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    ASSERT_NO_THROW(rows = Rows(Balance(c.controls), {amounts[0], amounts[1], amounts[2], amounts[3], amounts[4],
                                                      amounts[5]}))
        << c.what;
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

TEST_F(GroupBalance, ReturnsApartGiveNetFiguresAndOrderByNetOut) {
  const bj::object res = Balance({{"Cb_ShowOptions", "0,2,3,5"}});
  EXPECT_EQ(Rows(res, {"In_Amount", "Inr_Amount", "Out_Amount", "Outr_Amount", "net_outAmount", "net_inAmount",
                       "Inr_pricess", "net_outpricess"}),
            (std::vector<std::string>{"In_Amount=10 Inr_Amount=5 Out_Amount=40 Outr_Amount=0 net_outAmount=35 "
                                      "net_inAmount=10 Inr_pricess=10 net_outpricess=70"}));
  EXPECT_EQ(TotalOf(res, "All_outAmount"), "35");
  EXPECT_EQ(TotalOf(res, "All_inAmount"), "10");
}

TEST_F(GroupBalance, PerClassTheItemsAreSummedFirst) {
  const bj::object res = Balance({{"ch_GroupBy", "1"}, {"Cb_ShowOptions", "0,2"}});
  EXPECT_EQ(Rows(res, {"Material_Class_Name", "All_Amount", "All_Pricess"}),
            (std::vector<std::string>{"Material_Class_Name=Food All_Amount=115 All_Pricess=270"}));
}

TEST_F(GroupBalance, PerBillTypeTheCashAndCreditValuesGoToASecondDataSet) {
  const bj::object res = Balance({{"ch_GroupBy", "2"}});
  EXPECT_EQ(Rows(res, {"BType_Name", "In_Amount", "Out_Amount"}),
            (std::vector<std::string>{"BType_Name=Sale In_Amount=0 Out_Amount=30",
                                      "BType_Name=Sale return In_Amount=5 Out_Amount=0",
                                      "BType_Name=Transfer In_Amount=10 Out_Amount=10"}));
  ASSERT_NE(res.if_contains("SECDATA"), nullptr);
  std::vector<std::string> sec;
  for (const bj::value& v : res.at("SECDATA").as_array()) {
    const bj::object& o = v.as_object();
    sec.push_back(std::string(o.at("BType_Name").as_string()) + " " + test::ShortNumber(o.at("CashVal").as_double()) + " " +
                  test::ShortNumber(o.at("LaterVal").as_double()));
  }
  // The sale was paid in cash, the return on credit; the transfer's two store rows cancel.
  EXPECT_EQ(sec, (std::vector<std::string>{"Sale -60 0", "Sale return 0 10", "Transfer 0 0"}));
}

TEST_F(GroupBalance, PerPeriodTheRowsCarryTheirPeriod) {
  const bj::object res = Balance({{"ch_GroupByPeriod", true}, {"cboEvery", 1}, {"edtEvery", 1},
                                  {"DTP_To", TDateTime::FromDate(2024, 3, 31)}});
  EXPECT_EQ(Rows(res, {"Mat_NAme", "frmdate", "Todate", "In_Amount", "Out_Amount"}),
            (std::vector<std::string>{"Mat_NAme=Rice frmdate=01/02/2024 Todate=29/02/2024 In_Amount=15 Out_Amount=40"}));
}

TEST_F(GroupBalance, TheColumnsFollowTheGrouping) {
  const auto canShow = [&](const std::string& groupBy, const std::string& options) {
    TBC_Report report(*session_, kMatGroupBalanceReportId);
    report.get_param_search(false, true, false);
    report.json.SetControlValue("ch_GroupBy", groupBy);
    report.json.SetControlValue("Cb_ShowOptions", options);
    bj::object header;
    GetMatGroupBalanceReportColumnHeader(*session_, header, report.json);
    std::string shown;
    for (const bj::value& c : header.at("columns").as_array())
      if (c.as_object().at("canshow").as_bool()) shown += std::string(c.as_object().at("datafield").as_string()) + " ";
    return shown;
  };
  const std::string values = "In_Amount Out_Amount All_Amount In_pricess Out_pricess All_Pricess ";
  EXPECT_EQ(canShow("1", "0"), "Material_Class_Name pre_Amount pre_Pricess " + values);
  EXPECT_EQ(canShow("10", "3"),
            "BType_Name bill_tid Movement_Date pre_Amount pre_Pricess In_Amount Outr_Amount net_inAmount Out_Amount "
            "Inr_Amount net_outAmount All_Amount In_pricess Outr_pricess net_inpricess Out_pricess Inr_pricess "
            "net_outpricess All_Pricess ");
}

// Batches of rice: 10 kg expired in 2020, and 20 kg expiring in 2030 of which 5 moved to the
// sub-store. Wheat's only batch was sold out; oats carry no expiry date.
const char* kExpiry = R"(
update material set Material_expired_Date='Y' where Material_id in (1,2);
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, per_level, bill_brid, bill_uuid)
 values (200,'P3',1,'2024-02-25',1,1,0,0,uuid()), (201,'P4',1,'2024-03-01',1,1,0,0,uuid()),
 (202,'T2',4,'2024-03-05',1,1,0,0,uuid()), (203,'P5',1,'2024-03-01',1,1,0,0,uuid()),
 (204,'S2',2,'2024-03-02',1,1,0,0,uuid());
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, costprice, costbuyprice, Store_From_ID,
 Store_To_ID, Expire_Date, m_sn, per_level, Process_Id) values
 (200,1,11,10,0,2,2,0,1,'2020-06-30','',0,0), (201,1,11,20,0,2,2,0,1,'2030-01-31','',0,0),
 (202,1,11,5,0,2,2,1,2,'2030-01-31','',0,0), (203,2,21,8,0,3,3,0,1,'2030-05-01','',0,0),
 (204,2,21,8,0,3,3,1,0,'2030-05-01','',0,0), (201,5,51,7,0,1,1,0,1,'2030-01-31','',0,0);
)";

class ExpiringItems : public StockReports {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    StartSuite(std::string(kCompany) + kExpiry);
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  bj::object Expiring(Controls controls) {
    controls.emplace("DFrom", TDateTime::FromDate(2020, 1, 1));
    controls.emplace("DTo", TDateTime::FromDate(2031, 12, 31));
    return Run(kExpireMaterialReportId, controls);
  }
};

TEST_F(ExpiringItems, BatchesPerStoreThenTheItemSubtotal) {
  const bj::object res = Expiring({});
  const std::string subtotal = "Mat_NAme=" + TermText(1130) + " Storage_Name=- ";
  EXPECT_EQ(Rows(res, {"Mat_NAme", "Storage_Name", "St_Amount", "MP2", "Expire_Date", "rowstyle"}),
            (std::vector<std::string>{
                "Mat_NAme=Rice Storage_Name=Main St_Amount=10 MP2=20 Expire_Date=30/06/2020 rowstyle=",
                "Mat_NAme=Rice Storage_Name=Main St_Amount=15 MP2=30 Expire_Date=31/01/2030 rowstyle=",
                "Mat_NAme=Rice Storage_Name=Shelf St_Amount=5 MP2=10 Expire_Date=31/01/2030 rowstyle=",
                subtotal + "St_Amount=30 MP2=60 Expire_Date=- rowstyle=color:red"}));
  EXPECT_EQ(TotalOf(res, "AllAmount"), "30");
  EXPECT_EQ(TotalOf(res, "AllVal"), "60");
  const bj::array& data = res.at("DATA").as_array();
  EXPECT_EQ(data[3].as_object().at("Bill_id"), -1);
  EXPECT_LT(std::stoi(std::string(data[0].as_object().at("Expire_dayes").as_string())), 0);  // already expired
  EXPECT_GT(std::stoi(std::string(data[1].as_object().at("Expire_dayes").as_string())), 0);
}

TEST_F(ExpiringItems, Filters) {
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"the range bounds the expiry date", {{"DTo", TDateTime::FromDate(2025, 12, 31)}},
       {"Storage_Name=Main St_Amount=10", "Storage_Name=- St_Amount=10"}},
      {"a sub-store", {{"F_Storage", 2}}, {"Storage_Name=Shelf St_Amount=5", "Storage_Name=- St_Amount=5"}},
      {"a cleared to date bounds nothing", {{"DTo", TDateTime()}, {"F_Storage", 2}},
       {"Storage_Name=Shelf St_Amount=5", "Storage_Name=- St_Amount=5"}},
      {"rice in bags", {{"Cb_Ut", 2}},
       {"Storage_Name=Main St_Amount=1", "Storage_Name=Main St_Amount=1.5", "Storage_Name=Shelf St_Amount=0.5",
        "Storage_Name=- St_Amount=3"}},
      {"no bill type checked", {{"Frm_Bill", ""}}, {}},
      {"only the transfer", {{"Frm_Bill", "4"}},
       {"Storage_Name=Main St_Amount=-5", "Storage_Name=Shelf St_Amount=5", "Storage_Name=- St_Amount=0"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(Expiring(c.controls), {"Storage_Name", "St_Amount"}), c.want) << c.what;
}

TEST_F(ExpiringItems, TheBuilderAloneLeavesTheQueryOpenOnAllBillTypes) {
  TExpireMaterialArgs a;
  a.Filters.From = TDateTime::FromDate(2020, 1, 1);
  a.Filters.To = TDateTime::FromDate(2031, 12, 31);
  a.Filters.BillTypes = kAllBillTypes;
  a.SerialNo = "x' or '1'='1";
  auto q = session_->Connection().CreateQuery();
  GetExpireMaterialReport(*q, *session_, a, TReportOpen{});
  EXPECT_TRUE(q->Active());
  EXPECT_TRUE(q->Eof());  // the serial number is a text
  a.SerialNo.clear();
  GetExpireMaterialReport(*q, *session_, a, TReportOpen{});
  int rows = 0;
  for (q->First(); !q->Eof(); q->Next()) ++rows;
  EXPECT_EQ(rows, 3);
}

TEST_F(ExpiringItems, EveryUnitFillsAResultTableWithItsRows) {
  const struct {
    int repid;
    Controls controls;
  } runs[] = {
      {kAlternativeItemsReportId, {}},
      {kBranchPriceListReportId, {{"Fram_Mat", 1}}},
      {kMatGroupBalanceReportId, {{"ch_GroupBy", "0,2,4"}, {"Cb_ShowOptions", "0,2,3"}}},
      {kExpireMaterialReportId, {{"DFrom", TDateTime::FromDate(2020, 1, 1)}}},
      {kMatStatReportId, {{"cb_status", 4}, {"ch_GroupBy", "1,4"}}},
  };
  for (const auto& r : runs) {
    size_t rows = 0;
    const bj::object res = Run(r.repid, r.controls);
    for (const bj::value& row : res.at("DATA").as_array())
      rows += row.as_object().if_contains("rowstyle") && row.as_object().at("rowstyle") == "color:red" ? 0 : 1;
    EXPECT_GT(rows, 0u) << r.repid;
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    report.AddResultsToTempTable = "stock_rows_" + std::to_string(r.repid);
    auto q = session_->Connection().CreateQuery();
    ASSERT_NO_THROW(report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true)) << r.repid;
    EXPECT_EQ(test::FirstValue(session_->Connection(), "select count(*) from " + report.AddResultsToTempTable),
              std::to_string(rows))
        << r.repid;
  }
}

// The units that write rows of their own (subtotals, a second data set) read nothing of the
// session on the worker that delivers them.
TEST_F(ExpiringItems, OnAWorkerThreadTheRowsAreThoseOfTheCallersThread) {
  const struct {
    int repid;
    Controls controls;
  } runs[] = {
      {kExpireMaterialReportId, {{"DFrom", TDateTime::FromDate(2020, 1, 1)}}},
      {kMatGroupBalanceReportId, {{"ch_GroupBy", "2"}}},
  };
  for (const auto& r : runs) {
    const bj::object direct = Run(r.repid, r.controls);
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    bj::object res;
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, [&](const std::string&) { ended.set_value(); }, true, true);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << r.repid;
    EXPECT_EQ(res.at("DATA"), direct.at("DATA")) << r.repid;
    EXPECT_EQ(res.if_contains("SECDATA") != nullptr, r.repid == kMatGroupBalanceReportId) << r.repid;
    EXPECT_EQ(res.at("totals"), direct.at("totals")) << r.repid;
  }
}

// Limits for the item status: rice 70 to 200, wheat at most 30, hammer 5 to 10 (it never
// moved); oats were sold without stock.
const char* kStatus = R"(
update material set Material_Min=70, Material_Max=200 where Material_id=1;
update material set Material_Max=30 where Material_id=2;
update material set Material_Min=5, Material_Max=10 where Material_id=3;
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, per_level, bill_brid, bill_uuid)
 values (301,'S3',2,'2024-02-12',1,1,0,0,uuid());
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Store_From_ID, Store_To_ID, per_level,
 Process_Id, Is_Process) values (301,5,51,12,0,1,0,0,0,'N');
)";

class ItemStatus : public StockReports {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    StartSuite(std::string(kCompany) + kStatus);
  }
  std::vector<std::string> Status(Controls controls, std::initializer_list<const char*> fields = {
                                                          "Mat_NAme", "Storage_Name", "St_Amount", "Mat_required"}) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 2, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 2, 29));
    return Rows(Run(kMatStatReportId, controls), fields);
  }
};

TEST_F(ItemStatus, TheStatusChoiceListsItsRows) {
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"negative balances by default", {}, {"Mat_NAme=Oats Storage_Name=Main St_Amount=-12 Mat_required=0"}},
      {"below the minimum, a never moved item too; no minimum, never listed", {{"cb_status", 0}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10",
        "Mat_NAme=Rice Storage_Name=Main St_Amount=65 Mat_required=135",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=10 Mat_required=190"}},
      {"over all stores rice is above its minimum", {{"cb_status", 0}, {"ch_GroupBy", ""}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10"}},
      {"above the maximum", {{"cb_status", 1}}, {"Mat_NAme=Wheat Storage_Name=Shelf St_Amount=40 Mat_required=0"}},
      {"a required quantity up to the maximum", {{"cb_status", 3}, {"F_MultiSelMat", "1,3"}},
       {"Mat_NAme=Rice Storage_Name=Main St_Amount=65 Mat_required=135",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=10 Mat_required=190",
        "Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10"}},
      {"a range of balances; the from value is the wanted stock", {{"cb_status", 4}, {"edt_frmVal", 30.0}, {"edt_toval", 50.0}},
       {"Mat_NAme=Wheat Storage_Name=Shelf St_Amount=40 Mat_required=-10"}},
      {"a range of 0 and 0: balances of exactly 0", {{"cb_status", 4}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10",
        "Mat_NAme=Saw Storage_Name= St_Amount=0 Mat_required=0"}},
      {"required for 30 days of the period's sales (12 in 29 days)", {{"cb_status", 5}, {"EDT_dAYES", 30}},
       {"Mat_NAme=Oats Storage_Name=Main St_Amount=-12 Mat_required=24.41"}},
      {"stepped up to a multiple of 5", {{"cb_status", 5}, {"EDT_dAYES", 30}, {"EDT_roundto", 5.0}},
       {"Mat_NAme=Oats Storage_Name=Main St_Amount=-12 Mat_required=25"}},
      {"rice in bags", {{"cb_status", 0}, {"Cb_Ut", 2}, {"F_Material", 1}},
       {"Mat_NAme=Rice Storage_Name=Main St_Amount=6.5 Mat_required=13.5",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=1 Mat_required=19"}},
      {"a store and its sub-store", {{"cb_status", 0}, {"F_Storage", 2}},
       {"Mat_NAme=Hammer Storage_Name= St_Amount=0 Mat_required=10",
        "Mat_NAme=Rice Storage_Name=Shelf St_Amount=10 Mat_required=190"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Status(c.controls), c.want) << c.what;
}

TEST_F(ItemStatus, SalesAndPurchasesOfThePeriodAndTheirAverages) {
  const auto rice = [&](const Controls& controls) {
    Controls c = controls;
    c.emplace("cb_status", 0);
    c.emplace("F_Material", 1);
    c.emplace("ch_GroupBy", "");
    return Status(c, {"mat_sellamt", "mat_buyamt", "MatDailyAvg", "MatmonthlyAvg", "matstat"});
  };
  // Rice is below its minimum in one store only; over both its balance is 75.
  EXPECT_EQ(rice({{"cb_status", 3}}),
            (std::vector<std::string>{"mat_sellamt=25 mat_buyamt=0 MatDailyAvg=0.86 MatmonthlyAvg=25.86 matstat=----"}));
  EXPECT_EQ(rice({{"cb_status", 3}, {"DTP_From", TDateTime::FromDate(2024, 1, 1)}}),
            (std::vector<std::string>{"mat_sellamt=25 mat_buyamt=100 MatDailyAvg=0.42 MatmonthlyAvg=12.5 matstat=----"}));
  // The form's dates start unticked: every sale and purchase counts, also those before the
  // accounting file's start.
  session_->Options().AccFileStartDate = TDateTime::FromDate(2024, 2, 1);
  EXPECT_EQ(Rows(Run(kMatStatReportId, {{"cb_status", 3}, {"F_Material", 1}, {"ch_GroupBy", ""}}),
                 {"mat_sellamt", "mat_buyamt"}),
            (std::vector<std::string>{"mat_sellamt=25 mat_buyamt=100"}));
  // No bill type checked: no sales or purchases, the balance stays.
  EXPECT_EQ(rice({{"cb_status", 3}, {"Frm_Bills", ""}}),
            (std::vector<std::string>{"mat_sellamt=0 mat_buyamt=0 MatDailyAvg=0 MatmonthlyAvg=0 matstat=----"}));
  EXPECT_EQ(Status({}, {"matstat"}), (std::vector<std::string>{"matstat=" + TermText(3904)}));
  EXPECT_EQ(Status({{"cb_status", 0}, {"F_Material", 3}}, {"matstat"}), (std::vector<std::string>{"matstat=" + TermText(2945)}));
  EXPECT_EQ(Status({{"cb_status", 1}}, {"matstat"}), (std::vector<std::string>{"matstat=" + TermText(2946)}));
}

TEST_F(ItemStatus, TheBuilderAloneAsTheWidgetCallsIt) {
  TMatStatArgs a;
  a.Filters.Unit = 0;  // each item's first unit
  a.Filters.BillTypes = kAllBillTypes;
  a.Filters.From = TDateTime::FromDate(2024, 1, 1);
  a.Filters.To = TDateTime::FromDate(2024, 2, 29);
  a.Status = msRequiredBySales;
  a.Days = 30;
  auto q = session_->Connection().CreateQuery();
  GetMatStatReport(*q, *session_, a, TReportOpen{});
  std::vector<std::string> rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back(q->FieldByName("Mat_NAme").AsString() + " " + q->FieldByName("Mat_required").AsString());
  EXPECT_EQ(rows, (std::vector<std::string>{"Oats 18"}));  // 12 sold in 60 days: 6 for 30, less -12
}

}  // namespace
}  // namespace quenda
