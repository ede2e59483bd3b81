#include <gtest/gtest.h>

#include "bills/model/bill_details_list.h"
#include "pos/tests/pos_fixture.h"

namespace quenda::test {
namespace {

class LineEditsTest : public PosDbTest {
 protected:
  void SetUp() override {
    PosDbTest::SetUp();
    Exec("update user_permissions set Password='" + TDC_user::TypedPwdForm("boss") + "' where User_Permissions_ID=1");
  }
  // The session's user becomes one without any right.
  void Powerless() {
    session->user().UserID = 5;
    session->user().UserPermissions.Load_Permission(std::string(800, '0'));
  }
  // A supervisor answers the password prompt with `answer`; counts the prompts.
  void Supervisor(TBC_Pos& pos, const std::string& answer) {
    pos.SetClassExternalEvents({}, {}, {}, {}, {}, {}, [this, answer](const std::string&, const std::string&, char) {
      ++asked;
      return answer;
    });
  }
  int asked = 0;
};

TEST_F(LineEditsTest, SavedLinesNeedARightThatASupervisorMayGrant) {
  auto pos = SavedTableBill(MakeTable("R1"), {{1, 3, 10}});
  TDc_bill_detail* line = &pos->bill_detailsList()[0];
  ASSERT_NE(line->Bill_Detail_ID, 0);
  ClearLog();
  Powerless();
  // Refused before anything changes.
  EXPECT_EQ(ErrCodeOf([&] { pos->EditBillDetailAmount(line, 2, 0, true); }), 1477);
  EXPECT_EQ(line->Amount(), 3);
  EXPECT_EQ(ErrCodeOf([&] { pos->DeleteBillDetail(line, 0, true); }), 1477);
  EXPECT_EQ(LogRows(3) + LogRows(4), 0);
  // Lowering asks twice (374, then 419); the supervisor's id goes to the log.
  Supervisor(*pos, "boss");
  EXPECT_TRUE(pos->EditBillDetailAmount(line, 2, 0, true));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(line->Amount(), 2);
  EXPECT_EQ(LogRows(3, "rml_oldval=3 and rml_newval=2 and rml_adminid=1"), 1);
  // Raising asks only for 419.
  asked = 0;
  EXPECT_TRUE(pos->EditBillDetailAmount(line, 4, 0, true));
  EXPECT_EQ(asked, 1);
  // Quantity 0 of a line without gifts deletes it, logged as a deletion.
  EXPECT_TRUE(pos->EditBillDetailAmount(line, 0, 0, true));
  EXPECT_EQ(pos->bill_detailsList().Count(), 0);
  EXPECT_EQ(LogRows(4, "rml_matid=1 and rml_Qnt=4"), 1);
}

TEST_F(LineEditsTest, UnsavedLinesChangeFreelyAndOnlyPricesAreLogged) {
  auto pos = SavedTableBill(MakeTable("U1"), {{1, 1, 10}});
  TDc_bill_detail& fresh = AddLine(*pos, 2, 2, 0);
  ClearLog();
  Powerless();
  EXPECT_TRUE(pos->EditBillDetailAmount(&fresh, 1, 0, true));
  EXPECT_TRUE(pos->EditBillDetailGifts(&fresh, 1, 0, true));
  EXPECT_TRUE(pos->EditBillDetailPrice(&fresh, 6, 0, true));  // no price yet: priced freely, still logged
  EXPECT_EQ(LogRows(2, "rml_oldval=0 and rml_newval=6"), 1);
  EXPECT_EQ(ErrCodeOf([&] { pos->EditBillDetailPrice(&fresh, 7, 0, true); }), 1477);
  EXPECT_EQ(LogRows(3), 0);
  EXPECT_TRUE(pos->DeleteBillDetail(&fresh, 0, true));
  EXPECT_EQ(LogRows(4), 0);
  EXPECT_EQ(pos->bill_detailsList().Count(), 1);
}

TEST_F(LineEditsTest, PriceTotalDiscountsNotesAndLinesById) {
  auto pos = SavedTableBill(MakeTable("T1"), {{1, 3, 10}});
  TDc_bill_detail* line = &pos->bill_detailsList()[0];
  const int id = line->Bill_Detail_ID;
  session->Options().posModifySpriceforTotal = false;
  EXPECT_TRUE(pos->EditBillDetailPriceTotal(line, 50, 0, false));
  EXPECT_EQ(line->Amount(), 5);  // 50 at a price of 10
  session->Options().posModifySpriceforTotal = true;
  EXPECT_TRUE(pos->EditBillDetailPriceTotal(line, 30, 0, false));
  EXPECT_EQ(line->Price(), 6);  // 30 over a quantity of 5

  session->Options().MaxposDiscount = 10;
  EXPECT_FALSE(pos->EditBillDetailDiscountPercent(line, 5, 0, false));
  session->Options().MaxposDiscount = 0;
  EXPECT_TRUE(pos->EditBillDetailDiscountPercent(line, 5, 0, false));
  EXPECT_EQ(line->bd_dicountper(), 5);

  EXPECT_TRUE(pos->EditBillDetailNote(id, "no onions", 0));
  EXPECT_EQ(line->Acc_Notes(), "no onions");
  for (int bad : {0, -1, 987654}) {
    EXPECT_FALSE(pos->EditBillDetailAmount(bad, 1, 0, false)) << bad;
    EXPECT_FALSE(pos->EditBillDetailPrice(bad, 1, 0, false)) << bad;
    EXPECT_FALSE(pos->DeleteBillDetail(bad, 0, false)) << bad;
    EXPECT_FALSE(pos->EditBillDetailNote(bad, "x", 0)) << bad;
  }
  EXPECT_TRUE(pos->EditBillDetailGifts(id, 1, 0, false));
  EXPECT_EQ(line->Mat_Gift(), 1);
}

TEST_F(LineEditsTest, FastFoodModeAsksItsOwnRights) {
  auto pos = Controller();  // neither terminal nor table: fast food
  pos->SetStorId(1);
  TDc_bill_detail& line = AddLine(*pos, 1, 3, 10);
  line.Bill_Detail_ID = 77;  // as if saved
  Powerless();
  session->user().UserPermissions.Load_Permission(std::string(154, '0') + "1" + std::string(600, '0'));
  // Lowering needs 155 only; changing the quantity needs nothing more at a counter.
  EXPECT_TRUE(pos->EditBillDetailAmount(&line, 2, 0, true));
  EXPECT_EQ(ErrCodeOf([&] { pos->EditBillDetailPrice(&line, 9, 0, true); }), 1477);  // 402
}

}  // namespace
}  // namespace quenda::test
