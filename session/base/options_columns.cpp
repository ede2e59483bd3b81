/*
 * Turns the text of each company option column into the typed value of its field. Expanding
 * options_list.def yields one table entry per listed column, a name paired with a routine that
 * calls Read with the field's type and conversion and stores the result in the options object. The
 * loader walks that table from start to end, so the order of the list is the order in which fields
 * change.
 */
#include <cmath>
#include <type_traits>

#include "common/numbers.h"
#include "common/text_util.h"
#include "core/db/field.h"
#include "session/base/option_time.h"
#include "session/base/options_columns_p.h"

namespace quenda {
namespace {

using C = OptionConversion;

// The value of a column's text for a field of type T.
template <class T, C Conversion>
T Read(const TField& f, const TDC_Options& o) {
  if constexpr (std::is_same_v<T, bool>) {
    // Each type branch asserts the conversions it handles, so a list line pairing a type with an
    // unsuitable conversion stops the build instead of falling through to the plain read.
    static_assert(Conversion == C::Plain || Conversion == C::TrueForZero || Conversion == C::TrueForTwo ||
                  Conversion == C::WhenItemSpecs);
    if constexpr (Conversion == C::TrueForZero) return f.AsString() == "0";
    if constexpr (Conversion == C::TrueForTwo) return f.AsString() == "2";
    // Depends on flags that LoadItemSpecOptions sets after the column
    // GV_OPtion_ShowItemRelatedSpec. A column with this conversion has to come later in the list,
    // or it sees the flags as they stood before this load.
    if constexpr (Conversion == C::WhenItemSpecs)
      return f.AsString() == "1" && (o.ThereISColor || o.ThereISSize || o.ThereISSource || o.ThereISPercent);
    return f.AsString() == "1";
  } else if constexpr (std::is_same_v<T, int>) {
    static_assert(Conversion == C::Plain || Conversion == C::Truncated);
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    if constexpr (Conversion == C::Truncated) return static_cast<int>(std::trunc(f.AsFloat()));
    return f.AsInteger();
  } else if constexpr (std::is_same_v<T, double>) {
    static_assert(Conversion == C::Plain || Conversion == C::Rounded2);
    if constexpr (Conversion == C::Rounded2) return RoundToDigit(f.AsFloat(), -2, 2);
    return f.AsFloat();
  } else if constexpr (std::is_same_v<T, TDateTime>) {
    static_assert(Conversion == C::TimeOfDay);
    return OptionDateTime(f.AsString());
  } else {
    static_assert(std::is_same_v<T, std::string>);
    static_assert(Conversion == C::Plain || Conversion == C::Trimmed || Conversion == C::Secret);
    if constexpr (Conversion == C::Trimmed) return std::string(TrimView(f.AsString()));
    if constexpr (Conversion == C::Secret) return o.RevealOptionSecret(f.AsString());
    return f.AsString();
  }
}

}  // namespace

std::span<const OptionColumn> CompanyOptionColumns() {
  // Built once and kept for the life of the program, so the returned span stays valid. The lambdas
  // capture nothing, which lets them convert to the plain function pointer in OptionColumn.
  static const OptionColumn columns[] = {
#define QUENDA_OPTION(type, name, column, conversion) \
  {column, [](TDC_Options& o, const TField& f) { o.name = Read<type, C::conversion>(f, o); }},
#define QUENDA_RES_OPTION(type, name, column, conversion) \
  {column, [](TDC_Options& o, const TField& f) { o.ResOptions.name = Read<type, C::conversion>(f, o); }},
#include "session/base/options_list.def"
  };
  return columns;
}

}  // namespace quenda
