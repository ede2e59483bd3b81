// The bill calculation: rounding of the total, VAT helpers, the delivery company's share, the
// bill-level discount and its spreading over the lines, VAT of the lines, maturity dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bills/model/bill_payments.h"
#include "bills/model/other_accounts.h"
#include "bills/model/payment_condition.h"
#include "bills/model/tests/bill_fixture.h"

namespace quenda::test {
namespace {

class BillCalcTest : public BillDbTest {};

TEST_F(BillCalcTest, RoundingToAStep) {
  struct Case {
    bool to_cust, to_company, nearest;
    double step, value, expected;
  };
  const Case cases[] = {
      {false, false, true, 0.25, 10.10, 10.00}, {false, false, true, 0.25, 10.20, 10.25},
      {false, false, true, 0.5, 10.25, 10.00},  {false, true, false, 0.5, 10.00, 10.00},
      {false, true, false, 0.5, 10.01, 10.50},  {true, false, false, 0.5, 10.49, 10.00},
  };
  for (const Case& c : cases) {
    double r = 0;
    TDc_bill::RoundBillVal(*session, true, c.to_cust, c.to_company, false, c.step, c.value, r, true, 0, c.nearest, 1, 1);
    EXPECT_DOUBLE_EQ(r, c.expected) << c.step << " " << c.value;
  }
  double r = 0;
  TDc_bill::RoundBillVal(*session, true, false, true, true, 0.5, 10.01, r, false, 0, false, 1, 1);
  EXPECT_DOUBLE_EQ(r, 10.01) << "credit bill, cash only";
  TDc_bill::RoundBillVal(*session, true, false, true, false, 0.5, 10.01, r, true, 20, false, 1, 1);
  EXPECT_DOUBLE_EQ(r, 10.01) << "below the smallest rounded total";
  // Another currency than the type's rounds with that currency's own step.
  Exec("update currency set cur_defroundval=5 where Cur_id=2");
  TDc_bill::RoundBillVal(*session, true, false, true, false, 0.5, 11, r, true, 0, false, 2, 1);
  EXPECT_DOUBLE_EQ(r, 15);
}

TEST_F(BillCalcTest, VatHelpers) {
  EXPECT_DOUBLE_EQ(TDc_bill::GetBillDiscount4Vat(*session, 1140, 140, true, 0, -114), -100);
  EXPECT_DOUBLE_EQ(TDc_bill::GetBillDiscount4Vat(*session, 1140, 140, true, 1, -114), -114);
  EXPECT_DOUBLE_EQ(TDc_bill::GetVatValForTTCMat(*session, true, 115, 15, 0, 1, 1), 15);
  AddTbInfoRec table;
  table.TaxPer = 10;
  table.SectionTaxPer = 15;
  EXPECT_DOUBLE_EQ(TDc_bill::CorrectDiscountVal4Tax(*session, 125, table), 100);
}

TEST_F(BillCalcTest, DeliveryCompanyShareIsCappedByItsFixedValue) {
  auto b = NewBill(MakeType());
  AddLine(*b, 1, 50, 10);
  b->DelivryRec.Bdel_DelCompId = 1;
  b->DelivryRec.Bdel_DelCompPercent = 10;
  b->DelivryRec.Bdel_DelCompFixedValue = 30;
  b->CalcBill();
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompValue, 30);
  b->DelivryRec.Bdel_DelCompFixedValue = 0;
  b->CalcBill();
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompValue, 50);
}

TEST_F(BillCalcTest, APercentDiscountFollowsTheLinesOnABriefType) {
  auto b = NewBill(MakeType([](TDC_bill_type& t) {
    t.BType_briefbill = true;
    t.Bill_DisAcc_Acc = 13;
  }));
  TDc_bill_detail& l = AddLine(*b, 1, 25, 10);
  b->SetBillDiscountPercent(10);
  EXPECT_DOUBLE_EQ(b->BillDiscount(), 25);
  ASSERT_EQ(b->OtherAccountsList().Count(), 1);
  EXPECT_EQ(b->OtherAccountsList().GetItem(0).AccId(), 13);
  EXPECT_DOUBLE_EQ(b->OtherAccountsList().GetItem(0).Madean(), 25);
  l.SetAmount(30);
  EXPECT_DOUBLE_EQ(b->BillDiscount(), 30);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 270);
  // A value entered directly: later total changes move the percentage instead.
  b->SetBillDiscount(60);
  l.SetAmount(40);
  EXPECT_DOUBLE_EQ(b->BillDiscount(), 60);
  EXPECT_DOUBLE_EQ(b->BillDiscountPercent(), 15);
}

// Set back through its setter: the host hears of it, the percentage follows, and a brief type
// does not work the refused discount out again from its percentage at each later change.
TEST_F(BillCalcTest, ADiscountWithoutAccountIsDroppedWithOneReport) {
  for (bool brief : {false, true}) {
    for (bool as_percent : {false, true}) {
      auto b = NewBill(MakeType([&](TDC_bill_type& t) { t.BType_briefbill = brief; }));
      TDc_bill_detail& l = AddLine(*b, 1, 1, 250);
      int reports = 0;
      std::vector<int> events;
      b->SetClassExternalEvents([&](const std::string&) { ++reports; }, {},
                                [&](const TBillEventSource*, int event) { events.push_back(event); }, {}, {}, {},
                                {});
      if (as_percent) b->SetBillDiscountPercent(10);
      else b->SetBillDiscount(25);
      const std::string which = std::string(brief ? "brief" : "plain") + (as_percent ? " percent" : " value");
      EXPECT_DOUBLE_EQ(b->BillDiscount(), 0) << which;
      EXPECT_DOUBLE_EQ(b->BillDiscountPercent(), 0) << which;
      EXPECT_EQ(reports, 1) << which;
      EXPECT_EQ(std::count(events.begin(), events.end(), 85), 2) << which;  // set, then set back
      l.SetAmount(2);
      EXPECT_DOUBLE_EQ(b->BillDiscount(), 0) << which;
      EXPECT_EQ(reports, 1) << which;
    }
  }
}

TEST_F(BillCalcTest, TheBillDiscountIsSpreadOverTheLinesWithTheResidueOnALineOfOne) {
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.Bill_DisAcc_Acc = 13; }));
  TDc_bill_detail& three = AddLine(*b, 1, 3, 10);
  TDc_bill_detail& one = AddLine(*b, 1, 1, 10);
  b->SetBillDiscount(10);
  // 10 over 40: 7.5 to the line of three, 2.5 to the line of one; cost prices follow.
  EXPECT_DOUBLE_EQ(three.costprice(), 7.5);
  EXPECT_DOUBLE_EQ(one.costprice(), 7.5);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 30);

  // 1 over three equal weights gives 0.33 each; the 0.01 left goes to the first line of one unit.
  auto c = NewBill(MakeType([](TDC_bill_type& t) { t.Bill_DisAcc_Acc = 13; }));
  TDc_bill_detail& pair = AddLine(*c, 1, 2, 5);
  TDc_bill_detail& first_one = AddLine(*c, 1, 1, 10);
  TDc_bill_detail& second_one = AddLine(*c, 1, 1, 10);
  c->SetBillDiscount(1);
  EXPECT_DOUBLE_EQ(pair.costprice(), 4.835);
  EXPECT_DOUBLE_EQ(first_one.costprice(), 9.66);
  EXPECT_DOUBLE_EQ(second_one.costprice(), 9.67);
}

TEST_F(BillCalcTest, VatOfTheLinesAddsToTheTotal) {
  session->Options().EnableVat = true;
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.btype_usevat = true; }));
  TDc_bill_detail& l = AddLine(*b, 1, 2, 100);
  l.Mat_VatUsePercent = true;
  l.DoSetbd_vatper(15);
  b->CalcBill();
  EXPECT_DOUBLE_EQ(l.bd_vatval(), 30);
  EXPECT_DOUBLE_EQ(b->BillVat(), 30);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 230);
  EXPECT_DOUBLE_EQ(b->BillTotalB4Vat(), 200);
  FloatArray per, vat, net;
  AddLine(*b, 1, 1, 10).DoSetbd_vatper(5);
  AddLine(*b, 1, 1, 20).DoSetbd_vatper(15);
  b->GetVatTotals(per, vat, net);
  EXPECT_EQ(per, (FloatArray{15, 5}));
  EXPECT_DOUBLE_EQ(net[0], 220);
}

TEST_F(BillCalcTest, TwoTableTaxesOnOneAccountMakeOneEntry) {
  Exec("insert into taxes (tax_name, tax_accid, tax_percent, tax_round, tax_roundtype, tax_roundto, tax_brid) values "
       "('service',15,0,'N',0,0,0),('section',15,0,'N',0,0,0)");
  session->Options().Taxes()->Load();
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.Bill_AddAcc_Acc = 15; }));
  b->AddTbInfo.havetax = true;
  b->AddTbInfo.TaxPer = 10;
  b->AddTbInfo.SectionTaxPer = 5;
  AddLine(*b, 1, 20, 10);
  EXPECT_DOUBLE_EQ(b->AddTbInfo.TaxValue, 20);
  EXPECT_DOUBLE_EQ(b->AddTbInfo.SectionTaxVal, 10);
  const TDC_OtherAccounts* taxes = b->OtherAccountsList().FindOtherAcc(15, 0, 2, false, true, false);
  ASSERT_NE(taxes, nullptr);
  EXPECT_DOUBLE_EQ(taxes->Daen(), 30);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 230);
  // The next calculation finds the shared entry again instead of adding another one.
  AddLine(*b, 1, 10, 10);
  EXPECT_EQ(b->OtherAccountsList().Count(), 1);
  EXPECT_DOUBLE_EQ(taxes->Daen(), 45);
  // One tax dropping to zero leaves the other's share in the entry.
  b->AddTbInfo.TaxPer = 0;
  b->CalcBill();
  ASSERT_EQ(b->OtherAccountsList().Count(), 1);
  EXPECT_DOUBLE_EQ(b->OtherAccountsList().FindOtherAcc(15, 0, 2, false, true, false)->Daen(), 15);
}

// The over-charge of an open table: charged on the weekdays the option marks, once per table or
// once per guest, as an extra account that raises the total.
TEST_F(BillCalcTest, AnOpenTableIsOverChargedByTheWeekdayPerTableOrPerGuest) {
  session->Options().ResOverAcc = 14;
  TDC_Options::SaveOption_account(db(), "DEF_SOH", "00:00:00", "a_options");
  struct Case {
    const char* days;
    bool per_table;
    double charge;
  };
  const Case cases[] = {{"1111111", true, 7}, {"1111111", false, 21}, {"0000000", true, 0}};
  for (const Case& c : cases) {
    TDC_Options::SaveOption_account(db(), "DEF_Days", c.days, "a_options");
    TDC_Options::SaveOption_account(db(), "DEF_Over", "7", "a_options");
    session->Options().Orsctbytb = c.per_table;
    auto b = NewBill(MakeType([](TDC_bill_type& t) { t.Bill_AddAcc_Acc = 14; }));
    b->AddTbInfo.havetax = true;
    b->AddTbInfo.Person_num = 3;
    b->TB_ID = 1;
    AddLine(*b, 1, 2, 10);
    EXPECT_DOUBLE_EQ(b->AddTbInfo.orcst_tb, c.charge) << c.days << c.per_table;
    const TDC_OtherAccounts* entry = b->OtherAccountsList().FindOtherAcc(14, 0, 2, false, false, false);
    EXPECT_DOUBLE_EQ(entry ? entry->Daen() : 0, c.charge) << c.days << c.per_table;
    EXPECT_DOUBLE_EQ(b->BillTotal(), 20 + c.charge) << c.days << c.per_table;
    // An open table follows a new charge; a stored bill of a closed one keeps what it was charged.
    const double raised = c.charge / 7 * 9;
    TDC_Options::SaveOption_account(db(), "DEF_Over", "9", "a_options");
    b->CalcBill();
    EXPECT_DOUBLE_EQ(b->AddTbInfo.orcst_tb, raised) << c.days << c.per_table;
    TDC_Options::SaveOption_account(db(), "DEF_Over", "7", "a_options");
    b->AddTbInfo.tb_Closedt = TDateTime(1.0);
    b->bill_id = 1;
    b->CalcBill();
    EXPECT_DOUBLE_EQ(b->AddTbInfo.orcst_tb, raised) << c.days << c.per_table;
  }
  session->Options().ResOverAcc = 0;
  session->Options().Orsctbytb = false;
}

TEST_F(BillCalcTest, MaturityFollowsTheDateAndTheTerm) {
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.IsCashBill = false; }));
  b->SetMovement_Date(TDateTime::FromDate(2024, 1, 31));
  TDC_PaymentCondition& pc = b->PaymentCondition();
  pc.SetPaymentConditionVal(2, 1, 2, "", "", "", true, 0);
  b->CalcMaturityDate();
  EXPECT_EQ(pc.MaturityDate, TDateTime::FromDate(2024, 2, 29));
  pc.pc_datetype = 1;
  b->CalcMaturityDate();
  EXPECT_EQ(pc.MaturityDate, TDateTime::FromDate(2024, 2, 7));
  b->Setpay_type(true);
  EXPECT_EQ(pc.MaturityDate, TDateTime());
}

TEST_F(BillCalcTest, AFullyPaidCreditBillBecomesACashBill) {
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.IsCashBill = false; }));
  AddLine(*b, 1, 1, 50);
  b->SetPayment_Val(50);
  EXPECT_DOUBLE_EQ(b->Payment_Val(), 50);
  EXPECT_EQ(b->banklpayinfo().Count(), 1);
  b->CorrectCashPtArrPayment();
  EXPECT_TRUE(b->pay_type());
  EXPECT_EQ(b->banklpayinfo().Count(), 0);
}

}  // namespace
}  // namespace quenda::test
