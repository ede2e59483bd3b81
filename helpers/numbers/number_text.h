// Numbers as text and back. Written numbers always use "." for decimals and "," for
// thousands, whatever the computer's regional settings; typed numbers may use the regional
// separators, which `MyFloat` normalises first.
#pragma once

#include <string>

#include "core/types/float_type.h"
#include "session/base/number_options.h"

namespace quenda {

// Writes a value with a format of digit placeholders: "0" a digit always shown, "#" a digit
// shown when significant, "." the decimal point, "," anywhere before it for thousands groups;
// other characters before and after the placeholders are copied. The value is rounded half away
// from zero to the placeholders after the point. An empty format writes the general form.
std::string FormatFloat(const std::string& format, double value);

// The number of a typed text, or `def` when the text is no number.
double MyFloat(const NumberOptions& o, const std::string& S, double def);

// The display format of a number kind, the value rounded by that kind and written with it.
const std::string& NumberFormatOf(const NumberOptions& o, Floattype kind);
std::string Format_price_thousand(const NumberOptions& o, Floattype kind, double value);
std::string FloatToStr(const NumberOptions& o, Floattype kind, double value);

}  // namespace quenda
