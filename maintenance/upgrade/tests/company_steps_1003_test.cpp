// Step 1003 gives an older company's accounts the figures of its journal and keeps them so from
// then on; run again it changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "vouchers/tests/balance_check.h"

namespace quenda::test {
namespace {

// Stale figures on the accounts; voucher 1 posted, voucher 2 not.
constexpr const char* kOldJournal = R"(
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,acc_domain,acc_madeanBal,acc_daenBal,Acc_Balance,acc_uuid) values
 (1,'1','Assets','1',999,0,999,uuid()),(2,'11','Cash','1.2',7,-7,0,uuid()),(3,'4','Sales','3',0,0,0,uuid());
insert into acc_bonds (Bn_Id,bn_isposted,bn_uuid) values (1,'Y',uuid()),(2,'N',uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_Val,cur_id,cur_equal) values
 (1,1,2,100,1,1),(2,1,3,-100,1,1),(3,2,2,5,1,1),(4,2,3,-5,1,1);
)";

TEST(CompanyStep1003, AnOlderCompanysFiguresComeFromItsJournalAndFollowIt) {
  const std::string old = DatabaseBeforeStep(1003, "s1003_old");
  RawSql sql(old);
  sql.Exec(kOldJournal);
  RunStepAccepted(1003, old);
  auto c = ConnectTo(old);
  EXPECT_EQ(BalanceDrift(*c), "");
  EXPECT_EQ(StoredBalance(*c, 1), "100 0 100");
  EXPECT_EQ(StoredBalance(*c, 3), "0 -100 -100");

  // From now on the triggers follow every writer, here plain statements.
  sql.Exec("update acc_bonds set bn_isposted='Y' where Bn_Id=2;"
           "insert into acc_moneymoves (MM_Bn_Id,MM_Acc_Id,MM_Val,cur_id,cur_equal) values (1,2,2,2,3.75);"
           "update acc_moneymoves set MM_Val=-107.5 where MM_Id=2;"
           "delete from acc_moneymoves where MM_Id=4;");
  EXPECT_EQ(BalanceDrift(*c), "");
  EXPECT_EQ(StoredBalance(*c, 2), "112.5 0 112.5");
  EXPECT_EQ(StoredBalance(*c, 3), "0 -107.5 -107.5");

  RunStepAccepted(1003, old);
  EXPECT_EQ(BalanceDrift(*c), "");
  EXPECT_EQ(sql.Scalar("select count(*) from information_schema.triggers where trigger_schema=database()"), "6");
}

}  // namespace
}  // namespace quenda::test
