/*
 * Checks the text helpers of the dump on fixed strings, without a server: removing definers,
 * ordering views, spacing delimiters and writing literals and names.
 */
#include "core/dump/dump_text.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

// The last case holds the same word inside the view's body, where it is data and must stay.
TEST(DumpText, DefinerClausesAreRemovedOnlyFromTheHead) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"CREATE DEFINER=`root`@`localhost` TRIGGER t AFTER INSERT ON b FOR EACH ROW SET @a = 1",
       "CREATE TRIGGER t AFTER INSERT ON b FOR EACH ROW SET @a = 1"},
      {"CREATE ALGORITHM=UNDEFINED DEFINER=`a``b`@`%` SQL SECURITY DEFINER VIEW `v` AS select 1",
       "CREATE ALGORITHM=UNDEFINED SQL SECURITY DEFINER VIEW `v` AS select 1"},
      {"CREATE DEFINER='u'@'h' FUNCTION f() RETURNS INT RETURN 1", "CREATE FUNCTION f() RETURNS INT RETURN 1"},
      {"CREATE VIEW v AS select 'DEFINER=x@y'", "CREATE VIEW v AS select 'DEFINER=x@y'"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripDefiner(c.in), c.out) << c.in;
}

TEST(DumpText, ViewsComeAfterTheViewsTheyRead) {
  // Here a reads c and c reads b, so the order has to be b, c, a.
  auto ordered = OrderViews({{"a", "VIEW `a` AS select * from `c`"},
                             {"b", "VIEW `b` AS select 1"},
                             {"c", "VIEW `c` AS select * from `b`"}});
  ASSERT_EQ(ordered.size(), 3u);
  EXPECT_EQ(ordered[0].first, "b");
  EXPECT_EQ(ordered[1].first, "c");
  EXPECT_EQ(ordered[2].first, "a");
}

TEST(DumpText, DelimiterSpacesLeaveQuotedDataAlone) {
  EXPECT_EQ(AddDelimiterSpaces("DELIMITER $$\r\nCREATE TRIGGER t ... END$$\r\nDELIMITER ;"),
            "DELIMITER  $$\r\nCREATE TRIGGER t ... END $$\r\nDELIMITER ;");
  // The escaped quote in it\'s does not close the string, so the $$ after it is still data.
  EXPECT_EQ(AddDelimiterSpaces("INSERT INTO t VALUES ('a$$b','it\\'s $$',\"$$\");$$"),
            "INSERT INTO t VALUES ('a$$b','it\\'s $$',\"$$\"); $$");
}

TEST(DumpText, LiteralsAndIdentifiers) {
  std::string out;
  // The length is given because the text starts with a zero byte. Empty data becomes '' because 0x
  // without digits is no literal.
  AppendHexLiteral(out, std::string("\0\xff", 2));
  AppendHexLiteral(out, "");
  EXPECT_EQ(out, "0x00FF''");
  EXPECT_EQ(QuoteIdent("a`b"), "`a``b`");
}

}  // namespace
}  // namespace quenda
