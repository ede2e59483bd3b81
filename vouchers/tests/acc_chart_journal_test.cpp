// The account card's refusals that hang on journal lines, with the lines made by saving vouchers:
// a currency in use cannot be dropped from the account, nor an account with lines deleted until
// its vouchers are gone.
#include <string>

#include "masterdata/accounts/acc_chart.h"
#include "vouchers/bc_bond.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

class AccChartJournalTest : public VouchersDbTest {
 protected:
  void TearDown() override {
    session->Options().lockClientOtherCur = false;
    VouchersDbTest::TearDown();
  }
};

TEST_F(AccChartJournalTest, DroppingACurrencyUsedByJournalLinesIsRefusedUnderTheLock) {
  TBC_acc_chart acc(*session);
  acc.Acc_Name = "Till";
  acc.Acc_Code = "1";
  acc.acc_curlist = {1, 2};
  const int id = acc.insert(false, true, false, false, false, "");
  ASSERT_GT(id, 0);
  auto dollars = Voucher({{id, 5}, {10, -18.75}});  // 5 dollars at 3.75 against the cash
  dollars->Acc_moneymovesList->GetItem(0)->SetCur_Id(2);
  dollars->Acc_moneymovesList->GetItem(0)->SetCur_Equal(3.75);
  ASSERT_GT(Save(*dollars), 0);
  session->Options().lockClientOtherCur = true;
  acc.acc_curlist = {1};
  EXPECT_EQ(ErrCodeOf([&] { acc.update(false, true, false, false, false, ""); }), 430);
  EXPECT_EQ(Text("select acc_curlist from acc_account where Acc_Id=" + std::to_string(id)), "1,2");
  session->Options().lockClientOtherCur = false;
  acc.update(false, true, false, false, false, "");
  EXPECT_EQ(Text("select acc_curlist from acc_account where Acc_Id=" + std::to_string(id)), "1");
}

TEST_F(AccChartJournalTest, AnAccountWithJournalLinesIsDeletedOnlyOnceItsVoucherIsGone) {
  TBC_acc_chart acc(*session);
  acc.Acc_Name = "Petty cash";
  acc.Acc_Code = "2";
  const int id = acc.insert(false, true, false, false, false, "");
  ASSERT_GT(id, 0);
  auto b = Voucher({{id, 5}, {10, -5}});
  ASSERT_GT(Save(*b), 0);
  EXPECT_EQ(ErrCodeOf([&] { acc.Delete(false, ""); }), 401);
  EXPECT_EQ(Int("select count(*) from acc_account where Acc_Id=" + std::to_string(id)), 1);
  EXPECT_TRUE(b->DelBond(false, false, true, "getnewuuid"));
  EXPECT_TRUE(acc.Delete(false, ""));
  EXPECT_EQ(Int("select count(*) from acc_account where Acc_Id=" + std::to_string(id)), 0);
}

}  // namespace
}  // namespace quenda::test
