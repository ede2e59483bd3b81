// Company upgrade steps 652 to 730: the joined list and the helpers its sub-ranges share.
#include "common/numbers.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_652_730_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {

Steps Steps652To730() {
  Steps all;
  for (auto part : {Steps652To688, Steps689To721, Steps722To730})
    for (const auto& step : part()) all.push_back(step);
  return all;
}


}  // namespace quenda::company_steps
