// Small helpers the grid dialogs share.
#pragma once

#include <string>

#include "grid/control/string_grid.h"

namespace quenda {

// The text without leading and trailing blanks, tabs and line breaks.
inline std::string DialogTrim(const std::string& S) {
  size_t b = S.find_first_not_of(" \t\r\n"), e = S.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : S.substr(b, e - b + 1);
}

// Runs Work inside one user update of the grid, which ends also when Work raises.
template <class Work>
void InUserUpdate(TMarluxStringGrid& Grid, bool Renumbers, Work&& W) {
  Grid.BeginUpdate(true);
  try {
    W();
  } catch (...) {
    Grid.EndUpdate(Renumbers);
    throw;
  }
  Grid.EndUpdate(Renumbers);
}

}  // namespace quenda
