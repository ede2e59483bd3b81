#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "masterdata/custom_fields/custom_fields.h"

namespace quenda {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string JoinIds(const IntArray& ids) {
  std::string out;
  for (int64_t id : ids) out = AddCommaItem(out, std::to_string(id));
  return out;
}

}  // namespace

std::string TCustomFields::EmptySqlValue(int Index) const {
  switch ((*this)[Index].FieldType) {
    case 2: return SqlDateStr(TDateTime());
    case 3: return SqlTimeStr(TDateTime());
    case 1:
    case 5:
    case 6: return SqlQuotedStr("");
    default: return "0";
  }
}

std::string TCustomFields::GetQueryFields(bool AaddCardsFields, bool ACastStringFields,
                                          const std::string& AFieldPrefix, bool AddIsNull, bool AddEmptyFields,
                                          Tu_session&) const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    const TCustomField& f = (*this)[i];
    std::string expr = AddIsNull ? f.GetIsNullVal(f.QueryFieldName)
                                 : AddEmptyFields ? EmptySqlValue(i) : f.QueryFieldName;
    const std::string as = AFieldPrefix + f.QueryFieldCaption;
    if (ACastStringFields && IsCustomFieldTextType(f.FieldType) && f.CustomFields_length > 512)
      out = AddCommaItem(out, "left(" + expr + " ,512) as " + as);
    else
      out = AddCommaItem(out, expr + " as " + as);
    if (AaddCardsFields && f.IsCardField()) out = AddCommaItem(out, f.QueryCardField);
  }
  return out;
}

void TCustomFields::AddFieldsToQuery(SqlLines& Sql, bool AaddCardsFields, const std::string& ATbName,
                                     bool ACastStringFields, const std::string& AFieldPrefix, bool AddComma,
                                     bool AddIsNull, bool AddEmptyFields, Tu_session& session) const {
  std::string items = GetQueryFields(AaddCardsFields, ACastStringFields, AFieldPrefix, AddIsNull, AddEmptyFields, session);
  if (!ATbName.empty() && ATbName != Tbname_) items = ReplaceAll(items, Tbname_ + ".", ATbName + ".");
  if (!items.empty()) Sql.Add((AddComma ? "," : "") + items);
}

std::string TCustomFields::GetQueryFieldsCaptions(bool AaddCardsFields) const {
  std::string out;
  for (const auto& f : items_) {
    out = AddCommaItem(out, f->QueryFieldCaption);
    if (AaddCardsFields && f->IsCardField()) out = AddCommaItem(out, f->QueryCardFieldCaption);
  }
  return out;
}

void TCustomFields::AddFieldsCaptionsToQuery(SqlLines& Sql, bool AaddCardsFields) const {
  const std::string captions = GetQueryFieldsCaptions(AaddCardsFields);
  if (!captions.empty()) Sql.Add("," + captions);
}

void TCustomFields::AddFieldsNamesToQuery(SqlLines& Sql, bool AddIfNull) const {
  if (!HasCustomFields()) return;
  std::string names;
  for (const auto& f : items_)
    names = AddCommaItem(names, AddIfNull ? "ifnull(" + f->QueryFieldName + ",'')" : f->QueryFieldName);
  Sql.Add("," + names);
}

void TCustomFields::AddJoinToQuery(SqlLines& Sql, const std::string& ATbName) const {
  if (QueryJoins_.empty()) return;
  Sql.Add(!ATbName.empty() && ATbName != Tbname_ ? ReplaceAll(QueryJoins_, Tbname_ + ".", ATbName + ".")
                                                 : QueryJoins_);
}

void TCustomFields::AddCustomFieldsToQuery(Tu_session& session, SqlLines& Sql, std::string& AJoin,
                                           std::string& ACaptins, int CardINdex, const std::string& TbAliasName,
                                           const std::string& ATbName, bool ACastStringFields, bool AddEmptyFields) {
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, CardINdex, nullptr, -1, false, "-", -1, "custom_fields", TbAliasName, ATbName,
                               true, true);
  if (!fields.HasCustomFields()) return;
  fields.AddFieldsToQuery(Sql, true, "", ACastStringFields, "", true, false, AddEmptyFields, session);
  AJoin = fields.QueryJoins();
  ACaptins = fields.GetQueryFieldsCaptions(true);
}

void TCustomFields::AddGroupedCustomFieldsToQuery(Tu_session& session, const IntArray& AGroupArr,
                                                  std::string& aFields, std::string& aIdFields, std::string& AJoin,
                                                  std::string& ACaptins, int CardINdex,
                                                  const std::string& TbAliasName, const std::string& ATbName,
                                                  bool ACastStringFields) {
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, CardINdex, nullptr, -1, false, JoinIds(AGroupArr), -1, "custom_fields",
                               TbAliasName, ATbName, true, true);
  if (!fields.HasCustomFields()) return;
  SqlLines sql;
  fields.AddFieldsToQuery(sql, true, "", ACastStringFields, "", false, true, false, session);
  aFields = sql.Text() + "\n";
  AJoin = fields.QueryJoins();
  ACaptins = fields.GetQueryFieldsCaptions(true);
  aIdFields = fields.GetQueryFieldsCaptions(false);
}

void TCustomFields::AddCustomFieldsValues(Tu_session& session, SqlLines& Sql, int CardINdex,
                                          const TCustomFieldsVal* ValArr, bool AUserQuesyName) {
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, CardINdex, nullptr, -1, false, "-", -1, "custom_fields", "", "", true, false);
  if (!fields.HasCustomFields()) return;
  TCustomFieldsVal values(&fields);
  if (ValArr != nullptr) values.Assign(*ValArr);
  values.SetLength(fields.Count());
  Sql.Add(fields.GetColsSaveSqlString(session, &values, true, true, false, ",", AUserQuesyName));
}

void TCustomFields::AddCustomFieldsToGroup(Tu_session& session, std::vector<std::pair<std::string, int>>& List,
                                           int CardINdex, std::string ACaption) {
  TCustomFields fields(0);
  fields.GetCustomFieldForCard(session, CardINdex, nullptr, -1, false, "-", -1, "custom_fields", "", "", true, true);
  if (!ACaption.empty()) ACaption += " - ";
  for (int i = 0; i < fields.Count() && CustomFieldGroupIdBase(CardINdex) + i <= CustomFieldGroupIdLimit(CardINdex);
       ++i)
    List.emplace_back(ACaption + fields[i].FieldCap, CustomFieldGroupIdBase(CardINdex) + i);
}

}  // namespace quenda
