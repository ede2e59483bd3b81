// The bill lines report on one small company: bill and line rows, secondary rows per bill,
// cost prices shown as addition or discount, merged lines, signs and filters.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/bills/bill_details_report.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"

namespace quenda {
namespace detail_bill_details_report_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Items 1 Pen (10 % VAT), 2 Cup (serial numbers), 3 Set (a kit of 5 pens), unit 1 each.
// Accounts 50 cash, 51 sales, 52 purchases, 53 Ali, 54 Omar, 55 VAT, 56 discounts, 57 additions.
const char kCompany[] = R"(
delete from currency; delete from currency_bulletin;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid()),(52,'52','Purchases',0,'52',0,1,1,0,uuid()),
 (53,'53','Ali',0,'53',0,2,1,0,uuid()),(54,'54','Omar',0,'54',0,2,1,0,uuid()),(55,'55','VAT',0,'55',0,1,1,0,uuid()),
 (56,'56','Discounts',0,'56',0,1,1,0,uuid()),(57,'57','Additions',0,'57',0,1,1,0,uuid());
delete from client; delete from cust_group; delete from client_accs; delete from storage;
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());
insert into client (Client_ID,Client_Name,Client_F_Name,Client_Acc_ID,IsSuplier,Cur_Id,per_level,pr_type,client_uuid) values
 (1,'Ali','Ali Hasan',53,'N',1,0,-1,uuid()),(2,'Omar','Omar Said',54,'N',1,0,-1,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values
 (1,53,'main',1,uuid()),(2,54,'main',2,uuid());
delete from material; delete from material_class; delete from units; delete from process_details;
insert into material_class (Material_Class_ID,Material_Class_Name,Material_Class_Father,per_level,material_class_uuid) values (1,'Stationery',0,0,uuid());
insert into material (Material_id,Material_code,Material_aname,Material_ename,Material_Class_ID,per_level,cur_id,mat_isfrez,
 Material_expired_Date,material_hassn,is_pr,mat_usevatper,mat_vatper,mat_usevat,material_uuid) values
 (1,'P1','Pen','Pen',1,0,1,'N','N','N','N','Y',10,'Y',uuid()),(2,'C1','Cup','Cup',1,0,1,'N','N','Y','N','Y',0,'N',uuid()),
 (3,'S1','Set','Set',1,0,1,'N','N','N','Y','Y',0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Equal,UT_order,Ut_Mat_ID,ut_barcode,ut_uuid) values
 (1,'piece',1,1,1,'',uuid()),(2,'piece',1,1,2,'',uuid()),(3,'piece',1,1,3,'',uuid());
insert into process_details (Process_ID,Material_ID,Material_Unit_ID,Material_Ammount,prd_type) values (3,1,1,5,1);
delete from bill_type;
)";

struct Saved {
  int sales = 0, purchases = 0;
};

// Bill 1 Sales cash (Ali): Pen 2 x 100 less 10; Cup 1 + 1 gift x 50; a Set at 0 (its 5 pens a
//   component line); an addition of 24 on the bill, spread by value: 19 on the pens (190 of
//   240), 5 on the cups. The lines' cost prices take their shares: above the net price.
// Bill 2 Purchases credit (Ali): Pen 3 x 20 with 10 % VAT, 66.
// Bill 3 Sales cash (Omar): Cup 1 x 10 twice, serial numbers S1 and S2, less a discount of 4 on
//   the bill, 2 a cup: cost prices below the net price.
Saved SaveBills(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  const auto d = [](int day) { return TDateTime::FromDate(2026, 3, day); };
  test::ReportDocuments docs(s);
  s.Options().EnableVat = true;
  Saved ids;
  ids.sales = docs.BillType(50, 51, [](TDC_bill_type& t) {
    t.BType_Name = "Sales";
    t.Bill_AddAcc_Acc = 57;
    t.Bill_DisAcc_Acc = 56;
  });
  ids.purchases = docs.BillType(52, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Purchases";
    t.BType_iO = 1;
    t.IsCashBill = false;
    t.btype_usevat = true;
    t.BType_vat_Acc = 55;
  });
  auto first = docs.Bill(ids.sales, d(1), {L{.item = 1, .unit = 1, .amount = 2, .price = 100, .discount = 10}, L{.item = 2, .unit = 2, .amount = 1, .price = 50, .gift = 1, .sn = "S0"}, L{3, 3, 1, 0}});
  first->SetClient(1, 1, false, false);
  first->SetBillAdd(24);
  test::ReportDocuments::Save(*first);
  auto bought = docs.Bill(ids.purchases, d(2), {{1, 1, 3, 20}});
  bought->Setpay_type(false);
  bought->SetClient(1, 1, false, false);
  test::ReportDocuments::Save(*bought);
  auto third = docs.Bill(ids.sales, d(3), {L{.item = 2, .unit = 2, .amount = 1, .price = 10, .sn = "S1"}, L{.item = 2, .unit = 2, .amount = 1, .price = 10, .sn = "S2"}});
  third->SetClient(2, 2, false, false);
  third->SetBillDiscount(4);
  test::ReportDocuments::Save(*third);
  return ids;
}

class BillDetailsReportTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    auto s = test::ReportSession(db_);
    // Bills and bill lines carry a field "Area", which none of them fills.
    for (int card : {2, 7}) {
      TDc_CustomField area(*s);
      area.CustomFields_Name = area.CustomFields_EName = "Area";
      area.CustomFields_CardID = card;
      area.CustomFields_Type = 1;
      ASSERT_TRUE(area.SaveData(MyInsert)) << card;
    }
    ids_ = SaveBills(*s);
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  // The form's defaults overlaid by `controls`, over all bills of March.
  bj::object Run(const Controls& controls, bool threaded = false) {
    Controls all = {{"DatetimeFrom", Variant(TDateTime::FromDate(2026, 3, 1))},
                    {"DateTimeTo", Variant(TDateTime::FromDate(2026, 3, 31))},
                    {"Frm_bill", Variant(std::to_string(ids_.sales) + "," + std::to_string(ids_.purchases))}};
    for (const auto& [k, v] : controls) all[k] = v;
    return test::RunBillReport(*session_, kBillDetailsReportId, all, threaded, false);
  }
  static inline Saved ids_;
  static std::string Total(const bj::object& res, const std::string& name) { return test::TotalText(res, name); }
  static Strings Sec(const bj::object& res) {
    Strings rows;
    for (const bj::value& r : res.at("SECDATA").as_array())
      rows.push_back(test::ShortNumber(r.at("BCacheVal").to_number<double>()) + "/" +
                     test::ShortNumber(r.at("BLaterVal").to_number<double>()));
    return rows;
  }
};

TEST_F(BillDetailsReportTest, BillRowsCarryTheSumsAndCostPricesTurnIntoAdditionOrDiscount) {
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, {"Col_CT", "Col_Id", "Col_MatName", "Col_Amount", "Col_Gift", "Col_DisA", "Col_Madd",
                                 "Col_Mtax", "Col_SellPr", "Col_Tot"}),
            (Strings{
                "Col_CT=0 Col_Id=1 Col_MatName=- Col_Amount=- Col_Gift=- Col_DisA=10 Col_Madd=24 Col_Mtax=0 "
                "Col_SellPr=250 Col_Tot=264",
                // 2 x 100 - 10 + 19.
                "Col_CT=1 Col_Id=- Col_MatName=Pen Col_Amount=2 Col_Gift=0 Col_DisA=10 Col_Madd=19 Col_Mtax=0 "
                "Col_SellPr=100 Col_Tot=209",
                // The share of 5 reaches the gift too: cost 27.5 a cup, 55 for both.
                "Col_CT=1 Col_Id=- Col_MatName=Cup Col_Amount=1 Col_Gift=1 Col_DisA=0 Col_Madd=5 Col_Mtax=0 "
                "Col_SellPr=50 Col_Tot=55",
                "Col_CT=1 Col_Id=- Col_MatName=Set Col_Amount=1 Col_Gift=0 Col_DisA=0 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=0 Col_Tot=0",
                "Col_CT=0 Col_Id=1 Col_MatName=- Col_Amount=- Col_Gift=- Col_DisA=0 Col_Madd=0 Col_Mtax=6 "
                "Col_SellPr=60 Col_Tot=66",
                "Col_CT=1 Col_Id=- Col_MatName=Pen Col_Amount=3 Col_Gift=0 Col_DisA=0 Col_Madd=0 Col_Mtax=6 "
                "Col_SellPr=20 Col_Tot=66",
                "Col_CT=0 Col_Id=2 Col_MatName=- Col_Amount=- Col_Gift=- Col_DisA=4 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=20 Col_Tot=16",
                "Col_CT=1 Col_Id=- Col_MatName=Cup Col_Amount=1 Col_Gift=0 Col_DisA=2 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=10 Col_Tot=8",
                "Col_CT=1 Col_Id=- Col_MatName=Cup Col_Amount=1 Col_Gift=0 Col_DisA=2 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=10 Col_Tot=8",
            }));
  // Sales add, purchases subtract: 264 - 66 + 16; cash and credit per bill in the bill's direction.
  EXPECT_EQ(Total(res, "total"), "214");
  EXPECT_EQ(Total(res, "vat"), "-6");
  EXPECT_EQ(Sec(res), (Strings{"-264/0", "0/66", "-16/0"}));
}

TEST_F(BillDetailsReportTest, LayoutsAndSigns) {
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"without bill rows every line carries the bill",
       {{"ch_GroupByBills", Variant(false)}},
       {"Col_CT=1 Col_Id=1 Col_Amount=2", "Col_CT=1 Col_Id=1 Col_Amount=1", "Col_CT=1 Col_Id=1 Col_Amount=1",
        "Col_CT=1 Col_Id=1 Col_Amount=3", "Col_CT=1 Col_Id=2 Col_Amount=1", "Col_CT=1 Col_Id=2 Col_Amount=1"}},
      {"bill rows only",
       {{"ch_ShowDetails", Variant(false)}},
       {"Col_CT=0 Col_Id=1 Col_Amount=-", "Col_CT=0 Col_Id=1 Col_Amount=-", "Col_CT=0 Col_Id=2 Col_Amount=-"}},
      {"no rows", {{"ch_ShowDetails", Variant(false)}, {"ch_GroupByBills", Variant(false)}}, {}},
      // Purchases negative, sales positive.
      {"purchases as negative",
       {{"ch_ShowBuyAsNeg", Variant(true)}, {"ch_GroupByBills", Variant(false)}},
       {"Col_CT=1 Col_Id=1 Col_Amount=2", "Col_CT=1 Col_Id=1 Col_Amount=1", "Col_CT=1 Col_Id=1 Col_Amount=1",
        "Col_CT=1 Col_Id=1 Col_Amount=-3", "Col_CT=1 Col_Id=2 Col_Amount=1", "Col_CT=1 Col_Id=2 Col_Amount=1"}},
      // Lines of one item, unit and price merge.
      {"merged lines",
       {{"Ch_GroupSn", Variant(true)}, {"ch_GroupByBills", Variant(false)}},
       {"Col_CT=1 Col_Id=1 Col_Amount=2", "Col_CT=1 Col_Id=1 Col_Amount=1", "Col_CT=1 Col_Id=1 Col_Amount=1",
        "Col_CT=1 Col_Id=1 Col_Amount=3", "Col_CT=1 Col_Id=2 Col_Amount=2"}},
  };
  for (const auto& c : cases) {
    const bj::object res = Run(c.controls);
    EXPECT_EQ(test::RowTexts(res, {"Col_CT", "Col_Id", "Col_Amount"}), c.want) << c.name;
    // The secondary rows and the totals do not depend on the boxes.
    EXPECT_EQ(Sec(res), (Strings{"-264/0", "0/66", "-16/0"})) << c.name;
    EXPECT_EQ(Total(res, "total"), "214") << c.name;
  }
  const bj::object neg = Run({{"ch_ShowBuyAsNeg", Variant(true)}});
  EXPECT_EQ(test::RowTexts(neg, {"Col_Mtax", "Col_Tot"})[4], "Col_Mtax=-6 Col_Tot=-66");
  EXPECT_EQ(test::RowTexts(neg, {"Col_Mtax", "Col_Tot"})[5], "Col_Mtax=-6 Col_Tot=-66");
  // Serial numbers show only on unmerged lines.
  EXPECT_EQ(test::RowTexts(Run({{"Ch_GroupSn", Variant(false)}}), {"Col_MatSn"}).back(), "Col_MatSn=S2");
  EXPECT_EQ(test::RowTexts(Run({{"Ch_GroupSn", Variant(true)}}), {"Col_MatSn"}).back(), "Col_MatSn=-");
}

TEST_F(BillDetailsReportTest, Filters) {
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"no bill type", {{"Frm_bill", Variant("")}}, {}},
      {"items", {{"F_MultiSelect1", Variant("2,x")}}, {"Col_Id=1 Col_MatName=Cup", "Col_Id=2 Col_MatName=Cup",
                                                        "Col_Id=2 Col_MatName=Cup"}},
      {"client", {{"Frame_Acc1", Variant(2)}}, {"Col_Id=2 Col_MatName=Cup", "Col_Id=2 Col_MatName=Cup"}},
      {"credit bills", {{"Cb_BillPayType", Variant(2)}}, {"Col_Id=1 Col_MatName=Pen"}},
      {"account without vouchers", {{"frm_acc", Variant(99)}}, {}},
      {"the bills whose vouchers move an account", {{"frm_acc", Variant(55)}}, {"Col_Id=1 Col_MatName=Pen"}},
      {"bills without a voucher", {{"cb_billgeneratebondtype", Variant(2)}}, {}},
      {"reference with a quote", {{"suiNumberEdit1", Variant(" x' or '1'='1 ")}}, {}},
  };
  for (const auto& c : cases) {
    Controls controls = c.controls;
    controls.emplace("ch_GroupByBills", Variant(false));
    EXPECT_EQ(test::RowTexts(Run(controls), {"Col_Id", "Col_MatName"}), c.want) << c.name;
  }
  // No bill type: the secondary rows are empty and the totals zero.
  const bj::object none = Run({{"Frm_bill", Variant("")}});
  EXPECT_TRUE(none.at("SECDATA").as_array().empty());
  EXPECT_EQ(Total(none, "total"), "0");
}

// The bill and bill-line custom fields are named with the "Bill" and "BillDetails" prefixes, so
// that a caller or a saved template naming them so sets the filter: no bill or line is of the
// area North, nor any point-of-sale bill or line.
TEST_F(BillDetailsReportTest, CustomFieldFiltersAreNamedWithTheirPrefixes) {
  const std::pair<const char*, const char*> pages[] = {{"TabCustomFields", "Bill"},
                                                       {"TabCustomFieldsBillDet", "BillDetails"}};
  const Controls lines = {{"ch_GroupByBills", Variant(false)}};
  EXPECT_FALSE(test::RowTexts(Run(lines), {"Col_Id"}).empty());
  for (const auto& [page, prefix] : pages) {
    const Strings names = test::CustomFieldControlNames(*session_, kBillDetailsReportId, page);
    ASSERT_EQ(names.size(), 1u) << page;
    EXPECT_EQ(names[0].rfind(prefix, 0), 0u) << names[0];
    for (int source : {0, 1}) {
      Controls controls = lines;
      controls.emplace(names[0], Variant("North"));
      controls.emplace("cb_BillSource", Variant(source));
      EXPECT_EQ(test::RowTexts(Run(controls), {"Col_Id"}), Strings{}) << page << " " << source;
    }
  }
}

// The bill's and the lines' own fields come as hidden columns that the user may show; the list
// offers no filter on them.
TEST_F(BillDetailsReportTest, CustomFieldColumnsAreHiddenAndUnfiltered) {
  TBC_Report report(*session_, kBillDetailsReportId);
  report.get_param_search(false, true, false);
  report.get_column_header();
  int found = 0;
  for (const bj::value& c : report.ColHeader.at("columns").as_array()) {
    const bj::object& o = c.as_object();
    if (o.at("text") != "Area") continue;
    ++found;
    EXPECT_EQ(o.at("filterable"), false);
    EXPECT_EQ(o.at("HIDDEN"), true);
    EXPECT_EQ(o.at("canshow"), true);
  }
  EXPECT_EQ(found, 2);
}

// A worker fills from its own connection's bill table with what the caller's thread took.
TEST_F(BillDetailsReportTest, OnAWorkerThreadTheRowsAreThoseOfTheCallersThread) {
  const bj::object direct = Run({});
  const bj::object threaded = Run({}, true);
  EXPECT_EQ(threaded.at("DATA"), direct.at("DATA"));
  EXPECT_EQ(threaded.at("SECDATA"), direct.at("SECDATA"));
  EXPECT_EQ(threaded.at("totals"), direct.at("totals"));
}

TEST_F(BillDetailsReportTest, ResultTableHoldsTheLinesAndTheBillTableIsDropped) {
  TBillDetailsArgs a;
  a.BillTypes = "(" + std::to_string(ids_.sales) + ")";
  auto q = session_->Connection().CreateQuery();
  GetBillDetailsReport(*q, *session_, a, {.AddResultsToTempTable = "lines_result"});
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select group_concat(bill_detail_id) from lines_result"),
            "1,2,3,6,7");  // the sales lines; 4 is the set's component, 5 the purchase
  EXPECT_FALSE(session_->Connection().RunCommand("select count(*) from billStrlist_TEMP"));
}

// On a bill saved through the bill rules: its notes reach the bill row whole, multi-byte letters
// included, even past the form's 255 characters that an unchecked save does not hold them to.
class BillDetailsOnSavedBills : public test::BillRulesReportTest {};

TEST_F(BillDetailsOnSavedBills, BillNotesComeBackWhole) {
  const std::string notes = test::LongNotes();
  auto b = Sale(sale_type, {{1, 1, 10}});
  b->SetNotes(notes);
  ASSERT_TRUE(SaveUnchecked(*b));
  const bj::object res = test::RunBillReport(
      *session, kBillDetailsReportId,
      {{"DatetimeFrom", Variant(Now().AddDays(-1))}, {"Frm_bill", Variant(std::to_string(sale_type))}}, false, false);
  const Strings rows = test::RowTexts(res, {"Col_CT", "Col_Note"});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "Col_CT=0 Col_Note=" + notes);
}

}  // namespace detail_bill_details_report_test
}  // namespace quenda
