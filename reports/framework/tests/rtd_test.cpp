// Saved report definitions: ownership, names, their single result and their parameters.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/account_exception.h"
#include "helpers/dates/date_text.h"
#include "reports/framework/report_form.h"
#include "reports/framework/rtd.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/option_views.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Stand-ins for reports 13 and 685: a lookup with its multi-select companion, a date inside a
// group, a time; 685 answers its single result from the lookup's value.
void StubForm(Tu_session& s, TJsonHelper& json, const TReportCall&) {
  TReportForm f(s, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .tag = 16, .multi = true, .defaultId = 0});
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .tag = 16});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .def = TDateTime::FromDate(2026, 1, 1)});
  f.EndGroup();
  json.AddType_Time("T_At", "at", true, true, TDateTime(0.5), "", true, 100, false);
}
void StubDo(TReportRun& run) {
  const std::string item = run.Json.GetControlValue("F_Material", 0).ToString();
  bj::array totals;
  for (const char* v : {"a", "b", ""}) totals.push_back(bj::object{{"controlname", "t"}, {"val", *v ? v : item.c_str()}});
  (*run.res)["totals"] = std::move(totals);
}
std::string StubSaved() {
  return R"({"items":[{"name":"F_Material","fname":"item","value":"IntVal"},)"
         R"({"name":"DTP_From","fname":"from","value":"DateVal"}]})";
}

class Rtd : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    for (int id : {13, 685}) RegisterReportUnit(id, {StubDo, nullptr, StubForm, StubSaved});
    StartSuite(test::kNoRightsUser);
  }
  void SetUp() override {
    ReportSuite::SetUp();
    session_->Connection().RunCommand("delete from tbl_rtd");
  }
  TBC_RTD Saved(Tu_session& s, const std::string& name, int type = 685, const std::string& params = "{\"cat\":[]}") {
    TBC_RTD r(s);
    r.RTD_Name = name;
    r.RTD_Type = type;
    r.RTD_Params = params;
    r.saverecord();
    return r;
  }

};

TEST_F(Rtd, NamesAndOwnership) {
  TBC_RTD mine = Saved(*session_, "Stock");
  EXPECT_GT(mine.RTD_ID, 0);
  EXPECT_TRUE(mine.RTD_UUID.empty());  // the server made it; a load brings it
  EXPECT_EQ(test::ErrCodeOf([&] { Saved(*session_, " Stock "); }), 1292);
  for (const char* blank : {"", "   "}) EXPECT_EQ(test::ErrCodeOf([&] { Saved(*session_, blank); }), 1293) << blank;
  mine.saverecord();  // its own name again
  auto clerk = test::ReportSession(db_, 2);
  TBC_RTD theirs = Saved(*clerk, "Stock");  // another user may use the name

  TBC_RTD loaded(*session_);
  loaded.LoadRTD(mine.RTD_ID);
  EXPECT_FALSE(loaded.RTD_UUID.empty());
  const std::string myUuid = loaded.RTD_UUID;
  EXPECT_EQ(test::ErrCodeOf([&] { loaded.LoadRTD(theirs.RTD_ID); }), 1290);
  EXPECT_EQ(loaded.RTD_ID, 0);
  TBC_RTD byUuid(*session_);
  byUuid.LoadRTD(mine.RTD_ID);
  const std::string theirUuid = test::FirstValue(session_->Connection(),
                                                 "select rtd_uuid from tbl_rtd where rtd_id=" + std::to_string(theirs.RTD_ID));
  EXPECT_EQ(test::ErrCodeOf([&] { byUuid.LoadRTD(theirUuid); }), 1290);
  std::string owner = "stale";
  EXPECT_EQ(TDC_RTD::GetRtdOwnerUserInfo(*session_, theirUuid, owner), 2);
  EXPECT_EQ(owner, test::FirstValue(session_->Connection(),
                                    "select User_Name from user_permissions where User_Permissions_ID=2"));
  EXPECT_FALSE(owner.empty());
  // A pasted uuid keeps working with blanks around it.
  EXPECT_EQ(TDC_RTD::GetRtdOwnerUserInfo(*session_, " " + theirUuid + " ", owner), 2);
  // A definition whose owner is no user any more has no owner to run it as.
  session_->Connection().RunCommand(
      "insert tbl_rtd set rtd_user_id=77,rtd_name='Orphan',rtp_type_id=10,rtd_uuid='orphan-uuid',rtd_params=''");
  EXPECT_EQ(TDC_RTD::GetRtdOwnerUserInfo(*session_, "orphan-uuid", owner), 0);
  EXPECT_TRUE(owner.empty());
  byUuid.LoadRTD(" " + myUuid + " ");
  EXPECT_EQ(byUuid.RTD_ID, mine.RTD_ID);

  // Another user's definition can be neither changed nor deleted.
  TBC_RTD forged(*session_);
  forged.RTD_ID = theirs.RTD_ID;
  forged.RTD_Name = "Mine now";
  EXPECT_EQ(test::ErrCodeOf([&] { forged.saverecord(); }), 1290);
  forged.deleterecord();
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select concat(rtd_name,':',rtd_user_id) from tbl_rtd where rtd_id=" +
                                                         std::to_string(theirs.RTD_ID)),
            "Stock:2");

  session_->Connection().RunCommand("update tbl_rtd set rtd_autorefresh=2");
  tbc_rtdlist list(*session_);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_FALSE(list.items[0]->RTD_Autorefresh);
  EXPECT_EQ(list.items[0]->RtdTypeName(), "");  // 685 has no type name
  TBC_RTD empty(*session_);
  EXPECT_EQ(test::ErrCodeOf([&] { empty.deleterecord(); }), 1290);
  EXPECT_EQ(test::ErrCodeOf([&] { empty.ExecuteRtd(); }), 1291);
  auto fresh = test::ReportSession(db_, 3);
  TBC_RTD none(*fresh);
  none.LoadLastElement();
  EXPECT_EQ(none.RTD_ID, 0);
}

TEST_F(Rtd, SingleResultAndDeclaredParameters) {
  TBC_Report report(*session_, 685);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("F_Material", 42);
  report.json.SetControlValue("DTP_From", TDateTime::FromDate(2026, 3, 4));
  TBC_RTD rtd = Saved(*session_, "Profit", 685, report.json.AsString(true));
  EXPECT_EQ(rtd.ExecuteRtd(), "42");
  const std::string day = Date2Str(DateOptionsOf(session_->Options()), TDateTime::FromDate(2026, 3, 4));
  EXPECT_EQ(rtd.RTD_Extraxted_properties(), "[{'prop':'item','value':'42'},{'prop':'from','value':'" + day + "'}]");
  rtd.SetRTD_Extraxted_properties(R"([{"prop":"item","value":"7"},{"prop":"nosuch","value":"1"}])");
  EXPECT_EQ(rtd.ExecuteRtd(), "7");
  TBC_RTD other(*session_);
  other.RTD_Type = 11;
  other.RTD_Params = "{\"cat\":[]}";
  EXPECT_EQ(other.RTD_Extraxted_properties(), "[]");
}

TEST_F(Rtd, CompactListWithCompanionEntries) {
  TBC_Report report(*session_, 13);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("F_Material", 2);
  report.json.GetControl("F_Material")->SetStrVal("b");
  report.json.GetControl("F_MultiSelect1")->SetStrVal("5,7");
  report.json.GetControl("F_MultiSelect1")->SetControlExtraStr1("e,g");
  const bj::value list = bj::parse(TBC_RTD::ConvertToJSParams(*session_, 13, report.json.AsString(true)));
  const bj::object* frame = nullptr;
  for (const auto& c : list.at("controls").as_array())
    if (json::GetStr(c.as_object(), "name") == "F_MATERIAL") frame = &c.as_object();
  ASSERT_NE(frame, nullptr) << bj::serialize(list);
  EXPECT_EQ(json::GetStr(*frame, "val"), "5,7,2");
  EXPECT_EQ(json::GetStr(*frame, "extraval"), "e,g,b");

  const std::string back = TBC_RTD::ConvertFromJSParams(
      *session_, 13,
      R"({"controls":[{"type":1,"name":"F_MATERIAL","val":"5,7,2","extraval":"e,g,b"},)"
      R"({"type":"9","name":"dtp_from","val":"garbage","Vyear":2026,"Vmonth":2,"Vday":3,"enabled":true},)"
      R"({"type":11,"name":"T_At","val":"12:00","enabled":"true"},{"type":6,"name":"nosuch","val":"1"}]})");
  TJsonHelper form;
  form.FromString(back);
  EXPECT_EQ(form.GetControlValue("F_Material").ToInt64(), 5);
  EXPECT_EQ(form.GetControl("F_Material")->GetStrVal(), "e");
  EXPECT_EQ(form.GetControl("F_MultiSelect1")->GetStrVal(), "7,2");
  EXPECT_EQ(form.GetControl("F_MultiSelect1")->ControlExtraStr1(), "g,b");
  EXPECT_EQ(form.GetControlValue("DTP_From").AsDateTime().Value(), TDateTime::FromDate(2026, 2, 3).Value());
  EXPECT_EQ(form.GetControlValue("T_At").ToFloat(), 0);  // no hours, minutes or seconds: midnight
}

}  // namespace
}  // namespace quenda
