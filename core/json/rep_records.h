// Plain records that travel between report units, the report bridge and the item cards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/variant.h"

namespace quenda {

using T2DStringArray = std::vector<std::vector<std::string>>;

// A table printed with a report: a caption, the cells row by row, the procedure that fills it
// and its parameters (the document id first).
struct TReportTable {
  std::string TableCaption;
  T2DStringArray TableArray;
  std::function<void(TReportTable&)> ExecProc;
  std::vector<Variant> Params;
};
using TReportTables = std::vector<TReportTable>;

// The colour, size, source and percentage of an item: names, ids and codes.
struct TMatSpec {
  std::string color, Size, Source, Percent;
  int ColorId = 0, SizeId = 0, SourceId = 0, PercentId = 0;
  std::string ColorCode, SizeCode, SourceCode, PercentCode;
};

// The dimensions of an item line.
struct TMatDiminstion {
  double Length = 0, Width = 0, Height = 0, Count = 0;
};

}  // namespace quenda
