// The registration that makes every new session own a TBc_AccFunctions.
#pragma once

namespace quenda {

// Call once at program start (tests: set-up).
void RegisterAccFunctionsSessionPart();

}  // namespace quenda
