// Company upgrade steps 198 to 330.
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps198To330() { return {}; }

}  // namespace quenda::company_steps
