// A user's dashboard sections and the catalogue of sections.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_keys.h"
#include "core/lang/shipped_terms.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "reports/dashboard/dashboard.h"
#include "reports/framework/report_env.h"
#include "reports/framework/tests/report_fixture.h"
#include "admin/menus/menu.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// A widget of the tests: it only remembers its parameters.
class Tile : public TDC_section {
 public:
  using TDC_section::TDC_section;
  // Makes the stored text visible through myparam(), which on the bare section would throw.
  std::string GetMyParam() override { return user_func_params(); }
};

class Dashboard : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    // The registry is shared by the whole process, so once per suite is enough. Ids 11 and 12 are
    // used because their table rows need different menu items, 25 and 187.
    for (int id : {11, 12}) RegisterSectionClass(id, [](Tu_session& s, int) { return std::make_unique<Tile>(s); });
    StartSuite(test::kNoRightsUser);
  }
  void SetUp() override {
    ReportSuite::SetUp();
    // Clears the rows of every user, so each test starts with order numbers from 1.
    session_->Connection().RunCommand("delete from user_dashboard");
  }
  // A menu that holds the items of these menu ids.
  std::unique_ptr<TBC_MenuItems> Menu(std::initializer_list<int> ids) {
    auto menu = std::make_unique<TBC_MenuItems>(*session_);
    for (int id : ids) {
      auto* item = new TBC_Menu(session_.get(), nullptr);
      item->MenuId = id;
      menu->Add(item);
    }
    return menu;
  }

};

// Follows sections from insertion through the filters for visibility, function id, menu and user,
// then loads a single one by id.
TEST_F(Dashboard, SectionsAreStoredOrderedAndLoaded) {
  TBC_db db(*session_);
  EXPECT_GT(db.add_section(11, "Cash", "{\"ids\":[1]}", "Y", 0, "money", 0, "g1"), 0);
  db.add_section(12, "Clients", "{}", "N", 0, "people", 0, "");
  // Id 40 has neither a table row nor a widget class: it is stored and takes an order number, but
  // no load below may return it.
  db.add_section(40, "Unknown", "{}", "Y", 0, "money", 0, "");
  // Belongs to user 2, so its order is counted apart from user 1's and it must not show up in the
  // session's dashboard.
  db.add_section(11, "Other user's", "{}", "Y", 0, "money", 2, "");
  // Order 0 was passed each time, so the numbers show that each section was placed after the one
  // before.
  EXPECT_EQ(test::FirstValue(session_->Connection(),
                             "select group_concat(user_snap_Order order by user_snap_id) from user_dashboard where user_id=1"),
            "1,2,3");
  auto menu = Menu({25, 187});
  struct Case {
    bool hidden;
    int function;
    std::vector<std::string> captions;
  } cases[] = {{false, 0, {"Cash"}}, {true, 0, {"Cash", "Clients"}}, {true, 12, {"Clients"}}};
  // The same db is loaded repeatedly, so this also checks that a load replaces the previous one;
  // otherwise the second case would list Cash twice.
  for (const Case& c : cases) {
    db.Load_Reports(c.hidden, menu.get(), c.function);
    std::vector<std::string> got;
    for (int i = 0; i < db.count(); ++i) got.push_back(db.Get(i)->user_snap_caption);
    EXPECT_EQ(got, c.captions);
  }
  // The temporary menu lives until the end of this statement, which is enough because Load_Reports
  // only uses it during the call.
  db.Load_Reports(true, Menu({187}).get(), 0);  // the ledger's menu item is missing: no cash tile
  ASSERT_EQ(db.count(), 1);
  EXPECT_EQ(db.Get(0)->user_snap_caption, "Clients");
  EXPECT_EQ(db.Get(0)->user_snap_type, 1);
  // "money" is expected although only Clients is loaded now, since the groups are read from the
  // table.
  EXPECT_EQ(bj::parse(db.getsectiongoups()), bj::parse(R"(["money","people"])"));
  EXPECT_EQ(test::ErrCodeOf([&] { TDC_section::Create_andload_Report_byid(*session_, 999); }), 13001);
  auto loaded = TDC_section::Create_andload_Report_byid(*session_, db.Get(0)->user_snap_id);
  // The text can only arrive here through the virtual setter and getter, so this covers the
  // copying of parameters as well.
  EXPECT_EQ(loaded->myparam(), "{}");
}

TEST_F(Dashboard, ScriptSettingsAndChartJson) {
  Tile tile(*session_);
  tile.user_snap_id = 7;
  // In memory this caption holds two quotes and one backslash, the characters that would end or
  // alter a script literal.
  tile.user_snap_caption = "say \"hi\" \\ now";
  tile.user_snap_funcid = 11;
  tile.user_snap_isvisible = "Y";
  EXPECT_EQ(tile.get_params_as_JSstring(),
            R"(sec_data={};sec_data.sec_id="7";sec_data.sec_caption="say \"hi\" \\ now";sec_data.sec_group="";)"
            R"(sec_data.sec_func_id="11";sec_data.sec_isactive="Y";)");
  // The condition gives a result with its columns but no rows, so the total must still be present,
  // as a formatted 0.
  tile.Tq->SQL().Add("select 'ماء' as n, 2.5 as v from dual where false");
  tile.Tq->Open();
  const bj::value chart = bj::parse(tile.ToPie_BarChartJson("n", "v", "pie"));
  EXPECT_EQ(json::GetStr(chart.at("totals").as_array()[0].as_object(), "val"),
            TReportEnv(*session_, {}).Format(0, ftNormal));
  tile.Tq->close();
  // Add appends to the text already there, so the old statement has to be removed first.
  tile.Tq->SQL().Clear();
  tile.Tq->SQL().Add("select 'ماء' as n");
  tile.Tq->Open();
  // All three letters lie below U+FFFF, so each becomes a single escape and no surrogate pair
  // appears.
  EXPECT_EQ(tile.TQTojson(), R"([{"n":"\u0645\u0627\u0621"}])");
}

TEST_F(Dashboard, SectionCatalogue) {
  auto names = [](const bj::value& d) {
    std::vector<std::string> out;
    // Controls sit inside the first category of the form, the "general" one that every description
    // opens.
    for (const auto& c : d.at("controls").at("cat").as_array()[0].at("controls").as_array())
      out.push_back(json::GetStr(c.as_object(), "realcontrolname"));
    return out;
  };
  const bj::value noControls = bj::parse(TDC_section::SectionConfDescription(*session_, 13));
  EXPECT_EQ(json::GetStr(noControls.as_object(), "name"), TermText(4795));
  EXPECT_TRUE(names(noControls).empty());
  // The counterpart of id 13: no controls and no name term, so the member is absent and not merely
  // empty.
  const bj::value tile = bj::parse(TDC_section::SectionConfDescription(*session_, 30));
  EXPECT_FALSE(tile.as_object().contains("name"));
  EXPECT_TRUE(names(tile).empty());
  // Vectors are compared, so the order of the fields counts as well as their names.
  EXPECT_EQ(names(bj::parse(TDC_section::SectionConfDescription(*session_, 6))),
            (std::vector<std::string>{"cur", "outids", "inids"}));
  EXPECT_EQ(names(bj::parse(TDC_section::SectionConfDescription(*session_, 20))),
            (std::vector<std::string>{"mats", "classes", "salesmen", "salesmengrp", "custgroups", "periodid",
                                      "groupbydate"}));

  // The session's menu: a report and a saved report, both shown on the web.
  for (auto [form, type] : {std::pair{25, TMenuType::mtReport}, std::pair{13, TMenuType::mtRTD}}) {
    // The two items differ in type, and only the saved report, 13, may appear in the last group.
    auto* item = new TBC_Menu(session_.get(), nullptr);
    item->FormId = form;
    item->MenuTypes = TMenuTypes{type, TMenuType::mtShowOnWeb};
    session_->Menu()->Add(item);
  }
  const bj::value groups = bj::parse(TBC_db(*session_).get_available_sections());
  ASSERT_EQ(groups.as_array().size(), 4u);
  EXPECT_EQ(groups.at(0).at("items").as_array().size(), 12u);
  EXPECT_EQ(groups.at(2).at("items").as_array().size(), 6u);  // no branches: no id 24
  EXPECT_EQ(json::GetStr(groups.at(3).as_object(), "groupname"), "RTD");
  // The menu item was given only a form id and types, hence the empty name.
  EXPECT_EQ(groups.at(3).at("items"), bj::parse(R"([{"funcid":30,"reportid":13,"name":""}])"));
}

// Every text, walked through nested objects and arrays, of the members with this name.
void TextsOf(const bj::value& v, std::string_view key, std::vector<std::string>& out) {
  if (v.is_array())
    for (const bj::value& e : v.as_array()) TextsOf(e, key, out);
  if (!v.is_object()) return;
  for (const auto& [k, e] : v.as_object()) {
    // The walk goes on into the value after a match too, since the same name can occur at several
    // depths.
    if (k == key && e.is_string()) out.emplace_back(e.as_string());
    TextsOf(e, key, out);
  }
}

// In English, the seven sales sections are named by the dimension they split the same sales by,
// and no section's editor shows a placeholder for a caption or a list item.
TEST_F(Dashboard, SectionNamesAndEditorsReadInEnglish) {
  // The translator is global, so it is reset below before the comparisons, leaving later tests
  // with the default.
  SetTermTranslator([](int term) { return ShippedTermTexts().Text(term, false); });
  // The ids do not follow the order of their terms: 19 uses 8122 while 20 uses 8117. A slip in the
  // table would show up here as a swapped name.
  const std::pair<int, const char*> cases[] = {
      {18, "Sales by city"},       {19, "Sales by region"},         {20, "Sales by client group"},
      {21, "Sales by salesman"},   {22, "Sales by salesman group"}, {23, "Sales by item class"},
      {24, "Sales by branch"},
  };
  std::vector<std::string> got, want, placeholders;
  for (const auto& [func, name] : cases) {
    got.push_back(json::GetStr(bj::parse(TDC_section::SectionConfDescription(*session_, func)).as_object(), "name"));
    want.push_back(name);
  }
  // Covers each row of the kinds table; raise the bound when an id is added.
  for (int func = 0; func <= 33; ++func) {
    std::vector<std::string> texts;
    const bj::value form = bj::parse(TDC_section::SectionConfDescription(*session_, func));
    for (std::string_view key : {"controlcaption", "ItemName", "name"}) TextsOf(form, key, texts);
    for (const std::string& t : texts)
      if (t.rfind("[term ", 0) == 0) placeholders.push_back(std::to_string(func) + ": " + t);
  }
  SetTermTranslator(nullptr);
  EXPECT_EQ(got, want);
  EXPECT_EQ(placeholders, std::vector<std::string>{});
}

}  // namespace
}  // namespace quenda
