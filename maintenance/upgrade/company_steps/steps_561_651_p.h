// Helpers shared by the files of company upgrade steps 561 to 651, and the later half of the
// range's registry rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda {
class SqlLines;
}

namespace quenda::company_steps::range561 {

// The rows of steps 599 to 651, in ascending id order.
Steps Steps599To651();

// Step 651: the synchronisation cards that replace the branches' synchronisation settings.
void Step651(TDC_Account_update& u);

// The routine of a step that only records its row.
void Unchanged(TDC_Account_update& u);

// Column `field` (the first one when empty) of every row of `sql`, as integers (NULL as 0);
// raises on an SQL error.
std::vector<int64_t> IntColumn(TDC_Account_update& u, const SqlLines& sql, const std::string& field = "");


}  // namespace quenda::company_steps::range561
