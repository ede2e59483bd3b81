// Reading the rows of a one- or two-column id select, row by row (no group_concat, so no length
// limit of the server cuts a long list).
#pragma once

#include <string>

#include "core/types/arrays.h"

namespace quenda {

class Tconnection;

// The integers of the first column in row order; `second`, when given, receives the second
// column's at the same index.
IntArray IdRows(Tconnection& connection, const std::string& sql, IntArray* second = nullptr);

}  // namespace quenda
