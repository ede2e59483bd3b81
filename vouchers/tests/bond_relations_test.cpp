// Relations between payments and the vouchers they pay, remaining values, automatic linking and
// fast-payment discounts.
#include <latch>

#include "admin/extensions/ptp_launcher.h"
#include "vouchers/bond_relations.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

// Stores vouchers on client account 20, pairs payments with the vouchers they pay through
// TDC_BondReleations, and checks both the bond_relations rows and the remaining values. A pairing
// takes two steps: GetRelatedBond reads the items into BillList and PaymentList, then
// MAkeRelations links what those lists hold. Other tests link a single pair directly or let the
// save of a payment do it. FastPaymentTest builds on the same helpers and adds payment conditions
// to one bill voucher of 1000. Session options switch automatic linking and discounts on, so a
// test sets them before the save or call that depends on them.
class RelationsTest : public VouchersDbTest {
 protected:
  // A voucher on the client's account 20 (client account 1) against `other`, dated in January.
  int ClientVoucher(double value, int day, int other = 30, int origin = 0, int origin_id = 0) {
    // The two lines cancel out, as the balance check requires. A positive value debits account 20,
    // so the client owes it; a negative value makes the voucher a payment, usually against account
    // 10.
    auto b = Voucher({});
    b->Bn_Date = TDateTime::FromDate(2025, 1, day);
    AddLine(*b, 20, value, 1);
    AddLine(*b, other, -value);
    b->Bn_Orgin2 = origin;
    b->Bn_OrginId = origin_id;
    return Save(*b);
  }
  // Gives one item per relation in the order of creation, as payment>voucher:value:flag. Payment 3
  // settling 60 of voucher 1 by hand reads "3>1:60:N".
  std::string Relations() {
    return Text("select group_concat(concat(br_fbn_id,'>',br_sbn_id,':',br_value,':',br_autorec) order by br_id "
                "separator ' ') from bond_relations");
  }
  double Remain(int bn_id) {
    return TDC_BondReleations::GetRemainValOfbond(*session, bn_id, 20, 1, 1, TDateTime::FromDate(2025, 1, 1));
  }
  static TDateTime Jan(int day) { return TDateTime::FromDate(2025, 1, day); }
};

TEST_F(RelationsTest, APaymentSettlesTheOldestItemsFirst) {
  // The payment of 100 covers the 60 of b1 in full and leaves 40 for b2, which still owes 70 - 40
  // = 30.
  const int b1 = ClientVoucher(60, 1), b2 = ClientVoucher(70, 5), p = ClientVoucher(-100, 10, 10);
  TDC_BondReleations r(*session);
  r.GetRelatedBond(20, 1, 1, 1, BRT_Madean, 0, 0, 0, true, "", {}, {}, "", "", "-100", "-100", ABT_NOtZero, "");
  ASSERT_EQ(r.BillList.Count(), 2);
  ASSERT_EQ(r.PaymentList.Count(), 1);
  EXPECT_EQ(r.BillList.GetItem(0)->Bn_ID, b1);
  // Works on the lists that GetRelatedBond filled, so that call has to come first.
  EXPECT_TRUE(r.MAkeRelations(true, false, false, nullptr));
  EXPECT_EQ(Relations(), std::to_string(p) + ">" + std::to_string(b1) + ":60:N " + std::to_string(p) + ">" +
                             std::to_string(b2) + ":40:N");
  EXPECT_EQ(Remain(b1), 0);
  EXPECT_EQ(Remain(b2), 30);
  EXPECT_EQ(Remain(p), 0);
  EXPECT_EQ(TDC_BondReleations::GetRelatedBnList(*session, b1), std::to_string(p));
  EXPECT_EQ(TDC_BondReleations::GetRelatedBnList(*session, 4242), "");

  // Reading again with the same filters drops b1 and the used-up payment, because nothing remains
  // on them.
  r.GetRelatedBond(20, 1, 1, 1, BRT_Madean, 0, 0, 0, true, "", {}, {}, "", "", "-100", "-100", ABT_NOtZero, "");
  ASSERT_EQ(r.BillList.Count(), 1);  // open items only
  EXPECT_EQ(r.BillList.GetItem(0)->Bn_RemainVal, 30);
  // ABT_Zero turns the filter round: the settled b1 and the spent payment come back, while b2 with
  // its open 30 stays out.
  r.GetRelatedBond(20, 1, 1, 1, BRT_Madean, 0, 0, 0, true, "", {}, {}, "", "", "-100", "-100", ABT_Zero, "");
  EXPECT_EQ(r.BillList.Count(), 1);
  EXPECT_EQ(r.PaymentList.Count(), 1);
  // Bn_PaymentVal is the part of the payment linked to this voucher, 40, and not the payment's
  // full 100.
  r.GetBondPayments(b2);
  ASSERT_EQ(r.BondPaymentList.Count(), 1);
  EXPECT_EQ(r.BondPaymentList.GetItem(0)->Bn_ID, p);
  EXPECT_EQ(r.BondPaymentList.GetItem(0)->Bn_PaymentVal, 40);
}

TEST_F(RelationsTest, LinkingOnePaymentAndEditingARelation) {
  const int b = ClientVoucher(70, 5), p = ClientVoucher(-100, 10, 10);
  double value = 40, discount = 0;
  // Mode 1 with relation id 0 inserts a relation and returns its new id; mode 2 below edits the
  // relation whose id is passed.
  const int rel = TDC_BondReleations::insup_bond_relations(*session, 1, 0, p, b, value, 20, 1, 1, 1, "N", 70, 70,
                                                           Jan(10), Jan(5), false, discount, nullptr);
  ASSERT_GT(rel, 0);
  value = 0;
  EXPECT_EQ(TDC_BondReleations::insup_bond_relations(*session, 2, rel, p, b, value, 20, 1, 1, 1, "N", 70, 70, Jan(10),
                                                     Jan(5), false, discount, nullptr),
            0);
  EXPECT_EQ(Int("select count(*) from bond_relations"), 0);  // a relation edited to 0 goes

  EXPECT_TRUE(TDC_BondReleations::AddPAymentToBond(*session, p, b, 20, 1, 1, 1, 100, 70, Jan(10), Jan(5), false, "N",
                                                   nullptr));
  EXPECT_EQ(Relations(), std::to_string(p) + ">" + std::to_string(b) + ":70:N");  // only what remained
  // The payment still has 30 unused, but the voucher owes nothing after the first link, so the
  // call returns false and adds no relation.
  EXPECT_FALSE(TDC_BondReleations::AddPAymentToBond(*session, p, b, 20, 1, 1, 1, 5, 70, Jan(10), Jan(5), false, "N",
                                                    nullptr));
}

TEST_F(RelationsTest, SavedPaymentsLinkThemselvesWhenTheOptionAsks) {
  const int b = ClientVoucher(70, 5);
  // Set after the voucher is saved and before the payment, so the save of the payment does the
  // linking. The flag Y in the relation tells such a link from the N of a pairing made on request.
  session->Options().AutoLinkePayments = true;
  const int p = ClientVoucher(-30, 10, 10);
  EXPECT_EQ(Relations(), std::to_string(p) + ">" + std::to_string(b) + ":30:Y");
  EXPECT_EQ(Remain(b), 40);
}

// Two stations read the same open items, then pair them at once: the second sees what the first
// linked and links nothing more than the voucher owes.
TEST_F(RelationsTest, StationsPairingOneVoucherAtOnceLinkNoMoreThanItOwes) {
  const int b = ClientVoucher(100, 5);
  ClientVoucher(-100, 10, 10);
  ClientVoucher(-100, 11, 10);
  // Holds each station until both have read the voucher as owing 100. Without it one station could
  // finish before the other reads, and the stale lists this test is about would not arise.
  std::latch read(2);
  const std::vector<std::string> errors = AtOnce(2, [&](Tu_session& s, int) {
    TDC_BondReleations r(s);
    r.GetRelatedBond(20, 1, 1, 1, BRT_Madean, 0, 0, 0, true, "", {}, {}, "", "", "-100", "-100", ABT_NOtZero, "");
    read.arrive_and_wait();
    r.MAkeRelations(true, false, false, nullptr);
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  // The stations could offer 200 between them; the relations must add up to the 100 owed.
  EXPECT_EQ(Int("select sum(br_value) from bond_relations where br_sbn_id=" + std::to_string(b)), 100);
  EXPECT_EQ(Remain(b), 0);
}

// A pairing that loses its locks to another workstation after it linked the items runs again
// from the remaining values it was read with: it links what one run links, no less, no more.
TEST_F(RelationsTest, APairingThatLostItsLocksIsMadeWholeByItsSecondRun) {
  const int b1 = ClientVoucher(60, 1), b2 = ClientVoucher(70, 5), p = ClientVoucher(-100, 10, 10);
  ASSERT_NE(session->Ptp(), nullptr);
  // The journal is switched on, together with AddToPtp below, so that the pairing writes the
  // journal rows at which it is made to wait.
  session->Ptp()->PtpEnabled = session->Ptp()->HaveSync = true;
  TDC_BondReleations r(*session);
  r.AddToPtp = true;
  r.GetRelatedBond(20, 1, 1, 1, BRT_Madean, 0, 0, 0, true, "", {}, {}, "", "", "-100", "-100", ABT_NOtZero, "");
  {
    // The journal of the payment is written once the pairs are made: the first run waits there.
    TBriefRowLock other(CompanyDb(), "select count(*) from transactions_log where trlg_id>=0 for update",
                        session->Connection());
    EXPECT_TRUE(r.MAkeRelations(true, false, false, nullptr));
  }
  session->Ptp()->PtpEnabled = false;
  EXPECT_EQ(Relations(), std::to_string(p) + ">" + std::to_string(b1) + ":60:N " + std::to_string(p) + ">" +
                             std::to_string(b2) + ":40:N");
  EXPECT_EQ(Remain(b2), 30);
  // The lists in memory must agree with the database after the rerun. Had the second run started
  // from the values the first one left, 0 for the payment, it would have found nothing to link.
  EXPECT_EQ(r.BillList.GetItem(1)->Bn_RemainVal, 30);
  EXPECT_EQ(r.PaymentList.GetItem(0)->Bn_RemainVal, 0);
}

// Adds one bill voucher of 1000, dated 1 January, to which the payment conditions of each test
// refer. Options and bill are set up before the test body, so a test only adds its condition and
// its payments.
class FastPaymentTest : public RelationsTest {
 protected:
  void SetUp() override {
    RelationsTest::SetUp();
    // Account 50 takes the discount: the discount voucher debits it. A value of 0 turns
    // fast-payment discounts off.
    session->Options().fastpayDiscount = 50;
    bill_voucher = ClientVoucher(1000, 1);
  }
  // The three strings are parallel lists with one entry per tier, separated by spaces. "|10| |20|"
  // with "5 2" means 5 percent up to 10 days and 2 percent up to 20; the bars round the days are
  // optional.
  void Condition(const std::string& days, const std::string& pers, const std::string& vals, int origin = 0,
                 int origin_id = 0) {
    Exec("insert into payment_conditions (pc_bnid,pc_disdayscount,pc_disper,pc_disval,pc_Cur_id,pc_Date,pc_Orgin,"
         "pc_Orginid,pc_uuid) values (" + std::to_string(bill_voucher) + ",'" + days + "','" + pers + "','" + vals +
         "',1,'2025-01-01'," + std::to_string(origin) + "," + std::to_string(origin_id) + ",uuid())");
  }
  // `shared` goes in as the amount paid and comes back as the amount to link; the discount itself
  // is the return value. `remain` is what the bill still owes before the payment.
  double Discount(int day, double& shared, double remain = 1000) {
    return TDC_BondReleations::CheckPaymentConditionDiscount(*session, 0, bill_voucher, 1000, 1, 1, remain, shared,
                                                             Jan(day), Jan(1), 20, 1, false, nullptr);
  }
  int bill_voucher = 0;
};

TEST_F(FastPaymentTest, TiersDecideByThePaymentDay) {
  Condition("|10| |20|", "5 2", "0 0");
  struct Case {
    int day;
    double paid, discount, linked;
  };
  // A discount is given only if payment and discount together cover what is owed. On day 9, 950 +
  // 5% of 1000 = 1000 earns 50, while 900 + 50 falls short and earns nothing. Day 15 falls in the
  // second tier, 980 + 20, and day 25 is past both.
  const Case cases[] = {{9, 950, 50, 950}, {15, 980, 20, 980}, {25, 1000, 0, 1000}, {9, 900, 0, 900}};
  for (const Case& c : cases) {
    double shared = c.paid;
    EXPECT_EQ(Discount(c.day, shared), c.discount) << c.day << "/" << c.paid;
    EXPECT_EQ(shared, c.linked) << c.day << "/" << c.paid;
  }
  session->Options().fastpayDiscount = 0;
  double shared = 950;
  EXPECT_EQ(Discount(9, shared), 0);
}

TEST_F(FastPaymentTest, TiersWithoutADiscountAreSkipped) {
  // The first tier has 0 percent and a value that is not a number, so it gives nothing and day 9
  // falls through to the second: 2% of 1000 = 20.
  Condition("10 20", "0 2", "x 0");
  double shared = 980;
  EXPECT_EQ(Discount(9, shared), 20);
}

TEST_F(FastPaymentTest, AHalfReturnedBillEarnsHalf) {
  Exec("insert into bill_type (BType_ID,WorkasResturn) values (2,'Y')");
  // Bill 7 has the type marked as a return. The voucher below carries origin 65 and id 7, which
  // ties it to that bill, so its 500 counts as returned goods and not as a payment.
  Exec("insert into bill (bill_id,Bill_Type_ID,bill_tid,bill_uuid) values (7,2,1,uuid()),(9,1,1,uuid())");
  Condition("10", "5", "0", 2, 9);
  const int returned = ClientVoucher(-500, 3, 30, 65, 7);
  Exec("insert into bond_relations (br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal) values (" +
       std::to_string(returned) + "," + std::to_string(bill_voucher) + ",500,20,1,1)");
  // With 500 of 1000 returned, the 5 percent applies to the other 500: 25, and 475 + 25 settles
  // the rest.
  double shared = 475;
  EXPECT_EQ(Discount(9, shared, 500), 25);
}

TEST_F(FastPaymentTest, APaymentWithinTheTierBooksADiscountVoucher) {
  Condition("10", "5", "0");
  auto p = Voucher({});
  p->Bn_Date = Jan(9);
  AddLine(*p, 20, -950, 1);
  AddLine(*p, 10, 950);
  // The relation is only queued on the voucher here; the save makes it and books the discount.
  p->SpecialBondRelationList->Add(false, bill_voucher, 0, 1, 1, 0, 0, 0, "", Jan(1), 1000, 950, 0, "", "", 20, 1, true,
                                  false);
  const int paid = Save(*p);
  const int discount = static_cast<int>(Int("select Bn_Id from acc_bonds where Bn_Orgin2=63"));
  ASSERT_GT(discount, 0);
  // The discount voucher credits the client with 50 and debits the discount account, so 950 + 50
  // closes the bill.
  EXPECT_EQ(StoredLines(discount, "MM_Acc_Id,':',MM_Val,':',MM_BD_ID"), "20:-50:-1 50:50:0");
  EXPECT_EQ(Relations(), std::to_string(paid) + ">" + std::to_string(bill_voucher) + ":950:N " +
                             std::to_string(discount) + ">" + std::to_string(bill_voucher) + ":50:N");
  EXPECT_EQ(Remain(bill_voucher), 0);
  EXPECT_EQ(TDC_BondReleations::GetBondTOtalCashDiscount(*session, bill_voucher, TDateTime()), 50);

  // Deleting the payment's relations takes the discount voucher with them.
  TDC_Bond::DeleteBOndRealtionsByBnid(*session, bill_voucher, 0, 0, false, true);
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Orgin2=63"), 0);
}

TEST_F(FastPaymentTest, AReturnMayNotUndoAGrantedDiscount) {
  Condition("10", "5", "0");
  Exec("insert into bill (bill_id,Bill_Bonds_ID,Total,Cur_Id,Cur_Equal,Movement_Date,Client_AccId,bill_uuid) values (9," +
       std::to_string(bill_voucher) + ",1000,1,1,'2025-01-01',1,uuid())");
  const int p = ClientVoucher(-950, 9, 10);
  // The relation is written straight to the table, so no discount voucher is booked for this
  // payment.
  Exec("insert into bond_relations (br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal) values (" +
       std::to_string(p) + "," + std::to_string(bill_voucher) + ",950,20,1,1)");
  EXPECT_FALSE(TDC_BondReleations::CheckAllowReturnBill(*session, 9, 1, 1, 100, 20, Jan(9), 0));
  // The same call passes once discounts are off, which shows that the refusal came from the
  // discount alone.
  session->Options().fastpayDiscount = 0;
  EXPECT_TRUE(TDC_BondReleations::CheckAllowReturnBill(*session, 9, 1, 1, 100, 20, Jan(9), 0));
}

}  // namespace
}  // namespace quenda::test
