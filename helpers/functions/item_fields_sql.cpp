#include "helpers/functions/item_fields_sql.h"

#include "core/db/sql_lines.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

std::string SpecField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst) {
  if (!MultiSpecification) return "";
  std::string text = (CommaFirst ? "," : "") + CheckQualifiedSqlName(field);
  if (sql) sql->Add(text);
  return text;
}

}  // namespace

std::string MatColFieldsText(const Tu_session& session) {
  // Sections are a stock dimension only while they are not variable units.
  const TBC_Options& o = session.Options();
  return o.IsThereMatSeciotns && !o.MatSecAsVariableut ? ",mat_col1,mat_col2,mat_col3,mat_col4,mat_col5,mat_col6" : "";
}

void AddMatColFieldsToSql(const Tu_session& session, SqlLines& sql) {
  if (const std::string fields = MatColFieldsText(session); !fields.empty()) sql.Add(fields);
}

std::string AddMatColorField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst) {
  return SpecField(MultiSpecification, sql, field, CommaFirst);
}
std::string AddMatSizeField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst) {
  return SpecField(MultiSpecification, sql, field, CommaFirst);
}
std::string AddMatSourceField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst) {
  return SpecField(MultiSpecification, sql, field, CommaFirst);
}
std::string AddMatPercentField(bool MultiSpecification, SqlLines* sql, const std::string& field, bool CommaFirst) {
  return SpecField(MultiSpecification, sql, field, CommaFirst);
}

void AddMaterialSpecFieldsToSql(const Tu_session& session, SqlLines& sql, bool AliasesOnly, const std::string& Table) {
  const TBC_Options& o = session.Options();
  const std::string table = CheckSqlName(Table.empty() ? std::string("material") : Table);
  struct Kind {
    bool in_use;
    const char* column;
    const char* alias;
    const char* as;  // the percent column is aliased without "as"
  };
  const Kind kinds[] = {{o.ThereISColor, "Material_Color", "Mcolor", " as "},
                        {o.ThereISSize, "Material_Size", "Msize", " as "},
                        {o.ThereISSource, "Material_Source", "MSource", " as "},
                        {o.ThereISPercent, "Material_Percent", "MPercent", " "}};
  for (const Kind& k : kinds) {
    if (k.in_use) continue;
    sql.Add(AliasesOnly ? std::string("  , ") + k.alias : "  , " + table + "." + k.column + k.as + k.alias);
  }
}

}  // namespace quenda
