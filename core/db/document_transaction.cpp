#include "core/db/document_transaction.h"

#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/my_connection.h"
#include "core/types/account_exception.h"

namespace quenda {

void RunDocumentTransaction(Tconnection& connection, const std::function<void()>& attempt,
                            const std::function<bool()>& may_retry) {
  TMyConnection& my = *connection.get_my_connection();
  if (my.Transaction().depth > 0) {
    attempt();
    return;
  }
  for (int run = 1;; ++run) {
    const unsigned lost_before = my.LostStatements();
    try {
      attempt();
      return;
    } catch (const EDatabaseError& e) {
      if (!MayRunAgain(e.ErrorCode()) && my.LostStatements() == lost_before) throw;
    } catch (const std::exception&) {
      // A writer that swallowed its lost statement let the run go on, and what failed later (a
      // row the lost statement would have removed, met once the other session let go) comes of
      // that loss: the run is lost all the same.
      if (my.LostStatements() == lost_before) throw;
    }
    if (run == 2 || (may_retry && !may_retry())) throw EAccountException::CreateTerm(kTermDocumentBusy, 1403);
  }
}

}  // namespace quenda
