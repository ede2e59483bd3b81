/*
 * Runs a select on a query of its own and gathers the first column, and on request the second,
 * into arrays.
 */
#include "helpers/accounts/id_rows.h"

#include <memory>

#include "core/db/connection.h"
#include "core/db/query.h"

namespace quenda {

IntArray IdRows(Tconnection& connection, const std::string& sql, IntArray* second) {
  const std::unique_ptr<TQuery> q = connection.CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  IntArray first;
  // Emptied first, so that old contents cannot shift the pairing by index.
  if (second) second->clear();
  for (; !q->Eof(); q->Next()) {
    first.push_back(q->Fields(0).AsInteger());
    if (second) second->push_back(q->Fields(1).AsInteger());
  }
  return first;
}

}  // namespace quenda
