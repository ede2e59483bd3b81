/*
 * Writes a number as Arabic words in which each counted noun takes the form its number asks for.
 * AmountInWords rounds the value to decimal text, cuts it at the point and works on two integers
 * from there, so no binary error gets into the words. Phrase handles zero and passes the rest to
 * Counted, which splits off the largest scale and calls itself for both parts until SmallCounted
 * can write a group below 1000. Scale words are nouns like the currency names and go through the
 * same rules.
 */
#include "helpers/words/arabic_amount.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "helpers/numbers/rounding.h"

namespace quenda {

namespace {

// The forms of a counted noun.
struct Noun {
  // The accusative and dual are derived from the singular in MakeNoun; the plural has to be
  // supplied.
  std::string single, accusative, dual, plural;
  bool feminine = false;
  bool is_scale = false;  // thousand, million...: "ألف" alone means one thousand
};

Noun MakeNoun(const std::string& single, const std::string& plural, bool feminine, bool is_scale = false) {
  return {single, ArabicAccusative(single), ArabicDual(single), plural, feminine, is_scale};
}

// Entry k stands for 1000 to the power k + 1, and Counted relies on that order. The table is built
// on first use, because the forms are derived with a string constant of another source file that
// may not be constructed earlier.
const std::array<Noun, 4>& Scales() {
  static const std::array<Noun, 4> scales = {
      MakeNoun("ألف", "آلاف", false, true), MakeNoun("مليون", "ملايين", false, true),
      MakeNoun("مليار", "مليارات", false, true), MakeNoun("تريليون", "تريليونات", false, true)};
  return scales;
}

// Units for a masculine counted noun (3 to 10 take ta marbuta) and for a feminine one.
const char* const kUnitsM[] = {"", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة", "عشرة"};
const char* const kUnitsF[] = {"", "واحدة", "اثنتان", "ثلاث", "أربع", "خمس", "ست", "سبع", "ثماني", "تسع", "عشر"};
const char* const kTens[] = {"", "", "عشرون", "ثلاثون", "أربعون", "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
const char* const kHundreds[] = {"", "مئة", "مئتان", "ثلاثمئة", "أربعمئة", "خمسمئة", "ستمئة", "سبعمئة", "ثمانمئة", "تسعمئة"};

// 1 to 99 for a noun of the given gender.
std::string Below100(int n, bool fem) {
  const char* const* units = fem ? kUnitsF : kUnitsM;
  if (n <= 10) return units[n];
  if (n == 11) return fem ? "إحدى عشرة" : "أحد عشر";
  if (n == 12) return fem ? "اثنتا عشرة" : "اثنا عشر";
  // From 13 to 19 the unit and the ten take opposite genders: 18 for a feminine noun joins the
  // short unit "ثماني" with the long "عشرة".
  if (n < 20) return std::string(units[n % 10]) + (fem ? " عشرة" : " عشر");
  std::string tens = kTens[n / 10];
  int u = n % 10;
  if (u == 0) return tens;
  // One has its own feminine form in compounds, "إحدى" instead of the table's "واحدة", as in 21.
  std::string unit = u == 1 ? (fem ? "إحدى" : "واحد") : units[u];
  return unit + " و" + tens;
}

std::string Hundreds(int h, bool construct) {
  return h == 2 && construct ? "مئتا" : kHundreds[h];
}

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + " و" + b; }

// 1 to 999 counting `noun` (none: the bare number in gender `fem`); `construct` when another
// noun follows at once, which drops the dual's nun and the accusative's tanween.
std::string SmallCounted(int n, const Noun* noun, bool fem, bool construct) {
  int h = n / 100, r = n % 100;
  if (!noun) return Join(h ? kHundreds[h] : "", r ? Below100(r, fem) : "");
  fem = noun->feminine;
  std::string head = h ? Hundreds(h, r == 0) : "";
  // Callers pass n >= 1, so a zero remainder means there are hundreds and the head is not empty.
  if (r == 0) return head + " " + noun->single;
  if (h == 0 && r == 1) return noun->is_scale ? noun->single : noun->single + (fem ? " واحدة" : " واحد");
  // Only scale words are counted in construct. They are single words, so cutting one nun at the
  // end is enough; its length is taken in bytes because a letter spans several in UTF-8.
  if (h == 0 && r == 2) return construct ? noun->dual.substr(0, noun->dual.size() - std::string("ن").size()) : noun->dual;
  // One and two get here only after hundreds, as in 101; alone they returned above.
  if (r <= 2) return Join(head, Below100(r, fem)) + " " + noun->single;
  // Three to ten count with the number in the noun's opposite gender.
  if (r <= 10) return Join(head, (fem ? kUnitsF : kUnitsM)[r]) + " " + noun->plural;
  return Join(head, Below100(r, fem)) + " " + (construct ? noun->single : noun->accusative);
}

// n >= 1 counting `noun`.
std::string Counted(int64_t n, const Noun* noun, bool fem, bool construct) {
  if (n < 1000) return SmallCounted(static_cast<int>(n), noun, fem, construct);
  int64_t scale = 1000;
  size_t k = 0;
  // Stops at the largest scale that fits n. For 1250000 one step leads to a million, and 1250000 /
  // 10^9 is 0. The size check keeps k inside the table.
  while (k + 1 < Scales().size() && n / (scale * 1000) > 0) {
    scale *= 1000;
    ++k;
  }
  int64_t high = n / scale, rest = n % scale;
  // With nothing left over, the scale word stands directly before the noun and takes the construct
  // form. For 250000 that is 250 counted in thousands, then the singular noun. With a remainder,
  // the noun belongs to the last part alone.
  if (rest == 0) {
    std::string head = Counted(high, &Scales()[k], false, noun != nullptr);
    return noun ? head + " " + noun->single : head;
  }
  return Counted(high, &Scales()[k], false, false) + " و" + Counted(rest, noun, fem, construct);
}

std::string Phrase(int64_t n, const Noun* noun, bool fem) {
  if (n == 0) return noun ? "صفر " + noun->single : "صفر";
  return Counted(n, noun, fem, false);
}

int FractionDigits(int fracs_in_unit) {
  if (fracs_in_unit <= 1) return 0;
  // Rounding absorbs the inexact logarithm: 100 gives 2 and 1000 gives 3.
  return static_cast<int>(std::lround(std::log10(static_cast<double>(fracs_in_unit))));
}

}  // namespace

std::string TArabicLingualAmount::AmountInWords(double value, bool AddCurrencyName, bool FracInWords) const {
  const TCurrency& c = currency_;
  int digits = FractionDigits(c.FracsInUnit());
  std::string fixed = FixedHalfAway(std::fabs(value), digits);
  size_t point = fixed.find('.');
  std::string int_text = fixed.substr(0, point);
  // Must come before stoll, since a large double can have hundreds of digits. Fifteen digits also
  // keep the count of trillions below 1000.
  if (int_text.size() > 15) throw std::out_of_range("Amount too large to write in words");
  int64_t whole = std::stoll(int_text);
  int64_t frac = point == std::string::npos ? 0 : std::stoll(fixed.substr(point + 1));

  Noun unit = MakeNoun(c.InSingle(), c.InPlural(), c.Feminine());
  Noun part = MakeNoun(c.FracInSingle(), c.FracInPlural(), c.FracFeminine());
  // An empty name counts as no noun, so a currency without names yields bare numbers.
  const Noun* unit_noun = AddCurrencyName && !c.InSingle().empty() ? &unit : nullptr;
  const Noun* part_noun = AddCurrencyName && !c.FracInSingle().empty() ? &part : nullptr;

  std::string text;
  // A zero whole part is spoken only when the fraction is zero too: 0.5 gives just the fifty
  // fractions.
  if (whole > 0 || frac == 0) text = Phrase(whole, unit_noun, c.Feminine());
  if (frac > 0) {
    std::string f = FracInWords ? Phrase(frac, part_noun, c.FracFeminine())
                                : std::to_string(frac) + "/" + std::to_string(c.FracsInUnit());
    text = text.empty() ? f : text + " و" + f;
  }
  // Judged on the rounded parts, so -0.004 at two digits is written as plain zero.
  bool negative = value < 0 && (whole > 0 || frac > 0);
  return negative ? "سالب " + text : text;
}

std::string GetCurTafkit(const TCurrency& currency, double value, bool AddCurrencyName, bool FracInWords) {
  TArabicLingualAmount amount;
  amount.Currency() = currency;
  return amount.AmountInWords(value, AddCurrencyName, FracInWords);
}

}  // namespace quenda
