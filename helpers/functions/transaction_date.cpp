#include "helpers/functions/transaction_date.h"

#include <cmath>

#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "core/db/connection.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

long Day(TDateTime d) { return static_cast<long>(std::floor(d.Value())); }

[[noreturn]] void Refuse(int err_code, std::initializer_list<std::string> parts) {
  std::string msg;
  for (const std::string& p : parts) msg += (msg.empty() ? "" : " ") + p;
  throw EAccountException::CreateErrCode(msg, err_code);
}

void CheckFilePeriod(const DateOptions& o, TDateTime d, int err_code) {
  if (!CheckLockDate(o, d)) Refuse(err_code, {TermText(4812), Date2Str(o, o.AccFileLockDate)});
  if (o.AccFileStartDate.Value() != 0 && Day(d) < Day(o.AccFileStartDate))
    Refuse(err_code, {TermText(4810), TermText(727), Date2Str(o, o.AccFileStartDate)});
  if (o.AccFileEndDate.Value() != 0 && Day(d) > Day(o.AccFileEndDate))
    Refuse(err_code, {TermText(4811), TermText(729), Date2Str(o, o.AccFileEndDate)});
}

}  // namespace

bool CheckTransactionDate(const TransactionDateRules& rules, TDateTime ADate, bool IsEdit,
                          TDateTime AOrginalDate, const TDialogMsg& Dialog, int ErrCode) {
  if (IsEdit && AOrginalDate.Value() != 0 && !CheckLockDate(rules.Dates, AOrginalDate))
    Refuse(ErrCode, {TermText(4812), Date2Str(rules.Dates, rules.Dates.AccFileLockDate)});
  CheckFilePeriod(rules.Dates, ADate, ErrCode);
  if (IsEdit && Day(ADate) == Day(AOrginalDate)) return true;
  const long day = Day(ADate), server = Day(rules.ServerDay);
  if (day > server) {
    if (rules.PreventSaveLater) Refuse(ErrCode, {TermText(4805)});
    if (Dialog && !Dialog(TermText(4806), false)) return false;
  }
  if (day < server && rules.PreventSaveBack) Refuse(ErrCode, {TermText(4805)});
  return true;
}

bool TBc_Functions::CheckTransactionDate(TDateTime ADate, bool IsEdit, TDateTime AOrginalDate,
                                         const TDialogMsg& Dialog, int ErrCode, bool BillTransaction) const {
  TransactionDateRules rules;
  if (const Tu_session* s = BoundSession()) {
    const TBC_Options& o = s->Options();
    rules.Dates = DateOptionsOf(o);
    rules.PreventSaveLater = BillTransaction ? o.PreventSavelaterbill : o.PreventSavelaterbn;
    rules.PreventSaveBack = BillTransaction ? o.PreventSaveBackbill : o.PreventSaveBackbn;
  }
  rules.ServerDay = Connection() ? Connection()->NowServer() : Now();
  return quenda::CheckTransactionDate(rules, ADate, IsEdit, AOrginalDate, Dialog, ErrCode);
}

}  // namespace quenda
