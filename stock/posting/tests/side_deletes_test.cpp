/*
 * Runs the side-table deletes of a bill against the test database and compares what is left. The
 * fixture refills the tables with rows for two bills before a test, the routines under test delete
 * or hand back SQL, and one string digest of the seven tables shows at once which rows went.
 * Attachments take another path: they go to a registered object, so a recording stub stands in for
 * the store and no table is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "stock/posting/bill_side_deletes.h"
#include "stock/pricing/tests/pricing_fixture.h"

namespace quenda {
namespace {

// Holds just the tables this suite has to add; the others it fills, such as bill_Delivery and
// packing_list_bills, must exist once the base suite set-up has run.
constexpr const char* kSideTables = R"sql(
CREATE TABLE IF NOT EXISTS bill_paymentsdet (bp_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  bp_bill_id int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS packing_list (pl_id int NOT NULL PRIMARY KEY) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS packing_list_details (pld_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  plid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
)sql";

class SideDeletesTest : public test::PricingDbTest {
 protected:
  // Hides the static method of the base, so the base set-up has to be called by name, and before
  // the first Exec.
  static void SetUpTestSuite() {
    PricingDbTest::SetUpTestSuite();
    Exec(kSideTables);
  }
  void SetUp() override {
    PricingDbTest::SetUp();
    // Bills 1 and 2 each with one row of every kind; packing lists 10 (bill 1) and 20 (bill 2).
    Exec("DELETE FROM bill_paymentsdet; DELETE FROM bill_Delivery; DELETE FROM pos_bill_Delivery;"
         "DELETE FROM pos_bill_addmmdetails; DELETE FROM packing_list; DELETE FROM packing_list_details;"
         "DELETE FROM packing_list_bills;"
         "INSERT INTO bill_paymentsdet (bp_bill_id) VALUES (1),(2);"
         "INSERT INTO bill_Delivery (bdel_Billid) VALUES (1),(2);"
         "INSERT INTO pos_bill_Delivery (bdel_Billid) VALUES (1),(2);"
         "INSERT INTO pos_bill_addmmdetails (bamm_bill_id) VALUES (1),(2);"
         "INSERT INTO packing_list (pl_id) VALUES (10),(20);"
         "INSERT INTO packing_list_details (plid) VALUES (10),(20);"
         "INSERT INTO packing_list_bills (pl_id, bill_id) VALUES (10,1),(20,2);");
  }
  // The bill ids or list ids left in each side table.
  std::string Left() {
    // With nothing deleted the digest is [1,2] four times, then [10,20] three times; the bracket
    // position tells the table.
    std::string all;
    for (const char* q :
         {"select group_concat(bp_bill_id order by 1) from bill_paymentsdet",
          "select group_concat(bdel_Billid order by 1) from bill_Delivery",
          "select group_concat(bdel_Billid order by 1) from pos_bill_Delivery",
          "select group_concat(bamm_bill_id order by 1) from pos_bill_addmmdetails",
          "select group_concat(pl_id order by 1) from packing_list",
          "select group_concat(plid order by 1) from packing_list_details",
          "select group_concat(pl_id order by 1) from packing_list_bills"})
      all += "[" + Scalar(q) + "]";
    return all;
  }
};

TEST_F(SideDeletesTest, EachRoutineRemovesOnlyItsBillsRows) {
  std::string sql;
  DeleteBillPayments(*session, 1);
  DeleteBillDelivery(*session, 1, false, sql);
  DeletePosBillDelivery(*session, 1, false, sql);
  DeletePosBillAddMMDetails(*session, 1, false, sql);
  // List id 0 makes bill 1 the key: its list 10 goes from the list, its details and its link to
  // the bill.
  EXPECT_TRUE(DeletePackingList(*session, 0, 1));
  EXPECT_EQ(Left(), "[2][2][2][2][20][20][20]");
}

TEST_F(SideDeletesTest, SqlOnlyHandsBackTheStatementAndRunsNothing) {
  std::string sql;
  DeletePosBillAddMMDetails(*session, 7, true, sql);
  EXPECT_EQ(sql, "delete from pos_bill_addmmdetails where bamm_bill_id=7;");
  // The same string is passed again and must hold just the new statement, so the routines
  // overwrite it and do not append. Bill 1 has rows, so the unchanged digest below shows that
  // nothing ran.
  DeleteBillDelivery(*session, 1, true, sql);
  EXPECT_EQ(sql, "delete from bill_Delivery where bdel_Billid=1;");
  GetDeletePosBillPaymentsSql(1, sql);
  EXPECT_EQ(sql, "delete from pos_bill_paymentsdet where bp_bill_id=1;");
  EXPECT_EQ(Left(), "[1,2][1,2][1,2][1,2][10,20][10,20][10,20]");
}

TEST_F(SideDeletesTest, PackingListByIdOrByBill) {
  EXPECT_FALSE(DeletePackingList(*session, 0, 3));  // a bill without a list
  // With neither id given the call still reports success, unlike a bill without a list, and
  // deletes nothing.
  EXPECT_TRUE(DeletePackingList(*session, 0, 0));
  EXPECT_EQ(Left(), "[1,2][1,2][1,2][1,2][10,20][10,20][10,20]");
  EXPECT_TRUE(DeletePackingList(*session, 20, 0));
  EXPECT_EQ(Left(), "[1,2][1,2][1,2][1,2][10][10][10]");
}

// Joins the arguments into one string, so a single comparison covers their values and their order.
struct RecordingDeleter : TAttachmentsDeleter {
  std::string call;
  bool Del_Attachments(Tu_session&, int att_id, int orgin, int orginid, int ref1, int ref2, bool log,
                       const std::string& uuid) override {
    call = std::to_string(att_id) + "," + std::to_string(orgin) + "," + std::to_string(orginid) + "," +
           std::to_string(ref1) + "," + std::to_string(ref2) + "," + (log ? "Y" : "N") + "," + uuid;
    return true;
  }
};

TEST_F(SideDeletesTest, AttachmentsGoToTheRegisteredStore) {
  EXPECT_FALSE(DeleteAttachments(*session, 0, 3, 9, 0, 0, true));
  RecordingDeleter d;
  SetAttachmentsDeleter(&d);
  EXPECT_TRUE(DeleteAttachments(*session, 0, 3, 9, 4, 0, true));
  // The recorder lives on this test's stack, so the pointer is taken back before it dies.
  // EXPECT_TRUE above lets a failing test still reach this line.
  SetAttachmentsDeleter(nullptr);
  EXPECT_EQ(d.call, "0,3,9,4,0,Y,getnewuuid");
}

}  // namespace
}  // namespace quenda
