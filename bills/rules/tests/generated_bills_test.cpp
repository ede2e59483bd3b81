// Bills that other bills make: the discount bill of origin 12 and the exchange in-bill of origin
// 17, kept in line with their source and deleted with it; and the nightly cost recalculation
// task that back-dated bills feed.
#include <gtest/gtest.h>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"
#include "admin/extensions/schedule_task.h"

namespace quenda::test {
namespace {

class GeneratedBillsTest : public RulesDbTest {
 protected:
  // "type/origin/origin id" of the bills a bill made, by origin kind.
  std::string MadeFrom(int kind, int bill_id) {
    return Text("select group_concat(concat(Bill_Type_ID,'/',Bill_Orgin,'/',Bill_OrginId)) from bill "
                "where Bill_Orgin=" + std::to_string(kind) + " and Bill_OrginId=" + std::to_string(bill_id));
  }
  int IncomingType(int store, int debit = 20, int credit = 10,
                   const std::function<void(TDC_bill_type&)>& more = {}) {
    return SaleType([&](TDC_bill_type& t) {
      t.BType_iO = 1;
      t.BType_Madeen_Acc = debit;
      t.BType_Daen_Acc = credit;
      t.BType_Def_Store = store;
      if (more) more(t);
    });
  }
  // "cash-flag debit credit" of a made bill, and its voucher per account.
  std::string BookedAs(int kind, int bill_id) {
    const std::string made = " from bill where Bill_Orgin=" + std::to_string(kind) + " and Bill_OrginId=" +
                             std::to_string(bill_id);
    return Text("select concat(Pay_Type,' ',Bill_Madeen_Acc,' ',Bill_Dean_Acc)" + made) + " | " +
           Text("select group_concat(concat(MM_Acc_Id,':',round(MM_Val)) order by MM_Acc_Id) from acc_moneymoves"
                " where MM_Bn_Id=(select Bill_Bonds_ID" + made + ")");
  }
};

TEST_F(GeneratedBillsTest, ADiscountBillFollowsItsBillAndGoesWithIt) {
  const int discount = IncomingType(1);
  const int purchase = SaleType([discount](TDC_bill_type& t) {
    t.BType_iO = 1;
    t.BType_Madeen_Acc = 20;
    t.BType_Daen_Acc = 10;
    t.BType_workasdiscountbill = true;
    t.BType_discountbilltypeid = discount;
  });
  auto b = Sale(purchase, {{1, 4, 10}, {2, 2, 5}});
  ASSERT_TRUE(SaveChecked(*b));
  const std::string made = MadeFrom(12, b->bill_id);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.substr(0, made.find('/')), std::to_string(discount));
  ASSERT_TRUE(SaveChecked(*b));  // saved again: the same discount bill, brought in line
  EXPECT_EQ(MadeFrom(12, b->bill_id), made);
  ASSERT_TRUE(b->DelBill(TDelBillArgs{}));
  EXPECT_EQ(MadeFrom(12, b->bill_id), "");
}

// Made for their own type, generated bills book on that type's accounts as its cash bills.
TEST_F(GeneratedBillsTest, ADiscountBillBooksOnItsTypesAccounts) {
  const int discount = IncomingType(1, 14, 15);
  const int purchase = IncomingType(1, 20, 10, [discount](TDC_bill_type& t) {
    t.BType_workasdiscountbill = true;
    t.BType_discountbilltypeid = discount;
  });
  auto b = Sale(purchase, {{1, 4, 10}});
  b->bill_detailsList().GetItem(0).Setbd_buynewval(8);  // the discount bill takes the goods at 8
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(BookedAs(12, b->bill_id), "Y 14 15 | 14:32,15:-32");
}

TEST_F(GeneratedBillsTest, AReservationBillBooksOnItsTypesAccounts) {
  const int reservation = IncomingType(2, 14, 15);
  const int sale = SaleType([reservation](TDC_bill_type& t) {
    t.btype_usestockres = true;
    t.btype_stockresbtypeid = reservation;
    t.btype_stockresfrmstor = 1;
    t.btype_stockrestostor = 2;
  });
  auto b = Sale(sale, {{1, 4, 10}});
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(MadeFrom(11, b->bill_id), std::to_string(reservation) + "/11/" + std::to_string(b->bill_id));
  EXPECT_EQ(BookedAs(11, b->bill_id), "Y 14 15 | 14:40,15:-40");
}

TEST_F(GeneratedBillsTest, AnExchangeMakesItsInBillAtTheLinesCost) {
  const int in = IncomingType(2);
  const int exchange = SaleType([in](TDC_bill_type& t) {
    t.BType_exchange = true;
    t.BType_inbillid = in;
    t.Bill_DisAcc_Acc = 13;
  });
  auto b = Sale(exchange, {{1, 4, 10}});
  b->SetToStorId(2);
  b->SetBillDiscount(8);  // the goods cost 32 net: 8 a piece
  const int bills = Count("select count(*) from bill");
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(MadeFrom(17, b->bill_id), std::to_string(in) + "/17/" + std::to_string(b->bill_id));
  const std::string in_id = Text("select bill_id from bill where Bill_Orgin=17 and Bill_OrginId=" +
                                 std::to_string(b->bill_id));
  // The in-bill takes the goods at their net cost, without the discount.
  EXPECT_EQ(Text("select concat(round(Amount),' at ',round(Price,2),' into ',Store_To_ID) from bill_detail where bill_id=" +
                 in_id),
            "4 at 8.00 into 2");
  // It is a cash bill of its type, and its voucher books the goods on the type's accounts.
  EXPECT_EQ(Text("select concat(Pay_Type,' ',Bill_Madeen_Acc,' ',Bill_Dean_Acc) from bill where bill_id=" +
                 in_id),
            "Y 20 10");
  EXPECT_EQ(Text("select group_concat(concat(MM_Acc_Id,':',round(MM_Val)) order by MM_Acc_Id desc) from acc_moneymoves"
                 " inner join bill on Bill_Bonds_ID=MM_Bn_Id where bill_id=" + in_id),
            "20:32,10:-32");
  ASSERT_TRUE(b->DelBill(TDelBillArgs{}));
  EXPECT_EQ(MadeFrom(17, b->bill_id), "");
  EXPECT_EQ(Count("select count(*) from bill"), bills);

  // A delete of an exchange whose in-bill was never made makes none.
  auto never = Sale(exchange, {{1, 1, 10}});
  never->MakeExchangeInBill(999999, true, "");
  EXPECT_EQ(Count("select count(*) from bill"), bills);
}

TEST_F(GeneratedBillsTest, TheNightlyTaskStartsAFreshItemListAfterItRanAndSkipsLockedDates) {
  Exec("delete from scheduletask_tbl");
  TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 10), TDateTime(), IntArray{1, 2}, 0, {}, {}, {}, true);
  const int id = Count("select sch_id from scheduletask_tbl");
  {
    TDC_ScheduleTask ran(*session, nullptr, "ScheduleTask_tbl");
    ran.LoadRecord(id);
    ran.SetLastExcute(TDateTime::FromDate(2024, 3, 11));  // the scheduler ran it
  }
  TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 12), TDateTime(), IntArray{3}, 0, {}, {}, {}, true);
  TDC_ScheduleTask task(*session, nullptr, "ScheduleTask_tbl");
  task.LoadRecord(id);
  EXPECT_EQ(task.ReCalcCostItems, (IntArray{3}));
  EXPECT_EQ(task.scheduletask_executedcount, 0);
  EXPECT_EQ(Count("select count(*) from scheduletask_tbl"), 1);

  session->Options().AccFileLockDate = TDateTime::FromDate(2024, 3, 20);
  TBC_bill::RecalcMatCost(*session, TDateTime::FromDate(2024, 3, 15), TDateTime(), IntArray{4}, 0, {}, {}, {}, true);
  session->Options().AccFileLockDate = TDateTime();
  task.LoadRecord(id);
  EXPECT_EQ(task.ReCalcCostItems, (IntArray{3}));
}

TEST_F(GeneratedBillsTest, ABackDatedBillSchedulesItsItemsWhenLaterMovesExist) {
  Exec("delete from scheduletask_tbl");
  TBC_Options& o = session->Options();
  o.AutoRetransFer = o.AddReCalcCostToSchedule = true;
  // Ahead of every other bill of the suite, so that only these two meet.
  const TDateTime ahead = Now().DateOnly().AddDays(30);
  const int purchase = IncomingType(1), sale = SaleType();
  auto later = Sale(sale, {{1, 1, 10}});
  later->SetMovement_Date(ahead.AddDays(10));
  ASSERT_TRUE(SaveUnchecked(*later));
  EXPECT_EQ(Count("select count(*) from scheduletask_tbl"), 0);  // nothing moved after it
  auto earlier = Sale(purchase, {{1, 5, 8}, {2, 5, 8}});
  earlier->SetMovement_Date(ahead);
  ASSERT_TRUE(SaveUnchecked(*earlier));
  o.AutoRetransFer = o.AddReCalcCostToSchedule = false;
  TDC_ScheduleTask task(*session, nullptr, "ScheduleTask_tbl");
  task.LoadRecord(Count("select sch_id from scheduletask_tbl"));
  EXPECT_EQ(task.ReCalcCostItems, (IntArray{1}));  // item 2 has no later move
  EXPECT_EQ(task.ReCalcCostPeriodSdate.DateOnly(), ahead);
}

}  // namespace
}  // namespace quenda::test
