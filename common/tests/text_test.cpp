#include <gtest/gtest.h>

#include <stdexcept>

#include "common/comma_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "common/variant.h"

namespace quenda {
namespace {

const std::string kArabic = "سلام";  // four letters, two bytes each

TEST(Utf8, CountsAndCutsByCodePoint) {
  EXPECT_EQ(Utf8Length(kArabic), 4u);
  EXPECT_EQ(Utf8Copy(kArabic, 2, 2), "لا");
  EXPECT_EQ(Utf8Copy("abc", 0, 2), "ab");
  EXPECT_EQ(Utf8Copy("abc", 9, 2), "");
  EXPECT_EQ(Utf8Length("a\xff" "b"), 3u);  // a stray byte is one character, never a throw
  EXPECT_EQ(Utf8ToUtf16("a😀").size(), 3u);
}

TEST(TextUtil, PositionsCountCharacters) {
  struct Case {
    std::string text;
    std::ptrdiff_t index;
    std::string out;
  } cases[] = {{kArabic, 1, "س"}, {kArabic, 4, "م"}, {kArabic, 5, ""}, {"abc", 0, ""}, {"", 1, ""}};
  for (const auto& c : cases) EXPECT_EQ(CharAtStr(c.text, c.index), c.out) << c.text << " " << c.index;
  EXPECT_EQ(StripOuterChars("(1,2,3)"), "1,2,3");
  EXPECT_EQ(StripOuterChars(kArabic), "لا");
  EXPECT_EQ(StripOuterChars("x"), "");
  EXPECT_EQ(StripOuterChars(""), "");
  EXPECT_EQ(CountChar("a,b,,c", U','), 3u);
  EXPECT_EQ(CountChar(kArabic, U'ل'), 1u);
}

TEST(TextUtil, MessageLinesAndCommaItems) {
  std::string text;
  AddMsgLine("", text);
  EXPECT_EQ(text, "");
  AddMsgLine("drop table a;", text);
  AddMsgLineW(text, "drop table b;");
  EXPECT_EQ(text, "drop table a;\n\r drop table b;");
  EXPECT_EQ(AddCommaItem("", "1"), "1");
  EXPECT_EQ(AddCommaItem("1", "2"), "1,2");
  EXPECT_EQ(AddCommaItem("1", ""), "1");
}

TEST(TextUtil, RepeatStrGivesCountPlusOneCopies) {
  EXPECT_EQ(RepeatStr("0", 3), "0000");
  EXPECT_EQ(RepeatStr("0", 0), "0");
  EXPECT_EQ(RepeatStr("0", -1), "");
}

TEST(TextUtil, ReplaceStandaloneLetterLeavesLettersInsideWords) {
  EXPECT_EQ(ReplaceStandaloneLetter("a+b*A", "a", "price"), " price +b* price ");
  EXPECT_EQ(ReplaceStandaloneLetter("cat+a1", "a", "x"), "cat+ x 1");
  EXPECT_EQ(ReplaceStandaloneLetter("ba", "a", "x"), "ba");
}

TEST(TextUtil, SmallConversions) {
  EXPECT_EQ(RemoveInvalidFileNameChars("a<b>:c/d\\e|f?g*h\"i.txt"), "abcdefghi.txt");
  EXPECT_EQ(ColorToHtmlHex(0x00332211), "#112233");  // held as blue, green, red
  TStrings list{"a", "b"};
  EXPECT_EQ(StringsItemDef(list, 1, "z"), "b");
  EXPECT_EQ(StringsItemDef(list, 2, "z"), "z");
  EXPECT_EQ(StringsItemDef(list, -1, "z"), "z");
}

// A message quotes only the head of a value from outside, cut between characters.
TEST(TextUtil, QuotedHeadKeepsMessagesShort) {
  EXPECT_EQ(QuotedHead("abc"), "'abc'");
  EXPECT_EQ(QuotedHead("abcdef", 3), "'abc'...");
  EXPECT_EQ(QuotedHead(kArabic, 2), "'سل'...");
  EXPECT_EQ(QuotedHead("", 3), "''");
  const std::string huge(10 * 1024 * 1024, '9');
  try {
    (void)Variant(huge + "x").AsDateTime();
    FAIL() << "a text that is no date converted";
  } catch (const std::invalid_argument& e) {
    EXPECT_LT(std::string(e.what()).size(), 100u);
  }
}

TEST(CommaText, ReadsItemsAsAStringListDoes) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {" a , b ", {"a", "b"}},
      {"a b", {"a", "b"}},  // a blank ends an unquoted item
      {"\"x y\",\"say \"\"hi\"\"\"", {"x y", "say \"hi\""}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommaTextItems(c.text), c.items) << c.text;
  EXPECT_EQ(GetCommaTextItem("a,\"b c\",d", 1), "b c");
  EXPECT_EQ(GetCommaTextItem("a,b", 5), "");
  EXPECT_TRUE(InCommaText("Cash,Bank", "Bank"));
  EXPECT_FALSE(InCommaText("Cash,Bank", "bank"));
  EXPECT_TRUE(InCommaTextCI("Cash,\"Bank\"", "bank"));
  EXPECT_FALSE(InCommaTextCI("Cash,Bank", "Ban"));
}

TEST(CommaText, IndexOfStringsObjectFindsTheAttachedValue) {
  TStringList kinds;
  kinds.Add("Retail", 3);
  kinds.Add("Wholesale", 7);
  EXPECT_EQ(IndexOfStringsObject(kinds, 7), 1);
  EXPECT_EQ(IndexOfStringsObject(kinds, 9), -1);
  EXPECT_EQ(kinds.IndexOf("retail"), 0);
}

TEST(Delimited, SplitKeepsEmptyAndTrailingParts) {
  struct Case {
    std::string text, delimiter;
    std::vector<std::string> parts;
  } cases[] = {
      {"a;b", ";", {"a", "b"}},
      {"a;;b;", ";", {"a", "", "b", ""}},
      {"  ", ";", {}},
      {"a::b", "::", {"a", "b"}},
      {"سلام;نص", ";", {"سلام", "نص"}},
  };
  for (const auto& c : cases) {
    TStrings list{"old"};
    SplitByDelimiter(list, c.text, c.delimiter);
    EXPECT_EQ(list, c.parts) << c.text;
  }
  EXPECT_EQ(GetDelimitedItem("1#pc#3", "#", 1), "pc");
  EXPECT_EQ(GetDelimitedItem("1#pc#3", "#", 3), "");
}

TEST(Delimited, SplitToArraysClearsAndSkipsRepeats) {
  std::vector<int32_t> ids{9};
  SplitToIntArray("3,x,5,3", ",", ids, false, false);
  EXPECT_EQ(ids, (std::vector<int32_t>{9, 3, 0, 5, 3}));
  SplitToIntArray("3,x,5,3, 1,000", ",", ids, true, true);  // "1" and "000" are separate parts
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 0, 5, 1}));
  SplitToIntArray(" ", ",", ids, false, false);
  EXPECT_EQ(ids.size(), 4u);
  std::vector<std::string> names{"a"};
  SplitToStrArray("a,b,a", ",", names, false, true);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace quenda
