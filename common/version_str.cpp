#include "common/version_str.h"

#include "common/comma_text.h"
#include "common/numbers.h"

namespace quenda {

int CompareVersionStr(std::string_view a, std::string_view b, bool compare_last) {
  TStrings pa, pb;
  SplitByDelimiter(pa, a, ".");
  SplitByDelimiter(pb, b, ".");
  if (pa.size() != pb.size()) return pa.size() > pb.size() ? 1 : -1;
  size_t compared = compare_last || pa.empty() ? pa.size() : pa.size() - 1;
  for (size_t i = 0; i < compared; ++i) {
    int x = StrToIntSafe(pa[i], 0), y = StrToIntSafe(pb[i], 0);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

}  // namespace quenda
