// What a sales delegate collected: totals, the excepted bill, and the split by the days between
// a voucher and the voucher that settles it.
#include <gtest/gtest.h>

#include "bills/model/delegate_collection.h"
#include "bills/model/tests/bill_fixture.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/money_moves.h"
#include "vouchers/bond_relations.h"

namespace quenda::test {
namespace {

// Delegate 5 on account 16. Vouchers 801 and 802 are invoices (origin 65, bills 41 and 42) of
// 2024-01-01 and 2023-11-02 charging client account 12; 811 collects 100 on 2024-02-15 for 801
// (45 days), 812 collects 60 on 2024-01-31 for 802 (90 days), each into cash (10); 813 is a
// commission of origin 61.
constexpr const char* kCollectionRows = R"sql(
INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES (16,1,'16','delegate',1,uuid());
INSERT INTO delegate (Del_ID, del_Acc_ID, del_Name, del_CreditBilllimit, del_uuid) VALUES (5,16,'delegate',150,uuid());
)sql";

struct VoucherLine {
  int acc;
  double val;
  int del;
};

// Saves a posted voucher numbered `id` through the voucher object; `settles` links it to the
// voucher it pays on account 12.
void SaveVoucher(Tu_session& s, int id, TDateTime date, int origin, int origin_id,
                 std::initializer_list<VoucherLine> lines, int settles = 0, TDateTime settled = {},
                 double paid = 0) {
  TBC_Bond b(s, true);
  b.Bn_Id = id;
  b.Bn_Origin = id;
  b.Bn_Date = date;
  b.Bn_Orgin2 = origin;
  b.Bn_OrginId = origin_id;
  for (const VoucherLine& l : lines)
    b.Acc_moneymovesList->Add(l.acc, l.val, 0, "", 0, b.Cur_Id, b.Cur_Equal, 0, "N", 0, date, "", 0, 0, l.del, true, 0,
                              0);
  if (settles != 0)
    b.SpecialBondRelationList->Add(false, settles, 0, 1, 1, 0, 0, 0, "", settled, paid, paid, 0, "", "", 12, 0, false,
                                   false);
  ASSERT_TRUE(b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Posted, true));
  ASSERT_EQ(b.Bn_Id, id);
}

class DelegateCollectionTest : public BillDbTest {
 protected:
  static void SetUpTestSuite() {
    BillDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kCollectionRows);
    auto s = NewSession(CompanyDb(), MasterDb());
    ASSERT_TRUE(s->OpenCompanyConnection());
    s->user().UserID = 1;
    SaveVoucher(*s, 801, TDateTime::FromDate(2024, 1, 1), kBnOriginBillPayment, 41, {{12, 300, 0}, {11, -300, 0}});
    SaveVoucher(*s, 802, TDateTime::FromDate(2023, 11, 2), kBnOriginBillPayment, 42, {{12, 60, 0}, {11, -60, 0}});
    SaveVoucher(*s, 811, TDateTime::FromDate(2024, 2, 15), kBnOriginGeneral, 0, {{12, -100, 5}, {10, 100, 0}}, 801,
                TDateTime::FromDate(2024, 1, 1), 100);
    SaveVoucher(*s, 812, TDateTime::FromDate(2024, 1, 31), kBnOriginGeneral, 0, {{12, -60, 5}, {10, 60, 0}}, 802,
                TDateTime::FromDate(2023, 11, 2), 60);
    SaveVoucher(*s, 813, TDateTime::FromDate(2024, 2, 20), 61, 0, {{16, -7, 0}, {15, 7, 0}});
  }
};

TEST_F(DelegateCollectionTest, DayRanges) {
  EXPECT_FALSE(CheckRangsHaveDayCount({}));
  EXPECT_FALSE(CheckRangsHaveDayCount({{0, 30, 0, 0, 0}, {31, 60, 0, 0, 0}}));
  EXPECT_TRUE(CheckRangsHaveDayCount({{0, 30, 1, 0, 0}}));
  EXPECT_TRUE(CheckRangsHaveCC({{0, 30, 0, 4, 0}}));

  auto q = db().CreateQuery();
  TDelCollArgs a;
  a.DelId = 5;
  a.Ranges = {{0, 30, 1, 0, 0}, {31, 60, 2, 0, 0}};
  DoDelCollReport(*q, *session, a);
  std::map<int, int> ranges;  // voucher -> reported range
  for (; !q->Eof(); q->Next()) ranges[q->FieldByName("Bn_Id").AsInteger()] = q->FieldByName("dcp_daycount").AsInteger();
  EXPECT_EQ(ranges, (std::map<int, int>{{811, 2}, {812, -1}, {813, 1}}));  // unsettled: 0 days
  EXPECT_EQ(Num("select count(*) from information_schema.tables where table_name='Matbal_TEMP'"), 0);
}

// The split's work table is dropped as a temporary one: a plain drop would remove a real table
// of that name and commit the caller's open transaction.
TEST_F(DelegateCollectionTest, TheSplitLeavesARealTableAndAnOpenTransactionAlone) {
  Exec("create table Matbal_TEMP (x int)");
  {
    TTransactionScope tx(db());
    Exec("update delegate set del_Name='renamed' where Del_ID=5");
    auto q = db().CreateQuery();
    TDelCollArgs a;
    a.DelId = 5;
    a.Ranges = {{0, 30, 1, 0, 0}};
    DoDelCollReport(*q, *session, a);
    EXPECT_FALSE(q->IsEmpty());
    tx.Rollback();
  }
  EXPECT_EQ(Text("select del_Name from delegate where Del_ID=5"), "delegate");
  EXPECT_EQ(Num("select count(*) from information_schema.tables where table_schema=database() and "
                "table_name='Matbal_TEMP'"),
            1);
  Exec("drop table Matbal_TEMP");
}

TEST_F(DelegateCollectionTest, TotalsKeepTheCommissionApart) {
  auto q = db().CreateQuery();
  TDelCollArgs a;
  a.DelId = 5;
  a.TotalOnly = true;
  DoDelCollReport(*q, *session, a);
  ASSERT_FALSE(q->IsEmpty());
  EXPECT_DOUBLE_EQ(q->FieldByName("DelCommVal").AsFloat(), 160);  // the commission voucher is apart
  EXPECT_DOUBLE_EQ(q->FieldByName("DelCommPer").AsFloat(), 7);
  a.DateFrom = TDateTime::FromDate(2024, 2, 1);
  DoDelCollReport(*q, *session, a);
  EXPECT_DOUBLE_EQ(q->FieldByName("DelCommVal").AsFloat(), 100);
}

}  // namespace
}  // namespace quenda::test
