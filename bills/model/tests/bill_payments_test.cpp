// The payments of a bill in the database and in the bill's voucher.
#include <gtest/gtest.h>

#include "bills/model/bill_payments.h"
#include "bills/model/tests/bill_fixture.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/money_moves.h"

namespace quenda::test {
namespace {

class BillPaymentsTest : public BillDbTest {
 protected:
  TPaymentMovesArgs SaleArgs() const {
    TPaymentMovesArgs a;
    a.INoutBill = -1;
    a.BillDate = TDateTime::FromDateTime(2024, 3, 1, 10, 30, 0);
    a.Bill_rid = "R1";
    a.PackageAcc = 11;
    a.CashAccid = 10;
    return a;
  }
};

TEST_F(BillPaymentsTest, ACardPaymentBooksTheChargeKeptByTheCardCompany) {
  TBillPayments p(*session, nullptr);
  p.SetCur(1, 1);
  p.AddRecord(4, 1, "visa", 13, "4111", 15, 2.5, 20, 1, 1, "DL", TDateTime(), "", 1000, false, false);
  TBC_Bond bond(*session, false);
  p.Generate_PtArrMoneyMoves(SaleArgs(), bond);
  const TDc_Acc_moneymovesList& lines = *bond.Acc_moneymovesList;
  ASSERT_EQ(lines.Count(), 3);
  struct Expect {
    int acc;
    double val;
    int tag, against;
  } expect[] = {{13, 1000, kMmTagPayment, 11}, {13, -20, kMmTagPayment, 15}, {15, 20, kMmTagCardCharge, 13}};
  for (int i = 0; i < 3; ++i) {
    const TDc_Acc_moneymoves& l = *lines.GetItem(i);
    EXPECT_EQ(l.MM_Acc_Id(), expect[i].acc) << i;
    EXPECT_DOUBLE_EQ(l.MM_Val(), expect[i].val) << i;
    EXPECT_EQ(l.MM_BD_ID(), expect[i].tag) << i;
    EXPECT_EQ(l.mm_RAcc_id(), expect[i].against) << i;
    EXPECT_EQ(l.mm_Rid(), "R1");
    EXPECT_EQ(l.StoredDate(), TDateTime::FromDate(2024, 3, 1));  // the day, time cut off
  }
  EXPECT_EQ(lines.GetItem(0)->MM_Note(), "T2140 : 4111");
}

TEST_F(BillPaymentsTest, RoundingLineAndTheCashAccountOfACashBill) {
  TBillPayments p(*session, nullptr);
  p.SetCur(1, 1);
  p.AddRecord(1, 0, "Cash", 14, "", 0, 0, 0, 2, 3.333, "DN", TDateTime(), "", 1, false, false);
  p.AddRecord(1, 0, "Cash", 0, "", 0, 0, 0, 2, 3.333, "DN", TDateTime(), "", 1, false, false);
  TPaymentMovesArgs a = SaleArgs();
  a.IsCash = true;  // a cash bill books every cash payment on the cash account
  TBC_Bond bond(*session, false);
  p.Generate_PtArrMoneyMoves(a, bond);
  const TDc_Acc_moneymovesList& lines = *bond.Acc_moneymovesList;
  ASSERT_EQ(lines.Count(), 3);  // each payment counts 3.33 of the bill's 6.66 paid, together 6.666
  EXPECT_EQ(lines.GetItem(0)->MM_Acc_Id(), 10);
  EXPECT_EQ(lines.GetItem(1)->MM_Acc_Id(), 10);
  const TDc_Acc_moneymoves& rounding = *lines.GetItem(2);
  EXPECT_EQ(rounding.MM_BD_ID(), kMmTagPaymentRounding);
  EXPECT_EQ(rounding.MM_Acc_Id(), 11);
  EXPECT_NEAR(rounding.MM_Val(), -0.01, 1e-9);
  EXPECT_EQ(rounding.Cur_Id(), 1);
  EXPECT_EQ(rounding.mm_RAcc_id(), 10);
  EXPECT_EQ(rounding.MM_CC(), 0);

  TBillPayments none(*session, nullptr);
  none.SetCur(1, 1);
  none.AddingCashPayment(1, 1, "DL", 10, false, false);
  none.AddingCashPayment(1, 1, "DL", -10, false, false);
  TBC_Bond empty(*session, false);
  none.Generate_PtArrMoneyMoves(SaleArgs(), empty);
  EXPECT_EQ(empty.Acc_moneymovesList->Count(), 0);  // nothing paid: no line at all
}

TEST_F(BillPaymentsTest, StoredRowsReadBack) {
  Exec("insert into paytype (pt_id, pt_name, pt_accid, pt_chargeaccid, pt_chargeper, pt_type, pt_chargelimit, "
       "pt_isactive, pt_uuid) values (4,'visa',13,15,2.5,1,20,'Y',uuid())");
  TBillPayments p(*session, nullptr);
  p.SetCur(1, 1);
  EXPECT_FALSE(p.AddingPayTypePayment(4, 1, 1, "DL", 100, " 4111 ", TDateTime::FromDate(2026, 1, 31), "Omar"));
  p.AddingCashPayment(1, 1, "DL", 50, false, false);
  ASSERT_EQ(p.Count(), 2);
  EXPECT_EQ(p[0].CardSn(), "4111");
  EXPECT_EQ(p[0].Acc_id(), 13);
  const int last = p.insup_PtArr(1, 77, 1, 1);
  EXPECT_GT(last, 0);
  EXPECT_EQ(Num("select count(*) from bill_paymentsdet where bp_bill_id=77"), 2);

  TBillPayments back(*session, nullptr);
  back.LoadBillPayments(77, 1, 1, "DL", 150, false, 0, "bill_paymentsdet");
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[0].pay_typename(), "visa");
  EXPECT_EQ(back[0].CardExp(), TDateTime::FromDate(2026, 1, 31));
  EXPECT_EQ(back[0].CardHolder(), "Omar");
  EXPECT_DOUBLE_EQ(back[0].ChargePer(), 2.5);
  EXPECT_DOUBLE_EQ(back.TotalPaid, 150);

  TBillPayments single(*session, nullptr);
  single.insup_PtArr(2, 77, 1, 1);  // any other mode replaces the bill's rows: none left
  EXPECT_EQ(Num("select count(*) from bill_paymentsdet where bp_bill_id=77"), 0);
}

}  // namespace
}  // namespace quenda::test
