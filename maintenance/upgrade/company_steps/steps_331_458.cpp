// Company upgrade steps 331 to 458.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps331To458() { return {}; }

}  // namespace quenda::company_steps
