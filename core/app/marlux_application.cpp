#include "core/app/marlux_application.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cmath>

#include "core/types/term_text.h"

namespace quenda {

namespace {

std::atomic<TMarluxApplication*> g_app{nullptr};

// The whole text (blanks around it aside) as a number, or def.
template <class T>
T ParseWhole(const std::string& text, T def) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty() ? v : def;
}

}  // namespace

std::string TMarluxApplication::TranslateByString(const std::string& text) const {
  return FTranslateByString ? FTranslateByString(text) : text;
}

std::string TMarluxApplication::TranslateByTag(int tag, bool checkTerms) const {
  return FTTranslateByTag ? FTTranslateByTag(tag, checkTerms) : TermText(tag);
}

std::string TMarluxApplication::TranslateByStringTag(const std::string& tag) const {
  return FTTranslateByStringTag ? FTTranslateByStringTag(tag) : tag;
}

double TMarluxApplication::StrToFloat(const std::string& text, double def) const {
  return FAccStrToFloat ? FAccStrToFloat(text, def) : ParseWhole(text, def);
}

std::string TMarluxApplication::FloatToStr(Floattype kind, double value) const {
  return FAccFloatToStr ? FAccFloatToStr(kind, value) : quenda::FloatToStr(value);
}

int64_t TMarluxApplication::StrToInt(const std::string& text, int64_t def) const {
  return FAccStrToInt ? FAccStrToInt(text, def) : ParseWhole(text, def);
}

double TMarluxApplication::RoundFloat(double value, Floattype kind) const {
  return FAccRoundFloat ? FAccRoundFloat(value, kind) : value;
}

std::string TMarluxApplication::DateToStr(TDateTime date) const {
  return FAccDateToStr ? FAccDateToStr(date) : FormatDateTime("yyyy-mm-dd", date);
}

TDateTime TMarluxApplication::StrToDate(const std::string& text, TDateTime def) const {
  if (FAccStrToDate) return FAccStrToDate(text, def);
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) == 3 && TDateTime::IsValidDate(y, m, d))
    return TDateTime::FromDate(y, m, d);
  return def;
}

void TMarluxAccApplication::SaveOption(const std::string& name, const std::string& value, bool BranchOption) const {
  if (FAccSaveOption) FAccSaveOption(name, value, BranchOption);
}

std::string TMarluxAccApplication::GetOption(const std::string& name, const std::string& def,
                                             bool BranchOption) const {
  return FAccGetOption ? FAccGetOption(name, def, BranchOption) : def;
}

Variant TMarluxAccApplication::GetDataVar(const std::string& name, const std::string& params) const {
  return FAccGetDataVar ? FAccGetDataVar(name, params) : Variant();
}

void SetAccApp(TMarluxApplication* app) { g_app.store(app); }
TMarluxApplication* AccApp() { return g_app.load(); }
bool IsAccAppAssigned() { return g_app.load() != nullptr; }

}  // namespace quenda
