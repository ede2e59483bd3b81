// Composite barcodes: GS1 element strings, choosing a layout group and splitting a scanned text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/sql_text.h"
#include "stock/service/barcode_layout.h"
#include "stock/service/gs1_code.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

// Tests TGS1Code alone on literal texts first, then barcode layouts that Group writes to
// barcode_groups and barcode_combination and that Loaded reads back through
// TDc_BarcodeCompinationList. GroupOf asks which group takes a text, and sparateMat_wigth cuts the
// text by that group's fields; the last test goes through GetMatBarcode and the layouts the
// session holds. SetUp empties both tables and fixes the clock, because groups left by another
// test or a different current year would change the results. GS is the single character 29 that
// ends a variable-length value.
const std::string GS(1, char(29));

TEST(Gs1Code, ValuesOfParenthesisedAndPlainStrings) {
  struct Case {
    std::string text, code, value;
    bool valid;
  };
  // In the third row 01 takes its 14 digits and the next identifier starts directly after them, so
  // 17 yields 250630 without brackets or a separator.
  const Case cases[] = {
      {"(01)12345678901231(17)250630", "01", "12345678901231", true},
      {"(01)12345678901231(17)250630", "17", "250630", true},
      {"0112345678901231" "17250630", "17", "250630", true},
      {"10LOT7" + GS + "17250630", "10", "LOT7", true},  // a variable value ends at the separator
      {"10LOT7" + GS + "17250630", "17", "250630", true},
      {"0112345678901231" "10LOT7", "10", "LOT7", true},  // ... or runs to the end
      {"(01)12345678901231", "(01)", "", true},           // start codes are taken as written
      {"(99)123(17)250630", "17", "", false},             // unknown identifier: no values at all
      {"0112345678901231" "99", "01", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.code);
    EXPECT_EQ(TGS1Code::CheckGS1Code(c.text), c.valid);
    EXPECT_EQ(TGS1Code::GetIndentiferValue(c.code, c.text), c.value);
  }
  // A value of no characters is reported by an exception, unlike the unknown identifiers above,
  // which only make the check false.
  EXPECT_THROW(TGS1Code::CheckGS1Code("10" + GS + "17250630"), std::runtime_error);  // empty variable value
}

// Fields of one group: type, start code, end code, start index, end index, length.
struct Field {
  int type;
  std::string start, end;
  // The cases leave both indexes at 0, so a field starts where the one before it stopped and is
  // bounded by its length or its codes.
  int si = 0, ei = 0, len = 0;
};

class BarcodeLayoutTest : public StockDbTest {
 protected:
  void SetUp() override {
    StockDbTest::SetUp();
    Exec("delete from barcode_groups; delete from barcode_combination;");
    // The year is what matters: a two-digit 25 in a scanned text becomes 2025 through it.
    SetClock([] { return TDateTime::FromDateTime(2026, 12, 17, 10, 0, 0); });
  }
  // The clock function outlives the fixture object, so it is taken off again for the tests that
  // run later.
  void TearDown() override { SetClock(nullptr); }

  // Sends the group and its fields as one command of several inserts. Rows are only added, so an
  // id used twice needs the tables emptied first.
  static void Group(int id, const std::string& start, int type, const std::vector<Field>& fields) {
    std::string sql = "insert into barcode_groups (bgroup_id, bgroup_name, bgroup_startcode, bgroup_type) values (" +
                      std::to_string(id) + ",'g'," + SqlQuotedStr(start) + "," + std::to_string(type) + ");";
    for (const auto& f : fields)
      sql += "insert into barcode_combination (Bc_groupid, bc_type, bc_startcode, bc_endcode, bc_StartIndex, "
             "bc_EndIndex, bc_length) values (" +
             std::to_string(id) + "," + std::to_string(f.type) + "," + SqlQuotedStr(f.start) + "," +
             SqlQuotedStr(f.end) + "," + std::to_string(f.si) + "," + std::to_string(f.ei) + "," +
             std::to_string(f.len) + ");";
    Exec(sql);
  }
  TDc_BarcodeCompinationList Loaded() {
    TDc_BarcodeCompinationList list(*session);
    // Has to read the tables anew: the splitting test rewrites group 1 on each round within one
    // session.
    list.LoadAll(true);
    return list;
  }
  // Gives 0 when no group fits, so the groups in these tests are numbered from 1.
  int GroupOf(const TDc_BarcodeCompinationList& list, const std::string& text) {
    const TDc_BarcodeCompination* g = list.GetCompinationForBarcode(text);
    return g ? g->bgroup_id() : 0;
  }
};

TEST_F(BarcodeLayoutTest, StartCodesWinThenGs1ThenTheLastPlainGroup) {
  Group(1, "27", 0, {{1, "", "", 0, 0, 5}});
  Group(2, "ab", 0, {{1, "", "", 0, 0, 5}});
  Group(3, "", 0, {{1, "", "", 0, 0, 5}});
  // Groups 3 and 4 both fit a text without a start code; the expected 4 shows that the later one
  // wins.
  Group(4, "", 0, {{1, "", "", 0, 0, 4}});
  Group(5, "99", 1, {{1, "01", ""}});  // a GS1 group keeps no start code
  const auto list = Loaded();
  EXPECT_EQ(GroupOf(list, "2712345"), 1);
  // The stored code is "ab", so start codes match whatever the case.
  EXPECT_EQ(GroupOf(list, "AB123"), 2);
  EXPECT_EQ(GroupOf(list, "2"), 4);  // shorter than the start code
  EXPECT_EQ(GroupOf(list, "(01)12345678901231"), 5);
  // Group 5 was saved with the start code 99. If that code still counted, this text would go to 5.
  EXPECT_EQ(GroupOf(list, "9912345"), 4);  // not a GS1 string
  EXPECT_EQ(GroupOf(list, "   "), 0);
}

TEST_F(BarcodeLayoutTest, SplitsByPositionsCodesAndGs1Identifiers) {
  struct Case {
    const char* name;
    int group_type;
    std::vector<Field> fields;
    std::string text;
    bool found;
    std::string barcode;
    // The defaults are what a split leaves when the layout has no weight or price field.
    double weight = 1, price = -1;
    TDateTime expire;
    std::string refval;
  };
  // First row: 21, then 12345, then the four characters 0099 that remain of five, read as 99.
  // Second row: 125 plus 0.5 gives 125.5, while the price starts from -1 and ends at -0.5. Fourth
  // row: after XY is passed, the search runs over 5Y250 and finds 250; the Y inside XY would have
  // given 5Y250.
  const Case cases[] = {
      {"consecutive fixed lengths, the last cut by the text",
       0, {{6, "", "", 0, 0, 2}, {1, "", "", 0, 0, 5}, {2, "", "", 0, 0, 5}}, "21123450099", true, "12345", 99, -1, {},
       "21"},
      {"weight decimals add to the weight, price decimals to no price",
       0, {{1, "", "", 0, 0, 2}, {2, "", "", 0, 0, 3}, {15, "", "", 0, 0, 1}, {16, "", "", 0, 0, 1}}, "AB12555", true,
       "AB", 125.5, -0.5},
      {"start and end codes, the end code shared with the next field",
       0, {{1, "A", "B"}, {2, "", "<GS>"}}, "A12345B0250" + GS, true, "12345", 250},
      {"the previous end code is passed before the next start code is looked for",
       0, {{1, "A", "XY"}, {2, "Y", ""}}, "A12XY5Y250", true, "12", 250},
      {"month 13 fails an ordinary group", 0, {{1, "", "", 0, 0, 3}, {9, "", "", 0, 0, 2}}, "12313", false, "12313"},
      {"a two-digit year takes today's century",
       0, {{1, "", "", 0, 0, 3}, {8, "", "", 0, 0, 2}, {9, "", "", 0, 0, 2}, {10, "", "", 0, 0, 2}}, "123251231", true,
       "123", 1, -1, TDateTime::FromDate(2025, 12, 31)},
      {"an impossible date keeps the split", 0, {{1, "", "", 0, 0, 3}, {23, "", "", 0, 0, 6}}, "123250230", true, "123"},
      {"a GS1 group ignores a failing field",
       1, {{1, "01", ""}, {9, "10", ""}, {23, "17", ""}}, "(01)12345678901231(10)13(17)250630", true, "12345678901231", 1,
       -1, TDateTime::FromDate(2025, 6, 30)},
      {"no item field: the values stay but the split fails", 0, {{2, "", "", 0, 0, 3}}, "125", false, "125", 125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round reuses group id 1, so the rows of the round before have to go first.
    Exec("delete from barcode_groups; delete from barcode_combination;");
    Group(1, "", c.group_type, c.fields);
    // The argument is both input and output: it enters as the scanned text and returns as the item
    // part. After a failed split it still holds the whole text.
    std::string barcode = c.text;
    TBarcodeValues v;
    EXPECT_EQ(Loaded().sparateMat_wigth(barcode, v), c.found);
    EXPECT_EQ(barcode, c.barcode);
    EXPECT_DOUBLE_EQ(v.CurWieght, c.weight);
    EXPECT_DOUBLE_EQ(v.Price, c.price);
    EXPECT_EQ(v.ExpireDate, c.expire);
    EXPECT_EQ(v.refval, c.refval);
  }
}

TEST_F(BarcodeLayoutTest, SpecificationCodesAreLookedUp) {
  // Both rows have the code R and differ only in section, so colour 41 proves that the lookup
  // keeps to the section of the field.
  Exec("delete from mat_specdef; insert into mat_specdef (msd_id, msd_sectionid, msd_name, msd_code) values "
       "(41,0,'Red','R'),(42,1,'Large','R')");
  Group(1, "", 0, {{1, "", "", 0, 0, 3}, {11, "", "", 0, 0, 1}, {12, "", "", 0, 0, 5}});
  std::string barcode = "123RLarge";
  TBarcodeValues v;
  ASSERT_TRUE(Loaded().sparateMat_wigth(barcode, v));
  EXPECT_EQ(v.MatSpec.ColorCode, "R");
  EXPECT_EQ(v.MatSpec.ColorId, 41);
  EXPECT_EQ(v.MatSpec.color, "Red");
  EXPECT_EQ(v.MatSpec.SizeId, 42);  // found by its name
}

TEST_F(BarcodeLayoutTest, GetMatBarcodeGivesTheItemPartOrTheText) {
  Group(1, "27", 0, {{6, "", "", 0, 0, 2}, {1, "", "", 0, 0, 5}, {2, "", "", 0, 0, 5}});
  // The split is 27, 12345, x0500. The last part fails as a weight, so the whole text comes back
  // and not 12345.
  EXPECT_EQ(Stor().GetMatBarcode("2712345x0500"), "2712345x0500");  // the weight is no number
  EXPECT_EQ(Stor().GetMatBarcode("27123450500"), "12345");
  EXPECT_EQ(Stor().GetMatBarcode("6251234567890"), "6251234567890");
  Group(2, "", 0, {{1, "", "", 0, 0, 4}});
  EXPECT_EQ(Stor().GetMatBarcode("6251234567890"), "6251234567890");  // layouts read before
  // The new group becomes visible only now; its one field of four characters then cuts the text to
  // 6251.
  session->ClearCach();
  EXPECT_EQ(Stor().GetMatBarcode("6251234567890"), "6251");
}

}  // namespace
}  // namespace quenda::test
