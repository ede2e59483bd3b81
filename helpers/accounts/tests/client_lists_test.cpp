// Clients by group, salesman and list; group trees; accounts by role; small card lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Client groups 1 > 2 > 3 and 4; clients 10 (group 1, salesman 7, Rome), 11 (group 3, salesman
// 8), 12 (group 4, salesman 7, no account), 13 (group 2, Rome). Representative groups 1 > 2 > 3,
// and 4, with representatives 7 (group 3) and 8 (group 4). Item 1 belongs to supplier 10; items 2 and 3 have no supplier (0 and null).
// Accounts: cash 200 (payment type of kind 0), 201 (a branch's cash account), 203 (cash but of
// a higher privacy level); 202 is a card payment type; sales 210; 211 a return type, 212 a
// purchase type; bank 220 (currency 2).
constexpr char kClientListsFixture[] = R"(
insert into cust_group (ID,ID_PARENT,Group_Name) values (1,0,'all'),(2,1,'north'),(3,2,'city'),(4,0,'other');
insert into client (Client_ID,ID_GROUP,Client_Acc_ID,salesman_id,Client_city,client_uuid) values
 (10,1,100,7,'Rome',uuid()),(11,3,101,8,'',uuid()),(12,4,0,7,'',uuid()),(13,2,103,0,'Rome',uuid());
insert into del_group (ID,ID_PARENT,Group_Name) values (1,0,'sales'),(2,1,'east'),(3,2,'east-1'),(4,0,'vans');
insert into delegate (Del_ID,del_group_id) values (7,3),(8,4);
insert into material (Material_id,Material_SupId) values (1,10),(2,0),(3,null);
insert into delivery_comp (delcomp_id,delcomp_accid) values (5,55);
insert into acc_account (Acc_Id,Acc_Code,cur_id,per_level,acc_uuid) values (100,'1101',1,0,uuid()),
 (200,'1201',1,0,uuid()),(201,'1202',1,0,uuid()),(202,'1203',1,0,uuid()),(203,'1204',1,2,uuid()),
 (210,'4101',1,0,uuid()),(211,'4102',1,0,uuid()),(212,'5101',1,0,uuid()),(220,'1301',2,0,uuid());
delete from paytype;
insert into paytype (pt_id,pt_accid,pt_type) values (1,200,0),(2,202,1),(3,203,0);
insert into comp_branchs (br_id,br_cashacc) values (2,201);
insert into bill_type (BType_ID,BType_iO,WorkasResturn,BType_Daen_Acc) values (1,-1,'N',210),(2,-1,'Y',211),
 (3,1,'N',212);
insert into banks (bank_id,bank_accid) values (1,220),(2,0);
)";

class ClientLists : public test::CompanyRowsTest<kClientListsFixture> {
 protected:
  void SetUp() override {
    CompanyRowsTest::SetUp();
    acc_ = std::make_unique<TBc_AccFunctions>(conn_.get(), filters_);
  }
  std::unique_ptr<TBc_AccFunctions> acc_;
};

TEST_F(ClientLists, ClientsPassEveryBoundGiven) {
  const std::string rome = "and client.Client_city='Rome'";
  struct Case {
    int group, del;
    std::string custom;
    bool bow, acc;
    int client;
    std::string list, want;
  } cases[] = {
      {1, 0, "", true, false, 0, "", "(10,11,13)"},   // the group and every group below it
      {2, 0, "", false, false, 0, "", "11,13"},
      {1, 0, "", true, true, 0, "", "(100,101,103)"},  // their accounts
      {0, 7, "", true, false, 0, "", "(10,12)"},
      {0, 7, "", true, true, 0, "", "(100)"},          // client 12 has no account
      {0, 0, rome, true, false, 0, "", "(10,13)"},
      {1, 7, rome, true, false, 0, "", "(10)"},
      {0, 0, "", true, false, 11, "", "(11)"},
      {0, 0, "", true, true, 12, "", "(-1)"},          // one client without an account
      {0, 0, "", false, false, 0, "13, 11,x", "11,13"},
      {0, 0, "", true, false, 0, "-1", "(-1)"},
      {0, 0, "", true, false, 0, "1) or (1=1", "(-1)"},  // a list is read as integers only
      {4, 8, "", true, false, 0, "", "(-1)"},
      {4, 8, "", false, false, 0, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(acc_->GetClients(c.group, c.del, c.custom, c.bow, c.acc, c.client, c.list), c.want)
        << c.group << "/" << c.del << "/" << c.client << "/" << c.list;
  EXPECT_EQ(acc_->Get_ClientIdByGorup(2), "(11,13)");
  EXPECT_EQ(acc_->Get_ClientIdByGorup(99), "(-1)");
}

TEST_F(ClientLists, ClientListsServeAsTheirCallersWriteThem) {
  const auto count = [&](const std::string& where) {
    return conn_->RunSelect("select count(*) from client where Client_ID>0" + where).ToInt64();
  };
  EXPECT_EQ(count(" and ( client.client_id in " + acc_->GetClients(3, 0, "", true) + ")"), 1);
  EXPECT_EQ(count(" and ( client.client_id in " + acc_->GetClients(4, 8, "", true) + ")"), 0);
  EXPECT_EQ(count(" and (client.ID_GROUP in " + acc_->Get_CustGroupssons({2, 4}) + ")"), 3);
  EXPECT_EQ(conn_->RunSelect("select group_concat(Del_ID) from delegate where Del_ID>0 and delegate.del_group_id in " +
                             acc_->GetDelGroupsSons(1, true) + " ")
                .ToString(),
            "7");
}

TEST_F(ClientLists, GroupTreesAndNames) {
  EXPECT_EQ(acc_->Get_CustGroupssons({2, 4}), "(2,4,3)");
  EXPECT_EQ(acc_->GetDelGroupsSons(1, true), "(1,2,3)");
  EXPECT_EQ(acc_->GetDelGroupsSons(2, false), "2,3");
  EXPECT_EQ(acc_->GetDelGroupsSons(0, true), "");
  EXPECT_EQ(acc_->GetDelGroupName(2), "east");
  EXPECT_EQ(acc_->GetDelGroupName(9), "");
}

TEST_F(ClientLists, CardLookups) {
  EXPECT_TRUE(acc_->CheckIFClientHaveSpeicalItems(10));
  EXPECT_FALSE(acc_->CheckIFClientHaveSpeicalItems(11));
  EXPECT_FALSE(acc_->CheckIFClientHaveSpeicalItems(0));  // items without a supplier are no one's
  EXPECT_EQ(acc_->GetDelCompIdAccId(5), 55);
  EXPECT_EQ(acc_->GetDelCompIdAccId(6), 0);
  EXPECT_EQ(acc_->getacccode(220), "1301");
  EXPECT_EQ(acc_->getacccode(9), "");
}

TEST_F(ClientLists, AccountsByRoleWithinTheUsersLevel) {
  IntArray curs;
  EXPECT_EQ(acc_->GetCashAccList(&curs), (IntArray{200, 201}));
  EXPECT_EQ(curs, (IntArray{1, 1}));
  EXPECT_EQ(acc_->GetSalesAccList(), IntArray{210});
  EXPECT_EQ(acc_->GetBanksAccList(&curs), IntArray{220});
  EXPECT_EQ(curs, IntArray{2});
  filters_.UserLevel = 2;
  EXPECT_EQ(acc_->GetCashAccList(), (IntArray{200, 201, 203}));
}

}  // namespace
}  // namespace quenda
