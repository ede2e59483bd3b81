// Free-standing payment lists: merging, change, compression, totals across currencies, captions
// and JSON.
#include <boost/json.hpp>

#include "bills/model/bill_payments.h"
#include "bills/model/tests/pure/pure_fixture.h"

namespace quenda::test {
namespace {

// Builds payment lists in memory, with no bill behind them, and checks the amounts, rows and texts
// they give. Each payment carries its own currency and rate, and totals are converted into the
// list's currency, so SetCur decides what a total means. Rows are addressed by index, which makes
// the order of adding, merging and splitting part of what is tested.
class PaymentsTest : public PureSessionTest {
 protected:
  // A list in currency 1 (rate 1) for a bill of `total`.
  std::unique_ptr<TBillPayments> List(double total = 0) {
    auto p = std::make_unique<TBillPayments>(*session, nullptr);
    p->SetCur(1, 1);
    p->SetBilTotal(total);
    return p;
  }
  // Adds rows through AddRecord, because AddingCashPayment would merge like amounts before the
  // compression under test could do so.
  static void Cash(TBillPayments& p, int cur, double rate, double value) {
    p.AddRecord(1, 0, "Cash", 0, "", 0, 0, 0, cur, rate, cur == 1 ? "DL" : "DN", TDateTime(), "", value, false, false);
  }
};

TEST_F(PaymentsTest, CompressingMergesCashPerCurrencyAndDropsAFullCashPayment) {
  auto p = List();
  Cash(*p, 1, 1, 50);
  Cash(*p, 2, 3, 20);
  Cash(*p, 1, 1, 30);
  // The two rows in currency 1 become one of 80 in the first place, and the 20 in currency 2 stays
  // apart. Together they are worth 80 + 20 * 3 = 140, not the total of 1000, so the rows remain.
  p->CompressPayments(1000);
  ASSERT_EQ(p->Count(), 2);
  EXPECT_DOUBLE_EQ((*p)[0].PayVal(), 80);
  EXPECT_EQ((*p)[0].Curid(), 1);
  EXPECT_DOUBLE_EQ((*p)[1].PayVal(), 20);
  EXPECT_EQ((*p)[1].Curid(), 2);

  auto single = List();
  Cash(*single, 1, 1, 40);
  Cash(*single, 1, 1, 60);
  single->CompressPayments(100);
  EXPECT_EQ(single->Count(), 0);  // paid in full in the bill's currency: no payment rows
}

TEST_F(PaymentsTest, CashMergesBySignAndChangeIsKeptApart) {
  auto p = List();
  p->AddingCashPayment(1, 1, "DL", 70, false, false);
  // Merging goes by currency and sign: 70 and 30 become 100 although the last two flags differ,
  // while the -5 below gets a row of its own.
  p->AddingCashPayment(1, 1, "DL", 30, true, true);
  ASSERT_EQ(p->Count(), 1);
  EXPECT_DOUBLE_EQ((*p)[0].PayVal(), 100);
  p->AddingCashPayment(1, 1, "DL", -5, true, true);
  ASSERT_EQ(p->Count(), 2);

  auto change = List();
  change->AddingCashPayment(1, 1, "DL", 100, false, false);
  // Change does not reduce the payment: the 100 stays and a second row records the return, giving
  // 100 - 20 = 80 paid and 20 returned.
  EXPECT_TRUE(change->DecCashPaymentFromPtAt(1, 1, 20));
  ASSERT_EQ(change->Count(), 2);
  EXPECT_DOUBLE_EQ((*change)[0].PayVal(), 100);
  EXPECT_DOUBLE_EQ(change->CalcTotalPaid(false), 80);
  EXPECT_DOUBLE_EQ(change->CalcTotalReturn(), 20);
  EXPECT_FALSE(change->DecCashPaymentFromPtAt(1, 1, 5));  // two payments now: nothing changes
  EXPECT_EQ(change->Count(), 2);
}

TEST_F(PaymentsTest, RecordingTheCashAmount) {
  auto p = List();
  // Zero on an empty list changes nothing and reports false; zero after a recorded 40 removes that
  // row and reports true.
  EXPECT_FALSE(p->AddPaymentToPt(1, 1, "DL", 0));
  EXPECT_TRUE(p->AddPaymentToPt(1, 1, "DL", 40));
  EXPECT_TRUE(p->AddPaymentToPt(1, 1, "DL", 0));
  EXPECT_EQ(p->Count(), 0);
  EXPECT_DOUBLE_EQ(p->TotalPaid, 0);

  auto other = List();
  Cash(*other, 2, 3, 10);
  // Cash in another currency is not overwritten: the call reports false and the 10 stays.
  EXPECT_FALSE(other->AddPaymentToPt(1, 1, "DL", 50));
  EXPECT_DOUBLE_EQ((*other)[0].PayVal(), 10);
}

TEST_F(PaymentsTest, TotalsConvertEachPaymentAndAPaymentWithoutCurrencyFollowsTheList) {
  auto p = List();
  Cash(*p, 2, 3, 10);  // 30 in currency 1
  // Currency 0 and rate 0 mean the payment takes both from the list, so it counts as 5 and the
  // total is 10 * 3 + 5 = 35.
  p->AddRecord(1, 0, "Cash", 0, "", 0, 0, 0, 0, 0, "", TDateTime(), "", 5, false, false);
  EXPECT_DOUBLE_EQ(p->CalcTotalPaid(false), 35);
  EXPECT_EQ((*p)[1].Curid(), 1);
  // The payment without a currency moves along and keeps its figure: 5 is now in currency 2, so
  // the total is 10 + 5 = 15 and not 35 / 3.
  p->SetCur(2, 3);
  EXPECT_EQ((*p)[1].Curid(), 2);
  EXPECT_DOUBLE_EQ((*p)[1].CurEqual(), 3);
  EXPECT_DOUBLE_EQ(p->CalcTotalPaid(false), 15);
  EXPECT_DOUBLE_EQ(p->GetTotalCash(2, 3), 15);
  EXPECT_TRUE(p->CheckIfAccExists(0));
  EXPECT_FALSE(p->CheckPtChange(1));
}

TEST_F(PaymentsTest, PointsPaymentsCountInPointsAndInValue) {
  session->Options().ClientPointpaytype = 9;
  // Four points are worth one unit of money, so 12 points count as 12 / 4 = 3. The cash row enters
  // neither figure.
  session->Options().PointPerOfGift = 4;
  auto p = List();
  p->AddRecord(9, 1, "points", 0, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 12, false, false);
  Cash(*p, 1, 1, 50);
  EXPECT_TRUE(p->ChecIfPtArrHavePointsPay());
  EXPECT_DOUBLE_EQ(p->GetPointsVal(), 12);
  EXPECT_DOUBLE_EQ(p->GetPointsTotal(), 3);
}

TEST_F(PaymentsTest, CaptionsListPaymentsAndReturns) {
  auto p = List();
  // T351 is the fixture translator's text for term 351. An empty list still gets this cash caption
  // when no additional list is passed.
  EXPECT_EQ(p->GetPaymentDetTypeCap(true, true, true, nullptr), "T351");
  Cash(*p, 1, 1, 100);
  p->AddRecord(4, 1, "visa", 0, "42", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 20, false, false);
  p->AddRecord(7, -1, "cheque", 0, "C9", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 10, false, false);
  Cash(*p, 1, 1, -5);
  // The second flag selects payments and the third returns. The cheque shows its number C9, but
  // the visa row does not show its 42.
  EXPECT_EQ(p->GetPaymentDetTypeCap(true, false, true, nullptr), "T351 : -5 DL\n");
  EXPECT_EQ(p->GetPaymentDetTypeCap(true, true, false, nullptr),
            "T351 : 100 DL\nvisa : 20 DL\ncheque:C9 : 10 DL\n");
  EXPECT_EQ(p->GetRemainCap(0), "5");  // one return in the bill's currency: just its amount
  EXPECT_EQ(p->GetPtArrHavepaperNoteIndex(), 2);

  // A cash bill without payments of its own shows only the additional list's payments.
  auto own = List();
  auto more = List();
  more->AddRecord(4, 1, "visa", 0, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 20, false, false);
  EXPECT_EQ(own->GetPaymentDetTypeCap(true, true, true, more.get()), "visa : 20 DL\n");
  Cash(*own, 1, 1, 30);
  EXPECT_EQ(own->GetPaymentDetTypeCap(true, true, true, more.get()), "T351 : 30 DL\n\nvisa : 20 DL\n");
}

TEST_F(PaymentsTest, JsonRoundTrip) {
  auto p = List();
  p->AddRecord(4, 1, "visa", 31, "42", 32, 2.5, 20, 2, 3, "DN", TDateTime(), "", 1000, false, false);
  const boost::json::array json = p->AsQuendaJson();
  auto back = List();
  back->FromQuendaJson(json);
  ASSERT_EQ(back->Count(), 1);
  const TPaymentType& b = (*back)[0];
  EXPECT_EQ(b.pay_typeid(), 4);
  EXPECT_EQ(b.CardSn(), "42");
  EXPECT_EQ(b.Acc_id(), 31);
  EXPECT_EQ(b.ChargeAccid(), 32);
  EXPECT_DOUBLE_EQ(b.ChargePer(), 2.5);
  EXPECT_DOUBLE_EQ(b.ChargeLimit(), 20);
  EXPECT_EQ(b.Curid(), 2);
  EXPECT_DOUBLE_EQ(b.CurEqual(), 3);
  // Reading also brings the stored total up to date: 1000 at rate 3 is 3000 in the list's
  // currency.
  EXPECT_DOUBLE_EQ(back->TotalPaid, 3000);
}

}  // namespace
}  // namespace quenda::test
