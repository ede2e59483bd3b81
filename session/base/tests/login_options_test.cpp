/*
 * Runs loadoption for a logged-in user and checks the fields it fills from user settings,
 * workstation settings, company options and hooks. A test first stores numbered settings through
 * User and Computer, which go to branch_user_options and to the rows of this computer, then calls
 * loadoption(false) and reads the fields; after a stored value changes it has to load again. The
 * tests share one database and the static hooks, so SetUp empties the tables and TearDown resets
 * the hooks.
 */
#include <gtest/gtest.h>

#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// User 5 logged in on this computer; each test stores the user and workstation settings it
// needs.
class LoginOptionsTest : public test::SessionDbTest {
 protected:
  void SetUp() override {
    session_ = NewSuiteSession();
    session_->user().UserID = 5;
    session_->Connection().execute_script(
        "delete from controls_options; delete from User_options; delete from branch_user_options;"
        "delete from a_options; delete from material_class; delete from tbl_pocket_options;");
  }
  // Hooks() is static and outlives the session; a hook left in place would also run in the loads
  // of later tests.
  void TearDown() override { TDC_Options::Hooks() = {}; }

  TBC_Options& options() { return session_->Options(); }
  void User(int id, const std::string& value) { options().WriteUserOption(id, value, 0, "branch_user_options"); }
  void Computer(int id, const std::string& value) { options().WriteComputerOption(nullptr, id, value); }

  std::unique_ptr<Tu_session> session_;
};

TEST_F(LoginOptionsTest, UserWithoutStoredOptionsGetsDefaults) {
  options().loadoption(false);
  TBC_Options& o = options();
  EXPECT_EQ(o.User_RestrictTransActionsHoursPeriod, 24);
  // -1 tells "nothing stored" from a stored text that is no number, which gives 0 in the next
  // test.
  EXPECT_EQ(o.User_OrderType, -1);
  EXPECT_EQ(o.User_screenSaver, 0);
  EXPECT_EQ(o.Cur_OrderType, -1);
  EXPECT_FALSE(o.WorkasDelivary());
  // Some shortcuts have a built-in key for a user without a row; SavePrint has none and stays 0.
  EXPECT_EQ(o.ShortCust_Key_Post, TextToShortCut("F7"));
  EXPECT_EQ(o.ShortCust_Key_First, TextToShortCut("Ctrl+PgDn"));
  EXPECT_EQ(o.ShortCust_Key_Next, TextToShortCut("PgUp"));
  EXPECT_EQ(o.ShortCust_Key_SavePrint, 0);
  EXPECT_TRUE(o.MenusShortCuts.empty());
  EXPECT_TRUE(o.PaymentsShortCusts.empty());
}

TEST_F(LoginOptionsTest, UserOptionsConvert) {
  User(104, "5");
  User(2015, "2.5");
  User(4092, "x");
  User(59, "Ctrl+S");
  User(57, "");  // an empty text gives no shortcut
  // This setting is read from User_options, not from the branch table that User() writes to.
  options().WriteUserOption(4030, "3", 0, "User_options");
  options().loadoption(false);
  // The stored 5 is scaled by 60000: 5 * 60000 = 300000.
  EXPECT_EQ(options().User_screenSaver, 300000);
  EXPECT_DOUBLE_EQ(options().User_LimitMargin, 2.5);
  EXPECT_EQ(options().User_OrderType, 0);
  EXPECT_EQ(options().User_FindMatSortType, 3);
  EXPECT_EQ(options().ShortCust_Key_Post, TextToShortCut("Ctrl+S"));
  EXPECT_EQ(options().ShortCust_Key_Delete, 0);
  // The margin is a plain number or nothing: other forms the user editor never writes count as 0.
  for (const char* text : {"nan", "inf", "-inf", "0x10", "1e"}) {
    User(2015, text);
    options().loadoption(false);
    EXPECT_EQ(options().User_LimitMargin, 0) << text;
  }
  User(2015, "+1.25");
  options().loadoption(false);
  EXPECT_DOUBLE_EQ(options().User_LimitMargin, 1.25);
}

TEST_F(LoginOptionsTest, WorkstationAndUserPointOfSaleSettings) {
  Computer(4065, "1");
  Computer(4066, "9");   // cash box
  Computer(4068, "12");  // cost centre
  User(98, "7");
  User(100, "4");
  const struct {
    const char* user_on;
    int cash, cost_centre;
  } cases[] = {
      {"1", 7, 12},  // the user's cash box stays; the workstation's other settings win
      {"0", 9, 12},
  };
  // The cases differ only in user setting 103. With it on, cash box 7 beats the workstation's 9;
  // with it off, 9 is taken. Cost centre 12 comes from the workstation both times.
  for (const auto& c : cases) {
    User(103, c.user_on);
    options().loadoption(false);
    SCOPED_TRACE(c.user_on);
    EXPECT_EQ(options().Cur_PosCash, c.cash);
    EXPECT_EQ(options().Cur_PosCostCenter, c.cost_centre);
    EXPECT_EQ(options().Cur_Use_PosProperty, "1");
    EXPECT_EQ(options().Cur_OrderType, 0);  // the workstation's missing order type reads as 0
  }
}

TEST_F(LoginOptionsTest, PointOfSaleClassesTakeTheirSubClasses) {
  // The classes form two trees: 1 holds 2, which holds 3, and 4 holds 5. Choosing class 1 must
  // reach the grandchild 3 and leave out 4 and 5.
  session_->Connection().execute_script(
      "insert into material_class (Material_Class_ID, Material_Class_Father) values (1,0),(2,1),(3,2),(4,0),(5,4)");
  User(103, "1");
  User(96, "1");
  options().loadoption(false);
  EXPECT_EQ(options().Cur_PosClasses, "1,2,3");

  // Setting 96 still names class 1, but it counts only while setting 103 is on.
  User(103, "0");  // user settings off, workstation settings off: no classes
  options().loadoption(false);
  EXPECT_EQ(options().Cur_PosClasses, "");
}

TEST_F(LoginOptionsTest, HooksOfHigherLibraries) {
  session_->Connection().execute_script(
      "create table if not exists test_pay_types (pt_id int, pt_shortcut varchar(20));"
      "delete from test_pay_types; insert into test_pay_types values (1,'F5'),(2,''),(3,'Ctrl+1')");
  TDC_Options::LoadHooks hooks;
  // The hook fills and opens the query it is handed; the loader then reads pt_id and pt_shortcut
  // from its rows.
  hooks.PaymentTypes = [](Tu_session&, TQuery& q) {
    q.SQL().Add("select * from test_pay_types order by pt_id");
    q.Open();
  };
  // The branch id comes from setting 4053, so the hook answers "6,8,8"; the list below keeps the
  // repeated 8.
  hooks.BranchSonList = [](Tu_session&, int id) { return std::to_string(id) + ",8,8"; };
  hooks.ApplyBranchOverrides = [](Tu_session&, TDC_Options& o) { o.SupAcc = 77; };
  TDC_Options::Hooks() = hooks;
  TBC_user& user = session_->user();
  // Privileges count from 1 and string positions from 0: 370 zeros put the "1" at index 370, which
  // is privilege 371.
  user.Permision = std::string(370, '0') + "1";  // privilege 371: account balances
  user.UserPermissions.Load_Permission(user.Permision);
  User(103, "1");
  User(4053, "6");
  TDC_Options::SavePocketOption(session_->Connection(), Variant("42"), Variant("gps-user"));
  options().loadoption(false);

  TBC_Options& o = options();
  // Three payment types give two entries, since type 2 has an empty shortcut. The assertion stops
  // the test before index 1 is used on a shorter list.
  ASSERT_EQ(o.PaymentsShortCusts.size(), 2u);
  EXPECT_EQ(o.PaymentsShortCusts[1].PtId, 3);
  EXPECT_EQ(o.PaymentsShortCusts[1].ShortCut, TextToShortCut("Ctrl+1"));
  EXPECT_EQ(o.Cur_BranchSonsArr, (std::vector<int>{6, 8, 8}));
  EXPECT_TRUE(o.Permission_ShowAccBalance);
  user.Permision[370] = '0';
  // Changing the text alone is not enough: the permissions are parsed again, and then the options
  // loaded again, before the field follows.
  user.UserPermissions.Load_Permission(user.Permision);
  options().loadoption(false);
  EXPECT_FALSE(o.Permission_ShowAccBalance);
  EXPECT_EQ(o.SupAcc, 77);
  EXPECT_EQ(o.Pocket_GpsUser, "gps-user");
  EXPECT_FALSE(o.HavePocketGPSSubscription());  // no password
}

TEST_F(LoginOptionsTest, HostApplicationTakesTheDateOptions) {
  options().SaveOption("usehijri", "1");
  options().SaveOption("DateFormat", "dd/mm/yyyy");
  // Loading the options also passes the calendar and date format on to the session's application
  // object.
  options().loadoption(false);
  const TMarluxAccApplication& app = session_->AccApp();
  EXPECT_TRUE(app.ProgramOptions.HijriDate);
  EXPECT_EQ(app.ProgramOptions.DateFormat, "dd/mm/yyyy");
}

}  // namespace
}  // namespace quenda
