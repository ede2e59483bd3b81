#include "helpers/functions/mat_spec_sql.h"

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

std::string SectionExpr(const std::string& table, int k) {
  if (k == 1) return "SUBSTRING_INDEX(" + table + ".mat_col ,'~', 1)";
  return "SUBSTRING_INDEX(SUBSTRING_INDEX(" + table + ".mat_col  ,'~', " + std::to_string(k) + ") ,'~',-1)";
}

struct SpecKind {
  const char* alias;   // of the joined specification row
  const char* column;  // result column of the name; the id column adds "id"
};
constexpr SpecKind kSpecKinds[] = {
    {"matcolor", "Mcolor"}, {"matsize", "Msize"}, {"matSource", "MSource"}, {"matPercent", "MPercent"}};

bool KindWanted(int kind, int wanted) { return wanted == -1 || wanted == kind; }

}  // namespace

void AddMatSpecJoinsToSql(bool Enabled, SqlLines& sql, const std::string& ColorField, const std::string& SizeField,
                          const std::string& SourceField, const std::string& PercentField, int Kind) {
  if (!Enabled) return;
  const std::string* fields[] = {&ColorField, &SizeField, &SourceField, &PercentField};
  for (int k = 0; k < 4; ++k) {
    if (!KindWanted(k, Kind)) continue;
    const std::string alias = kSpecKinds[k].alias;
    sql.Add(" Left  Join mat_specdef " + alias + " On (" + *fields[k] + "  = " + alias + ".msd_id ) ");
  }
}

void AddMatSpecSelectFieldsToSql(bool Enabled, int LanguageId, SqlLines& sql, int Kind) {
  const std::string name = LanguageId == 0 ? ".msd_name" : ".msd_ename";
  for (int k = 0; k < 4; ++k) {
    if (!KindWanted(k, Kind)) continue;
    const std::string alias = kSpecKinds[k].alias, column = kSpecKinds[k].column;
    if (Enabled)
      sql.Add(",ifnull(" + alias + name + ",'') as " + column + ",ifnull(" + alias + ".msd_id,0) as " + column + "id");
    else
      sql.Add(",'' as " + column + ",0 as " + column + "id");
  }
}

void AddMatColConditionsToSql(SqlLines& sql, bool SectionsAreQuantities, const std::array<std::string, 6>& sections,
                              bool AddIFNull, bool IsFieldNAmeVal, const std::string& LineTable) {
  if (SectionsAreQuantities) return;
  for (int k = 1; k <= 6; ++k) {
    const std::string value(TrimView(sections[static_cast<size_t>(k - 1)]));
    if (value.empty()) continue;
    std::string w = SectionExpr(LineTable, k);
    if (AddIFNull) w = "ifnull(" + w + ",'')";
    const std::string v = IsFieldNAmeVal ? CheckQualifiedSqlName(value) : SqlQuotedStr(value);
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
