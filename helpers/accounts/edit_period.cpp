// How long after its creation a user may still change a document, and the lock date.
#include "core/db/connection.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/date_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

// The period is tested only for edits and deletions, and only when the option is on; the lock date
// is tested in every mode. A zero CreationTime is filled with the server's time for the caller
// too, and gives an age of 0 hours.
bool TBc_AccFunctions::CheckEditPermissionByPeriod(TDateTime& CreationTime, OPerationMode mode,
                                                   TDateTime TransDate) const {
  const Tu_session* session = BoundSession();
  if (!session) return CheckLockDate(DateOptions{}, TransDate);
  const TBC_Options& o = session->Options();
  if ((mode == Myedit || mode == MyDel) && o.User_RestrictTransActions) {
    const TDateTime now = Connection()->NowServer();
    if (CreationTime.Value() == 0) CreationTime = now;
    // Dates count in days: 1.5 days make 36 hours, which a period of 24 refuses and one of 36
    // still allows.
    const double hours = (now.Value() - CreationTime.Value()) * 24;
    if (hours > o.User_RestrictTransActionsHoursPeriod) throw EAccountException::CreateTerm(4679, 1403);
  }
  return CheckLockDate(DateOptionsOf(o), TransDate);
}

}  // namespace quenda
