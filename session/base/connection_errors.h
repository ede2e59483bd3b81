// Database errors of a session's connections (master, company and slave) go to the session's
// general helper, whose library sits above this one and registers the reporter at start-up.
// Reporting never changes what the failing call does: the error still reaches its caller
// (raised, or swallowed where the call swallows errors).
#pragma once

#include <string>

namespace quenda {

class Tconnection;
class Tu_session;

// Called with the error's message; a failure inside it is ignored. Null: errors go unreported.
using TConnectionErrorReporter = void (*)(Tu_session& session, const std::string& message);
void SetConnectionErrorReporter(TConnectionErrorReporter reporter);

// Has every error of `connection` reported for `session` (the session calls this for each
// connection it makes).
void WatchConnectionErrors(Tu_session& session, Tconnection& connection);

}  // namespace quenda
