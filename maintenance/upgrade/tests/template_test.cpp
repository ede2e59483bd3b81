/*
 * Checks the template databases of the upgrade tests: the upgrade left one record per registered
 * step in the company and in the master database, the server refused no statement, and a clone
 * matches its template but stays separate from it. The expected counts come from the step
 * registries, so a newly registered step needs no edit here. Each test opens its own raw
 * connection; only the clone test writes, and only into its copy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "maintenance/upgrade/account_m_update.h"
#include "maintenance/upgrade/account_update.h"
#include "maintenance/schema/packaged_files.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {
namespace {

TEST(CompanyTemplate, IsUpgradedThroughEveryRegisteredStep) {
  RawSql sql(CompanyTemplate());
  EXPECT_EQ(sql.Scalar("select count(*) from update_database"),
            std::to_string(TDC_Account_update::Registry().size()));
  // Both version options come back as one text in name order, so a missing or an extra match fails
  // the comparison too.
  EXPECT_EQ(sql.Scalar("select group_concat(concat(OP_Var,'=',OP_Value) order by OP_Var) from a_options "
                       "where OP_Var like 'acc%filever'"),
            "acc_permfilever=1,acc_sprofilever=" + std::to_string(CompanyRoutinesVersion()));
  EXPECT_EQ(sql.Scalar("select count(*) from information_schema.routines where routine_schema=database() "
                       "and routine_name in ('acc_GetOption','acc_SaveOption','Acc_GetStrbyIndex')"),
            "3");
}

// The steps swallow server errors, so a statement the base schema or the server refuses would
// otherwise pass unseen.
TEST(CompanyTemplate, ServerAcceptedEveryStatementOfTheUpgrade) {
  RawSql sql(CompanyTemplate());
  std::vector<std::string> errors;
  for (const Row& row : sql.Query(std::string("select error from ") + kUpgradeErrorsTable))
    errors.push_back(row.at(0).value_or(""));
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.size() << " errors, first: " << errors.front();
}

TEST(MasterTemplate, IsUpgradedThroughEveryMasterStep) {
  RawSql sql(MasterTemplate());
  EXPECT_EQ(sql.Scalar("select count(*) from update_company"),
            std::to_string(TDC_Account_m_update::Registry().size()));
}

TEST(CompanyTemplate, CloneHoldsTheTablesRowsAndRoutinesOfTheTemplate) {
  std::string tpl = CompanyTemplate();
  auto started = std::chrono::steady_clock::now();
  std::string copy = CompanyDatabase("clone");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "cloning the company template took " << seconds << " s\n";
  EXPECT_LT(seconds, 5.0);
  RawSql sql;
  // Joins columns with their types, routine names and the number of options into one comparable
  // text. The escaped underscore matches only itself, so just tables starting with "zz_" are left
  // out.
  auto shape = [&](const std::string& db) {
    return sql.Scalar("select group_concat(concat(table_name,':',column_name,':',column_type) order by "
                      "table_name,ordinal_position) from information_schema.columns where table_schema='" + db +
                      "' and table_name not like 'zz\\_%'") +
           "|" + sql.Scalar("select group_concat(routine_name order by routine_name) from "
                            "information_schema.routines where routine_schema='" + db + "'") +
           "|" + sql.Scalar("select count(*) from `" + db + "`.a_options");
  };
  EXPECT_EQ(shape(copy), shape(tpl));
  EXPECT_EQ(sql.Scalar("select Name from `" + copy + "`.user_permissions where User_Permissions_ID=1"), "admin");
  // A row added to the copy must not appear in the template.
  sql.Exec("insert into `" + copy + "`.a_options values ('only_in_copy','1')");
  EXPECT_EQ(sql.Scalar("select count(*) from `" + tpl + "`.a_options where OP_Var='only_in_copy'"), "0");
}

}  // namespace
}  // namespace quenda::test
