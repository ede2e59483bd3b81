// Stock turnover and purchase planning on a small company: rice (kg and bags of ten) is bought,
// sold over three months with a gift and a return, moved to the shelf and sold after the closing
// date; wheat is bought and sold out; saws never move.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_control.h"
#include "reports/framework/report_params.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/tests/stock_documents.h"
#include "reports/stock/turnover_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Stores and item classes have no card.
const char* kTurnoverCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',0,0,uuid()), (9,'Reserved',0,0,uuid());
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Items 1 rice (kg, bags of 10), 2 wheat, 3 saw, 4 flour (frozen); bill types 1 purchase, 2 sale,
// 3 sale return, 4 transfer, 5 exchange (its goods back as a return), 6 reservation into store 9.
// Each store keeps its own cost.
void SaveTurnover(Tu_session& s) {
  const int rice = test::SaveItem(s, "R1", "Rice", 1,
                                  {{.name = "kg", .def = 1}, {.name = "bag", .equal = 10, .barcode = "B12", .def = 2}});
  const int wheat = test::SaveItem(s, "W1", "Wheat", 1, {{.name = "kg"}});
  const int saw = test::SaveItem(s, "S1", "Saw", 2, {{.name = "pc"}});
  const int flour = test::SaveItem(s, "F1", "Flour", 1, {{.name = "kg"}}, [](TDC_material& m) { m.mat_isfrez = true; });
  if (rice != 1 || wheat != 2 || saw != 3 || flour != 4) throw std::runtime_error("item ids");
  test::ReportDocuments docs(s);
  const auto type = [&](const char* name, int io, const std::function<void(TDC_bill_type&)>& shape = {}) {
    return test::StockBillType(docs, name, io, [&](TDC_bill_type& t) {
      t.effect_avg = io == 1;
      if (shape) shape(t);
    });
  };
  const int purchase = type("Purchase", 1), sale = type("Sale", -1);
  const int back = type("Sale return", 1, [](TDC_bill_type& t) { t.WorkasResturn = true; });
  const int transfer = type("Transfer", 0);
  const int exchange = type("Exchange", -1, [&](TDC_bill_type& t) {
    t.BType_exchange = true;
    t.BType_inbillid = back;
  });
  const int reservation = type("Reservation", -1, [](TDC_bill_type& t) {
    t.btype_usestockres = true;
    t.btype_stockrestostor = 9;
  });
  if (sale != 2 || transfer != 4 || reservation != 6) throw std::runtime_error("type ids");
  const int kg = test::UnitOf(s, rice, 1), wkg = test::UnitOf(s, wheat, 1);
  const auto save = [&](int type, int m, int d, test::LookupLine line, int store = 1, int to = 0,
                        int colour = 0) {
    auto b = docs.Bill(type, TDateTime::FromDate(2024, m, d), {line}, store, to);
    if (colour) b->bill_detailsList().GetItem(0).SetSpecification(colour, "red", 0, "", 0, "", 0, "");
    test::ReportDocuments::Save(*b);
  };
  save(purchase, 1, 5, {rice, kg, 100, 2});
  save(purchase, 1, 10, {wheat, wkg, 10, 3});
  save(sale, 1, 20, {rice, kg, 10, 3});
  save(sale, 2, 10, {.item = rice, .unit = kg, .amount = 15, .price = 3, .gift = 5});
  save(back, 2, 15, {rice, kg, 5, 3});
  save(transfer, 3, 1, {rice, kg, 30, 0}, 1, 2);
  save(purchase, 3, 10, {rice, kg, 40, 4}, 2);
  save(sale, 3, 15, {wheat, wkg, 10, 4});
  save(exchange, 3, 16, {rice, kg, 4, 3});
  save(transfer, 3, 17, {rice, kg, 8, 0}, 1, 9);
  save(sale, 3, 20, {rice, kg, 10, 3}, 2, 0, 1);
  save(sale, 4, 5, {rice, kg, 10, 3});
}

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class TurnoverReports : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kTurnoverCompany);
    // Each store keeps its own cost: the company's option, which every session reads at login.
    test::ReportSession(db_)->Options().SaveOption("SeperateMatCostForStor", "1");
    SaveTurnover(*test::LoggedInSession(db_));
  }
  void SetUp() override { session_ = test::LoggedInSession(db_); }
  // Runs the report with the controls set; a date set is also ticked. With a result table the
  // rows go there.
  bj::object Run(int repid, const Controls& controls, const std::string& resultTable = "") {
    TBC_Report report(*session_, repid);
    report.AddResultsToTempTable = resultTable;
    report.get_param_search(false, true, false);
    const TReportParams p(*session_, report.json);
    for (const auto& [k, v] : controls) {
      report.json.SetControlValue(k, v);
      if (v.kind() == Variant::Kind::DateTime) p.Control(k)->SetBoolVal(true);
    }
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, resultTable.empty() ? &res : nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
    return res;
  }
  static std::string ColumnFields(const bj::object& res) {
    std::string s;
    for (const bj::value& c : res.at("columns").as_array())
      s += (s.empty() ? "" : " ") + std::string(c.as_object().at("datafield").as_string());
    return s;
  }
};

TEST(SellingMonthList, CountsBackFromTheBaseMonth) {
  const TAccAgeDtSampleArr m = BuildSellingMonthList(3, TDateTime::FromDate(2024, 3, 31));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].FldName, "f0");
  EXPECT_EQ(m[0].fromDate.Value(), TDateTime::FromDate(2024, 3, 1).Value());
  EXPECT_EQ(m[0].toDate.Value(), TDateTime::FromDate(2024, 3, 31).Value());
  EXPECT_EQ(m[1].toDate.Value(), TDateTime::FromDate(2024, 2, 29).Value());  // leap year
  EXPECT_EQ(m[2].fromDate.Value(), TDateTime::FromDate(2024, 1, 1).Value());
  EXPECT_TRUE(BuildSellingMonthList(0, TDateTime::FromDate(2024, 3, 31)).empty());
}

// ---- stock turnover -------------------------------------------------------------------------

// Up to 31 March: rice 100 in, 10 + 20 (with the gift) sold, 5 returned, moved to the shelf, 40
// bought there, 10 sold there, 4 exchanged, 8 moved to another store (no change); the April sale is
// after the closing date: 101 held. Sales: Jan 10, Feb 15, Mar 10 + 4. Wheat: 10 in, 10 sold.
// The frozen flour is listed like any item.
TEST_F(TurnoverReports, StockTurnoverRows) {
  const Controls base = {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}, {"Edt_SellingMonthCount", 3}};
  const auto with = [&](Controls extra) {
    extra.insert(base.begin(), base.end());
    return extra;
  };
  const std::string rice = "Mat_NAme=Rice Ut_Name=kg CurrentStock=101 ExptPurQty=0 NetQty=101 f2=10 f1=15 f0=14 "
                           "SalesTotal=39 TurnoverPercent=27.86";
  const std::string flour = "Mat_NAme=Flour Ut_Name=kg CurrentStock=0 ExptPurQty=0 NetQty=0 f2=0 f1=0 f0=0 "
                            "SalesTotal=0 TurnoverPercent=0";
  const std::string saw = "Mat_NAme=Saw Ut_Name=pc CurrentStock=0 ExptPurQty=0 NetQty=0 f2=0 f1=0 f0=0 SalesTotal=0 "
                          "TurnoverPercent=0";
  const std::string wheat = "Mat_NAme=Wheat Ut_Name=kg CurrentStock=0 ExptPurQty=0 NetQty=0 f2=0 f1=0 f0=10 "
                            "SalesTotal=10 TurnoverPercent=100";
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"by item code; items that never moved are listed", base, {flour, rice, saw, wheat}},
      {"purchases since March are taken away",
       with({{"DTP_ExptPurFrom", TDateTime::FromDate(2024, 3, 1)}}),
       {flour,
        "Mat_NAme=Rice Ut_Name=kg CurrentStock=101 ExptPurQty=40 NetQty=61 f2=10 f1=15 f0=14 SalesTotal=39 "
        "TurnoverPercent=39",
        saw, wheat}},
      {"in bags", with({{"Cb_Ut", 2}}),
       {flour,
        "Mat_NAme=Rice Ut_Name=bag CurrentStock=10.1 ExptPurQty=0 NetQty=10.1 f2=1 f1=1.5 f0=1.4 SalesTotal=3.9 "
        "TurnoverPercent=27.86",
        saw, wheat}},
      // The exchange is a sale here.
      {"sales without returns or exchanges", with({{"Frm_SellBillsTypes", "2"}}),
       {flour,
        "Mat_NAme=Rice Ut_Name=kg CurrentStock=101 ExptPurQty=0 NetQty=101 f2=10 f1=20 f0=10 SalesTotal=40 "
        "TurnoverPercent=28.37",
        saw, wheat}},
      {"no sales type checked", with({{"Frm_SellBillsTypes", ""}}),
       {flour,
        "Mat_NAme=Rice Ut_Name=kg CurrentStock=101 ExptPurQty=0 NetQty=101 f2=0 f1=0 f0=0 SalesTotal=0 "
        "TurnoverPercent=0",
        saw, "Mat_NAme=Wheat Ut_Name=kg CurrentStock=0 ExptPurQty=0 NetQty=0 f2=0 f1=0 f0=0 SalesTotal=0 "
              "TurnoverPercent=0"}},
      {"chosen items in the order chosen", with({{"F_MSMats", "2,1"}}), {wheat, rice}},
      {"a class", with({{"F_Class", 2}}), {saw}},
      {"lowest turnover", with({{"edt_frmturnover", 50}}), {wheat}},
      {"highest turnover", with({{"edt_toturnover", 30}}), {flour, rice, saw}},
      {"closing at the end of February",
       {{"DTP_To", TDateTime::FromDate(2024, 2, 29)}, {"Edt_SellingMonthCount", 3}},
       {flour,
        "Mat_NAme=Rice Ut_Name=kg CurrentStock=75 ExptPurQty=0 NetQty=75 f2=0 f1=10 f0=15 SalesTotal=25 "
        "TurnoverPercent=25",
        saw,
        "Mat_NAme=Wheat Ut_Name=kg CurrentStock=10 ExptPurQty=0 NetQty=10 f2=0 f1=0 f0=0 SalesTotal=0 "
        "TurnoverPercent=0"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test::RowTexts(Run(kStaticMatsReportId, c.controls),
                             {"Mat_NAme", "Ut_Name", "CurrentStock", "ExptPurQty", "NetQty", "f2", "f1", "f0",
                              "SalesTotal", "TurnoverPercent"}),
              c.want)
        << c.what;
}

TEST_F(TurnoverReports, StockTurnoverColumnsAndValue) {
  const bj::object res =
      Run(kStaticMatsReportId, {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}, {"Edt_SellingMonthCount", 2}});
  EXPECT_EQ(ColumnFields(res),
            "Material_id Mat_NAme Material_code Ut_Name Mcolor Msize MSource MPercent CurrentStock CurrentStockValue "
            "ExptPurQty NetQty f1 f0 SalesTotal TurnoverPercent");
  // The month columns change with the closing date; the fixed ones do not.
  for (const char* f : {"f1", "f0"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(res, "SalesTotal", "IsDynamic"), "false");
  // The stores' costs weighed by their balances, (23 x 2 + 60 x 220 / 70 + 8 x 2) / 91, of the 101 kg
  // held: the shelf took 30 kg at 2 and bought 40 at 4.
  EXPECT_EQ(test::RowTexts(res, {"Mat_NAme", "CurrentStockValue"}),
            (Rows{"Mat_NAme=Flour CurrentStockValue=0", "Mat_NAme=Rice CurrentStockValue=278.11",
                  "Mat_NAme=Saw CurrentStockValue=0", "Mat_NAme=Wheat CurrentStockValue=0"}));
}

// Of the reservation boxes only the one leaving out the reservations' incoming bills starts ticked.
TEST_F(TurnoverReports, StockTurnoverFormDefaults) {
  TBC_Report report(*session_, kStaticMatsReportId);
  report.get_param_search(false, true, false);
  const std::pair<const char*, bool> boxes[] = {
      {"ch_IgnorBuyRes", true}, {"ch_IgnorSellRes", false}, {"Ch_IgnorSellResBills", false}};
  for (const auto& [name, ticked] : boxes) {
    const TJsonControl* c = report.json.GetControl(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->GetBoolVal(), ticked) << name;
  }
  // Quantities start in the selling units.
  EXPECT_EQ(TReportParams(*session_, report.json).Int("CB_Ut"), 50000);
  // Each bill-type list offers its own side only, every type checked: sales with their returns,
  // the exchange and the reservation that send goods out; purchases; never the transfer.
  const std::pair<const char*, const char*> lists[] = {{"Frm_SellBillsTypes", "2*3*5*6*"},
                                                       {"Frm_BuyBillsTypes", "1*"}};
  for (const auto& [name, offered] : lists) {
    const TJsonControl* c = report.json.GetControl(name);
    ASSERT_NE(c, nullptr) << name;
    std::string items;
    for (int i = 0; i < c->ItemCount(); ++i)
      items += std::to_string(c->GetItem(i).ItemValue) + (c->GetItem(i).Itemselected ? "*" : "");
    EXPECT_EQ(items, offered) << name;
  }
}

// With colours in use the form offers grouping by colour but starts with one row per item.
TEST_F(TurnoverReports, StockTurnoverGroupsBySpecificationOnlyWhenAsked) {
  TBC_Options& o = session_->Options();
  const bool multi = o.EnabelMultiItemSpecification, colour = o.ThereISColor;
  o.EnabelMultiItemSpecification = o.ThereISColor = true;
  const Controls base = {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}, {"Edt_SellingMonthCount", 1}};
  Controls byColour = base;
  byColour.emplace("ch_GroupBy", "0");
  const Rows plain = test::RowTexts(Run(kStaticMatsReportId, base), {"Material_code", "CurrentStock"});
  const Rows split = test::RowTexts(Run(kStaticMatsReportId, byColour), {"Material_code", "CurrentStock"});
  o.EnabelMultiItemSpecification = multi;
  o.ThereISColor = colour;
  EXPECT_EQ(plain, (Rows{"Material_code=F1 CurrentStock=0", "Material_code=R1 CurrentStock=101",
                         "Material_code=S1 CurrentStock=0", "Material_code=W1 CurrentStock=0"}));
  EXPECT_EQ(split.size(), plain.size() + 1);
}

// Grouped by colour: one row per item and colour of its lines (the shelf sale is red); the balance
// rows, all without colour, price only the uncoloured row.
TEST_F(TurnoverReports, StockTurnoverByColour) {
  TStaticMatsArgs a;
  a.Filters.To = TDateTime::FromDate(2024, 3, 31);
  a.MonthCount = 1;
  a.ByColor = true;
  auto q = session_->Connection().CreateQuery();
  GetStaticMatsReport(*q, *session_, a, TReportOpen{});
  Rows rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back(q->FieldByName("Material_code").AsString() + " " + q->FieldByName("bd_colorid").AsString() + " " +
                   test::ShortNumber(q->FieldByName("CurrentStock").AsFloat()) + " " +
                   test::ShortNumber(q->FieldByName("f0").AsFloat()) + " " +
                   test::ShortNumber(q->FieldByName("CurrentStockValue").AsFloat()));
  EXPECT_EQ(rows, (Rows{"F1  0 0 0", "R1 0 111 4 305.642072", "R1 1 -10 10 0", "S1  0 0 0", "W1 0 0 10 0"}));
}

// ---- purchase planning ----------------------------------------------------------------------

// Store 9 holds reservations: the 8 kg moved there leave the current stock (93 kg) and are the
// reserved quantity. The exchange is no sale here: sales Jan 10, Feb 15, Mar 10.
TEST_F(TurnoverReports, PurchasePlanningRows) {
  const Controls base = {{"DTo", TDateTime::FromDate(2024, 3, 31)}, {"Edt_SellingMonthCount", 3},
                         {"Edt_QtyMonthCount", 3}};
  const auto with = [&](Controls extra) {
    extra.insert(base.begin(), base.end());
    return extra;
  };
  const std::string rice = "Mat_Name=Rice Ut_Name=kg CurrentStock=93 f2=10 f1=15 f0=10 SalesMonthlCount=3 "
                           "SalesMonthlyAvg=11.67 ReserveStock=35.01 StockAvailableCount=8 OrdersQty=8 "
                           "ExpectedStock=101 ExpectedStockCount=8.7 Mat_required=0";
  const std::string saw = "Mat_Name=Saw Ut_Name=pc CurrentStock=0 f2=0 f1=0 f0=0 SalesMonthlCount=0 "
                          "SalesMonthlyAvg=0 ReserveStock=0 StockAvailableCount=0 OrdersQty=0 ExpectedStock=0 "
                          "ExpectedStockCount=0 Mat_required=0";
  // Sold out: three months of sales to buy.
  const std::string wheat = "Mat_Name=Wheat Ut_Name=kg CurrentStock=0 f2=0 f1=0 f0=10 SalesMonthlCount=1 "
                            "SalesMonthlyAvg=10 ReserveStock=30 StockAvailableCount=0 OrdersQty=0 ExpectedStock=0 "
                            "ExpectedStockCount=0 Mat_required=30";
  const struct {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"active items by code", base, {rice, saw, wheat}},
      {"sales without returns, and the move into reservation", with({{"Frm_Bills", "2,4"}}),
       {"Mat_Name=Rice Ut_Name=kg CurrentStock=93 f2=10 f1=20 f0=10 SalesMonthlCount=3 SalesMonthlyAvg=13.33 "
        "ReserveStock=39.99 StockAvailableCount=7 OrdersQty=8 ExpectedStock=101 ExpectedStockCount=7.6 "
        "Mat_required=0",
        saw, wheat}},
      // No sales: the months the stock covers are empty, shown as 0.
      {"no bill type checked", with({{"Frm_Bills", ""}}),
       {"Mat_Name=Rice Ut_Name=kg CurrentStock=93 f2=0 f1=0 f0=0 SalesMonthlCount=0 SalesMonthlyAvg=0 "
        "ReserveStock=0 StockAvailableCount=0 OrdersQty=0 ExpectedStock=93 ExpectedStockCount=0 Mat_required=0",
        saw,
        "Mat_Name=Wheat Ut_Name=kg CurrentStock=0 f2=0 f1=0 f0=0 SalesMonthlCount=0 SalesMonthlyAvg=0 "
        "ReserveStock=0 StockAvailableCount=0 OrdersQty=0 ExpectedStock=0 ExpectedStockCount=0 Mat_required=0"}},
      {"in bags", with({{"Cb_Ut", 2}}),
       {"Mat_Name=Rice Ut_Name=bag CurrentStock=9.3 f2=1 f1=1.5 f0=1 SalesMonthlCount=3 SalesMonthlyAvg=1.17 "
        "ReserveStock=3.51 StockAvailableCount=8 OrdersQty=0.8 ExpectedStock=10.1 ExpectedStockCount=8.6 "
        "Mat_required=0",
        saw, wheat}},
      {"the buying units", with({{"Cb_Ut", 55000}}),
       {"Mat_Name=Rice Ut_Name=bag CurrentStock=9.3 f2=1 f1=1.5 f0=1 SalesMonthlCount=3 SalesMonthlyAvg=1.17 "
        "ReserveStock=3.51 StockAvailableCount=8 OrdersQty=0.8 ExpectedStock=10.1 ExpectedStockCount=8.6 "
        "Mat_required=0",
        saw, wheat}},
      {"chosen items in the order chosen", with({{"F_MultiSelMat", "2,1"}}), {wheat, rice}},
      {"a frozen item is never listed", with({{"F_MultiSelMat", "4"}}), {}},
      {"a class", with({{"F_MultiSelCalsses", "2"}}), {saw}},
      // From March: 40 in, 10 sold, 4 exchanged, 8 reserved; wheat's sale without its purchase leaves -10.
      {"movements from a date", with({{"DFrom", TDateTime::FromDate(2024, 3, 1)}}),
       {"Mat_Name=Rice Ut_Name=kg CurrentStock=18 f2=0 f1=0 f0=10 SalesMonthlCount=1 SalesMonthlyAvg=10 "
        "ReserveStock=30 StockAvailableCount=2 OrdersQty=8 ExpectedStock=26 ExpectedStockCount=2.6 Mat_required=4",
        saw,
        "Mat_Name=Wheat Ut_Name=kg CurrentStock=-10 f2=0 f1=0 f0=10 SalesMonthlCount=1 SalesMonthlyAvg=10 "
        "ReserveStock=30 StockAvailableCount=0 OrdersQty=0 ExpectedStock=-10 ExpectedStockCount=0 Mat_required=40"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test::RowTexts(Run(kPurchasePlanningReportId, c.controls),
                             {"Mat_Name", "Ut_Name", "CurrentStock", "f2", "f1", "f0", "SalesMonthlCount",
                              "SalesMonthlyAvg", "ReserveStock", "StockAvailableCount", "OrdersQty", "ExpectedStock",
                              "ExpectedStockCount", "Mat_required"}),
              c.want)
        << c.what;
}

// A request of its own controls: without the bill types it counts no sale and no reserved
// quantity, as when none is checked; the text of one double quote counts every type, as when
// all are checked.
TEST_F(TurnoverReports, PurchasePlanningBillTypesOfARequest) {
  const auto rows = [](const bj::object& res) {
    return test::RowTexts(res, {"Mat_Name", "CurrentStock", "f0", "SalesMonthlyAvg", "OrdersQty", "Mat_required"});
  };
  const TDateTime to = TDateTime::FromDate(2024, 3, 31);
  const auto request = [&](const char* billTypes) {
    TBC_Report report(*session_, kPurchasePlanningReportId);
    report.json.AddCategorie("TabSheet1", "", 1);
    report.json.AddType_Date("DTo", "", false, true, to);
    report.json.AddEditInteger("Edt_SellingMonthCount", "", 3);
    if (billTypes) {
      report.json.AddMultiSelectCombo("Frm_Bills", "", {});
      report.json.SetControlValue("Frm_Bills", billTypes);
    }
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    return rows(res);
  };
  const Rows none = request(nullptr);
  ASSERT_FALSE(none.empty());
  EXPECT_EQ(none.front(), "Mat_Name=Rice CurrentStock=93 f0=0 SalesMonthlyAvg=0 OrdersQty=0 Mat_required=0");
  EXPECT_EQ(none, rows(Run(kPurchasePlanningReportId,
                           {{"DTo", to}, {"Edt_SellingMonthCount", 3}, {"Frm_Bills", ""}})));
  const Rows every = request("\"");
  ASSERT_FALSE(every.empty());
  EXPECT_EQ(every.front(), "Mat_Name=Rice CurrentStock=93 f0=10 SalesMonthlyAvg=11.67 OrdersQty=8 Mat_required=0");
  EXPECT_EQ(every, rows(Run(kPurchasePlanningReportId, {{"DTo", to}, {"Edt_SellingMonthCount", 3}})));
}

TEST_F(TurnoverReports, PurchasePlanningColumnsFollowTheMonths) {
  const bj::object res =
      Run(kPurchasePlanningReportId, {{"DTo", TDateTime::FromDate(2024, 3, 31)}, {"Edt_SellingMonthCount", 2}});
  const std::string fields = ColumnFields(res);
  EXPECT_NE(fields.find("br_name f1 f0 SalesMonthlyAvg"), std::string::npos) << fields;
  // The month columns are made per run, so that a saved layout does not keep them.
  for (const char* f : {"f1", "f0"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(res, "SalesMonthlyAvg", "IsDynamic"), "false");
  // Without months the report keeps one, in the columns and the rows alike.
  const bj::object none =
      Run(kPurchasePlanningReportId, {{"DTo", TDateTime::FromDate(2024, 3, 31)}, {"Edt_SellingMonthCount", 0}});
  EXPECT_NE(ColumnFields(none).find("br_name f0 SalesMonthlyAvg"), std::string::npos) << ColumnFields(none);
  EXPECT_EQ(test::RowTexts(none, {"Mat_Name", "f0", "SalesMonthlyAvg"}),
            (Rows{"Mat_Name=Rice f0=10 SalesMonthlyAvg=10", "Mat_Name=Saw f0=0 SalesMonthlyAvg=0",
                  "Mat_Name=Wheat f0=10 SalesMonthlyAvg=10"}));
}

// Both write their rows into a named table; the derived tables keep the figures a table can hold
// (no division by an average of 0).
TEST_F(TurnoverReports, ResultTableMode) {
  for (const auto& [repid, controls] : std::vector<std::pair<int, Controls>>{
           {kStaticMatsReportId, {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}}},
           {kPurchasePlanningReportId, {{"DTo", TDateTime::FromDate(2024, 3, 31)}, {"Frm_Bills", ""}}}}) {
    const std::string table = "turnover_rows_" + std::to_string(repid);
    ASSERT_NO_THROW(Run(repid, controls, table)) << repid;
    EXPECT_EQ(test::FirstValue(session_->Connection(), "select count(*) from " + table),
              repid == kStaticMatsReportId ? "4" : "3")
        << repid;
  }
}

}  // namespace
}  // namespace quenda
