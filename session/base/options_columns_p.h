// The columns of the company option row and the fields they fill.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "session/base/options.h"

namespace quenda {

enum class OptionConversion {
  Plain,      // by the field's type: Boolean "1", integer, text
  Truncated,  // a number truncated to an integer
  Trimmed,    // text without surrounding blanks
};

struct OptionColumn {
  std::string_view column;
  std::variant<bool TDC_Options::*, int TDC_Options::*, std::string TDC_Options::*> field;
  OptionConversion conversion = OptionConversion::Plain;
};

std::span<const OptionColumn> CompanyOptionColumns();

}  // namespace quenda
