// A catalogue table: its columns, search tags and id events.
#include "agent/common/hash.h"
#include "catalogue/data_builder_tables.h"

namespace quenda {
namespace {

std::string Qualified(const std::string& qualifier, const std::string& column) {
  return qualifier.empty() ? column : qualifier + "." + column;
}

// The missing item's message with the table name in place of the first "%s".
[[noreturn]] void RaiseMissing(const char* what, const std::string& table) {
  throw EMarluxDataBuilder(std::string("There is no ") + what + " in table \"" + table + "\"");
}

}  // namespace

TMarluxDataBuliderTable::TMarluxDataBuliderTable(TMarluxDataBuliderTables& Parent, std::string Name,
                                                 std::string Caption, bool DefualtForSearch,
                                                 int32_t StaticSearchTag)
    : parent_(&Parent),
      name_(std::move(Name)),
      caption_(std::move(Caption)),
      defualt_for_search_(DefualtForSearch),
      static_search_tag_(StaticSearchTag) {}

TMarluxDataBuliderTable::~TMarluxDataBuliderTable() = default;

int32_t TMarluxDataBuliderTable::UniqueID() const {
  if (!unique_id_known_) {
    unique_id_ = TextCrc32(name_);
    unique_id_known_ = true;
  }
  return unique_id_;
}

void TMarluxDataBuliderTable::SetKeyField(std::string Column, std::string Caption) {
  key_column_ = std::move(Column);
  key_caption_ = std::move(Caption);
}

void TMarluxDataBuliderTable::SetMainStringField(std::string Column, std::string LatinColumn, std::string Caption) {
  main_column_ = std::move(Column);
  main_latin_column_ = std::move(LatinColumn);
  main_caption_ = std::move(Caption);
}

void TMarluxDataBuliderTable::SetTreeField(std::string FatherColumn, std::string Caption) {
  tree_column_ = std::move(FatherColumn);
  tree_caption_ = std::move(Caption);
}

std::string TMarluxDataBuliderTable::MainStringViewColumn(const std::string& Qualifier) const {
  const std::string arabic = Qualified(Qualifier, main_column_);
  if (main_latin_column_.empty()) return arabic;
  return parent_->NameColumnSql(arabic, Qualified(Qualifier, main_latin_column_));
}

void TMarluxDataBuliderTable::AssertKeyMasterField() const {
  if (!HasKeyField()) RaiseMissing("Key field", name_);
}

void TMarluxDataBuliderTable::AssertMainStringField() const {
  if (!HasMainStringField()) RaiseMissing("master string field", name_);
}

TMarluxDataBuliderTable::TSearchTag& TMarluxDataBuliderTable::AddSearchTag(std::string Name, std::string Caption,
                                                                           std::string WhereClause) {
  search_tags_.push_back(std::make_unique<TSearchTag>(std::move(Name), std::move(Caption), std::move(WhereClause)));
  return *search_tags_.back();
}

TMarluxDataBuliderTable::TSearchTagRef* TMarluxDataBuliderTable::DefSearchTagRef() const {
  for (TSearchTagRef* ref : search_tag_refs_)
    if (ref->IsDef()) return ref;
  return nullptr;
}

int32_t TMarluxDataBuliderTable::DefSearchUniqueID() const {
  if (!defualt_for_search_) return 0;
  if (static_search_tag_ != 0) return static_search_tag_;
  return TextCrc32(parent_->Name() + "." + name_ + ":Defualt");
}

int TMarluxDataBuliderTable::DoTableGetDefNewID(int DefVal) {
  if (!on_get_def_new_id_) return parent_->DoTableGetDefNewID(*this);
  int value = DefVal;
  on_get_def_new_id_(*this, value);
  return value;
}

bool TMarluxDataBuliderTable::DoCheckIsAllowID(int ID) {
  if (!on_check_is_allow_id_) return parent_->DoCheckIsAllowID(*this, ID);
  bool result = false;
  on_check_is_allow_id_(*this, ID, result);
  return result;
}

void TMarluxDataBuliderTable::CreateDBView() {
  if (is_prepared_) return;
  // No views yet: lookups read the table itself.
  view_name_ = name_;
  if (defualt_for_search_) {
    TSearchTag& tag = AddSearchTag("Defualt", caption_, "");
    tag.IsDef = true;
    tag.StaticSearchTag = static_search_tag_;
  }
  is_prepared_ = true;
}

}  // namespace quenda
