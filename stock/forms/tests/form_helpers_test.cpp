// Parameter-form helpers on a session of a template company database.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "stock/forms/form_helpers.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// The rows are given out of order on purpose. Period 2 is inserted before period 1, and bill type
// 3 has BType_order 2 while type 4 has 1, so a list that merely followed insertion or id order
// would fail. The template's own bill types are deleted so that tests can expect exact lists.
const char* kFormHelpersFixture = R"(
insert into acc_periods (acper_id,acper_name,acper_ename,acper_sdate) values (2,'الثاني','Second','2026-04-01'),
 (1,'الأول','First','2026-01-01');
delete from bill_type;
insert into bill_type (BType_ID,BType_Name,BType_EName,BType_order) values (3,'مبيع','Sale',2),(4,'شراء','Buy',1);
)";

// "name=value*" per item, "*" marking a preselected one.
std::string Shown(const TControlItems& items) {
  std::string out;
  for (const TControlItem& item : items)
    out += item.ItemName + "=" + std::to_string(item.ItemValue) + (item.Itemselected ? "*" : "") + ";";
  return out;
}

// Leaves the captions out, so an expected list does not depend on the session's language.
std::string Values(const TControlItems& items) {
  std::string out;
  for (const TControlItem& item : items) out += std::to_string(item.ItemValue) + (item.Itemselected ? "*" : "") + ",";
  return out;
}

class FormHelpers : public ::testing::Test {
 protected:
  // Runs once, before SetUp builds the first session.
  static void SetUpTestSuite() {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
  }
  void SetUp() override {
    // Being static, the database is created by the first test and shared by the later ones, while
    // each test opens its own session. Rows a test changes stay changed for the tests after it.
    static const std::string db = test::CreateCompanyDbWith(kFormHelpersFixture);
    SessionSettings settings;
    settings.server = test::TestSettings();
    settings.company_database = db;
    settings.master_database = db;
    session_ = std::make_unique<Tu_session>(settings);
    // A fatal failure in SetUp keeps the test body from running on a session without a connection.
    ASSERT_TRUE(session_->OpenCompanyConnection());
  }
  std::unique_ptr<Tu_session> session_;
};

TEST_F(FormHelpers, FixedListsHaveTheirValuesOrderAndSelection) {
  Tu_session& s = *session_;
  EXPECT_EQ(Values(FillPeriodUnitComboItems(s)), "0,1*,2,");
  EXPECT_EQ(Values(FillPerLevelComboItems(s, 2)), "0,1,2*,3,");
  EXPECT_EQ(Values(FillWeekDaysComboItems(s)), "7,1,2,3,4,5,6,");
  EXPECT_EQ(Values(FillBillAccsComboItems(s)), "0,1,3,2,");
  EXPECT_EQ(Values(FillBillPayTypeComboItems(s)), "0*,1,2,");
  EXPECT_EQ(Values(FillColSortTypeComboItems(s)), "0*,1,");
  EXPECT_EQ(Values(FillAccTransferStatComboItems(s)), "0,1,2,");
  EXPECT_EQ(Values(FillStorTransferStatComboItems(s)), "0*,1,2,");
  EXPECT_EQ(Values(FillOrderTypeComboItems(s)), "-1*,0,1,2,3,");
  EXPECT_EQ(FillOrderTypeComboItems(s).back().ItemName, TermText(2134));
  // Shown writes name, "=", value and ";", so the operator "=" with value 0 reads "==0;" and ">="
  // with value 3 reads ">==3;".
  EXPECT_EQ(Shown(FillCompareOperatorComboItems()), "==0;<>=1;>=2;>==3;<=4;<==5;");
  EXPECT_EQ(FillWeekDaysComboItems(s).front().ItemName, TermText(853));
  EXPECT_EQ(FillBillAccsComboItems(s).back().ItemName, TermText(4961));
}

TEST_F(FormHelpers, PriceKindsOfTheListKindWithTheSelectedOneMarked) {
  session_->user().UserID = 1;
  // The leading -1 is the "no price" entry asked for by AddNoPrice; the next check gives that
  // entry its caption through NoPriceCap.
  EXPECT_EQ(Values(FillPriceTypeComboItems(13, *session_, "", true, false, false, false, true, 3)),
            "-1,0,1,2,3,17,18,4,21,5,6,16,7,8,9,10,11,13*,");
  EXPECT_EQ(FillPriceTypeComboItems(-1, *session_, "none", true).front().ItemName, "none");
}

TEST_F(FormHelpers, UnitChoicesWithTheSelectedOneMarked) {
  // Replaces the units in the shared database with a first and a second unit of item 1; the second
  // one is the closing 2 in the lists below.
  session_->Connection().execute_script("delete from units; insert into units (Ut_Mat_ID, UT_order) values (1,1),(1,2)");
  EXPECT_EQ(Values(FillUnitsComboItems(*session_, 50000, false)), "1,50000*,55000,2,");
  // The value 1 comes twice because AddFirstUnit puts a first-unit choice ahead of the units
  // themselves.
  EXPECT_EQ(Values(FillUnitsComboItems(*session_, 60000, false, true, 0, false, false, true)), "60000*,1,1,2,");
  EXPECT_EQ(FillUnitsComboItems(*session_, 1, false, false, 88, false, false).front().ItemName, TermText(88));
}

TEST_F(FormHelpers, PeriodsAreAccountingPeriodsWithTheEnteredDatesChosen) {
  EXPECT_EQ(Values(FillPeriodsComboItems(*session_, false)), "0,1,2,3,4,5,6,7,8,201,202,");
  // Entry 9 leads the list and is its only marked item; without it, as above, nothing is
  // preselected.
  EXPECT_EQ(Values(FillPeriodsComboItems(*session_, true)), "9*,0,1,2,3,4,5,6,7,8,201,202,");
  const TControlItems items = FillPeriodsComboItems(*session_, false);
  // Period 2 comes last although it was inserted first, and it shows acper_name rather than
  // acper_ename.
  EXPECT_EQ(items.back().ItemName, "الثاني");
}

TEST_F(FormHelpers, DocumentTypesInTheSessionLanguageAndSelection) {
  EXPECT_EQ(Shown(FillDocTypeCheckList(*session_, dtkBill)), "شراء=4*;مبيع=3*;");
  // Id 99 matches no bill type and is passed over. The selection is still not empty, so type 4
  // stays unmarked.
  EXPECT_EQ(Values(FillDocTypeCheckList(*session_, dtkBill, {3, 99})), "4,3*,");
  // The fixture sets up no voucher or paper-note types, so only the absence of an exception is
  // checked for these two kinds.
  EXPECT_NO_THROW(FillDocTypeCheckList(*session_, dtkBond));
  EXPECT_NO_THROW(FillDocTypeCheckList(*session_, dtkPaperNote));
  // 5 is no enumerator but lies within the range the enum can hold, so the cast is well defined
  // and the function itself has to refuse it.
  EXPECT_THROW(FillDocTypeCheckList(*session_, static_cast<TDocTypeKind>(5)), std::invalid_argument);
}

TEST_F(FormHelpers, SelectedIdsAreIntegersOnly) {
  TJsonHelper json;
  json.AddCategorie("c", "c");
  AddSearchFrame(json, *session_, "Frm_Acc", "acc", 1, 0, "", 0, "", true);
  json.AddFrameMultiSelect("F_Multi", "more", 1, {});
  // The frame was added as "Frm_Acc": control names are found whatever their case.
  TJsonControl* single = json.GetControl("frm_acc");
  TJsonControl* multi = json.GetControl("F_Multi");
  // A nonzero id goes first, then the multi-select ids: 5 with "7,8" gives "(5,7,8)". With id 0
  // the lookup's own text is read instead, and each piece that is not an integer is dropped whole,
  // so "3,x,5" leaves 3 and 5. With no ids left, the parentheses are left out too.
  struct Case {
    const char* single_id;
    const char* single_text;
    const char* multi;
    bool parens;
    const char* expected;
  } cases[] = {
      {"5", "", "7,8", true, "(5,7,8)"},
      {"0", "3,x,5", "", true, "(3,5)"},
      {"0", "1) or (1=1", "2", false, "2"},
      {"0", "", "", true, ""},
  };
  for (const Case& c : cases) {
    // The two controls are reused, so each case has to set all three values or it would see those
    // of the case before.
    single->Setvalue(Variant(std::string(c.single_id)));
    single->SetStrVal(c.single_text);
    multi->SetStrVal(c.multi);
    EXPECT_EQ(GetSelectedIdsText(single, multi, c.parens), c.expected) << c.single_text << "|" << c.multi;
  }
  EXPECT_EQ(GetSelectedIdsText(nullptr, nullptr, true), "");
}

TEST_F(FormHelpers, BranchFrameShowsOnlyWithBranches) {
  TJsonHelper json;
  json.AddCategorie("c", "c");
  AddBranchSearchFrame(*session_, json, "Frm_Branch", "branch", "", 0);
  TJsonControl* frame = json.GetControl("Frm_Branch");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ControlExtraInt1(), 88);
  // Compared with the session's own answer, so the test holds whether or not the template company
  // shows branches. The frame is on the form either way.
  EXPECT_EQ(frame->Visible(), session_->Branch()->ShowBranch());
}

TEST_F(FormHelpers, SavedControlValuesLayOverTheForm) {
  TJsonHelper json;
  json.AddCategorie("c", "c");
  json.AddEditText("edt_note", "note");
  json.AddCombo("frm_period", "period", FillPeriodsComboItems(*session_, true));
  json.AddFrame("Frm_Acc", "acc", 1);
  TJsonHelper saved;
  saved.AddCategorie("c", "c");
  saved.AddEditText("edt_note", "note", "kept");
  // "10" is a position counted from 0, not a value: 0 to 8 fill positions 0 to 8, 201 is at 9 and
  // 202 at 10, hence the 202 expected below.
  saved.AddCombo("frm_period", "period", FillPeriodsComboItems(*session_, false), "10");
  const std::string controls = "[" + saved.GetControlAsJsonString("edt_note", false) + "," +
                               saved.GetControlAsJsonString("frm_period", false) +
                               R"(,{"controlname":"NOT_THERE","StrVal":"x"}])";
  ApplyControlsJson(json, controls);
  EXPECT_EQ(json.GetControlValue("edt_note").ToString(), "kept");
  EXPECT_EQ(json.GetControlValue("frm_period").AsInt64(), 202);
  // Entry 9 was preselected when the form was built; the saved choice has to take that mark away,
  // not just add its own.
  EXPECT_FALSE(json.GetControl("frm_period")->IsItemChecked(9));
  // The object form: names match in any case, and a value may be a JSON number or a string.
  ApplyControlsJson(json, R"({"frm_acc": 12, "edt_note": "again"})");
  EXPECT_EQ(json.GetControlValue("Frm_Acc").AsInt64(), 12);
  EXPECT_EQ(json.GetControlValue("edt_note").ToString(), "again");
  EXPECT_THROW(ApplyControlsJson(json, "{not json"), std::invalid_argument);
}

}  // namespace
}  // namespace quenda
