// GetIdForamt: the first number of a document numbering series from the series' format.
// The format is read in runs of equal characters: a run of "#" is the counter (the start id
// zero-padded to the run's length), a run of "B" or "b" the branch number zero-padded (which
// makes the series per branch), and any other run formats the date with itself ("YY", "MM",
// "DD"; "0" when that gives no number). The digits before the counter form the prefix that
// tells one series from the next (`FormatedDate`). The result is 64-bit: a long format can
// give more digits than a 32-bit number holds.
#pragma once

#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace quenda {

int64_t GetIdForamt(const std::string& Format, int64_t StartId, bool& PerBranch, int Branch,
                    int64_t& FormatedDate, TDateTime Date);

}  // namespace quenda
