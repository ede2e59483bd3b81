/*
 * Runs the free functions of global_procs against a live database and compares both what they
 * return and what they leave in the tables. The tests create the tables themselves, so the column
 * names in those statements are part of what the functions rely on. Calls go through conn(), while
 * RawSql reads the stored rows back by plain SQL, so a wrong write can't be hidden by an equally
 * wrong read.
 */
#include "core/db/global_procs.h"

#include <gtest/gtest.h>

#include "core/db/db_error.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {
namespace {

class GlobalProcsTest : public DbTest {};

TEST_F(GlobalProcsTest, SubTreeIdsFollowEveryLevelAndSurviveACycle) {
  // Rows 6 and 7 name each other as father, while 1 and 5 point at father 0, which is no row.
  conn().RunCommand(
      "create table Storage (Storage_ID int primary key, Storage_father_ID int, st_active char(1)) engine=InnoDB;"
      "insert into Storage values (1,0,'Y'),(2,1,'Y'),(3,2,'Y'),(4,1,'N'),(5,0,'Y'),(6,7,'Y'),(7,6,'Y')");
  // The order of ids counts: from 1 the walk takes 2 and 4, the next level, and then 3, the child
  // of 2. Going depth first would give 1,2,3,4.
  const struct {
    const char* ids;
    const char* quote;
    const char* condition;
    const char* expected;
  } cases[] = {
      {"1", "", "", "1,2,4,3"},
      {"1", "'", "", "'1','2','4','3'"},
      {"1", "", "st_active='Y'", "1,2,3"},
      {"5,x,2", "", "", "5,2,3"},   // text that is no id never reaches SQL
      {"6", "", "", "6,7"},         // a cycle in the data ends the walk
      {"", "", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetStoreBranchIds(conn(), c.ids, c.quote, c.condition), c.expected) << c.ids << " " << c.condition;

  EXPECT_EQ(GetItemClassBranchIds(conn(), "2", "Storage", "Storage_ID", "Storage_father_ID"), "2,3");
  EXPECT_THROW(GetItemClassBranchIds(conn(), "2", "Storage where 1=1 --", "Storage_ID", "Storage_father_ID"),
               EDatabaseError);
}

TEST_F(GlobalProcsTest, CompanyOptionIsStoredWithItsDefaultOnFirstRead) {
  EXPECT_EQ(GetCompanyOption(conn(), "SlaveServer", "none"), "none");  // no table: the default
  conn().RunCommand("create table company_options (op_var varchar(50) primary key, op_value text)");
  // Reading with a default that holds a quote also tests the insert, which must escape it.
  EXPECT_EQ(GetCompanyOption(conn(), "SlaveServer", "a'b"), "a'b");
  EXPECT_EQ(RawSql(db_).Scalar("select op_value from company_options where op_var='slaveserver'"), "a'b");
  conn().RunCommand("update company_options set op_value='host:1' where op_var='slaveserver'");
  // The empty default loses to the stored row, and the letter case of the name makes no
  // difference.
  EXPECT_EQ(GetCompanyOption(conn(), "SLAVESERVER", ""), "host:1");
}

TEST_F(GlobalProcsTest, PaymentRowKeepsEveryValueAndWritesNullForNoExpiry) {
  conn().RunCommand(
      "create table bill_paymentsdet (bp_id int auto_increment primary key, bp_bill_id int, bp_val double,"
      " bp_curid int, bp_cur_equal double, bp_cardSn varchar(255), bp_expdate date, bp_cardowner varchar(255),"
      " bp_type int, bp_per double, bp_acc_id int, bp_limit double) engine=InnoDB");
  TBillPaymentRow row;
  row.Val = 12.5;
  row.CurId = 2;
  row.CurEqual = 3.75;
  row.CardSn = " 99'1 ";
  row.ExpDate = TDateTime::FromDate(2027, 3, 31);
  row.CardOwner = "O'Neil";
  row.Type = 4;
  row.Per = 1.5;
  row.AccId = 17;
  row.Limit = 100;
  const int64_t first = InsertBillPaymentRow(conn(), 9, row);
  row.ExpDate = TDateTime();
  // The same row goes in again with just the date cleared, so any other difference would come from
  // the insert itself.
  const int64_t second = InsertBillPaymentRow(conn(), 9, row);
  EXPECT_EQ(second, first + 1);
  // concat_ws skips nulls, so a value lost as null would shorten this string. The card number
  // comes back without its outer spaces.
  EXPECT_EQ(RawSql(db_).Scalar("select concat_ws('|',bp_bill_id,bp_val,bp_curid,bp_cur_equal,bp_cardSn,bp_expdate,"
                               "bp_cardowner,bp_type,bp_per,bp_acc_id,bp_limit) from bill_paymentsdet where bp_id=" +
                               std::to_string(first)),
            "9|12.5|2|3.75|99'1|2027-03-31|O'Neil|4|1.5|17|100");
  EXPECT_EQ(RawSql(db_).Scalar("select bp_expdate is null from bill_paymentsdet where bp_id=" + std::to_string(second)),
            "1");
}

}  // namespace
}  // namespace quenda::test
