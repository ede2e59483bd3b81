// The registry of the company upgrade: one row per step, ids 198 to 995 in ascending order.
// Each step comes with the change that needs it, as a routine of its own file.
#include "maintenance/upgrade/account_update.h"

namespace quenda {

const std::vector<TDC_Account_update::Step>& TDC_Account_update::Registry() {
  static const std::vector<Step> steps = {};
  return steps;
}

}  // namespace quenda
