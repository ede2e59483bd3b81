// The columns of the company option row, in reading order, and the fields they fill.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "session/base/options.h"

namespace quenda {

class TField;

enum class OptionConversion {
  Plain,        // by the field's type: Boolean "1", integer, text, number
  Truncated,    // a number truncated to an integer
  Trimmed,      // text without surrounding blanks
  Rounded2,     // a number rounded to two decimals, halves away from zero
  TrueForZero,  // a Boolean that is true for "0"
  TrueForTwo,   // a Boolean that is true for "2"
  Secret,       // a password kept protected in the table
};

// A column whose field is not a plain member of the options.
using OptionReader = void (*)(TDC_Options& options, const TField& value);

struct OptionColumn {
  std::string_view column;
  std::variant<bool CompanyOptionFields::*, int CompanyOptionFields::*, double CompanyOptionFields::*,
               std::string CompanyOptionFields::*, OptionReader>
      field;
  OptionConversion conversion = OptionConversion::Plain;
};

std::span<const OptionColumn> CompanyOptionColumns();

}  // namespace quenda
