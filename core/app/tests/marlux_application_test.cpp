/*
 * Checks the application object in two states: with nothing bound, where conversions use built-in
 * fallbacks, and with functions assigned to its members, where calls go to those functions. It
 * also checks the process-wide pointer to it.
 */
#include "core/app/marlux_application.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/types/term_text.h"

namespace quenda {
namespace {

TEST(MarluxApplication, ConversionsFallBackUntilTheSessionBindsThem) {
  TMarluxAccApplication app;
  EXPECT_EQ(app.TranslateByTag(280), "[term 280]");
  EXPECT_EQ(app.TranslateByString("Save"), "Save");
  EXPECT_DOUBLE_EQ(app.StrToFloat(" 1.5 "), 1.5);
  // The comma makes the whole text invalid, so the given default -1 comes back, not the 1 in
  // front.
  EXPECT_DOUBLE_EQ(app.StrToFloat("1,5", -1), -1);
  EXPECT_EQ(app.StrToInt("12x", 7), 7);
  EXPECT_EQ(app.DateToStr(TDateTime::FromDate(2024, 3, 11)), "2024-03-11");
  EXPECT_EQ(app.StrToDate("2024-02-30", TDateTime(1)), TDateTime(1));
  EXPECT_EQ(app.GetOption("x", "def"), "def");
  EXPECT_TRUE(app.GetDataVar("x").IsNull());

  app.FTTranslateByTag = [](int tag, bool check) { return (check ? "T" : "t") + std::to_string(tag); };
  // Rounds only for ftCurrency, so the 3 expected from 2.6 also proves that the kind is passed on.
  app.FAccRoundFloat = [](double v, Floattype kind) { return kind == ftCurrency ? std::round(v) : v; };
  app.FAccDateToStr = [](TDateTime d) { return FormatDateTime("dd/mm/yyyy", d); };
  std::string saved;
  app.FAccSaveOption = [&](const std::string& n, const std::string& v, bool branch) {
    saved = n + (branch ? "@branch=" : "=") + v;
  };
  EXPECT_EQ(app.TranslateByTag(5, false), "t5");
  EXPECT_DOUBLE_EQ(app.RoundFloat(2.6, ftCurrency), 3);
  EXPECT_EQ(app.DateToStr(TDateTime::FromDate(2024, 3, 11)), "11/03/2024");
  app.SaveOption("lang", "2");
  EXPECT_EQ(saved, "lang=2");
  app.SaveOption("lang", "3", true);
  EXPECT_EQ(saved, "lang@branch=3");
}

TEST(MarluxApplication, TheProcessWidePointerTellsWhetherAHostIsPresent) {
  EXPECT_FALSE(IsAccAppAssigned());
  TMarluxAccApplication app;
  SetAccApp(&app);
  EXPECT_TRUE(IsAccAppAssigned());
  EXPECT_EQ(AccApp(), &app);
  TSenderApplication sender{AccApp(), 0, "Quenda", 0, 280, "user_privileges"};
  EXPECT_EQ(sender.OrginApplication, &app);
  // app is a local object, so the pointer must be cleared before it goes out of scope.
  SetAccApp(nullptr);
  EXPECT_FALSE(IsAccAppAssigned());
}

}  // namespace
}  // namespace quenda
