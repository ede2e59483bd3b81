// Company upgrade steps 813 to 905.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps813To905() { return {}; }

}  // namespace quenda::company_steps
