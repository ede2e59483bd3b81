#include "masterdata/currency/bc_currency.h"

#include <array>

#include "core/db/name_lock.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"

namespace quenda {

namespace {

struct Refusal {
  int code;
  int term;
};

// Answers -1..-13 of acc_insup_currency, by position. The last two are the rate limits, whose
// message is prefixed like CheckCurrencyEqualLimit's.
constexpr std::array<Refusal, 13> kSaveRefusals{{{503, 2911},
                                                 {504, 2920},
                                                 {505, 2921},
                                                 {506, 2912},
                                                 {507, 2913},
                                                 {508, 2914},
                                                 {509, 2915},
                                                 {510, 2899},
                                                 {511, 2922},
                                                 {512, 2923},
                                                 {513, 3270},
                                                 {514, 2945},
                                                 {515, 2946}}};

[[noreturn]] void RaiseLimit(const Refusal& r) {
  throw EAccountException::CreateErrCode(TermText(135) + ":" + TermText(r.term), r.code);
}

}  // namespace

int TBC_currency::Save() {
  int res = 0;
  {
    // The routine's checks of a code or name in use see every currency saved before this one.
    TNamesScope tx(Connection(), "currency");
    res = SaveData();
    tx.Commit();
  }
  if (res <= -1 && res >= -static_cast<int>(kSaveRefusals.size())) {
    const Refusal& r = kSaveRefusals[static_cast<size_t>(-res - 1)];
    if (r.code >= 514) RaiseLimit(r);
    throw EAccountException::CreateTerm(r.term, r.code);
  }
  ClearCachCurrencies();
  return res;
}

bool TBC_currency::Delete() {
  if (Cur_id <= 0) throw EAccountException::CreateErrCode(TermText(2880) + " " + TermText(2917), 500);
  int res = 0;
  {
    // The routine removes the rate history before the currency itself: a currency the server
    // then refuses to remove keeps its rates.
    TTransactionScope tx(Connection());
    res = Delete_currency();
    tx.Commit();
  }
  if (res == -1) throw EAccountException::CreateTerm(2918, 501);
  if (res == -2) throw EAccountException::CreateTerm(2919, 502);
  return res == 1;
}

void TBC_currency::CheckCurrencyEqualLimit(Tu_session& session, int ACurId, double ACurEqual) {
  if (ACurId == 0) return;
  const std::shared_ptr<const TBC_currency> cur = GetCachCurrencies(session, ACurId);
  if (!cur) return;
  if (cur->cur_minlimit != 0 && ACurEqual < cur->cur_minlimit) RaiseLimit(kSaveRefusals[11]);
  if (cur->cur_maxlimit != 0 && ACurEqual > cur->cur_maxlimit) RaiseLimit(kSaveRefusals[12]);
}

}  // namespace quenda
