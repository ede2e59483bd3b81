// Step 1001 gives the activity journal of an older company the shape of a new one, keeping
// the dates and times of its rows, and changes nothing on a company that has that shape.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

// The journal as the base schema had it before: one date-time column, other names.
constexpr const char* kBaseBefore1001 = R"(
ALTER TABLE activety CHANGE COLUMN ID activety_id int(11) NOT NULL AUTO_INCREMENT;
ALTER TABLE activety DROP COLUMN Window_Num, DROP COLUMN Activety_Type, DROP COLUMN Activety_Time;
ALTER TABLE activety CHANGE COLUMN Activety_Date activety_date datetime DEFAULT NULL AFTER activety_id;
ALTER TABLE activety CHANGE COLUMN User_Num User_ID int(11) NOT NULL DEFAULT 0 AFTER activety_date;
)";

TEST(CompanyStep1001, GivesAnOlderJournalTheShapeOfANewOneAndKeepsItsTimes) {
  const std::string old = DatabaseBeforeStep(1001, "s1001_old", kBaseBefore1001);
  RawSql sql(old);
  sql.Exec("insert into activety (activety_id, activety_date, User_ID) values (7,'2024-05-06 07:08:09',40)");
  RunStepAccepted(1001, old);
  ExpectShapeOfANewCompany(1001, old, "s1001_new");
  EXPECT_EQ(sql.Scalar("select concat_ws('|',ID,User_Num,Window_Num,Activety_Type,Activety_Date,Activety_Time) "
                       "from activety"),
            "7|40|0|0|2024-05-06|07:08:09");
}

TEST(CompanyStep1001, ChangesNothingOnANewCompany) {
  const std::string fresh = CompanyDatabase("s1001_again");
  const std::map<std::string, std::string> before = TableShapes(fresh);
  RawSql(fresh).Exec("insert into activety (ID, User_Num, Activety_Date, Activety_Time) values (3,9,'2024-01-02','03:04:05')");
  RunStepAccepted(1001, fresh);
  EXPECT_EQ(TableShapes(fresh), before);
  EXPECT_EQ(RawSql(fresh).Scalar("select concat_ws('|',ID,User_Num,Activety_Date,Activety_Time) from activety"),
            "3|9|2024-01-02|03:04:05");
}

}  // namespace
}  // namespace quenda::test
