/*
 * Maps a number kind to its name; the enum value indexes kNames, so both must keep the same order.
 */
#include "core/types/float_type.h"

namespace quenda {

std::string_view FloattypeName(Floattype kind) {
  static constexpr std::string_view kNames[] = {"ftNormal", "ftCurrency", "ftAmount", "ftExtendRound"};
  return kind >= ftNormal && kind <= ftExtendRound ? kNames[kind] : std::string_view();
}

}  // namespace quenda
