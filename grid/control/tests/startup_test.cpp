/*
 * Exercises the program-wide side of the grid: start-up defaults, lookups, replaceable conversion
 * and translation callbacks, texts per language, the user list and theme colours. GridSettings and
 * GridProgramOptions hand out state shared by the whole program, so a test that changes it has to
 * put it back. GridUnitsStartup sets the defaults and may be called again to restore them. Most
 * conversions have a fallback for when no callback is set or the input cannot be read.
 */
#include <gtest/gtest.h>

#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

TEST(GridStartup, NewGridsTakeTheProgramDefaults) {
  GridUnitsStartup();
  test::TestOwner owner;
  TMarluxStringGrid owned(&owner);
  EXPECT_TRUE(owned.ShowChangeFlag);
  EXPECT_NE(owned.RowPopup(), nullptr);
  EXPECT_EQ(owned.FrameSpecifications, kAllFrameSpecifications);
  EXPECT_EQ(owned.ParentFrameClass, "TMGParentFrame");
  ASSERT_NE(owned.SaveOptions(), nullptr);
  EXPECT_TRUE(owned.SaveOptions()->AutoSave);
  EXPECT_NE(owned.ChangeFlagList(), nullptr);
  // With true these two checks read the class-wide mask only: marking on change is in it by
  // default, cutting to the clipboard is not.
  EXPECT_FALSE(owned.CheckAdvanceOptions(gaoCutToClipboard, true));
  EXPECT_TRUE(owned.CheckAdvanceOptions(gaoMarkOnChange, true));
  EXPECT_FALSE(owned.CheckAdvanceOptions(gaoMarkOnChange));  // not in the grid's own set

  // Without an owner the grid is created plain: no save options, no frame class and no change flag
  // list.
  TMarluxStringGrid bare;  // an in-memory table
  EXPECT_EQ(bare.SaveOptions(), nullptr);
  EXPECT_EQ(bare.ParentFrameClass, "");
  EXPECT_EQ(bare.ChangeFlagList(), nullptr);
  EXPECT_EQ(bare.ColCount(), 5);
  EXPECT_EQ(bare.RowCount(), 5);

  // The option works once both the class-wide mask and the grid's own set hold it; either one
  // alone is not enough.
  GridSettings().GridAdvanceOptionsMask.Include(gaoCutToClipboard);
  owned.AdvanceOptions.Include(gaoCutToClipboard);
  EXPECT_TRUE(owned.CheckAdvanceOptions(gaoCutToClipboard));
  GridSettings().GridSortEnabled = false;
  EXPECT_FALSE(owned.CanSort());
  // Running the start-up again resets the shared settings, and the existing grid follows at once.
  // Its own set still holds the cut option, but the mask no longer does, so the check fails again.
  GridUnitsStartup();
  EXPECT_TRUE(owned.CanSort());
  EXPECT_FALSE(owned.CheckAdvanceOptions(gaoCutToClipboard));
}

TEST(GridStartup, LookupsOfTheMainUnit) {
  // For text columns the title decides the width as well, 180 for "Notes" against 120 for "Name".
  EXPECT_EQ(DefaultColWidth(dtString, "Notes"), 180);
  EXPECT_EQ(DefaultColWidth(dtString, "Name"), 120);
  EXPECT_EQ(DefaultColWidth(dtPic, "x"), 100);
  EXPECT_EQ(DefaultColWidth(dtFloat, "x"), 90);
  EXPECT_EQ(FloattypeFromName("ftCurrency"), ftCurrency);
  // An unknown name gives the normal type instead of an error.
  EXPECT_EQ(FloattypeFromName("nonsense"), ftNormal);
  EXPECT_EQ(TMG_Strings().Str_AllColumn, "كل العمود");  // from first use, as a program that never runs the start-up
  GridUnitsStartup();
  EXPECT_EQ(GridStrings().Str_AllColumn, "كل العمود");
}

TEST(GridGlobalProcs, FallbacksAndCallbacks) {
  TMG_ProgramOptions& o = GridProgramOptions();
  EXPECT_EQ(TMGGlobalProcs::TranslateLang(12, "Def"), "Def");
  // The callback knows tags 12 and 13. For another tag it returns no text, and TranslateLang falls
  // back to the default given by the caller.
  o.TranslateByTag = [](int tag) { return tag == 12 ? std::string("A") : tag == 13 ? std::string("B") : ""; };
  EXPECT_EQ(TMGGlobalProcs::TranslateLang(99, "Def"), "Def");
  // Numbers in the list are tags to translate and strings are taken as they are; the parts are
  // joined by a space.
  EXPECT_EQ(TMGGlobalProcs::TranslateLang({12, std::string("x"), 13}), "A x B");
  // The options are shared by the program, so a callback left here would also answer for later
  // tests.
  o.TranslateByTag = nullptr;
  EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtWarning, 4, true, "text"), -1);
  // With nobody to ask, a confirmation is answered with no.
  EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtConfirmation, 2, false, "text"), mrNo);
  EXPECT_DOUBLE_EQ(TMGGlobalProcs::RoundFloat(2.345, true), 2.345);
  // Blanks around a number are accepted, but a decimal comma is not and gives the default.
  // StrToInt likewise refuses "12a" as a whole instead of reading the 12.
  EXPECT_DOUBLE_EQ(TMGGlobalProcs::StrToFloat(" 1.5 ", 0), 1.5);
  EXPECT_DOUBLE_EQ(TMGGlobalProcs::StrToFloat("1,5", -1), -1);
  EXPECT_EQ(TMGGlobalProcs::StrToInt("12a", 7), 7);
  EXPECT_EQ(TMGGlobalProcs::DateToStr(TDateTime::FromDate(2024, 3, 7)), "07/03/2024");
  // Dates are read day first, with or without leading zeros, and the year 24 is taken as 2024.
  EXPECT_EQ(TMGGlobalProcs::StrToDate("7/3/24", TDateTime(0)), TDateTime::FromDate(2024, 3, 7));
  o.FloatToStr = [](double v, Floattype) { return "#" + std::to_string(static_cast<int>(v)); };
  EXPECT_EQ(TMGGlobalProcs::FloatToStr(ftNormal, 3), "#3");
  o.FloatToStr = nullptr;
}

TEST(GridGlobalProcs, TextsPerLanguageAndUsers) {
  TMultiLangString t;
  t.SetStr(1, "a");
  EXPECT_EQ(t.GetStr(2), "");
  EXPECT_EQ(t.AsJSONStr(), R"([{"Key":1,"Value":"a"}])");
  // Loading replaces the whole content, so the text of language 1 is gone afterwards.
  t.SetAsJSONStr(R"([{"Key":3,"Value":"c"}])");
  EXPECT_EQ(t.GetStr(1), "");
  EXPECT_EQ(t.GetStr(3), "c");
  // A stored text that is no array of pairs gives what pairs it holds, and raises nothing.
  for (const auto& [text, pairs] : std::vector<std::pair<std::string, std::string>>{
           {R"("c")", "[]"}, {R"({"Key":3})", "[]"}, {"[1", "[]"}, {R"([7,{"Key":"x","Value":"d"},{"Key":4,"Value":"e"}])",
                                                                  R"([{"Key":0,"Value":"d"},{"Key":4,"Value":"e"}])"}}) {
    EXPECT_NO_THROW(t.SetAsJSONStr(text)) << text;
    // In the last case the bare 7 is skipped, the key "x" is no number and is read as 0, and the
    // pair with key 4 comes through unchanged.
    EXPECT_EQ(t.AsJSONStr(), pairs) << text;
  }

  TMG_UserList users;
  users.AddGroup(5, "Sales", "");
  // User 5 and group 5 share a number on purpose: users and groups are looked up separately, and
  // Count leaves the group out.
  users.AddUser(5, "Ali", "", 5, false);
  users.AddUser(6, "Sara", "", 5, true);
  EXPECT_EQ(users.Count(), 2);
  EXPECT_FALSE(users.GetUser(5)->IsGroup);
  EXPECT_EQ(users.GetGroup(5)->UsersList.size(), 2u);
  EXPECT_EQ(users.GetUser(7), nullptr);
}

TEST(GridColors, ThemeCodesAndContrast) {
  EXPECT_EQ(ResolveThemeColor(clYellow), RGBColor(0x9575CD));
  EXPECT_EQ(ResolveThemeColor(-20001), RGBColor(0xECEFF1));
  EXPECT_EQ(ResolveThemeColor(-13003), RGBColor(0xFF1744));
  EXPECT_EQ(MaterialColor50(6, 0), RGBColor(0x1A237E));  // indigo 50 is its 900 shade
  EXPECT_EQ(MaterialColorA400(9, 0), RGBColor(0x006064));
  EXPECT_EQ(MaterialColorA200(19, 0), RGBColor(0x212121));
  // Index 21 has no colour, so the second argument comes back as the default.
  EXPECT_EQ(MaterialColor500(21, 7), 7);
  EXPECT_EQ(ThemeFontColor(clBlack, clBlack, clBlack), clWhite);
  EXPECT_EQ(ThemeFontColor(clWhite, RGBColor(0xECEFF1), RGBColor(0xECEFF1)), clBlack);
  EXPECT_EQ(GridColorToRGB(gcLightGreen, true), GridColorToRGB(gcLightGreen, false));
  EXPECT_EQ(ResolveGridColor(0, clDefault), clWindow);
  EXPECT_TRUE(IsLightColor(clDefault) == false);
  // The raw number holds blue first and red last. Red F0 is 240 and gives 168, A8; green 9B is 155
  // and gives 108.5, rounded to 109, 6D; blue 14 is 20 and gives 14, 0E. RGBColor takes red first,
  // hence the opposite order of the digits.
  EXPECT_EQ(DarkenColor(0x00149BF0, 70), RGBColor(0xA86D0E));  // 70 % of each part, rounded
}

}  // namespace
}  // namespace quenda
