// Company upgrade steps 652 to 730.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps652To730() { return {}; }

}  // namespace quenda::company_steps
