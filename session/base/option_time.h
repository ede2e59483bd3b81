// Date-time values of option texts: "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss" or a time of day
// "hh:nn[:ss]"; anything else gives 0.
#pragma once

#include <string_view>

#include "common/datetime.h"

namespace quenda {

TDateTime OptionDateTime(std::string_view text);

}  // namespace quenda
