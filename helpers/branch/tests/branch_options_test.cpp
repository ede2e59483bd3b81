#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

TEST(BranchOptions, SessionBranchReplacesCompanyAccountsAndGivesItsSons) {
  RegisterBranchSessionPart();
  const std::string db = test::CompanySchemaDatabase("branch_options");
  auto session = test::NewSession(db, db);
  session->Connection().execute_script(
      "drop table if exists comp_branchs;"
      "create table comp_branchs (br_id int primary key, br_fatherid int default 0);"
      "insert into comp_branchs values (0,-1),(1,0),(2,1),(3,1)");
  TBC_Options& o = session->Options();
  o.SupAcc = 10;
  o.ClientAcc = 20;
  o.DefDiscount = 30;
  session->Branch()->br_SupAcc = 70;
  session->Branch()->br_DiscountAccId = 80;  // br_ClientAcc 0: the company's account stays
  o.LoadBranchOPtions();
  EXPECT_EQ(o.SupAcc, 70);
  EXPECT_EQ(o.ClientAcc, 20);
  EXPECT_EQ(o.DefDiscount, 80);

  EXPECT_EQ(TDC_Options::Hooks().BranchSonList(*session, 1), session->Branch()->GetBranchSonList(1));
  TDC_Options::Hooks() = {};
}

}  // namespace
}  // namespace quenda
