/*
 * Keeps the definitions of the program's own tables in one map, so that the upgrade's CREATE
 * statement and the remaking of existing tables cannot differ. Both functions look tables up there
 * by name.
 */
#include "maintenance/upgrade/program_tables.h"

#include <map>
#include <stdexcept>

#include "core/db/connection.h"

namespace quenda {

namespace {

struct TProgramTable {
  const char* definition;  // after the name
  const char* rows;        // the rows its writers lock, or none
};

const std::map<std::string, TProgramTable>& ProgramTables() {
  static const std::map<std::string, TProgramTable> tables = {
      {"acc_numbering_locks",
       {" (\n  lock_name varchar(50) NOT NULL DEFAULT '',\n  PRIMARY KEY (lock_name)\n) ENGINE=InnoDB DEFAULT "
        "CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci",
        "('acc_bonds'), ('acc_balances'), ('acc_codes')"}},
      {"doc_versions",
       {" (`dv_doc` tinyint(4) NOT NULL, `dv_id` int(11) NOT NULL, `dv_ver` bigint(20) unsigned NOT NULL DEFAULT 0, "
        "PRIMARY KEY (`dv_doc`,`dv_id`)) ENGINE=InnoDB",
        nullptr}}};
  return tables;
}

}  // namespace

std::string ProgramTableSql(const std::string& table) {
  const auto it = ProgramTables().find(table);
  // A name outside the map raises instead of giving half a statement.
  if (it == ProgramTables().end()) throw std::invalid_argument("not a table of the program's own: " + table);
  return "CREATE TABLE IF NOT EXISTS " + table + it->second.definition;
}

void RemakeProgramTables(Tconnection& connection) {
  for (const auto& [table, made] : ProgramTables()) {
    // Only tables that are present are remade; a missing one is not created here.
    if (!connection.CheckTableIfExists(table)) continue;
    // The drop is needed because CREATE TABLE IF NOT EXISTS would keep an old shape. Existing rows
    // go with it, so doc_versions, which has no rows listed, comes back empty.
    connection.execute_script("DROP TABLE " + table);
    connection.execute_script(ProgramTableSql(table));
    if (made.rows) connection.execute_script("INSERT INTO " + table + " VALUES " + made.rows);
  }
}

}  // namespace quenda
