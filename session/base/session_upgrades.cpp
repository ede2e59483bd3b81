/*
 * Keeps the process-wide upgrade hooks in a function-local static, built on first use, so
 * registering during static initialisation also works.
 */
#include "session/base/session_upgrades.h"

namespace quenda {
namespace {
SessionUpgrades& Upgrades() {
  static SessionUpgrades upgrades;
  return upgrades;
}
}  // namespace

void SetSessionUpgrades(SessionUpgrades upgrades) { Upgrades() = upgrades; }
const SessionUpgrades& RegisteredSessionUpgrades() { return Upgrades(); }

}  // namespace quenda
