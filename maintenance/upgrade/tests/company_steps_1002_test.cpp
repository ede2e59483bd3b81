// Step 1002 gives an older company the restaurant tables and columns and the letter instalment
// kinds of a new one, and changes nothing on a company that has them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

// The company as the base schema had it before.
constexpr const char* kBaseBefore1002 = R"(
ALTER TABLE garcon DROP COLUMN start_Time, DROP COLUMN end_Time, DROP COLUMN garcon_pwd;
ALTER TABLE section DROP COLUMN havetax;
ALTER TABLE tb DROP COLUMN TB_Notes, DROP COLUMN TB_ChNum;
DROP TABLE garcontbs; DROP TABLE reserve; DROP TABLE opentable; DROP TABLE ot_detail;
ALTER TABLE installment MODIFY COLUMN Ins_type int(11) NOT NULL DEFAULT 0;
)";

TEST(CompanyStep1002, GivesAnOlderCompanyTheRestaurantTablesOfANewOne) {
  const std::string old = DatabaseBeforeStep(1002, "s1002_old", kBaseBefore1002);
  RawSql(old).Exec("insert into tb (TB_ID, TB_Code) values (4,'T4')");
  RunStepAccepted(1002, old);
  ExpectShapeOfANewCompany(1002, old, "s1002_new");
  EXPECT_EQ(RawSql(old).Scalar("select concat_ws('|',TB_Code,TB_ChNum) from tb"), "T4|0");
}

TEST(CompanyStep1002, ChangesNothingOnANewCompany) {
  const std::string fresh = CompanyDatabase("s1002_again");
  const std::map<std::string, std::string> before = TableShapes(fresh);
  RawSql(fresh).Exec("insert into installment (Ins_id, Ins_type) values (1,'P')");
  RunStepAccepted(1002, fresh);
  EXPECT_EQ(TableShapes(fresh), before);
  EXPECT_EQ(RawSql(fresh).Scalar("select Ins_type from installment"), "P");
}

}  // namespace
}  // namespace quenda::test
