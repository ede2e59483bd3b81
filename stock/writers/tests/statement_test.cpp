// The statement frame and its literals, without a server.
#include <gtest/gtest.h>

#include "core/db/row_statement.h"

namespace quenda {
namespace {

// The expected texts pin two rules: at most 15 significant digits, and a capital E exponent for
// very large or tiny values. So 0.1 + 0.2 gives 0.3, and 999999999999999.9, which needs 16 digits,
// rounds up to 1E15.
TEST(SqlLiterals, NumbersUseTheProgramFormat) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.5, "0.5"},         {1000000, "1000000"}, {-12.25, "-12.25"},
               {1e-7, "1E-7"},       {0, "0"},             {123456789.125, "123456789.125"},
               {0.1 + 0.2, "0.3"},   {1e20, "1E20"},       {999999999999999.9, "1E15"},
               {-1.5e-10, "-1.5E-10"}, {123456789012345678.0, "1.23456789012346E17"},
               {0.0001, "0.0001"},   {2.0 / 3, "0.666666666666667"}};
  for (const auto& c : cases) EXPECT_EQ(SqlFloat(c.value), c.text) << c.value;
  EXPECT_EQ(SqlInt(-42), "-42");
}

TEST(SqlLiterals, TextsAreTrimmedAndEscaped) {
  // The C++ literal holds a single backslash; the SQL text doubles both it and the quote.
  EXPECT_EQ(SqlText("  it's a\\b  "), "'it''s a\\\\b'");
  EXPECT_EQ(SqlUntrimmedText("  x "), "'  x '");
  EXPECT_EQ(SqlDateOrNull(TDateTime(0)), "null");
}

TEST(RowStatement, InsertUpdateAndUuidRule) {
  TRowStatement ins = TRowStatement::Insert("units", "Ut_Id");
  // Column b drops out because its value equals the third argument, and getnewuuid becomes the
  // call uuid() instead of a quoted text.
  ins.SetInt("a", 1).SetTextUnless("b", "-1", "-1").SetText("c", "x").SetUuid("u", "getnewuuid");
  EXPECT_EQ(ins.Text(), "insert units set Ut_Id = null, a = 1 ,c = 'x' ,u = uuid() ;commit");

  TRowStatement given = TRowStatement::Insert("units", "Ut_Id", 7);
  given.SetInt("a", 1).SetUuid("u", "ab'c");
  EXPECT_EQ(given.Text(), "insert units set Ut_Id = 7, a = 1 ,u = 'ab''c' ;commit");

  TRowStatement upd = TRowStatement::Update("units", "Ut_Id", 7);
  // An empty uuid leaves column u out of the update, so the stored one is kept.
  upd.SetInt("a", 1).SetUuid("u", "");
  EXPECT_EQ(upd.Text(), "update units set a = 1 where Ut_Id = 7 ;commit");
}

}  // namespace
}  // namespace quenda
