// The columns of the company option row, in reading order, each with the routine that puts its
// value into its field (made from options_list.def).
#pragma once

#include <span>
#include <string_view>

#include "session/base/options.h"

namespace quenda {

class TField;

enum class OptionConversion {
  Plain,          // by the field's type: Boolean "1", integer, text, number
  Truncated,      // a number truncated to an integer
  Trimmed,        // text without surrounding blanks
  Rounded2,       // a number rounded to two decimals, halves away from zero
  TrueForZero,    // a Boolean that is true for "0"
  TrueForTwo,     // a Boolean that is true for "2"
  WhenItemSpecs,  // a Boolean "1" that holds only while an item specification is in use
  TimeOfDay,      // a time of day "hh:nn[:ss]"
  Secret,         // a password kept protected in the table
};

struct OptionColumn {
  std::string_view column;
  void (*read)(TDC_Options& options, const TField& value);
};

std::span<const OptionColumn> CompanyOptionColumns();

}  // namespace quenda
