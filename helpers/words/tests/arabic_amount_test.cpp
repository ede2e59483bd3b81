/*
 * Compares complete Arabic phrases, byte for byte, with the output for amounts chosen at the
 * borders of the counting rules. A masculine and a feminine currency run through the same small
 * numbers, because the gender changes both the number word and the noun. Further tests cover bare
 * numbers, the country table and currencies whose names come from a row.
 */
#include "helpers/words/arabic_amount.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quenda {
namespace {

// Builds a new amount for each call, so no currency carries over between cases.
std::string Words(int country, double value, bool name = true, bool frac_words = true) {
  TArabicLingualAmount a;
  a.Currency().SetCountry(country);
  return a.AmountInWords(value, name, frac_words);
}

// These are positions in the country table and have to match its order.
constexpr int kUsa = 11, kSyria = 1, kKuwait = 8, kSaudi = 5;

TEST(ArabicLingualAmount, WritesAmountsWithTheRightNounForms) {
  struct Case { int country; double value; const char* text; };
  // Some cases show the order of steps. 0.004 is rounded to zero first and then written as zero
  // with the unit name. 13000015 leaves a remainder of 15, so the million takes the accusative,
  // while 11000 leaves none and its thousand stays in construct before the noun.
  const Case cases[] = {
      {kUsa, 1250.75, "ألف ومئتان وخمسون دولاراً أمريكياً وخمسة وسبعون سنتاً"},
      {kSyria, 1250.75, "ألف ومئتان وخمسون ليرة سورية وخمسة وسبعون قرشاً"},
      {kUsa, 0, "صفر دولار أمريكي"},
      {kUsa, 0.004, "صفر دولار أمريكي"},
      {kUsa, 0.5, "خمسون سنتاً"},
      {kUsa, 0.01, "سنت واحد"},
      // one, two, three to ten, eleven and more
      {kUsa, 1, "دولار أمريكي واحد"},
      {kSyria, 1, "ليرة سورية واحدة"},
      {kUsa, 2, "دولاران أمريكيان"},
      {kSyria, 2, "ليرتان سوريتان"},
      {kUsa, 3, "ثلاثة دولارات أمريكية"},
      {kSyria, 3, "ثلاث ليرات سورية"},
      {kUsa, 10, "عشرة دولارات أمريكية"},
      {kSyria, 10, "عشر ليرات سورية"},
      {kUsa, 11, "أحد عشر دولاراً أمريكياً"},
      {kSyria, 11, "إحدى عشرة ليرة سورية"},
      {kUsa, 12, "اثنا عشر دولاراً أمريكياً"},
      {kSyria, 12, "اثنتا عشرة ليرة سورية"},
      {kSyria, 18, "ثماني عشرة ليرة سورية"},
      {kUsa, 21, "واحد وعشرون دولاراً أمريكياً"},
      {kSyria, 21, "إحدى وعشرون ليرة سورية"},
      {kSyria, 99, "تسع وتسعون ليرة سورية"},
      {kUsa, 101, "مئة وواحد دولار أمريكي"},
      {kUsa, 105, "مئة وخمسة دولارات أمريكية"},
      // round hundreds, thousands and millions
      {kUsa, 100, "مئة دولار أمريكي"},
      {kUsa, 200, "مئتا دولار أمريكي"},
      {kUsa, 1000, "ألف دولار أمريكي"},
      {kUsa, 2000, "ألفا دولار أمريكي"},
      {kUsa, 3000, "ثلاثة آلاف دولار أمريكي"},
      {kUsa, 11000, "أحد عشر ألف دولار أمريكي"},
      {kUsa, 200000, "مئتا ألف دولار أمريكي"},
      {kUsa, 1000000, "مليون دولار أمريكي"},
      {kUsa, 2000000, "مليونا دولار أمريكي"},
      {kUsa, 5000000, "خمسة ملايين دولار أمريكي"},
      {kUsa, 1250000, "مليون ومئتان وخمسون ألف دولار أمريكي"},
      {kUsa, 2500, "ألفان وخمسمئة دولار أمريكي"},
      {kUsa, 13000015, "ثلاثة عشر مليوناً وخمسة عشر دولاراً أمريكياً"},
      {kUsa, 1000000000, "مليار دولار أمريكي"},
      // three fraction digits
      {kKuwait, 7.125, "سبعة دنانير كويتية ومئة وخمسة وعشرون فلساً"},
      {kSaudi, 0.02, "هللتان"},
      {kUsa, -5, "سالب خمسة دولارات أمريكية"},
  };
  // The amount is added to the message, since the phrases alone make a failing case hard to find.
  for (const Case& c : cases) EXPECT_EQ(Words(c.country, c.value), c.text) << c.value;
}

TEST(ArabicLingualAmount, WithoutNamesOrFractionWords) {
  EXPECT_EQ(Words(kUsa, 1250.75, false), "ألف ومئتان وخمسون وخمسة وسبعون");
  // With no noun after it, the dual keeps its nun; with the name, 2000 gives "ألفا دولار أمريكي".
  EXPECT_EQ(Words(kSyria, 2000, false), "ألفان");
  // The name is left out, but the number still follows the feminine gender of the currency.
  EXPECT_EQ(Words(kSyria, 3, false), "ثلاث");
  EXPECT_EQ(Words(kUsa, 1250.75, true, false), "ألف ومئتان وخمسون دولاراً أمريكياً و75/100");
  // 10^18 has 19 digits, above the limit of 15 for the whole part.
  EXPECT_THROW(Words(kUsa, 1e18), std::out_of_range);
}

TEST(TCurrency, CountriesFillTheirNamesAndCustomKeepsItsOwn) {
  EXPECT_EQ(StrToCountry("Custom"), 0);
  EXPECT_EQ(StrToCountry("SaudiaArabia"), 5);
  EXPECT_EQ(StrToCountry("Oman"), 17);
  EXPECT_EQ(StrToCountry("oman"), 1);  // case-sensitive: unknown names count as Syria
  EXPECT_EQ(StrToCountry(""), 1);

  TCurrency c;
  // Starts at 1 because the row of country 0 has no names.
  for (int country = 1; country <= 17; ++country) {
    c.SetCountry(country);
    EXPECT_FALSE(c.InSingle().empty() || c.InPlural().empty() || c.FracInSingle().empty() ||
                 c.FracInPlural().empty() || c.ToOriginCountry().empty()) << country;
  }
  c.SetCountry(3);
  EXPECT_EQ(c.InSingle(), "دينار أردني");
  EXPECT_EQ(c.ToOriginCountry(), "أردني");
  EXPECT_EQ(c.FracsInUnit(), 1000);
  // Zero changes the stored number only; the names copied for country 3 stay in place.
  c.SetCountry(0);
  EXPECT_EQ(c.InSingle(), "دينار أردني");  // kept
}

TEST(TCurrency, RowNamesWinAndTheirFormsAreDerived) {
  // The custom country brings no names, so all of them come from the row, and both singulars end
  // in ta marbuta, which makes them feminine.
  TCurrency c = CurrencyOfRow("Custom", "روبية", "روبيات", "بيسة", "بيسات", 100);
  EXPECT_TRUE(c.Feminine());
  // 2.02 splits into 2 and 2, so unit and fraction both take the dual.
  EXPECT_EQ(GetCurTafkit(c, 2.02), "روبيتان وبيستان");
  EXPECT_EQ(GetCurTafkit(c, 15), "خمس عشرة روبية");
  // The zero fraction count is ignored as well and the country's 100 remains.
  c = CurrencyOfRow("USA", "", "", "", "", 0);  // no names in the row: the country's
  EXPECT_EQ(GetCurTafkit(c, 1), "دولار أمريكي واحد");
  EXPECT_EQ(ArabicAccusative("يورو"), "يورو");
  // Noun and adjective each get the dual ending.
  EXPECT_EQ(ArabicDual("جنيه إسترليني"), "جنيهان إسترلينيان");
}

}  // namespace
}  // namespace quenda
