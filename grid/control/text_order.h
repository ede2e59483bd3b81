// The order in which the grid puts texts: the way readers of their language expect it, whatever
// their case (the Arabic letter order with the forms of alef together, Latin letters with and
// without accents together). Both the row sort and a column's distinct values follow it.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

// A key whose byte order is the texts' order; two texts that differ only in case have equal keys.
std::string TextSortKey(std::string_view text);

}  // namespace quenda
