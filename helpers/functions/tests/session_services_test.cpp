// The general helper's services to hosts: exception reports, folders of stored files, the
// point-of-sale cash account and the version.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/exception_log.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/session_binding.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

// Checks what the general helper does for the program that hosts a session: reporting exceptions,
// building file paths, choosing the cash account, rounding and limiting classes by branch. The
// fixture collects both outlets of a report, messages shown to the host in shown_ and log entries
// in logged_, so a test can compare them. NewSession connects the first outlet and SetUp the
// second. The database is shared by the suite, while sessions are made inside each test, after any
// registration or settings file that they depend on.
class SessionServices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new std::string(test::CompanySchemaDatabase("session_services")); }
  static void TearDownTestSuite() { delete db_; }
  void SetUp() override {
    SetExceptionLogSink([this](const TExceptionLogEntry& e) { logged_.push_back(e.Text); });
  }
  // The sink is set for the whole process and holds a pointer to this fixture, so it has to be
  // cleared before the fixture is destroyed.
  void TearDown() override { SetExceptionLogSink({}); }

  std::unique_ptr<Tu_session> NewSession(int host) {
    SessionSettings s;
    s.server = test::ServerSettings();
    s.company_database = s.master_database = *db_;
    s.settings_folder = test::TestSettingsFolder();
    s.HostProgramId = host;
    auto session = std::make_unique<Tu_session>(s);
    // With a message handler the session shows texts through it. Sessions from test::NewSession
    // have none, and there showing a message raises instead.
    session->SetClassExternalEvents([this](const std::string& m) { shown_.push_back(m); }, {}, {}, {}, {}, {}, {});
    return session;
  }

  static std::string* db_;
  std::vector<std::string> shown_, logged_;
};
std::string* SessionServices::db_ = nullptr;

TEST_F(SessionServices, ExceptionsShownToTheirHostsAndLoggedWhenSerious) {
  struct Case {
    bool show, test_mode;
    int host, type;
    bool critical, shown, logged;
  } cases[] = {
      {false, false, 0, 0, false, false, false},  // nobody asked
      {true, false, 0, 0, false, true, false},
      {false, true, 2, 1, false, true, false},
      {true, false, 1, 0, false, false, false},  // host 1 never shows
      {true, false, 3, 2, false, false, false},  // type 2 is not shown
      {false, false, 0, 3, false, false, true},  // type 3 is logged
      {true, false, 0, 0, true, true, true},     // critical: shown and logged
  };
  for (const Case& c : cases) {
    // A new session for each case keeps its flags and host number from carrying over. The two
    // lists belong to the fixture and are cleared by hand.
    auto session = NewSession(c.host);
    session->ShowExceptions = c.show;
    session->TestMode = c.test_mode;
    shown_.clear();
    logged_.clear();
    TBc_Functions(*session).AddException("lost connection", c.type, c.critical);
    // The shown text has a heading line in front, while the log gets the bare message.
    EXPECT_EQ(shown_, c.shown ? std::vector<std::string>{"Exception:\nlost connection"} : std::vector<std::string>{})
        << c.host << "/" << c.type;
    EXPECT_EQ(logged_, c.logged ? std::vector<std::string>{"lost connection"} : std::vector<std::string>{})
        << c.host << "/" << c.type;
  }
}

TEST_F(SessionServices, SettingsFileAsksToLogEveryException) {
  const std::string ini = test::TestSettingsFolder() + "config.ini";
  TIni_option::SaveVal("Account", "AddExcepToLog", "addexptolog", ini);
  auto session = NewSession(0);
  // The setting has to be written before the session is created and can be cleared straight after,
  // because the session keeps what it read. Left in place, it would make later sessions log
  // exceptions that other tests expect not to be logged.
  TIni_option::SaveVal("Account", "AddExcepToLog", "", ini);
  // Type 0 and not critical: nothing but the setting can cause this entry.
  TBc_Functions(*session).AddException("slow query", 0, false);
  EXPECT_EQ(logged_, std::vector<std::string>{"slow query"});
}

TEST_F(SessionServices, HeadlessSessionStillLogsBeforeItsErrorMsgRaises) {
  auto session = test::NewSession(*db_, *db_);
  session->ShowExceptions = true;
  EXPECT_ANY_THROW(TBc_Functions(*session).AddException("disk full", 0, true));
  // Showing the message raised, so the entry can be here only if logging comes first. With the
  // order reversed, a critical error in a headless session would leave no trace.
  EXPECT_EQ(logged_, std::vector<std::string>{"disk full"});
}

TEST_F(SessionServices, DatabaseErrorsOfTheConnectionsAreReportedAndStillReachTheCaller) {
  // The registration links database errors to the exception report and comes before the session
  // that is to use it is created.
  RegisterFunctionsSessionPart();
  auto session = NewSession(0);
  session->ShowExceptions = true;
  // RunCommand reports failure by returning false and RunSelect by raising, yet both must reach
  // the host, from the company connection as well as from the master one.
  EXPECT_FALSE(session->Connection().RunCommand("select * from no_such_table_1"));
  EXPECT_THROW(session->MConnection().RunSelect("select * from no_such_table_2"), EDatabaseError);
  // ASSERT stops the test here, since the next lines would otherwise index past the end of shown_.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[0].find("no_such_table_1"), std::string::npos);
  EXPECT_NE(shown_[1].find("no_such_table_2"), std::string::npos);

  // A host that runs into another database error while it shows the first is not asked again.
  Tu_session& s = *session;
  s.SetClassExternalEvents(
      [&](const std::string& m) {
        shown_.push_back(m);
        // This error arises while the first is still being shown. If it were reported too, the
        // handler would call itself without end.
        s.Connection().RunCommand("select * from no_such_table_3");
      },
      {}, {}, {}, {}, {}, {});
  shown_.clear();
  EXPECT_FALSE(s.Connection().RunCommand("select * from no_such_table_4"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].find("no_such_table_4"), std::string::npos);

  // A headless session's report raises; the caller still gets the database error.
  auto headless = test::NewSession(*db_, *db_);
  headless->ShowExceptions = true;
  // The type matters: the exception raised by showing the message must not replace the database
  // error on its way to the caller.
  EXPECT_THROW(headless->Connection().RunSelect("select * from no_such_table_5"), EDatabaseError);
}

TEST_F(SessionServices, StoredFileNamesStayInsideTheirFolder) {
  auto session = NewSession(0);
  // One folder ends in a slash and the other does not; both must give exactly one slash before the
  // file name. An empty name gives the folder itself.
  session->Options().AttachmentsFolder = "/srv/att/";
  session->Options().MPIcPath = "/srv/pics";
  TBc_Functions f(*session);
  EXPECT_EQ(f.GetAttachamentFolder("0b1c.pdf"), "/srv/att/0b1c.pdf");
  EXPECT_EQ(f.GetAttachamentFolder(""), "/srv/att/");
  EXPECT_EQ(f.GetPicturesFolder("org_12.jpg"), "/srv/pics/org_12.jpg");
  // Two dots within a name are allowed; only a path part that is ".." as a whole leads out of the
  // folder.
  EXPECT_EQ(f.GetPicturesFolder("2026/a..b.jpg"), "/srv/pics/2026/a..b.jpg");
  // Both kinds of slash count as separators on any platform. A path from the root, a network share
  // and a drive prefix are refused as well, since none of them is relative to the folder.
  for (const char* bad : {"../etc/passwd", "a/../../x", "..\\x", "a\\..", "/etc/passwd", "\\\\host\\share", "C:x"})
    EXPECT_THROW(f.GetPicturesFolder(bad), std::invalid_argument) << bad;
}

TEST_F(SessionServices, CashAccountOfThePointOfSaleSettingsAndTheVersion) {
  auto session = NewSession(0);
  TBc_Functions f(*session);
  TBC_Options& o = session->Options();
  o.Cur_PosCash = 44;
  o.Cur_Use_PosProperty = "0";
  EXPECT_EQ(f.GetspecialCashID(9), 9);
  o.Cur_Use_PosProperty = "1";
  EXPECT_EQ(f.GetspecialCashID(9), 44);
  // An account of 0 means that none is set, so the caller's own account 9 is used even with the
  // point-of-sale settings on.
  o.Cur_PosCash = 0;
  EXPECT_EQ(f.GetspecialCashID(9), 9);
  o.Quendaversion = "3.1.0.7";
  EXPECT_EQ(f.DisplayVersion(), "3.1.0.7");
}

// Rounding reads the session's options at each call: a change holds at once.
TEST_F(SessionServices, RoundingFollowsTheSessionOptionsAsTheyAreNow) {
  auto session = NewSession(0);
  TBc_Functions f(*session);
  TBC_Options& o = session->Options();
  o.roundafet_comma = true;
  o.COUNT_AFTER_COMMA_PRICE = 2;
  EXPECT_DOUBLE_EQ(f.RoundVal(2.345, ftNormal), 2.35);
  EXPECT_EQ(f.GetRoundPRiceExtraDigits(), "11");
  o.COUNT_AFTER_COMMA_PRICE = 6;
  // With six digits the seventh, 4, is dropped: 2.3456784 becomes 2.345678. f is the same object
  // as before, so it cannot have kept the two digits.
  EXPECT_DOUBLE_EQ(f.RoundVal(2.3456784, ftNormal), 2.345678);
  EXPECT_EQ(f.GetRoundPriceDigits(), 6);
  EXPECT_EQ(f.GetRoundPRiceExtraDigits(), "12");
  o.COUNT_AFTER_COMMA_COUNT = 1;
  EXPECT_EQ(f.GetRoundCountDigits(), 1);
}

TEST_F(SessionServices, ClassConditionsFollowTheSessionBranch) {
  RegisterBranchSessionPart();
  // MySQL normally replaces a 0 in an auto-increment column with the next number. The mode keeps
  // the main branch at id 0, which branch 3 names as its father, and holds only for this
  // connection, so it is set together with the insert.
  test::RawSql(*db_).Exec(
      "set session sql_mode=concat(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO');"
      "delete from comp_branchs; insert into comp_branchs (br_id, br_fatherid, br_name, br_Class) values"
      " (0,-1,'main',''), (3,0,'east','\"21\"')");
  auto session = NewSession(0);
  ASSERT_TRUE(session->Branch()->SetBranshInfo(3));
  // The class list is stored with quotes, as "21", and has to come out as a bare number in the
  // condition.
  EXPECT_NE(TBc_Functions(*session).AddGeneralClassCondtions(nullptr, "material_class.Material_Class_ID", false)
                .find("material_class.Material_Class_ID in (21)"),
            std::string::npos);
}

}  // namespace
}  // namespace quenda
