// Step 997 brings a company made before the bill model's and the vouchers' columns to the shape
// of a new company, and changes nothing on a company that has them.
#include <gtest/gtest.h>

#include <map>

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

// Every base table of `database` with its CREATE statement, without the auto-increment counter.
std::map<std::string, std::string> Shape(const std::string& database) {
  RawSql sql(database);
  std::map<std::string, std::string> shape;
  for (const Row& table : sql.Query("SHOW FULL TABLES WHERE Table_type='BASE TABLE'")) {
    const std::string name = table.at(0).value_or("");
    std::string create = sql.Query("SHOW CREATE TABLE `" + name + "`").at(0).at(1).value_or("");
    const std::string counter = " AUTO_INCREMENT=";
    if (const size_t at = create.find(counter); at != std::string::npos)
      create.erase(at, create.find_first_not_of("0123456789", at + counter.size()) - at);
    shape[name] = create;
  }
  return shape;
}

void RunStep997(const std::string& database) {
  auto connection = ConnectTo(database);
  ServerErrors errors(*connection);
  RunStep(TDC_Account_update::Registry(), 997, *connection);
  EXPECT_TRUE(errors.List().empty()) << ::testing::PrintToString(errors.List());
}

TEST(CompanyStep997, GivesAnOlderCompanyTheShapeOfANewOne) {
  const std::string old = DatabaseBeforeStep(997, "s997_old", kBaseBefore997);
  RawSql sql(old);
  sql.Exec("insert into bill_type (BType_ID,BType_Has_Bond,BType_Has_Store) values (1,'Y','N'),(2,'N','Y');"
           "insert into acc_moneymoves (MM_Id,MM_Bn_Id,mm_r_id) values (1,1,12);"
           "insert into mat_discount (discount_id,discount_name,discount_fromdate,discount_todate) "
           "values (1,'spring','2024-03-01','2024-03-31')");

  RunStep997(old);
  const std::map<std::string, std::string> upgraded = Shape(old), fresh = Shape(CompanyDatabase("s997_new"));
  ASSERT_EQ(upgraded.size(), fresh.size());
  for (const auto& [table, create] : fresh) EXPECT_EQ(upgraded.at(table), create) << table;

  EXPECT_EQ(sql.Scalar("select group_concat(concat(BType_ID,':',BType_Has_Bond,BType_Has_Store) order by BType_ID) "
                       "from bill_type"),
            "1:10,2:01");
  EXPECT_EQ(sql.Scalar("select mm_r_id from acc_moneymoves"), "12");
  EXPECT_EQ(sql.Scalar("select concat(discount_start_date,' ',discount_end_date) from mat_discount"),
            "2024-03-01 2024-03-31");
  EXPECT_EQ(sql.Scalar("select group_concat(lock_name) from acc_numbering_locks"), "acc_bonds");
}

TEST(CompanyStep997, ChangesNothingOnANewCompany) {
  const std::string fresh = CompanyDatabase("s997_again");
  const std::map<std::string, std::string> before = Shape(fresh);
  RawSql sql(fresh);
  sql.Exec("insert into bill_type (BType_ID,BType_Has_Bond,BType_Has_Store) values (1,1,0)");
  RunStep997(fresh);
  EXPECT_EQ(Shape(fresh), before);
  EXPECT_EQ(sql.Scalar("select concat(BType_Has_Bond,BType_Has_Store) from bill_type"), "10");
  EXPECT_EQ(sql.Scalar("select count(*) from acc_numbering_locks"), "1");
}

}  // namespace
}  // namespace quenda::test
