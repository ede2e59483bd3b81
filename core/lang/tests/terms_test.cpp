#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "core/lang/lang_tables.h"
#include "core/lang/languages_list.h"
#include "core/lang/shipped_terms.h"
#include "core/types/account_exception.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

class Terms : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = test::ScratchDatabase("lang");
    test::RawSql sql(db_);
    sql.Exec(kLanguageTablesSql);
    sql.Exec(kCompanyTermsSql);
    sql.Exec(
        "insert into languages values (1,'Arabic','ar',1,0),(2,'English','en',0,1),(3,'Deutsch','de',0,2);"
        "insert into language_terms values (1,60,'اسم المستخدم'),(2,60,'User name'),(3,60,'Benutzername'),"
        " (1,61,'المخزن'),(2,61,'Store'),(2,62,'Store balance'),(2,1403,'No permission'),(3,62,'');"
        "insert into company_terms (lang_id, ct_text, ct_replacement) values (2,'Store','Warehouse'),"
        " (2,'User','Clerk')");
    conn_ = std::make_unique<Tconnection>(test::TestSettings(db_));
  }
  std::string db_;
  std::unique_ptr<Tconnection> conn_;
};

TEST_F(Terms, TermsComeFromTheLanguageTablesWithPlaceholdersForMissingTexts) {
  TBC_LanguagesList list(*conn_, "/opt/app/");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0)->lang_name, "Arabic");
  EXPECT_TRUE(list.GetItem(0)->RTL_Layout());
  EXPECT_EQ(list.GetEnglischLang()->lang_id, 2);
  EXPECT_EQ(list.GetArabicLang()->lang_id, 1);

  list.SelectedLangIndex = 1;
  EXPECT_EQ(list.TranslateLang(60, false), "User name");
  EXPECT_EQ(list.TranslateLang(9999), "[term 9999]");
  list.SelectedLangIndex = 2;
  EXPECT_EQ(list.TranslateLang(62), "[term 62]");  // an empty text counts as missing
}

TEST_F(Terms, CompanyReplacementsApplyWhenAsked) {
  TBC_LanguagesList list(*conn_);
  TBC_Languages* en = list.ById(2);
  en->LoadTermsArr(*conn_);
  EXPECT_EQ(en->TranslateLang(62, false), "Store balance");
  EXPECT_EQ(en->TranslateLang(62, true), "Warehouse balance");
  EXPECT_EQ(en->TranslateLang(60, true), "Clerk name");  // the first replacement that occurs
  test::RawSql(db_).Exec("drop table company_terms");
  en->LoadTermsArr(*conn_);  // a company without replacements
  EXPECT_EQ(en->TranslateLang(62, true), "Store balance");
}

TEST_F(Terms, TextsTranslateToTheSameTermOfAnotherLanguage) {
  TBC_LanguagesList list(*conn_);
  list.SelectedLangIndex = 2;
  EXPECT_EQ(list.TranslateLangByString("اسم المستخدم"), "Benutzername");
  EXPECT_EQ(list.TranslateLangByString("no such text"), "no such text");
  EXPECT_EQ(list.TranslateLangByString("User name", false, 0, 0), "اسم المستخدم");  // source becomes 1
  EXPECT_EQ(list.TranslateLangByString("المخزن", false, 0, 7), "المخزن");  // unknown target: language 0
  list.SelectedLangIndex = 0;
  EXPECT_EQ(list.TranslateLangByString("المخزن", true), "Store");  // the other of the first two
  EXPECT_EQ(list.TranslateByStringTag("#61"), "المخزن");
}

TEST_F(Terms, BusinessErrorsCarryTheTermTextAndTheirCode) {
  {
    TBC_LanguagesList list(*conn_);
    list.SelectedLangIndex = 1;
    list.InstallTermTranslator();
    EAccountException e = EAccountException::CreateTerm(1403, 1403);
    EXPECT_EQ(e.Message(), "No permission");
    EXPECT_EQ(e.ErrCode(), 1403);
    EXPECT_EQ(EAccountException::CreateTerm(4242, 16301).Message(), "[term 4242]");
  }
  EXPECT_EQ(EAccountException::CreateTerm(1403, 1).Message(), "[term 1403]");  // the list took its hook along

  TBC_LanguagesList second(*conn_);
  second.SelectedLangIndex = 1;
  {
    TBC_LanguagesList first(*conn_);
    first.InstallTermTranslator();
    second.InstallTermTranslator();
  }  // the first list goes; the second keeps its hook
  EXPECT_EQ(EAccountException::CreateTerm(1403, 1).Message(), "No permission");
}

// A new master database has no language tables; loading the shipped texts makes them and gives
// every shipped term a text in both languages. Loading again (a newer file) replaces stored texts
// and keeps the languages a database already has under the same codes.
TEST(ShippedTerms, LoadIntoTheLanguageTablesInBothLanguages) {
  const ShippedTerms& file = ShippedTermTexts();
  ASSERT_GT(file.version, 0);
  ASSERT_FALSE(file.terms.empty());
  const std::string db = test::ScratchDatabase("shipped");
  Tconnection conn(test::TestSettings(db));
  LoadShippedTerms(conn);
  {
    TBC_LanguagesList list(conn);
    ASSERT_EQ(list.Count(), 2);
    ASSERT_NE(list.GetArabicLang(), nullptr);
    ASSERT_NE(list.GetEnglischLang(), nullptr);
    EXPECT_TRUE(list.GetArabicLang()->RTL_Layout());
    EXPECT_FALSE(list.GetEnglischLang()->RTL_Layout());
    for (const ShippedTerm& t : file.terms) {
      EXPECT_EQ(list.GetArabicLang()->StoredText(t.term_id), t.arabic) << t.term_id;
      EXPECT_EQ(list.GetEnglischLang()->StoredText(t.term_id), t.english) << t.term_id;
    }
  }
  const int term = file.terms.front().term_id;
  test::RawSql sql(db);
  sql.Exec("update language_terms set term_text='changed' where term_id=" + std::to_string(term));
  LoadShippedTerms(conn);
  EXPECT_EQ(sql.Scalar("select count(*) from languages"), "2");
  EXPECT_EQ(sql.Scalar("select count(*) from language_terms where term_text='changed'"), "0");
  EXPECT_EQ(sql.Scalar("select count(*) from language_terms"), std::to_string(2 * file.terms.size()));
}

TEST_F(Terms, ShippedTextsGoToTheLanguagesOfTheirCodes) {
  LoadShippedTerms(*conn_);
  const ShippedTerm& t = ShippedTermTexts().terms.front();
  TBC_LanguagesList list(*conn_);
  ASSERT_EQ(list.Count(), 3);  // no language added
  EXPECT_EQ(list.ById(1)->StoredText(t.term_id), t.arabic);
  EXPECT_EQ(list.ById(2)->StoredText(t.term_id), t.english);
  EXPECT_EQ(list.ById(3)->StoredText(t.term_id), "");
  EXPECT_EQ(list.ById(2)->StoredText(60), ShippedTermTexts().Text(60, false));  // a shipped text replaces a stored one
}

}  // namespace
}  // namespace quenda
