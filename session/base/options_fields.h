// The company options of the acc_getoptions row as typed fields. TDC_Options inherits them, so
// business code reads `Options().UseHijriDate`. The fields, the columns that fill them and how
// each column's text is converted are listed once, in options_list.def.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

// The restaurant's advance-order settings (FromAdv_Time and ToAdv_Time: times of day).
struct TResOptions {
#define QUENDA_RES_OPTION(type, name, column, conversion) type name{};
#include "session/base/options_list.def"
};

struct CompanyOptionFields {
  // Booleans are true exactly for the text "1" unless their conversion says otherwise; a null
  // integer or number is 0 and a null text empty.
#define QUENDA_OPTION(type, name, column, conversion) type name{};
#include "session/base/options_list.def"
  TResOptions ResOptions;
};

}  // namespace quenda
