/*
 * Keeps loaded bill types by id for the whole process, shared read-only under one mutex. A lookup
 * first empties the map if the session's cache id has changed, then answers from it or loads and
 * adds the type.
 */
#include "bills/model/bill_type_cache.h"

#include <map>
#include <mutex>
#include <string>

#include "bills/model/bill_type.h"
#include "session/base/session.h"

namespace quenda {

namespace detail_bill_type_cache {

struct Cache {
  std::mutex lock;
  std::map<int, std::shared_ptr<const TDC_bill_type>> types;
  std::string session_cache_id;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace detail_bill_type_cache

std::shared_ptr<const TDC_bill_type> GetCachedBillType(Tu_session& session, int ABType_ID) {
  auto& cache = detail_bill_type_cache::TheCache();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    if (cache.session_cache_id != session.SessionCachId()) {
      cache.types.clear();
      cache.session_cache_id = session.SessionCachId();
    }
    if (ABType_ID == 0) return nullptr;
    auto found = cache.types.find(ABType_ID);
    if (found != cache.types.end()) return found->second;
  }
  // Loaded outside the lock: a database round trip must not hold up other threads.
  auto type = std::make_shared<TDC_bill_type>(session);
  // The result is false in every case, so it is not tested; a missing row is cached as a cleared
  // object.
  type->LoadBillType(ABType_ID, false);
  std::lock_guard<std::mutex> guard(cache.lock);
  // If another thread added this id meanwhile, emplace keeps that entry and both callers share it.
  auto [it, added] = cache.types.emplace(ABType_ID, std::move(type));
  return it->second;
}

void ClearBillTypeCache() {
  auto& cache = detail_bill_type_cache::TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  // Callers still holding a shared_ptr keep their object alive.
  cache.types.clear();
}

}  // namespace quenda
