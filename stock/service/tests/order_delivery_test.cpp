#include <gtest/gtest.h>

#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "stock/service/order_delivery.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda {
namespace {

// Order 1 asks for 10 of item 1 and 24 of item 2 (two units of 12). Bill 1 delivers 4 of
// item 1, bill 2 the 24 of item 2 and 2 more of item 1. Reservation bill 3 (origin kind 9)
// and bill 4, made from order 2, deliver nothing to order 1.
class OrderDeliveryTest : public test::StockDbTest {
 protected:
  static void SetUpTestSuite() {
    StockDbTest::SetUpTestSuite();
    Exec("insert into cust_or (Or_ID, client_id, Client_accid, or_storageid, Movement_Date) values"
         " (1,7,70,10,'2026-02-01'),(2,7,70,10,'2026-02-01');"
         "insert into or_detail (Or_Detail_ID, Or_ID, Process_Material_ID, Amount, Unit_ID, Price) values"
         " (1,1,1,10,11,3),(2,1,2,24,22,40);"
         "insert into bill (Bill_ID, Bill_Orgin, Bill_OrginId, bill_uuid) values"
         " (1,1,1,'b1'),(2,1,1,'b2'),(3,9,1,'b3'),(4,1,2,'b4');"
         "insert into bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Amount) values"
         " (1,1,1,4),(2,2,2,24),(3,2,1,2),(4,3,1,10),(5,4,1,10);");
  }
  void SetUp() override {
    StockDbTest::SetUp();
    q = session->Connection().CreateQuery();
  }
  // "item:remaining" per row.
  std::string Remaining(bool justpostive = true, bool IgnorProcessDet = true, bool sections = false) {
    BuildOrderRemainingItemsSql(*session, 1, q->SQL(), IgnorProcessDet, justpostive, 0, sections, false);
    q->Open();
    std::string rows;
    for (; !q->Eof(); q->Next())
      rows += (rows.empty() ? "" : " ") + q->FieldByName("mid1").AsString() + ":" + q->FieldByName("subMat").AsString();
    q->First();
    return rows;
  }
  // Adds a delivery of order 1 as bill `bill`.
  static void Deliver(int bill, int item, double amount, const std::string& mat_col = "NULL") {
    Exec("insert into bill (Bill_ID, Bill_Orgin, Bill_OrginId, bill_uuid) values (" + std::to_string(bill) + ",1,1,'d" +
         std::to_string(bill) + "');"
         "insert into bill_detail (Bill_ID, Process_Material_ID, Amount, mat_col) values (" + std::to_string(bill) +
         "," + std::to_string(item) + "," + std::to_string(amount) + "," + mat_col + ");");
  }
  static void Undeliver(int bill) {
    Exec("delete from bill_detail where Bill_ID=" + std::to_string(bill) + "; delete from bill where Bill_ID=" +
         std::to_string(bill));
  }

  std::unique_ptr<TQuery> q;
};

TEST_F(OrderDeliveryTest, RemainingQuantitiesOfAPartlyDeliveredOrder) {
  EXPECT_EQ(Remaining(), "1:4");  // item 2 is delivered in full
  EXPECT_EQ(q->FieldByName("Unit_ID").AsInteger(), 11);
  EXPECT_DOUBLE_EQ(q->FieldByName("Price").AsFloat(), 3);
  EXPECT_EQ(q->FieldByName("Client_ID").AsInteger(), 7);
  EXPECT_EQ(q->FieldByName("or_storageid").AsInteger(), 10);
  EXPECT_FALSE(Stor().CheckIsOrderISClosed(1, *q, true, true));
  EXPECT_EQ(Scalar("select count(*) from cust_or where Or_ID=1 and IS_Get='N'"), "1");
}

TEST_F(OrderDeliveryTest, FullAndOverDelivery) {
  Deliver(10, 1, 4);
  EXPECT_EQ(Remaining(false), "");
  EXPECT_TRUE(Stor().CheckOrderStatus(1, *q));
  EXPECT_EQ(Scalar("select IS_Get from cust_or where Or_ID=1"), "Y");
  Deliver(11, 1, 1.5);
  EXPECT_EQ(Remaining(false), "1:-1.5");  // over-delivered: still a difference
  EXPECT_EQ(Remaining(true), "");         // but nothing left to deliver
  EXPECT_TRUE(Stor().CheckOrderStatus(1, *q));
  Undeliver(11);
  Undeliver(10);
  EXPECT_FALSE(Stor().CheckOrderStatus(1, *q));
  EXPECT_EQ(Scalar("select IS_Get from cust_or where Or_ID=1"), "N");
}

TEST_F(OrderDeliveryTest, ComponentLinesCountOnlyWhenAsked) {
  Exec("insert into or_detail (Or_Detail_ID, Or_ID, Process_Material_ID, Process_Id, Amount) values (3,1,2,1,5)");
  EXPECT_EQ(Remaining(true, false), "1:4 2:5");  // the component of item 2 is not met by item 2's delivery
  EXPECT_EQ(Remaining(true, true), "1:4");
  Exec("delete from or_detail where Or_Detail_ID=3");
}

TEST_F(OrderDeliveryTest, SectionsKeepLinesApart) {
  Exec("insert into or_detail (Or_Detail_ID, Or_ID, Process_Material_ID, Amount, mat_col) values"
       " (4,1,3,5,'red~~~~~'),(5,1,3,5,'blue~~~~~')");
  Deliver(12, 3, 5, "'red~~~~~'");
  EXPECT_EQ(Remaining(true, true, true), "1:4 3:5");
  q->Last();
  EXPECT_EQ(q->FieldByName("Mat_Col1").AsString(), "blue");
  Deliver(13, 3, 3, "'red~~~~~'");  // more of red does not make up for blue
  EXPECT_EQ(Remaining(false, true, true), "1:4 3:-3 3:5");
  EXPECT_EQ(Remaining(false, true, false), "1:4 3:2");  // without sections: one item, 10 - 8
  Undeliver(13);
  Undeliver(12);
  Exec("delete from or_detail where Or_Detail_ID in (4,5)");
}

}  // namespace
}  // namespace quenda
