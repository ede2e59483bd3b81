// Comparison of dotted version texts ("1.2.10" against "1.2.9").
#pragma once

#include <string_view>

namespace quenda {

// 1 when `a` has more parts than `b`, -1 when fewer; otherwise the parts compared in order as
// integers (a part that is no integer counts as 0), the last one only when `compare_last`:
// 1 or -1 at the first difference, 0 when none.
int CompareVersionStr(std::string_view a, std::string_view b, bool compare_last);

}  // namespace quenda
