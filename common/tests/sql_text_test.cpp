#include "common/sql_text.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

TEST(SqlQuotedStr, DoublesBackslashesThenQuotes) {
  struct Case {
    std::string in;
    bool trim;
    std::string out;
  } cases[] = {
      {" it's a\\b ", true, "'it''s a\\\\b'"},
      {" it's a\\b ", false, "' it''s a\\\\b '"},
      {"", false, "''"},
      {"\\'", false, "'\\\\'''"},
      {"نص عربي", false, "'نص عربي'"},
  };
  for (const auto& c : cases) EXPECT_EQ(SqlQuotedStr(c.in, c.trim), c.out) << c.in;
}

TEST(SqlDateLiterals, FormatWithAndWithoutQuotes) {
  TDateTime t = TDateTime::FromDateTime(2024, 3, 9, 7, 5, 3);
  EXPECT_EQ(SqlDateStr(t), "'2024-03-09'");
  EXPECT_EQ(SqlDateStr(t, false), "2024-03-09");
  EXPECT_EQ(SqlDateTimeStr(t), "'2024-03-09 07:05:03'");
  EXPECT_EQ(SqlTimeStr(t, false), "07:05:03");
}

TEST(SqlLikePattern, WildcardsBlanksAndQuotes) {
  EXPECT_EQ(SqlLikePattern("al ali"), "'%al%ali%'");
  EXPECT_EQ(SqlLikePattern("o'k\\"), "'%o''k\\\\%'");
  EXPECT_EQ(EscapeBackslashes("a\\b\\"), "a\\\\b\\\\");
}

TEST(SqlStrToDate, ReadsFixedPositionsOrGivesTheDefault) {
  TDateTime def = TDateTime::FromDate(2000, 1, 1);
  struct Case {
    std::string text;
    TDateTime out;
  } cases[] = {
      {"2024-03-11", TDateTime::FromDate(2024, 3, 11)},
      {"2024/03/11 extra", TDateTime::FromDate(2024, 3, 11)},  // only the positions count
      {"2024-02-30", def},
      {"2024-3-11", def},
      {"", def},
      {"0000-00-00", def},
  };
  for (const auto& c : cases) EXPECT_EQ(SqlStrToDate(c.text, def), c.out) << c.text;
  EXPECT_EQ(SqlStrToDateTime("2024-03-11 07:05:09", def), TDateTime::FromDateTime(2024, 3, 11, 7, 5, 9));
  EXPECT_EQ(SqlStrToDateTime("2024-03-11", def), def);
  EXPECT_EQ(SqlStrToTime("07:05:09", def).Value(), TDateTime::FromDateTime(1899, 12, 30, 7, 5, 9).Value());
  EXPECT_EQ(SqlStrToTime("0", def), def);
  EXPECT_EQ(SqlStrToTime("24:00:00", def), def);
  TDateTime t = TDateTime::FromDateTime(2023, 12, 31, 23, 59, 58);
  EXPECT_EQ(SqlStrToDateTime(SqlDateTimeStr(t, false), def), t);
}

TEST(SqlExpressions, WorkingDayShift) {
  EXPECT_EQ(SqlCurDateExpr(0), "curdate()");
  EXPECT_EQ(SqlCurDateExpr(4), "date(now() - interval 4 hour)");
  EXPECT_EQ(SqlNowExpr(0), "now()");
  EXPECT_EQ(SqlNowExpr(4), "(now() - interval 4 hour)");
}

TEST(SqlFieldAlias, SplitsAtTheLastAs) {
  struct Case {
    std::string item, expr, alias;
  } cases[] = {
      {"sum(x) as total", "sum(x)", "total"},
      {"cast(x as char) AS c", "cast(x as char)", "c"},
      {"mat_name", "mat_name", "mat_name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SqlFieldExpression(c.item), c.expr);
    EXPECT_EQ(SqlFieldAlias(c.item), c.alias);
  }
}

TEST(AddOrConditionLines, WrapsFieldsInParentheses) {
  std::vector<std::string> lines;
  AddOrConditionLines(lines, {}, "like 'a%'");
  EXPECT_TRUE(lines.empty());
  AddOrConditionLines(lines, {"a", "b"}, "like 'x%'");
  EXPECT_EQ(lines, (std::vector<std::string>{"(", "a like 'x%'", " or b like 'x%'", ")"}));
}

}  // namespace
}  // namespace quenda
