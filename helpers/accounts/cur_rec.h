// CurRec: one currency of a multi-currency report. Reports fill the id, code and rate; the
// column indexes stay for layouts that place a currency's columns in a grid.
#pragma once

#include <string>
#include <vector>

namespace quenda {

struct CurRec {
  int Cur_Id = 0;
  std::string Cur_Code;
  double Cur_Equal = 0;  // the rate
  int Cur_MadeanCol = 0, Cur_DaeanCol = 0, Cur_BalCol = 0, Cur_CurEqualCol = 0;
};

using TCurArray = std::vector<CurRec>;

}  // namespace quenda
