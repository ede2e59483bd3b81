#include "helpers/functions/mat_spec_sql.h"

#include "agent/common/sql_text.h"
#include "agent/common/text_util.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

std::string SectionExpr(const std::string& table, int k) {
  if (k == 1) return "SUBSTRING_INDEX(" + table + ".mat_col ,'~', 1)";
  return "SUBSTRING_INDEX(SUBSTRING_INDEX(" + table + ".mat_col  ,'~', " + std::to_string(k) + ") ,'~',-1)";
}

}  // namespace

void AddMatColConditionsToSql(SqlLines& sql, bool SectionsAreQuantities, const std::array<std::string, 6>& sections,
                              bool AddIFNull, bool IsFieldNAmeVal, const std::string& LineTable) {
  if (SectionsAreQuantities) return;
  for (int k = 1; k <= 6; ++k) {
    const std::string value(TrimView(sections[static_cast<size_t>(k - 1)]));
    if (value.empty()) continue;
    std::string w = SectionExpr(LineTable, k);
    if (AddIFNull) w = "ifnull(" + w + ",'')";
    const std::string v = IsFieldNAmeVal ? CheckSqlName(value) : SqlQuotedStr(value);
    sql.Add(k <= 2 ? "and  " + w + " = " + v + " " : "and " + w + " =" + v);
  }
}

void AddMatSpecGroupFieldsToSql(bool Enabled, SqlLines& sql, const std::string& ColorField, bool CommaFirst,
                                const std::string& PercentField, const std::string& SourceField,
                                const std::string& SizeField) {
  if (!Enabled) return;
  sql.Add((CommaFirst ? "," : "") + ColorField);
  sql.Add("," + SizeField);
  sql.Add("," + SourceField);
  sql.Add("," + PercentField);
}

void AddMatSpecIdConditionsToSql(bool Enabled, SqlLines& sql, int ColorId, const std::string& PercentField,
                                 const std::string& SourceField, const std::string& SizeField,
                                 const std::string& ColorField, int PercentId, int SourceId, int SizeId) {
  if (!Enabled) return;
  bool added = false;
  auto add = [&](const std::string& field, int id) {
    if (id == 0 && !added) return;
    sql.Add("and " + field + " = " + std::to_string(id));
    added = true;
  };
  add(ColorField, ColorId);
  add(SizeField, SizeId);
  add(SourceField, SourceId);
  add(PercentField, PercentId);
}

}  // namespace quenda
