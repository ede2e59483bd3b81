// The company upgrade steps, one function per range of ids, and the few schema verbs the steps
// share. The registry (account_update_registry.cpp) joins the ranges in ascending order.
//
// Callers may rely on: each range listing its steps in ascending id order; every verb going
// through the upgrade's own connection; adds, changes and drops doing nothing when the column
// already exists (adds) or is missing (changes, drops); server errors of a statement being
// swallowed, while a missing table raises (the column check reads the table first).
#pragma once

#include <string>
#include <vector>

#include "maintenance/upgrade/account_update.h"

namespace quenda::company_steps {

using Steps = std::vector<TDC_Account_update::Step>;

// The author tag recorded with every company step in update_database.update_desc.
inline constexpr const char* kAuthor = "quenda";

Steps Steps198To330();
Steps Steps331To458();
Steps Steps459To560();
Steps Steps561To651();
Steps Steps652To730();
Steps Steps731To812();
Steps Steps813To905();
Steps Steps906To995();

// Adds `column` with `definition` (which may end in "after X") unless it exists; true when the
// column was added.
bool AddColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
               const std::string& definition);
// "alter table T change column C C definition", only when C exists.
void ChangeColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition);
// "ALTER TABLE T MODIFY COLUMN C definition", only when C exists.
void ModifyColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition);
// "alter table T change column C D definition", only when C exists.
void RenameColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& new_name, const std::string& definition);
// Drops `column` when it exists.
void DropColumn(TDC_Account_update& u, const std::string& table, const std::string& column);
// True when `table` has an index named `key` ("show index  from"); raises when the table is
// missing.
bool HasNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key);
// "ALTER TABLE T ADD [UNIQUE] INDEX key(columns);" unless an index of that name exists.
void AddNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key,
                   const std::string& columns, bool unique = false);
// One script through RunCommand; false when the server refused a statement.
bool Run(TDC_Account_update& u, const std::string& sql);
bool Run(TDC_Account_update& u, const std::vector<std::string>& lines);

}  // namespace quenda::company_steps
