// Step 998 gives a company the sign-off chains of documents and the bill of an item-conformity
// row, and changes nothing when run again.
#include <gtest/gtest.h>

#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

TEST(CompanyStep998, AddsTheSignOffChainsAndTheConformityBill) {
  const std::string old = DatabaseBeforeStep(998, "s998_old");
  RawSql sql(old);
  sql.Exec("insert into material_conformity (Mc_id, bill_details_id) values (1, 7)");
  auto indexed = [&](const std::string& table, const std::string& column) {
    return sql.Scalar("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                      "TABLE_NAME='" + table + "' and COLUMN_NAME='" + column + "' and SEQ_IN_INDEX=1");
  };
  ASSERT_EQ(sql.Scalar("select count(*) from information_schema.TABLES where TABLE_SCHEMA=database() and "
                       "TABLE_NAME='user_sign_type'"),
            "0");
  for (int run = 0; run < 2; ++run) RunStepAccepted(998, old);
  sql.Exec("insert into user_sign_type (user_id, sign_type, sign_orgin_typeid, user_order) values (5, 3, 2, 1)");
  EXPECT_EQ(sql.Scalar("select concat(sign_id,':',user_id) from user_sign_type"), "1:5");
  EXPECT_EQ(indexed("user_sign_type", "sign_type"), "1");
  EXPECT_EQ(indexed("user_sign", "user_sign_type"), "1");
  EXPECT_EQ(sql.Scalar("select bill_id from material_conformity"), "0");
  EXPECT_EQ(indexed("material_conformity", "bill_id"), "1");
}

}  // namespace
}  // namespace quenda::test
