// Bill lines: the value network (quantity, price, discounts, addition, net value), gifts,
// refusals, copying and comparing lines, loading a stored row; the line list.
#include <gtest/gtest.h>

#include "bills/model/tests/bill_fixture.h"

namespace quenda::test {
namespace {

class BillLineTest : public BillDbTest {
 protected:
  void SetUp() override {
    BillDbTest::SetUp();
    bill = NewBill(MakeType());
  }
  std::unique_ptr<TDc_bill> bill;
};

TEST_F(BillLineTest, DiscountPercentIsMasterWhenTheTotalChanges) {
  TDc_bill_detail& l = AddLine(*bill, 1, 2, 10);
  l.Setbd_dicountper(10);
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 2);
  EXPECT_DOUBLE_EQ(l.NetPrice(), 18);
  l.SetMatDiscount(5);
  EXPECT_DOUBLE_EQ(l.bd_dicountper(), 25);
  EXPECT_DOUBLE_EQ(l.NetPrice(), 15);
  l.SetAmount(4);
  EXPECT_DOUBLE_EQ(l.bd_dicountper(), 25);
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 10);
  // A zero quantity keeps the percentage for when a quantity comes back.
  l.SetAmount(0);
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 0);
  EXPECT_DOUBLE_EQ(l.bd_dicountper(), 25);
  l.SetAmount(3);
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 7.5);
  EXPECT_DOUBLE_EQ(bill->BillDetialsDiscount(), 7.5);
}

TEST_F(BillLineTest, SecondDiscountCountsInTheNetValueOnlyWithItsOption) {
  for (bool option : {false, true}) {
    session->Options().EnableBillDbDiscount = option;
    TDc_bill_detail& l = AddLine(*bill, 1, 10, 10);
    l.SetMatDiscount(20);
    l.Setbd_dicountper2(10);
    EXPECT_DOUBLE_EQ(l.MatDiscount2(), 8);
    EXPECT_DOUBLE_EQ(l.NetPrice(), option ? 72 : 80) << option;
  }
}

TEST_F(BillLineTest, AdditionValueAndPercentFollowEachOther) {
  TDc_bill_detail& l = AddLine(*bill, 1, 4, 25);
  l.SetMatAdd(10);
  EXPECT_DOUBLE_EQ(l.MatAddPer(), 10);
  EXPECT_DOUBLE_EQ(l.NetPrice(), 110);
  l.SetPrice(50);
  EXPECT_DOUBLE_EQ(l.MatAdd(), 20);
}

TEST_F(BillLineTest, TheItemsGiftRuleGivesWholeUnits) {
  struct Case {
    double amount, gift;
  };
  for (const Case& c : {Case{25, 2}, Case{30, 3}, Case{99.996, 10}, Case{99.9, 9}}) {
    TDc_bill_detail& l = AddLine(*bill, 2, 0, 5);
    l.Material_Gift = 1;
    l.Material_Gift_Num = 10;
    l.SetAmount(c.amount);
    EXPECT_DOUBLE_EQ(l.Mat_Gift(), c.gift) << c.amount;
  }
}

TEST_F(BillLineTest, NoGiftOnIncomingBills) {
  auto purchase = NewBill(MakeType([](TDC_bill_type& t) { t.BType_iO = 1; }));
  TDc_bill_detail& l = AddLine(*purchase, 2, 0, 5);
  l.Material_Gift = 1;
  l.Material_Gift_Num = 10;
  l.SetAmount(25);
  EXPECT_DOUBLE_EQ(l.Mat_Gift(), 0);
}

TEST_F(BillLineTest, RefusedChangesSendTheirCodeAndKeepTheValue) {
  auto b = NewBill(TypeWithoutRights());
  EventLog log;
  log.Attach(*b);
  TDc_bill_detail& l = AddLine(*b, 1, 2, 0);
  log.events.clear();
  l.SetPrice(20);
  EXPECT_DOUBLE_EQ(l.Price(), 0);
  EXPECT_EQ(log.Count(6), 1);
  log.events.clear();
  l.SetPrice(0);
  EXPECT_TRUE(log.events.empty());
  l.Setbd_dicountper(10);
  EXPECT_EQ(log.Count(8), 1);
  EXPECT_DOUBLE_EQ(l.bd_dicountper(), 0);
}

TEST_F(BillLineTest, AQuantityInUnitsIsRefusedForACalculationUnit) {
  EventLog log;
  log.Attach(*bill);
  TDc_bill_detail& l = AddLine(*bill, 1, 1, 10);
  TBillDetailRow r;
  r.Process_Material_ID = 1;
  r.Amount = 1;
  r.Unit_ID = 1;
  r.CalcUt_id = 4;
  l.SetBDval(r);
  log.events.clear();
  l.SetUnitAmount(3);
  EXPECT_EQ(log.Count(19), 1);
  EXPECT_DOUBLE_EQ(l.Amount(), 1);
}

TEST_F(BillLineTest, ATotalSetsThePriceOrInPointOfSaleTheQuantity) {
  TDc_bill_detail& l = AddLine(*bill, 1, 5, 10);
  l.SetTotalPrice(100);
  EXPECT_DOUBLE_EQ(l.Price(), 20);
  bill->PosMode = true;
  l.SetTotalPrice(60);
  EXPECT_DOUBLE_EQ(l.UnitAmount(), 3);
  EXPECT_DOUBLE_EQ(l.Price(), 20);
}

TEST_F(BillLineTest, LoadingAStoredRowRecomputesTheDiscountFromItsPercent) {
  TDc_bill_detail& l = AddLine(*bill, 1, 0, 0);
  TBillDetailRow r;
  r.Process_Material_ID = 1;
  r.Amount = 2;
  r.Price = 5;
  r.Unit_ID = 1;
  r.bd_dicountper = 10;
  r.MatDiscount = 3;
  l.SetBDval(r);
  EXPECT_DOUBLE_EQ(l.TotalPrice(), 10);
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 1);
  r.bd_dicountper = 0;
  r.Price = 6;
  l.SetBDval(r);
  EXPECT_DOUBLE_EQ(l.MatDiscount(), 0);
}

TEST_F(BillLineTest, CopyingAndComparing) {
  TDc_bill_detail& a = AddLine(*bill, 1, 2, 10);
  TDc_bill_detailsList& list = bill->bill_detailsList();
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<TDc_bill_detail> c(a.ProcessDetails->CreateBillDetail());
    c->Material_ID = 3;
    c->SetUnit(3, 1, "piece");
    a.AddProcessDetail(*c.release());
  }
  a.Setbd_dicountper(10);
  TDc_bill_detail& b = list.Copy(a, false);
  ASSERT_EQ(b.ProcessDetails->Count(), 2);
  EXPECT_EQ(b.ProcessDetails->GetItem(0).ProcessParent, &b);
  EXPECT_EQ(a.ProcessDetails->GetItem(0).ProcessParent, &a);
  // Quantities, gifts and discount values do not count; delivery times before 1991 count as none.
  b.SetAmount(7);
  b.SetMat_Gift(1);
  ASSERT_NE(b.MatDiscount(), a.MatDiscount());
  a.Bill_DelivTime = TDateTime::FromDate(1990, 12, 31);
  b.Bill_DelivTime = TDateTime();
  EXPECT_TRUE(a.Compare(b));
  b.SetPrice(11);
  EXPECT_FALSE(a.Compare(b));
  std::unique_ptr<TDc_bill_detail> serial(b.SnList->CreateBillDetail());
  b.SnList->Add(serial.release(), false, nullptr);
  b.SetPrice(10);
  EXPECT_FALSE(a.Compare(b));

  TDc_bill_detail orphan(*session, nullptr, *bill);
  EXPECT_EQ(orphan.duplicate(true), nullptr);
}

class BillLineListTest : public BillLineTest {};

TEST_F(BillLineListTest, CountsUnitsAndStoredRows) {
  TDc_bill_detailsList& list = bill->bill_detailsList();
  for (int unit : {3, 5, 3}) {
    TDc_bill_detail& l = AddLine(*bill, 1, 1, 1);
    l.SetUnit(unit, 1, "u");
  }
  EXPECT_EQ(list.GetUnitslList(), "3,5");
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<TDc_bill_detail> c(list.GetItem(0).ProcessDetails->CreateBillDetail());
    list.GetItem(0).AddProcessDetail(*c.release());
  }
  list.Delete(&list.GetItem(2), false);
  EXPECT_EQ(list.RecordCount(), 5);
}

TEST_F(BillLineListTest, NewLinesAreRememberedUntilTheNextCalculation) {
  TDc_bill_detailsList& list = bill->bill_detailsList();
  bill->DisAbleCalcBill();
  AddLine(*bill, 1, 1, 1);
  std::unique_ptr<TDc_bill_detail> c(list.GetItem(0).ProcessDetails->CreateBillDetail());
  list.GetItem(0).AddProcessDetail(*c.release());
  EXPECT_EQ(list.TempNewAddList().size(), 1u);
  bill->EnableCalcBill();
  bill->CalcBill();
  EXPECT_TRUE(list.TempNewAddList().empty());
}

TEST_F(BillLineListTest, AnEventHandlerMayDeleteTheLineItIsToldAbout) {
  TDc_bill_detailsList& list = bill->bill_detailsList();
  AddLine(*bill, 1, 1, 10);
  AddLine(*bill, 1, 2, 10);
  bill->SetClassExternalEvents({}, {},
                               [&](const TBillEventSource* s, int id) {
                                 if (id == 42) list.Delete(const_cast<TDc_bill_detail*>(
                                                               dynamic_cast<const TDc_bill_detail*>(s)),
                                                           false);
                               },
                               {}, {}, {}, {});
  list.Delete(&list.GetItem(0), true);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_DOUBLE_EQ(bill->BillDetialsTotal(), 20);
  EventLog log;
  log.Attach(*bill);
  AddLine(*bill, 1, 1, 1);
  log.events.clear();
  list.ExchangeItmesIndex(0, 1);
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace quenda::test
