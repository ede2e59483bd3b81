// The registry of the company upgrade: the step ranges joined in ascending id order.
#include "maintenance/upgrade/account_update.h"
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda {

// Built by the first call and kept for the life of the program, so later calls and the references
// they return share the same vector.
const std::vector<TDC_Account_update::Step>& TDC_Account_update::Registry() {
  static const std::vector<Step> steps = [] {
    std::vector<Step> all;
    // Nothing here sorts: the steps come out in the order the ranges are listed. A new range must
    // stand where its ids belong, as 1001 follows 999, or the ascending order is lost.
    for (auto range : std::initializer_list<company_steps::Steps (*)()>{
             company_steps::Steps198To330, company_steps::Steps331To458, company_steps::Steps459To560,
             company_steps::Steps561To651, company_steps::Steps652To730, company_steps::Steps731To812,
             company_steps::Steps813To905, company_steps::Steps906To995,
             company_steps::StepsFrom996, company_steps::StepsFrom997, company_steps::StepsFrom998,
             company_steps::StepsFrom999, company_steps::StepsFrom1001,
             company_steps::StepsFrom1002, company_steps::StepsFrom1003, company_steps::StepsFrom1004, company_steps::StepsFrom1005,
             company_steps::StepsFrom1006})
      for (const Step& step : range()) all.push_back(step);
    return all;
  }();
  return steps;
}

}  // namespace quenda
