// The account statistics on three leaf accounts: summary rows with the balance before the
// period, the detailed depth with running balances, and the account, balance-sign, item and
// counter-account filters; the form's list items in English.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/lang/shipped_terms.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/framework/report_form.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "vouchers/bc_bond.h"

namespace quenda {
namespace detail_acc_statics_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 1 Assets (parent of 2 Cash and 3 Bank), 4 Revenue; item 1.
const char* kStatics = R"(
delete from acc_account; delete from currency; delete from bill_type; delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,1,0,uuid()),
 (3,'12','Bank',1,'1.3',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid());
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_barcode,ut_uuid) values (1,'pc',1,1,'',uuid());
)";

// The vouchers, ids in the order saved; stored balances come to Cash 120, Bank 30, Revenue -150:
//   v  date        lines                       note
//   1  2026-01-10  Cash +100, Revenue -100     cash sale bill (item 1, store 1)
//   2  2026-02-05  Cash +50,  Revenue -50
//   3  2026-02-10  Cash -30,  Bank +30         "bank", its Cash line "to bank"
//   4  2026-02-12  Cash +20,  Revenue -20      unposted
// Vouchers carry a field "Project"; only voucher 3 is of project P1.
void SaveDocuments(Tu_session& s) {
  TDc_CustomField project(s);
  project.CustomFields_Name = project.CustomFields_EName = "Project";
  project.CustomFields_CardID = 3;
  project.CustomFields_Type = 1;
  ASSERT_TRUE(project.SaveData(MyInsert));
  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4);
  ASSERT_TRUE(test::SaveBill(*test::NewBill(s, sale, TDateTime::FromDate(2026, 1, 10), {{1, 1, 100}})));
  test::SaveVoucher(s, TDateTime::FromDate(2026, 2, 5), {{2, 50}, {4, -50}});
  test::SaveVoucher(s, TDateTime::FromDate(2026, 2, 10), {{2, -30, 0, "to bank"}, {3, 30}}, true, 0, 0, "bank",
                    [&s](TBC_Bond& b) {
                      b.BondCustomField->SetCustomFieldsVal(s, 0, *b.BondCustomFieldsVal, Variant("P1"));
                    });
  test::SaveVoucher(s, TDateTime::FromDate(2026, 2, 12), {{2, 20}, {4, -20}}, false);
}

class AccStaticsReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kStatics);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }

  std::unique_ptr<TBC_Report> Statics(const Controls& extra = {}) {
    return Report(289, {{"frm_period", 9}, {"Frm_Currency", 1}}, extra);
  }
};

TEST_F(AccStaticsReport, SummaryRows) {
  auto report = Statics();
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "acc_code"), (std::vector<std::string>{"11", "12", "4"}));
  // January counts in the balances, not in the period's debit and credit.
  EXPECT_EQ(Column(res, "acc_balace"), (std::vector<double>{120, 30, -150}));
  EXPECT_EQ(Column(res, "acc_oldbalace"), (std::vector<double>{100, 0, -100}));
  EXPECT_EQ(Column(res, "acc_madean"), (std::vector<double>{50, 30, 0}));
  EXPECT_EQ(Column(res, "acc_daen"), (std::vector<double>{30, 0, 50}));

  auto noPast = Statics({{"Ch_showPastBal", false}});
  bj::object period = Run(*noPast);
  EXPECT_EQ(Column(period, "acc_balace"), (std::vector<double>{20, 30, -50}));
  EXPECT_FALSE(period.at("DATA").as_array()[0].as_object().contains("acc_oldbalace"));
}

TEST_F(AccStaticsReport, MovementsUnderEachAccount) {
  auto report = Statics({{"Cb_SearchDepth", 1}});
  bj::object res = Run(*report);
  // Each summary row, then the account's vouchers with a balance that starts at 0.
  EXPECT_EQ(Texts(res, "acc_code"), (std::vector<std::string>{"11", "11", "11", "12", "12", "4", "4"}));
  EXPECT_EQ(Column(res, "acc_balace"), (std::vector<double>{120, 50, 20, 30, 30, -150, -50}));
  EXPECT_EQ(Column(res, "MM_Bn_Id"), (std::vector<double>{0, 2, 3, 0, 3, 0, 2}));
  EXPECT_EQ(Texts(res, "rowstyle"), (std::vector<std::string>{"color:antiquewhite;", "", "", "color:antiquewhite;", "",
                                                             "color:antiquewhite;", ""}));
  EXPECT_EQ(Texts(res, "MM_Note")[2], "to bank");
  EXPECT_EQ(Texts(res, "Bn_Note")[2], "bank");
}

// The voucher columns can be shown only at the detailed depth, where they have values; the
// voucher field "Project" starts hidden even there.
TEST_F(AccStaticsReport, VoucherColumnsOfferedAtTheDetailedDepth) {
  // A column by its data field or, for a custom field, by its caption.
  const auto member = [](const bj::object& res, const std::string& name, const char* key) {
    for (const bj::value& c : res.at("columns").as_array()) {
      const bj::object& o = c.as_object();
      if (o.at("datafield").as_string() == name || o.at("text").as_string() == name) return bj::serialize(o.at(key));
    }
    return std::string("missing");
  };
  struct Case {
    int depth;
    const char* column;
    const char* hidden;
  };
  const Case cases[] = {
      {0, "Bond_name", "false"}, {0, "MM_Note", "false"}, {0, "Project", "true"},
      {1, "Bond_name", "false"}, {1, "MM_Note", "false"}, {1, "Project", "true"},
  };
  for (const Case& c : cases) {
    bj::object res = Run(*Statics({{"Cb_SearchDepth", c.depth}}));
    const bool offered = c.depth == 1;
    EXPECT_EQ(member(res, c.column, "canshow"), offered ? "true" : "false") << c.column << " at depth " << c.depth;
    EXPECT_EQ(member(res, c.column, "HIDDEN"), c.hidden) << c.column << " at depth " << c.depth;
  }
}

// The form starts on the dates as entered: the period list selects its entry for no period only.
TEST_F(AccStaticsReport, FormStartsWithoutAPeriod) {
  auto report = Report(289, {});
  const TJsonControl* period = report->json.GetControl("frm_period");
  std::vector<int> selected;
  for (int i = 0; i < period->ItemCount(); ++i)
    if (period->GetItem(i).Itemselected) selected.push_back(period->GetItem(i).ItemValue);
  EXPECT_EQ(selected, (std::vector<int>{9}));
}

// In English the balance kinds read as words, and no caption or list item of the form is a
// placeholder.
TEST_F(AccStaticsReport, ListItemsReadInEnglish) {
  SetTermTranslator([](int term) { return ShippedTermTexts().Text(term, false); });
  auto report = Report(289, {});
  std::vector<std::string> kinds, placeholders;
  const TJsonControl* view = report->json.GetControl("ch_ViewAccs");
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < view->ItemCount(); ++i) kinds.push_back(view->GetItem(i).ItemName);
  ForEachControl(report->json, [&](TJsonControl& c) {
    if (c.ControlCaption().rfind("[term ", 0) == 0) placeholders.push_back(c.Controlname() + ": " + c.ControlCaption());
    for (int i = 0; i < c.ItemCount(); ++i)
      if (c.GetItem(i).ItemName.rfind("[term ", 0) == 0) placeholders.push_back(c.GetItem(i).ItemName);
  });
  SetTermTranslator(nullptr);
  EXPECT_EQ(kinds, (std::vector<std::string>{"Credit balances", "Debit balances", "Zero balances"}));
  EXPECT_EQ(placeholders, std::vector<std::string>{});
}

TEST_F(AccStaticsReport, Filters) {
  const test::ColumnCase cases[] = {
      {"account with its sub-tree", {{"Frame_Acc1", 1}}, "Acc_ID", {2, 3}},
      {"account list at the detailed depth", {{"Frame_Acc1", 1}, {"Cb_SearchDepth", 1}}, "acc_balace", {120, 50, 20, 30, 30}},
      {"credit balances only", {{"ch_ViewAccs", "0"}}, "Acc_ID", {4}},
      {"debit balances only", {{"ch_ViewAccs", "1"}}, "Acc_ID", {2, 3}},
      {"no balance kind", {{"ch_ViewAccs", ""}}, "Acc_ID", {}},
      {"vouchers of bills with the item", {{"F_MSMats", "1"}}, "acc_balace", {100, -100}},
      {"vouchers of bills from the store", {{"Fram_Store", 1}}, "acc_oldbalace", {100, -100}},
      {"another store", {{"Fram_Store", 2}}, "Acc_ID", {}},
      {"counter-account", {{"frm_AginstAcc", 3}}, "acc_daen", {30}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Statics(c.controls);
    bj::object res = Run(*report);
    EXPECT_EQ(res.contains("DATA") ? Column(res, c.field) : std::vector<double>{}, c.want) << c.name;
  }
}

// The voucher custom fields are named without a prefix, so that a caller or a saved template
// naming them so sets the filter: only voucher 3, Cash to Bank, is of project P1.
TEST_F(AccStaticsReport, VoucherCustomFieldFiltersAreNamedWithoutAPrefix) {
  const std::vector<std::string> names = test::CustomFieldControlNames(*session_, 289, "PageCustomFieldsSearch");
  ASSERT_EQ(names.size(), 1u);
  auto report = Statics({{names[0], "P1"}});
  EXPECT_NE(report->json.GetControl("panel_filters_cust0"), nullptr);
  bj::object res = Run(*report);
  EXPECT_EQ(Column(res, "Acc_ID"), (std::vector<double>{2, 3}));
  EXPECT_EQ(Column(res, "acc_balace"), (std::vector<double>{-30, 30}));
}

}  // namespace detail_acc_statics_test
}  // namespace quenda
