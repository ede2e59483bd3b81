// Step 997 brings a company made before the bill model's and the vouchers' columns to the shape
// of a new company, and changes nothing on a company that has them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

// The base schema as it stood before those columns: run on today's base, it takes them away.
constexpr const char* kBaseBefore997 = R"(
DROP TABLE acc_numbering_locks;
ALTER TABLE acc_moneymoves DROP COLUMN IS_Basic, MODIFY COLUMN mm_r_id int(11) NOT NULL DEFAULT 0;
ALTER TABLE bill DROP COLUMN Del_Pers, DROP COLUMN Bill_No, DROP COLUMN Is_Active, DROP COLUMN Is_Audit,
  DROP COLUMN Create_Time, DROP COLUMN bill_disc;
ALTER TABLE bill_type MODIFY COLUMN BType_Has_Bond set('Y','N') NOT NULL DEFAULT 'N',
  MODIFY COLUMN BType_Has_Store set('Y','N') NOT NULL DEFAULT 'N',
  DROP COLUMN BType_FCol, DROP COLUMN BType_SCol, DROP COLUMN BType_Def_Store, DROP COLUMN BType_Des_Store,
  DROP COLUMN BType_TempSave, DROP COLUMN Bill_DisAcc_Acc, DROP COLUMN To_Cust, DROP COLUMN Pr_Type,
  DROP COLUMN CC_const4goods, DROP COLUMN CC_const4client, DROP COLUMN BillRounding, DROP COLUMN RoundToCust,
  DROP COLUMN RoundToCompany, DROP COLUMN RoundOnlyCash, DROP COLUMN BillRoundValue, DROP COLUMN IsCashBill,
  DROP COLUMN show_acc_dest, DROP COLUMN BillRoundMinValue, DROP COLUMN BType_CostAcc, DROP COLUMN BType_StroageAcc,
  DROP COLUMN UseClassStr, DROP COLUMN bill_type_AutoPrint, DROP COLUMN bill_type_Consumedmatprindex;
ALTER TABLE bond_type DROP COLUMN bn_defacc, DROP COLUMN bn_cost4allacc, DROP COLUMN bn_makebn4col,
  DROP COLUMN bn_color1, DROP COLUMN bn_color2;
ALTER TABLE mat_discount CHANGE COLUMN discount_start_date discount_fromdate date DEFAULT NULL,
  CHANGE COLUMN discount_end_date discount_todate date DEFAULT NULL;
ALTER TABLE mat_discount_det DROP COLUMN mat_type, DROP COLUMN discount_type;
)";

TEST(CompanyStep997, GivesAnOlderCompanyTheShapeOfANewOne) {
  const std::string old = DatabaseBeforeStep(997, "s997_old", kBaseBefore997);
  RawSql sql(old);
  sql.Exec("insert into bill_type (BType_ID,BType_Has_Bond,BType_Has_Store) values (1,'Y','N'),(2,'N','Y');"
           "insert into acc_moneymoves (MM_Id,MM_Bn_Id,mm_r_id) values (1,1,12);"
           "insert into mat_discount (discount_id,discount_name,discount_fromdate,discount_todate) "
           "values (1,'spring','2024-03-01','2024-03-31')");

  // Step 997 and the steps after it, as an upgrade of that company runs them.
  for (const auto& step : TDC_Account_update::Registry())
    if (step.Id >= 997) RunStepAccepted(step.Id, old);
  ExpectShapeOfANewCompany(997, old, "s997_new");

  EXPECT_EQ(sql.Scalar("select group_concat(concat(BType_ID,':',BType_Has_Bond,BType_Has_Store) order by BType_ID) "
                       "from bill_type"),
            "1:10,2:01");
  EXPECT_EQ(sql.Scalar("select mm_r_id from acc_moneymoves"), "12");
  EXPECT_EQ(sql.Scalar("select concat(discount_start_date,' ',discount_end_date) from mat_discount"),
            "2024-03-01 2024-03-31");
  EXPECT_EQ(sql.Scalar("select group_concat(lock_name order by lock_name) from acc_numbering_locks"),
            "acc_balances,acc_bonds,acc_codes");
}

TEST(CompanyStep997, ChangesNothingOnANewCompany) {
  const std::string fresh = CompanyDatabase("s997_again");
  const std::map<std::string, std::string> before = TableShapes(fresh);
  RawSql sql(fresh);
  sql.Exec("insert into bill_type (BType_ID,BType_Has_Bond,BType_Has_Store) values (1,1,0)");
  RunStepAccepted(997, fresh);
  EXPECT_EQ(TableShapes(fresh), before);
  EXPECT_EQ(sql.Scalar("select concat(BType_Has_Bond,BType_Has_Store) from bill_type"), "10");
  EXPECT_EQ(sql.Scalar("select count(*) from acc_numbering_locks"), "3");
}

}  // namespace
}  // namespace quenda::test
