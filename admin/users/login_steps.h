// What this library adds to every session: the record edit locks and the login steps it owns
// (loading the login's branch). Call once at program start (tests: set-up).
//
// Steps of the login that still wait for their libraries (all options of the login, the
// table catalogue, the webhooks, the menu model) join through Tu_session::RegisterLoginStep
// when those libraries come.
#pragma once

namespace quenda {

void RegisterUsersSessionParts();

}  // namespace quenda
