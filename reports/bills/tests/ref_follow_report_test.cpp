// The reference follow-up report on bills saved through the rules: a sale of two items, a return
// made from it for part of one item; origin rows, the delivering lines under them, the empty run
// without origin types, and the same rows from a worker.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bills/model/bill_origins.h"
#include "core/json/form_keys.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/report.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;

class RefFollowReportTest : public BillRulesReportTest {
 protected:
  void SetUp() override {
    BillRulesReportTest::SetUp();
    auto sale = Sale(sale_type, {{1, 10, 10}, {2, 5, 5}});
    ASSERT_TRUE(SaveChecked(*sale));
    sale_id = sale->bill_id;
    auto ret = Sale(return_type, {{1, 4, 10}});
    ret->BillOriginList().Add(sale_id);
    ASSERT_TRUE(SaveChecked(*ret));
    return_id = ret->bill_id;
  }

  bj::object Run(std::map<std::string, Variant> controls, bool threaded = false) {
    controls.emplace("Frm_bill", Variant(std::to_string(sale_type)));
    controls.emplace("subFrm_bill", Variant(std::to_string(return_type)));
    return RunBillReport(*session, kRefFollowReportId, controls, threaded, false);
  }
  // "kind bill item requested delivered open" per row.
  static std::vector<std::string> Rows(const bj::object& res) {
    std::vector<std::string> out;
    const bj::value* data = res.if_contains("DATA");
    if (!data) return out;
    for (const bj::value& v : data->as_array()) {
      const bj::object& r = v.as_object();
      auto num = [&](const char* k) { return std::to_string(static_cast<int>(bj::value_to<double>(r.at(k)))); };
      out.push_back(std::string(r.at("Col_Type").as_string()) + " " + std::string(r.at("bill_id").as_string()) + " " +
                    std::string(r.at("material_id").as_string()) + " " + num("ReqAmt") + " " + num("submittedAmt") +
                    " " + num("SubAmt"));
    }
    return out;
  }

  int sale_id = 0, return_id = 0;
};

TEST_F(RefFollowReportTest, OriginLinesWithWhatWasDeliveredAndTheDeliveringLinesUnderThem) {
  const std::string s = std::to_string(sale_id), r = std::to_string(return_id);
  auto sorted = [](std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  EXPECT_EQ(sorted(Rows(Run({}))), (std::vector<std::string>{"1 " + s + " 1 10 4 6", "1 " + s + " 2 5 0 5"}));
  EXPECT_EQ(sorted(Rows(Run({}, true))), sorted(Rows(Run({}))));
  // Delivered lines right under their origin line; an origin line nothing took has none.
  std::vector<std::string> details = Rows(Run({{"Ch_Details", Variant(true)}}));
  const auto origin = std::find(details.begin(), details.end(), "1 " + s + " 1 10 4 6");
  ASSERT_NE(origin, details.end());
  ASSERT_NE(origin + 1, details.end());
  EXPECT_EQ(origin[1], "2 " + r + " 1 0 4 0");
  std::sort(details.begin(), details.end());
  EXPECT_EQ(details, (std::vector<std::string>{"1 " + s + " 1 10 4 6", "1 " + s + " 2 5 0 5", "2 " + r + " 1 0 4 0"}));
  // Lines nothing took can be left out.
  EXPECT_EQ(Rows(Run({{"Ch_ShowUnUsedBills", Variant(false)}})), (std::vector<std::string>{"1 " + s + " 1 10 4 6"}));
}

// A line's store is the one it leaves, else the one it enters; the second store only a transfer has.
TEST_F(RefFollowReportTest, AnOriginLineShowsTheStoreItMovesAndNoSecondStoreUnlessItIsATransfer) {
  const std::string store = session->Connection().RunSelect("select Storage_Name from storage where Storage_ID=1", "").ToString();
  ASSERT_FALSE(store.empty());
  ReturnTypeFrom(return_type);  // so that the return may be followed too
  struct Case {
    const char* what;
    int origin_type;
  } cases[] = {{"a sale leaves store 1", sale_type}, {"its return enters store 1", return_type}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bj::object res = Run({{"Frm_bill", Variant(std::to_string(c.origin_type))}});
    const bj::value* data = res.if_contains("DATA");
    ASSERT_TRUE(data && !data->as_array().empty()) << bj::serialize(res);
    for (const bj::value& v : data->as_array()) {
      const bj::object& row = v.as_object();
      auto text = [&row](const char* key) {
        const bj::value* f = row.if_contains(key);
        return f && f->is_string() ? std::string(f->as_string()) : "<" + (f ? bj::serialize(*f) : "none") + ">";
      };
      EXPECT_EQ(text("Storage_Name"), store);
      EXPECT_EQ(text("ToStorage_Name"), "");
    }
  }
}

TEST_F(RefFollowReportTest, NoOriginTypeGivesNoRowsAndTheColumnsFollowTheForm) {
  const bj::object res = Run({{"Frm_bill", Variant("")}});
  EXPECT_TRUE(Rows(res).empty());
  std::vector<std::string> fields;
  for (const bj::value& c : res.at("columns").as_array())
    fields.push_back(std::string(c.as_object().at("datafield").as_string()));
  for (const char* f : {"Bill_tid", "Material_aname", "ReqAmt", "submittedAmt", "SubAmt"})
    EXPECT_NE(std::find(fields.begin(), fields.end(), f), fields.end()) << f;
  EXPECT_EQ(std::find(fields.begin(), fields.end(), "ReqAmtJustAmt"), fields.end());
  const bj::object split = Run({{"SplitGifts", Variant(true)}});
  std::vector<std::string> splitFields;
  for (const bj::value& c : split.at("columns").as_array())
    splitFields.push_back(std::string(c.as_object().at("datafield").as_string()));
  EXPECT_NE(std::find(splitFields.begin(), splitFields.end(), "ReqAmtJustAmt"), splitFields.end());
  // With the gifts apart the delivered quantities keep their sign.
  const bj::object& first = split.at("DATA").as_array().at(0).as_object();
  EXPECT_LE(bj::value_to<double>(first.at("submittedJustAmt")), 0);
}

// The delivering side names its bill custom-field filters with the "SubBills" prefix and the
// origin side with none, so that a caller or a saved template naming them so sets each side's
// filter. No bill is of the area North: on the origin side no line is left, on the delivering
// side the origin lines stay with nothing delivered.
TEST_F(RefFollowReportTest, EachSideNamesItsCustomFieldFiltersAsItsFormDoes) {
  test::SaveTextField(*session, "Area", 2);
  const std::vector<std::string> origin = CustomFieldControlNames(*session, kRefFollowReportId, "TabCustomFields");
  const std::vector<std::string> delivering = CustomFieldControlNames(*session, kRefFollowReportId, "RzTabSheet5");
  ASSERT_EQ(origin.size(), 1u);
  ASSERT_EQ(delivering.size(), 1u);
  EXPECT_EQ(delivering[0], "SubBills" + origin[0]);
  const std::string s = std::to_string(sale_id);
  EXPECT_EQ(Rows(Run({{origin[0], Variant("North")}})), std::vector<std::string>{});
  std::vector<std::string> undelivered = Rows(Run({{delivering[0], Variant("North")}}));
  std::sort(undelivered.begin(), undelivered.end());
  EXPECT_EQ(undelivered, (std::vector<std::string>{"1 " + s + " 1 10 0 10", "1 " + s + " 2 5 0 5"}));
}

TEST_F(RefFollowReportTest, TheOriginAndTheDeliveringTabsAreTwoNamedGroups) {
  TBC_Report report(*session, kRefFollowReportId);
  report.get_param_search(false, true, false);
  std::map<std::string, std::string> groupOf;  // category -> "group id: group name"
  for (const bj::value& c : report.json.AsJsonObject().at(form_keys::kCat).as_array()) {
    const bj::object& o = c.as_object();
    groupOf[std::string(o.at(form_keys::kCatName).as_string())] = std::to_string(o.at(form_keys::kCatGroupId).to_number<int>()) +
                                                              ": " + std::string(o.at(form_keys::kCatGroupName).as_string());
  }
  const std::string origin = "1: " + TermText(2607), delivering = "2: " + TermText(2609);
  for (const char* tab : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5", "TabCustomFields", "PageOther"})
    EXPECT_EQ(groupOf[tab], origin) << tab;
  for (const char* tab : {"RzTabSheet1", "RzTabSheet2", "RzTabSheet3", "RzTabSheet4", "RzTabSheet5"})
    EXPECT_EQ(groupOf[tab], delivering) << tab;
}

}  // namespace
}  // namespace quenda::test
