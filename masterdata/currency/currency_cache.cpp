// The process-wide cache of TBC_currency. One lock guards the map and the generation it was
// filled for; the database is read under it too, so two sessions asking for the same id at
// once read it once.
#include <map>
#include <mutex>
#include <string>

#include "masterdata/currency/bc_currency.h"
#include "session/base/session.h"

namespace quenda {

namespace {

struct CurrencyCache {
  std::mutex lock;
  std::map<int, std::shared_ptr<const TBC_currency>> items;
  std::string cach_id;  // SessionCachId the items belong to
};

CurrencyCache& Cache() {
  static CurrencyCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const TBC_currency> TBC_currency::GetCachCurrencies(Tu_session& session, int ACurId) {
  CurrencyCache& c = Cache();
  std::lock_guard guard(c.lock);
  if (session.SessionCachId() != c.cach_id) {
    c.items.clear();
    c.cach_id = session.SessionCachId();
  }
  if (ACurId == 0) return nullptr;
  auto& slot = c.items[ACurId];
  if (!slot) {
    auto cur = std::make_shared<TBC_currency>(session.Connection(), &session);
    cur->SetCurInfo(ACurId);
    slot = std::move(cur);
  }
  return slot;
}

void TBC_currency::ClearCachCurrencies() {
  CurrencyCache& c = Cache();
  std::lock_guard guard(c.lock);
  c.items.clear();
}

}  // namespace quenda
