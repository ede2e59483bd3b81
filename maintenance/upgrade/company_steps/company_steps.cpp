#include "maintenance/upgrade/company_steps/company_steps.h"

#include "agent/common/sql_text.h"
#include "core/db/connection.h"

namespace quenda::company_steps {

bool AddColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
               const std::string& definition) {
  return u.Connection().Add_Column(column, table, definition);
}

void ChangeColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition) {
  RenameColumn(u, table, column, column, definition);
}

void ModifyColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& definition) {
  u.Connection().alter_Column(column, table, "ALTER TABLE " + table + " MODIFY COLUMN " + column + " " + definition);
}

void RenameColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                  const std::string& new_name, const std::string& definition) {
  u.Connection().alter_Column(column, table,
                              "alter table " + table + " change column " + column + " " + new_name + " " + definition);
}

void DropColumn(TDC_Account_update& u, const std::string& table, const std::string& column) {
  u.Connection().Drop_Column(column, table);
}

bool HasNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key) {
  return !u.Connection().RunSelect("show index  from " + table + " where Key_name=" + SqlQuotedStr(key)).IsNull();
}

void AddNamedIndex(TDC_Account_update& u, const std::string& table, const std::string& key,
                   const std::string& columns, bool unique) {
  if (HasNamedIndex(u, table, key)) return;
  Run(u, "ALTER TABLE " + table + (unique ? " ADD UNIQUE INDEX " : " ADD INDEX ") + key + "(" + columns + ");");
}

bool Run(TDC_Account_update& u, const std::string& sql) { return u.Connection().RunCommand(sql); }

bool Run(TDC_Account_update& u, const std::vector<std::string>& lines) { return u.Connection().RunCommand(lines); }

}  // namespace quenda::company_steps
