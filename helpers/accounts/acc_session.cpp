/*
 * Hands TBc_AccFunctions to the session-part registry, so the header need not name that type.
 */
#include "helpers/accounts/acc_session.h"

#include "helpers/accounts/acc_functions.h"
#include "session/base/session_parts.h"

namespace quenda {

void RegisterAccFunctionsSessionPart() { RegisterSessionPart<TBc_AccFunctions>(); }

}  // namespace quenda
