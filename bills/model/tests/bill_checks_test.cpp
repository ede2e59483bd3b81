// The checks of a bill before saving (prices, stock, serials, client credit, lines, destination
// branches), the spread of gift costs, and the client-points plug-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bills/model/bill_client.h"
#include "bills/model/gift_classes.h"
#include "bills/model/line_errors.h"
#include "bills/model/tests/bill_fixture.h"
#include "admin/extensions/extension_settings.h"
#include "admin/extensions/plugin.h"
#include "admin/extensions/register.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"

namespace quenda::test {
namespace {

// Runs the checks of a bill on bills built in memory, each test shaping its own bill type and
// switching on the session options its check depends on. A check is called twice over in some
// tests: with exceptions on, where ErrCodeOf gives the raised code or 0, and with them off, where
// the check answers with a bool.
class BillChecksTest : public BillDbTest {
 protected:
  // Switches off what the tests switched on. This has to come before the base teardown, which
  // releases the session that the options are reached through.
  void TearDown() override {
    TBC_Options& o = session->Options();
    o.User_HaveSellLimit = o.UniqSn = o.AuditClientMax = o.PreventCommaForQty = o.EffectGiftFroMAtClass = false;
    o.User_HaveSellLimitIndex = 0;
    o.MaxposDiscount = 0;
    o.User_LimitMargin = 0;
    BillDbTest::TearDown();
  }
};

TEST_F(BillChecksTest, SellLimitAndMargin) {
  const int type = MakeType();
  session->Options().User_HaveSellLimit = true;
  session->Options().User_HaveSellLimitIndex = 1;  // item 1 sells at 10
  struct Case {
    double margin, price;
    int code;
  } cases[] = {{0, 9.99, 1342}, {0, 10, 0}, {10, 10.99, 1342}, {10, 11, 0}};
  for (const Case& c : cases) {
    session->Options().User_LimitMargin = c.margin;
    auto b = NewBill(type);
    TDc_bill_detail& line = AddLine(*b, 1, 1, c.price);
    EXPECT_EQ(ErrCodeOf([&] { b->CheckMatPriceAmt(nullptr); }), c.code) << c.margin << " " << c.price;
    // With exceptions off the refusal is recorded against the line in the list's errors, under
    // 1354 and not the 1342 raised above.
    b->SetEnavelExceptions(false);
    EXPECT_EQ(b->CheckMatPriceAmt(&line), c.code == 0) << c.price;  // one line: only the answer
    EXPECT_EQ(b->bill_detailsList().ErrorList().CheckIfErrorExist(1354, &line), c.code != 0);
  }
}

TEST_F(BillChecksTest, ASerialNumberBoughtTwiceIsRefused) {
  // MakeType gives an outgoing type unless told otherwise; 1 makes it incoming, which the trimming
  // below depends on.
  const int purchase = MakeType([](TDC_bill_type& t) { t.BType_iO = 1; });
  session->Options().UniqSn = true;
  auto serial_line = [&](TDc_bill& b, const std::string& sn) -> TDc_bill_detail& {
    TDc_bill_detail& l = AddLine(b, 4, 1, 80);
    // AddLine fills in only item, class, unit, amount and price, so the serial flags are set by
    // hand.
    l.material_hassn = l.material_sn_forceonin = true;
    l.Setm_sn(sn);
    return l;
  };
  auto b = NewBill(purchase);
  serial_line(*b, "S1");
  TDc_bill_detail& second = serial_line(*b, " S1 ");  // trimmed on a purchase
  EXPECT_EQ(second.m_sn(), "S1");
  // Caught here and not through ErrCodeOf because the message must also name the serial.
  try {
    b->CheckNegativeMatAmt(false, true, nullptr, false, false);
    ADD_FAILURE() << "the serial passed twice";
  } catch (const EBillCheckException& e) {
    EXPECT_EQ(e.ErrCode(), 1344);
    EXPECT_NE(e.Message().find("S1"), std::string::npos);
  }
  // S1 may be used again here: the first bill was never saved, and within this bill the two
  // serials differ.
  auto other = NewBill(purchase);
  serial_line(*other, "S1");
  serial_line(*other, "S2");
  EXPECT_TRUE(other->CheckNegativeMatAmt(false, true, nullptr, false, false));
}

TEST_F(BillChecksTest, CreditLimitOfTheClient) {
  const int type = MakeType();
  Exec("update client set Client_MaxVal=1000 where Client_ID=1");
  TBC_Bond v(*session, true);  // a posted voucher putting 900 on the client's account
  v.Bn_Date = TDateTime::FromDate(2024, 1, 10);
  // The two moves cancel out, 900 and -900, so the voucher balances.
  v.Acc_moneymovesList->Add(12, 900, 0, "", 0, v.Cur_Id, v.Cur_Equal, 1, "N", 0, v.Bn_Date, "", 0, 0, 0, true, 0, 0);
  v.Acc_moneymovesList->Add(11, -900, 0, "", 0, v.Cur_Id, v.Cur_Equal, 0, "N", 0, v.Bn_Date, "", 0, 0, 0, true, 0, 0);
  ASSERT_TRUE(v.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Posted, true));
  session->Options().AuditClientMax = true;
  for (const bool cash : {false, true}) {
    auto b = NewBill(type);
    b->SetClient(1, 0, false, false);
    b->Setpay_type(cash);
    // 900 already owed plus 200 makes 1100, over the limit of 1000. The credit bill is refused
    // with 1323, while the same bill paid in cash passes.
    AddLine(*b, 1, 20, 10);  // 200
    EXPECT_EQ(ErrCodeOf([&] { b->CheckClient(true); }), cash ? 0 : 1323) << cash;
  }
  // The suite's tests share one database, so the voucher and the limit are both taken back.
  EXPECT_TRUE(v.DeleteBondRecord(false, true, false, "getnewuuid"));
  Exec("update client set Client_MaxVal=0 where Client_ID=1");
}

TEST_F(BillChecksTest, LinesBeforeSaving) {
  const int type = MakeType([](TDC_bill_type& t) { t.BType_Has_Store = false; });
  session->Options().PreventCommaForQty = true;
  auto b = NewBill(type);
  AddLine(*b, 1, 1.5, 10);
  EXPECT_EQ(ErrCodeOf([&] { b->CheckItems(); }), 1373);

  // A typed name without an item is removed; the line after it is still checked.
  auto c = NewBill(type);
  std::unique_ptr<TDc_bill_detail> typed(c->bill_detailsList().CreateBillDetail());
  typed->Material_AName = "typed only";
  c->bill_detailsList().Add(typed.release(), false, nullptr);
  AddLine(*c, 1, 0, 10);
  // 1347 comes from the line with quantity 0. The count of 1 shows that the typed line was removed
  // even though the check then raised.
  EXPECT_EQ(ErrCodeOf([&] { c->CheckItems(); }), 1347);
  EXPECT_EQ(c->bill_detailsList().Count(), 1);

  // Without exceptions a discount above the point-of-sale maximum still fails the check, while a
  // fractional quantity only warns.
  session->Options().MaxposDiscount = 5;
  // A discount equal to the maximum passes. The quantity is 1.5 in both rounds, so the pass at 5
  // also proves that the fraction alone does not fail the check.
  for (const double discount : {5.0, 10.0}) {
    auto d = NewBill(type);
    AddLine(*d, 1, 1.5, 10).Setbd_dicountper(discount);
    d->SetEnavelExceptions(false);
    EXPECT_EQ(d->CheckItems(), discount <= 5) << discount;
  }
}

TEST_F(BillChecksTest, DestinationBranchesOfABranchExchange) {
  const int exchange = MakeType([](TDC_bill_type& t) { t.BType_brxchange = true; });
  const int receiving = MakeType([&](TDC_bill_type& t) {
    t.BType_iO = 1;
    // The receiving type refers to the exchange type by its id in double quotes; id 7 would be
    // stored as "7" with the quotes.
    t.btype_refbills = "\"" + std::to_string(exchange) + "\"";
  });
  const std::string bills = "'\"" + std::to_string(receiving) + "\"'";
  Exec("insert into comp_branchs (br_id, br_name, br_fatherid, br_bills, br_uuid) values (2,'two',0,'',uuid()),"
       "(3,'three',0," + bills + ",uuid()),(4,'four',0,'',uuid()),(5,'five',0," + bills + ",uuid())");
  session->Branch()->br_count = 4;
  auto b = NewBill(exchange);
  EXPECT_TRUE(b->CheckToBranshVisible(false, 2));
  // Branches 3 and 5 list the receiving type. Branch 2 lists nothing but is added at the end
  // because the call names it; branch 4 is left out.
  EXPECT_EQ(b->ToBranchSpecialBrList(), "3,5,2");
  EXPECT_TRUE(b->ShowToBranch());
  // The rows are still in the table, but a branch count of 0 is enough to hide the choice and
  // empty the list.
  session->Branch()->br_count = 0;
  EXPECT_FALSE(b->CheckToBranshVisible(false, 2));
  EXPECT_EQ(b->ToBranchSpecialBrList(), "");
  EXPECT_FALSE(b->ShowToBranch());
  Exec("delete from comp_branchs where br_id in (2,3,4,5)");
}

TEST_F(BillChecksTest, TheCostOfAGiftIsSpreadOverItsClass) {
  const int type = MakeType();
  auto b = NewBill(type);
  TDc_bill_detail& sold = AddLine(*b, 1, 10, 10);
  // Nothing is paid for on this line; its 2 units come from the gift quantity set next. AddLine
  // puts both lines in class 1, so they share costs.
  TDc_bill_detail& gift = AddLine(*b, 2, 0, 5);
  gift.DoSetMat_Gift(2);
  sold.Setcostprice(5);
  gift.Setcostprice(0);
  b->GiftClassList().DistributionGiftCost();
  EXPECT_DOUBLE_EQ(sold.costprice(), 5);  // the option is off: nothing changes
  session->Options().EffectGiftFroMAtClass = true;
  b->GiftClassList().DistributionGiftCost();
  // 10 sold units at cost 5 make 50, spread over 10 sold and 2 free units: about 4.1667 each, on
  // both lines.
  EXPECT_NEAR(sold.costprice(), 50.0 / 12, 1e-4);
  EXPECT_NEAR(gift.costprice(), 50.0 / 12, 1e-4);
}

// The client-points plug-in, loaded from the plug-in folder of the tests.
class BillPointsPluginTest : public BillDbTest {
 protected:
  static void SetUpTestSuite() {
    BillDbTest::SetUpTestSuite();
    RegisterExtensionSessionParts();
  }
  void SetUp() override {
    BillDbTest::SetUp();
    ExtensionSettings().PluginDir = QUENDA_BILL_TEST_PLUGIN_DIR;
    log_ = std::string(::testing::TempDir()) + "/bill_points_calls.log";
    // An old log would otherwise show up in Calls() as calls of this test.
    std::remove(log_.c_str());
    setenv("QUENDA_TEST_PLUGIN_LOG", log_.c_str(), 1);
    Exec("delete from acc_plugin");
    TDC_Plugin::InsertPluginToDatabase(db(), "BillPoints.dll", "", "", 58);
    session->Plugins()->GetPlugins();
    // A fatal failure here keeps the test body from running without the plug-in.
    ASSERT_TRUE(session->Plugins()->HavePointsDll());
  }
  void TearDown() override {
    unsetenv("QUENDA_TEST_PLUGIN_LOG");
    Exec("delete from acc_plugin");
    BillDbTest::TearDown();
  }
  // Reads the whole log again on each call. A log that does not exist yet gives an empty string,
  // which is how a test sees that nothing was asked.
  std::string Calls() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string log_;
};

TEST_F(BillPointsPluginTest, TheClientIsFoundByThePlugin) {
  auto b = NewBill(MakeType());
  b->DllClientPointsSetClient("   ");
  EXPECT_EQ(Calls(), "");  // spaces only: nothing is asked
  b->DllClientPointsSetClient("  C-7 ");
  const std::string calls = Calls();
  EXPECT_NE(calls.find("findorcreateclient"), std::string::npos) << calls;
  // The card number arrives without its outer blanks, in JSON whose quotes are escaped in the log.
  EXPECT_NE(calls.find("{\\\"client\\\":\\\"C-7\\\"}"), std::string::npos) << calls;
  EXPECT_EQ(b->DllPointsClient(), "Sara ");
  EXPECT_EQ(b->DllPointsClientPhoneNo(), "555");
  EXPECT_EQ(b->DllPointsPointCardNo(), "C-7");
  EXPECT_DOUBLE_EQ(b->ClientPoints(), 120);  // the plug-in's, whatever the calculation set
  EXPECT_DOUBLE_EQ(b->ClientOrginalPointsVal(), 30);
  EXPECT_FALSE(b->UseClientPoints());
}

TEST_F(BillPointsPluginTest, ThePluginMayRefuseToEditABill) {
  auto b = NewBill(MakeType());
  b->bill_uuid = "locked";
  // The refusal comes as code 1, the code DoErrorMsg raises on a bill without an error callback.
  // The same bill can be edited once its uuid is accepted.
  EXPECT_EQ(ErrCodeOf([&] { b->SetEditMode(true); }), 1);
  b->bill_uuid = "open";
  EXPECT_EQ(ErrCodeOf([&] { b->SetEditMode(true); }), 0);
}

}  // namespace
}  // namespace quenda::test
