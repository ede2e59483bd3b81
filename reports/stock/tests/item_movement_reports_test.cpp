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
#include "reports/stock/tests/stock_documents.h"

namespace quenda {
namespace detail_mat_wins_test {

namespace bj = boost::json;

// Item classes and stores have no card; the customers' account stays a row as in the account
// report tests.
const char* kProfitCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0), (3,'Grain',1,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',0,0,uuid());
insert into acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) values
 (30,1,'30','customers',1,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Manufacturing orders have no writer: rows on bill `B` of client `A` (Acme) and `C` (Bolt Co).
const char* kIndustryOrders = R"(
insert into industry_order (io_id, io_tid, io_date, io_status, io_Client_ID, io_Orgin, io_OrginId) values
 (1,3,'2024-04-02',1,C,1,B), (2,1,'2024-04-03',0,C,0,B), (3,2,'2024-05-01',0,A,1,B);
)";

// What the tests name of the saved documents.
struct Saved {
  std::map<std::string, int> bills;
  int acme = 0, bolt_co = 0;
};

// Items 1 rice (kg, bags of 10; class Grain under Food), 2 a kit of 3 bolts, 3 bolt, 4 oil, 5
// phone (serial numbers), 6 salt; bill types 1 purchase, 2 sale, 3 sale return, 4 transfer. Each
// store keeps its own cost. Rice: 100 kg in at 8 (Main), 20 kg at 10 (Shelf); sold 10 kg at 13
// less 10 from Main and a bag at 150 from Shelf on credit; 2 kg of the first sale come back; 5 kg
// moved to the Shelf. 2 kits sold at 50 (6 bolts bought at 3). Oil: 50 in at 5, 20 sold at 7 (30
// left). Purchases are on credit. Bill 77 of Acme (April 2024) is the source of manufacturing
// orders. Of 2025: phones (serial 100 bought once and sold twice; serial 101 bought twice and moved
// to the Shelf; one bought without a serial) and salt (10 kg at 2, 3 sold at 5, 7 kg bought at 4,
// the 3 kg taken back at 4).
Saved SaveProfit(Tu_session& s) {
  const auto item = [&](const char* code, const char* name, int cls, const std::vector<test::UnitCard>& units,
                        const std::function<void(TDC_material&)>& shape = {}) {
    return test::SaveItem(s, code, name, cls, units, shape);
  };
  const int rice = item("R1", "Rice", 3, {{.name = "kg", .buy = 9}, {.name = "bag", .equal = 10, .buy = 90, .def = 0}});
  const int kit = item("K1", "Kit", 2, {{.name = "set", .buy = 40}}, [](TDC_material& m) { m.is_pr = true; });
  const int bolt = item("B1", "Bolt", 2, {{.name = "pc", .buy = 4}});
  const int oil = item("O1", "Oil", 1, {{.name = "l", .buy = 6}});
  const int phone = item("P1", "Phone", 2, {{.name = "pc"}}, [](TDC_material& m) { m.material_hassn = true; });
  const int salt = item("L1", "Salt", 1, {{.name = "kg"}});
  if (rice != 1 || kit != 2 || bolt != 3 || oil != 4 || phone != 5 || salt != 6) throw std::runtime_error("item ids");
  const int kg = test::UnitOf(s, rice, 1), bag = test::UnitOf(s, rice, 2), set = test::UnitOf(s, kit, 1),
            pc = test::UnitOf(s, bolt, 1), l = test::UnitOf(s, oil, 1), ph = test::UnitOf(s, phone, 1),
            skg = test::UnitOf(s, salt, 1);
  test::EditItem(s, kit, [&](TDC_material& m) { m.Process_details.AddItem(bolt, pc, 1, 3); });
  Saved t;
  t.acme = test::SaveClient(s, "Acme", 30);
  t.bolt_co = test::SaveClient(s, "Bolt Co", 30);
  test::ReportDocuments docs(s);
  const int purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& b) {
    b.effect_avg = true;
    b.effectlastpr = true;
  });
  const int sale = test::StockBillType(docs, "Sale", -1);
  const int back = test::StockBillType(docs, "Sale return", 1, [](TDC_bill_type& b) { b.WorkasResturn = true; });
  const int transfer = test::StockBillType(docs, "Transfer", 0);
  if (purchase != 1 || sale != 2 || back != 3 || transfer != 4) throw std::runtime_error("type ids");
  // Bill `name` dated `date`; a number of 0 is drawn by the save.
  const auto save = [&](const std::string& name, int type, TDateTime date, const std::vector<test::LookupLine>& lines,
                        int store, int to = 0, int tid = 0, int client = 0) {
    auto b = docs.Bill(type, date, lines, store, to);
    b->Setpay_type(type != purchase && name != "S2");
    if (client) b->SetClient(client, 0, false, true);
    t.bills[name] = tid ? test::SaveNumbered(*b, tid) : test::ReportDocuments::Save(*b);
  };
  const auto y24 = [](int m, int d) { return TDateTime::FromDate(2024, m, d); };
  const auto y25 = [](int m, int d) { return TDateTime::FromDate(2025, m, d); };
  save("P3", purchase, y24(1, 1), {{bolt, pc, 100, 3}}, 1);
  save("P4", purchase, y24(1, 2), {{oil, l, 50, 5}}, 1);
  save("P1", purchase, y24(1, 10), {{rice, kg, 100, 8}}, 1);
  save("P2", purchase, y24(1, 11), {{rice, kg, 20, 10}}, 2);
  save("S1", sale, y24(2, 10), {{.item = rice, .unit = kg, .amount = 10, .price = 13, .discount = 10}}, 1);
  save("S2", sale, y24(2, 20), {{rice, bag, 1, 150}}, 2);
  save("R1", back, y24(2, 25), {{rice, kg, 2, 12}}, 1);
  save("S3", sale, y24(3, 1), {{kit, set, 2, 50}}, 1);
  save("S4", sale, y24(3, 2), {{oil, l, 20, 7}}, 1);
  save("T1", transfer, y24(3, 5), {{rice, kg, 5, 0}}, 1, 2);
  save("77", sale, y24(4, 1), {}, 1, 0, 77, t.acme);
  save("18", purchase, y25(1, 3), {{salt, skg, 10, 2}}, 1, 0, 18);
  save("29", sale, y25(2, 1), {{salt, skg, 3, 5}}, 1, 0, 29);
  save("19", purchase, y25(2, 1), {{salt, skg, 7, 4}}, 1, 0, 19);
  save("39", back, y25(2, 2), {{salt, skg, 3, 4}}, 1, 0, 39);
  const auto serial = [&](const char* sn) {
    return test::LookupLine{.item = phone, .unit = ph, .amount = 1, .sn = sn};
  };
  save("15", purchase, y25(6, 1), {serial("100"), serial("101")}, 1, 0, 15, t.bolt_co);
  save("25", sale, y25(6, 5), {serial("100")}, 1, 0, 25, t.acme);
  save("26", sale, y25(6, 6), {serial("100")}, 1, 0, 26);
  save("16", purchase, y25(6, 7), {serial("101"), serial("")}, 1, 0, 16);
  save("42", transfer, y25(6, 8), {serial("101")}, 1, 2, 42);
  std::string orders = kIndustryOrders;
  for (const auto& [key, value] : {std::pair{'A', t.acme}, std::pair{'B', t.bills["77"]}, std::pair{'C', t.bolt_co}})
    for (size_t at; (at = orders.find(std::string(",") + key)) != std::string::npos;)
      orders.replace(at + 1, 1, std::to_string(value));
  s.Connection().execute_script(orders);
  return t;
}

using Controls = std::map<std::string, Variant>;

class ItemProfit : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kProfitCompany);
    // Each store keeps its own cost: the company's option, which every session reads at login.
    test::ReportSession(db_)->Options().SaveOption("SeperateMatCostForStor", "1");
    saved_ = SaveProfit(*test::LoggedInSession(db_));
  }
  void SetUp() override { session_ = test::LoggedInSession(db_); }
  static inline Saved saved_;
  static std::string Bill(const std::string& name) { return std::to_string(saved_.bills.at(name)); }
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
      {"each store's last purchase price per kg (8 kg from Main at 8, 10 from Shelf at 10); the kit at its "
       "bolts' last purchase price",
       {{"CB_PriceType", 4}, {"F_MultiSelMat", "1,2"}},
       {"Mat_NAme=Kit Storage_Name=- OutAmount=2 TotalCost=18 singelwin=41",
        "Mat_NAme=Rice Storage_Name=- OutAmount=18 TotalCost=164 singelwin=4.56"}},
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
  // Salt of 2025: 3 kg sold at 5 took 3 x 2 = 6; taken back at 4 after 7 kg came in at 4, they
  // rejoin the layers at the average the return recorded, (7 x 2 + 7 x 4) / 14 = 3: -9. Net
  // 15 - 12 = 3, cost 6 - 9 = -3, profit 6, 6 / -3 = -200%; no quantity is left to divide by, so
  // the unit cost is the cost itself.
  EXPECT_EQ(Rows(Profit({{"CB_PriceType", kFifoCostKind}, {"F_MultiSelMat", "6"},
                         {"DTP_From", TDateTime::FromDate(2025, 1, 1)}, {"DTP_To", TDateTime::FromDate(2025, 12, 31)}}),
                 {"Mat_NAme", "OutAmount", "NetSellpr", "costprice", "sprice", "totalwin", "singelwin", "winpercent"}),
            (std::vector<std::string>{"Mat_NAme=Salt OutAmount=0 NetSellpr=3 costprice=-3 sprice=3 totalwin=6 singelwin=0 "
                                      "winpercent=-200"}));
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
  static void SetUpTestSuite() {
    ItemProfit::SetUpTestSuite();
    // Items carry a field "Brand", which none of them fills.
    test::SaveTextField(*test::ReportSession(db_), "Brand", 0);
  }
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

// The item custom fields are named without a prefix, so that a caller or a saved template naming
// them so sets the filter: no item is of the brand Delta.
TEST_F(MovementStatistics, ItemCustomFieldFiltersAreNamedWithoutAPrefix) {
  const std::vector<std::string> names =
      test::CustomFieldControlNames(*session_, kMatStaticsReportId, "PageCustomFieldsSearch");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(test::FormHasControl(*session_, kMatStaticsReportId, "panel_filters_cust0"));
  EXPECT_FALSE(Rows(Statistics({}), {"Mat_NAme"}).empty());
  EXPECT_EQ(Rows(Statistics({{names[0], "Delta"}}), {"Mat_NAme"}), std::vector<std::string>{});
}

TEST_F(MovementStatistics, TheDeeperSearchListsARedSummaryThenTheLines) {
  const bj::object res = Statistics({{"Cb_SearchDepth", 1}, {"Fram_Mat", 1}});
  EXPECT_EQ(Rows(res, {"Mat_NAme", "Bill_ID", "Storage_Name", "Amount", "Total", "rowstyle"}),
            (std::vector<std::string>{
                "Mat_NAme=Rice Bill_ID=0 Storage_Name= Amount=102 Total=1304 rowstyle=color:red;",
                "Mat_NAme= Bill_ID=" + Bill("P1") + " Storage_Name=Main Amount=100 Total=800 rowstyle=-",
                "Mat_NAme= Bill_ID=" + Bill("P2") + " Storage_Name=Shelf Amount=20 Total=200 rowstyle=-",
                "Mat_NAme= Bill_ID=" + Bill("S1") + " Storage_Name=Main Amount=10 Total=130 rowstyle=-",
                "Mat_NAme= Bill_ID=" + Bill("S2") + " Storage_Name=Shelf Amount=1 Total=150 rowstyle=-",
                "Mat_NAme= Bill_ID=" + Bill("R1") + " Storage_Name=Main Amount=2 Total=24 rowstyle=-",
                "Mat_NAme= Bill_ID=" + Bill("T1") + " Storage_Name=Main Amount=5 Total=0 rowstyle=-",
                "Mat_NAme= Bill_ID=" + Bill("T1") + " Storage_Name=Shelf Amount=5 Total=0 rowstyle=-"}));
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
      {"the order's own client", {{"F_Client", saved_.acme}}, {}},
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
      {"serials on the supplier's bills", {{"F_Supplier", saved_.acme}}, {all[0], all[1], all[2]}},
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
