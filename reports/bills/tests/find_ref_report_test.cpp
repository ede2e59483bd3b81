// The reference bills report on bills saved through the rules: two sales of a type that returns
// can be made from, one of them past the return type's validity; the states, the next type, the
// totals, a summary and the payment columns; and the search of a new return's origin bills that
// the bill model asks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/model/bill_hooks.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "core/db/query.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/find_ref_report.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;

class FindRefReportTest : public BillRulesReportTest {
 protected:
  void SetUp() override {
    BillRulesReportTest::SetUp();
    // Returns are allowed for three days after the sale.
    TDC_bill_type t(*session);
    t.LoadBillType(return_type, false);
    t.BType_refOrginvalidationDays = 3;
    ASSERT_TRUE(t.SaveData(Myedit));
    old_sale = SavedSale({{1, 2, 10}}, Today().AddDays(-10));
    new_sale = SavedSale({{2, 1, 30}});
  }
  int SavedSale(const std::vector<std::tuple<int, double, double>>& lines, TDateTime date = {}) {
    auto b = Sale(sale_type, lines);
    if (date.Value() != 0) b->SetMovement_Date(date);
    EXPECT_TRUE(SaveChecked(*b));
    return b->bill_id;
  }
  bj::object Run(std::map<std::string, Variant> controls) {
    controls.emplace("DatetimeFrom", Variant(Now().AddDays(-30)));
    // The form offers every sale type, earlier tests' too: this test's sales are its own type's.
    controls.emplace("Frm_bill", Variant(std::to_string(sale_type)));
    return RunBillReport(*session, kFindRefReportId, controls, false, true);
  }
  // "bill state next-type total" per row.
  std::vector<std::string> Rows(const bj::object& res) {
    std::vector<std::string> out;
    const bj::value* data = res.if_contains("DATA");
    if (!data) return out;
    for (const bj::value& v : data->as_array()) {
      const bj::object& r = v.as_object();
      auto text = [&](const char* k) {
        const bj::value& x = r.at(k);
        return x.is_string() ? std::string(x.as_string()) : std::to_string(static_cast<int>(bj::value_to<double>(x)));
      };
      out.push_back(text("Bill_ID") + " " + text("RefStat") + " " + text("NextBillTypeId") + " " + text("total"));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  int old_sale = 0, new_sale = 0;
};

TEST_F(FindRefReportTest, StatesNextTypesAndTotals) {
  const std::string o = std::to_string(old_sale), n = std::to_string(new_sale), r = std::to_string(return_type);
  const std::string expired = o + " 3 " + r + " 20", open = n + " 0 " + r + " 30";
  struct Case {
    const char* name;
    std::map<std::string, Variant> controls;
    std::vector<std::string> rows;
  } cases[] = {
      {"every state", {}, {expired, open}},
      {"open and valid", {{"Cb_RefType", Variant(1)}}, {open}},
      {"open past the validity", {{"Cb_RefType", Variant(4)}}, {expired}},
      {"followed up", {{"Cb_RefType", Variant(2)}}, {}},
      {"no origin type chosen", {{"Frm_bill", Variant("")}}, {}},
      {"excluded by the caller", {{"ExceptBilllist", Variant(o + ",x")}}, {open}},
      {"total from", {{"edt_frmVal", Variant(25.0)}}, {open}},
      {"store of the lines", {{"Frm_Stor", Variant(1)}}, {expired, open}},
      {"another store", {{"Frm_Stor", Variant(2)}}, {}},
      {"from-store of the lines", {{"Frm_FmStor", Variant(1)}}, {expired, open}},
      {"lines without a store", {{"Ch_NoStorEffect", Variant(true)}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(Run(c.controls)), c.rows) << c.name;

  const bj::object res = Run({});
  EXPECT_EQ(TotalText(res, "CountBill"), "2");
  // A sale is outgoing: signed positive in the total.
  EXPECT_EQ(TotalText(res, "totalBill"), "50");
  // Grouped by bill type: one row, the sum unsigned by direction.
  const bj::object grouped = Run({{"ch_GroupBy", Variant("2")}});
  ASSERT_EQ(grouped.at("DATA").as_array().size(), 1u);
  EXPECT_DOUBLE_EQ(bj::value_to<double>(grouped.at("DATA").as_array()[0].as_object().at("total")), 50);
}

// Notes come back whole, multi-byte letters included, even past the form's 255 characters that
// an unchecked save (imports, plug-ins) does not hold them to.
// The bill custom fields are named without a prefix, so that a caller or a saved template naming
// them so sets the filter: neither sale is of the area North.
TEST_F(FindRefReportTest, BillCustomFieldFiltersAreNamedWithoutAPrefix) {
  test::SaveTextField(*session, "Area", 2);
  const std::vector<std::string> names = CustomFieldControlNames(*session, kFindRefReportId, "TabCustomFields");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(FormHasControl(*session, kFindRefReportId, "panel_filters_cust0"));
  EXPECT_EQ(Rows(Run({})).size(), 2u);
  EXPECT_EQ(Rows(Run({{names[0], Variant("North")}})), std::vector<std::string>{});
}

TEST_F(FindRefReportTest, NotesComeBackWhole) {
  const std::string notes = test::LongNotes();
  auto b = Sale(sale_type, {{2, 1, 5}});
  b->SetNotes(notes);
  ASSERT_TRUE(SaveUnchecked(*b));
  const std::string want = "Bill_ID=" + std::to_string(b->bill_id) + " Notes=" + notes;
  const std::vector<std::string> rows = test::RowTexts(Run({}), {"Bill_ID", "Notes"});
  EXPECT_THAT(rows, testing::Contains(want));
}

// Every payment kind's column is in the bill's currency, not only the first kind's. The form
// shows no payment columns, so the rows are read from the report's query.
TEST_F(FindRefReportTest, PaymentsOfEveryKindAreInTheBillsCurrency) {
  Exec("replace into paytype (pt_id,pt_name,pt_accid,pt_type,pt_isactive) values (2,'Card',23,1,'Y')");
  session->Options().CashAccId = 10;  // what a bill has paid goes through it
  auto b = Sale(sale_type, {{2, 1, 100}});
  b->banklpayinfo().AddingCashPayment(1, 1, "", 40, false, false);
  b->banklpayinfo().AddingPayTypePayment(2, 2, 3, "", 20, "A1", TDateTime(), "");  // currency 2 at 3
  ASSERT_TRUE(SaveChecked(*b));

  TFindRefArgs a;
  a.BillTypes = "(" + std::to_string(sale_type) + ")";
  a.NextBillTypes = "\"";
  a.BillId = b->bill_id;
  auto q = session->Connection().CreateQuery();
  GetFindRefReport(*q, nullptr, *session, a, TReportOpen{});
  ASSERT_FALSE(q->Eof());
  EXPECT_DOUBLE_EQ(q->FieldByName("total").AsFloat(), 100);
  EXPECT_DOUBLE_EQ(q->FieldByName("Cnst_Pt_1").AsFloat(), 40);
  EXPECT_DOUBLE_EQ(q->FieldByName("Cnst_Pt_2").AsFloat(), 60);  // 20*3
}

TEST_F(FindRefReportTest, TheBasicViewShowsTheTotalAndTheGroupingDecidesWhatMayBeShown) {
  auto header = [&](const char* groupBy) {
    TBC_Report report(*session, kFindRefReportId);
    report.ColsLevel = 5;
    report.get_param_search(false, true, false);
    report.json.SetControlValue("ch_GroupBy", Variant(groupBy));
    report.get_column_header();
    return bj::object{{"columns", report.ColHeader.at("columns")}};
  };
  const bj::object rows = header("1"), byType = header("2");
  EXPECT_EQ(test::ColumnMember(rows, "total", "HIDDEN"), "false");
  EXPECT_EQ(test::ColumnMember(rows, "bill_tid", "HIDDEN"), "false");
  for (const char* f : {"r_id", "bill_cdatetime", "Bill_Bonds_ID"}) {
    EXPECT_EQ(test::ColumnMember(rows, f, "HIDDEN"), "true") << f;
    EXPECT_EQ(test::ColumnMember(rows, f, "filtertype"), "") << f;
    EXPECT_EQ(test::ColumnMember(rows, f, "canshow"), "true") << f;
    EXPECT_EQ(test::ColumnMember(byType, f, "canshow"), "false") << f;
  }
  EXPECT_EQ(test::ColumnMember(byType, "BType_Name", "canshow"), "true");
  EXPECT_EQ(test::ColumnMember(byType, "Client_Name", "canshow"), "false");
  EXPECT_EQ(test::ColumnMember(byType, "total", "canshow"), "true");
}

TEST_F(FindRefReportTest, ANewReturnFindsTheOpenValidSalesHoldingItsItems) {
  const std::string types = "(" + std::to_string(sale_type) + ")";
  auto ret = Sale(return_type, {{2, 1, 30}});
  EXPECT_EQ(FindRefBills(*session, *ret, types, ""), (IntArray{new_sale}));
  auto other = Sale(return_type, {{1, 1, 10}});
  EXPECT_TRUE(FindRefBills(*session, *other, types, "").empty());  // the only sale of item 1 is too old
  // A bill's own old origin is found whatever its state.
  EXPECT_EQ(FindRefBills(*session, *other, types, std::to_string(old_sale)), (IntArray{old_sale}));
}

// A new delivery that links itself to two open orders at its save takes each order by a line of
// its own: 10 against orders of 6 and 7 takes the newer's 7 and 3 of the older's 6.
TEST_F(FindRefReportTest, ANewBillLinkedAtItsSaveSplitsALineOverTwoOrigins) {
  const int order_type = SaleType();
  auto order = [&](double amount) {
    auto b = Sale(order_type, {{3, amount, 10}});
    EXPECT_TRUE(SaveChecked(*b));
    return session->StorFunctions()->GetBillUUid(b->bill_id, "bill");
  };
  const std::string older = order(6), newer = order(7);
  const int delivery_type = SaleType([&](TDC_bill_type& t) {
    t.btype_refbills = "\"" + std::to_string(order_type) + "\"";
    t.BType_RefAutoLink = true;
    t.BType_refmultiref = true;
  });
  auto delivery = Sale(delivery_type, {{3, 10, 10}});
  ASSERT_TRUE(SaveChecked(*delivery));
  std::vector<std::string> lines;
  for (int i = 0; i < delivery->bill_detailsList().Count(); ++i) {
    const TDc_bill_detail& l = delivery->bill_detailsList().GetItem(i);
    lines.push_back(std::to_string(static_cast<int>(l.Amount())) + (l.bd_Ref_uuid() == newer   ? " newer"
                                                                    : l.bd_Ref_uuid() == older ? " older"
                                                                                               : " none"));
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"3 older", "7 newer"}));
}

}  // namespace
}  // namespace quenda::test
