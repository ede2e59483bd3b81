// The bill's client check against matured instalments, answered by the payment-conditions
// builder over the credit bills saved before.
#include <gtest/gtest.h>

#include "bills/model/payment_condition.h"
#include "reports/accounts/payment_condition_report.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "session/base/options.h"
#include "testsupport/err_code.h"

namespace quenda::test {
namespace {

class ClientCheckTest : public BillRulesReportTest {
 protected:
  void SetUp() override {
    BillRulesReportTest::SetUp();
    // The fixture's accounts were written without the tree code the chart gives every account.
    Exec("update acc_account set acc_domain=Acc_Code where ifnull(acc_domain,'')=''");
    RegisterMaturedInstalmentsCheck();
    credit_type = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
  }
  void TearDown() override {
    session->Options().PreventBillWhenthereMatu = false;
    BillRulesReportTest::TearDown();
  }
  // A credit sale to client 1 dated `days_ago`, due 30 days after its date.
  std::unique_ptr<TBC_bill> CreditSale(int days_ago) {
    auto b = Sale(credit_type, {{1, 1, 40}});
    b->Setpay_type(false);
    b->SetClient(1, 1, false, true);
    b->SetMovement_Date(Now().DateOnly().AddDays(-days_ago));
    b->PaymentCondition().SetPaymentConditionVal(2, 30, 0, "", "", "", true, 0);
    b->CalcMaturityDate();
    return b;
  }
  int credit_type = 0;
};

TEST_F(ClientCheckTest, AnOverdueInstalmentStopsTheClientsNextOutgoingBill) {
  session->Options().PreventBillWhenthereMatu = true;
  auto not_yet_due = CreditSale(10);
  ASSERT_TRUE(SaveChecked(*not_yet_due));
  EXPECT_TRUE(CreditSale(0)->CheckClient(true));

  session->Options().PreventBillWhenthereMatu = false;
  ASSERT_TRUE(SaveChecked(*CreditSale(60)));
  EXPECT_TRUE(CreditSale(0)->CheckClient(true));  // the option is off

  session->Options().PreventBillWhenthereMatu = true;
  auto next = CreditSale(0);
  EXPECT_EQ(ErrCodeOf([&] { next->CheckClient(true); }), 1324);
}

}  // namespace
}  // namespace quenda::test
