// The grid column type of a custom field. Kept apart from custom_field.h: the grid's shared
// types and the report variables of core/json both declare TAlignment, so no file may see both.
#pragma once

#include "grid/control/grid_types.h"

namespace quenda {

// dtInteger 0, dtString 1, dtDate 2, dtTime 3, dtMultiSelection 5, dtPickList 6, dtFloat 7;
// `Default` for any other type (a reference, 8, gets a column of its own kind).
TColDataType CustomFieldGridDataType(int type, TColDataType Default);

}  // namespace quenda
