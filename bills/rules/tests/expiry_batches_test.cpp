// Outgoing lines of dated items take their batches from the stock that saved purchases left:
// a line is split over the batches in date order, and an assembled item's dated component is
// split over its batches the same way.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

// Item 60 tracks expiry dates; the meal 70 is assembled from 3 of the dated bread 80.
constexpr const char* kBatchRows = R"sql(
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,
    per_level, mat_isfrez, Material_expired_Date, is_pr, material_hassn, mat_usevatper, mat_usevat, material_uuid) VALUES
  (60,'I60','dated','dated',1,1,0,'N','Y','N','N','Y','N',uuid()),
  (70,'I70','meal','meal',1,1,0,'N','N','Y','N','Y','N',uuid()),
  (80,'I80','bread','bread',1,1,0,'N','Y','N','N','Y','N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) VALUES
  (60,'piece',60,1,10,8,'',uuid()),(70,'piece',70,1,30,20,'',uuid()),(80,'piece',80,1,2,1,'',uuid());
INSERT INTO process_details (Process_ID, Material_Id, Material_Ammount, Material_Unit_ID, prd_type) VALUES
  (70,80,3,80,0);
)sql";

class ExpiryBatchesTest : public RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kBatchRows);
  }
  void TearDown() override {
    session->Options().BillAudit = false;
    RulesDbTest::TearDown();
  }
  // A saved purchase into store 1 of `amount` of the dated `item`, expiring on `expiry`.
  void Buy(int item, double amount, TDateTime expiry) {
    auto b = NewRulesBill(purchase_type_);
    b->SetStorId(1);
    TDc_bill_detail& l = AddLine(*b, item, amount, 1);
    l.Material_HasExpiredDate = true;  // as the item lookup sets it
    l.SetExpire_Date(expiry);
    ASSERT_TRUE(SaveChecked(*b));
  }
};

TEST_F(ExpiryBatchesTest, AnOutgoingLineIsSplitOverItsBatchesInDateOrder) {
  const TDateTime first = TDateTime::FromDate(2025, 1, 31), second = TDateTime::FromDate(2025, 6, 30);
  Buy(60, 6, first);
  Buy(60, 4, second);
  auto b = NewRulesBill(SaleType());
  b->CorrectExpirDate = false;  // the line is built first, then split
  TDc_bill_detail& l = AddLine(*b, 60, 8, 10);
  l.Material_HasExpiredDate = true;
  l.DoSetUnitGift(2);
  b->CorrectExpirDate = true;
  EXPECT_TRUE(l.CorrectExpdate(false, false, {}));
  const TDc_bill_detailsList& lines = b->bill_detailsList();
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ((std::pair{lines.GetItem(0).UnitAmount(), lines.GetItem(0).UnitGift()}), (std::pair{6.0, 0.0}));
  EXPECT_EQ((std::pair{lines.GetItem(1).UnitAmount(), lines.GetItem(1).UnitGift()}), (std::pair{2.0, 2.0}));
  EXPECT_EQ(lines.GetItem(0).Expire_Date(), first);
  EXPECT_EQ(lines.GetItem(1).Expire_Date(), second);
  EXPECT_FALSE(lines.GetItem(1).HaveExpiraionError());
}

TEST_F(ExpiryBatchesTest, AnAssembledItemsDatedComponentIsSplitOverItsBatches) {
  Buy(80, 4, TDateTime::FromDate(2025, 1, 31));
  Buy(80, 3, TDateTime::FromDate(2025, 6, 30));
  session->Options().BillAudit = true;
  auto c = NewRulesBill(SaleType([](TDC_bill_type& t) { t.BType_Def_Store = 1; }));
  TDc_bill_detail& three = AddLine(*c, 70, 3, 30);
  three.Is_Process = true;
  three.AddProcessDetails(70, 3, false, false, true);
  std::vector<double> breads;
  for (int i = 0; i < three.ProcessDetails->Count(); ++i)
    if (three.ProcessDetails->GetItem(i).Material_ID == 80) breads.push_back(three.ProcessDetails->GetItem(i).UnitAmount());
  EXPECT_EQ(breads, (std::vector<double>{6, 3}));  // 9 needed from batches of 4 and 3
}

}  // namespace
}  // namespace quenda::test
