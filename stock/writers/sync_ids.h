// Ids and uuids of the rows that branches synchronise (items, units, clients, client-account
// links). A new row takes its id from the multi-branch id service when branch synchronisation
// is configured, else from auto-increment; a caller's id is kept unless the row exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenda {

class Tconnection;
class Tu_session;

// A new id from the company's multi-branch id service; 0 (auto-increment) while the company
// has no branch synchronisation.
int64_t GetIdForMultiBranches(Tu_session& session, bool ManipluateBranch, std::string_view id_column,
                              std::string_view table);
// The id an insert of a synchronised table uses: for 0 the service's id; for a given id the id
// itself unless `exists_select` + id finds a row, then the service's id.
int64_t SynchronisedInsertId(Tu_session& session, int64_t id, bool ManipluateBranch, std::string_view id_column,
                             std::string_view table, std::string_view exists_select);
// A new uuid made by the server ("select uuid()").
std::string NewServerUuid(Tconnection& connection);

}  // namespace quenda
