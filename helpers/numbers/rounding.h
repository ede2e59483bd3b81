// Rounding of amounts, prices and quantities. Values round half away from zero on their
// decimal form (15 significant digits), so 1.005 rounds to 1.01 as the user reads it, not to
// 1.00 as its binary value would. The digit counts come from the options by number kind.
#pragma once

#include <string>

#include "core/types/float_type.h"
#include "session/base/number_options.h"

namespace quenda {

// The value as fixed-point text with exactly `digits` decimals ("-" only when not zero);
// "0" with the decimals for a value that is not finite.
std::string FixedHalfAway(double value, int digits);
// The value rounded half away from zero to `digits` decimals; 0 for a value that is not finite.
double RoundHalfAway(double value, int digits);

int GetRoundPriceDigits(const NumberOptions& o);             // price decimals
std::string GetRoundPriceDigitsText(const NumberOptions& o);  // as text; 3 without exact rounding
int GetRoundCountDigits(const NumberOptions& o);             // quantity decimals (+4 guard digits)
std::string GetRoundPRiceExtraDigits(const NumberOptions& o);  // price decimals + 6 from 5 on, else "11"
std::string GetRoundReportPriceDigits(const NumberOptions& o);
int GetRoundDigit(const NumberOptions& o, Floattype kind);

double RoundVal(const NumberOptions& o, double value, Floattype kind);
double RoundVal(double value, int aDigitCounts);
double RoundVal(const NumberOptions& o, double value, bool AUseExtended);
double RoundVal(const NumberOptions& o, double value);  // ftExtendRound
double RoundCount(const NumberOptions& o, double value);

}  // namespace quenda
