// The bill collection on a few client bills: what was collected through the bill and the
// relations of its voucher, the settlement and direction filters, the grouped view and the
// settling vouchers under each bill.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"
#include "vouchers/bond_relations.h"

namespace quenda {
namespace detail_bill_collection_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 2 Cash, 4 Revenue, 6 Ali (client 1), 7 Omar (client 2). Currency 2 (USD) at 3.75,
// which Ali's account also takes. Item 1.
const char* kBills = R"(
delete from acc_account; delete from bill_type; delete from client; delete from client_accs; delete from currency;
delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,acc_curlist,per_level,
 acc_uuid) values (2,'11','Cash',0,'2',0,0,1,'',0,uuid()),(4,'4','Revenue',0,'4',0,0,1,'',0,uuid()),
 (6,'21','Ali',0,'6',0,2,1,'"2"',0,uuid()),(7,'22','Omar',0,'7',0,2,1,'',0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Client_city,Cur_Id,per_level,client_uuid) values
 (1,'Ali',6,'Riyadh',1,0,uuid()),(2,'Omar',7,'',1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values
 (1,6,'Main',1,uuid()),(2,7,'Main',2,uuid());
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_barcode,ut_uuid) values (1,'pc',1,1,'',uuid());
)";

TDateTime March(int day) { return TDateTime::FromDate(2026, 3, day); }

// Bill types 1 Sale (goods out), 2 Purchase (goods in), 3 a sale that books no voucher. Bills
// in February, on credit unless said, and the vouchers that pay them, in the order saved:
//   bill  type       client  number total  paid with it  voucher  relations on the client side
//   1     Sale       Ali     1      100    10            1        30 (voucher 6); 50 on account 4 (7)
//   2     Sale       Omar    2       50    cash          2
//   3     Sale       Ali     3       20    0             3        25 (voucher 8): settled beyond
//   4     Purchase   Omar    1       80    0             4        30 and -10 (vouchers 9, 10)
//   5     no voucher Ali     1       70    0             none     (never listed)
//   6     Sale       Ali     4       10 USD 0            5
// Bill 1 matures on March 1, bill 3 on March 2. In March, Omar's sale 7 of 40 is settled in full
// by voucher 11, of privacy level 3.
void SaveDocuments(Tu_session& s) {
  s.Options().CashAccId = 2;  // where a bill's cash payment goes
  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4);
  const int purchase = test::SaveBillType(s, "Purchase", 1, 4, 2);
  const int noVoucher = test::SaveBillType(s, "Order", -1, 2, 4, [](TDC_bill_type& t) { t.BType_Has_Bond = false; });
  const auto feb = [](int day) { return TDateTime::FromDate(2026, 2, day); };
  const int first = test::SaveCreditBill(s, sale, feb(3), 1, 1, {{1, 1, 100}}, TDateTime::FromDate(2026, 3, 1),
                                         [](TBC_bill& b) {
                                           b.SetR_ID("R1");
                                           b.SetNotes("urgent");
                                           b.banklpayinfo().AddingCashPayment(1, 1, "", 10, false, false);
                                           b.SetPayment_Val(10);
                                         });
  auto cash = test::NewBill(s, sale, feb(5), {{1, 1, 50}});
  cash->SetClient(2, 2, false, false);
  ASSERT_TRUE(test::SaveBill(*cash));
  const int third = test::SaveCreditBill(s, sale, feb(10), 1, 1, {{1, 1, 20}}, TDateTime::FromDate(2026, 3, 2));
  const int fourth = test::SaveCreditBill(s, purchase, feb(12), 2, 2, {{1, 1, 80}});
  ASSERT_GT(test::SaveCreditBill(s, noVoucher, feb(13), 1, 1, {{1, 1, 70}}), 0);
  ASSERT_GT(test::SaveCreditBill(s, sale, feb(15), 1, 1, {{1, 1, 10}}, {},
                                 [](TBC_bill& b) {
                                   b.Setcur_id(2);
                                   b.SetCur_Equal(3.75);
                                 }),
            0);
  test::SaveVoucher(s, feb(20), {{2, 30}, {6, -30, 1}}, true, 0, first);
  // A payment booked against the bill on another account than the client's.
  test::SaveVoucher(s, feb(20), {{2, 50}, {4, -50}}, true, 0, 0, "", [&](TBC_Bond& b) {
    b.SpecialBondRelationList->FillBondRealationForBillPayment(first, 1, 1, 50, 4, feb(20), true);
  });
  const int beyond = test::SaveVoucher(s, feb(21), {{2, 25}, {6, -25, 1}});
  // Omar is paid 30 for the purchase, then hands 10 back.
  test::SaveVoucher(s, feb(22), {{7, 30, 2}, {2, -30}}, true, 0, 0, "", [&](TBC_Bond& b) {
    b.SpecialBondRelationList->FillBondRealationForBillPayment(fourth, 1, 1, 30, 7, feb(22), true);
  });
  const int back = test::SaveVoucher(s, feb(23), {{7, -10, 2}, {2, 10}});
  // A save relates no more than what remains of a bill and nothing below zero: a relation
  // beyond the bill and a negative one are shapes of older data, written as they stand.
  const auto voucherOf = [&](int bill) {
    return test::FirstValue(s.Connection(), "select Bill_Bonds_ID from bill where bill_id=" + std::to_string(bill));
  };
  s.Connection().execute_script(
      "insert into bond_relations (br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal,br_Client_accid) "
      "values (" + std::to_string(beyond) + "," + voucherOf(third) + ",25,6,1,1,1),(" + std::to_string(back) + "," +
      voucherOf(fourth) + ",-10,7,1,1,2)");
  const int march = test::SaveCreditBill(s, sale, March(3), 2, 2, {{1, 1, 40}});
  test::SaveVoucher(s, March(4), {{2, 40}, {7, -40, 2}}, true, 0, march, "", [](TBC_Bond& b) { b.per_level = 3; });
}

class BillCollectionReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kBills + test::kClerkUser);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }

  std::unique_ptr<TBC_Report> Bills(const Controls& extra = {}) {
    return Report(859, {{"DTP_From", TDateTime::FromDate(2026, 2, 1)}, {"DTP_To", TDateTime::FromDate(2026, 2, 28)}},
                  extra);
  }
};

// The form's defaults: open goods-out bills, one row per bill.
TEST_F(BillCollectionReport, OpenSaleBillsWithWhatRemains) {
  auto report = Bills();
  bj::object res = Run(*report);
  EXPECT_EQ(Column(res, "bill_id"), (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(Column(res, "orginalVal"), (std::vector<double>{100, 20, 37.5}));
  // Paid with the bill plus the relation on Ali's account, whichever side names the bill.
  EXPECT_EQ(Column(res, "PaymentVal"), (std::vector<double>{40, 25, 0}));
  EXPECT_EQ(Column(res, "remainval"), (std::vector<double>{60, -5, 37.5}));
  const std::vector<std::string> maturity = Texts(res, "pc_MaturityDate");
  EXPECT_FALSE(maturity[0].empty());
  EXPECT_TRUE(maturity[2].empty());
  EXPECT_EQ(Total(res, "orginalVal"), Money(157.5));
  EXPECT_EQ(Total(res, "remainval"), Money(92.5));
}

TEST_F(BillCollectionReport, Filters) {
  const test::ColumnCase cases[] = {
      {"settled bills: the cash bill", {{"cb_PaidType", 2}}, "bill_id", {2}},
      {"every state", {{"cb_PaidType", 0}}, "bill_id", {1, 2, 3, 6}},
      {"goods in: relations of opposite signs offset", {{"Cb_PayType", 2}}, "PaymentVal", {20}},
      {"both directions", {{"Cb_PayType", 0}, {"cb_PaidType", 0}}, "bill_id", {1, 2, 3, 4, 6}},
      {"one client", {{"F_Client", 2}, {"Cb_PayType", 0}}, "bill_id", {4}},
      {"bill number", {{"suiNumberEdit2", 3}}, "bill_id", {3}},
      {"reference", {{"suiNumberEdit1", "R1"}}, "bill_id", {1}},
      {"reference is data", {{"suiNumberEdit1", "R1' or '1'='1"}}, "bill_id", {}},
      {"note contains", {{"ENote", "urg"}}, "bill_id", {1}},
      {"note lacks", {{"ENote", "urg"}, {"cb_notestate", 1}}, "bill_id", {3, 6}},
      {"bill types", {{"Frm_Bills", "2"}, {"Cb_PayType", 0}}, "bill_id", {4}},
      {"dollars as report currency", {{"Frm_Currency", 2}, {"suiNumberEdit2", 4}}, "orginalVal", {10}},
      {"all dates", {{"DTP_From", 0}, {"DTP_To", 0}}, "bill_id", {1, 3, 6}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Bills(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

TEST_F(BillCollectionReport, GroupedSums) {
  const test::ColumnCase cases[] = {
      {"no key: one row", {{"ch_GroupBy", ""}}, "remainval", {92.5}},
      {"by client", {{"ch_GroupBy", "3"}, {"Cb_PayType", 0}}, "remainval", {92.5, 60}},
      {"by bill type", {{"ch_GroupBy", "2"}, {"Cb_PayType", 0}, {"cb_PaidType", 0}}, "orginalVal", {80, 207.5}},
      {"payment rows need one row per bill", {{"ch_GroupBy", ""}, {"ch_showpaymentdetails", true}}, "orginalVal",
       {157.5}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Bills(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

// Each bill is followed by the vouchers that settled it, with their related value; the bills'
// total counts the bill rows only.
TEST_F(BillCollectionReport, SettlingVouchersUnderEachBill) {
  auto report = Bills({{"ch_showpaymentdetails", true}});
  bj::object res = Run(*report);
  EXPECT_EQ(Column(res, "RecrodType"), (std::vector<double>{0, 1, 0, 1, 0}));
  EXPECT_EQ(Column(res, "bn_id"), (std::vector<double>{1, 6, 3, 8, 5}));
  EXPECT_EQ(Column(res, "orginalVal"), (std::vector<double>{100, 30, 20, 25, 37.5}));
  EXPECT_EQ(Total(res, "orginalVal"), Money(157.5));
  EXPECT_EQ(Total(res, "PaymentVal"), Money(65));
}

// The clerk, of level 1, sees Omar's March bill settled but not the voucher of level 3 that
// settled it.
TEST_F(BillCollectionReport, SettlingVouchersWithinTheUsersLevel) {
  const struct {
    int user;
    std::vector<double> want;
  } cases[] = {{1, {0, 1}}, {test::kClerk, {0}}};
  for (const auto& c : cases) {
    LogInAs(c.user);
    auto report = Bills(
        {{"DTP_From", March(1)}, {"DTP_To", March(31)}, {"cb_PaidType", 0}, {"ch_showpaymentdetails", true}});
    const bj::object res = Run(*report);
    EXPECT_EQ(Column(res, "RecrodType"), c.want) << "user " << c.user;
    EXPECT_EQ(Total(res, "remainval"), Money(0)) << "user " << c.user;
  }
}

}  // namespace detail_bill_collection_test
}  // namespace quenda
