// The options that the number and date helpers take, read off a session's typed options.
// Those helpers take plain structs so they stay usable without a session; these two functions
// are the one place that maps option fields onto them.
#pragma once

#include "session/base/date_options.h"
#include "session/base/number_options.h"

namespace quenda {

class TDC_Options;

NumberOptions NumberOptionsOf(const TDC_Options& options);
DateOptions DateOptionsOf(const TDC_Options& options);

}  // namespace quenda
