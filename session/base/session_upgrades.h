// The schema upgrades that a session runs while it connects. The upgrade engines live in a
// library above the session, which registers them here; while nothing is registered a session
// connects without upgrading.
//
// What callers may rely on: ConnectToCompany runs `Company` only when no other session of the
// process has its company connection connected and answers its result; ConnectToAccountM runs
// `Master` under the same rule for master connections. Failures of either reach the caller.
#pragma once

#include "session/base/host_callbacks.h"

namespace quenda {

struct SessionUpgrades {
  bool (*Company)(Tu_session& session, const TShowProgress& show, const TIncProgress& inc,
                  const TCloseProgress& close) = nullptr;
  void (*Master)(Tu_session& session) = nullptr;
};

void SetSessionUpgrades(SessionUpgrades upgrades);
const SessionUpgrades& RegisteredSessionUpgrades();

}  // namespace quenda
