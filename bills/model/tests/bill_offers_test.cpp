// Point-of-sale item offers on a bill's lines (gifts, value, bundle and up-to offers, the gift
// choices of check mode) and the offer records.
#include <gtest/gtest.h>

#include "bills/model/group_offers.h"
#include "bills/model/pos_offers.h"
#include "bills/model/tests/bill_fixture.h"

namespace quenda::test {
namespace {

class BillOffersTest : public BillDbTest {
 protected:
  void SetUp() override {
    BillDbTest::SetUp();
    session->Options().ThereMatPosConditionDiscount = true;
    Exec("delete from pos_conditiondiscount; delete from pos_offers; delete from bill_discounts; delete from bill");
  }
  void TearDown() override {
    session->Options().ThereMatPosConditionDiscount = false;
    Exec("delete from pos_conditiondiscount; delete from pos_offers; delete from bill_discounts; delete from bill");
    BillDbTest::TearDown();
  }
  // An automatic offer on item 1 in its unit 1: a quantity offer (buy `required`, get `value`
  // free, or a `percent` discount of the gift value) or a value offer. Without `head` the
  // condition is one more of the offer already there.
  void Offer(bool quantity, double required, double value, bool gift, double percent = 0, double bundle = 0,
             double cap = 0, int type = 1, double upto = 0, bool head = true) {
    if (head)
      Exec("insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_clientgroupid, poffer_brid, "
           "poffer_autoinsert, poffer_clientid, poffer_notRepdaycount, poffer_uuid) values (1," +
           std::to_string(type) + ",'offer',0,0,'Y',0,0,uuid())");
    Exec("insert into pos_conditiondiscount (mg_ID, mat_count, mat_tocount, discountval, quan_discount, pcd_curid, "
         "rec_type, discountper, allowedamount, TotalVal, pcd_poffer_id, pcd_poffer_amount, discount_unitid, "
         "pcd_gift_matlist, pcd_setgift, pcd_autosetgift) values (1," + std::to_string(required) + "," +
         std::to_string(upto) + "," + std::to_string(value) + ",'" + (quantity ? "Y" : "N") + "',1,0," +
         std::to_string(percent) + ",0," + std::to_string(bundle) + ",1," + std::to_string(cap) + ",1,'','" +
         (gift ? "Y" : "N") + "','N')");
  }
  int OfferType() {
    return MakeType([](TDC_bill_type& t) { t.BType_AppliePOsDiscount = true; });
  }
};

TEST_F(BillOffersTest, BuyTwoGetOneFree) {
  Offer(true, 2, 1, true);
  struct Case {
    double units;
    double paid, gift;
  } cases[] = {{3, 2, 1}, {5, 4, 1}, {1, 1, 0}};
  for (const Case& c : cases) {
    auto b = NewBill(OfferType());
    TDc_bill_detail& l = AddLine(*b, 1, c.units, 10);
    EXPECT_DOUBLE_EQ(l.UnitAmount(), c.paid) << c.units;
    EXPECT_DOUBLE_EQ(l.UnitGift(), c.gift) << c.units;
    EXPECT_DOUBLE_EQ(l.bd_pofferGift(), c.gift) << c.units;
    EXPECT_EQ(l.bd_pofferid(), c.gift > 0 ? 1 : 0);
  }
}

TEST_F(BillOffersTest, ACapAllowsOneRepetition) {
  Offer(true, 2, 1, true, 0, 0, 3);
  auto b = NewBill(OfferType());
  TDc_bill_detail& l = AddLine(*b, 1, 6, 10);
  EXPECT_DOUBLE_EQ(l.UnitAmount(), 5);
  EXPECT_DOUBLE_EQ(l.UnitGift(), 1);
}

TEST_F(BillOffersTest, AGiftValueGivenAsDiscount) {
  Offer(true, 2, 1, false, 100);
  auto b = NewBill(OfferType());
  AddLine(*b, 1, 3, 10);
  ASSERT_EQ(b->bill_detailsList().Count(), 1);  // every unit was used: no split
  EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(0).MatDiscount(), 10);
}

TEST_F(BillOffersTest, ValueBundleAndUpToOffers) {
  Offer(false, 2, 5, false);  // 5 off every 2 units
  auto value = NewBill(OfferType());
  AddLine(*value, 1, 5, 10);
  ASSERT_EQ(value->bill_detailsList().Count(), 2);
  EXPECT_DOUBLE_EQ(value->bill_detailsList().GetItem(0).UnitAmount(), 4);
  EXPECT_DOUBLE_EQ(value->bill_detailsList().GetItem(0).MatDiscount(), 10);
  EXPECT_DOUBLE_EQ(value->bill_detailsList().GetItem(1).UnitAmount(), 1);
  EXPECT_DOUBLE_EQ(value->bill_detailsList().GetItem(1).MatDiscount(), 0);
  EXPECT_EQ(value->bill_detailsList().GetItem(1).bd_pofferid(), 0);

  Exec("delete from pos_conditiondiscount; delete from pos_offers");
  Offer(false, 3, 0, false, 0, 25);  // 3 units for 25
  auto bundle = NewBill(OfferType());
  AddLine(*bundle, 1, 3, 10);
  EXPECT_DOUBLE_EQ(bundle->bill_detailsList().GetItem(0).MatDiscount(), 5);

  Exec("delete from pos_conditiondiscount; delete from pos_offers");
  Offer(false, 1, 2, false, 0, 0, 0, 4, 3);  // 2 off each unit, up to 3 units
  auto upto = NewBill(OfferType());
  AddLine(*upto, 1, 5, 10);
  ASSERT_EQ(upto->bill_detailsList().Count(), 2);
  EXPECT_DOUBLE_EQ(upto->bill_detailsList().GetItem(0).UnitAmount(), 3);
  EXPECT_DOUBLE_EQ(upto->bill_detailsList().GetItem(0).MatDiscount(), 6);
}

// A bundle of 3 for 25 gives way to 6 off every 2 units when a line is lowered: the value
// offer shares its discount by quantity, whatever the bundle's value was before.
TEST_F(BillOffersTest, AValueOfferAfterABundleGaveWaySharesByQuantity) {
  Offer(false, 3, 0, false, 0, 25);
  Offer(false, 2, 6, false, 0, 0, 0, 1, 0, false);
  auto b = NewBill(OfferType());
  TDc_bill_detail& first = AddLine(*b, 1, 1, 10);
  TDc_bill_detail& second = AddLine(*b, 1, 2, 10);
  ASSERT_DOUBLE_EQ(first.MatDiscount() + second.MatDiscount(), 5);
  second.SetAmount(1);
  EXPECT_DOUBLE_EQ(first.MatDiscount(), 3);
  EXPECT_DOUBLE_EQ(second.MatDiscount(), 3);
}

// An offer that a client may have once a week: client 1 had it two days ago on a sale, so his
// new sale gets no gift; a bill without a client still does.
TEST_F(BillOffersTest, AnOfferTheClientHadLatelyIsSkipped) {
  Offer(true, 2, 1, true);
  Exec("update pos_offers set poffer_notRepdaycount=7");
  const int type = OfferType();
  Exec("insert into bill (Bill_ID, Bill_Type_ID, client_id, Movement_Date, bill_uuid) values (41," +
       std::to_string(type) + ",1,date_sub(curdate(), interval 2 day),uuid());"
       "insert into bill_discounts (bd_bill_id, bd_bill_details_id, bd_orgin, bd_orgin_Id) values (41,0,1,1)");
  const struct {
    int client;
    double gift;
  } cases[] = {{1, 0}, {0, 1}};
  for (const auto& c : cases) {
    auto b = NewBill(type);
    if (c.client != 0) b->SetClient(c.client, 0, false, false);
    TDc_bill_detail& l = AddLine(*b, 1, 3, 10);
    EXPECT_DOUBLE_EQ(l.UnitGift(), c.gift) << c.client;
  }
}

TEST_F(BillOffersTest, CheckModeListsTheGiftsLeftToChoose) {
  auto b = NewBill(OfferType());
  TDc_bill_detail& l = AddLine(*b, 1, 7, 10);  // no offer yet: the line stays as it is
  Offer(true, 3, 1, true);
  l.LoadMatGroupId();
  TAvilableOffersArr choices;
  l.GetOfferGiftItems(choices);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_DOUBLE_EQ(choices[0].OfferGiftAmount, 2);
  EXPECT_EQ(choices[0].AllowGiftMatList, IntArray{1});
  TMatGroupOffer* offer = b->MatGrouOfferList().GetMatGrouOfferByBillDetail(l);
  ASSERT_NE(offer, nullptr);
  EXPECT_DOUBLE_EQ(offer->Mg_count, 1);
}

TEST_F(BillOffersTest, AllowedQuantityOfAGroup) {
  Exec("insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_clientgroupid, poffer_brid, "
       "poffer_autoinsert, poffer_clientid, poffer_uuid) values (1,1,'limit',0,0,'Y',0,uuid());"
       "insert into pos_conditiondiscount (mg_ID, mat_count, discountval, quan_discount, pcd_curid, rec_type, "
       "allowedamount, pcd_poffer_id, pcd_setgift) values (1,20,1,'Y',1,0,10,1,'Y')");
  auto b = NewBill(OfferType());
  AddLine(*b, 1, 12, 10);
  EXPECT_EQ(ErrCodeOf([&] { b->MatGrouOfferList().CheckData(); }), 1368);
  auto ok = NewBill(OfferType());
  AddLine(*ok, 1, 8, 10);
  EXPECT_TRUE(ok->MatGrouOfferList().CheckData());
}

TEST_F(BillOffersTest, OfferRecords) {
  Exec("insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_autoinsert, poffer_quantity, "
       "poffer_clientquantity, poffer_sdate, poffer_uuid) values (4,2,'four','Y',3,0,'2024-05-01 10:00',uuid()),"
       "(7,5,'seven','N',0,1,null,uuid()),(9,0,'nine','Y',0,0,null,uuid())");
  Exec("insert into pos_conditiondiscount (mg_ID, rec_type, pcd_poffer_id, pcd_curid, pcd_gift_matlist, pcd_setgift, "
       "pcd_autosetgift) values (3,1,4,1,'1,2','Y','Y'),(1,0,4,1,'','Y','Y')");
  TDC_pos_offers offer(*session);
  offer.LoadPffer(4);
  EXPECT_EQ(offer.poffer_sdate, TDateTime::FromDate(2024, 5, 1));
  ASSERT_EQ(offer.pos_conditiondiscountList.size(), 2u);
  EXPECT_FALSE(offer.pos_conditiondiscountList[0].pcd_autosetgift);  // a gift list rules it out
  EXPECT_TRUE(offer.pos_conditiondiscountList[1].pcd_autosetgift);
  EXPECT_EQ(offer.pos_conditiondiscountList[0].ut_name, "-");
  EXPECT_EQ(offer.pos_conditiondiscountList.FindItem(1, 0), &offer.pos_conditiondiscountList[1]);
  offer.LoadPffer(7);
  EXPECT_TRUE(offer.pos_conditiondiscountList.empty());
  offer.LoadPffer(99);
  EXPECT_EQ(offer.poffer_id(), 0);

  IntArray ids{4, 7, 9};
  TDC_pos_offers::GetNotAutoInsertList(*session, ids);
  EXPECT_EQ(ids, IntArray{7});
}

}  // namespace
}  // namespace quenda::test
