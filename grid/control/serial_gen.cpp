/*
 * Works out the texts that follow a cell text in its series. AddString splits the text into
 * tokens, joins two-word month names and stores a serial object for each token it recognises, or
 * one plain object when it finds none. GetNextStr steps the chosen object, which puts its new
 * token into the full text it keeps, so each call starts from the previous result. Names come from
 * one program-wide calendar list, built on first use with whatever CalendarNamesSource gave at
 * that moment; a source installed later is seen only after ResetMarluxCalenders.
 */
#include "grid/control/serial_gen.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/text_util.h"
#include "common/utf8.h"
#include "grid/control/global_procs.h"

namespace quenda {

namespace detail_serial_gen {

constexpr std::array<const char*, 12> kEnglishLongMonths = {"January", "February", "March",     "April",
                                                            "May",     "June",     "July",      "August",
                                                            "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kEnglishLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
// Tokens cuts the two-word names at eleven and twelve apart, so AddString has to join neighbours
// again before it looks names up.
constexpr std::array<const char*, 12> kCountingLong = {
    "الأول",  "الثاني", "الثالث", "الرابع", "الخامس",     "السادس",
    "السابع", "الثامن", "التاسع", "العاشر", "الحادي عشر", "الثاني عشر"};
constexpr std::array<const char*, 12> kCountingShort = {"1st", "2nd", "3rd", "4th",  "5th",  "6th",
                                                        "7th", "8th", "9th", "10th", "11th", "12th"};

// Knows only "" and "en-US"; for another locale it answers false and leaves Names untouched. Short
// names are the first three bytes, "September" giving "Sep", which works because these names are
// plain ASCII.
bool EnglishNames(const std::string& LocalName, TMarluxCalenderStrings& Names) {
  if (!LocalName.empty() && LocalName != "en-US") return false;
  for (size_t i = 0; i < 12; ++i) {
    Names.LongMonthNames[i] = kEnglishLongMonths[i];
    Names.ShortMonthNames[i] = std::string(kEnglishLongMonths[i]).substr(0, 3);
  }
  for (size_t i = 0; i < 7; ++i) {
    Names.LongDayNames[i] = kEnglishLongDays[i];
    Names.ShortDayNames[i] = std::string(kEnglishLongDays[i]).substr(0, 3);
  }
  return true;
}

// Case-insensitive for Latin letters; other characters compare as they are.
bool SameName(const std::string& a, const std::string& b) { return SameText(a, b); }

// Only the bytes A to Z change, so UTF-8 letters of several bytes pass through whole.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The trailing run of digits of a token; Fits: the run is a 32-bit integer.
struct TDigitSplit {
  std::string Prefix;
  std::string Digits;
  int64_t Number = 0;
  bool Fits = true;
  int LeadingZeros = 0;
};

// "A009" gives Prefix "A", Digits "009", Number 9 and LeadingZeros 2 (three digits less the one
// that 9 needs). Without trailing digits the whole token is the Prefix. When the run does not fit,
// Number and LeadingZeros are 0 while Digits still holds it.
TDigitSplit SplitDigits(const std::string& token) {
  TDigitSplit s;
  size_t start = token.size();
  while (start > 0 && token[start - 1] >= '0' && token[start - 1] <= '9') --start;
  s.Prefix = token.substr(0, start);
  s.Digits = token.substr(start);
  if (s.Digits.empty()) return s;
  int32_t value = 0;
  auto [p, ec] = std::from_chars(s.Digits.data(), s.Digits.data() + s.Digits.size(), value);
  s.Fits = ec == std::errc();
  s.Number = s.Fits ? value : 0;
  s.LeadingZeros = s.Fits ? static_cast<int>(s.Digits.size() - std::to_string(value).size()) : 0;
  return s;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty search text would be found at the same place forever.
  if (from.empty()) return text;
  std::string out;
  size_t at = 0;
  // The search goes on behind the hit in the source text, so inserted text is not searched again:
  // "1" replaced by "11" ends as "11".
  for (size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size())
    out.append(text, at, hit - at).append(to);
  return out.append(text, at);
}

// Each pass cuts the pieces of the pass before at one more separator; the separators are dropped.
// Neighbouring ones leave an empty token: "A--5" gives "A", "" and "5".
std::vector<std::string> Tokens(const std::string& Str) {
  std::vector<std::string> tokens{Str};
  for (char sep : {' ', '.', ',', '-', '/'}) {
    std::vector<std::string> next;
    for (const std::string& t : tokens) {
      size_t at = 0;
      for (size_t hit; (hit = t.find(sep, at)) != std::string::npos; at = hit + 1) next.push_back(t.substr(at, hit - at));
      next.push_back(t.substr(at));
    }
    tokens = std::move(next);
  }
  return tokens;
}

// A single letter of a series: its code, or 0.
char32_t SeriesChar(const std::string& token) {
  size_t at = 0;
  if (token.empty()) return 0;
  char32_t c = Utf8Next(token, at);
  if (at != token.size()) return 0;
  bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 199 && c <= 237);
  return ok ? c : 0;
}

}  // namespace detail_serial_gen

TCalendarNamesSource& CalendarNamesSource() {
  static TCalendarNamesSource source;
  return source;
}

void TMarluxCalenderStrings::FillFromLocal(const std::string& ALocalName) {
  LocalName = ALocalName;
  // Emptied first, so that a locale nobody knows ends with empty names and not with those of an
  // earlier call.
  ShortMonthNames = {};
  LongMonthNames = {};
  ShortDayNames = {};
  LongDayNames = {};
  if (ALocalName == "Counting") {
    for (size_t i = 0; i < 12; ++i) {
      LongMonthNames[i] = detail_serial_gen::kCountingLong[i];
      ShortMonthNames[i] = detail_serial_gen::kCountingShort[i];
    }
    return;
  }
  const TCalendarNamesSource& source = CalendarNamesSource();
  // The English names are the fallback when no source is installed or the source answers false.
  if (!(source && source(ALocalName, *this))) detail_serial_gen::EnglishNames(ALocalName, *this);
  // Tokens cuts at dots, so a short name stored as "Jan." could never equal a token.
  for (std::string& s : ShortMonthNames) s = detail_serial_gen::ReplaceAll(s, ".", "");
}

// The position in this list is the CalenderID a serial object keeps, and DetectStr prefers the
// earlier calendar, so the order matters.
void TMarluxCalendersList::CreateDefCalenders() {
  list_.clear();
  for (const char* name : {"", "Counting", "ar-SY", "ar-EG", "ar-SA", "ar-MA", "en-US", "fr-FR", "tr-TR", "de-DE"})
    list_.push_back(std::make_unique<TMarluxCalenderStrings>(name));
}

// The first match wins: lowest calendar, then long months, short months, long days, short days.
// With English names "May" is therefore a long month with CurrIndex 5 and is followed by "June",
// not "Jun". On false the three results keep the caller's values.
bool TMarluxCalendersList::DetectStr(const std::string& Str, int& CalenderID, TSerialType& SerialType,
                                     int& CurrIndex) const {
  auto find = [&](const auto& names, TSerialType type, int id) {
    for (size_t i = 0; i < names.size(); ++i)
      if (detail_serial_gen::SameName(Str, names[i])) {
        CalenderID = id;
        SerialType = type;
        CurrIndex = static_cast<int>(i) + 1;
        return true;
      }
    return false;
  };
  for (int id = 0; id < Count(); ++id) {
    const TMarluxCalenderStrings& c = *list_[static_cast<size_t>(id)];
    if (find(c.LongMonthNames, stLongMonth, id) || find(c.ShortMonthNames, stShortMonth, id) ||
        find(c.LongDayNames, stLongDay, id) || find(c.ShortDayNames, stShortDay, id))
      return true;
  }
  return false;
}

bool TMarluxCalendersList::IsLongMonth(const std::string& Str) const {
  for (const auto& c : list_)
    for (const std::string& name : c->LongMonthNames)
      if (name == Str) return true;
  return false;
}

// True when a longer month name contains Str; an equal name does not count. Any run of letters
// will do, not just a whole word, so this is a first filter before IsLongMonth tests the joined
// pair.
bool TMarluxCalendersList::IsPartOfMonth(const std::string& Str) const {
  std::string lower = detail_serial_gen::LowerAscii(Str);
  for (const auto& c : list_)
    for (const std::string& name : c->LongMonthNames) {
      std::string n = detail_serial_gen::LowerAscii(name);
      if (n != lower && n.find(lower) != std::string::npos) return true;
    }
  return false;
}

namespace detail_serial_gen {
std::unique_ptr<TMarluxCalendersList>& CalendersSlot() {
  static std::unique_ptr<TMarluxCalendersList> list;
  return list;
}
}  // namespace detail_serial_gen

TMarluxCalendersList& MarluxCalenders() {
  auto& slot = detail_serial_gen::CalendersSlot();
  if (!slot) {
    slot = std::make_unique<TMarluxCalendersList>();
    slot->CreateDefCalenders();
  }
  return *slot;
}

// Only empties the slot; the next MarluxCalenders call builds the list. References taken before
// dangle, while serial objects keep a calendar number and look their names up at each step.
void ResetMarluxCalenders() { detail_serial_gen::CalendersSlot().reset(); }

// ---- serial objects ------------------------------------------------------------------------------

void TMarluxSerialObj::SetSerialType(TSerialType Value) {
  type_ = Value;
  RecalcBounds();
}

void TMarluxSerialObj::SetStrVal(const std::string& Value) {
  str_ = Value;
  RecalcBounds();
}

// Sets the inclusive limits of CurrIndex; 0 and 0 mean that the type does not cycle. A letter's
// limits depend on the text as well as the type, so both setters come here.
void TMarluxSerialObj::RecalcBounds() {
  min_ = max_ = 0;
  switch (type_) {
    case stLongDay:
    case stShortDay: min_ = 1, max_ = 7; break;
    case stLongMonth:
    case stShortMonth: min_ = 1, max_ = 12; break;
    case stChar: {
      char32_t c = detail_serial_gen::SeriesChar(str_);
      if (c >= 'a' && c <= 'z') min_ = 'a', max_ = 'z';
      else if (c >= 'A' && c <= 'Z') min_ = 'A', max_ = 'Z';
      else if (c >= 199 && c <= 237) min_ = 199, max_ = 237;
      break;
    }
    default: break;
  }
}

void TMarluxSerialObj::Next(int NextBy) {
  int pos = CurrIndex + NextBy;
  // One step after December gives 13, above 12, and returns to 1. One step before January gives 0
  // and stays at 1. Types without a cycle have max_ 0 and must skip the first test.
  if (max_ > 0 && pos > max_) pos = min_;
  if (pos < min_) pos = min_;
  switch (type_) {
    case stStringWithNum: {
      // The digits are read from the current text and padded to their former width: "A009" plus 1
      // gives "10" and 1 + 2 - 2 = 1 zero, so "A010". "A999" needs a fourth digit, gets no zero
      // and becomes "A1000".
      detail_serial_gen::TDigitSplit s = detail_serial_gen::SplitDigits(str_);
      std::string number = std::to_string(s.Number + NextBy);
      int zeros = std::max(0, static_cast<int>(std::to_string(s.Number).size()) + s.LeadingZeros -
                                  static_cast<int>(number.size()));
      SetStrVal(s.Prefix + std::string(static_cast<size_t>(zeros), '0') + number);
      CurrIndex = pos;
      break;
    }
    case stNum:
      // FloatVal carries the value from step to step, so digits that the written text rounds away
      // are not lost.
      FloatVal += NextBy;
      SetStrVal(TMGGlobalProcs::FloatToStr(ftNormal, FloatVal));
      CurrIndex = pos;
      break;
    case stLongDay:
    case stShortDay:
    case stLongMonth:
    case stShortMonth: {
      TMarluxCalendersList& cal = MarluxCalenders();
      if (CalenderID >= 0 && CalenderID < cal.Count()) {
        const TMarluxCalenderStrings& c = cal[CalenderID];
        // The limits above keep pos at 1 or more and within the names of the type.
        size_t i = static_cast<size_t>(pos - 1);
        SetStrVal(type_ == stLongDay    ? c.LongDayNames.at(i)
                  : type_ == stShortDay ? c.ShortDayNames.at(i)
                  : type_ == stLongMonth ? c.LongMonthNames.at(i)
                                         : c.ShortMonthNames.at(i));
      }
      CurrIndex = pos;
      break;
    }
    case stChar:
      SetStrVal(Utf8Encode(static_cast<char32_t>(pos)));
      CurrIndex = pos;
      break;
    case stPlainStr: SetStrVal(OrginalFullText); break;
    case stNone: break;
  }
}

std::string TMarluxSerialObj::GetNextOrginalFullText(int NextBy) {
  // Next overwrites str_, and the old token is needed to find its place in the full text: "May
  // 2024" becomes "June 2024".
  std::string old = str_;
  Next(NextBy);
  if (type_ == stPlainStr) return OrginalFullText;
  return detail_serial_gen::ReplaceAll(OrginalFullText, old, str_);
}

// ---- generator -----------------------------------------------------------------------------------

void TMarluxSerialGen::AddString(const std::string& Str) {
  TMarluxCalendersList& cal = MarluxCalenders();
  std::vector<std::string> tokens = detail_serial_gen::Tokens(Str);
  // Two-word month names become one token.
  std::vector<bool> seen(tokens.size(), false);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (seen[i] || !cal.IsPartOfMonth(tokens[i])) continue;
    seen[i] = true;
    if (i + 1 < tokens.size() && cal.IsLongMonth(tokens[i] + " " + tokens[i + 1])) {
      tokens[i] += " " + tokens[i + 1];
      // Both vectors lose the same element to stay parallel. The scan then restarts, the loop's
      // ++i turning the wrapped index into 0, and seen keeps tokens already tried from being tried
      // again.
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      seen.erase(seen.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      i = static_cast<size_t>(-1);
    }
  }
  // Objects of earlier calls may be in the list, so only its growth tells whether this text gave a
  // series.
  size_t before = list_.size();
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    auto add = [&](TSerialType type, int index) -> TMarluxSerialObj& {
      auto obj = std::make_unique<TMarluxSerialObj>(Str);
      obj->SetStrVal(token);
      obj->SetSerialType(type);
      obj->CurrIndex = index;
      // The token's position in the text, not the number GetNextStr takes: in "Item 5" the "5" has
      // StrID 1 but is the first object in the list.
      obj->StrID = static_cast<int>(i);
      list_.push_back(std::move(obj));
      return *list_.back();
    };
    // Letters are tried first, so "A-009" starts with a letter series and goes on as "B-009".
    if (char32_t c = detail_serial_gen::SeriesChar(token)) {
      add(stChar, static_cast<int>(c));
      continue;
    }
    // NaN as the default tells an unreadable token from a real 0.
    double number = TMGGlobalProcs::StrToFloat(token, std::numeric_limits<double>::quiet_NaN());
    if (!std::isnan(number)) {
      add(stNum, 1).FloatVal = number;
      continue;
    }
    // A numbered text whose digit run is too long for a 32-bit number is no series: the text
    // repeats as it is. A token of digits alone was read as a number above, however long.
    detail_serial_gen::TDigitSplit split = detail_serial_gen::SplitDigits(token);
    if (!split.Fits) continue;
    // A run worth 0, as in "A000", is not taken as a numbered text and goes on to the name lookup.
    if (!split.Digits.empty() && split.Number > 0 && (!split.Prefix.empty() || split.LeadingZeros > 0)) {
      add(stStringWithNum, static_cast<int>(split.Number));
      continue;
    }
    int id = 0, index = 0;
    TSerialType type = stNone;
    if (cal.DetectStr(token, id, type, index)) add(type, index).CalenderID = id;
  }
  if (list_.size() == before) {
    auto obj = std::make_unique<TMarluxSerialObj>(Str);
    obj->SetStrVal(Str);
    obj->SetSerialType(stPlainStr);
    list_.push_back(std::move(obj));
  }
}

// StrID is a position in the list; one outside it gives "". NextBy counts from the last text
// produced and may be 0 or negative: the fill handle's preview passes the rows moved since the
// last cell.
std::string TMarluxSerialGen::GetNextStr(int StrID, int NextBy) {
  if (StrID < 0 || StrID >= Count()) return {};
  TMarluxSerialObj& obj = *list_[static_cast<size_t>(StrID)];
  obj.OrginalFullText = obj.GetNextOrginalFullText(NextBy);
  return obj.OrginalFullText;
}

}  // namespace quenda
