// Names the kitchen and bill prints read by id.
#pragma once

#include <string>

namespace quenda {

class Tu_session;

// The waiter's name in the session language; empty for none.
std::string GetGarsonName(Tu_session& session, int AGarsonId);

}  // namespace quenda
