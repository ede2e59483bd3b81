#include <gtest/gtest.h>

#include "core/lang/languages.h"

namespace quenda {
namespace {

TEST(LangSqlItems, NameColumnsFollowTheSessionLanguage) {
  TDC_Languages ar(1, "Arabic"), en(2, "English");
  EXPECT_EQ(ar.GetLangFieldName("Acc_Name", "Acc_ename", "name", true, true), ",Acc_Name as name");
  EXPECT_EQ(en.GetLangFieldName("Acc_Name", "Acc_ename", "name", false, true),
            "if(Acc_ename='',Acc_Name,Acc_ename) as name");
  EXPECT_EQ(en.GetLangFieldName("a", "l", "x", false, false), "if(l='',a,l)");

  SqlLines sql{"select id"};
  EXPECT_EQ(en.addFieldnametoSql("a", "l", "n", sql), ",if(l='',a,l) as n");
  en.addFieldnametoSql(true, "a", "l", "n2", sql);
  EXPECT_EQ(sql.Text(), "select id\n,if(l='',a,l) as n\n,a as n2");

  EXPECT_EQ(ar.GetLangVal("عربي", "latin"), "عربي");
  EXPECT_EQ(en.GetLangVal("عربي", "latin"), "latin");
  EXPECT_EQ(en.GetLangVal("عربي", ""), "عربي");
}

TEST(LangSqlItems, SearchTextsAreQuoted) {
  TDC_Languages en(2, "English");
  SqlLines sql;
  en.addLikeFieldnametoSql("a", "l", "  big o'clock ", sql, true);
  EXPECT_EQ(sql.Text(),
            " and \n ( \n  (a LIKE '%big%o''clock%') \n Or \n  (l LIKE '%big%o''clock%') \n ) ");
  EXPECT_EQ(en.GetAndFieldname("a", "l", true, "x' or '1'='1"),
            " and (a='x'' or ''1''=''1' or l='x'' or ''1''=''1')");
  EXPECT_EQ(en.GetAndFieldname("a", "l", false, "v"), "(a='v' or l='v')");
}

TEST(LangSqlItems, LanguagesAreKnownByName) {
  struct Case {
    std::string name;
    bool ar, en, de, fr, tr, ku, rtl;
  };
  const Case cases[] = {{"Arabic", 1, 0, 0, 0, 0, 0, 1},  {"english", 0, 1, 0, 0, 0, 0, 0},
                        {"Deutsch", 0, 0, 1, 0, 0, 0, 0}, {"French", 0, 0, 0, 1, 0, 0, 0},
                        {"Turkish", 0, 0, 0, 0, 1, 0, 0}, {"Kurdish", 0, 0, 0, 0, 0, 1, 1},
                        {"Urdu", 0, 0, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    TDC_Languages l(1, c.name);
    EXPECT_EQ(l.IsArabicLang(), c.ar) << c.name;
    EXPECT_EQ(l.IsEnglishLang(), c.en) << c.name;
    EXPECT_EQ(l.IsDeutschLang(), c.de) << c.name;
    EXPECT_EQ(l.IsFrancLang(), c.fr) << c.name;
    EXPECT_EQ(l.IsTurkiLang(), c.tr) << c.name;
    EXPECT_EQ(l.IsKurdishLang(), c.ku) << c.name;
    EXPECT_EQ(l.RTL_Layout(), c.rtl) << c.name;
  }
  EXPECT_TRUE(TDC_Languages(9, "Urdu", "ur", true).RTL_Layout());
}

}  // namespace
}  // namespace quenda
