#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "core/types/account_exception.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

// The branch tree of the tests: 0 (main) has sons 1 and 5; 1 has sons 2 and 3; 2 has son 4.
class BranchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterBranchSessionPart();
    db_ = new std::string(test::CompanySchemaDatabase("branch"));
    test::RawSql(*db_).Exec(
        // No upgrade step adds br_SupAcc, yet the branch loader reads it.
        "alter table comp_branchs add column if not exists br_SupAcc int default 0;"
        "delete from comp_branchs; delete from branch_matvat;"
        "set session sql_mode=concat(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO');"
        "insert into comp_branchs (br_id, br_fatherid, br_name, br_bills, br_bonds, br_sotre, br_cashacc, br_fmot,"
        " br_SupAcc) values (0,-1,'main','','','',0,null,0), (1,0,'north','\"8\"','\"3\"','\"2\",\"6\"',0,11,70),"
        " (2,1,'city','','','',44,21,0), (3,1,'port','\"7\",\"9\"','','',0,null,0), (4,2,'old town','','','',0,null,0),"
        " (5,0,'south','\"7\"','','',0,null,0);"
        "insert into branch_matvat (brv_brid, brv_matid) values (4, 1);"
        "create table branch_rows (brid int); insert into branch_rows values (0),(1),(2),(3),(4),(5);"
        "insert into acc_account (Acc_Code, Acc_Name, acc_uuid) values ('01', 'profit', uuid()), ('02', 'trading', uuid())");
  }
  static void TearDownTestSuite() { delete db_; }

  void SetUp() override { session_ = test::NewSession(*db_, *db_); }
  TBC_branch& OnBranch(int id) {
    TBC_branch& b = *session_->Branch();
    EXPECT_TRUE(b.SetBranshInfo(id));
    return b;
  }
  // The branches of branch_rows that a condition keeps.
  std::string Kept(const std::string& condition) {
    return session_->Connection()
        .RunSelect("select group_concat(brid order by brid) from branch_rows where 1=1 " + condition)
        .ToString();
  }

  static std::string* db_;
  std::unique_ptr<Tu_session> session_;
};
std::string* BranchTest::db_ = nullptr;

TEST_F(BranchTest, SonAndFatherLists) {
  TBC_branch& b = *session_->Branch();
  const std::pair<int, const char*> sons[] = {{0, "0,1,5,2,3,4"}, {1, "1,2,3,4"}, {4, "4"}, {99, "99"}};
  for (auto [id, list] : sons) EXPECT_EQ(b.GetBranchSonList(id), list) << id;
  const std::pair<int, const char*> fathers[] = {{4, "4,2,1,0"}, {5, "5,0"}, {0, "0"}, {99, "99"}};
  for (auto [id, list] : fathers) EXPECT_EQ(b.GetBranchFatherList(id), list) << id;
}

TEST_F(BranchTest, LoadingABranchFillsItsLists) {
  TBC_branch& b = OnBranch(1);
  EXPECT_EQ(b.br_name, "north");
  EXPECT_EQ(b.Getbrname(3), "port");  // no language loaded: the Arabic column
  EXPECT_EQ(b.br_subbr, "(1,2,3,4)");
  EXPECT_EQ(b.br_Fatherbr, "(1,0)");
  EXPECT_EQ(b.br_count, 5);
  EXPECT_EQ(b.br_SupAcc, 70);
  EXPECT_EQ(b.br_mot, 11);
  EXPECT_EQ(b.br_DiscountAccId, 0);  // a column this database lacks
  EXPECT_FALSE(b.Br_HaveSpecialItemVat);
  EXPECT_TRUE(b.CheckIfZBranchUseSpecailMatVat("2,x,4"));
  EXPECT_FALSE(b.CheckIfZBranchUseSpecailMatVat("1) or (1=1"));
  EXPECT_FALSE(b.SetBranshInfo(42));
  EXPECT_EQ(b.br_id, 0);
  EXPECT_EQ(b.br_subbr, "");
}

TEST_F(BranchTest, ConditionsOfABranchSession) {
  TBC_branch& b = OnBranch(1);
  EXPECT_EQ(b.addbranchConditionToSql("bill_brid", nullptr, "", "and"), " and (bill_brid in (1,2,3,4) )");
  EXPECT_EQ(b.addbranchSonsoSql(2, "bill_brid", nullptr, nullptr, "and"), " and bill_brid in (2,4)");
  EXPECT_EQ(b.addbranchSonsoSql(0, "bill_brid", nullptr, nullptr, "and"), "");
  EXPECT_EQ(b.adbranchConditionForCardToSql("acc_brid", nullptr, ""), " and (acc_brid in (1,2,3,4) or acc_brid=0)");
  EXPECT_EQ(b.adbranchConditionForCardToSql(5, "acc_brid", nullptr, "or acc_brid is null"),
            " and (acc_brid in (5) or acc_brid=0 or acc_brid is null)");

  SqlLines sql;
  const std::string line = b.addbranchConditionToSql("brid", &sql, "or brid=5", "and");
  EXPECT_EQ(line, "and (brid in (1,2,3,4) or brid=5)");
  ASSERT_EQ(sql.Count(), 1u);
  EXPECT_EQ(sql[0], line);

  // The texts run as SQL and keep the rows they should.
  EXPECT_EQ(Kept(b.addbranchConditionToSql("brid", nullptr, "", "and")), "1,2,3,4");
  EXPECT_EQ(Kept(b.addbranchSonsoSql(2, "brid", nullptr, nullptr, "and")), "2,4");
  EXPECT_EQ(Kept(b.adbranchConditionForCardToSql("brid", nullptr, "")), "0,1,2,3,4");
  EXPECT_EQ(Kept(b.adbranchConditionForCardToSql(5, "brid", nullptr, "")), "0,5");
}

TEST_F(BranchTest, MainBranchSessionAddsNoCondition) {
  TBC_branch& b = OnBranch(0);
  SqlLines sql;
  EXPECT_EQ(b.addbranchConditionToSql("bill_brid", &sql, "", "and"), "");
  EXPECT_EQ(b.adbranchConditionForCardToSql("acc_brid", &sql, ""), "");
  EXPECT_EQ(sql.Count(), 0u);
  EXPECT_EQ(b.addbranchSonsoSql(1, "bill_brid", nullptr, nullptr, "and"), " and bill_brid in (1,2,3,4)");
}

TEST_F(BranchTest, DocumentTypesAndAccounts) {
  TBC_branch& b = OnBranch(1);
  EXPECT_EQ(b.GetDefBranchForType(0, 8), 1);  // the session branch allows it
  EXPECT_EQ(b.GetDefBranchForType(0, 7), 3);  // first of the session's tree that does
  EXPECT_EQ(b.GetDefBranchForType(0, 1), 1);  // none does
  EXPECT_TRUE(b.CheckIfBranchHaveBillType(3, 9));
  EXPECT_FALSE(b.CheckIfBranchHaveBillType(3, 8));
  EXPECT_TRUE(b.CheckIfBranchHaveBondType(2, 0));
  EXPECT_TRUE(b.CheckIfBranchHaveBondType(1, 3));
  EXPECT_FALSE(b.CheckIfBranchHaveBondType(2, 3));
  EXPECT_TRUE(b.CheckIfBranchHaveStor(1, 6));
  EXPECT_EQ(b.GetDefaultCashAccForBranch(2, 9), 44);
  EXPECT_EQ(b.GetDefaultCashAccForBranch(3, 9), 9);
  EXPECT_EQ(b.GetFinallAccForBranch(1, 0), 11);  // the loaded branch
  EXPECT_EQ(b.GetFinallAccForBranch(2, 0), 21);
  EXPECT_EQ(b.GetFinallAccForBranch(3, 0), 0);
  const int trading = std::stoi(test::RawSql(*db_).Scalar("select Acc_Id from acc_account where Acc_Code='02'"));
  EXPECT_EQ(b.GetFinallAccForBranch(0, 0), trading);
  EXPECT_EQ(OnBranch(0).GetDefBranchForType(0, 7), 3);
}

TEST_F(BranchTest, ItemClassesAndHallsOfTheSessionBranch) {
  test::RawSql(*db_).Exec(
      "update comp_branchs set br_Class='\"21\",\"22\",x' where br_id=2;"
      "delete from section; insert into section (Sec_ID, sec_brid) values (1,2),(2,5),(3,0)");
  // The session's branch object is one: each OnBranch reloads it.
  SqlLines sql;
  EXPECT_EQ(OnBranch(2).AddBranchConditionForClass("material_class.Material_Class_ID", &sql),
            "and  material_class.Material_Class_ID in (21,22) ");
  EXPECT_EQ(sql.Count(), 1u);
  EXPECT_EQ(OnBranch(1).AddBranchConditionForClass("c", nullptr), "");  // the branch allows every class
  EXPECT_EQ(OnBranch(1).GetDefSectionBranch(1), 2);    // a branch below the session's
  EXPECT_EQ(OnBranch(1).GetDefSectionBranch(2), 1);    // another tree: the session branch
  EXPECT_EQ(OnBranch(1).GetDefSectionBranch(99), 1);   // no such hall
  EXPECT_EQ(OnBranch(0).GetDefSectionBranch(2), 5);
}

TEST_F(BranchTest, PostingLocks) {
  TBC_branch& b = OnBranch(1);
  session_->Options().LockMainBranch = true;
  EXPECT_TRUE(b.CheckIfbranchIsLocked(2));
  EXPECT_FALSE(b.CheckIfbranchIsLocked(4));
  EXPECT_TRUE(b.CheckTransActionOverBranch(4));
  auto code = [&](int brid) { return test::ErrCodeOf([&] { b.CheckTransActionOverBranch(brid); }); };
  EXPECT_EQ(code(-1), 1326);
  EXPECT_EQ(code(2), 1327);  // has sons
  EXPECT_EQ(code(5), 1327);  // outside the session's tree
  session_->Options().LockMainBranch = false;
  EXPECT_FALSE(b.CheckIfbranchIsLocked(2));
  EXPECT_EQ(code(2), 0);

  TBC_branch& none = *session_->Branch();
  none = TBC_branch(*session_);  // a company without branches
  EXPECT_FALSE(none.ShowBranch());
  EXPECT_TRUE(none.CheckTransActionOverBranch(-1));
  EXPECT_EQ(none.GetDefaultCashAccForBranch(2, 9), 9);
}

}  // namespace
}  // namespace quenda
