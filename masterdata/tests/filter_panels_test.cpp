// Filter panels on a parameter form, read back as search conditions that the server runs.
#include <boost/json.hpp>

#include "core/json/json_helper.h"
#include "masterdata/custom_fields/custom_field_conditions.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

// Defines six fields on card 0, builds their filter panels into one form and turns the values
// entered there into SQL conditions. The conditions are compared as text and also appended to a
// count over three material rows, so a condition must both read right and select the right rows.
// Panels can be added only once the fields are defined and a category is open, which SetUp does in
// that order. The last test needs no database and derives field descriptions from a form built by
// hand.
class FilterPanelsTest : public CustomFieldsDbTest {
 protected:
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    Define({.card = 0, .n = 31, .type = 0, .name = "shelf"});
    Define({.card = 0, .n = 32, .type = 1, .name = "note"});
    Define({.card = 0, .n = 33, .type = 6, .name = "colour", .choices = "red'green"});
    Define({.card = 0, .n = 34, .type = 2, .name = "checked"});
    Define({.card = 0, .n = 35, .type = 7, .name = "weight"});
    Define({.card = 0, .n = 36, .type = 1, .name = "hidden", .in_reports = false});
    // Rows left by an interrupted run would collide with the ids inserted next, so they are
    // removed before as well as after each test.
    Exec("delete from material where Material_id between 911 and 914");
    // The rows differ so that each filter can be told apart: 911 and 912 share shelf and note but
    // spell the choice differently and differ in date and weight, while 913 shares all but shelf
    // and note with 911.
    Exec("insert into material (Material_id, CustomField_31, CustomField_32, CustomField_33, CustomField_34, "
         "CustomField_35) values (911, 3, 'O''Neil', 'green', '2024-02-29', 1.5), "
         "(912, 3, 'O''Neil', '\"green\"', '2024-03-01', 2.5), (913, 4, 'other', 'green', '2024-02-29', 1.5)");
    json.AddCategorie("PageCustomFieldsSearch", "fields");
    AddCustomFieldFilterPanels(*session, 0, json, "Mats");
  }
  void TearDown() override { Exec("delete from material where Material_id between 911 and 914"); }
  std::string Conditions() { return GetCustomFieldsConditions(*session, json); }
  int64_t Matches(const std::string& conditions) {
    // Each condition begins with " and", so 1=1 gives it something to follow and keeps the query
    // valid when there are no conditions at all.
    return db().RunSelect("select count(*) from material where 1=1" + conditions, Variant(-1)).ToInt64();
  }
  TJsonHelper json;
};

TEST_F(FilterPanelsTest, PanelsHoldOneTypedControlPerReportField) {
  // Panels count from 0, so five offered fields end at 4.
  EXPECT_NE(json.GetControl("Matspanel_filters_cust4"), nullptr);
  EXPECT_EQ(json.GetControl("Matspanel_filters_cust5"), nullptr);  // the hidden field is not offered
  const struct {
    const char* name;
    int type;
  } controls[] = {{"MatsmaterialCustomField_31", ctEditInteger}, {"MatsmaterialCustomField_32", ctEditText},
                  {"MatsmaterialCustomField_33", ctCombo},       {"MatsmaterialCustomField_34", ctDate},
                  {"MatsmaterialCustomField_35", ctEditFloat}};
  for (const auto& c : controls) {
    const TJsonControl* control = json.GetControl(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->ControlType(), c.type) << c.name;
    // The prefix "Mats" and the table name "material" take 4 + 8 = 12 characters; what remains is
    // the column, such as CustomField_31.
    EXPECT_EQ(control->ControlTableName(), "material." + std::string(c.name).substr(12));
    // The companion control, named with "combo" at the end, holds the comparison for the field.
    EXPECT_NE(json.GetControl(std::string(c.name) + "combo"), nullptr);
  }
  EXPECT_EQ(Conditions(), "");  // nothing entered, the date unticked
}

TEST_F(FilterPanelsTest, EnteredValuesBecomeConditionsTheServerRuns) {
  json.SetControlValue("MatsmaterialCustomField_31", 3);
  json.SetControlValue("MatsmaterialCustomField_32", " O'Neil ");
  // Choices count from 1, so in "red'green" the value 2 means green. Rows may hold the choice bare
  // or in double quotes, and the condition accepts both.
  json.SetControlValue("MatsmaterialCustomField_33", 2);  // green
  json.SetControlValue("MatsmaterialCustomField_35", 2);
  json.SetControlValue("MatsmaterialCustomField_35combo", 4);  // <
  const std::string conditions = Conditions();
  EXPECT_EQ(conditions,
            " and ((material.CustomField_31=3) )"
            " and ((material.CustomField_32='O''Neil') )"
            " and ((material.CustomField_33='green') or (material.CustomField_33='\"green\"'))"
            " and ((material.CustomField_35<2) )");
  // Only 911 passes all four: 912 weighs 2.5, which is not below 2, and 913 lies on shelf 4.
  EXPECT_EQ(Matches(conditions), 1);
  EXPECT_EQ(GetCustomFieldsConditionsByCategory(*session, json, "PageCustomFieldsSearch"), conditions);
  EXPECT_EQ(GetCustomFieldsConditionsByCategory(*session, json, "NoSuchPage"), "");

  // Zero in a number control counts as nothing entered, so the weight condition disappears
  // although its comparison is still set, and 912 joins 911.
  json.SetControlValue("MatsmaterialCustomField_35", 0);
  EXPECT_EQ(Matches(Conditions()), 2);  // both spellings of the choice
  // The quote and bracket must stay part of the searched text, which no note equals. Read as SQL,
  // they would close the condition and let every row through.
  json.SetControlValue("MatsmaterialCustomField_32", "x') or ('1'='1");
  EXPECT_EQ(Matches(Conditions()), 0);
}

TEST_F(FilterPanelsTest, TickedDateFilters) {
  TJsonControl* date = json.GetControl("MatsmaterialCustomField_34");
  // The tick is kept apart from the date itself. Clearing it later removes the condition even
  // though the control still holds 2024-02-29, the date of 911 and 913.
  date->SetBoolVal(true);
  date->Setvalue(TDateTime::FromDate(2024, 2, 29));
  EXPECT_EQ(Conditions(), " and ((material.CustomField_34='2024-02-29') )");
  EXPECT_EQ(Matches(Conditions()), 2);
  date->SetBoolVal(false);
  EXPECT_EQ(Conditions(), "");
}

TEST_F(FilterPanelsTest, ATableNameThatIsNoColumnIsSkipped) {
  json.SetControlValue("MatsmaterialCustomField_31", 3);
  // The value 3 is still entered, so the empty result comes from the column name alone. That name
  // goes into the SQL unquoted, and an expression in its place drops the whole filter.
  json.GetControl("MatsmaterialCustomField_31")->Node()["ControlTableName"] = "1=1 or material.CustomField_31";
  EXPECT_EQ(Conditions(), "");
}

TEST_F(FilterPanelsTest, ReportColumnsAreHiddenUnlessShownAndFollowTheCheckedGroups) {
  boost::json::object hidden;
  // The columns are present even when not shown. There are five because the field kept out of
  // reports is left out here too.
  AddCustomFieldColumns(*session, hidden, 0, "center", true, false);
  const auto& columns = hidden.at("columns").as_array();
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns[0].as_object().at("datafield").as_string(), "materialCustomField_31");

  TJsonHelper form;
  form.AddCategorie("c", "c");
  TControlItems items;
  // Items follow the order of the report fields, so ticking index 2 picks the third,
  // CustomField_33.
  for (int i = 0; i < 5; ++i) items.push_back({i, "g", i, "", i == 2});
  form.AddMultiSelectCombo("ch_GroupBy", "", items);
  boost::json::object shown;
  AddCustomFieldColumns(*session, shown, 0, "center", true, true, form.GetControl("ch_GroupBy"));
  const auto& only = shown.at("columns").as_array();
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].as_object().at("datafield").as_string(), "materialCustomField_33");

  IntArray ids;
  GetCheckedCustomFieldIds(*session, 0, ids, form.GetControl("ch_GroupBy"));
  // The id is given by the database when the field is defined, so it is looked up by card and
  // column name instead of being written as a number.
  EXPECT_EQ(ids, IntArray{static_cast<int32_t>(
                     db().RunSelect("select CustomFields_ID from custom_fields where CustomFields_CardID=0 and "
                                    "CustomFields_FieldName='CustomField_33'",
                                    Variant(0))
                         .ToInt64())});
  // The list still holds the id from the call before, so a missing control must empty it and not
  // merely add nothing.
  GetCheckedCustomFieldIds(*session, 0, ids, nullptr);
  EXPECT_TRUE(ids.empty());
}

TEST(ControlFieldsTest, ControlsDescribeFieldsByKind) {
  TJsonHelper form;
  form.AddCategorie("a", "a");
  form.AddFrame("client", "Client", 9);
  form.OpenGroup("box", "Box");
  form.AddCombo("state", "State", {{1, "open", 1}, {2, "it's shut", 2}});
  form.AddCheckBox("flag", "Flag");  // no field
  form.CloseGroup();
  form.AddCategorie("b", "b");
  form.AddType_Time("at", "At");
  TCustomFields fields;
  // Categories, the group and the check box yield no field, which leaves three. They keep the
  // form's order across both categories: client, state, at.
  fields.LoadFromJsonHelper(form);
  ASSERT_EQ(fields.Count(), 3);
  const struct {
    int type;
    std::string alias, card_alias, caption, choices;
  } expected[] = {{8, "client", "client_caption", "Client", ""},
                  {6, "state", "state", "State", "open'it's shut"},
                  {3, "at", "at", "At", ""}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fields[i].FieldType, expected[i].type);
    EXPECT_EQ(fields[i].QueryFieldCaption, expected[i].alias);
    EXPECT_EQ(fields[i].QueryCardFieldCaption, expected[i].card_alias);
    EXPECT_EQ(fields[i].FieldCap, expected[i].caption);
    EXPECT_EQ(fields[i].ENumValues, expected[i].choices);
  }
  // The number given to the frame arrives as its search tag.
  EXPECT_EQ(fields[0].CustomFields_SearchTag, 9);
}

}  // namespace
}  // namespace quenda::test
