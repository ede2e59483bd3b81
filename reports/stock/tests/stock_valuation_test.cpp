// Item balance and stock valuation on a small company: rice (kg, bags of 10) bought into two stores, sold and
// moved between them; boxed screws in pieces, packs of 6 and crates of 12.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_keys.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/mat_bal_report.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/stock/tests/stock_documents.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace detail_stock_valuation_test {

namespace bj = boost::json;

// Item classes, stores, branches and colours have no card.
const char* kValuationCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tools',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',0,0,uuid()), (3,'Yard',0,0,uuid());
insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_uuid) values (2,'S','0','South',1,uuid());
insert into mat_specdef (msd_id, msd_name) values (1,'Red'), (2,'Blue');
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Items 1 rice (kg at 2, bags of 10 at 18), 2 screws (pieces at 1, packs of 6 at 5, crates of 12 at
// 10), 3 nails (never moved); bill types 1 purchase, 2 sale, 4 transfer. Each store keeps its own
// cost. Rice: 100 kg into Main at 2 (Jan 10), 20 kg into Shelf at 3 in branch 2 (Jan 11), 10 kg
// sold from Main at 5 (Mar 1) while first-in-first-out cost kinds are in use, so that the sale
// records its cost, 5 kg moved from Main to Shelf (Mar 5): Main 85, Shelf 25; Shelf's purchase is
// blue, the other rice lines red. Screws: 25 pieces into Main at 1 (Jan 5). Purchases are on credit.
// The items' custom field Brand: Delta for rice, Acme for the others; the lines' field Lot stays empty.
void SaveValuation(Tu_session& s) {
  s.Options().SaveOption("SeperateMatCostForStor", "1");
  s.Options().LoadCompanyOptions(false);
  TDc_CustomField field(s);
  field.Clear();
  field.CustomFields_Name = field.CustomFields_EName = "Brand";
  field.CustomFields_Type = 1;
  field.CustomFields_ShowInRep = true;
  if (!field.SaveData(MyInsert)) throw std::runtime_error("custom field not saved");
  TDc_CustomField lot(s);
  lot.Clear();
  lot.CustomFields_Name = lot.CustomFields_EName = "Lot";
  lot.CustomFields_CardID = 7;
  lot.CustomFields_Type = 1;
  lot.CustomFields_ShowInRep = true;
  if (!lot.SaveData(MyInsert)) throw std::runtime_error("bill-line custom field not saved");
  const auto brand = [&](const char* name) {
    return [&s, name](TDC_material& m) {
      m.MatCustomField.SetCustomFieldsVal(s, 0, m.MatCustomFieldsVal, Variant(name));
    };
  };
  const int rice = test::SaveItem(s, "R1", "Rice", 1,
                                  {{.name = "kg", .buy = 2}, {.name = "bag", .equal = 10, .buy = 18, .def = 0}},
                                  [&](TDC_material& m) {
                                    brand("Delta")(m);
                                    m.Material_Unit2 = "2";  // the statistics unit
                                  });
  const int screws = test::SaveItem(s, "S1", "Screws", 2,
                                    {{.name = "pc", .buy = 1},
                                     {.name = "pack", .equal = 6, .buy = 5, .def = 0},
                                     {.name = "crate", .equal = 12, .buy = 10, .def = 0}},
                                    brand("Acme"));
  const int nails = test::SaveItem(s, "N1", "Nails", 2, {{.name = "kg", .buy = 4}}, brand("Acme"));
  if (rice != 1 || screws != 2 || nails != 3) throw std::runtime_error("item ids");
  test::ReportDocuments docs(s);
  const int purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& t) {
    t.effect_avg = true;
    t.effectlastpr = true;
  });
  const int sale = test::StockBillType(docs, "Sale", -1);
  s.Connection().RunCommand("alter table bill_type auto_increment=4");
  const int transfer = test::StockBillType(docs, "Transfer", 0);
  if (purchase != 1 || sale != 2 || transfer != 4) throw std::runtime_error("type ids");
  const int kg = test::UnitOf(s, rice, 1);
  const auto save = [&](int type, int m, int d, test::LookupLine line, int store, int to,
                        const std::function<void(TBC_bill&, TDc_bill_detail&)>& shape = {}) {
    auto b = docs.Bill(type, TDateTime::FromDate(2024, m, d), {line}, store, to);
    b->Setpay_type(type != purchase);
    if (line.item == rice) b->bill_detailsList().GetItem(0).SetSpecification(1, "Red", 0, "", 0, "", 0, "");
    if (shape) shape(*b, b->bill_detailsList().GetItem(0));
    test::ReportDocuments::Save(*b);
  };
  save(purchase, 1, 5, {screws, test::UnitOf(s, screws, 1), 25, 1}, 1, 0);
  save(purchase, 1, 10, {rice, kg, 100, 2}, 1, 0);
  save(purchase, 1, 11, {rice, kg, 20, 3}, 2, 0, [](TBC_bill& b, TDc_bill_detail& l) {
    b.Setbill_brid(2);
    l.SetSpecification(2, "Blue", 0, "", 0, "", 0, "");
  });
  const int kept = s.Options().BillcostPrIndex;
  s.Options().BillcostPrIndex = 12;
  save(sale, 3, 1, {rice, kg, 10, 5}, 1, 0);
  s.Options().BillcostPrIndex = kept;
  save(transfer, 3, 5, {rice, kg, 5, 0}, 1, 2);
}

using Controls = std::map<std::string, Variant>;

class StockValuation : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kValuationCompany);
    SaveValuation(*test::ReportSession(db_));
  }
  // Every session reads the company's options.
  void SetUp() override { session_ = test::LoggedInSession(db_); }
  // Up to the end of March 2024, all three bill types, buying prices of the first unit.
  bj::object Valuation(Controls controls) {
    controls.emplace("DFrom", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTo", TDateTime::FromDate(2024, 3, 31));
    controls.emplace("Frm_Bills", "1,2,4");
    controls.emplace("Frm_PrType1", 0);
    return test::RunReport(*session_, kStockValuationReportId, controls);
  }
  static std::vector<std::string> Rows(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
  // Runs `reports` with the lines keeping their own colours, then puts the options back.
  void WithLineColours(const std::function<void()>& reports) {
    TBC_Options& o = session_->Options();
    const bool keptMulti = o.EnabelMultiItemSpecification, keptColour = o.ThereISColor;
    o.EnabelMultiItemSpecification = o.ThereISColor = true;
    reports();
    o.EnabelMultiItemSpecification = keptMulti, o.ThereISColor = keptColour;
  }
};

TEST_F(StockValuation, ByItemAndStoreAndByItemAlone) {
  // A move between stores changes each store's balance and leaves the item's unchanged.
  EXPECT_EQ(Rows(Valuation({{"ch_GroupBy", "0,2"}}), {"Mat_NAme", "storage_name", "St_TotAmount", "Mat_Amount", "ItemsPr"}),
            (std::vector<std::string>{
                "Mat_NAme=Rice storage_name=Main St_TotAmount=85 Mat_Amount=170 ItemsPr=2",
                "Mat_NAme=Rice storage_name=Shelf St_TotAmount=25 Mat_Amount=50 ItemsPr=2",
                "Mat_NAme=Screws storage_name=Main St_TotAmount=25 Mat_Amount=25 ItemsPr=1"}));
  const bj::object res = Valuation({{"ch_GroupBy", "0"}, {"Cb_Ut", 2}});
  // In bags: 11 bags of rice at 18; screws in packs of 6 at 5.
  EXPECT_EQ(Rows(res, {"Mat_NAme", "ut_name", "St_TotAmount", "Mat_Amount"}),
            (std::vector<std::string>{"Mat_NAme=Rice ut_name=bag St_TotAmount=11 Mat_Amount=198",
                                      "Mat_NAme=Screws ut_name=pack St_TotAmount=4.17 Mat_Amount=20.83"}));
}

TEST_F(StockValuation, RowsWithoutGroupingAndTheSingleValue) {
  EXPECT_EQ(Rows(Valuation({{"ch_GroupBy", ""}}), {"Mat_Amount", "St_TotAmount"}),
            (std::vector<std::string>{"Mat_Amount=245 St_TotAmount=135"}));
  TBC_Report report(*session_, kStockValuationReportId);
  report.get_param_search(false, true, false);
  // The form starts at the accounting file's first day unless told otherwise.
  report.json.SetControlValue("DFrom", TDateTime::FromDate(2024, 1, 1));
  report.json.SetControlValue("DTo", TDateTime::FromDate(2024, 3, 31));
  report.json.SetControlValue("Frm_Bills", "1,2,4");
  report.json.SetControlValue("Frm_PrType1", 0);
  report.json.SetControlValue("ch_GroupBy", "0,2,10");
  EXPECT_EQ(report.DoSearchOneResult(), "245");
}

TEST_F(StockValuation, FiltersAndOptions) {
  struct Case {
    const char* name;
    Controls controls;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"one store", {{"ch_GroupBy", "0"}, {"F_Storage", 2}}, {"Mat_NAme=Rice St_TotAmount=25"}},
      {"one class", {{"ch_GroupBy", "0"}, {"F_Class", 2}}, {"Mat_NAme=Screws St_TotAmount=25"}},
      {"up to February", {{"ch_GroupBy", "0"}, {"DTo", TDateTime::FromDate(2024, 2, 29)}},
       {"Mat_NAme=Rice St_TotAmount=120", "Mat_NAme=Screws St_TotAmount=25"}},
      {"purchases only", {{"ch_GroupBy", "0"}, {"Frm_Bills", "1"}},
       {"Mat_NAme=Rice St_TotAmount=120", "Mat_NAme=Screws St_TotAmount=25"}},
      {"no bill type", {{"ch_GroupBy", "0"}, {"Frm_Bills", ""}}, {}},
      {"items without movement, zeros shown", {{"ch_GroupBy", "0"}, {"Frm_Bills", ""}, {"ch_options", "1"}},
       {"Mat_NAme=Nails St_TotAmount=0", "Mat_NAme=Rice St_TotAmount=0", "Mat_NAme=Screws St_TotAmount=0"}},
      {"items without movement, zeros left out", {{"ch_GroupBy", "0"}, {"Frm_Bills", ""}, {"ch_options", "0,1"}}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(Valuation(c.controls), {"Mat_NAme", "St_TotAmount"}), c.rows) << c.name;
}

// The item custom fields of the valuation are named without a prefix, where the item balance
// puts "Mats" before them, so that a caller or a saved template naming them so sets the filter:
// only rice is of the brand Delta.
TEST_F(StockValuation, ItemCustomFieldFiltersAreNamedWithoutAPrefix) {
  const std::vector<std::string> names =
      test::CustomFieldControlNames(*session_, kStockValuationReportId, "PageCustomFieldsSearch");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(test::CustomFieldControlNames(*session_, kMatBalReportId, "PageCustomFieldsSearch"),
            std::vector<std::string>{"Mats" + names[0]});
  EXPECT_TRUE(test::FormHasControl(*session_, kStockValuationReportId, "panel_filters_cust0"));
  EXPECT_EQ(Rows(Valuation({{"ch_GroupBy", "0"}, {names[0], "Delta"}}), {"Mat_NAme"}),
            std::vector<std::string>{"Mat_NAme=Rice"});
}

TEST_F(StockValuation, UnitSplitHandsTheRemainderDown) {
  // 25 screws: 2 crates of 12, no pack of 6, 1 piece; 120 kg of rice: 12 bags, 0 kg.
  EXPECT_EQ(Rows(Valuation({{"ch_GroupBy", "10"}, {"DTo", TDateTime::FromDate(2024, 2, 29)}, {"ch_options", "2"}}),
                 {"Mat_NAme", "ut_name", "St_TotAmount", "Mat_Amount"}),
            (std::vector<std::string>{
                "Mat_NAme=Rice ut_name=bag St_TotAmount=12 Mat_Amount=216",
                "Mat_NAme=Rice ut_name=kg St_TotAmount=0 Mat_Amount=0",
                "Mat_NAme=Screws ut_name=crate St_TotAmount=2 Mat_Amount=20",
                "Mat_NAme=Screws ut_name=pack St_TotAmount=0 Mat_Amount=0",
                "Mat_NAme=Screws ut_name=pc St_TotAmount=1 Mat_Amount=1"}));
}

TEST_F(StockValuation, RecordedCostInOutAndMonthEnds) {
  // Each store costed apart is valued at the cost its lines recorded, up to each month's end: rice
  // came in at 2 (100 kg) and 3 (20 kg) and 10 kg left at 2 in March, the move nets out.
  const bj::object res = Valuation({{"ch_GroupBy", "0"}, {"Frm_PrType1", 13}, {"ch_groupbyperiod", true},
                                    {"Edit_Periodscount", 2}});
  EXPECT_EQ(Rows(res, {"Mat_NAme", "St_TotAmount", "f1", "f0", "Mat_Amount"}),
            (std::vector<std::string>{"Mat_NAme=Rice St_TotAmount=110 f1=260 f0=240 Mat_Amount=240",
                                      "Mat_NAme=Screws St_TotAmount=25 f1=25 f0=25 Mat_Amount=25"}));
  // The month columns are made per run: a saved layout does not keep them.
  for (const char* f : {"f1", "f0"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(res, "Mat_Amount", "IsDynamic"), "false");
  // Called alone: the move between stores is neither in nor out.
  TStockValuationArgs a;
  a.To = TDateTime::FromDate(2024, 3, 31);
  a.BillTypes = kAllBillTypes;
  a.PriceKind = 0;
  a.By[svItem] = true;
  a.InOut = true;
  a.MovementDates = true;
  auto q = session_->Connection().CreateQuery();
  GetLastPerMatReport(*q, *session_, a, TReportOpen{});
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName("Mat_NAme").AsString(), "Rice");
  EXPECT_DOUBLE_EQ(q->FieldByName("InAmount").AsFloat(), 120);
  EXPECT_DOUBLE_EQ(q->FieldByName("OutAmount").AsFloat(), 10);
  EXPECT_DOUBLE_EQ(q->FieldByName("InPrice").AsFloat(), 260);
  EXPECT_EQ(q->FieldByName("MaxMovement_Date").AsDateTime(), TDateTime::FromDate(2024, 3, 5));
}

TEST_F(StockValuation, RecordedCostOfTheLinesWithCostKindsInUse) {
  // With first-in-first-out cost kinds the sale leaves at its recorded cost of 2: 100*2 + 20*3 - 10*2.
  const int kept = session_->Options().BillcostPrIndex;
  session_->Options().BillcostPrIndex = 12;
  const bj::object res = Valuation({{"ch_GroupBy", "0"}, {"Frm_PrType1", 13}});
  session_->Options().BillcostPrIndex = kept;
  EXPECT_EQ(Rows(res, {"Mat_NAme", "St_TotAmount", "Mat_Amount", "ItemsPr"}),
            (std::vector<std::string>{"Mat_NAme=Rice St_TotAmount=110 Mat_Amount=240 ItemsPr=2.18",
                                      "Mat_NAme=Screws St_TotAmount=25 Mat_Amount=25 ItemsPr=1"}));
}

TEST_F(StockValuation, StockValueOfAFinalAccount) {
  // Stores here name no final account: every store counts; the date bounds the balance.
  TStockFilters none;
  EXPECT_DOUBLE_EQ(StockValueOfFinalAccount(*session_, 0, "03", TDateTime::FromDate(2024, 3, 31), 1, 1, 0, 0, none, true),
                   245);
  EXPECT_DOUBLE_EQ(StockValueOfFinalAccount(*session_, 0, "03", TDateTime::FromDate(2024, 1, 9), 1, 1, 0, 0, none, true),
                   25);

  // Per branch: the Shelf purchase made in branch 2 is that branch's stock.
  std::vector<std::string> groups;
  for (const TStockGroupTotal& g :
       StockValuesOfFinalAccount(*session_, 0, "03", TDateTime::FromDate(2024, 3, 31), 1, 1, 0, 0, none, true, true, false))
    groups.push_back(std::to_string(g.Branch) + ":" + test::ShortNumber(g.Value));
  EXPECT_EQ(groups, (std::vector<std::string>{"0:205", "2:40"}));
  const auto one = StockValuesOfFinalAccount(*session_, 0, "03", TDateTime::FromDate(2024, 3, 31), 1, 1, 0, 0, none,
                                             true, false, false);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].Value, 245);
}

TEST_F(StockValuation, PriceKindsWithoutAListOfTheirOwn) {
  // Rice: bought at 2 into Main (Jan 10) and at 3 into Shelf (Jan 11); the later sale (cost 2) and
  // move (cost 0) carry no purchase cost. Each store keeps its own cost, so the last cost and the
  // last purchase price are each store's own.
  struct Case {
    int kind;
    const char* groups;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {19, "0", {"Mat_NAme=Rice Mat_Amount=245", "Mat_NAme=Screws Mat_Amount=25"}},
      {19, "0,2",
       {"Mat_NAme=Rice storage_name=Main Mat_Amount=170", "Mat_NAme=Rice storage_name=Shelf Mat_Amount=75",
        "Mat_NAme=Screws storage_name=Main Mat_Amount=25"}},
      {15, "0,2",
       {"Mat_NAme=Rice storage_name=Main Mat_Amount=170", "Mat_NAme=Rice storage_name=Shelf Mat_Amount=75",
        "Mat_NAme=Screws storage_name=Main Mat_Amount=25"}},
      {14, "0,2",
       {"Mat_NAme=Rice storage_name=Main Mat_Amount=170", "Mat_NAme=Rice storage_name=Shelf Mat_Amount=75",
        "Mat_NAme=Screws storage_name=Main Mat_Amount=25"}},
      {22, "0,2",
       {"Mat_NAme=Rice storage_name=Main Mat_Amount=170", "Mat_NAme=Rice storage_name=Shelf Mat_Amount=75",
        "Mat_NAme=Screws storage_name=Main Mat_Amount=25"}},
      // The recorded cost, as for kind 13.
      {12, "0", {"Mat_NAme=Rice Mat_Amount=240", "Mat_NAme=Screws Mat_Amount=25"}},
  };
  for (const Case& c : cases) {
    const bj::object res = Valuation({{"ch_GroupBy", c.groups}, {"Frm_PrType1", c.kind}});
    EXPECT_EQ(std::string(c.groups) == "0" ? Rows(res, {"Mat_NAme", "Mat_Amount"})
                                           : Rows(res, {"Mat_NAme", "storage_name", "Mat_Amount"}),
              c.rows)
        << c.kind << " by " << c.groups;
  }
}

TEST_F(StockValuation, SellingPriceAndItemFields) {
  // The newest entering line with a selling price counts: Main's purchase (4 a kg), not Shelf's
  // later one without a price, nor the sale's. A save gives only lines of serial-numbered items a
  // selling price: rice's lines take theirs as data brought in.
  Tconnection& conn = session_->Connection();
  conn.RunCommand("update bill_detail set bd_sellprice=if(Process_Material_ID<>1,0,"
                  "case when Store_To_ID=1 then 4 when Store_To_ID=0 then 9 else 0 end)");
  const bool kept = session_->Options().SetSnPriceFromBuyBills;
  session_->Options().SetSnPriceFromBuyBills = true;
  const bj::object valuation = Valuation({{"ch_GroupBy", "0"}, {"Cb_Ut", 2}});
  const bj::object balance = test::RunReport(*session_, kMatBalReportId,
                                             {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}, {"Frm_Bills", "1,2,4"},
                                              {"ch_GroupBy", "0"}, {"F_Material", 1}});
  session_->Options().SetSnPriceFromBuyBills = kept;
  conn.RunCommand("update bill_detail set bd_sellprice=0");
  // The field's alias is the one the column header names.
  std::string brand;
  for (const auto& col : valuation.at("columns").as_array())
    if (json::GetStr(col.as_object(), "text") == "Brand") brand = json::GetStr(col.as_object(), "datafield");
  ASSERT_FALSE(brand.empty());
  EXPECT_EQ(Rows(valuation, {"Mat_NAme", "ut_name", "sellprice", brand.c_str()}),
            (std::vector<std::string>{"Mat_NAme=Rice ut_name=bag sellprice=40 " + brand + "=Delta",
                                      "Mat_NAme=Screws ut_name=pack sellprice=0 " + brand + "=Acme"}));
  EXPECT_EQ(Rows(balance, {"Material_aname", "St_AAmount", brand.c_str()}),
            (std::vector<std::string>{"Material_aname=Rice St_AAmount=110 " + brand + "=Delta"}));
}

TEST_F(StockValuation, ColourOfTheLinesWithMultiSpecification) {
  // Main's purchase and the move are red, Shelf's purchase blue: red 100 - 10 sold, blue 20.
  bj::object byColour, byColourAndStore, split;
  WithLineColours([&] {
    byColour = Valuation({{"ch_GroupBy", "0,5"}, {"F_Material", 1}});
    byColourAndStore = Valuation({{"ch_GroupBy", "0,2,5"}, {"F_Material", 1}});
    split = Valuation({{"ch_GroupBy", "5,10"}, {"F_Material", 1}, {"ch_options", "2"}});
  });
  EXPECT_EQ(Rows(byColour, {"Mcolor", "St_TotAmount", "Mat_Amount"}),
            (std::vector<std::string>{"Mcolor=Blue St_TotAmount=20 Mat_Amount=40",
                                      "Mcolor=Red St_TotAmount=90 Mat_Amount=180"}));
  EXPECT_EQ(Rows(byColourAndStore, {"storage_name", "Mcolor", "St_TotAmount"}),
            (std::vector<std::string>{"storage_name=Main Mcolor=Red St_TotAmount=85",
                                      "storage_name=Shelf Mcolor=Blue St_TotAmount=20",
                                      "storage_name=Shelf Mcolor=Red St_TotAmount=5"}));
  // Each colour's balance is split into bags and kilograms on its own.
  EXPECT_EQ(Rows(split, {"Mcolor", "ut_name", "St_TotAmount"}),
            (std::vector<std::string>{"Mcolor=Blue ut_name=bag St_TotAmount=2", "Mcolor=Blue ut_name=kg St_TotAmount=0",
                                      "Mcolor=Red ut_name=bag St_TotAmount=9", "Mcolor=Red ut_name=kg St_TotAmount=0"}));
}

TEST_F(StockValuation, TheMonthEndCaptionAndTheClientSearchOfTheItemBalance) {
  TBC_Report valuation(*session_, kStockValuationReportId);
  valuation.get_param_search(false, true, false);
  ASSERT_NE(valuation.json.GetControl("ch_groupbyperiod"), nullptr);
  EXPECT_EQ(valuation.json.GetControl("ch_groupbyperiod")->ControlCaption(), TermText(8525) + " /" + TermText(3303));
  TBC_Report balance(*session_, kMatBalReportId);
  balance.get_param_search(false, true, false);
  ASSERT_NE(balance.json.GetControl("F_Client"), nullptr);
  EXPECT_EQ(balance.json.GetControl("F_Client")->ControlExtraInt1(), 9);
}

// Stores costed together: rice bought into Main (10 kg at 2) and sold from Shelf (4 kg), which
// leaves Shelf short.
class StoreShortOfStock : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kValuationCompany);
    auto s = test::ReportSession(db_);
    s->Options().SaveOption("SeperateMatCostForStor", "0");
    s->Options().LoadCompanyOptions(false);
    const int rice = test::SaveItem(*s, "R1", "Rice", 1, {{.name = "kg", .buy = 2}});
    test::ReportDocuments docs(*s);
    const int purchase = test::StockBillType(docs, "Purchase", 1);
    const int sale = test::StockBillType(docs, "Sale", -1);
    const int kg = test::UnitOf(*s, rice, 1);
    test::ReportDocuments::Save(*docs.Bill(purchase, TDateTime::FromDate(2024, 3, 1), {{rice, kg, 10, 2}}, 1));
    test::ReportDocuments::Save(*docs.Bill(sale, TDateTime::FromDate(2024, 3, 2), {{rice, kg, 4, 5}}, 2));
  }
  void SetUp() override { session_ = test::LoggedInSession(db_); }
};

TEST_F(StoreShortOfStock, NegativeBalancesAreLeftOutPerKeyOfTheValuation) {
  const TDateTime end = TDateTime::FromDate(2024, 3, 31);
  const TStockFilters none;
  // The income statement's stock is kept per item and store: Shelf's -4 kg is left out, Main's
  // 10 kg at 2 stay.
  EXPECT_DOUBLE_EQ(StockValueOfFinalAccount(*session_, 0, "", end, 1, 1, 0, 0, none, true), 20);
  EXPECT_DOUBLE_EQ(StockValueOfFinalAccount(*session_, 0, "", end, 1, 1, 0, 0, none, false), 12);
  // The final accounts' stock is kept per item over its stores: 6 kg.
  for (const bool byBranch : {false, true}) {
    const auto groups = StockValuesOfFinalAccount(*session_, 0, "", end, 1, 1, 0, 0, none, true, byBranch, false);
    ASSERT_EQ(groups.size(), 1u) << byBranch;
    EXPECT_DOUBLE_EQ(groups[0].Value, 12) << byBranch;
  }
  // The report's single value keeps the keys of its grouping too.
  TBC_Report report(*session_, kStockValuationReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("DFrom", TDateTime::FromDate(2024, 1, 1));
  report.json.SetControlValue("DTo", end);
  report.json.SetControlValue("Frm_Bills", "1,2");
  report.json.SetControlValue("Frm_PrType1", 0);
  report.json.SetControlValue("ch_options", "2");
  for (const auto& [groups, value] : {std::pair{"0,2", "20"}, std::pair{"0", "12"}}) {
    report.json.SetControlValue("ch_GroupBy", groups);
    EXPECT_EQ(report.DoSearchOneResult(), value) << groups;
  }
}

// Rice brought in by opening-balance bills (7 kg on Jan 1, 2 kg on Feb 2) and bought (3 kg on
// Jan 15, 10 kg on Feb 5), then sold (4 kg, Feb 10), all in Main.
class ItemBalanceWithOpeningBills : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    test::RegisterDocumentParts();
    StartSuite(kValuationCompany);
    auto s = test::LoggedInSession(db_);
    const int rice = test::SaveItem(*s, "R1", "Rice", 1, {{.name = "kg", .buy = 2}});
    test::ReportDocuments docs(*s);
    const int opening = test::StockBillType(docs, "Opening", 1, [](TDC_bill_type& t) { t.BType_WorkAsBeginBalance = true; });
    const int purchase = test::StockBillType(docs, "Purchase", 1);
    const int sale = test::StockBillType(docs, "Sale", -1);
    const int kg = test::UnitOf(*s, rice, 1);
    const auto save = [&](int type, int m, int d, double qty) {
      test::ReportDocuments::Save(*docs.Bill(type, TDateTime::FromDate(2024, m, d), {{rice, kg, qty, 2}}, 1));
    };
    save(opening, 1, 1, 7);
    save(purchase, 1, 15, 3);
    save(opening, 2, 2, 2);
    save(purchase, 2, 5, 10);
    save(sale, 2, 10, 4);
  }
  void SetUp() override { session_ = test::LoggedInSession(db_); }
};

TEST_F(ItemBalanceWithOpeningBills, OpeningBillsApartCountOnlyInTheOpeningAndTheBalances) {
  const auto balance = [&](bool apart) {
    return test::RowTexts(
        test::RunReport(*session_, kMatBalReportId,
                        {{"DTP_From", TDateTime::FromDate(2024, 2, 1)}, {"DTP_To", TDateTime::FromDate(2024, 2, 29)},
                         {"Frm_Bills", "1,2,3"}, {"ch_GroupBy", "0"}, {"Ch_GetBeginAmount", apart}}),
        {"St_beginAMount", "St_BInAmount", "St_BAmount", "St_InAmount", "St_OutAmount", "St_Amount", "St_AAmount"});
  };
  // Apart, the opening bills leave the ins of the period and those brought forward.
  EXPECT_EQ(balance(true), (std::vector<std::string>{"St_beginAMount=9 St_BInAmount=3 St_BAmount=10 St_InAmount=10 "
                                                     "St_OutAmount=4 St_Amount=6 St_AAmount=18"}));
  EXPECT_EQ(balance(false), (std::vector<std::string>{"St_beginAMount=- St_BInAmount=10 St_BAmount=10 St_InAmount=12 "
                                                      "St_OutAmount=4 St_Amount=8 St_AAmount=18"}));
}

class ItemBalance : public StockValuation {
 protected:
  // February and March 2024, all bill types, every line.
  bj::object Balance(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 2, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 3, 31));
    controls.emplace("Frm_Bills", "1,2,4");
    return test::RunReport(*session_, kMatBalReportId, controls);
  }
};

TEST_F(ItemBalance, BroughtForwardPeriodAndEndPerItemAndStore) {
  // January's purchases are brought forward; March's sale and move fall in the period.
  EXPECT_EQ(Rows(Balance({}), {"Material_aname", "Storage_Name", "St_BAmount", "St_InAmount", "St_OutAmount", "St_Amount",
                               "St_AAmount"}),
            (std::vector<std::string>{
                "Material_aname=Rice Storage_Name=Main St_BAmount=100 St_InAmount=0 St_OutAmount=15 St_Amount=-15 "
                "St_AAmount=85",
                "Material_aname=Rice Storage_Name=Shelf St_BAmount=20 St_InAmount=5 St_OutAmount=0 St_Amount=5 "
                "St_AAmount=25",
                "Material_aname=Screws Storage_Name=Main St_BAmount=25 St_InAmount=0 St_OutAmount=0 St_Amount=0 "
                "St_AAmount=25"}));
}

TEST_F(ItemBalance, TextResultIsTheSerialisedResult) {
  const std::pair<int, Controls> runs[] = {
      {kMatBalReportId, {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}, {"Frm_Bills", "1,2,4"}}},
      {kMatBalReportId, {{"DTP_To", TDateTime::FromDate(2024, 3, 31)}, {"ch_GroupBy", "0"}, {"Cb_Ut", 2}}},
      {kStockValuationReportId, {{"DTo", TDateTime::FromDate(2024, 3, 31)}, {"Frm_Bills", "1,2,4"}}},
      {kStockValuationReportId, {{"DTo", TDateTime::FromDate(2024, 3, 31)}, {"ch_GroupBy", "0"}, {"Cb_Ut", 2}}},
  };
  for (const auto& [id, controls] : runs)
    EXPECT_EQ(test::RunReportText(*session_, id, controls), bj::serialize(test::RunReport(*session_, id, controls)))
        << id;
}

TEST_F(ItemBalance, OptionsAndFilters) {
  struct Case {
    const char* name;
    Controls controls;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"by item in bags", {{"ch_GroupBy", "0"}, {"Cb_Ut", 2}, {"F_Material", 1}},
       {"Material_aname=Rice Storage_Name=- St_BAmount=12 St_AAmount=11"}},
      {"the period alone", {{"Ch_withoutPrev", true}},
       {"Material_aname=Rice Storage_Name=Main St_BAmount=0 St_AAmount=-15",
        "Material_aname=Rice Storage_Name=Shelf St_BAmount=0 St_AAmount=5",
        "Material_aname=Screws Storage_Name=Main St_BAmount=0 St_AAmount=0"}},
      {"negatives and zeros left out", {{"Ch_withoutPrev", true}, {"Ch_zeromat", true}, {"Ch_IgnoreNegativeItems", true}},
       {"Material_aname=Rice Storage_Name=Shelf St_BAmount=0 St_AAmount=5"}},
      {"free quantities only", {{"Cb_GiftMat", 2}, {"ch_GroupBy", "0"}, {"F_Material", 1}},
       {"Material_aname=Rice Storage_Name=- St_BAmount=0 St_AAmount=0"}},
      {"no bill type", {{"Frm_Bills", ""}}, {}},
      {"one store, up to February", {{"F_Storage", 2}, {"DTP_To", TDateTime::FromDate(2024, 2, 29)}},
       {"Material_aname=Rice Storage_Name=Shelf St_BAmount=20 St_AAmount=20"}},
      {"items without movement in every store", {{"chk_IgnorEmptyItems", true}, {"F_Class", 2}},
       {"Material_aname=Nails Storage_Name=Main St_BAmount=0 St_AAmount=0",
        "Material_aname=Nails Storage_Name=Shelf St_BAmount=0 St_AAmount=0",
        "Material_aname=Nails Storage_Name=Yard St_BAmount=0 St_AAmount=0",
        "Material_aname=Screws Storage_Name=Main St_BAmount=25 St_AAmount=25",
        "Material_aname=Screws Storage_Name=Shelf St_BAmount=0 St_AAmount=0",
        "Material_aname=Screws Storage_Name=Yard St_BAmount=0 St_AAmount=0"}},
      {"items without movement in the chosen store", {{"chk_IgnorEmptyItems", true}, {"F_Class", 2}, {"F_Storage", 3}},
       {"Material_aname=Nails Storage_Name=Yard St_BAmount=0 St_AAmount=0",
        "Material_aname=Screws Storage_Name=Yard St_BAmount=0 St_AAmount=0"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(Balance(c.controls), {"Material_aname", "Storage_Name", "St_BAmount", "St_AAmount"}), c.rows) << c.name;
}

// The custom-field filters of items and of bill lines are named with their prefixes, so that a
// caller or a saved template naming them so sets the filter.
TEST_F(ItemBalance, CustomFieldFiltersAreNamedWithTheirPrefixes) {
  TBC_Report form(*session_, kMatBalReportId);
  form.get_param_search(false, true, false);
  const struct {
    const char* category;
    const char* prefix;
    const char* value;
    std::vector<std::string> rows;
  } cases[] = {
      {"PageCustomFieldsSearch", "Mats", "Acme", {"Material_aname=Screws Storage_Name=Main St_AAmount=25"}},
      {"TabCustomFieldsBillDet", "BillDetails", "L7", {}},
  };
  for (const auto& c : cases) {
    std::vector<TJsonControl*> fields;
    form.json.GetCustomFieldControls(fields, form.json.CategorieByName(c.category));
    ASSERT_EQ(fields.size(), 1u) << c.category;
    const std::string name = fields[0]->RealControlName();
    EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
    EXPECT_EQ(Rows(Balance({{name, c.value}}), {"Material_aname", "Storage_Name", "St_AAmount"}), c.rows) << name;
  }
  EXPECT_EQ(Rows(Balance({}), {"Material_aname"}).size(), 3u);
}

TEST_F(ItemBalance, ColourNamesOfTheLinesWithMultiSpecification) {
  // As in the valuation: red 100 bought, 10 sold and 5 moved to Shelf; blue 20 into Shelf.
  bj::object byColour, byStore, split;
  WithLineColours([&] {
    byColour = Balance({{"ch_GroupBy", "0,6"}, {"F_Material", 1}});
    byStore = Balance({{"ch_GroupBy", "0,2,6"}, {"F_Material", 1}});
    split = Balance({{"ch_GroupBy", "2,3,6"}, {"F_Material", 1}});
  });
  EXPECT_EQ(Rows(byColour, {"Mcolor", "Mcolorid", "St_AAmount"}),
            (std::vector<std::string>{"Mcolor=Blue Mcolorid=2 St_AAmount=20", "Mcolor=Red Mcolorid=1 St_AAmount=90"}));
  EXPECT_EQ(Rows(byStore, {"Storage_Name", "Mcolor", "St_AAmount"}),
            (std::vector<std::string>{"Storage_Name=Main Mcolor=Red St_AAmount=85",
                                      "Storage_Name=Shelf Mcolor=Blue St_AAmount=20",
                                      "Storage_Name=Shelf Mcolor=Red St_AAmount=5"}));
  // Each colour's balance in a store is split into bags and kilograms on its own.
  EXPECT_EQ(Rows(split, {"Storage_Name", "Mcolor", "Ut_Name", "St_AAmount"}),
            (std::vector<std::string>{"Storage_Name=Main Mcolor=Red Ut_Name=bag St_AAmount=8",
                                      "Storage_Name=Main Mcolor=Red Ut_Name=kg St_AAmount=5",
                                      "Storage_Name=Shelf Mcolor=Blue Ut_Name=bag St_AAmount=2",
                                      "Storage_Name=Shelf Mcolor=Blue Ut_Name=kg St_AAmount=0",
                                      "Storage_Name=Shelf Mcolor=Red Ut_Name=bag St_AAmount=0",
                                      "Storage_Name=Shelf Mcolor=Red Ut_Name=kg St_AAmount=5"}));
}

TEST_F(ItemBalance, StatisticsQuantitiesPerStoreWithoutTheItem) {
  // The rows name the items' statistics unit even when the items are not grouped; the lines
  // carry no statistics quantity here.
  EXPECT_EQ(Rows(Balance({{"ch_GroupBy", "2"}, {"CH_StatisticsUT", true}}), {"Storage_Name", "St_AAmount"}),
            (std::vector<std::string>{"Storage_Name=Main St_AAmount=0", "Storage_Name=Shelf St_AAmount=0"}));
  // Per item the row's unit and the statistics unit column both name it.
  EXPECT_EQ(Rows(Balance({{"ch_GroupBy", "0"}, {"CH_StatisticsUT", true}, {"F_Material", 1}}),
                 {"Material_aname", "Ut_Name", "Material_unit2"}),
            (std::vector<std::string>{"Material_aname=Rice Ut_Name=2 Material_unit2=2"}));
}

TEST_F(ItemBalance, UnitSplitAndTheSingleValue) {
  EXPECT_EQ(Rows(Balance({{"ch_GroupBy", "3"}, {"F_Material", 2}}), {"Ut_Name", "St_AAmount"}),
            (std::vector<std::string>{"Ut_Name=crate St_AAmount=2", "Ut_Name=pack St_AAmount=0", "Ut_Name=pc St_AAmount=1"}));
  TBC_Report report(*session_, kMatBalReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("DTP_To", TDateTime::FromDate(2024, 3, 31));
  report.json.SetControlValue("Frm_Bills", "1,2,4");
  EXPECT_EQ(report.DoSearchOneResult(), "135");
}

}  // namespace detail_stock_valuation_test
}  // namespace quenda
