// Company upgrade steps 906 to 995.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps906To995() { return {}; }

}  // namespace quenda::company_steps
