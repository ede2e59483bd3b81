// Company databases in the shape the upgrade leaves them just before a given step, for tests of
// a range of steps that must meet the real tables of the earlier ranges.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/account_update.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {

// Runs on `database`, as an upgrade runs them, the registered steps whose id `wanted` takes.
inline void RunRegisteredSteps(const std::string& database, const std::function<bool(int)>& wanted) {
  std::vector<TDC_Account_update::Step> steps;
  for (const auto& step : TDC_Account_update::Registry())
    if (wanted(step.Id)) steps.push_back(step);
  if (steps.empty()) return;
  FilesDir files;
  WritePackagedFiles(files.Path());
  UpgradeEnvironment environment;
  environment.ApplicationFilesDir = files.Path();
  auto connection = ConnectTo(database);
  TDC_Account_update(*connection, "test", environment).UpdateProject_Account(true, steps);
}

// A new scratch database holding the base schema upgraded by every registered step below
// `first` (stored routines and permission list included). `base_changes` (SQL), run on the base
// schema before the steps, gives it the shape of an older base.
inline std::string DatabaseBeforeStep(int first, const std::string& tag, const std::string& base_changes = "") {
  const std::string name = BaseDatabase(kCompanyBaseSchema, tag);
  if (!base_changes.empty()) RawSql(name).Exec(base_changes);
  RunRegisteredSteps(name, [first](int id) { return id < first; });
  return name;
}

// A copy of the database of DatabaseBeforeStep(first); the original is built once per program.
inline std::string CopyBeforeStep(int first, const std::string& tag) {
  static std::map<int, std::string> built;
  auto it = built.find(first);
  if (it == built.end()) it = built.emplace(first, DatabaseBeforeStep(first, tag + "_shape")).first;
  const std::string copy = ScratchDatabase(tag);
  CloneDatabase(it->second, copy);
  return copy;
}

// Runs step `id` alone on `database`; the server must accept every statement of it.
inline void RunStepAccepted(int id, const std::string& database) {
  auto connection = ConnectTo(database);
  ServerErrors errors(*connection);
  RunStep(TDC_Account_update::Registry(), id, *connection);
  EXPECT_TRUE(errors.List().empty()) << ::testing::PrintToString(errors.List());
}

// Every base table of `database` with its CREATE statement, without the auto-increment counter:
// what an upgraded company and a new one must agree on.
inline std::map<std::string, std::string> TableShapes(const std::string& database) {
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

// Every table of `database`, once the steps after `step` have run as an upgrade runs them, as a
// new company (a fresh copy named after `tag`) has it.
inline void ExpectShapeOfANewCompany(int step, const std::string& database, const std::string& tag) {
  RunRegisteredSteps(database, [step](int id) { return id > step; });
  const std::map<std::string, std::string> upgraded = TableShapes(database), fresh = TableShapes(CompanyDatabase(tag));
  ASSERT_EQ(upgraded.size(), fresh.size());
  for (const auto& [table, create] : fresh) EXPECT_EQ(upgraded.at(table), create) << table;
}

}  // namespace quenda::test
