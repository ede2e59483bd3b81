/*
 * Holds the table of currency names by country and derives the dual and accusative forms from a
 * singular. StrToCountry turns a key into a table position, and TCurrency::SetCountry copies that
 * row into the object, where the setters can then replace single names. CurrencyOfRow runs these
 * steps in the order they need: country first, own names after. The text is UTF-8 and is handled
 * as bytes, so letters are compared and replaced as strings.
 */
#include "helpers/words/currency_names.h"

#include <array>
#include <sstream>
#include <vector>

namespace quenda {

namespace {

// The genders are stored because SetCountry copies them as they are and does not derive them from
// the word ending.
struct CountryCurrency {
  const char* name;  // the country's key
  const char* single;
  const char* plural;
  bool feminine;
  const char* frac_single;
  const char* frac_plural;
  bool frac_feminine;
  // Also decides how many decimals an amount keeps: 1000 gives three, 100 gives two.
  int fracs_in_unit;
  const char* origin;
};

// Index = country ordinal.
const std::array<CountryCurrency, 18> kCountries = {{
    {"Custom", "", "", false, "", "", false, 100, ""},
    {"Syria", "ليرة سورية", "ليرات سورية", true, "قرش", "قروش", false, 100, "سوري"},
    {"Lebanon", "ليرة لبنانية", "ليرات لبنانية", true, "قرش", "قروش", false, 100, "لبناني"},
    {"Jordan", "دينار أردني", "دنانير أردنية", false, "فلس", "فلوس", false, 1000, "أردني"},
    {"Iraq", "دينار عراقي", "دنانير عراقية", false, "فلس", "فلوس", false, 1000, "عراقي"},
    {"SaudiaArabia", "ريال سعودي", "ريالات سعودية", false, "هللة", "هللات", true, 100, "سعودي"},
    {"UAE", "درهم إماراتي", "دراهم إماراتية", false, "فلس", "فلوس", false, 100, "إماراتي"},
    {"Egypt", "جنيه مصري", "جنيهات مصرية", false, "قرش", "قروش", false, 100, "مصري"},
    {"Kuwait", "دينار كويتي", "دنانير كويتية", false, "فلس", "فلوس", false, 1000, "كويتي"},
    {"Qatar", "ريال قطري", "ريالات قطرية", false, "درهم", "دراهم", false, 100, "قطري"},
    {"Libya", "دينار ليبي", "دنانير ليبية", false, "درهم", "دراهم", false, 1000, "ليبي"},
    {"USA", "دولار أمريكي", "دولارات أمريكية", false, "سنت", "سنتات", false, 100, "أمريكي"},
    {"UK", "جنيه إسترليني", "جنيهات إسترلينية", false, "بنس", "بنسات", false, 100, "بريطاني"},
    {"Europe", "يورو", "يوروهات", false, "سنت", "سنتات", false, 100, "أوروبي"},
    {"Algeria", "دينار جزائري", "دنانير جزائرية", false, "سنتيم", "سنتيمات", false, 100, "جزائري"},
    {"Yemen", "ريال يمني", "ريالات يمنية", false, "فلس", "فلوس", false, 100, "يمني"},
    {"Sudane", "جنيه سوداني", "جنيهات سودانية", false, "قرش", "قروش", false, 100, "سوداني"},
    {"Oman", "ريال عماني", "ريالات عمانية", false, "بيسة", "بيسات", true, 1000, "عماني"},
}};

const std::string kTaMarbuta = "ة";

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size is compared first, because the subtraction would wrap around for a word shorter than
  // the ending.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Applies fn to each word and joins the results with single spaces, so an empty text stays empty.
// fn has to return a std::string, as the separator before it is a plain character pointer.
template <typename Fn>
std::string EachWord(const std::string& text, Fn fn) {
  std::string out;
  for (const std::string& w : Words(text)) out += (out.empty() ? "" : " ") + fn(w);
  return out;
}

}  // namespace

int StrToCountry(const std::string& Name) {
  // The position found is the country number itself, so the order of the table rows must not
  // change.
  for (size_t i = 0; i < kCountries.size(); ++i)
    if (Name == kCountries[i].name) return static_cast<int>(i);
  return 1;
}

bool EndsWithTaMarbuta(const std::string& word) { return EndsWith(word, kTaMarbuta); }

// Each word is changed, so an adjective agrees with its noun. A final ta marbuta opens into ta
// before the ending is added: "ليرة" becomes "ليرتان".
std::string ArabicDual(const std::string& singular) {
  return EachWord(singular, [](std::string w) {
    if (EndsWithTaMarbuta(w)) w.replace(w.size() - kTaMarbuta.size(), kTaMarbuta.size(), "ت");
    return w + "ان";
  });
}

std::string ArabicAccusative(const std::string& singular) {
  // The written tanween alif: not after ta marbuta, alif maqsura, hamza after alif, or a vowel ending.
  return EachWord(singular, [](const std::string& w) {
    // Words with these endings come back unchanged: "سورية" stays, while "دينار" becomes
    // "ديناراً".
    for (const char* end : {"ة", "ى", "اء", "ا", "و"})
      if (EndsWith(w, end)) return w;
    return w + "اً";
  });
}

void TCurrency::SetCountry(int country) {
  country_ = country;
  // The number is stored even when it has no names to copy. Row 0 is left out on purpose, since
  // its empty strings would erase names set by hand.
  if (country < 1 || country >= static_cast<int>(kCountries.size())) return;
  const CountryCurrency& c = kCountries[static_cast<size_t>(country)];
  in_single_ = c.single;
  in_plural_ = c.plural;
  feminine_ = c.feminine;
  frac_in_single_ = c.frac_single;
  frac_in_plural_ = c.frac_plural;
  frac_feminine_ = c.frac_feminine;
  fracs_in_unit_ = c.fracs_in_unit;
  to_origin_country_ = c.origin;
}

void TCurrency::SetInSingle(std::string v) {
  auto words = Words(v);
  // The first word is the noun and those after it are adjectives, so it alone decides the gender.
  // It is read before v is moved from. This overwrites an earlier SetFeminine, so a gender set by
  // hand has to come after the name.
  feminine_ = !words.empty() && EndsWithTaMarbuta(words[0]);
  in_single_ = std::move(v);
}

void TCurrency::SetFracInSingle(std::string v) {
  auto words = Words(v);
  // Same rule for the fraction: "بيسة" becomes feminine, "قرش" does not.
  frac_feminine_ = !words.empty() && EndsWithTaMarbuta(words[0]);
  frac_in_single_ = std::move(v);
}

TCurrency CurrencyOfRow(const std::string& Cur_Tafkit_Index, const std::string& CurrInsingle,
                        const std::string& CurrInPlural, const std::string& FracInsingle,
                        const std::string& FracInPlural, int FracsInUnit) {
  TCurrency c;
  // Has to come first, because it overwrites all names, both genders and the fraction count. An
  // unknown key selects country 1, whose names then fill whatever the row leaves empty.
  c.SetCountry(StrToCountry(Cur_Tafkit_Index));
  if (!CurrInsingle.empty()) c.SetInSingle(CurrInsingle);
  if (!CurrInPlural.empty()) c.SetInPlural(CurrInPlural);
  if (!FracInsingle.empty()) c.SetFracInSingle(FracInsingle);
  if (!FracInPlural.empty()) c.SetFracInPlural(FracInPlural);
  // Zero or one keeps the count already set, either the country's or the default of 100.
  if (FracsInUnit > 1) c.SetFracsInUnit(FracsInUnit);
  return c;
}

}  // namespace quenda
