// Floattype: the kind of a number, which decides the decimals it is rounded and shown with.
// Declared here until the shared basic types carry it; the enumerator values are the ones
// stored data and JSON names rely on.
#pragma once

namespace quenda {

enum Floattype { ftNormal, ftCurrency, ftAmount, ftExtendRound };

}  // namespace quenda
