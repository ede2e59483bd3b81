#include "agent/common/sql_text.h"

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

}  // namespace
}  // namespace quenda
