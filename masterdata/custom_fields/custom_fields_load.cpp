#include <set>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_fields/search_tags_p.h"
#include "masterdata/custom_fields/value_forms_p.h"
#include "session/base/row_read.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

namespace {

std::shared_ptr<TQuery> OpenCached(Tconnection& c, const SqlLines& sql) {
  auto q = std::shared_ptr<TQuery>(c.CreateQuery());
  q->SQL() = sql;
  c.OpenCacheQuery(q);
  return q;
}

std::set<std::string> TableColumns(Tconnection& c, const std::string& table) {
  std::set<std::string> names;
  auto q = OpenCached(c, SqlLines{"SHOW COLUMNS FROM " + table});
  for (q->First(); !q->Eof(); q->Next()) names.insert(q->Fields(0).AsString());
  c.FreeCacheQuery(q);
  return names;
}

}  // namespace

TCustomField& TCustomFields::Add() {
  items_.push_back(std::make_unique<TCustomField>());
  return *items_.back();
}

void TCustomFields::ResetLoad() {
  Fields_.clear(), FieldsCaptions_.clear(), QueryJoins_.clear();
  items_.clear();
  HaveGroups_ = false;
  IsLoaded_ = true;
}

void TCustomFields::GetCustomFieldForCard(Tu_session& session, int CardId, TMarluxStringGrid* Grid, int DefColWidth,
                                          bool CheckTableIfExits, const std::string& SpecialFieldsIds,
                                          int AddAfterCol, const std::string& tblname,
                                          const std::string& TbAliasName, const std::string& ATbName,
                                          bool ACheckCards, bool AForReport) {
  ResetLoad();
  const std::string table = tblname.empty() ? "custom_fields" : tblname;
  if (!IsPlainName(table)) return;
  Tconnection& c = session.Connection();
  // Definitions change only through the program's own writes to their table: kept between
  // saves, so that a document save does not read them again.
  if (CheckTableIfExits) {
    TClientDataSet found;
    c.OpenKept("show tables like " + SqlQuotedStr(table) + " ", {table}, found);
    if (found.IsEmpty() || found.Fields(0).AsString().empty()) return;
  }
  SqlLines sql{"select ", "CustomFields_ID", ",CustomFields_FieldName ", CustomFieldCaptionItem(session),
               ",CustomFields_Type", ",CustomFields_ENumValues", ",CustomFields_DefVal", ",CustomFields_Reciure",
               ",CustomFields_Unique", ",CustomFields_GroupId", ",CustomFields_DisplayWidth", ",CustomFields_length",
               ",CustomFields_SearchTag", " from " + table,
               " where CustomFields_CardID=" + std::to_string(CustomFieldDefinitionCard(CardId)),
               " and  CustomFields_Type!=" + std::to_string(4)};
  if (SpecialFieldsIds != "-") {
    const std::string ids = IntegerList(SpecialFieldsIds);
    sql.Add("and CustomFields_ID in (" + (ids.empty() ? "-1" : ids) + ")");
  }
  if (AForReport) sql.Add("and CustomFields_ShowInRep='Y'");
  sql.Add(FOrderType == 0 ? " order by CustomFields_GroupId,CustomFields_Index" : " order by CustomFields_ID");
  auto q = std::make_unique<TClientDataSet>();
  c.OpenKept(sql.Text(), {table}, *q);
  if (!q->IsEmpty()) {
    Tbname_ = ATbName.empty() ? GetCustomFieldCardTableName(session, CardId) : ATbName;
    KeyField_ = GetCustomFieldCardKeyField(CardId);
    CustomFields_CardID_ = CardId;
    if (IsPlainName(Tbname_)) {
      const std::set<std::string> columns = TableColumns(c, Tbname_);
      const std::string alias = TbAliasName.empty() ? Tbname_ : TbAliasName;
      for (q->First(); !q->Eof(); q->Next()) {
        const std::string column = RowText(*q, "CustomFields_FieldName");
        if (columns.count(column) != 0 && IsPlainName(column)) AcceptRow(session, *q, alias, ACheckCards);
      }
    }
  }
  if (Grid) CustomFieldToSGrid(Grid, DefColWidth, AddAfterCol, false);
}

void TCustomFields::AcceptRow(Tu_session& session, const TDataSet& row, const std::string& alias, bool ACheckCards) {
  const int type = RowInt(row, "CustomFields_Type");
  const int tag = RowInt(row, "CustomFields_SearchTag");
  const bool known = type == 8 && SearchTagKnown(session, tag);
  if (ACheckCards && type == 8 && !known) return;
  TCustomField& f = Add();
  f.FieldId = RowInt(row, "CustomFields_ID");
  f.FieldNAme = RowText(row, "CustomFields_FieldName");
  f.GroupId = RowInt(row, "CustomFields_GroupId");
  f.CustomFields_DisplayWidth = RowInt(row, "CustomFields_DisplayWidth");
  f.CustomFields_length = RowInt(row, "CustomFields_length");
  f.CustomFields_SearchTag = tag;
  f.FieldType = type;
  f.FieldCap = RowText(row, "CustomFields_Name");
  f.ENumValues = RowText(row, "CustomFields_ENumValues");
  f.DefVal = RowText(row, "CustomFields_DefVal");
  f.IsRequired = RowText(row, "CustomFields_Reciure") == "Y";
  f.IsUniqe = RowText(row, "CustomFields_Unique") == "Y";
  const std::string column = Tbname_ + "." + f.FieldNAme;
  f.QueryField = column + " as " + alias + f.FieldNAme;
  f.QueryFieldCaption = SqlFieldAlias(f.QueryField);
  f.QueryFieldName = SqlFieldExpression(f.QueryField);
  Fields_ = AddCommaItem(Fields_, column);
  FieldsCaptions_ = AddCommaItem(FieldsCaptions_, f.QueryFieldCaption);
  if (f.GroupId > 0) HaveGroups_ = true;
  if (!known) return;
  if (auto clauses = SearchTagReportClauses(session, tag, column, alias)) {
    f.QueryCardField = clauses->SelectClause;
    f.QueryCardFieldCaption = SqlFieldAlias(f.QueryCardField);
    f.QueryCardFieldName = SqlFieldExpression(f.QueryCardField);
    AddMsgLine(clauses->JoinClause, QueryJoins_);
  }
}

int TCustomFields::GetFieldIndex(const std::string& AFieldName) const {
  if (AFieldName.empty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i].FieldNAme == AFieldName) return i;
  return -1;
}

int TCustomFields::GetFieldIndexById(int AFieldId) const {
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i].FieldId == AFieldId) return i;
  return -1;
}

int TCustomFields::GetGroupFIeldsCount(int AGroupId) const {
  int n = 0;
  for (const auto& f : items_) n += f->GroupId == AGroupId ? 1 : 0;
  return n;
}

int TCustomFields::GetSearchCardIndxByTbName(Tu_session& session, const std::string& ATbName) const {
  if (ATbName.empty()) return -1;
  const int search = TableDefaultSearch(session, ATbName);
  if (search == 0) return -1;
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i].CustomFields_SearchTag == search) return i;
  return -1;
}

std::string TCustomFields::GetFields(bool AddIsNull, const std::string& APrefix) const {
  std::string out;
  for (const auto& f : items_) {
    const std::string entry = APrefix + f->FieldNAme;
    out = AddCommaItem(out, AddIsNull ? "ifnull(" + entry + ",'')" : entry);
  }
  return out;
}

}  // namespace quenda
