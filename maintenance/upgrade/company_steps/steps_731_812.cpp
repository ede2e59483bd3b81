// Company upgrade steps 731 to 812.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps731To812() { return {}; }

}  // namespace quenda::company_steps
