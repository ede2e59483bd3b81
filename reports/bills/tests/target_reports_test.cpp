// The target and commission reports: periods, the earning of one line, and whole runs for
// representatives, clients and drivers on one small company.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "reports/bills/bill_reports.h"
#include "reports/bills/target_reports_p.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace detail_target_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Representatives: 1 Rami (group 1) with a target of his own: Rice in kg, quantity 10 to 100,
// 2 per unit, monthly; 2 Sara (group 2 under 1) and 3 Omar (group 1) under the group target of
// group 1: all items by value 0 to 100000 at 10 %, monthly.
// Sales (cash, at cost 5 per kg of rice): Rami 30 kg on 10 Jan, 15 kg on 25 Jan, a 2-bag line
// (20 kg) on 5 Feb; Sara salt for 100 on 15 Jan; Omar rice for 40 on 20 Jan. Rami's commission
// voucher of 12 Jan. Client 1 bought Rami's bills (150, 75, 100): his own target gives 5 % of all
// items. Driver 1 delivered Sara's bill: a fixed 7 per month.
// Lina (no group) has a target valid from March on collected bills only, with an item line (rice
// in kg), a group line (Salty: salt) and a class line (Food: rice and salt), 1 per unit each. In
// March: rice 10 kg sold and 4 kg returned (cash); salt 3 on credit paid in March; salt 2 on
// credit paid half in February, half in March.
const char kCompany[] = R"(
delete from currency; delete from acc_account; delete from acc_bonds; delete from acc_moneymoves;
delete from client; delete from delegate; delete from del_group; delete from supervisor_dels; delete from bill;
delete from bill_type; delete from bill_detail; delete from material; delete from units; delete from del_target;
delete from del_target_detail; delete from client_target; delete from client_target_detail; delete from driver;
delete from driver_target; delete from driver_target_detail; delete from bill_delivery;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (10,'25','Commissions',0,'10',0,0,1,0,uuid());
insert into del_group (ID,ID_PARENT,Group_Name) values (1,0,'North'),(2,1,'North-East');
insert into delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor,del_Acc_ID,Del_Cur_id) values
 (1,'Rami',1,'N',10,1),(2,'Sara',2,'N',10,1),(3,'Omar',1,'N',10,1);
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,IsSuplier,client_uuid) values (1,'Ali',10,1,'N',uuid());
insert into driver (driver_id,driver_name,driver_acc_id,driver_Cur_id,driver_uuid) values (1,'Badr',10,1,uuid());
insert into material (Material_id,Material_code,Material_aname,per_level,material_uuid) values
 (1,'R1','Rice',0,uuid()),(2,'S1','Salt',0,uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,UT_order,ut_uuid) values
 (11,'kg',1,1,1,uuid()),(12,'bag',1,10,2,uuid()),(21,'kg',2,1,1,uuid());
insert into bill_type (BType_ID,BType_Name,BType_iO,WorkasResturn,per_level) values (2,'Sale',-1,'N',0);
insert into bill (Bill_ID,bill_tid,Bill_Type_ID,Movement_Date,cur_id,Cur_Equal,Client_ID,Del_id,total,Pay_Type,per_level,
 bill_brid,bill_uuid) values
 (1,1,2,'2026-01-10',1,1,1,1,150,'Y',0,0,uuid()),(2,2,2,'2026-02-05',1,1,1,1,100,'Y',0,0,uuid()),
 (3,3,2,'2026-01-15',1,1,0,2,100,'Y',0,0,uuid()),(4,4,2,'2026-01-20',1,1,0,3,40,'Y',0,0,uuid()),
 (5,5,2,'2026-01-25',1,1,1,1,75,'Y',0,0,uuid());
insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,Unit_ID,Amount,Price,costprice,Process_Id,per_level) values
 (1,1,1,11,30,5,5,0,0),(2,2,1,12,20,50,50,0,0),(3,3,2,21,4,25,25,0,0),(4,4,1,11,1,40,5,0,0),(5,5,1,11,15,5,5,0,0);
insert into bill_delivery (bdel_Billid,Bdel_DriverId) values (3,1);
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
insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,bn_isposted,per_level,Bn_Orgin2,Bn_OrginId,Bond_Type_ID,bond_brid,Bn_Date,bn_uuid) values
 (1,1,1,'Y',0,66,0,0,0,'2026-01-12',uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_Val,cur_id,cur_equal,mm_Date,mm_delid,per_level) values
 (1,1,10,-60,1,1,'2026-01-12',1,0);
delete from material_class; delete from material_class_relations; delete from mat_group; delete from mat_group_det;
delete from bond_relations;
insert into delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor,del_Acc_ID,Del_Cur_id) values (4,'Lina',0,'N',10,1);
insert into material_class (Material_Class_ID,Material_Class_Name,Material_Class_Father,per_level) values (1,'Food',0,0);
insert into material_class_relations (material_id,class_id) values (1,1),(2,1);
insert into mat_group (mg_ID,mg_Name) values (1,'Salty');
insert into mat_group_det (mg_ID,mat_ID) values (1,2);
insert into bill_type (BType_ID,BType_Name,BType_iO,WorkasResturn,per_level) values (3,'Sale return',1,'Y',0);
insert into bill (Bill_ID,bill_tid,Bill_Type_ID,Movement_Date,cur_id,Cur_Equal,Client_ID,Del_id,total,Pay_Type,per_level,
 bill_brid,Bill_Bonds_ID,Bill_Madeen_Acc,Payment_Val,bill_uuid) values
 (6,6,2,'2026-03-05',1,1,0,4,50,'Y',0,0,0,0,0,uuid()),(9,9,3,'2026-03-07',1,1,0,4,20,'Y',0,0,0,0,0,uuid()),
 (7,7,2,'2026-03-06',1,1,0,4,30,'N',0,0,7,20,0,uuid()),(8,8,2,'2026-03-06',1,1,0,4,20,'N',0,0,9,20,0,uuid());
insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,Unit_ID,Amount,Price,costprice,Process_Id,per_level) values
 (6,6,1,11,10,5,5,0,0),(9,9,1,11,4,5,5,0,0),(7,7,2,21,3,10,5,0,0),(8,8,2,21,2,10,5,0,0);
insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,bn_isposted,per_level,Bn_Orgin2,Bn_OrginId,Bond_Type_ID,bond_brid,Bn_Date,bn_uuid) values
 (8,1,8,'Y',0,0,0,2,0,'2026-03-08',uuid()),(10,1,10,'Y',0,0,0,2,0,'2026-02-27',uuid()),
 (11,1,11,'Y',0,0,0,2,0,'2026-03-09',uuid());
insert into bond_relations (br_id,br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal) values
 (1,7,8,30,20,1,1),(2,9,10,10,20,1,1),(3,9,11,10,20,1,1);
insert into del_target (ID,del_id,IS_Del,del_target_count,del_target_datetype,del_accumulativePercent,
 del_target_CollectedBills,del_target_sdate) values (3,4,'Y',1,1,'N','Y','2026-03-01');
insert into del_target_detail (id,del_target_id,mat_type,mat_id,target_type,minimum_target,maximum_target,commision_perc,
 commision_val,commision_perunit,acc_id,cc_id) values
 (3,3,1,11,1,0,100,0,0,1,0,0),(4,3,3,1,1,0,100,0,0,1,0,0),(5,3,2,1,1,0,100,0,0,1,0,0);
)";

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
    StartSuite(kCompany);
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
                     "del_id=4 Mat_NAme=Salty selled_amt=3 realv=15 ommision=3",
                     "del_id=-3 Mat_NAme= selled_amt=9 realv=45 ommision=9"}));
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

}  // namespace detail_target_reports_test
}  // namespace quenda
