// The number kind of an amount: it decides the digits an amount is rounded and shown to, and
// travels by name in the grid and report JSON ("floattype").
#pragma once

#include <string_view>

namespace quenda {

enum Floattype { ftNormal = 0, ftCurrency = 1, ftAmount = 2, ftExtendRound = 3 };

// "ftNormal", "ftCurrency", "ftAmount", "ftExtendRound"; empty for a value outside the kinds.
std::string_view FloattypeName(Floattype kind);

}  // namespace quenda
