#include "core/db/server_lock.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/document_transaction.h"
#include "core/types/account_exception.h"

namespace quenda {

TServerLock::TServerLock(Tconnection& connection, std::string_view purpose, int seconds)
    : connection_(connection), name_("md5(concat(database(),'|'," + SqlQuotedStr(purpose) + "))") {
  if (connection_.RunSelect("select get_lock(" + name_ + "," + std::to_string(seconds) + ")", Variant(0)).ToInt64(0) !=
      1)
    throw EAccountException::CreateTerm(kTermDocumentBusy, 1403);
}

TServerLock::~TServerLock() { connection_.RunCommand("do release_lock(" + name_ + ")"); }

}  // namespace quenda
