// Clients over their credit limit, by their accounts' stored balances, over vouchers saved
// through the voucher object: the client search's over-limit filter and the dashboard tile.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "admin/extensions/register.h"
#include "reports/bills/bill_reports.h"
#include "reports/dashboard/dashboard.h"
#include "reports/dashboard/widgets/widgets.h"
#include "reports/framework/tests/report_fixture.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"
#include "vouchers/voucher_side.h"

namespace quenda {
namespace detail_over_limit_test {

// Cash 1, sales 2; customers Hala (limit 100) and Rami (limit 100), supplier Sana (limit 100,
// over it by a credit balance).
const char* kClients = R"(
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves; delete from client; delete from client_accs;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,acc_domain,Acc_Type,cur_id,per_level,acc_uuid) values
 (1,'11','Cash','1',0,1,0,uuid()),(2,'41','Sales','2',0,1,0,uuid()),(3,'21','Hala','3',2,1,0,uuid()),
 (4,'22','Rami','4',2,1,0,uuid()),(5,'31','Sana','5',2,1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,IsSuplier,Client_MaxVal,Cur_Id,per_level,client_uuid) values
 (1,'Hala',3,'N',100,1,0,uuid()),(2,'Rami',4,'N',100,1,0,uuid()),(3,'Sana',5,'Y',100,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_id,client_accs_uuid) values (1,3,1,uuid()),(2,4,2,uuid()),(3,5,3,uuid());
)";

class OverLimitClients : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    RegisterDashboardWidgets();
    StartSuite(kClients);
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    auto s = test::ReportSession(db_);
    // Hala owes 130 after paying 20 of 150; Rami owes 90; the shop owes Sana 120.
    Voucher(*s, {{3, 150}, {2, -150}});
    Voucher(*s, {{1, 20}, {3, -20}});
    Voucher(*s, {{4, 90}, {2, -90}});
    Voucher(*s, {{1, 120}, {5, -120}});
  }
  static void Voucher(Tu_session& s, std::initializer_list<std::pair<int, double>> lines) {
    TBC_Bond b(s, true);
    b.SetBond_Type_ID(0);
    for (const auto& [acc, val] : lines)
      b.Acc_moneymovesList->Add(acc, val, 0, "", 0, b.Cur_Id, b.Cur_Equal, 0, "N", 0, b.Bn_Date, "", 0, 0, 0, true, 0,
                                0);
    b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
    ASSERT_GT(b.Bn_Id, 0);
  }
};

TEST_F(OverLimitClients, TheSearchAndTheTileListTheClientsAboveTheirLimit) {
  const boost::json::object search = test::RunReport(*session_, 186, {{"Ch_ShowOverLimitClients", true}});
  EXPECT_EQ(test::RowTexts(search, {"Client_Name"}),
            (std::vector<std::string>{"Client_Name=Hala", "Client_Name=Sana"}));

  auto tile = TDC_section::create_sec_by_func_id(*session_, 27);
  ASSERT_TRUE(tile);
  tile->set_user_func_params(R"({"groups":0,"salesman":0})");
  tile->Do_new_Report();
  EXPECT_EQ(test::RowTexts(boost::json::parse(tile->AsJson()).as_object(), {"Client_Name"}),
            (std::vector<std::string>{"Client_Name=Hala", "Client_Name=Sana"}));
}

}  // namespace detail_over_limit_test
}  // namespace quenda
