// Company upgrade steps 906 to 995, the last of the registry.
#include "maintenance/upgrade/company_steps/steps_906_995_p.h"

namespace quenda::company_steps {

Steps Steps906To995() {
  Steps steps = Steps906To937();
  for (const auto& step : Steps938To995()) steps.push_back(step);
  return steps;
}

}  // namespace quenda::company_steps
