// TCurrency: the Arabic names an amount in words is written with: the currency in singular
// and plural, its fraction in singular and plural, their genders, the number of fractions in
// one unit and the adjective of the country of origin. Setting `Country` (1 to 17, see
// `StrToCountry`) fills the names of that country's currency; country 0 ("Custom") keeps the
// names set by hand. Names may carry their adjective ("ليرة سورية"): the dual and accusative
// forms are derived word by word from the singular.
#pragma once

#include <string>

namespace quenda {

// The country of a name of the amount-in-words table: "Custom" 0, "Syria" 1, "Lebanon" 2,
// "Jordan" 3, "Iraq" 4, "SaudiaArabia" 5, "UAE" 6, "Egypt" 7, "Kuwait" 8, "Qatar" 9,
// "Libya" 10, "USA" 11, "UK" 12, "Europe" 13, "Algeria" 14, "Yemen" 15, "Sudane" 16,
// "Oman" 17 (exact, case-sensitive); any other text gives 1.
int StrToCountry(const std::string& Name);

class TCurrency {
 public:
  int Country() const { return country_; }
  void SetCountry(int country);  // 1..17 fill the names; other values keep them

  const std::string& InSingle() const { return in_single_; }
  const std::string& InPlural() const { return in_plural_; }
  const std::string& FracInSingle() const { return frac_in_single_; }
  const std::string& FracInPlural() const { return frac_in_plural_; }
  const std::string& ToOriginCountry() const { return to_origin_country_; }
  bool Feminine() const { return feminine_; }
  bool FracFeminine() const { return frac_feminine_; }
  int FracsInUnit() const { return fracs_in_unit_; }

  // Names set by hand; the genders follow the singular's ending (ة is feminine).
  void SetInSingle(std::string v);
  void SetInPlural(std::string v) { in_plural_ = std::move(v); }
  void SetFracInSingle(std::string v);
  void SetFracInPlural(std::string v) { frac_in_plural_ = std::move(v); }
  void SetToOriginCountry(std::string v) { to_origin_country_ = std::move(v); }
  void SetFeminine(bool v) { feminine_ = v; }
  void SetFracFeminine(bool v) { frac_feminine_ = v; }
  void SetFracsInUnit(int v) { fracs_in_unit_ = v; }

 private:
  int country_ = 0;
  std::string in_single_, in_plural_, frac_in_single_, frac_in_plural_, to_origin_country_;
  bool feminine_ = false, frac_feminine_ = false;
  int fracs_in_unit_ = 100;
};

// The currency of a row of the currency table: the country's names, replaced by the row's
// own names where the row has them.
TCurrency CurrencyOfRow(const std::string& Cur_Tafkit_Index, const std::string& CurrInsingle,
                        const std::string& CurrInPlural, const std::string& FracInsingle,
                        const std::string& FracInPlural, int FracsInUnit);

// Grammatical forms derived from a singular name, word by word.
std::string ArabicDual(const std::string& singular);        // ليرة سورية -> ليرتان سوريتان
std::string ArabicAccusative(const std::string& singular);  // دينار أردني -> ديناراً أردنياً
bool EndsWithTaMarbuta(const std::string& word);

}  // namespace quenda
