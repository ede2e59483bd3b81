// Search-tag references: the SQL texts of a lookup over one tag, and the report clauses.
#include "agent/common/hash.h"
#include "catalogue/data_builder_tables.h"

namespace quenda {
namespace {

std::string DotsToUnderscores(std::string text) {
  for (char& c : text)
    if (c == '.') c = '_';
  return text;
}

}  // namespace

using TSearchTagRef = TMarluxDataBuliderTable::TSearchTagRef;

TSearchTagRef::TSearchTagRef(TMarluxDataBuliderTable& Owner, const TSearchTag& Tag)
    : owner_(&Owner),
      name_(Owner.Parent().Name() + "." + Owner.Name() + ":" + Tag.Name),
      caption_(Tag.Caption),
      unique_id_(TextCrc32(name_)),
      is_def_(Tag.IsDef) {
  params_.SearchTable = Owner.DBViewName();
  if (Owner.HasKeyField()) params_.KeyField = Owner.KeyViewColumn() + " as ID";
  if (!Tag.WhereClause.empty()) params_.PrivateCondition = " " + Tag.WhereClause;
  if (Owner.HasMainStringField()) AddMainStringColumn();
}

// The name column is shown and searched, and is the lookup's "Name".
void TSearchTagRef::AddMainStringColumn() {
  const std::string& view = owner_->DBViewName();
  params_.MainSearchField = owner_->MainStringViewColumn() + " as Name";
  params_.FieldsArr.push_back(owner_->MainStringViewColumn(view) + " as Name");
  params_.FieldsCapArr.push_back(owner_->MainStringCaption());
  params_.FieldsForSearch.push_back(owner_->MainStringViewColumn(view));
}

int TSearchTagRef::GetDefNewID(int DefVal) { return owner_->DoTableGetDefNewID(DefVal); }

void TSearchTagRef::CheckIsAllowID(int ID) { owner_->DoCheckIsAllowID(ID); }

TSearchTagRef::TReportSQLClauses TSearchTagRef::GetReportSQLClauses(const std::string& JoinFieldName,
                                                                    const std::string& FieldAlias) {
  owner_->AssertKeyMasterField();
  owner_->AssertMainStringField();
  if (table_cast_name_.empty() || JoinFieldName != last_join_field_name_ || FieldAlias != field_alias_)
    table_cast_name_ = "t_" + owner_->Parent().NewGuid();
  last_join_field_name_ = JoinFieldName;
  field_alias_ = FieldAlias;

  TReportSQLClauses clauses;
  const std::string& cast = table_cast_name_;
  clauses.JoinClause = " left join " + owner_->DBViewName() + " " + cast + " on " + cast + "." +
                       owner_->KeyViewColumn() + " = " + JoinFieldName;
  clauses.FieldAsName = (FieldAlias.empty() ? "" : FieldAlias + "_") + owner_->Name() + "_" +
                        DotsToUnderscores(JoinFieldName);
  clauses.SelectClause = JoinFieldName + "," + owner_->MainStringViewColumn(cast) + " as " + clauses.FieldAsName;
  clauses.FieldsCapArr = owner_->MainStringCaption();
  return clauses;
}

}  // namespace quenda
