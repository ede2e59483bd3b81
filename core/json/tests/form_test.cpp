/*
 * Builds one sample form with TJsonHelper and checks the JSON text that AsString writes, the
 * controls a second helper reads back with parse, and values changed by name before writing.
 * BuildForm supplies the shared form, so its literal arguments reappear as expected values in
 * several tests. Controls go into the category or group opened last, which makes the order of
 * calls part of the result. Other tests feed small forms or hand-made text to parse to pin down
 * filtering and key case.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <limits>

#include "core/json/json_helper.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// The values 10, 20 and 30 differ from the positions 0, 1 and 2, so an assertion can tell whether
// a selection was read as a position or as a value.
TControlItems Items() {
  return {{0, "one", 10, "", false}, {0, "two", 20, "t", false}, {0, "three", 30, "", false}};
}

// A form with two categories, a group, and one control of every kind.
void BuildForm(TJsonHelper& f) {
  f.AddCategorie("Main", "Main page", 3, "grp");
  f.AddFrame("Frame_Acc1", "Account", 12, 5, "x", 7, "Cash");
  // The selection is a position: "1" picks the second item, whose value 20 ends up in IntVal. The
  // multi-select below works the same way, "0,2" becoming the value list "10,30".
  f.AddCombo("Cb_Kind", "Kind", Items(), "1");
  f.AddMultiSelectCombo("Ms_Kinds", "Kinds", Items(), true, "0,2");
  f.AddEditText("Ed_Text", "Text", "abc", "client");
  f.AddEditFloat("Ed_Float", "Float", 2.5);
  f.AddEditInteger("Ed_Int", "Int", 42);
  f.AddFrameMultiSelect("Frame_Many", "Many", 9, {}, 0, true, "1,2");
  f.AddCheckBox("Chk", "Check", true);
  // Controls added from here to CloseGroup become the group's SubControls instead of entries of
  // the category, which gives the group two children.
  f.OpenGroup("Grp_Dates", "Dates", 2);
  f.AddType_Date("DFrom", "From", true, true, TDateTime::FromDate(2024, 3, 11));
  f.AddType_Time("TFrom", "Time", false, true, TDateTime(0.5));
  f.CloseGroup();
  f.AddCategorie("Extra", "Extra page", "grp2", 4);
  f.AddIntegerVariable("V_Int", 5);
  f.AddStringVariable("V_Str", "s");
  f.AddBooleanVariable("V_Bool", true);
  f.AddFloatVariable("V_Float", 1.25);
  f.AddColor("Col", "Colour", 255);
  f.AddEditPassword("Pwd", "Password");
  f.AddTree("Tree", "Tree", Items(), 10);
  f.AddBooleanMatrix("Matrix", "Matrix", Items(), Items());
}

TEST(ParameterForm, WritesTheKeysAndKindsOfEveryControl) {
  TJsonHelper f;
  BuildForm(f);
  bj::object form = bj::parse(f.AsString()).as_object();
  const bj::array& cats = form.at("cat").as_array();
  ASSERT_EQ(cats.size(), 2u);
  const bj::object& main = cats[0].as_object();
  EXPECT_EQ(main.at("catname"), "Main");
  EXPECT_EQ(main.at("CatGroupID"), 3);
  EXPECT_EQ(cats[1].as_object().at("CatGroupName"), "grp2");  // the (name, id) order too
  EXPECT_EQ(cats[1].as_object().at("CatGroupID"), 4);

  std::map<std::string, int> kinds;
  // The lambda gets itself as an argument because a lambda has no name to call itself by.
  // Recursion is needed since DFrom and TFrom are found only under the SubControls of Grp_Dates.
  auto collect = [&](auto& self, const bj::array& controls) -> void {
    for (const auto& c : controls) {
      const bj::object& o = c.as_object();
      kinds[std::string(o.at("realcontrolname").as_string())] = static_cast<int>(o.at("ControlType").as_int64());
      if (auto* subs = o.if_contains("SubControls")) self(self, subs->as_array());
    }
  };
  for (const auto& c : cats) collect(collect, c.as_object().at("controls").as_array());
  // Comparing whole maps catches a missing or extra control as well as a wrong ControlType. The
  // names are those of realcontrolname, which keeps the spelling given to BuildForm.
  std::map<std::string, int> expected = {
      {"Frame_Acc1", 1}, {"Cb_Kind", 2}, {"Ms_Kinds", 3}, {"Ed_Text", 4}, {"Ed_Float", 5}, {"Ed_Int", 6},
      {"Frame_Many", 7}, {"Chk", 8}, {"DFrom", 9}, {"Grp_Dates", 10}, {"TFrom", 11}, {"V_Int", 12},
      {"V_Str", 13}, {"V_Bool", 14}, {"V_Float", 15}, {"Col", 16}, {"Pwd", 17}, {"Tree", 18}, {"Matrix", 19}};
  EXPECT_EQ(kinds, expected);

  const bj::array& controls = main.at("controls").as_array();
  const bj::object& frame = controls[0].as_object();
  EXPECT_EQ(frame.at("controlname"), "FRAME_ACC1");
  EXPECT_EQ(frame.at("controltagid"), 12);
  EXPECT_EQ(frame.at("Frame_Int1"), 5);
  EXPECT_EQ(frame.at("IntVal"), 7);
  EXPECT_EQ(frame.at("StrVal"), "Cash");
  EXPECT_EQ(frame.at("ControlSpecialVisibility"), true);
  const bj::object& combo = controls[1].as_object();
  EXPECT_EQ(combo.at("IntVal"), 20);
  EXPECT_EQ(combo.at("Items").as_array()[1].as_object().at("ItemSelected"), true);
  EXPECT_EQ(controls[2].as_object().at("StrVal"), "10,30");
  EXPECT_EQ(controls[2].as_object().at("ComboWithFilter"), true);
  const bj::object& date = controls[8].as_object().at("SubControls").as_array()[0].as_object();
  EXPECT_EQ(date.at("Vyear"), 2024);
  EXPECT_EQ(date.at("Vmonth"), 3);
  EXPECT_EQ(date.at("Vday"), 11);
  EXPECT_EQ(date.at("WithCheck"), true);
  EXPECT_EQ(cats[1].as_object().at("controls").as_array()[0].as_object().at("ControlLevel"), 100);
}

TEST(ParameterForm, ParsesBackAndFindsControlsWithoutRegardToCase) {
  TJsonHelper built;
  BuildForm(built);
  TJsonHelper f;
  f.parse(built.AsString());
  EXPECT_EQ(f.GetCatCount(), 2);
  EXPECT_EQ(f.GetControlValue("dfrom", 0).AsDateTime(), TDateTime::FromDate(2024, 3, 11));
  EXPECT_EQ(f.GetControlValue("frame_acc1", 0).AsInt(), 7);
  EXPECT_EQ(f.GetControlValue("CB_KIND", 0).AsInt(), 20);
  EXPECT_EQ(f.GetControlValue("Ms_Kinds", "").AsString(), "10,30");
  EXPECT_EQ(f.GetControlValue("Ed_Text", "").AsString(), "abc");
  EXPECT_DOUBLE_EQ(f.GetControlValue("ed_float", 0).AsFloat(), 2.5);
  EXPECT_EQ(f.GetControlValue("Ed_Int", 0).AsInt(), 42);
  EXPECT_EQ(f.GetControlValue("Frame_Many", "").AsString(), "1,2");
  EXPECT_TRUE(f.GetControlValue("chk", false).AsBool());
  EXPECT_DOUBLE_EQ(f.GetControlValue("TFrom", 0).AsDateTime().Value(), 0.5);
  EXPECT_EQ(f.GetControlValue("v_int", 0).AsInt(), 5);
  EXPECT_TRUE(f.GetControlValue("V_Bool", false).AsBool());
  // An unknown name gives back the caller's default, whereas GetControl answers with a null
  // pointer, so its result must be checked before use.
  EXPECT_EQ(f.GetControlValue("Missing", 99).AsInt(), 99);
  EXPECT_EQ(f.GetControl("missing"), nullptr);
  ASSERT_NE(f.CategorieByName("extra"), nullptr);
  EXPECT_EQ(f.GetCat(0)->ControlCountByType(ctGroup), 1);
  ASSERT_NE(f.GetControl("Grp_Dates"), nullptr);
  EXPECT_EQ(f.GetControl("Grp_Dates")->SubControlCount(), 2);
  std::vector<TJsonControl*> custom;
  f.GetCustomFieldControls(custom);
  ASSERT_EQ(custom.size(), 1u);
  EXPECT_EQ(custom[0]->Controlname(), "ED_TEXT");
}

TEST(ParameterForm, ValuesSetByNameReachTheText) {
  TJsonHelper f;
  BuildForm(f);
  f.SetControlValue("cb_kind", 30);
  f.SetControlValue("ms_kinds", "20");
  f.SetControlValue("DFROM", TDateTime::FromDate(2025, 1, 2));
  // Text that is no number is stored as 0. The later read passes -1 as its default, so the 0
  // proves that a value was written.
  f.SetControlValue("ed_int", "not a number");
  f.SetControlValue("nobody", 1);  // ignored
  TJsonHelper g;
  g.parse(f.AsString(true));
  EXPECT_EQ(g.GetControlValue("Cb_Kind", 0).AsInt(), 30);
  EXPECT_TRUE(g.GetControl("Cb_Kind")->IsItemChecked(30));
  EXPECT_FALSE(g.GetControl("Cb_Kind")->IsItemChecked(20));
  EXPECT_EQ(g.GetControlValue("Ms_Kinds", "").AsString(), "20");
  EXPECT_EQ(g.GetControlValue("DFrom", 0).AsDateTime(), TDateTime::FromDate(2025, 1, 2));
  EXPECT_EQ(g.GetControlValue("Ed_Int", -1).AsInt(), 0);

  // With false the text leaves out the current value IntVal but keeps describing members such as
  // controltagid.
  bj::object bare = bj::parse(f.AsString(false)).as_object();
  const bj::object& frame = bare.at("cat").as_array()[0].as_object().at("controls").as_array()[0].as_object();
  EXPECT_FALSE(frame.contains("IntVal"));
  EXPECT_TRUE(frame.contains("controltagid"));
}

// A request may carry any number as a date; one beyond the calendar is no date.
TEST(ParameterForm, DatesBeyondTheCalendarAreNoDates) {
  // With day 0 at 1899-12-30, -693594 and 2958466 lie one day outside the years 1 to 9999.
  // Infinity and NaN must be turned away as well, since no calendar date can be worked out from
  // them.
  for (double value : {4.637e44, -1e300, -693594.0, 2958466.0, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    TJsonHelper f;
    BuildForm(f);
    f.SetControlValue("DFrom", TDateTime(value));
    EXPECT_EQ(f.GetControlValue("DFrom", -1).AsDateTime().Value(), 0);
  }
  TJsonHelper f;
  BuildForm(f);
  f.SetControlValue("DFrom", TDateTime::FromDate(9999, 12, 31));
  EXPECT_EQ(f.GetControlValue("DFrom", -1).AsDateTime(), TDateTime::FromDate(9999, 12, 31));
}

TEST(ParameterForm, DateWithClearedCheckBoxReadsAsZero) {
  TJsonHelper f;
  f.AddCategorie("c", "c");
  f.AddType_Date("DTo", "To", true, true, TDateTime::FromDate(2024, 1, 1));
  // For a date with a check box, BoolVal holds the check state. Clearing it hides the stored date:
  // the read gives the integer 0, neither 2024-01-01 nor the default 5.
  f.GetControl("dto")->SetBoolVal(false);
  Variant v = f.GetControlValue("DTo", 5);
  EXPECT_EQ(v.kind(), Variant::Kind::Int);
  EXPECT_EQ(v.AsInt(), 0);
}

TEST(ParameterForm, ParseFiltersByVisibilityAndLevel) {
  TJsonHelper built;
  built.AddCategorie("c", "c");
  built.AddEditInteger("Low", "", 1, "", true, false, 1);
  built.AddEditInteger("High", "", 2, "", true, false, 9);
  built.AddEditInteger("Hidden", "", 3, "", false, false, 1);
  built.AddBooleanVariable("ClientFlag", true);
  built.OpenGroup("G", "g");
  built.AddEditInteger("InnerHigh", "", 4, "", true, false, 9);
  built.CloseGroup();
  std::string text = built.AsString();

  TJsonHelper all;
  // With the second argument false the level 5 has no effect: High at level 9 and the invisible
  // Hidden both survive.
  all.parse(text, false, 5);
  EXPECT_NE(all.GetControl("High"), nullptr);
  EXPECT_NE(all.GetControl("Hidden"), nullptr);

  TJsonHelper some;
  // Now both filters work, also inside groups: level 9 exceeds 5, which drops High and InnerHigh,
  // and Hidden goes for its visibility although its level 1 would pass.
  some.parse(text, true, 5);
  EXPECT_NE(some.GetControl("Low"), nullptr);
  EXPECT_EQ(some.GetControl("High"), nullptr);
  EXPECT_EQ(some.GetControl("Hidden"), nullptr);
  EXPECT_EQ(some.GetControl("InnerHigh"), nullptr);
  EXPECT_EQ(some.GetControlValue("High", -1).AsInt(), -1);
  EXPECT_TRUE(some.GetControlValue("ClientFlag", false).AsBool());  // hidden variables stay
  // Names are written in upper case, so this search would also find INNERHIGH. Filtered controls
  // are gone from the text, not just from lookup.
  EXPECT_EQ(some.AsString().find("HIGH"), std::string::npos);

  // Special visibility counts only when asked for.
  std::string special = text;
  TJsonHelper s1;
  s1.parse(special);
  s1.GetControl("Low")->Node()["ControlSpecialVisibility"] = false;
  special = s1.AsString();
  TJsonHelper s2;
  // The flag has to be set before parse, which is where controls are dropped. The limit 100 keeps
  // the level from playing a part.
  s2.IncludeSpecialVisible = true;
  s2.parse(special, true, 100);
  EXPECT_EQ(s2.GetControl("Low"), nullptr);
  TJsonHelper s3;
  s3.parse(special, true, 100);
  EXPECT_NE(s3.GetControl("Low"), nullptr);
}

TEST(ParameterForm, ReadsKeysSentInAnyCase) {
  TJsonHelper f;
  f.parse(R"({"CAT":[{"CatName":"x","Controls":[{"ControlName":"a","controltype":6,"intval":"12"},
                     {"controlname":"B","ControlType":10,"subcontrols":[{"controlname":"c","ControlType":8,"boolval":1}]}]}]})");
  EXPECT_EQ(f.GetControlValue("A", 0).AsInt(), 12);
  EXPECT_TRUE(f.GetControlValue("C", false).AsBool());
  // The new value replaces the member found as "intval", the text "12" becoming the number 13;
  // adding "IntVal" beside it would leave two conflicting values.
  f.SetControlValue("a", 13);
  EXPECT_NE(f.AsString().find(R"("intval":13)"), std::string::npos);  // the member keeps its spelling
  EXPECT_THROW(f.parse("[1,2]"), std::invalid_argument);
}

TEST(ParameterForm, TextListsBecomeItems) {
  TControlItems items;
  // The last list names item values and not positions, and its order does not matter: 3 and 1
  // select the third and the first item.
  TJsonHelper::TstringsToOurList({{"a", 1}, {"b", 2}, {"c", 3}}, items, {3, 1});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].Itemselected);
  EXPECT_FALSE(items[1].Itemselected);
  EXPECT_TRUE(items[2].Itemselected);
  EXPECT_EQ(items[1].ItemName, "b");
}

}  // namespace
}  // namespace quenda
