/*
 * Looks up a waiter's display name in table garcon, taking the column that suits the session
 * language.
 */
#include "pos/kitchen/pos_names_p.h"

#include "common/variant.h"
#include "core/db/connection.h"
#include "masterdata/card/card_text.h"
#include "session/base/session.h"

namespace quenda {

std::string GetGarsonName(Tu_session& session, int AGarsonId) {
  // Id 0 stands for no waiter and is answered without a query.
  if (AGarsonId == 0) return {};
  return session.Connection()
      .RunSelect("select " + LangNameItem(session, "garcon_Name", "garcon_EName", "garcon_Name") +
                     " from garcon where garcon_ID=" + std::to_string(AGarsonId) + " ",
                 Variant(std::string()))
      .ToString();
}

}  // namespace quenda
