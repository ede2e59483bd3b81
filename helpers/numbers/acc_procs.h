// TAccProcs: number procedures a host program may register for code that has no session at
// hand. The program itself registers none (a session's own conversions by number kind are those
// of its options, lent to plug-ins through its host-application object), so the standard
// conversions apply until a host sets its own. Registration is process-wide and thread-safe.
#pragma once

#include <functional>
#include <string>

#include "core/types/float_type.h"

namespace quenda {

class TAccProcs {
 public:
  using FloatToStrFn = std::function<std::string(Floattype, double)>;
  using RoundFloatFn = std::function<double(double, Floattype)>;
  using StrToFloatFn = std::function<double(const std::string&, double)>;

  static std::string FloatToStr(Floattype kind, double Value);
  static double RoundFloat(double val, Floattype AFloatType);  // unchanged without a rounding
  static double StrToFloat(const std::string& Text, double Default);

  // An empty function restores the standard conversion.
  static void SetFloatToStr(FloatToStrFn fn);
  static void SetRoundFloat(RoundFloatFn fn);
  static void SetStrToFloat(StrToFloatFn fn);
};

}  // namespace quenda
