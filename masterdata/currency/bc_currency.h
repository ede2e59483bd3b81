// TBC_currency: the currency with its rules as errors, and the process-wide cache of loaded
// currencies that the business layer looks currencies up in.
//
// Save and Delete raise EAccountException (500..515) for the refusals of the stored
// procedures and pass other answers on. The cache:
// - holds one loaded currency per id for one session cache generation: a session whose
//   SessionCachId differs from the one the cache was filled for empties it first;
// - is emptied after every successful Save (a delete leaves it alone);
// - is shared by every session of the process and guarded by a lock, so sessions on several
//   threads may use it at once. A looked-up currency is handed out shared: it stays valid for
//   its holder after the cache lets go of it. Callers treat it as read-only.
#pragma once

#include <memory>

#include "masterdata/currency/dc_currency.h"

namespace quenda {

class TBC_currency : public TDC_currency {
 public:
  using TDC_currency::TDC_currency;

  // SaveData; a refusal (-1..-13) raises, any other answer empties the cache and is returned.
  int Save();
  // True when the procedure answers 1. Raises 500 for an unsaved currency (without asking the
  // database), 501 / 502 for its refusals.
  bool Delete();

  // The cached currency of the id, loaded on the session's connection on first use (empty
  // when no row has that id); null for id 0.
  static std::shared_ptr<const TBC_currency> GetCachCurrencies(Tu_session& session, int ACurId);
  static void ClearCachCurrencies();
  // Raises 514 / 515 when the rate lies below / above a set limit of the currency.
  static void CheckCurrencyEqualLimit(Tu_session& session, int ACurId, double ACurEqual);
};

}  // namespace quenda
