/*
 * Holds the option list of options_list.def against the three places that must agree with it: the
 * columns of the acc_getoptions row, the keys of the JSON form and the typed fields that
 * LoadCompanyOptions fills. Most tests store options as text with Company, load them and read the
 * fields, because a saved option reaches its field only through a load. SetUp clears options and
 * shortcuts, so a value that a test did not store is a default.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/options_columns_p.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"

namespace quenda {
namespace {

class OptionCatalogueTest : public test::SessionDbTest {
 protected:
  void SetUp() override {
    session_ = NewSuiteSession();
    session_->Connection().execute_script("delete from a_options; delete from shortcuts");
  }
  TBC_Options& options() { return session_->Options(); }
  void Company(const std::string& key, const std::string& value) { options().SaveOption(key, value); }
  std::unique_ptr<Tu_session> session_;
};

// Comparing whole sets catches both directions: a field without its column or key, and a column or
// key without its field.
TEST_F(OptionCatalogueTest, EveryFieldHasItsColumnAndItsJsonKey) {
  // The columns the fields read are the columns of the row.
  std::set<std::string> row, read;
  auto q = session_->Connection().CreateQuery();
  q->SQL().Add("call acc_getoptions(0)");
  q->Open();
  for (int i = 0; i < q->FieldCount(); ++i) row.insert(q->Fields(i).FieldName());
  for (const OptionColumn& c : CompanyOptionColumns()) read.insert(std::string(c.column));
  EXPECT_EQ(read, row);

  // Every field of the list has its JSON key, passwords excepted.
  std::set<std::string> keys, res_keys, expected{"tbmatarr_", "MenusShortCuts", "PaymentsShortCusts",
                                                 "Cur_BranchSonsArr", "ResOptions"};
  std::set<std::string> expected_res, secrets;
  // Names marked Secret go to a set of their own, so a password that turned up in the JSON would
  // be an unexpected key and fail the comparison.
  auto add = [&](const char* name, OptionConversion c) {
    (c == OptionConversion::Secret ? secrets : expected).insert(name);
  };
// The macros have to be defined before the list is included; the include then expands into one add
// or insert per entry, so new fields are checked without a change here.
#define QUENDA_OPTION(type, name, column, conversion) add(#name, OptionConversion::conversion);
#define QUENDA_FIELD(type, name, initial, conversion) add(#name, OptionConversion::conversion);
#define QUENDA_RES_OPTION(type, name, column, conversion) expected_res.insert(#name);
#include "session/base/options_list.def"
  const boost::json::object o = options().AsJson();
  for (const auto& kv : o) keys.insert(std::string(kv.key()));
  for (const auto& kv : o.at("ResOptions").as_object()) res_keys.insert(std::string(kv.key()));
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(res_keys, expected_res);
  // The passwords are written out by hand, so a field that loses its Secret conversion in the list
  // is noticed here.
  EXPECT_EQ(secrets, (std::set<std::string>{"MTb_Pwd", "DriverGpsPWD", "MailPass", "Pocket_GpsPwd"}));
}

TEST_F(OptionCatalogueTest, SpecialColumns) {
  // Only "1" switches an ordinary flag on, so "true" reads as false.
  Company("ThereDataCollector", "true");
  Company("DEF_HASManf", "0");
  // One column feeds two fields: 2 leaves AskForCostReCalc off and turns AddReCalcCostToSchedule
  // on.
  Company("askForcostrecalc", "2");
  Company("ProfitPercentage", "12.345");
  Company("ShareLocationMSG", "  here ");
  Company("NormalBill", "4");
  Company("FromAdv_Time", "08:30");
  Company("VatTaxPer", "15.5");
  Company("Res_CellWidth", "120");
  Company("TouchShowMName", "1");  // a column whose field is named differently
  options().LoadCompanyOptions(false);

  TBC_Options& o = options();
  EXPECT_FALSE(o.ThereDataCollector);
  // This flag is inverted: a stored 0 gives true, and a stored 1 gives false further down.
  EXPECT_TRUE(o.DEF_HASManf);
  EXPECT_FALSE(o.AskForCostReCalc);
  EXPECT_TRUE(o.AddReCalcCostToSchedule);
  // The percentage is rounded to two decimals, 12.345 to 12.35.
  EXPECT_DOUBLE_EQ(o.ProfitPercentage, 12.35);
  EXPECT_EQ(o.ShareLocationMSG, "here");
  EXPECT_EQ(o.ResOptions.NormalBill, 4);
  // A time of day is a fraction of a day: 08:30 is 8.5 of 24 hours.
  EXPECT_EQ(o.ResOptions.FromAdv_Time, TDateTime(8.5 / 24));
  EXPECT_DOUBLE_EQ(o.VatTaxPer, 15.5);
  EXPECT_EQ(o.Res_CellWidth, 120);
  EXPECT_TRUE(o.TouchShowMatName);
  // Nothing was stored for this field or the next two, so they show defaults other than false and
  // empty text.
  EXPECT_TRUE(o.UseMatCosePrForVal);
  EXPECT_TRUE(o.EnableTranactionLog);
  EXPECT_EQ(o.Res_ItemsFont, "\"Tahoma\", 8, [], [clBlack]");

  Company("DEF_HASManf", "1");
  options().LoadCompanyOptions(false);
  EXPECT_FALSE(o.DEF_HASManf);
}

TEST_F(OptionCatalogueTest, ItemListAndOptionsOfTheRowSteps) {
  // Five parts give two items: 15xy and 22zz yield their leading numbers, while 0ab, q and the
  // bare 7 yield none.
  Company("tbmat", "15xy,0ab,22zz,q,7");
  Company("Hotel_roomacc", "31");
  options().LoadCompanyOptions(false);
  ASSERT_EQ(options().tbmatarr_.size(), 2u);
  EXPECT_EQ(options().tbmatarr_[0].m_id, 15);
  EXPECT_EQ(options().tbmatarr_[1].m_id, 22);
  EXPECT_EQ(options().HOtelLaterRoomAcc, 31);
}

TEST_F(OptionCatalogueTest, PasswordOptionsAreStoredSealed) {
  TBC_Options& o = options();
  // The saver stores the text as it gets it, so the password is sealed before the call.
  Company("MailPass", o.ProtectOptionSecret("mail-pw"));
  Company("DriverGPSPWD", "clear-pw");
  Company("DriverGPSUser", "driver");
  options().LoadCompanyOptions(false);
  EXPECT_EQ(o.MailPass, "mail-pw");
  EXPECT_EQ(o.DriverGpsPWD, "clear-pw");  // stored in clear: taken unchanged
  EXPECT_TRUE(o.HaveDriverGPSSubscription());
  EXPECT_TRUE(o.HaveMapSubscription());
  // GetOption answers the stored text, which shows that only the loaded field has the password in
  // clear.
  EXPECT_EQ(options().GetOption("MailPass", "").find("mail-pw"), std::string::npos);
}

TEST_F(OptionCatalogueTest, MenuShortcutsOfTheLoggedInUser) {
  // The user id must be set before the load, which picks the shortcuts by it; the row of user 4
  // stays out.
  session_->user().UserID = 3;
  session_->Connection().execute_script(
      "insert into shortcuts (shortcut_user, ShortCut_Text, ShortCut_type, ShortCut_ParamStr, ShortCut_Param1,"
      " ShortCut_Param2, ShortCut_Descrip) values (3, 'Ctrl+B', 2, 'mnuBills', 9, 1.5, 'bills'),"
      " (4, 'F9', 0, 'other', 0, 0, '')");
  options().LoadCompanyOptions(false);
  ASSERT_EQ(options().MenusShortCuts.size(), 1u);
  const TMenusShortCuts& s = options().MenusShortCuts[0];
  EXPECT_EQ(s.ShortCut, TextToShortCut("Ctrl+B"));
  EXPECT_EQ(s.ShortCutText, "Ctrl+B");
  EXPECT_EQ(s.MenuName, "mnuBills");
  EXPECT_EQ(s.ShortCutType, 2);
  EXPECT_EQ(s.Param1, 9);
  EXPECT_DOUBLE_EQ(s.Param2, 1.5);
  EXPECT_EQ(s.Descrip, "bills");
}

TEST_F(OptionCatalogueTest, DerivedValuesAskTheDatabase) {
  Tconnection& c = session_->Connection();
  c.execute_script(
      "delete from client_address; insert into client_address (ca_id, ca_type) values (1, 3);"
      "delete from tb_close");
  TDC_Options::LoadHooks hooks;
  hooks.BillTypeUsesContinuousInventory = [](Tu_session&) { return true; };
  TDC_Options::Hooks() = hooks;
  Company("matchCostwithconinv", "1");
  options().LoadCompanyOptions(false);
  // The hook is needed only during the load and is taken away at once, so it cannot act in another
  // test.
  TDC_Options::Hooks() = {};
  // The single address row, of type 3, sets the street flag but not the city flag; one of them is
  // enough for HaveClientAddress.
  EXPECT_TRUE(options().HaveClientStreet);
  EXPECT_FALSE(options().HaveClientCity);
  EXPECT_TRUE(options().HaveClientAddress);
  // Here the stored option is on and the hook also answers true for continuous inventory.
  EXPECT_TRUE(options().UseContinousInvCost);
  EXPECT_EQ(options().CloseCashBillId, 0);
  EXPECT_FALSE(options().IsThereDelivary);  // no such table yet: none
}

}  // namespace
}  // namespace quenda
