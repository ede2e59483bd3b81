/*
 * Checks three helpers of the report output: the tree of report variables with its JSON form, data
 * providers that answer through handlers, and the shared grid tag names. Variables are added under
 * a current parent that AddParentVar moves down and UpParent moves back up, so the calls must be
 * paired to get the intended nesting. Lookups by name ignore case in both the variables and the
 * providers.
 */
#include "core/json/rep_variables.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/json/data_providers.h"
#include "core/json/grid_tags.h"

namespace quenda {
namespace {

namespace bj = boost::json;

TEST(RepVariables, GroupsNestAndUpParentClimbs) {
  TMarluxRepVariables vars;
  vars.AddParentVar("File", "File");
  vars.AddVar("ServerName", "Server", "host1");
  // Without this climb FirmaINfo would become a child of File, and the root would not end up with
  // three entries.
  vars.UpParent();
  vars.AddParentVar("FirmaINfo", "Company");
  vars.AddVar("FirmaName", "Name", "Acme", dsReportTitle, 2, taCenter, true, 1, 255);
  vars.UpParent();
  TMarluxRepVariable* user = vars.AddParentVar("UserINfo", "User");
  vars.AddVar("UserName", "User", 5);
  vars.UpParent();
  vars.UpParent();  // at the top already: stays
  EXPECT_EQ(vars.Root().Vars.size(), 3u);
  EXPECT_EQ(user->Vars.size(), 1u);
  EXPECT_EQ(vars.Find("firmaname")->Parent->Name, "FirmaINfo");
  // An explicit parent overrides the current one, which is the root by now.
  vars.AddVar("Late", "Late", 1.5, dsNone, 0, taRightJustify, false, 0, 0, user);
  EXPECT_EQ(user->Vars.size(), 2u);

  bj::array json = bj::parse(vars.AsJson()).as_array();
  ASSERT_EQ(json.size(), 3u);
  const bj::object& firma = json[1].as_object().at("Vars").as_array()[0].as_object();
  EXPECT_EQ(firma.at("Name"), "FirmaName");
  EXPECT_EQ(firma.at("Val"), "Acme");
  EXPECT_EQ(firma.at("DefShow"), "dsReportTitle");
  EXPECT_EQ(firma.at("DefAlignment"), "taCenter");
  EXPECT_EQ(firma.at("DefIsBold"), true);
  EXPECT_EQ(firma.at("DefColor"), 255);

  TMarluxRepVariables copy;
  copy.AddFromJson(vars.AsJson());
  // Equal text after a round trip covers every member that AsJson writes, not just those checked
  // above.
  EXPECT_EQ(copy.AsJson(), vars.AsJson());
  EXPECT_EQ(copy.Find("UserName")->Parent->Name, "UserINfo");
  EXPECT_THROW(copy.AddFromJson("{}"), std::invalid_argument);
}

TEST(RepVariables, ValuesOutOfRangeLeaveTheDefaults) {
  TMarluxRepVariables vars;
  // 100 and -1 lie outside the enums and the other two values outside the integer range; each is
  // dropped on its own and its field keeps the default. Enums may arrive as number or name: 2
  // becomes dsReportFooter.
  vars.AddFromJson(R"([{"Name":"a","DefShow":100,"DefAlignment":-1,"DefGroup":2.6e21,"DefColor":"1e300"},
                       {"Name":"b","DefShow":2,"DefAlignment":"taCenter","DefGroup":"7"}])");
  const TMarluxRepVariable* a = vars.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->DefShow, dsNone);
  EXPECT_EQ(a->DefAlignment, taRightJustify);
  EXPECT_EQ(a->DefGroup, 0);
  EXPECT_EQ(a->DefColor, 0);
  const TMarluxRepVariable* b = vars.Find("b");
  EXPECT_EQ(b->DefShow, dsReportFooter);
  EXPECT_EQ(b->DefAlignment, taCenter);
  EXPECT_EQ(b->DefGroup, 7);
  const bj::object back = bj::parse(vars.AsJson()).as_array()[0].as_object();
  EXPECT_EQ(back.at("DefShow"), "dsNone");
  EXPECT_EQ(back.at("DefAlignment"), "taRightJustify");
}

TEST(DataProviders, ElementsAnswerThroughTheirHandlers) {
  TMarluxDataProvider acc("acc_account", "Accounts", "desc");
  acc.AddElement("Acc_Code", "Code", {"Code"});
  acc.AddElement("Acc_Name", "Name", {"Code"});
  std::string seen;
  acc.OnGetElementSQL = [&](const std::string& p, const std::string& e, const std::vector<std::string>& v,
                            Variant& r) {
    seen = p + "." + e + "(" + v.at(0) + ")";
    r = "select " + e;
  };
  EXPECT_EQ(acc.GetElementSQL("Acc_Name", {"101"}).AsString(), "select Acc_Name");
  EXPECT_EQ(seen, "acc_account.Acc_Name(101)");
  EXPECT_EQ(acc.GetElementData("Acc_Name", {"101"}).AsString(), "");  // no handler
  ASSERT_NE(acc.ElementByName("acc_code"), nullptr);
  EXPECT_EQ(acc.ElementByName("acc_code")->ValuesTitles.size(), 1u);

  TMarluxDataProviders list;
  list.AddDataProvider(&acc);
  EXPECT_EQ(list.ByName("ACC_ACCOUNT"), &acc);
  EXPECT_EQ(list.ByName("client"), nullptr);
}

TEST(GridTags, DefaultsComeBack) {
  // The tags live in one shared object, so the changed name would stay for later users until
  // SetDefualts puts it back.
  GridSuperOTags().Arr_Data = "rows";
  GridSuperOTags().SetDefualts();
  EXPECT_EQ(GridSuperOTags().Arr_Data, "DATA");
  EXPECT_EQ(GridSuperOTags().ColumnsDef_Shown, "HIDDEN");
  EXPECT_EQ(GridSuperOTags().ColumnsDef_Hidden, "canshow");
  EXPECT_EQ(GridSuperOTags().FieldType_Date, 4);
  EXPECT_EQ(GridSuperOTags().FieldType_Pic, -1);
}

}  // namespace
}  // namespace quenda
