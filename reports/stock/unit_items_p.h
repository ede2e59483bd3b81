// The rest of the unit_temp statement that item status and purchase planning share: after the
// item's name, code and unit columns, its barcode (the unit's, else the item's), supplier and
// specification columns, the active items of the filters in their chosen unit, and the key.
#pragma once

#include <string>

namespace quenda {

class SqlLines;
class Tu_session;
struct TStockFilters;

// `classItems` is the class-items sub-select ("" for none).
void AddUnitItemsTail(Tu_session& session, SqlLines& sql, const TStockFilters& f, const std::string& classItems);

}  // namespace quenda
