/*
 * Reads and saves single options by calling the stored routines of the company database, with
 * every argument passed as quoted text.
 */
#include "maintenance/upgrade/upgrade_options.h"

#include "agent/common/sql_text.h"
#include "core/db/connection.h"

namespace quenda {

std::string GetOptionAccount(Tconnection& connection, const std::string& key, const std::string& def,
                             const std::string& table) {
  // @res outlives a call on the same connection, so it is reset first; otherwise an earlier answer
  // could be read as this one.
  return connection
      .RunSelect("set @res=null;call acc_GetOption( " + SqlQuotedStr(key, true) + "," + SqlQuotedStr(def, true) +
                     "," + SqlQuotedStr(table, true) + ",@res); select @res;",
                 Variant(std::string()))
      .ToString();
}

void SaveOptionAccount(Tconnection& connection, const std::string& key, const std::string& value,
                       const std::string& table) {
  connection.RunCommand("call acc_SaveOption(" + SqlQuotedStr(key, true) + "," + SqlQuotedStr(value, true) + "," +
                        SqlQuotedStr(table, true) + ")");
}

}  // namespace quenda
