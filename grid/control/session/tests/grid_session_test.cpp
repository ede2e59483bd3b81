/*
 * Checks the binding of the grid layer to a session, from the login to the time after the session
 * is gone, and the calendar arithmetic on its own. The fixture builds a company and a master
 * database once for its suite and puts the grid's global state back after each test. The login
 * test is one long sequence whose steps build on each other: login, formats, host messages, users,
 * binding again, and last the destroyed session. The date test needs neither database nor session.
 */
#include "grid/control/session/grid_session.h"

#include <gtest/gtest.h>

#include "common/hash.h"
#include "core/lang/lang_tables.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "session/base/date_options.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

class GridSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to run before the login, because the login binds the grid only through the step
    // registered here.
    RegisterGridSessionPart();
    company_ = new std::string(test::CompanySchemaDatabase("gridsession"));
    master_ = new std::string(test::MasterSchemaDatabase("gridsession_m"));
    // Tags 12 and 13 have an English text and tag 14 has none, which the fallback check relies on.
    test::RawSql(*master_).Exec(std::string(kLanguageTablesSql) +
                                "delete from languages; insert into languages (lang_id, lang_name, lang_order) "
                                "values (0, 'Arabic', 0), (1, 'English', 1);"
                                "insert into language_terms values (1, 12, 'Price'), (1, 13, 'Total'),"
                                " (0, 12, 'السعر');");
    // User 1 comes with the schema and only gets a password; user 2 and template 4 are added so
    // that one user belongs to a known group.
    test::RawSql(*company_).Exec(
        "update user_permissions set Password='" + Md5HexUpper("s3cret") +
        "' where User_Permissions_ID=1;"
        "insert into user_pertemplate (template_ID,templateName,Permision) values (4,'Clerks','0101');"
        "insert into user_permissions (User_Permissions_ID,Name,User_Name,Permision,user_tempid,Is_Active) "
        "values (2,'Sara','sara','1111',4,'Y')");
  }
  static void TearDownTestSuite() {
    delete company_;
    delete master_;
  }
  // Callbacks, loader, users and settings are program-wide and would otherwise carry over into the
  // next test.
  void TearDown() override {
    GridProgramOptions() = TMG_ProgramOptions();
    SetGridUserListLoader(nullptr);
    GridUserList().Clear();
    GridSettings().GridPicturesFolder.clear();
    GridSettings().GridRightToLeft = false;
  }
  // Static because the test framework makes a new fixture object for each test, while the
  // databases are made once.
  static inline std::string* company_ = nullptr;
  static inline std::string* master_ = nullptr;
};

TEST_F(GridSessionTest, ALoginGivesTheGridTheSessionsFormatsTermsMessagesAndUsers) {
  auto session = test::NewSession(*company_, *master_);
  session->Setlang_id(1);
  session->ConnectToAccountM();
  ASSERT_TRUE(session->OpenCompanyConnection());
  ASSERT_TRUE(session->authenticate("admin", "s3cret", 0));

  // Numbers are looked up as tags and the string is taken as it is, the parts being joined by
  // spaces.
  EXPECT_EQ(TMGGlobalProcs::TranslateLang({12, std::string("x"), 13}), "Price x Total");
  EXPECT_EQ(TMGGlobalProcs::TranslateLang(14, "Def"), "Def");  // no text: the grid's default
  EXPECT_EQ(GridProgramOptions().LangID, 1);
  // Numbers are rounded by the session's digits (the grid alone writes every digit).
  std::string price = TMGGlobalProcs::FloatToStr(ftNormal, 1234.5678);
  EXPECT_NE(price, "1234.5678");
  // The tolerance admits rounding to two digits, 1234.57 being 0.0022 away, but not to one, since
  // 1234.6 is 0.0322 away.
  EXPECT_NEAR(TMGGlobalProcs::StrToFloat(price, 0), 1234.5678, 0.01);
  EXPECT_DOUBLE_EQ(TMGGlobalProcs::StrToFloat("1,234.5", 0), 1234.5);  // thousands typed the regional way
  // The expected text is built from the session's own format, so the check does not depend on the
  // one the schema brings.
  EXPECT_EQ(TMGGlobalProcs::DateToStr(TDateTime::FromDate(2024, 3, 7)),
            FormatDateTime(session->Options().Date_Format.empty() ? "dd/mm/yyyy" : session->Options().Date_Format,
                           TDateTime::FromDate(2024, 3, 7)));
  // Headless: the default answer; four buttons are none the grid offers.
  EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtConfirmation, 2, true, "Sure?"), mrYes);
  EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtWarning, 4, true, "Sure?"), -1);
  int asked = 0;
  // With a host callback installed the question goes to the host. Its mrCancel for three buttons
  // differs from the default Yes, which proves that the host's answer came back.
  session->SetClassExternalEvents(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  [&](TMsgDlgType, int buttons, const std::string&, bool, const std::string&,
                                      const std::string&, const std::string&, const std::string&,
                                      std::function<void()>) { return ++asked, buttons == 3 ? mrCancel : mrNo; });
  EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtConfirmation, 3, true, "Sure?"), mrCancel);
  EXPECT_EQ(asked, 1);

  // Nothing here loads the list by hand: both users arrive through the loader that the login
  // installed.
  EXPECT_EQ(GridUserList().Count(), 2);
  ASSERT_NE(GridUserList().GetUser(2), nullptr);
  EXPECT_EQ(GridUserList().GetUser(2)->Name, "Sara");
  EXPECT_TRUE(GridUserList().GetUser(1)->IsAdmin);
  ASSERT_NE(GridUserList().GetGroup(4), nullptr);
  EXPECT_EQ(GridUserList().GetGroup(4)->UsersList.size(), 1u);
  session->Options().MPIcPath = "/srv/pictures";
  // The folder is copied when binding, so the changed option reaches the grid only through this
  // call.
  BindGridToSession(*session);
  EXPECT_EQ(GridSettings().GridPicturesFolder, "/srv/pictures");
  // Grids read as the session's language does: English left to right, Arabic right to left.
  EXPECT_FALSE(TMarluxStringGrid().RightToLeft);
  session->Setlang_id(0);
  BindGridToSession(*session);
  // The direction is a global setting, so each check makes a new grid after the binding it tests.
  EXPECT_TRUE(TMarluxStringGrid().RightToLeft);

  // Once the session is gone the grid works on its own again; numbers keep the login's form.
  session.reset();
  // The callback is still installed but finds no live session and returns an empty text, so tag
  // 12, "Price" before, now gives the caller's default.
  EXPECT_EQ(TMGGlobalProcs::TranslateLang(12, "Def"), "Def");
  EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtConfirmation, 2, false, "Sure?"), mrNo);
  GridUserList().Clear();
  // The loader is still set too, but without a live session it adds nobody.
  EXPECT_EQ(GridUserList().Count(), 0);
}

TEST(GridSessionDates, StartsAndEndsInTheSessionsCalendar) {
  DateOptions o;
  o.AccFileStartDate = TDateTime::FromDate(2024, 1, 1);
  TDateTime d = TDateTime::FromDate(2024, 5, 20);
  // The operation is printed with a failed check, to tell which case of the loop it was.
  struct Case {
    TDateOperation op;
    TDateTime expected;
  };
  // May lies in the second quarter, so the quarter's edges are 1 April and 30 June.
  for (const Case& c :
       {Case{doStartMonth, TDateTime::FromDate(2024, 5, 1)}, Case{doEndMonth, TDateTime::FromDate(2024, 5, 31)},
        Case{doStartQuarter, TDateTime::FromDate(2024, 4, 1)}, Case{doEndQuarter, TDateTime::FromDate(2024, 6, 30)},
        Case{doEndYear, TDateTime::FromDate(2024, 12, 31)}, Case{doFinancialStart, o.AccFileStartDate}})
    EXPECT_EQ(GridDateOperation(o, d, c.op), c.expected) << c.op;
  o.UseHijriDate = true;  // 20 May 2024 is 12 Dhu al-Qadah 1445, a month from 9 May to 6 June
  EXPECT_EQ(GridDateOperation(o, d, doStartMonth), TDateTime::FromDate(2024, 5, 9));
  // This Hijri month has 29 days, 23 in May and 6 in June, so a fixed length of 30 would miss the
  // end by a day.
  EXPECT_EQ(GridDateOperation(o, d, doEndMonth), TDateTime::FromDate(2024, 6, 6));
}

}  // namespace
}  // namespace quenda
