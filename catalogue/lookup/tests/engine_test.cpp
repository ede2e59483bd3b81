// What every search shares: the text and its patterns, the user's match type, selected ids,
// the exact-match narrowing, refused lists, tags without a search, and the JSON of the rows.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <stdexcept>

#include "common/variant.h"
#include "catalogue/lookup/tests/lookup_fixture.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

// Adds nothing to the fixture. Each test gets a new session from SetUp, but the company database
// is created once for the suite, so data a test writes there can be met by later ones.
class LookupEngineTest : public LookupTest {};

// The repricing lists are named "a1b", "ab-start", "end-ab" and "b then a".
TEST_F(LookupEngineTest, TheMatchTypeChoosesThePattern) {
  struct Case {
    int match_type;
    const char* text;
    const char* literal;
    std::vector<std::string> names;
  };
  // A space in the text becomes a percent sign, so "a b" finds "a1b". "b then a" is in none of the
  // results because no b follows its a.
  const Case cases[] = {{0, "a b", "'%a%b%'", {"a1b", "ab-start", "end-ab"}},
                        {1, "ab", "'ab%'", {"ab-start"}},
                        {2, "ab", "'%ab'", {"end-ab"}},
                        {7, "a b", "'%a%b%'", {"a1b", "ab-start", "end-ab"}}};  // unknown: contains
  for (const Case& c : cases) {
    SCOPED_TRACE(c.match_type);
    // The match type is set in the setup, which Find runs before the search builds its pattern.
    auto f = Find(160, c.text, [&](TBC_Find& f) { f.SetMatchtype(c.match_type); });
    EXPECT_NE(f->QFind->SQL().Text().find(std::string("LIKE ") + c.literal), std::string::npos) << f->QFind->SQL().Text();
    EXPECT_EQ(Column(*f, "reprice_name"), c.names);
  }
}

TEST_F(LookupEngineTest, TheMatchTypeIsTheUsersSettingForTheTag) {
  // Set through one temporary object and read through another, so the value must live in the
  // user's settings and not in the search object.
  TBC_Find(*session_, 160).SetMatchtype(2);
  EXPECT_EQ(TBC_Find(*session_, 160).Matchtype(), 2);
  EXPECT_EQ(TBC_Find(*session_, 84).Matchtype(), 0);  // another tag keeps its own
  // The option number is the tag plus 506, here 666. Writing it directly gets in a value that has
  // no pattern, which must then read back as 0.
  Options().WriteUserOption(160 + 506, "9");          // a value no pattern knows
  EXPECT_EQ(TBC_Find(*session_, 160).Matchtype(), 0);
  // Puts back the contains pattern, since the next test also searches tag 160 and expects '%ab%'.
  Options().WriteUserOption(160 + 506, "0");
}

TEST_F(LookupEngineTest, OnlyOneTrailingBackslashIsDropped) {
  // The C++ literal holds ab and one backslash. Left in place, that backslash would stand right
  // before the closing percent sign and escape it.
  const std::string one = Find(160, "ab\\")->QFind->SQL().Text();
  EXPECT_NE(one.find("LIKE '%ab%'"), std::string::npos) << one;
  // Here the text ends in two backslashes: one is dropped, and the other appears as two in the SQL
  // text, written as four in the expected C++ literal.
  const std::string two = Find(160, "ab\\\\")->QFind->SQL().Text();
  EXPECT_NE(two.find("LIKE '%ab\\\\%'"), std::string::npos) << two;  // the kept one, doubled
}

TEST_F(LookupEngineTest, SelectedIdsComeFirstInListOrderWhateverTheText) {
  const auto multi = [](TBC_Find& f) { f.MultiSelect = true; };
  // Accounts 9 and 5 (Loans and Petty) do not contain "Bank", yet they lead in the order of the
  // list, not of their ids. The matches 3 and 4 follow, and the blank after the comma does no
  // harm.
  EXPECT_EQ(Column(0, "Bank", "Acc_ID", multi, "9, 5"), (std::vector<std::string>{"9", "5", "3", "4"}));
  EXPECT_EQ(Column(0, "Bank", "Acc_ID", multi, "5,9"), (std::vector<std::string>{"5", "9", "3", "4"}));
  EXPECT_EQ(Column(0, "Bank", "Acc_ID", {}, "5,9"), (std::vector<std::string>{"3", "4"}));  // not a multi-select
}

TEST_F(LookupEngineTest, AnExactTextPutsItsRecordFirstAndTryMatchKeepsItAlone) {
  // Account 3, "Bank", does not contain the longer text, so only 4 is left.
  EXPECT_EQ(Column(0, "Bank south", "Acc_ID"), (std::vector<std::string>{"4"}));
  // The lower-case text still counts as exact for "Bank", which comes before "Bank south".
  const auto names = Column(0, "bank", "Acc_Name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Bank");
  // Without TryToMath this text gives 3 and 4; with it only the exact record stays.
  EXPECT_EQ(Column(0, "Bank", "Acc_ID", [](TBC_Find& f) { f.TryToMath = true; }), (std::vector<std::string>{"3"}));
  // With selected ids the rows stay as they are.
  EXPECT_EQ(Column(0, "Bank", "Acc_ID", [](TBC_Find& f) { f.TryToMath = f.MultiSelect = true; }, "5").size(), 3u);
}

TEST_F(LookupEngineTest, TheLimitBoundsTheRowsUnlessCleared) {
  // A text of blanks filters nothing. The next check shows five rows without the limit, so 2
  // really cuts the list.
  EXPECT_EQ(Column(0, "   ", "Acc_ID", [](TBC_Find& f) { f.LimitVal = 2; }), (std::vector<std::string>{"2", "3"}));
  // LimitVal stays at 2 to show that AddLimit = false overrides it.
  EXPECT_EQ(Column(0, "", "Acc_ID", [](TBC_Find& f) { f.LimitVal = 2, f.AddLimit = false; }).size(), 5u);
}

TEST_F(LookupEngineTest, ListsThatAreNoIdsAreRefused) {
  // MultiSelect is off, so the ids would not be used, but the list is still checked. EXPECT_THROW
  // covers the setter and the search alike, so it does not matter which of them refuses.
  EXPECT_THROW(Find(0, "", {}, "5,9) or (1=1"), std::invalid_argument);
  EXPECT_THROW(Find(0, "", [](TBC_Find& f) { f.Set_STag_BondAccs_Params(0, "3,x"); }), std::invalid_argument);
  EXPECT_THROW(Find(33, "", [](TBC_Find& f) { f.Set_STag_Groups_Params(0, "1;drop table client"); }),
               std::invalid_argument);
  // Table and field names go into the statement as identifiers, where quoting as a literal cannot
  // help, so a name with blanks is refused.
  EXPECT_THROW(Find(67, "", [](TBC_Find& f) {
                 f.Set_Stag_Notes_Params("bill where 1=1 --", "Notes", "Bill_ID", Variant(int64_t{1}), "");
               }),
               std::invalid_argument);
  EXPECT_THROW(Find(116, "", [](TBC_Find& f) { f.Set_Stag_StringFieldSearch_Params("client", "a b", "", ""); }),
               std::invalid_argument);
  // Blanks around ids and empty entries are skipped, not refused: " 3, ,4 " reads as 3 and 4.
  EXPECT_EQ(Column(0, "", "Acc_ID", [](TBC_Find& f) { f.Set_STag_BondAccs_Params(0, " 3, ,4 "); }),
            (std::vector<std::string>{"3", "4"}));
}

TEST_F(LookupEngineTest, ATagWithoutASearchLeavesNoRowsOfTheLastOne) {
  TBC_Find f(*session_, 0);
  EXPECT_EQ(boost::json::serialize(f.getjson("id", "name", "", "")), "{}");  // never searched
  f.find("");
  // Makes sure there is an open result to lose; otherwise the checks after the switch to tag 10
  // would pass without proving anything.
  ASSERT_TRUE(f.QFind->Active());
  f.SetWhatToFind(10);
  f.find("");
  EXPECT_FALSE(f.QFind->Active());
  EXPECT_EQ(boost::json::serialize(f.getjson("id", "name", "", "")), "{}");
  // Tag 165 has a search of its own that depends on a catalogue id, so an unknown id must end like
  // a tag without a search.
  f.SetWhatToFind(165);
  f.Set_Stag_TableSearchTag(12345);  // no such catalogue search
  f.find("");
  EXPECT_FALSE(f.QFind->Active());
}

TEST_F(LookupEngineTest, GetjsonRenamesTheRoleColumns) {
  auto f = Find(0, "Bank");
  // Kept by value, so the reference to the first row below stays valid.
  const boost::json::array rows = f->getjson("id", "name", "", "").as_array();
  ASSERT_EQ(rows.size(), 2u);
  const boost::json::object& first = rows[0].as_object();
  EXPECT_EQ(first.at("id").as_int64(), 3);
  EXPECT_EQ(first.at("name").as_string(), "Bank");
  EXPECT_EQ(first.at("Acc_Code").as_string(), "12");  // the extra role keeps its own name
  EXPECT_TRUE(first.at("acc_balance").is_double());
  // The role column is renamed, not written a second time under its own name.
  EXPECT_FALSE(first.contains("Acc_ID"));
  // Four empty names keep the column names.
  EXPECT_TRUE(f->getjson("", "", "", "").as_array()[0].as_object().contains("Acc_ID"));
}

TEST_F(LookupEngineTest, RowsWithoutAnIdRoleAreNumbered) {
  auto f = Find(94, "");
  const boost::json::array rows = f->getjson("id", "name", "", "").as_array();
  ASSERT_EQ(rows.size(), 13u);  // the kinds no company option adds
  // The id is the row's position counted from 1. The third row therefore has id 3, while its own
  // number column holds 15.
  EXPECT_EQ(rows[0].as_object().at("id").as_int64(), 1);
  EXPECT_EQ(rows[12].as_object().at("id").as_int64(), 13);
  EXPECT_EQ(rows[2].as_object().at("1").as_int64(), 15);  // the number column is named by its first value
}

TEST_F(LookupEngineTest, GetjsonWritesOnly32BitIntegersAndDoublesAsNumbers) {
  // The search is run only to set the id and name roles. Its statement is then replaced, and
  // getjson applies the same roles to the new columns.
  auto f = Find(0, "Bank");
  // The search's id role over columns of every numeric kind.
  f->QFind->close();
  // One row is grouped, so count(*) + 14 is 15. The integer kinds share that value, which leaves
  // the column type as the only reason for a different JSON form.
  f->QFind->SQL().SetText(
      "select Acc_ID, count(*) + 14 as big, cast(15 as unsigned) as ubig, cast(15.5 as decimal(10,2)) as exact,"
      " b'1111' as bits, cast(15 as double) as dbl, cast(null as double) as nodbl, cast(null as decimal) as nodec,"
      " Acc_Name from acc_account where Acc_ID = 3 group by Acc_ID");
  f->QFind->Open();
  const boost::json::object row = f->getjson("id", "name", "", "").as_array().at(0).as_object();
  // Comparing whole JSON values checks the kind too: the number 3 and the text "3" are not equal.
  EXPECT_EQ(row.at("id"), boost::json::value(3));  // a 32-bit integer column
  EXPECT_EQ(row.at("big"), boost::json::value("15"));  // a 64-bit computed column
  EXPECT_EQ(row.at("ubig"), boost::json::value("15"));
  EXPECT_EQ(row.at("exact"), boost::json::value("15.5"));  // the field's text
  EXPECT_TRUE(row.at("bits").is_string());
  EXPECT_EQ(row.at("dbl"), boost::json::value(15.0));
  // A null double is written as the number 0, while a null decimal goes through the field's text
  // and becomes empty.
  EXPECT_EQ(row.at("nodbl"), boost::json::value(0.0));
  EXPECT_EQ(row.at("nodec"), boost::json::value(""));
  EXPECT_EQ(row.at("name"), boost::json::value("Bank"));
}

TEST_F(LookupEngineTest, GetjsonV2DescribesShownAndHiddenColumnsAndWritesTexts) {
  auto f = Find(0, "Bank");
  const boost::json::object grid = f->getjsonv2("id", "name", "", "").as_object();
  const boost::json::array& columns = grid.at("columns").as_array();
  // Hidden columns are described as well, so the count equals that of the query's fields.
  ASSERT_EQ(columns.size(), static_cast<size_t>(f->QFind->FieldCount()));
  EXPECT_EQ(columns[1].as_object().at("datafield").as_string(), "name");
  EXPECT_EQ(columns[1].as_object().at("text").as_string(), "[term 67]");
  // The balance (no right to see it) and the id are reference columns.
  EXPECT_EQ(columns[2].as_object().at("datafield").as_string(), "acc_balance");
  EXPECT_TRUE(columns[2].as_object().at("HIDDEN").as_bool());
  EXPECT_FALSE(columns[1].as_object().at("HIDDEN").as_bool());
  EXPECT_EQ(columns[3].as_object().at("datafield").as_string(), "id");
  const boost::json::object& row = grid.at("DATA").as_array()[0].as_object();
  // Here the id is the text "3", where getjson gives the number 3.
  EXPECT_EQ(row.at("id").as_string(), "3");
  EXPECT_EQ(row.at("name").as_string(), "Bank");
}

TEST_F(LookupEngineTest, TheUnitsOfABillLineAreAllListedInUnitOrder) {
  TBC_Find units(*session_, 63);
  units.GetAllFields = false;
  units.Set_Stag_MatUnits_Params(1);
  // Must be set before find, which builds the statement checked below.
  units.AddLimit = false;
  units.find("", "");
  EXPECT_EQ(units.QFind->SQL().Text().find("limit"), std::string::npos);
  const boost::json::array rows = units.getjson("id", "name", "", "").as_array();
  ASSERT_EQ(rows.size(), 3u);
  // The order follows UT_order, not the id: piece (id 2) is 1, box (id 3) is 2 and pallet (id 1)
  // is 3.
  const int64_t ids[] = {2, 3, 1};
  const char* names[] = {"piece", "box", "pallet"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].as_object().at("id").as_int64(), ids[i]);
    // The unit name stands under its caption and not under "name", although getjson was given that
    // name.
    EXPECT_EQ(rows[i].as_object().at("[term 501]").as_string(), names[i]);
  }
  EXPECT_DOUBLE_EQ(rows[1].as_object().at("UT_Equal").as_double(), 12);
}

}  // namespace
}  // namespace quenda::test
