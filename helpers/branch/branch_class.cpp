// The item classes a branch may use, and the branch of a restaurant hall.
#include <algorithm>
#include <climits>

#include "common/comma_text.h"
#include "common/numbers.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "helpers/branch/branch.h"

namespace quenda {

std::vector<int> BranchIdList(std::string stored) {
  if (stored.size() >= 2 && stored.front() == '(' && stored.back() == ')') stored = stored.substr(1, stored.size() - 2);
  std::vector<int> ids;
  for (const std::string& item : CommaTextItems(stored)) {
    const int id = StrToIntSafe(item, INT_MIN);
    if (id != INT_MIN) ids.push_back(id);
  }
  return ids;
}

int TDC_Branch::GetDefSectionBranch(int SectionId) {
  const int hall_branch = static_cast<int>(
      Connection().RunSelect("select sec_brid from section where Sec_ID=" + std::to_string(SectionId), Variant(int64_t{-1}))
          .ToInt64());
  const std::vector<int> ours = BranchIdList(br_subbr);
  return std::find(ours.begin(), ours.end(), hall_branch) != ours.end() ? hall_branch : br_id;
}

}  // namespace quenda
