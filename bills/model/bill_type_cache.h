// The process-wide cache of bill types that code reads types through when it does not edit
// them. One cache serves every session; a session with another cache id empties it first, and
// every save of a bill type empties it.
//
// What callers may rely on:
// - Safe from several threads: reports read types on worker threads.
// - A returned type stays valid as long as the caller holds it, even when the cache is
//   emptied meanwhile; cached types are shared and read only.
// - Id 0 gives null; an id without a row gives a cleared type (id 0 in it), cached as well.
// - Cached types are loaded without the bill adjustments (BType_iO 0 stays 0 for an exchange).
#pragma once

#include <memory>

namespace quenda {

class Tu_session;
class TDC_bill_type;

std::shared_ptr<const TDC_bill_type> GetCachedBillType(Tu_session& session, int ABType_ID);
void ClearBillTypeCache();

}  // namespace quenda
