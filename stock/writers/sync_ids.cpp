#include "stock/writers/sync_ids.h"

#include "core/db/connection.h"
#include "helpers/functions/functions.h"
#include "session/base/session.h"
#include "core/db/row_statement.h"

namespace quenda {

int64_t GetIdForMultiBranches(Tu_session& session, bool ManipluateBranch, std::string_view id_column,
                              std::string_view table) {
  int64_t id = 0;
  TDc_Functions(session).GetIdForMultiBranches(id, ManipluateBranch, std::string(id_column), std::string(table), true);
  return id;
}

int64_t SynchronisedInsertId(Tu_session& session, int64_t id, bool ManipluateBranch, std::string_view id_column,
                             std::string_view table, std::string_view exists_select) {
  if (id != 0) {
    const Variant found = session.Connection().RunSelect(std::string(exists_select) + SqlInt(id), Variant(0));
    if (found.AsInt64() == 0) return id;
  }
  return GetIdForMultiBranches(session, ManipluateBranch, id_column, table);
}

std::string NewServerUuid(Tconnection& connection) {
  return connection.RunSelect("select uuid()", Variant("")).AsString();
}

}  // namespace quenda
