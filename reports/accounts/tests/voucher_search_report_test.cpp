// The voucher search on vouchers of every kind: the type lists, number, reference, line values
// in the voucher's currency and the note text.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "reports/accounts/tests/account_report_suite.h"

namespace quenda {
namespace detail_voucher_search_test {

namespace bj = boost::json;
using test::Controls;

// Vouchers in February unless said (number = the series for general manual vouchers):
//   id kind                         number  lines          note        reference
//   1  manual, general type         15      +100/-100      rent paid   R-1
//   2  manual, type 1, unposted     15      +40/-40        salary
//   3  bill of bill type 1          20      +250/-250
//   4  bill of bill type 2          21      +60/-60
//   5  paper note (cheque)          30      +70/-70
//   6  manual, general, March       16      +5/-5
//   7  manual, type 1, in USD 3.75  50      +37.5/-37.5 riyal lines (10 dollars)
const char* kVouchers = R"(
delete from acc_bonds; delete from acc_moneymoves; delete from currency; delete from bill_type; delete from bond_type;
delete from paper_note; delete from paper_notetype;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into bill_type (BType_ID,BType_Name,BType_EName) values (1,'Sale','Sale'),(2,'Purchase','Purchase');
insert into bond_type (bn_typeid,bn_name,bn_Ename) values (1,'Receipt','Receipt');
insert into paper_notetype (pnt_id,pnt_name,pnt_ename) values (1,'Cheque','Cheque');
insert into paper_note (pn_id,pn_type) values (1,1);
insert into acc_bonds (Bn_Id,Bn_Type,Bond_Type_ID,Bn_Orgin2,bn_extref1,Bn_Origin,bn_series,Bn_Date,Bn_Note,Bn_UserId,
 bond_brid,cur_id,Cur_Equal,bn_total,bn_isposted,per_level,bn_uuid) values
 (1,1,0,0,0,3,15,'2026-02-03','rent paid',1,0,1,1,100,'Y',0,uuid()),
 (2,1,1,0,0,15,7,'2026-02-05','salary',1,0,1,1,40,'N',0,uuid()),
 (3,0,0,65,1,20,0,'2026-02-10','',1,0,1,1,250,'Y',0,uuid()),
 (4,0,0,65,2,21,0,'2026-02-11','',1,0,1,1,60,'Y',0,uuid()),
 (5,0,0,57,0,30,0,'2026-02-12','',1,0,1,1,70,'Y',0,uuid()),
 (6,1,0,0,0,4,16,'2026-03-02','',1,0,1,1,5,'Y',0,uuid()),
 (7,1,1,0,0,50,9,'2026-02-14','',1,0,2,3.75,10,'Y',0,uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_Val,cur_id,cur_equal,mm_Date,mm_r_id,MM_BD_ID,per_level) values
 (1,1,2,100,1,1,'2026-02-03','R-1',0,0),(2,1,4,-100,1,1,'2026-02-03','',0,0),
 (3,2,2,40,1,1,'2026-02-05','',0,0),(4,2,4,-40,1,1,'2026-02-05','',0,0),
 (5,3,2,250,1,1,'2026-02-10','',0,0),(6,3,4,-250,1,1,'2026-02-10','',0,0),
 (7,4,2,60,1,1,'2026-02-11','',0,0),(8,4,4,-60,1,1,'2026-02-11','',0,0),
 (9,5,2,70,1,1,'2026-02-12','',1,0),(10,5,4,-70,1,1,'2026-02-12','',1,0),
 (11,6,2,5,1,1,'2026-03-02','',0,0),(12,6,4,-5,1,1,'2026-03-02','',0,0),
 (13,7,2,37.5,1,1,'2026-02-14','',0,0),(14,7,4,-37.5,1,1,'2026-02-14','',0,0);
)";

class VoucherSearchReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() { StartAccountSuite(kVouchers); }

  // February, the general and the first voucher type and both bill types.
  std::unique_ptr<TBC_Report> Vouchers(const Controls& extra = {}) {
    return Report(302, {{"frm_period", 9}, {"Frm_bn", "0,1"}, {"Frm_Bills", "1,2"}}, extra);
  }
};

TEST_F(VoucherSearchReport, RowsPerVoucherInNumberOrder) {
  auto report = Vouchers();
  bj::object res = Run(*report);
  EXPECT_EQ(Column(res, "Bn_ID"), (std::vector<double>{1, 2, 3, 4, 7}));
  EXPECT_EQ(Column(res, "Bn_Origin"), (std::vector<double>{15, 15, 20, 21, 50}));
  EXPECT_EQ(Texts(res, "bn_orginname")[2], "Sale");
  EXPECT_EQ(Texts(res, "bn_orginname")[1], "Receipt");
  EXPECT_EQ(Texts(res, "Cur_Code")[4], "USD");
  EXPECT_FALSE(res.contains("totals") && !res.at("totals").as_array().empty());
  // The form's own type lists reach general vouchers too.
  auto byForm = Report(302, {{"frm_period", 9}});
  EXPECT_EQ(Column(Run(*byForm), "Bn_ID"), (std::vector<double>{1, 2, 3, 4, 7}));
}

TEST_F(VoucherSearchReport, Filters) {
  const test::ColumnCase cases[] = {
      {"bill types only", {{"Frm_bn", ""}, {"Frm_Bills", "1"}}, "Bn_ID", {3}},
      {"voucher types only", {{"Frm_bn", "1"}, {"Frm_Bills", ""}}, "Bn_ID", {2, 7}},
      {"neither list: the other kinds", {{"Frm_bn", ""}, {"Frm_Bills", ""}}, "Bn_ID", {5}},
      {"a bill voucher of an unlisted bill type", {{"Frm_Bills", "2"}}, "Bn_ID", {1, 2, 4, 7}},
      {"number: series of general vouchers, else the origin number", {{"edt_bntid", 15}}, "Bn_ID", {1, 2}},
      {"reference", {{"edt_bnRid", "R-1"}}, "Bn_ID", {1}},
      {"reference 0 is no filter", {{"edt_bnRid", "0"}}, "Bn_ID", {1, 2, 3, 4, 7}},
      {"reference is data", {{"edt_bnRid", "R-1' or '1'='1"}}, "Bn_ID", {}},
      {"a debit line from 50", {{"edt_frmVal", 50}}, "Bn_ID", {1, 3, 4}},
      {"a credit line up to -50", {{"edt_toval", -50}}, "Bn_ID", {1, 3, 4}},
      {"values in the voucher's currency", {{"edt_frmVal", 9}, {"edt_toval", 11}}, "Bn_ID", {7}},
      {"note contains", {{"ENote", "rent"}}, "Bn_ID", {1}},
      {"note lacks", {{"ENote", "rent"}, {"cb_notestate", 1}}, "Bn_ID", {2, 3, 4, 7}},
      {"no text, no note condition", {{"cb_notestate", 1}}, "Bn_ID", {1, 2, 3, 4, 7}},
      {"March", {{"DFrom", TDateTime::FromDate(2026, 3, 1)}, {"DTo", TDateTime::FromDate(2026, 3, 31)}}, "Bn_ID", {6}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Vouchers(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

}  // namespace detail_voucher_search_test
}  // namespace quenda
