/*
 * Checks the exact output of number formatting, number parsing, id building and the replaceable
 * procedures of TAccProcs. The tests that need options build their own, so separators and digit
 * counts set in one do not reach another. The procedures registered in TAccProcs are shared by the
 * process, which is why the last test removes them again.
 */
#include "helpers/numbers/number_text.h"

#include <gtest/gtest.h>

#include "helpers/numbers/acc_procs.h"
#include "helpers/numbers/id_format.h"
#include "helpers/numbers/rounding.h"

namespace quenda {
namespace {

TEST(FormatFloat, WritesDigitPlaceholders) {
  struct Case { const char* format; double v; const char* text; };
  const Case cases[] = {
      {"#,###,##0.00", 1250.755, "1,250.76"}, {"#,###,##0.00", -1234567.5, "-1,234,567.50"},
      {"#,###,##0.##", 1250.5, "1,250.5"},    {"#,###,##0.##", 1250, "1,250"},
      {"0", 2.5, "3"},                        {"#,###,##0", 999.5, "1,000"},
      {"0.##", 0.001, "0"},                   {"0.00", -0.001, "0.00"},
      {"0.0# SAR", 3.14159, "3.14 SAR"},      {"", 2.5, "2.5"},
      {"#.##", 0.5, ".5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.v), c.text) << c.format << " " << c.v;
}

// The value is rounded to the digits of its kind first and laid out second: 1234.5678 becomes
// 1234.57 and then "1,234.570", where the format alone would give "1,234.568".
TEST(FormatPriceThousand, RoundsByKindBeforeWriting) {
  NumberOptions o;
  o.COUNT_AFTER_COMMA_PRICE = 2;
  o.COUNT_AFTER_COMMA_COUNT = 0;
  o.Format_price_thousand = "#,###,##0.000";  // shows more decimals than the kind keeps
  o.Format_count_thousand = "#,###,##0";
  EXPECT_EQ(Format_price_thousand(o, ftNormal, 1234.5678), "1,234.570");
  EXPECT_EQ(Format_price_thousand(o, ftAmount, 1234.5678), "1,235");
  EXPECT_EQ(Format_price_thousand(o, ftExtendRound, 1234.5678), "1234.5678");  // empty format
}

TEST(MyFloat, ReadsTypedNumbersOrGivesTheDefault) {
  NumberOptions o;
  EXPECT_EQ(MyFloat(o, " 1,250.75 ", -1), 1250.75);
  EXPECT_EQ(MyFloat(o, "+2e3", -1), 2000);
  EXPECT_EQ(MyFloat(o, "-0.5", -1), -0.5);
  // A text must be a number as a whole: "12abc" is not read as 12, and forms that strtod accepts,
  // such as "inf" and "0x10", also give the default.
  for (const char* bad : {"", "abc", "1.2.3", "inf", "nan", "0x10", "12abc", "--1"}) EXPECT_EQ(MyFloat(o, bad, -1), -1) << bad;
  o.RegionalDecimalSeparator = ",";
  o.RegionalThousandSeparator = ".";
  EXPECT_EQ(MyFloat(o, "1.250,75", -1), 1250.75);
}

TEST(GetIdForamt, BuildsTheSeriesStart) {
  TDateTime may = TDateTime::FromDate(2024, 5, 17);
  bool per_branch = false;
  int64_t prefix = -1;
  // Year 24 and month 05 form the prefix 2405; four counter places shift it by 10000, and adding 1
  // gives 24050001.
  EXPECT_EQ(GetIdForamt("YYMM####", 1, per_branch, 3, prefix, may), 24050001);
  EXPECT_EQ(prefix, 2405);
  EXPECT_FALSE(per_branch);

  EXPECT_EQ(GetIdForamt("BBYY###", 7, per_branch, 3, prefix, may), 324007);  // leading zero drops
  EXPECT_EQ(prefix, 324);
  EXPECT_TRUE(per_branch);

  // Both output arguments still hold the results of the call above. Resetting them lets the check
  // below tell an untouched prefix from a rewritten one.
  per_branch = false;
  prefix = -1;
  EXPECT_EQ(GetIdForamt("XXMM", 15, per_branch, 3, prefix, may), 515);  // "0" + "05" + "15"
  EXPECT_EQ(prefix, -1);  // no counter: the prefix is left alone
  EXPECT_EQ(GetIdForamt("", 42, per_branch, 3, prefix, may), 42);
}

TEST(TAccProcs, UsesTheRegisteredProceduresOrTheStandardOnes) {
  // These three checks need a state without registered procedures; the value comes back unrounded.
  EXPECT_EQ(TAccProcs::RoundFloat(1.23456, ftNormal), 1.23456);
  EXPECT_EQ(TAccProcs::StrToFloat("x", 7), 7);
  EXPECT_EQ(TAccProcs::FloatToStr(ftNormal, 2.5), "2.5");
  NumberOptions o;
  TAccProcs::SetRoundFloat([](double v, Floattype k) { return RoundHalfAway(v, k == ftNormal ? 2 : 4); });
  TAccProcs::SetFloatToStr([o](Floattype k, double v) { return Format_price_thousand(o, k, v); });
  EXPECT_EQ(TAccProcs::RoundFloat(1.23456, ftNormal), 1.23);
  EXPECT_EQ(TAccProcs::FloatToStr(ftNormal, 1234.5), "1,234.5");
  // The procedures outlive the test body, so they are removed here and the unrounded result is
  // checked once more.
  TAccProcs::SetRoundFloat(nullptr);
  TAccProcs::SetFloatToStr(nullptr);
  EXPECT_EQ(TAccProcs::RoundFloat(1.23456, ftNormal), 1.23456);
}

}  // namespace
}  // namespace quenda
