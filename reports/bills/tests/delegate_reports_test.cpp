// The sales-representative commission statement on one small company, run through the report
// object.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "reports/bills/bill_reports.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace detail_delegate_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Representatives: 1 Rami (group 1, supervises 2), 2 Sara (group 2 under 1), 3 Omar (group 3).
// Clients: 1 Ali (account 4, client group 2 under 1), 2 Huda.
// Bills, all sales (out) but bill 5: 1 by Rami for Ali, total 1000 with VAT 150, cost centre 2,
// user 1, lines 2 x 300 per kg and a 10-kg bag at 40 (plus a component line), commission move
// -85 in its voucher 1; 2 by Sara, 200, in voucher 4 only a move of the wrong sign; 3 by Omar,
// total 0, commission move -5 in voucher 5; 5 a return (type 6) by Rami, 100.
// Voucher lines carrying a representative: voucher 2 (receipt no. 7, user 1) Ali's account -300
// by Rami; general voucher 3 +50 by Sara, cost centre 1.
const char kCompany[] = R"(
delete from currency; delete from acc_account; delete from acc_bonds; delete from acc_moneymoves;
delete from acc_costcenter; delete from client; delete from client_accs; delete from cust_group;
delete from delegate; delete from del_group; delete from supervisor_dels; delete from bill; delete from bill_type;
delete from bill_detail; delete from bond_type; delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',4,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'11','Cash',0,'1',0,0,1,0,uuid()),(2,'41','Sales',0,'2',0,0,1,0,uuid()),(3,'25','Commissions',0,'3',0,0,1,0,uuid()),
 (4,'21','Ali',0,'4',0,2,1,0,uuid());
insert into acc_costcenter (CC_Id,CC_Name,cc_Fatherid) values (1,'Main',0),(2,'East',1);
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1);
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,IsSuplier,client_uuid) values
 (1,'Ali',4,2,'N',uuid()),(2,'Huda',0,0,'N',uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values (1,4,'Main',1,uuid());
insert into del_group (ID,ID_PARENT,Group_Name) values (1,0,'North'),(2,1,'North-East'),(3,0,'South');
insert into delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor) values (1,'Rami',1,'Y'),(2,'Sara',2,'N'),(3,'Omar',3,'N');
insert into supervisor_dels (Sup_Id,Del_Id) values (1,2);
set session sql_mode=concat(@@sql_mode,',NO_AUTO_VALUE_ON_ZERO');
insert into bond_type (bn_typeid,bn_name) values (0,'General'),(2,'Receipt');
insert into bill_type (BType_ID,BType_Name,BType_iO,WorkasResturn,per_level) values (5,'Sales',-1,'N',0),(6,'Returns',1,'Y',0);
insert into bill (Bill_ID,bill_tid,Bill_Type_ID,Movement_Date,cur_id,Cur_Equal,Client_ID,Del_id,total,bill_vatval,
 Bill_Bonds_ID,Bill_Madeen_Acc,Bill_Dean_Acc,cc_id,User_ID,per_level,bill_brid,bill_uuid) values
 (1,10,5,'2026-03-01',1,1,1,1,1000,150,1,4,2,2,1,0,0,uuid()),(2,11,5,'2026-03-02',1,1,2,2,200,0,4,1,2,0,0,0,0,uuid()),
 (3,12,5,'2026-03-03',1,1,0,3,0,0,5,1,2,0,0,0,0,uuid()),(5,13,6,'2026-03-04',1,1,1,1,100,0,0,2,4,0,0,0,0,uuid());
insert into material (Material_id,Material_code,Material_aname,per_level,material_uuid) values (1,'R1','Rice',0,uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_uuid) values (11,'kg',1,1,uuid()),(12,'bag',1,10,uuid());
insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,Unit_ID,Amount,Price,Process_Id) values
 (1,1,1,11,2,300,0),(2,1,1,12,10,40,0),(3,1,1,11,1,99,1);
insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,bn_isposted,per_level,Bn_Orgin2,Bn_OrginId,bn_extref1,Bond_Type_ID,bond_brid,
 Bn_Date,Bn_UserId,bn_uuid) values
 (1,0,10,'Y',0,65,1,5,0,0,'2026-03-01',1,uuid()),(2,1,7,'Y',0,0,0,0,2,0,'2026-03-05',1,uuid()),
 (3,1,0,'Y',0,0,0,0,0,0,'2026-03-06',0,uuid()),(4,0,11,'Y',0,65,2,5,0,0,'2026-03-02',0,uuid()),
 (5,0,12,'Y',0,65,3,5,0,0,'2026-03-03',0,uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,Client_accid,MM_Val,cur_id,cur_equal,mm_Date,mm_delid,MM_BD_ID,mm_cc,
 MM_Note,per_level) values
 (1,1,4,1,1000,1,1,'2026-03-01',0,0,0,'',0),(2,1,2,0,-915,1,1,'2026-03-01',0,0,0,'',0),
 (3,1,3,0,-85,1,1,'2026-03-01',0,-59,0,'',0),
 (4,2,4,1,-300,1,1,'2026-03-05',1,0,0,'paid',0),(5,2,1,0,300,1,1,'2026-03-05',0,0,0,'',0),
 (6,3,1,0,50,1,1,'2026-03-06',2,0,1,'',0),
 (7,4,3,0,20,1,1,'2026-03-02',0,-59,0,'',0),(8,5,3,0,-5,1,1,'2026-03-03',0,-59,0,'',0);
)";

class DelegateReportsTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    StartSuite(kCompany);
  }
  // The whole year with the sales bills and both voucher types, overlaid by `extra`.
  bj::object Run(const Controls& extra) {
    Controls c = {{"frm_period", Variant(9)},          {"DFrom", Variant(TDateTime::FromDate(2026, 1, 1))},
                  {"DTo", Variant(TDateTime::FromDate(2026, 12, 31))}, {"Frm_Bills", Variant("5")},
                  {"Frm_bn", Variant("0,2")},         {"ch_GroupBy", Variant("1")}};
    for (const auto& [k, v] : extra) c[k] = v;
    return test::RunReport(*session_, kDeledateSerReportId, c);
  }
  Strings Rows(const Controls& extra, std::initializer_list<const char*> fields, bool sorted = false) {
    Strings rows = test::RowTexts(Run(extra), fields);
    if (sorted) std::sort(rows.begin(), rows.end());
    return rows;
  }
};

TEST_F(DelegateReportsTest, DetailListsBillsBeforeVoucherLinesPerRepresentativeWithTheirCommission) {
  EXPECT_EQ(Rows({}, {"del_Name", "Rec_type", "Bn_Origin", "MM_Val", "Del_Pers", "Del_PerVal", "Client_Name", "MM_Note"}),
            (Strings{
                // 85 of the net 850 is 10 %.
                "del_Name=Rami Rec_type=1 Bn_Origin=10 MM_Val=1000 Del_Pers=85 Del_PerVal=10 Client_Name=Ali MM_Note=",
                "del_Name=Rami Rec_type=0 Bn_Origin=7 MM_Val=-300 Del_Pers=0 Del_PerVal=0 Client_Name=Ali MM_Note=paid",
                // The move of the wrong sign is no commission.
                "del_Name=Sara Rec_type=1 Bn_Origin=11 MM_Val=200 Del_Pers=0 Del_PerVal=0 Client_Name=Huda MM_Note=",
                // A voucher without a number shows its id.
                "del_Name=Sara Rec_type=0 Bn_Origin=3 MM_Val=50 Del_Pers=0 Del_PerVal=0 Client_Name= MM_Note=",
                // A zero net total divides by 1.
                "del_Name=Omar Rec_type=1 Bn_Origin=12 MM_Val=0 Del_Pers=5 Del_PerVal=500 Client_Name= MM_Note=",
            }));
}

TEST_F(DelegateReportsTest, Filters) {
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"representative with those he supervises", {{"frm_del", Variant(1)}},
       {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Rami", "Bn_ID=2 del_Name=Sara", "Bn_ID=3 del_Name=Sara"}},
      {"supervised only", {{"frm_del", Variant(2)}}, {"Bn_ID=2 del_Name=Sara", "Bn_ID=3 del_Name=Sara"}},
      {"representative group with sub-groups", {{"frm_delGrp", Variant(1)}},
       {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Rami", "Bn_ID=2 del_Name=Sara", "Bn_ID=3 del_Name=Sara"}},
      {"client", {{"Frm_Client", Variant(1)}}, {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Rami"}},
      {"client group with sub-groups", {{"Frm_CustGrp", Variant(1)}}, {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Rami"}},
      {"cost centre with sub-centres", {{"frm_cc", Variant(1)}}, {"Bn_ID=1 del_Name=Rami", "Bn_ID=3 del_Name=Sara"}},
      {"user", {{"frm_users", Variant(1)}}, {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Rami"}},
      {"voucher type", {{"Frm_bn", Variant("2")}, {"Frm_Bills", Variant("")}}, {"Bn_ID=2 del_Name=Rami"}},
      {"no voucher types: no voucher lines", {{"Frm_bn", Variant("")}},
       {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Sara", "Bn_ID=3 del_Name=Omar"}},
      {"no bill types: no bills", {{"Frm_Bills", Variant("")}}, {"Bn_ID=2 del_Name=Rami", "Bn_ID=3 del_Name=Sara"}},
      {"period", {{"DTo", Variant(TDateTime::FromDate(2026, 3, 2))}}, {"Bn_ID=1 del_Name=Rami", "Bn_ID=2 del_Name=Sara"}},
      // Without the period kept, today only.
      {"current day", {{"frm_period", Variant(0)}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.controls, {"Bn_ID", "del_Name"}, true), c.want) << c.name;
}

TEST_F(DelegateReportsTest, EveryBillTypeMarkerLiftsTheBillTypeFilter) {
  auto q = session_->Connection().CreateQuery();
  GetDeledateSerBookReport(*q, *session_,
                           {.Detail = true, .AllBillTypes = true, .Delegate = 1, .Period = 9,
                            .From = TDateTime::FromDate(2026, 1, 1), .To = TDateTime::FromDate(2026, 12, 31)},
                           {});
  Strings rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back(q->FieldByName("bill_id").AsString() + ":" + q->FieldByName("MM_Val").AsString());
  // The return counts against the representative.
  EXPECT_EQ(rows, (Strings{"1:1000", "5:-100", "2:200"}));
}

TEST_F(DelegateReportsTest, GroupingSumsValuesAndCommissions) {
  // Voucher lines add nothing to the commission; bill lines never count outside the detail.
  EXPECT_EQ(Rows({{"ch_GroupBy", Variant("2")}, {"ch_showbilldet", Variant(true)}}, {"del_Name", "MM_Val", "Del_Pers"}, true),
            (Strings{"del_Name=Omar MM_Val=0 Del_Pers=5", "del_Name=Rami MM_Val=700 Del_Pers=85",
                     "del_Name=Sara MM_Val=250 Del_Pers=0"}));
  EXPECT_EQ(Rows({{"ch_GroupBy", Variant("")}}, {"MM_Val", "Del_Pers", "del_Name"}),
            (Strings{"MM_Val=950 Del_Pers=90 del_Name=-"}));
}

TEST_F(DelegateReportsTest, BillLinesAndReportCurrency) {
  // Lines at their price per unit times the amount in that unit; component lines left out.
  EXPECT_EQ(Rows({{"ch_showbilldet", Variant(true)}, {"Frm_Client", Variant(1)}},
                 {"Rec_type", "Bill_Detail_ID", "bn_orginname", "MM_Val"}),
            (Strings{"Rec_type=1 Bill_Detail_ID=0 bn_orginname=Sales MM_Val=1000",
                     "Rec_type=1 Bill_Detail_ID=1 bn_orginname=Rice MM_Val=600",
                     "Rec_type=1 Bill_Detail_ID=2 bn_orginname=Rice MM_Val=40",
                     "Rec_type=0 Bill_Detail_ID=0 bn_orginname=Receipt MM_Val=-300"}));
  // Today's rate of the report currency, whatever the dates.
  EXPECT_EQ(Rows({{"Frm_Currency", Variant(2)}, {"Frm_Client", Variant(1)}}, {"MM_Val", "Cur_Code"}),
            (Strings{"MM_Val=250 Cur_Code=SAR", "MM_Val=-75 Cur_Code=SAR"}));
}

TEST_F(DelegateReportsTest, ColumnsFollowTheGrouping) {
  TBC_Report report(*session_, kDeledateSerReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("ch_GroupBy", Variant("2,4"));
  bj::object header;
  GetDeledateSerReportColumnHeader(*session_, header, report.json);
  Strings shown;
  for (const bj::value& c : header.at("columns").as_array())
    if (c.as_object().at("canshow").as_bool()) shown.push_back(std::string(c.as_object().at("datafield").as_string()));
  EXPECT_EQ(shown, (Strings{"del_Name", "MM_Val", "Del_Pers", "User"}));

  // Detail rows: the cost centre and branch filter by their lists; the commission, its
  // percentage, the currency and the cost centre start hidden.
  report.json.SetControlValue("ch_GroupBy", Variant("1"));
  bj::object detail;
  GetDeledateSerReportColumnHeader(*session_, detail, report.json);
  for (const char* f : {"CC_Name", "br_name"})
    EXPECT_EQ(test::ColumnMember(detail, f, "filtertype"), "checkedlist") << f;
  for (const char* f : {"Del_Pers", "Del_PerVal", "Cur_Code", "CC_Name"})
    EXPECT_EQ(test::ColumnMember(detail, f, "HIDDEN"), "true") << f;
  EXPECT_EQ(test::ColumnMember(detail, "MM_Val", "HIDDEN"), "false");
}

}  // namespace detail_delegate_reports_test
}  // namespace quenda
