// Default item prices and discounts of a bill, and its extra accounts.
#include <gtest/gtest.h>

#include "bills/model/bill_client.h"
#include "bills/model/other_accounts.h"
#include "bills/model/tests/bill_fixture.h"

namespace quenda::test {
namespace {

// Fixture for prices and discounts. Most tests call the static price functions of TDc_bill with
// plain arguments; the later ones build a bill and check that its lines arrive at the same figures
// through SetDefaultPrice, SetDefaultDiscount and SetClient.
class BillPricesTest : public BillDbTest {
 protected:
  // Builds the arguments of a sell price in currency 1 at rate 1. The unit gets the item's number,
  // so this fits only items whose unit carries the same id.
  TDc_bill::TItemPriceArgs Sell(int item) {
    TDc_bill::TItemPriceArgs a;
    a.Prtype = 1;
    a.MatId = item;
    a.unitId = item;
    a.Curid = 1;
    a.CurEqual = 1;
    return a;
  }
};

TEST_F(BillPricesTest, UnitPricesComeConvertedIntoTheBillCurrency) {
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, Sell(3)), 30);
  TDc_bill::TItemPriceArgs buy = Sell(1);
  // Price kind 0 asks for the buying price, kind 1 from Sell() for the selling price.
  buy.Prtype = 0;
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, buy), 8);
  // Without privilege 436 the sell price is hidden.
  session->user().UserID = 5;
  // 600 zeros deny whatever privilege is looked up, and the string is long enough to reach
  // position 436.
  session->user().Permision = std::string(600, '0');
  TDc_bill::TItemPriceArgs checked = Sell(3);
  checked.ACheckPricePrivilage = true;
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, checked), 0);
}

TEST_F(BillPricesTest, VatInclusivePricesOfExemptBillsLoseTheirVat) {
  TDc_bill::TItemPriceArgs a = Sell(1);
  a.matCurid = 1;
  a.MatCurEqual = 1;
  // The arguments carry the item's price themselves, in the bill's currency, so no conversion
  // blurs the VAT arithmetic.
  a.MSellPr = 115;
  a.UseVatPercent = true;
  a.VatPer = 15;
  a.UserTTc = true;
  a.VatIndex = 1;
  // With VatIndex 1 the 15% contained in the price is taken out: 115 / 1.15 = 100. With index 0
  // below, the same price stays 115.
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, a), 100);
  a.VatIndex = 0;
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, a), 115);
}

TEST_F(BillPricesTest, ClientDiscountsByItemThenByClass) {
  // A mattype of 1 makes matid an item, 2 makes it a class. Item 3 has a row of its own and gets
  // 7; item 1 has none and gets 5 through the class row.
  Exec("insert into clientdiscount (clientid, matid, mattype, DiscountVal) values (1,1,2,5),(1,3,1,7)");
  EXPECT_DOUBLE_EQ(TDc_bill::GetClientMatDiscount(*session, 1, 1, 1), 5);
  EXPECT_DOUBLE_EQ(TDc_bill::GetClientMatDiscount(*session, 3, 1, 1), 7);
  EXPECT_DOUBLE_EQ(TDc_bill::GetClientMatDiscount(*session, 1, 0, 1), 0);
  // Starts as true so that the check below proves the call has written to it.
  bool fixed = true;
  // Item 2 has no discount row, so the 4 passed in comes back unchanged.
  EXPECT_DOUBLE_EQ(TDc_bill::GetMatDiscountforbill(*session, 2, 0, 4, 0, 0, 1, 1, 1, 1, 1, fixed, 0), 4);
  EXPECT_FALSE(fixed);
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 2, 10);
  // The last argument is false, so the lines are left alone here and the test applies the discount
  // itself with SetDefaultDiscount.
  b->SetClient(1, 0, false, false);
  l.SetDefaultDiscount(0);
  EXPECT_DOUBLE_EQ(l.bd_dicountper(), 5);
  // 5% of 2 x 10 = 20 is 1.
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 1);
}

// Another client re-discounts the lines that carry the old client's discount or none; a
// discount given by hand stays, and a stored bill keeps its discounts unless asked otherwise.
TEST_F(BillPricesTest, AnotherClientRediscountsTheLinesNotDiscountedByHand) {
  // Empties the table first, since a row left by another test could change the discount found for
  // item 1.
  Exec("delete from clientdiscount; insert into clientdiscount (clientid, matid, mattype, DiscountVal) "
       "values (1,1,1,5)");
  auto b = NewBill(MakeType());
  TDc_bill_detail& plain = AddLine(*b, 1, 2, 10);
  TDc_bill_detail& own = AddLine(*b, 1, 1, 10);
  // 7 is neither 0 nor the client's 5, which is how a discount given by hand is told apart.
  own.Setbd_dicountper(7);
  b->SetClient(1, 0, false, true);
  EXPECT_DOUBLE_EQ(plain.bd_dicountper(), 5);
  EXPECT_DOUBLE_EQ(own.bd_dicountper(), 7);
  // Without a client the discount falls back to 0, but only on the line that still carries the old
  // client's 5.
  b->SetClient(0, 0, false, true);
  EXPECT_DOUBLE_EQ(plain.bd_dicountper(), 0);
  EXPECT_DOUBLE_EQ(own.bd_dicountper(), 7);
  // A nonzero id is enough to make the bill count as stored; nothing is written to the database.
  b->bill_id = 1;
  b->SetClient(1, 0, false, true);
  EXPECT_DOUBLE_EQ(plain.bd_dicountper(), 0) << "stored bill";
  // Goes back to no client first, because setting the client the bill already has does nothing and
  // the next call would prove nothing.
  b->SetClient(0, 0, false, true);
  b->SetClientDiscountInEditMode = true;
  b->SetClient(1, 0, false, true);
  EXPECT_DOUBLE_EQ(plain.bd_dicountper(), 5) << "stored bill, re-discounted on request";
  b->bill_id = 0;
  Exec("delete from clientdiscount");
}

TEST_F(BillPricesTest, ADatedItemDiscountComesBeforeTheClientsDiscount) {
  // The period from 2000 to 2099 covers the day of the run, so the outcome does not depend on the
  // clock.
  Exec("delete from mat_discount; delete from mat_discount_det;"
       "insert into mat_discount (discount_id, discount_name, discount_start_date, discount_end_date, "
       "discount_start_time, discount_end_time, discount_posid, discount_prtype, discount_brid) values "
       "(1,'all year','2000-01-01','2099-12-31','00:00:00','00:00:00',0,-10,0);"
       "insert into mat_discount_det (discount_id, mat_id, mat_type, mat_discount_per, mat_discount_val) "
       "values (1,1,0,12,0)");
  bool fixed = true;
  // Same call as for item 2 below, with 4 as the discount passed in: the dated 12 replaces it for
  // item 1, while item 2 has no dated row and keeps 4.
  EXPECT_DOUBLE_EQ(TDc_bill::GetMatDiscountforbill(*session, 1, 0, 4, 0, 0, 1, 1, 1, 1, 1, fixed, 0), 12);
  EXPECT_FALSE(fixed);
  EXPECT_DOUBLE_EQ(TDc_bill::GetMatDiscountforbill(*session, 2, 0, 4, 0, 0, 1, 1, 1, 1, 1, fixed, 0), 4);
  Exec("delete from mat_discount; delete from mat_discount_det");
}

TEST_F(BillPricesTest, ALinesDefaultPriceFollowsTheBillsPriceKind) {
  // Kind 0 makes the bill price its lines at the buying price, 8 for item 1.
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.Pr_Type = 0; }));
  TDc_bill_detail& l = AddLine(*b, 1, 1, 0);
  l.cur_id = 0;  // the item's data is read from the database
  l.SetDefaultPrice(false);
  EXPECT_DOUBLE_EQ(l.Price(), 8);
  // The client's own price kind goes before that of the bill type, so the line moves from 8 to the
  // selling price 10. The fields are set directly, which keeps the work of SetClient out of the
  // test.
  b->Client().ClientPrType = 1;
  b->Client().clientId = 1;
  l.SetDefaultPrice(false);
  EXPECT_DOUBLE_EQ(l.Price(), 10);
}

class OtherAccountsTest : public BillDbTest {
 protected:
  void SetUp() override {
    // The base must be set up first, as NewBill and MakeType work on its session and database.
    BillDbTest::SetUp();
    bill = NewBill(MakeType());
    bill->DisAbleCalcBill();  // the entries alone, without the bill's totals taking them over
  }
  // Destroyed before the members of BillDbTest, since members of a derived class go before its
  // base.
  std::unique_ptr<TDc_bill> bill;
};

TEST_F(OtherAccountsTest, AnEntryHoldsEitherADebitOrACredit) {
  TDC_OtherAccountsList& list = bill->OtherAccountsList();
  TDC_OtherAccounts& e = list.Add(false, nullptr);
  e.SetAccId(15);
  EXPECT_EQ(e.AccName(), "freight");
  e.SetDaen(40);
  EXPECT_DOUBLE_EQ(list.DaenTotal(), 40);
  // Setting the debit clears the credit of 40, so the totals become 100 and 0 and not 100 and 40.
  e.SetMadean(100);
  EXPECT_DOUBLE_EQ(e.Daen(), 0);
  EXPECT_DOUBLE_EQ(list.MadeanTotal(), 100);
  EXPECT_DOUBLE_EQ(list.DaenTotal(), 0);
  EXPECT_DOUBLE_EQ(list.Total(), 100);
  EXPECT_EQ(list.FindOtherAcc(15, 0, 1, false, false, false), &e);
  EXPECT_EQ(list.FindOtherAcc(15, 0, 2, false, false, false), nullptr);
  // The first flag switches on the comparison of the amount: 100 finds the entry and 90 does not,
  // whereas the searches above pass 0 and ignore it.
  EXPECT_EQ(list.FindOtherAcc(15, 100, 0, true, false, false), &e);
  EXPECT_EQ(list.FindOtherAcc(15, 90, 0, true, false, false), nullptr);
  EXPECT_EQ(list.FindOtherAcc(15, 100.004, 0, true, false, false), &e);  // compared at the price decimals
}

TEST_F(OtherAccountsTest, OwnCurrencyDateAndCounterAccountRules) {
  TDC_OtherAccounts& e = bill->OtherAccountsList().Add(false, nullptr);
  e.SetAccId(15);
  e.SetCurid(1);  // the bill's own currency without a counter account is no own currency
  EXPECT_EQ(e.Curid(), 0);
  // An entry has a date of its own only together with a counter account, so this one is dropped.
  e.SetMM_Date(TDateTime::FromDate(2024, 1, 1));
  EXPECT_EQ(e.MM_Date(), TDateTime());
  e.SetRAccid(14);
  EXPECT_EQ(e.RAccName(), "addition");
  e.SetMM_Date(TDateTime::FromDate(2024, 1, 1));
  EXPECT_EQ(e.MM_Date(), TDateTime::FromDate(2024, 1, 1));
  e.SetCurid(2);
  EXPECT_EQ(e.Curid(), 2);
  EXPECT_DOUBLE_EQ(e.CurRate(), 3);
  // 10 in currency 2 at rate 3 is 30 in the bill's currency.
  e.SetMadean(10);
  EXPECT_DOUBLE_EQ(e.CurEqual(), 30);
  EXPECT_DOUBLE_EQ(e.GetSignedValue(true), 30);
  // Removing the counter account also clears the date that depended on it.
  e.SetRAccid(0);
  EXPECT_EQ(e.MM_Date(), TDateTime());
}

TEST_F(OtherAccountsTest, APercentageOfTheLines) {
  AddLine(*bill, 1, 100, 10);
  // Calculates once so that the lines' total of 100 x 10 = 1000 is known, then switches
  // calculation off again to keep the entry apart from the bill's totals.
  bill->EnableCalcBill();
  bill->CalcBill();
  bill->DisAbleCalcBill();
  TDC_OtherAccounts& e = bill->OtherAccountsList().Add(false, nullptr);
  // Neither 0 nor 150 is accepted as a percentage, so the entry stays at 0; 10 gives 100 of 1000.
  e.SetValByPercent(0, true);
  e.SetValByPercent(150, true);
  EXPECT_DOUBLE_EQ(e.Madean(), 0);
  e.SetValByPercent(10, true);
  EXPECT_DOUBLE_EQ(e.Madean(), 100);
}

TEST_F(OtherAccountsTest, ABalanceLimitRefusesWithTheEntryAsSender) {
  Exec("update acc_account set acc_maxval=50, acc_alertdirc=0 where acc_id=15");
  TDC_OtherAccounts& e = bill->OtherAccountsList().Add(false, nullptr);
  e.SetAccId(15);
  e.SetMadean(40);
  // Kept in a variable and checked at the end, after the limit on the shared account row has been
  // taken back.
  const bool within = bill->OtherAccountsList().CheckData();
  e.SetMadean(100);
  int code = 0;
  const TBillEventSource* sender = nullptr;
  try {
    bill->OtherAccountsList().CheckData();
  } catch (const EBillCheckException& x) {
    code = x.ErrCode();
    sender = x.Sender;
  }
  Exec("update acc_account set acc_maxval=0 where acc_id=15");
  EXPECT_TRUE(within);
  EXPECT_EQ(code, 1384);
  // Compares addresses: the exception has to carry this very entry, not a copy.
  EXPECT_EQ(sender, &e);
}

}  // namespace
}  // namespace quenda::test
