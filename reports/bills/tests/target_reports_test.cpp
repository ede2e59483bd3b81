// The target and commission reports: periods, the earning of one line, and whole runs for
// representatives, clients and drivers on one small company.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "reports/bills/bill_reports.h"
#include "reports/bills/target_reports_p.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/report_form.h"
#include "reports/framework/tests/report_fixture.h"
#include "helpers/branch/branch.h"
#include "testsupport/scratch_db.h"

namespace quenda {
namespace detail_target_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Representatives: 1 Rami (group 1) with a target of his own: Rice in kg, quantity 10 to 100,
// 2 per unit, monthly; 2 Sara (group 2 under 1) and 3 Omar (group 1) under the group target of
// group 1: all items by value 0 to 100000 at 10 %, monthly. Client 1 has his own target: 5 % of
// all items. Driver 1 earns a fixed 7 per month.
// Lina (no group) has a target valid from March on collected bills only, with an item line (rice
// in kg), a group line (Salty: salt) and a class line (Food: rice and salt), 1 per unit each.
// Accounts: 10 commissions, 30 cash, 31 sales, 32 client Ali. The bills and vouchers are saved in
// SetUpTestSuite.
const char kCompany[] = R"(
delete from currency; delete from acc_account; delete from client; delete from client_accs; delete from delegate;
delete from del_group; delete from supervisor_dels; delete from material; delete from units; delete from del_target;
delete from del_target_detail; delete from client_target; delete from client_target_detail; delete from driver;
delete from driver_target; delete from driver_target_detail; delete from storage;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (10,'25','Commissions',0,'10',0,0,1,0,uuid()),(30,'30','Cash',0,'30',0,1,1,0,uuid()),
 (31,'31','Sales',0,'31',0,1,1,0,uuid()),(32,'32','Ali',0,'32',0,2,1,0,uuid());
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());
insert into del_group (ID,ID_PARENT,Group_Name) values (1,0,'North'),(2,1,'North-East');
insert into delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor,del_Acc_ID,Del_Cur_id) values
 (1,'Rami',1,'N',10,1),(2,'Sara',2,'N',10,1),(3,'Omar',1,'N',10,1),(4,'Lina',0,'N',10,1);
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,IsSuplier,per_level,pr_type,client_uuid) values
 (1,'Ali',32,1,'N',0,-1,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values (1,32,'main',1,uuid());
insert into driver (driver_id,driver_name,driver_acc_id,driver_Cur_id,driver_uuid) values (1,'Badr',10,1,uuid());
insert into material (Material_id,Material_code,Material_aname,Material_ename,cur_id,Material_Class_ID,per_level,mat_isfrez,
 Material_expired_Date,material_hassn,material_uuid) values
 (1,'R1','Rice','Rice',1,1,0,'N','N','N',uuid()),(2,'S1','Salt','Salt',1,1,0,'N','N','N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,UT_order,ut_barcode,ut_uuid) values
 (11,'kg',1,1,1,'',uuid()),(12,'bag',1,10,2,'',uuid()),(21,'kg',2,1,1,'',uuid());
insert into del_target (ID,del_id,IS_Del,del_target_count,del_target_datetype,del_accumulativePercent,del_target_CollectedBills) values
 (1,1,'Y',1,1,'N','N'),(2,1,'N',1,1,'N','N');
insert into del_target_detail (id,del_target_id,mat_type,mat_id,target_type,minimum_target,maximum_target,commision_perc,
 commision_val,commision_perunit,acc_id,cc_id) values
 (1,1,1,11,1,10,100,0,0,2,10,0),(2,2,4,0,2,0,100000,10,0,0,10,0);
insert into client_target (ID,client_id,IS_client,client_target_count,client_target_datetype,client_accumulativePercent,
 client_target_CollectedBills) values (1,1,'Y',1,1,'N','N');
insert into client_target_detail (id,client_target_id,mat_type,mat_id,target_type,minimum_target,maximum_target,discount_perc,
 discount_val,discount_perunit) values (1,1,4,0,2,0,100000,5,0,0);
insert into driver_target (ID,driver_id,IS_driver,driver_target_count,driver_target_datetype,driver_accumulativePercent,
 driver_target_CollectedBills) values (1,1,'Y',1,1,'N','N');
insert into driver_target_detail (id,driver_target_id,mat_type,mat_id,target_type,minimum_target,maximum_target,
 commision_perc,commision_val,commision_perunit) values (1,1,4,0,2,0,1000,0,7,0);
delete from material_class; delete from material_class_relations; delete from mat_group; delete from mat_group_det;
insert into material_class (Material_Class_ID,Material_Class_Name,Material_Class_Father,per_level) values (1,'Food',0,0);
insert into material_class_relations (material_id,class_id) values (1,1),(2,1);
insert into mat_group (mg_ID,mg_Name) values (1,'Salty');
insert into mat_group_det (mg_ID,mat_ID) values (1,2);
insert into del_target (ID,del_id,IS_Del,del_target_count,del_target_datetype,del_accumulativePercent,
 del_target_CollectedBills,del_target_sdate) values (3,4,'Y',1,1,'N','Y','2026-03-01');
insert into del_target_detail (id,del_target_id,mat_type,mat_id,target_type,minimum_target,maximum_target,commision_perc,
 commision_val,commision_perunit,acc_id,cc_id) values
 (3,3,1,11,1,0,100,0,0,1,0,0),(4,3,3,1,1,0,100,0,0,1,0,0),(5,3,2,1,1,0,100,0,0,1,0,0);
)";

// Cash sales: Rami 30 kg of rice at 5 on 10 Jan and 15 kg on 25 Jan, a 2-bag line (20 kg) for
// 100 on 5 Feb, all to client 1; Sara salt 4 at 25 on 15 Jan, delivered by driver 1; Omar rice
// 1 kg for 40 on 20 Jan. Rami's commission voucher of 12 Jan.
// Lina: rice 10 kg at 5 sold on 5 Mar and 4 kg returned on 7 Mar (cash); salt 3 at 10 on credit
// on 6 Mar, paid on 8 Mar; salt 2 at 10 on credit on 20 Feb, paid half on 27 Feb, half on 9 Mar.
void SaveDocuments(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  const auto d = [](int m, int day) { return TDateTime::FromDate(2026, m, day); };
  test::ReportDocuments docs(s);
  const int sale = docs.BillType(30, 31);
  const int credit = docs.BillType(30, 31, [](TDC_bill_type& t) { t.IsCashBill = false; });
  const int back = docs.BillType(31, 30, [](TDC_bill_type& t) {
    t.BType_iO = 1;
    t.WorkasResturn = true;
  });
  const auto bill = [&](int type, TDateTime date, int del, const std::vector<L>& lines,
                        const std::function<void(TBC_bill&)>& more = {}) {
    auto b = docs.Bill(type, date, lines);
    b->SetDel_id(del);
    if (more) more(*b);
    return test::ReportDocuments::Save(*b);
  };
  const auto toAli = [](TBC_bill& b) { b.SetClient(1, 1, false, false); };
  bill(sale, d(1, 10), 1, {{1, 11, 30, 5}}, toAli);
  bill(sale, d(2, 5), 1, {{1, 12, 2, 50}}, toAli);
  bill(sale, d(1, 15), 2, {{2, 21, 4, 25}}, [](TBC_bill& b) { b.DelivryRec.Bdel_DriverId = 1; });
  bill(sale, d(1, 20), 3, {{1, 11, 1, 40}});
  bill(sale, d(1, 25), 1, {{1, 11, 15, 5}}, toAli);
  docs.Voucher(d(1, 12), {{.acc = 10, .val = -60, .del = 1}, {.acc = 30, .val = 60}}, {.origin2 = 66});

  bill(sale, d(3, 5), 4, {{1, 11, 10, 5}});
  bill(back, d(3, 7), 4, {{1, 11, 4, 5}});
  const auto onCredit = [](TBC_bill& b) {
    b.Setpay_type(false);
    b.SetClient(1, 1, false, false);
  };
  const int paid = bill(credit, d(3, 6), 4, {{2, 21, 3, 10}}, onCredit);
  const int half = bill(credit, d(2, 20), 4, {{2, 21, 2, 10}}, onCredit);
  docs.Voucher(d(3, 8), {{.acc = 30, .val = 30}, {.acc = 32, .val = -30, .client_acc = 1}}, {.pays = paid});
  docs.Voucher(d(2, 27), {{.acc = 30, .val = 10}, {.acc = 32, .val = -10, .client_acc = 1}}, {.pays = half});
  docs.Voucher(d(3, 9), {{.acc = 30, .val = 10}, {.acc = 32, .val = -10, .client_acc = 1}}, {.pays = half});
}

TEST(TargetEarning, BandsAndTerms) {
  const struct {
    const char* name;
    TTargetLine line;
    bool accumulative;
    double commission, quantity, value;
  } cases[] = {
      {"below the minimum", {.Q = 5, .V = 50, .Min = 10, .Max = 100, .PerUnit = 2}, false, 0, 5, 50},
      {"band 101 to 200, 150 sold", {.Q = 150, .V = 1500, .Min = 101, .Max = 200, .PerUnit = 1}, true, 50, 50, 1500},
      {"above the maximum, per unit", {.Q = 150, .V = 1500, .Min = 10, .Max = 100, .PerUnit = 2}, false, 0, 0, 1500},
      {"above the maximum, fixed", {.Q = 150, .V = 1500, .Min = 10, .Max = 100, .Fixed = 30}, false, 30, 0, 1500},
      {"percent of the counted value", {.Q = 150, .V = 1500, .Min = 101, .Max = 200, .Percent = 10}, true, 50, 50, 1500},
      {"value line per unit of all sold", {.Quantity = false, .Q = 7, .V = 500, .Min = 0, .Max = 100, .PerUnit = 3},
       false, 21, 7, 0},
      {"value line percent", {.Quantity = false, .Q = 7, .V = 500, .Min = 100, .Max = 1000, .Percent = 10}, false, 50, 7,
       500},
  };
  for (const auto& c : cases) {
    const TTargetEarning e = TargetEarning(c.line, c.accumulative);
    EXPECT_DOUBLE_EQ(e.Commission, c.commission) << c.name;
    EXPECT_DOUBLE_EQ(e.Quantity, c.quantity) << c.name;
    EXPECT_DOUBLE_EQ(e.Value, c.value) << c.name;
  }
}

class TargetReportsTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    SaveDocuments(*test::ReportSession(db_));
  }
  Strings Rows(int repid, const Controls& extra, std::initializer_list<const char*> fields) {
    Controls c = {{"DFrom", Variant(TDateTime::FromDate(2026, 1, 1))}, {"DTo", Variant(TDateTime::FromDate(2026, 2, 15))}};
    if (repid == kDelTargetReportId) c["frm_period"] = Variant(9);
    for (const auto& [k, v] : extra) c[k] = v;
    return test::RowTexts(test::RunReport(*session_, repid, c), fields);
  }
};

TEST_F(TargetReportsTest, PeriodsStartAtTheRangeAndCutTheLastAtItsEnd) {
  const auto d = [](int m, int day) { return TDateTime::FromDate(2026, m, day); };
  const struct {
    int count, type;
    TDateTime from, to;
    std::vector<TTargetPeriod> want;
  } cases[] = {
      {3, 1, d(1, 1), d(5, 15), {{d(1, 1), d(3, 31), d(3, 31)}, {d(4, 1), d(5, 15), d(6, 30)}}},
      {10, 0, d(1, 1), d(1, 25), {{d(1, 1), d(1, 10), d(1, 10)}, {d(1, 11), d(1, 20), d(1, 20)}, {d(1, 21), d(1, 25), d(1, 30)}}},
      // A count that would never advance: one period over the range.
      {0, 1, d(1, 1), d(2, 1), {{d(1, 1), d(2, 1), d(2, 1)}}},
  };
  for (const auto& c : cases) {
    const auto got = BuildTargetPeriods(*session_, {.Count = c.count, .DateType = c.type}, c.from, c.to);
    ASSERT_EQ(got.size(), c.want.size()) << c.count;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].From, c.want[i].From) << c.count << " " << i;
      EXPECT_EQ(got[i].To, c.want[i].To) << c.count << " " << i;
      EXPECT_EQ(got[i].RealEnd, c.want[i].RealEnd) << c.count << " " << i;
    }
  }
}

TEST_F(TargetReportsTest, RepresentativesPerPeriodWithOwnAndGroupTargets) {
  EXPECT_EQ(Rows(kDelTargetReportId, {}, {"del_id", "target_typeId", "selled_amt", "realv", "ommision"}),
            (Strings{
                "del_id=-1 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=-2 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=1 target_typeId=1 selled_amt=45 realv=225 ommision=90",
                "del_id=-3 target_typeId=0 selled_amt=45 realv=225 ommision=90",
                "del_id=-2 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                // Two bags: 20 kg at 5.
                "del_id=1 target_typeId=1 selled_amt=20 realv=100 ommision=40",
                "del_id=-3 target_typeId=0 selled_amt=20 realv=100 ommision=40",
                // The group's target reaches Sara through the sub-group, and Omar; Rami keeps his own.
                "del_id=-1 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=-2 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=2 target_typeId=2 selled_amt=4 realv=100 ommision=10",
                "del_id=-3 target_typeId=0 selled_amt=4 realv=100 ommision=10",
                "del_id=-1 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=-2 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=3 target_typeId=2 selled_amt=1 realv=40 ommision=4",
                "del_id=-3 target_typeId=0 selled_amt=1 realv=40 ommision=4",
            }));
}

TEST_F(TargetReportsTest, SubjectGroupAddsItsDirectMembers) {
  Strings subjects;
  for (const std::string& row : Rows(kDelTargetReportId, {{"Frame_Acc1", Variant(1)}, {"Frame_Groups", Variant(2)}}, {"del_id"}))
    if (row.find('-') == std::string::npos) subjects.push_back(row);
  EXPECT_EQ(subjects, (Strings{"del_id=1", "del_id=1", "del_id=2"}));
}

TEST_F(TargetReportsTest, VoucherModeSettlesEndedPeriodsAfterTheLastVoucher) {
  // Rami: only the 15 kg after his voucher of 12 Jan; February is not over. An item filter has no
  // effect in this mode.
  EXPECT_EQ(Rows(kDelTargetReportId, {{"chkMakeBond", Variant(true)}, {"Frame_Acc1", Variant(1)}, {"F_Material", Variant(2)}},
                 {"del_id", "selled_amt", "ommision", "acc_id"}),
            (Strings{"del_id=-1 selled_amt=0 ommision=0 acc_id=0", "del_id=-2 selled_amt=0 ommision=0 acc_id=0",
                     "del_id=1 selled_amt=15 ommision=30 acc_id=10", "del_id=-3 selled_amt=15 ommision=30 acc_id=0"}));
  // Outside voucher mode the item filter keeps Rami's rice away: his line is listed unsold.
  EXPECT_EQ(Rows(kDelTargetReportId, {{"Frame_Acc1", Variant(1)}, {"F_Material", Variant(2)}},
                 {"del_id", "selled_amt", "ommision"}),
            (Strings{"del_id=-1 selled_amt=0 ommision=0", "del_id=-2 selled_amt=0 ommision=0",
                     "del_id=1 selled_amt=0 ommision=0", "del_id=-3 selled_amt=0 ommision=0"}));
}

TEST_F(TargetReportsTest, CollectedBillsAndLineKinds) {
  // The class line finds nothing: rice has its own line and salt is in the group. Lines without
  // sales come first. The return lowers the rice; the half-paid credit bill does not count.
  EXPECT_EQ(Rows(kDelTargetReportId, {{"DFrom", Variant(TDateTime::FromDate(2026, 3, 1))},
                                      {"DTo", Variant(TDateTime::FromDate(2026, 3, 31))},
                                      {"Frame_Acc1", Variant(4)}},
                 {"del_id", "Mat_NAme", "selled_amt", "realv", "ommision"}),
            (Strings{"del_id=-1 Mat_NAme= selled_amt=0 realv=0 ommision=0",
                     "del_id=-2 Mat_NAme= selled_amt=0 realv=0 ommision=0",
                     "del_id=4 Mat_NAme= selled_amt=0 realv=0 ommision=0",
                     "del_id=4 Mat_NAme=Rice selled_amt=6 realv=30 ommision=6",
                     // A quantity line's value is at the line's stored cost, which a sale
                     // saves as its net price: 3 x 10 (rice: 6 x 5); 30 + 30.
                     "del_id=4 Mat_NAme=Salty selled_amt=3 realv=30 ommision=3",
                     "del_id=-3 Mat_NAme= selled_amt=9 realv=60 ommision=9"}));
}

// A station of branch 2 with no branch chosen: Lina's credit bill of its own branch, paid in
// full at the desk of branch 3, counts as collected.
TEST_F(TargetReportsTest, APaymentTakenAtAnotherBranchCollectsTheBill) {
  test::ReportDocuments docs(*session_);
  const int credit = docs.BillType(30, 31, [](TDC_bill_type& t) { t.IsCashBill = false; });
  RawSql raw(db_);
  const std::string types = test::FirstValue(
      session_->Connection(), "select group_concat(concat('\"',BType_ID,'\"')) from bill_type");
  raw.Exec("insert into comp_branchs (br_id, br_code, br_fatherid, br_name, br_curid, br_bills, br_uuid) values "
           "(2,'02',0,'North',1,'" + types + "',uuid()),(3,'03',0,'South',1,'" + types + "',uuid())");
  TBC_branch& branch = *session_->Branch();
  ASSERT_TRUE(branch.SetBranshInfo(2));
  auto b = docs.Bill(credit, TDateTime::FromDate(2026, 4, 6), {{2, 21, 3, 10}});
  b->SetDel_id(4);
  b->Setpay_type(false);
  b->SetClient(1, 1, false, false);
  b->Setbill_brid(2);
  const int bill = test::ReportDocuments::Save(*b);
  docs.Voucher(TDateTime::FromDate(2026, 4, 8), {{.acc = 30, .val = 30}, {.acc = 32, .val = -30, .client_acc = 1}},
               {.pays = bill, .branch = 3});
  const Strings rows = Rows(kDelTargetReportId, {{"DFrom", Variant(TDateTime::FromDate(2026, 4, 1))},
                                                 {"DTo", Variant(TDateTime::FromDate(2026, 4, 30))},
                                                 {"Frame_Acc1", Variant(4)}, {"frm_bransh", Variant(0)}},
                            {"del_id", "Mat_NAme", "selled_amt"});
  ASSERT_TRUE(branch.SetBranshInfo(0));
  raw.Exec("delete from comp_branchs where br_id in (2,3)");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "del_id=4 Mat_NAme=Salty selled_amt=3"), rows.end())
      << testing::PrintToString(rows);
}

TEST_F(TargetReportsTest, ClientsAndDrivers) {
  EXPECT_EQ(Rows(kClientTargetReportId, {}, {"client_id", "realv", "discount"}),
            (Strings{"client_id=-1 realv=0 discount=0", "client_id=-2 realv=0 discount=0",
                     "client_id=1 realv=225 discount=11.25", "client_id=-3 realv=225 discount=11.25",
                     "client_id=-2 realv=0 discount=0", "client_id=1 realv=100 discount=5",
                     "client_id=-3 realv=100 discount=5"}));
  EXPECT_EQ(Rows(kDriverTargetReportId, {}, {"driver_id", "realv", "ommision"}),
            (Strings{"driver_id=-1 realv=0 ommision=0", "driver_id=-2 realv=0 ommision=0",
                     "driver_id=1 realv=100 ommision=7", "driver_id=-3 realv=100 ommision=7"}));
}

// The first page of each form, in order, and the company account lookup's default from the
// company's option (0 when the option is not set).
TEST_F(TargetReportsTest, FormsOfTheThreeReports) {
  TDC_Options::SaveOption_account(session_->Connection(), "delcomtaracc", "10", "a_options");
  const struct {
    int repid;
    Strings controls;
    int64_t compacc;
  } cases[] = {
      {kDelTargetReportId,
       {"GroupBox_Bond", "cb_bondtype", "chkMakeBond", "Frame_Acc1", "Frame_Groups", "frm_compacc", "frm_bransh",
        "GroupBox1", "DFrom", "DTo", "frm_period"},
       10},
      {kClientTargetReportId,
       {"GroupBox_Bond", "cb_bondtype", "chkMakeBond", "Frame_Acc1", "Frame_Groups", "frm_compacc", "frm_bransh",
        "GroupBox1", "DFrom", "DTo"},
       0},
      {kDriverTargetReportId,
       {"GroupBox1", "DFrom", "DTo", "GroupBox_Bond", "cb_bondtype", "chkMakeBond", "Frame_Acc1", "frm_compacc",
        "frm_bransh"},
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repid);
    TBC_Report report(*session_, c.repid);
    report.get_param_search(false, true, false);
    Strings names;
    ForEachControl(report.json, [&](TJsonControl& control) { names.push_back(control.RealControlName()); });
    const auto other = std::find(names.begin(), names.end(), "F_Material");
    ASSERT_NE(other, names.end());
    EXPECT_EQ(Strings(names.begin(), other), c.controls);
    EXPECT_EQ(report.json.GetControl("frm_compacc")->Getvalue().ToInt64(), c.compacc);
    EXPECT_EQ(report.json.GetControl("Frame_Acc1")->ControlMandatory(), c.repid != kDriverTargetReportId);
  }
  TDC_Options::DeleteOption_Account("delcomtaracc", session_->Connection(), "a_options");
}

}  // namespace detail_target_reports_test
}  // namespace quenda
