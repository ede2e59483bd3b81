// Search-tag references: the SQL texts of a lookup over one tag, and the report clauses.
#include <algorithm>

#include "common/hash.h"
#include "catalogue/data_builder_tables.h"

namespace quenda {
namespace detail_search_tag_ref {

std::string DotsToUnderscores(std::string text) {
  std::replace(text.begin(), text.end(), '.', '_');
  return text;
}

}  // namespace detail_search_tag_ref

using TSearchTagRef = TMarluxDataBuliderTable::TSearchTagRef;

TSearchTagRef::TSearchTagRef(TMarluxDataBuliderTable& Owner, TSearchTag& Tag, std::vector<std::string>& used_columns)
    : owner_(&Owner),
      name_((Owner.Parent() ? Owner.Parent()->Name() : std::string()) + "." + Owner.Name() + ":" + Tag.Name),
      caption_(Tag.Caption()),
      unique_id_(TextCrc32(name_)),
      is_def_(Tag.IsDef) {
  const std::string& view = Owner.DBViewName();
  params_.SearchTable = view;
  // Qualified: a joined view may have a column of the same name.
  if (PSQLField key = Owner.KeyMasterField()) params_.KeyField = view + "." + key->ViewName() + " as ID";
  if (!Tag.WhereClause.empty()) params_.PrivateCondition = " " + Tag.WhereClause;
  for (int i = 0; i < Owner.DataFieldsCount(); ++i) {
    TSQLField& field = *Owner.GetDataField(i);
    if (!field.FieldOptions.Has(TMarluxDataBuliderSQL::foDefOnSearch)) continue;
    if (field.FieldType == TMarluxDataBuliderSQL::ftKeyForeign)
      AddJoinedField(field);
    else
      AddSearchedField(field, used_columns);
  }
}

// A foreign key searches the related table's name through a join.
void TSearchTagRef::AddJoinedField(TSQLField& field) {
  TMarluxDataBuliderTables* tables = owner_->Parent();
  if (!tables) return;
  TMarluxDataBuliderTable* target = tables->GetForeignTable(field);
  // A target without key or name column gives no join to write and no name to search.
  if (!target || !target->KeyMasterField() || !target->MainStringField()) return;
  const std::string alias = "J" + std::to_string(++joins_);
  const std::string name = alias + "." + target->MainStringField()->ViewName();
  params_.SearchTable += (field.FieldOptions.Has(TMarluxDataBuliderSQL::foSearchByInnerJoin) ? " Inner join "
                                                                                               : " left join ") +
                         target->DBViewName() + " " + alias + " on " + alias + "." +
                         target->KeyMasterField()->ViewName() + " = " + owner_->DBViewName() + "." + field.ViewName();
  if (!field.FieldOptions.Has(TMarluxDataBuliderSQL::foDefOnSearchHidden)) {
    params_.FieldsArr.push_back(name + " as " + target->Name() + "_" + target->MainStringField()->ViewName());
    params_.FieldsCapArr.push_back(field.Caption);
  }
  params_.FieldsForSearch.push_back(name);
}

void TSearchTagRef::AddSearchedField(TSQLField& field, std::vector<std::string>& used_columns) {
  const std::string& view = owner_->DBViewName();
  const std::string column = view + "." + field.ViewName();
  std::string shown = field.ViewName();
  if (field.FieldType == TMarluxDataBuliderSQL::ftStringMainField) {
    shown = "Name";
    params_.MainSearchField = column + " as Name";
  } else if (std::find(used_columns.begin(), used_columns.end(), shown) != used_columns.end()) {
    shown = owner_->Name() + "_" + shown;
  } else {
    used_columns.push_back(shown);
  }
  if (!field.FieldOptions.Has(TMarluxDataBuliderSQL::foDefOnSearchHidden)) {
    params_.FieldsArr.push_back(column + " as " + shown);
    params_.FieldsCapArr.push_back(field.Caption);
  }
  params_.FieldsForSearch.push_back(column);
}

const std::vector<std::unique_ptr<TMarluxDataBuliderTable::TTableAction>>& TSearchTagRef::Actions() const {
  return owner_->TableActions().Items();
}

bool TSearchTagRef::DoAction(const std::string& ActionName, int Value, const std::string& ValueStr,
                             void* ReleatedObject) {
  return owner_->DoAction(ActionName, Value, ValueStr, ReleatedObject);
}

int TSearchTagRef::GetDefNewID(int DefVal) { return owner_->DoTableGetDefNewID(DefVal); }

bool TSearchTagRef::CheckIsAllowID(int ID) { return owner_->DoCheckIsAllowID(ID); }

std::string TSearchTagRef::GetGUIDByID(int ID) { return owner_->GetGUIDByID(ID); }

int TSearchTagRef::GetIDByGUID(const std::string& GUID) { return owner_->GetIDByGUID(GUID); }

TSearchTagRef::TReportSQLClauses TSearchTagRef::GetReportSQLClauses(const std::string& JoinFieldName,
                                                                    const std::string& FieldAlias) {
  owner_->AssertKeyMasterField();
  owner_->AssertMainStringField();
  if (table_cast_name_.empty() || JoinFieldName != last_join_field_name_ || FieldAlias != field_alias_)
    table_cast_name_ = "t_" + (owner_->Parent() ? owner_->Parent()->NewGuid() : RandomGuidGenerator()());
  last_join_field_name_ = JoinFieldName;
  field_alias_ = FieldAlias;

  TReportSQLClauses clauses;
  const std::string& cast = table_cast_name_;
  clauses.JoinClause = " left join " + owner_->DBViewName() + " " + cast + " on " + cast + "." +
                       owner_->KeyMasterField()->ViewName() + " = " + JoinFieldName;
  clauses.FieldAsName = (FieldAlias.empty() ? "" : FieldAlias + "_") + owner_->Name() + "_" +
                        detail_search_tag_ref::DotsToUnderscores(JoinFieldName);
  clauses.SelectClause =
      JoinFieldName + "," + cast + "." + owner_->MainStringField()->ViewName() + " as " + clauses.FieldAsName;
  clauses.FieldsCapArr = owner_->MainStringField()->Caption;
  return clauses;
}

}  // namespace quenda
