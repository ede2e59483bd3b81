// Levels of accounts under their final accounts: the stored routine and the account table
// built with the levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Final accounts 90 (balance sheet) and 91 (profit and loss). Under 90: 1 > 2 > 4, and 3
// whose final account is 91 though its father 1 belongs to 90. 7 has a father chain that
// loops (7 <-> 8).
const char* kFinalLevelsFixture = R"(
delete from acc_account;
insert into acc_account (Acc_Id,Acc_Type,Acc_Code,Acc_FatherAcc,Acc_FinalAcc,acc_uuid) values
 (90,1,'F0',0,0,uuid()),(91,1,'F1',0,0,uuid()),(1,0,'1',0,90,uuid()),(2,0,'12',1,90,uuid()),(4,0,'124',2,90,uuid()),(3,0,'13',1,91,uuid()),
 (7,0,'7',8,90,uuid()),(8,0,'8',7,90,uuid());
)";

class FinalLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new std::string(test::CreateCompanyDbWith(kFinalLevelsFixture));
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static std::string* db_;
  std::unique_ptr<Tconnection> conn_ = test::ConnectTo(*db_);
  SessionFilters filters_;
  TDc_AccFunctions acc_{conn_.get(), filters_};
};
std::string* FinalLevels::db_ = nullptr;

TEST_F(FinalLevels, LevelCountsTheChainThatBelongsToTheFinalAccount) {
  struct Case { int acc, final_acc, level; } cases[] = {
      {1, 90, 1}, {2, 90, 2}, {4, 90, 3},
      {3, 91, 1},   // its father belongs to another final account
      {3, 90, 0},   // not under this final account
      {4, 91, 0}, {999, 90, 0}, {1, 0, 0},
      {7, 90, 1000},  // a looping chain stops
  };
  for (const Case& c : cases)
    EXPECT_EQ(acc_.GetSunLevelForSpecificFinalAcc(c.acc, c.final_acc), c.level) << c.acc << " under " << c.final_acc;
}

TEST_F(FinalLevels, AccountTableCarriesEachAccountsLevelAndRefusesAStrangeName) {
  SqlLines sql;
  EXPECT_EQ(TDc_AccFunctions::GetAccAccountTblWithFinalAccLevel(sql), "TblAccAccountWithFLevel");
  conn_->execute_script(sql);
  EXPECT_EQ(conn_->RunSelect("select group_concat(concat(Acc_Id,':',FinalAccLevel) order by Acc_Id) from "
                             "TblAccAccountWithFLevel where Acc_Id<10").ToString(),
            "1:1,2:2,3:1,4:3,7:1000,8:1000");
  EXPECT_EQ(conn_->RunSelect("select Acc_Code from TblAccAccountWithFLevel where Acc_Id=90").ToString(), "F0");
  EXPECT_ANY_THROW(conn_->RunSelect("select count(*) from temp_tblfinallfatheraccs2"));  // helpers dropped
  SqlLines bad;
  EXPECT_ANY_THROW(TDc_AccFunctions::GetAccAccountTblWithFinalAccLevel(bad, "t; drop table acc_account"));
  EXPECT_TRUE(bad.Lines().empty());
}

}  // namespace
}  // namespace quenda
