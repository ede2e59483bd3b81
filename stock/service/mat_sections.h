// TMatSections: one item section of the company as the select lists and equations see it.
#pragma once

#include <string>
#include <vector>

namespace quenda {

struct TMatSections {
  int Col_SecId = 0;
  std::string Col_Caption;
  std::string Col_Name;  // "Mat_Col" + position from 1
  std::string Col_Type;  // "N" for a numeric section
};

using TMatSecAr = std::vector<TMatSections>;

}  // namespace quenda
