// What the model answers and does on bills already stored: their payment state, their numbers
// laid out again, and the stock check of a sale beyond the stock on hand.
#include <gtest/gtest.h>

#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"
#include "stock/service/mat_spec.h"
#include "testsupport/err_code.h"

namespace quenda::test {
namespace {

using StoredBillsTest = RulesDbTest;

TEST_F(StoredBillsTest, ACashBillReadsAsPaidWithItsTotal) {
  auto b = Sale(SaleType(), {{1, 5, 10}});
  ASSERT_TRUE(SaveChecked(*b));
  double paid = -1;
  bool any = true;
  int last = -1;
  EXPECT_EQ(TDc_bill::GetBillStat(*session, b->bill_id, paid, any, last, false), 1);
  EXPECT_DOUBLE_EQ(paid, 50);
}

// The points a client pays a sale with are taken from the client's points at the first save and
// again at every save that rewrites the lines (which deletes them first), with or without a
// paper note among the payments.
TEST_F(StoredBillsTest, PointsASaleIsPaidWithAreTakenAtEverySave) {
  session->Options().ClientPointpaytype = 9;
  session->Options().PointPerOfGift = 4;  // 12 paid in points are 3 points
  auto b = Sale(SaleType(), {{1, 5, 10}});
  b->Setpay_type(false);
  b->SetClient(1, 1, false, true);
  b->banklpayinfo().AddRecord(9, 1, "points", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 12, false, false);
  b->SetPayment_Val(12);
  const auto points = [&] {
    return Num("select ifnull(sum(Point_Num),0) from client_points where cp_origin=0 and cp_origin_id=" +
               std::to_string(b->bill_id));
  };
  ASSERT_TRUE(SaveUnchecked(*b));
  EXPECT_DOUBLE_EQ(points(), -3);
  ASSERT_TRUE(SaveUnchecked(*b));  // stored, its lines rewritten
  EXPECT_DOUBLE_EQ(points(), -3);
  session->Options().ClientPointpaytype = 0;
  session->Options().PointPerOfGift = 0;
}

TEST_F(StoredBillsTest, RenumberingLeavesTheLockedPeriodAlone) {
  const int type = SaleType();
  for (int i = 0; i < 6; ++i) {
    auto b = Sale(type, {{1, 1, 10}});
    b->SetMovement_Date(TDateTime::FromDate(2025, 5, 1));
    ASSERT_TRUE(SaveChecked(*b));
  }
  auto locked = Sale(type, {{1, 1, 10}});
  locked->SetMovement_Date(TDateTime::FromDate(2025, 3, 10));
  ASSERT_TRUE(SaveChecked(*locked));
  ASSERT_EQ(locked->bill_tid(), 7);
  session->Options().AccFileLockDate = TDateTime::FromDate(2025, 3, 31);
  TDc_bill::ResortBills(*session, std::to_string(type), TDateTime(), TDateTime(), false);
  EXPECT_EQ(Count("select bill_tid from bill where bill_id=" + std::to_string(locked->bill_id)), 7);
  const std::string others = "from bill where Bill_Type_ID=" + std::to_string(type) + " and bill_id<>" +
                             std::to_string(locked->bill_id);
  EXPECT_EQ(Count("select count(distinct bill_tid) " + others + " and bill_tid<>7"), 6);
  session->Options().AccFileLockDate = TDateTime();
}

TEST_F(StoredBillsTest, TheNegativeStockAlertRefusesWhenNobodyCanBeAsked) {
  const int type = SaleType();
  session->Options().AlertNegSell = true;
  auto b = Sale(type, {{1, 1000, 10}});
  EXPECT_EQ(ErrCodeOf([&] { SaveChecked(*b); }), 1345);
  EXPECT_EQ(b->bill_id, 0);
  // A user who is asked may let the sale through.
  b->SetClassExternalEvents({}, [](const std::string&, bool) { return true; }, {}, {}, {}, {}, {});
  EXPECT_TRUE(SaveChecked(*b));
  session->Options().AlertNegSell = false;
}

// A specification is saved and deleted through its own object: a rename reaches the cached
// names at once, and the delete is refused while a stored bill line carries it.
TEST_F(StoredBillsTest, ASpecificationIsRenamedAndDeletedThroughItsObject) {
  session->Options().ThereISColor = true;
  TDc_MatSpec spec(*session);
  spec.Clear(true);
  spec.msd_name = "Teal";
  ASSERT_TRUE(spec.SaveData(MyInsert, true));
  ASSERT_GT(spec.msd_id, 0);
  std::string name;
  TDc_MatSpec::GetMatSpecificationName(*session, spec.msd_id, name);
  EXPECT_EQ(name, "Teal");
  spec.msd_name = "Petrol";
  ASSERT_TRUE(spec.SaveData(Myedit, true));
  TDc_MatSpec::GetMatSpecificationName(*session, spec.msd_id, name);
  EXPECT_EQ(name, "Petrol");
  TDc_MatSpec twin(*session);
  twin.Clear(true);
  twin.msd_name = "Petrol";
  EXPECT_EQ(ErrCodeOf([&] { twin.SaveData(MyInsert, true); }), 4403);

  auto sale = Sale(SaleType(), {{1, 1, 10}});
  sale->bill_detailsList().GetItem(0).SetSpecification(spec.msd_id, "Petrol", 0, "", 0, "", 0, "");
  ASSERT_TRUE(SaveChecked(*sale));
  TDc_MatSpec used(*session);
  used.Load(spec.msd_id);
  EXPECT_EQ(ErrCodeOf([&] { used.Delete(); }), 1900);
  ASSERT_TRUE(sale->DelBill(sale->bill_id));
  EXPECT_TRUE(used.Delete());
  EXPECT_EQ(used.msd_id, 0);
  EXPECT_EQ(Count("select count(*) from mat_specdef where msd_id=" + std::to_string(spec.msd_id)), 0);
  session->Options().ThereISColor = false;
}

}  // namespace
}  // namespace quenda::test
