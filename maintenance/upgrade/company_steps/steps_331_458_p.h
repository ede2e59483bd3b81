// The company upgrade steps 331 to 458 come from three files; each lists its own rows and
// Steps331To458 merges them in id order.
#pragma once

#include <initializer_list>
#include <string>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps331To458Schema();       // column, index and table steps up to 399
Steps Steps331To458LaterSchema();  // the same from 400 on
Steps Steps331To458Conversions();  // steps that convert stored data

// Splits the payments of existing bills into payment parts (steps_331_458_payments.cpp).
void BillPayments(TDC_Account_update& u);

// Adds the columns one after the other, each with the same definition.
inline void AddColumns(TDC_Account_update& u, const std::string& table, std::initializer_list<const char*> columns,
                       const std::string& definition) {
  for (const char* column : columns) AddColumn(u, table, column, definition);
}

// A step whose row alone is recorded.
inline void NoChange(TDC_Account_update&) {}

}  // namespace quenda::company_steps
