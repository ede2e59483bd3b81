// The bill collection on a few client bills: what was collected through the bill and the
// relations of its voucher, the settlement and direction filters, the grouped view and the
// settling vouchers under each bill.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "reports/accounts/tests/account_report_suite.h"

namespace quenda {
namespace detail_bill_collection_test {

namespace bj = boost::json;
using test::Controls;

// Bill types 1 Sale (goods out), 2 Purchase (goods in). Clients Ali (account 6), Omar (7).
// Currency 2 (USD) at 3.75. Bills (voucher, client side account, date in February):
//   bill  type      client  total     paid with it  voucher  relations on the client side
//   1     Sale      Ali     100       10            11       30 (voucher 21); 50 on account 4
//   2     Sale      Omar     50       cash          12
//   3     Sale      Ali      20       0             13       25 (voucher 22): settled beyond
//   4     Purchase  Omar     80       0             14       30 and -10 (vouchers 23, 24)
//   5     Sale      Ali      70       0             none     (never listed)
//   6     Sale      Ali      10 USD   0             15
// Bill 1 matures on March 1; bill 3 has two payment conditions.
const char* kBills = R"(
delete from bill; delete from bill_type; delete from client; delete from currency; delete from payment_conditions;
delete from bond_relations; delete from acc_bonds;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into bill_type (BType_ID,BType_Name,BType_EName,BType_iO,per_level) values (1,'Sale','Sale',-1,0),(2,'Purchase','Purchase',1,0);
insert into client (Client_ID,Client_Name,Client_Acc_ID,Client_city,client_uuid) values (1,'Ali',6,'Riyadh',uuid()),(2,'Omar',7,'',uuid());
insert into bill (Bill_ID,bill_tid,Bill_Type_ID,Client_ID,total,Payment_Val,Pay_Type,Bill_Bonds_ID,Bill_Madeen_Acc,
 Bill_Dean_Acc,Movement_Date,cur_id,Cur_Equal,R_ID,Notes,per_level,bill_uuid) values
 (1,1,1,1,100,10,'N',11,6,4,'2026-02-03',1,1,'R1','urgent',0,uuid()),
 (2,2,1,2,50,0,'Y',12,7,4,'2026-02-05',1,1,'','',0,uuid()),
 (3,3,1,1,20,0,'N',13,6,4,'2026-02-10',1,1,'','',0,uuid()),
 (4,4,2,2,80,0,'N',14,4,7,'2026-02-12',1,1,'','',0,uuid()),
 (5,5,1,1,70,0,'N',0,6,4,'2026-02-13',1,1,'','',0,uuid()),
 (6,6,1,1,10,0,'N',15,6,4,'2026-02-15',2,3.75,'','',0,uuid());
insert into payment_conditions (pc_id,pc_Bnid,pc_MaturityDate,pc_uuid) values
 (1,11,'2026-03-01',uuid()),(2,13,'2026-03-02',uuid()),(3,13,'2026-03-09',uuid());
insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,Bn_Date,bn_isposted,per_level,Bn_Orgin2,Bond_Type_ID,bn_uuid) values
 (21,1,71,'2026-02-20','Y',0,0,0,uuid()),(22,1,72,'2026-02-21','Y',0,0,0,uuid()),
 (23,1,73,'2026-02-22','Y',0,0,0,uuid()),(24,1,74,'2026-02-23','Y',0,0,0,uuid());
insert into bond_relations (br_id,br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal) values
 (1,21,11,30,6,1,1),(2,11,21,50,4,1,1),(3,13,22,25,6,1,1),(4,14,23,30,7,1,1),(5,24,14,-10,7,1,1);
)";

class BillCollectionReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() { StartAccountSuite(kBills); }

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
      {"dollars as report currency", {{"Frm_Currency", 2}, {"suiNumberEdit2", 6}}, "orginalVal", {10}},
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
  EXPECT_EQ(Column(res, "bn_id"), (std::vector<double>{11, 21, 13, 22, 15}));
  EXPECT_EQ(Column(res, "orginalVal"), (std::vector<double>{100, 30, 20, 25, 37.5}));
  EXPECT_EQ(Total(res, "orginalVal"), Money(157.5));
  EXPECT_EQ(Total(res, "PaymentVal"), Money(65));
}

}  // namespace detail_bill_collection_test
}  // namespace quenda
