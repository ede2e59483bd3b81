// Item sections through the stock valuation and the two reports built on it: coffee whose lines
// carry a grade and an origin, bought from one supplier in two grades and sold from both.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/in_bill_ages_report.h"
#include "reports/sales/sales_by_supplier_report.h"
#include "reports/sales/sales_reports.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/stock/tests/stock_documents.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

// Item classes, stores and the sections themselves have no card; the suppliers' account stays
// a row as in the other report tests.
const char* kSectionsCompany = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid());
insert into acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) values
 (30,1,'30','suppliers',1,uuid());
insert into mat_sections (Mat_SecId, Sec_Type, sec_name) values (1,'S','Grade'), (2,'S','Origin');
delete from bill_type;
alter table bill_type auto_increment=1;
)";

// Coffee (kg at 5, bags of 3 kg at 15) from the supplier: 10 kg of grade A from Yemen (Jan 5),
// 6 kg of grade B from Brazil (Feb 5), 2 kg more of A (Mar 1); 8 kg of A sold (Mar 10) and 5 kg
// of B (Mar 12). A stands at 4 kg, B at 1.
int SaveCoffee(Tu_session& s) {
  const int coffee = test::SaveItem(s, "C1", "Coffee", 1,
                                    {{.name = "kg", .buy = 5}, {.name = "bag", .equal = 3, .buy = 15, .def = 0}});
  const int supplier = test::SaveClient(s, "Beans Co", 30);
  test::ReportDocuments docs(s);
  // Its purchases set the last purchase prices, which the price kinds by section read.
  const int purchase = test::StockBillType(docs, "Purchase", 1, [](TDC_bill_type& t) { t.effectlastpr = true; });
  const int sale = test::StockBillType(docs, "Sale", -1);
  const int kg = test::UnitOf(s, coffee, 1);
  const auto save = [&](int type, int m, int d, double amount, double price, const char* grade, const char* origin) {
    auto b = docs.Bill(type, TDateTime::FromDate(2024, m, d), {{coffee, kg, amount, price}});
    b->Setpay_type(type == sale);
    if (type == purchase) b->SetClient(supplier, 0, false, true);
    b->bill_detailsList().GetItem(0).SetMat_col(1, grade);
    b->bill_detailsList().GetItem(0).SetMat_col(2, origin);
    test::ReportDocuments::Save(*b);
  };
  save(purchase, 1, 5, 10, 4, "A", "Yemen");
  save(purchase, 2, 5, 6, 3, "B", "Brazil");
  save(purchase, 3, 1, 2, 5, "A", "Yemen");
  save(sale, 3, 10, 8, 10, "A", "Yemen");
  save(sale, 3, 12, 5, 9, "B", "Brazil");
  return supplier;
}

class ItemSections : public test::ReportSuite {
 protected:
  // The session learns of the sections as the company's options load.
  static void SectionsInUse(Tu_session& s) { s.Options().IsThereMatSeciotns = true; }
  static void SetUpTestSuite() {
    RegisterStockReports();
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(kSectionsCompany);
    auto s = test::ReportSession(db_);
    SectionsInUse(*s);
    supplier_ = SaveCoffee(*s);
  }
  void SetUp() override {
    ReportSuite::SetUp();
    SectionsInUse(*session_);
  }
  bj::object Run(int repid, Controls controls) {
    controls.emplace("DTo", TDateTime::FromDate(2024, 12, 31));
    return test::RunReport(*session_, repid, controls);
  }
  // The section columns are captioned with the sections' names and offered with the item.
  static void ExpectSectionColumns(const bj::object& res) {
    EXPECT_EQ(test::ColumnMember(res, "Mat_Col1", "text"), "Grade");
    EXPECT_EQ(test::ColumnMember(res, "Mat_Col2", "text"), "Origin");
    EXPECT_EQ(test::ColumnMember(res, "Mat_Col1", "canshow"), "true");
  }
  static inline int supplier_ = 0;
};

TEST_F(ItemSections, TheValuationKeepsEachSectionApart) {
  const Controls base = {{"DFrom", TDateTime::FromDate(2024, 1, 1)}, {"Frm_Bills", "1,2"}, {"Frm_PrType1", 0}};
  Controls byItem = base, byUnit = base;
  byItem["ch_GroupBy"] = "0";
  const bj::object res = Run(kStockValuationReportId, byItem);
  ExpectSectionColumns(res);
  EXPECT_EQ(test::RowTexts(res, {"Mat_Col1", "Mat_Col2", "St_TotAmount", "Mat_Amount"}),
            (Rows{"Mat_Col1=A Mat_Col2=Yemen St_TotAmount=4 Mat_Amount=20",
                  "Mat_Col1=B Mat_Col2=Brazil St_TotAmount=1 Mat_Amount=5"}));
  // Each section's balance is split into bags and kilograms on its own.
  byUnit["ch_GroupBy"] = "10";
  byUnit["ch_options"] = "2";
  EXPECT_EQ(test::RowTexts(Run(kStockValuationReportId, byUnit), {"Mat_Col1", "ut_name", "St_TotAmount", "Mat_Amount"}),
            (Rows{"Mat_Col1=A ut_name=bag St_TotAmount=1 Mat_Amount=15", "Mat_Col1=A ut_name=kg St_TotAmount=1 Mat_Amount=5",
                  "Mat_Col1=B ut_name=bag St_TotAmount=0 Mat_Amount=0", "Mat_Col1=B ut_name=kg St_TotAmount=1 Mat_Amount=5"}));
}

TEST_F(ItemSections, TheAgeingHandsEachSectionsStockToItsOwnLines) {
  // A's 4 kg: the 2 bought on Mar 1, then 2 of the 10 of Jan 5; B's 1 kg: the Brazil line. Over
  // the item alone the newest lines would take them whatever their grade.
  const bj::object res = Run(kInBillAgesReportId, {{"ch_GroupBy", "0"}});
  ExpectSectionColumns(res);
  EXPECT_EQ(test::RowTexts(res, {"Mat_Col1", "Mat_Col2", "Movement_Date", "Billamount", "MatAgeAmount"}),
            (Rows{"Mat_Col1=A Mat_Col2=Yemen Movement_Date=01/03/2024 Billamount=2 MatAgeAmount=2",
                  "Mat_Col1=A Mat_Col2=Yemen Movement_Date=05/01/2024 Billamount=10 MatAgeAmount=2",
                  "Mat_Col1=B Mat_Col2=Brazil Movement_Date=05/02/2024 Billamount=6 MatAgeAmount=1"}));
}

TEST_F(ItemSections, TheSupplierReportSumsPerItemAndSection) {
  const bj::object res = Run(kSalesBySupplierReportId, {{"Frm_Client", supplier_}, {"ch_GroupBy", "1"}});
  ExpectSectionColumns(res);
  Rows rows = test::RowTexts(res, {"Mat_NAme", "Mat_Col1", "Mat_Col2", "MatInAmount", "MatOutAmount", "MatAmount"});
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{"Mat_NAme=Coffee Mat_Col1=A Mat_Col2=Yemen MatInAmount=12 MatOutAmount=8 MatAmount=4",
                        "Mat_NAme=Coffee Mat_Col1=B Mat_Col2=Brazil MatInAmount=6 MatOutAmount=5 MatAmount=1"}));
}

// Section values reach the lookups as texts, never as column names: a sale of grade A saved
// again reads the last purchase cost of A, and the price kinds by section read their own lines.
TEST_F(ItemSections, SectionValuesAreComparedAsTextsWhenASaleIsSavedAgainAndPricesAreLookedUp) {
  const int sale = static_cast<int>(
      session_->Connection().RunSelect("select Bill_ID from bill where Movement_Date='2024-03-10'", 0).ToInt64());
  TBC_bill again(*session_, 0, false);
  ASSERT_TRUE(again.LoadBill(sale, false, false, true, false, true, true, false, false));
  EXPECT_NO_THROW(test::ReportDocuments::Save(again));
  const int coffee = static_cast<int>(
      session_->Connection().RunSelect("select Material_ID from material where Material_Code='C1'", 0).ToInt64());
  const int kg = test::UnitOf(*session_, coffee, 1);
  struct Case {
    int kind;
    StrArray sections;
    double price;
  } const cases[] = {{4, {"A", "Yemen"}, 5}, {4, {"B", "Brazil"}, 3}, {8, {"A", "Yemen"}, 5}, {9, {"A", "Yemen"}, 4}};
  for (const Case& c : cases) {
    TPriceLookup more;
    more.key.mat_sec = c.sections;
    EXPECT_DOUBLE_EQ(static_cast<double>(TDc_StorPricing(*session_).GetMatPriceWithPS(c.kind, coffee, kg, 1, 1, true,
                                                                                         0, more)),
                     c.price)
        << c.kind << " " << c.sections[0];
  }
}

}  // namespace
}  // namespace quenda
