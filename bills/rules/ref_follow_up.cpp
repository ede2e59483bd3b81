/*
 * Holds the process-wide pair of query functions behind the follow-up requests and forwards each
 * request to the one registered for it.
 */
#include "bills/rules/ref_follow_up.h"

#include <mutex>

namespace quenda {

namespace detail_ref_follow_up {

struct Engine {
  std::mutex lock;
  TBillRemainQuery remain;
  TSourcePriceQuery prices;
};
Engine& Registered() {
  static Engine engine;
  return engine;
}

}  // namespace detail_ref_follow_up

void SetRefFollowUpQueries(TBillRemainQuery remain, TSourcePriceQuery prices) {
  auto& e = detail_ref_follow_up::Registered();
  std::lock_guard lock(e.lock);
  e.remain = std::move(remain);
  e.prices = std::move(prices);
}

bool QueryBillRemainLines(Tu_session& session, const TBillRemainRequest& r, TQuery& out) {
  TBillRemainQuery q;
  {
    auto& e = detail_ref_follow_up::Registered();
    std::lock_guard lock(e.lock);
    // The function is copied under the lock and called after its release, so a slow query holds up
    // no other session and may itself register new functions without deadlock.
    q = e.remain;
  }
  if (!q) return false;
  q(session, r, out);
  return true;
}

bool QuerySourcePriceRows(Tu_session& session, const TSourcePriceRequest& r, TQuery& out) {
  TSourcePriceQuery q;
  {
    auto& e = detail_ref_follow_up::Registered();
    std::lock_guard lock(e.lock);
    q = e.prices;
  }
  if (!q) return false;
  q(session, r, out);
  return true;
}

}  // namespace quenda
