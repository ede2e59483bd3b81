// Reading a row whose columns vary with the database's upgrade state: a missing column keeps
// the caller's default. Texts of option values convert the way the options expect.
#pragma once

#include <string>
#include <string_view>

#include "common/datetime.h"

namespace quenda {

class TDataSet;

std::string RowText(const TDataSet& row, std::string_view column, const std::string& def = "");
int RowInt(const TDataSet& row, std::string_view column, int def = 0);
bool RowYes(const TDataSet& row, std::string_view column, bool def = false);  // 'Y'

// The number of a text ("." as separator, blanks around allowed), or def.
double TextToFloat(std::string_view text, double def);
int TextToInt(std::string_view text, int def);

}  // namespace quenda
