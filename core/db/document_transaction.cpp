#include "core/db/document_transaction.h"

#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/my_connection.h"
#include "core/types/account_exception.h"

namespace quenda {

void RunDocumentTransaction(Tconnection& connection, const std::function<void()>& attempt,
                            const std::function<bool()>& may_retry) {
  if (connection.get_my_connection()->Transaction().depth > 0) {
    attempt();
    return;
  }
  for (int run = 1;; ++run) {
    try {
      attempt();
      return;
    } catch (const EDatabaseError& e) {
      if (!MayRunAgain(e.ErrorCode())) throw;
      if (run == 2 || (may_retry && !may_retry())) throw EAccountException::CreateTerm(kTermDocumentBusy, 1403);
    }
  }
}

}  // namespace quenda
