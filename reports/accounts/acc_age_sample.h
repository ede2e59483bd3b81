// The column list of the period and bucket reports (account comparison, account ageing): each
// entry is one selected column with its caption and date range. A report builds the list once
// for its column header and once for its SQL from the same parameters, so that the columns
// declared and the columns selected are one list.
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"

namespace quenda {

struct TAccAgeDtSample {
  std::string ColCaption;
  TDateTime fromDate, toDate;  // a fromDate of 0 is no lower bound
  std::string FldName;
  bool IsMadeam = false, IsDaen = false;
  int INdex = 0;
};
using TAccAgeDtSampleArr = std::vector<TAccAgeDtSample>;

}  // namespace quenda
