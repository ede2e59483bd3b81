// How a session's user, branch and options become the SessionFilters of its SQL helpers, and
// the registration that makes every new session own a TBc_Functions.
#pragma once

#include <functional>

#include "helpers/functions/session_filters.h"

namespace quenda {

class Tu_session;

// A snapshot of what the helpers read: the user's level and permission lists, the session
// branch with its lists (none without a branch part), and the options.
SessionFilters SessionFiltersOf(const Tu_session& session);

// Whether this server may add cards of a table: the branch-synchronisation layer, above this one,
// registers it at start-up; without it every server may.
using CardAdditionCheck = std::function<bool(const Tu_session& session, int table_id)>;
void SetCardAdditionCheck(CardAdditionCheck check);

// How a session tells the program's other running instances to refresh (RefreshHotBackup): the
// server-service layer, above this one, registers it at start-up; without it nothing is sent.
using InstancesRefresh = std::function<void(const Tu_session& session, int kind)>;
void SetInstancesRefresh(InstancesRefresh refresh);
const InstancesRefresh& RegisteredInstancesRefresh();

// Makes every new session own a TBc_Functions. Call once at program start (tests: set-up).
void RegisterFunctionsSessionPart();

}  // namespace quenda
