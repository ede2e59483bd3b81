// Small pieces the account report units share: reading a voucher- or bill-type list and the
// first-key/next-key lists of GROUP BY and ORDER BY.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/types/arrays.h"

namespace quenda {

class TReportParams;

// The ids of a type list control; nullopt (every type) when none is chosen.
std::optional<IntArray> TypeListParam(const TReportParams& p, const char* name);
// "<head> k1,k2,..." for the keys given; "" for none.
std::string KeyList(const char* head, const std::vector<std::string>& keys);

}  // namespace quenda
