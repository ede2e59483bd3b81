// The fill-series generator: reads a cell text into tokens, recognises the tokens that form a
// series (single letters, numbers, numbered texts such as A009, month and day names of several
// calendars) and produces the next text of the series. Only the first recognised token
// advances; every occurrence of its text in the whole text is replaced.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenda {

enum TSerialType {
  stNone, stStringWithNum, stNum, stLongDay, stShortDay, stLongMonth, stShortMonth, stChar, stPlainStr
};

// One calendar's month and day names (index 0 is the first month / day).
struct TMarluxCalenderStrings {
  explicit TMarluxCalenderStrings(const std::string& ALocalName = "") { FillFromLocal(ALocalName); }
  void FillFromLocal(const std::string& ALocalName);
  std::string LocalName;
  std::array<std::string, 12> ShortMonthNames, LongMonthNames;
  std::array<std::string, 7> ShortDayNames, LongDayNames;
};

// The month and day names of a named locale ("" for the program's own settings); answers false
// when it does not know the locale. A GUI library installs one from its locale data; without
// it the program's settings and "en-US" give the English names and other locales none.
using TCalendarNamesSource = std::function<bool(const std::string& LocalName, TMarluxCalenderStrings& Names)>;
TCalendarNamesSource& CalendarNamesSource();

class TMarluxCalendersList {
 public:
  // The calendars by number: 0 the program's settings, 1 "Counting", then the named locales.
  void CreateDefCalenders();
  int Count() const { return static_cast<int>(list_.size()); }
  const TMarluxCalenderStrings& operator[](int i) const { return *list_.at(static_cast<size_t>(i)); }
  bool DetectStr(const std::string& Str, int& CalenderID, TSerialType& SerialType, int& CurrIndex) const;
  bool IsLongMonth(const std::string& Str) const;
  bool IsPartOfMonth(const std::string& Str) const;

 private:
  std::vector<std::unique_ptr<TMarluxCalenderStrings>> list_;
};
// The program-wide calendars, built on first use.
TMarluxCalendersList& MarluxCalenders();
// Builds them again (after the locale source changed).
void ResetMarluxCalenders();

class TMarluxSerialObj {
 public:
  explicit TMarluxSerialObj(const std::string& OrginalText) : OrginalFullText(OrginalText) {}
  void Assign(const TMarluxSerialObj& AssignFrom) { *this = AssignFrom; }
  TSerialType SerialType() const { return type_; }
  void SetSerialType(TSerialType Value);
  const std::string& StrVal() const { return str_; }
  void SetStrVal(const std::string& Value);
  int MinIndex() const { return min_; }
  int MaxIndex() const { return max_; }
  void Next(int NextBy);
  std::string GetNextOrginalFullText(int NextBy);

  double FloatVal = 0;
  int CurrIndex = 0;
  int CalenderID = 0;
  std::string OrginalFullText;
  int StrID = 0;

 private:
  void RecalcBounds();
  TSerialType type_ = stNone;
  std::string str_;
  int min_ = 0, max_ = 0;
};

class TMarluxSerialGen {
 public:
  void AddString(const std::string& Str);
  // The next text by object StrID's series; it continues from the last text it produced.
  std::string GetNextStr(int StrID, int NextBy);
  bool IsEmpty() const { return list_.empty(); }
  int Count() const { return static_cast<int>(list_.size()); }
  const TMarluxSerialObj& operator[](int i) const { return *list_.at(static_cast<size_t>(i)); }

 private:
  std::vector<std::unique_ptr<TMarluxSerialObj>> list_;
};

}  // namespace quenda
