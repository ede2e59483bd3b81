#include "core/db/name_lock.h"

#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"

namespace quenda {

TNamesScope::TNamesScope(Tconnection& connection, std::string_view table) : scope_(connection, "READ COMMITTED") {
  Lock(connection, table);
}

void TNamesScope::Lock(Tconnection& connection, std::string_view table) {
  // An insert that meets the row waits for its lock as a locking read does, and makes the row
  // on a company that has none yet; it travels with the check that follows it.
  connection.DeferCommand("insert into acc_numbering_locks (lock_name) values (" +
                          SqlQuotedStr("names:" + std::string(table)) + ") on duplicate key update lock_name=lock_name");
}

}  // namespace quenda
