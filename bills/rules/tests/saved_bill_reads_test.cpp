// What the bill model reads from bills saved through the bill object: the purchase price of a
// serial number, a reference load of a stored bill and a load that hides items.
#include <gtest/gtest.h>

#include "bills/model/bill_details_load_p.h"
#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

using SavedBillReadsTest = RulesDbTest;

TEST_F(SavedBillReadsTest, ASerialNumberedItemSellsAtItsPurchasePriceWithTheMargin) {
  const int purchase = SaleType([](TDC_bill_type& t) {
    t.BType_iO = 1;
    t.BType_Madeen_Acc = 20;
    t.BType_Daen_Acc = 10;
  });
  auto b = Sale(purchase, {{4, 1, 200}});
  b->SetMovement_Date(TDateTime::FromDate(2024, 1, 10));
  TDc_bill_detail& l = b->bill_detailsList().GetItem(0);
  l.Setm_sn("SN1");
  l.Store_To_ID = 1;
  ASSERT_TRUE(SaveUnchecked(*b));
  ASSERT_EQ(Count("select count(*) from bill_detail where m_sn='SN1' and Bill_ID=" + std::to_string(b->bill_id)), 1);
  session->Options().UseSnBuyPrice = true;
  session->Options().SnPriceMargin = 10;
  TDc_bill::TItemPriceArgs a;
  a.Prtype = 1;
  a.MatId = 4;
  a.unitId = 4;
  a.Curid = 1;
  a.CurEqual = 1;
  a.Sn = "SN1";
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, a), 220);
  a.Prtype = 0;
  EXPECT_DOUBLE_EQ(TDc_bill::GetDefaultItemPriceForBill(*session, a), 80);
}

TEST_F(SavedBillReadsTest, AReferenceLoadWithoutOriginItemsTakesNoLine) {
  const int origin_type = SaleType();
  const int type = SaleType([](TDC_bill_type& t) { t.BType_refloadbillitems = false; });
  auto saved = Sale(origin_type, {{1, 3, 10}});
  ASSERT_TRUE(SaveChecked(*saved));
  const int origin = saved->bill_id;
  auto b = NewBill(type);
  TBillLineQueryArgs args;
  args.BillId = origin;
  args.JustReload = args.FillForRefrence = true;
  TQuery q(&db());
  BuildBillLineQuery(*session, *b, args, q);
  EXPECT_NE(q.SQL().Text().find("and Bill_detail.Bill_Detail_ID=-1"), std::string::npos);
  b->BillOriginList().Add(origin);
  EXPECT_TRUE(b->LoadBill(0, false, false, true, true, true, true, false, false));
  EXPECT_EQ(b->bill_detailsList().Count(), 0);
  // The same load with origin items takes the line.
  auto with_items = NewBill(origin_type);
  with_items->BillOriginList().Add(origin);
  with_items->LoadBill(0, false, false, true, true, true, true, false, false);
  EXPECT_EQ(with_items->bill_detailsList().Count(), 1);
}

TEST_F(SavedBillReadsTest, HiddenItemsAreLeftOutAndFlaggedOnAPlainLoad) {
  const int type = SaleType();
  auto saved = Sale(type, {{5, 1, 7}, {1, 1, 10}});
  ASSERT_TRUE(SaveUnchecked(*saved));
  const int stored = saved->bill_id;
  ASSERT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + std::to_string(stored)), 2);
  session->user().per_level = 0;  // item 5 is of level 3
  auto plain = NewBill(type);
  EXPECT_TRUE(plain->LoadBill(stored, false, false, true, false, true, true, false, false));
  EXPECT_EQ(plain->bill_detailsList().Count(), 1);
  EXPECT_TRUE(plain->HaveHiddenItems());
  auto reload = NewBill(type);
  reload->LoadBill(stored, true, false, true, false, true, true, false, false);
  EXPECT_EQ(reload->bill_detailsList().Count(), 1);
  EXPECT_FALSE(reload->HaveHiddenItems());
}

}  // namespace
}  // namespace quenda::test
