// Header operations and stock refusals of the bill model that the other tests leave out: the
// same-day date rule, the delivery company, the discount by bill total, and the serial, limit
// and restaurant-limit refusals.
#include <gtest/gtest.h>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/line_errors.h"
#include "bills/model/tests/bill_fixture.h"
#include "session/base/options.h"
#include "testsupport/err_code.h"

namespace quenda::test {
namespace {

class BillRulesHeaderTest : public BillDbTest {};

TEST_F(BillRulesHeaderTest, ADateOnTheSameDayChangesNothing) {
  auto b = NewBill(MakeType());
  b->Setcur_id(2);
  b->SetMovement_Date(TDateTime::FromDate(2024, 3, 10));
  b->SetBill_CheckTime(b->Movement_Date());
  b->SetCur_Equal(4);  // a rate the user typed
  EventLog log;
  log.Attach(*b);
  b->SetMovement_Date(TDateTime::FromDateTime(2024, 3, 10, 15, 30, 0));
  EXPECT_EQ(b->Movement_Date(), TDateTime::FromDate(2024, 3, 10));
  EXPECT_DOUBLE_EQ(b->Cur_Equal(), 4);
  EXPECT_EQ(log.Count(55), 0);
  b->SetMovement_Date(TDateTime::FromDate(2024, 3, 11));
  EXPECT_DOUBLE_EQ(b->Cur_Equal(), 3);  // the currency's rate on the new day
  EXPECT_EQ(b->Bill_CheckTime(), TDateTime::FromDate(2024, 3, 11));
  EXPECT_EQ(log.Count(55), 1);
}

TEST_F(BillRulesHeaderTest, ADestinationBranchBringsItsClientAndItsStore) {
  const int exchange = MakeType([](TDC_bill_type& t) {
    t.BType_brxchange = true;
    t.BType_Has_Bond = true;
    t.BType_exchange = true;
  });
  const int receiving = MakeType([&](TDC_bill_type& t) {
    t.BType_iO = 1;
    t.btype_refbills = "\"" + std::to_string(exchange) + "\"";
  });
  // Branch 3 takes the exchange's in-bills, keeps its goods in store 2 and is client 1 of ours.
  Exec("insert into comp_branchs (br_id, br_name, br_fatherid, br_bills, br_sotre, br_currentid, br_uuid) values "
       "(3,'three',0,'\"" + std::to_string(receiving) + "\"','\"2\"',1,uuid())");
  session->Branch()->br_count = 2;
  auto b = NewBill(exchange);
  ASSERT_TRUE(b->CheckToBranshVisible(false, 1));
  b->Setpay_type(true);
  b->SetToStorId(1);
  b->Setbill_tobrid(3);
  EXPECT_EQ(b->bill_tobrid(), 3);
  EXPECT_EQ(b->Client().clientId, 1);
  EXPECT_FALSE(b->pay_type());  // the branch owes for the goods
  EXPECT_EQ(b->ToStorId(), 2);
  session->Branch()->br_count = 0;
  Exec("delete from comp_branchs where br_id=3");
}

TEST_F(BillRulesHeaderTest, ADeliveryCompanyBringsItsChargesAndItsPrices) {
  Exec("delete from delivery_comp; delete from deliverycompspecialpr");
  Exec("insert into delivery_comp (delcomp_id, delcomp_name, delcomp_value, delcomp_percent) values (1,'fast',5,2),"
       "(2,'slow',3,0)");
  Exec("insert into deliverycompspecialpr (dcsp_utid, dcsp_price, dcsp_delcompid) values (1,12,1)");
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.Pr_Type = 1; }));  // selling prices
  TDc_bill_detail& line = AddLine(*b, 1, 1, 10);
  line.SetDefaultPrice(false);
  ASSERT_DOUBLE_EQ(line.Price(), 10);
  b->SetDelComp(1);
  EXPECT_EQ(b->DelivryRec.Bdel_DelCompId, 1);
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompPercent, 2);
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompFixedValue, 5);
  EXPECT_DOUBLE_EQ(line.Price(), 12);  // the company's own price of the unit
  b->SetDelComp(2);
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompPercent, 0);
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompFixedValue, 3);
  EXPECT_DOUBLE_EQ(line.Price(), 10);  // leaving a company with special prices prices again
  b->SetDelComp(0);
  EXPECT_EQ(b->DelivryRec.Bdel_DelCompId, 0);
  EXPECT_DOUBLE_EQ(b->DelivryRec.Bdel_DelCompFixedValue, 0);
}

TEST_F(BillRulesHeaderTest, TheDiscountByBillTotal) {
  Exec("delete from posdiscount; delete from pos_offers");
  Exec("insert into pos_offers (poffer_id, poffer_typeid, poffer_name, poffer_clientgroupid, poffer_brid, "
       "poffer_autoinsert, poffer_clientid, poffer_uuid) values (9,3,'by total',0,0,'Y',0,uuid())");
  session->Options().TherePosTotalDiscount = true;
  const int type = MakeType([](TDC_bill_type& t) {
    t.BType_AppliePOsDiscount = true;
    t.Bill_DisAcc_Acc = 13;
  });
  const struct {
    double val, per, want;
  } cases[] = {{1500, 0, 1000}, {300, 0, 300}, {0, 5, 50}};
  for (const auto& c : cases) {
    Exec("delete from posdiscount");
    Exec("insert into posdiscount (pdis_FromVal, pdis_ToVal, pdis_per, pdis_val, pdis_curid, pdis_poffer_id) values "
         "(500,2000," + std::to_string(c.per) + "," + std::to_string(c.val) + ",1,9)");
    auto b = NewBill(type);
    AddLine(*b, 1, 100, 10);
    ASSERT_TRUE(b->CheckPosDiscounttotal());
    EXPECT_DOUBLE_EQ(b->BillDiscount(), c.want) << c.val << " " << c.per;
    EXPECT_EQ(b->OfferId(), 9);
    ASSERT_TRUE(b->CheckPosDiscounttotal());  // again: the earlier discount is taken back first
    EXPECT_DOUBLE_EQ(b->BillDiscount(), c.want) << c.val << " " << c.per;
  }
  auto small = NewBill(type);
  AddLine(*small, 1, 10, 10);
  EXPECT_FALSE(small->CheckPosDiscounttotal());  // 100 lies below the band
  EXPECT_DOUBLE_EQ(small->BillDiscount(), 0);
  session->Options().TherePosTotalDiscount = false;
}

TEST_F(BillRulesHeaderTest, StockRefusalsOfSerialsLimitsAndRestaurantLimits) {
  TBC_Options& o = session->Options();
  const int type = MakeType([](TDC_bill_type& t) {
    t.BType_Has_Store = true;
    t.BType_Def_Store = 1;
  });
  // A serial that is not in stock.
  o.PreventNegSnSell = true;
  auto serial = NewBill(type);
  TDc_bill_detail& s = AddLine(*serial, 4, 1, 100);
  s.material_hassn = true;  // as the item card says
  s.Setm_sn("SN-1");
  EXPECT_EQ(ErrCodeOf([&] { serial->CheckNegativeMatAmt(false, true, nullptr, false, false); }), 1346);
  o.PreventNegSnSell = false;

  // A sale that takes the store below the item's minimum is marked on its line and asked
  // about; declined, the check fails and the mark stays.
  auto below = NewBill(type);
  std::string asked;
  below->SetClassExternalEvents({}, [&](const std::string& text, bool) { return asked = text, false; }, {}, {}, {}, {},
                                {});
  TDc_bill_detail& l = AddLine(*below, 1, 2, 10);
  l.Material_Min = 5;
  l.Material_Max = 50;
  EXPECT_FALSE(below->CheckNegativeMatAmt(false, false, nullptr, true, false));
  EXPECT_TRUE(below->bill_detailsList().ErrorList().CheckIfErrorExist(1372, &l));
  EXPECT_NE(asked.find("T3099"), std::string::npos);

  // Five pieces a day for the restaurant: six are refused, five pass.
  Exec("delete from Res_MatsLimit");
  Exec("insert into Res_MatsLimit (rml_matid, rml_permitamt, rml_frmbillid) values (1,5,0)");
  auto six = NewBill(type);
  AddLine(*six, 1, 6, 10);
  EXPECT_EQ(ErrCodeOf([&] { six->CheckNegativeMatAmt(false, false, nullptr, false, true); }), 1389);
  auto five = NewBill(type);
  AddLine(*five, 1, 5, 10);
  EXPECT_EQ(ErrCodeOf([&] { five->CheckNegativeMatAmt(false, false, nullptr, false, true); }), 0);
  Exec("delete from Res_MatsLimit");
}

}  // namespace
}  // namespace quenda::test
