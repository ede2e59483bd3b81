// Number helpers of the business layer. The program uses its own number format whatever the
// computer's locale: "." as decimal and "," as thousands separator unless a host sets others,
// so numbers read from user texts never depend on regional settings. Numbers written into SQL
// never take these separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenda {

// Aligned as its size: clang goes by the type's own alignment when it decides whether the atomic
// that holds it needs a library call.
struct alignas(2) TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};
// The program-wide number format, never taken from the locale; a host may change it for the
// whole process (the session's DecimalSeparator and ThousandSeparator). Safe from any thread.
TFormatSettings FormatSettings();
void SetFormatSettings(TFormatSettings settings);

// The text with the thousands separator removed and the decimal separator turned into ".".
std::string NormalizeFloatStr(std::string_view text);
// The integer of the normalised text (blanks around it allowed); the default when it is no
// 32-bit integer, an empty text included.
int32_t StrToIntSafe(std::string_view text, int32_t def);

// Rounds to the power of ten `digit` (-2 = two decimals, 0 = whole number, 2 = hundreds).
// Mode 0 rounds the value's 15-digit text half away from zero, mode 1 rounds halves to even,
// any other mode rounds halves away from zero, where a value whose shortest text is an exact
// half counts as one (1.005 at -2 gives 1.01). A digit outside -20..20 throws
// std::invalid_argument("Invalid argument").
double RoundToDigit(double value, int digit, int mode);
// The value truncated toward zero.
int64_t TruncValue(double value);
// The value truncated toward zero into `out` when that is a 64-bit integer; false (and `out`
// unchanged) for NaN, the infinities and values beyond the range, which a plain cast would
// leave undefined.
bool TruncToInt64(double value, int64_t& out);
// The value, or 1 when it is 0: the guard before dividing by a quantity or a rate.
double NonZeroDivisor(double value);
// part * 100 / total, a total of 0 counting as 1.
double PercentOf(double part, double total);

}  // namespace quenda
