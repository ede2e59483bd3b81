// Company upgrade steps 459 to 560.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps459To560() { return {}; }

}  // namespace quenda::company_steps
