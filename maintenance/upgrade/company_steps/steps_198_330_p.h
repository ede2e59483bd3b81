// Shared by the two files of company steps 198 to 330: the later half of the range and the
// small verbs those steps repeat (one definition for many columns or many tables).
#pragma once

#include <initializer_list>
#include <string>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

// Steps 263 to 330, in ascending id order.
Steps Steps263To330();

// Steps whose work was done elsewhere: only their row is recorded.
inline void NoChange(TDC_Account_update&) {}

// Adds each column with the same definition to `table`, in the order given.
inline void AddColumns(TDC_Account_update& u, const std::string& table, std::initializer_list<const char*> columns,
                       const std::string& definition) {
  for (const char* column : columns) AddColumn(u, table, column, definition);
}

// Adds the same column to each table, in the order given.
inline void AddToTables(TDC_Account_update& u, std::initializer_list<const char*> tables, const std::string& column,
                        const std::string& definition) {
  for (const char* table : tables) AddColumn(u, table, column, definition);
}

}  // namespace quenda::company_steps
