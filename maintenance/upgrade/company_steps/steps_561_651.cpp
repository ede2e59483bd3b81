// Company upgrade steps 561 to 651.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps561To651() { return {}; }

}  // namespace quenda::company_steps
