// The catalogue: its tables, their views and references, lookups and the list of live
// catalogues.
#include "catalogue/data_builder_tables.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>
#include <random>

#include "common/text_util.h"
#include "catalogue/catalogue_views_p.h"
#include "core/db/connection.h"

namespace quenda {
namespace detail_data_builder_tables {

std::mutex& LiveCataloguesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<TMarluxDataBuliderTables*>& LiveCatalogues() {
  static std::vector<TMarluxDataBuliderTables*> list;
  return list;
}

// Leaves `flag` set for the scope's life.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace detail_data_builder_tables

namespace dtables = detail_data_builder_tables;

TMarluxDataBuliderTables::TGuidGenerator RandomGuidGenerator() {
  auto engine = std::make_shared<std::mt19937>(
      static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
  return [engine] {
    static constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string text;
    for (int i = 0; i < 10; ++i) text += kChars[pick(*engine)];
    return text;
  };
}

TMarluxDataBuliderTables::TMarluxDataBuliderTables(Tconnection& AConnection, std::string TablesName,
                                                   std::string TablesCaption)
    : db_(&AConnection),
      name_(std::move(TablesName)),
      caption_(std::move(TablesCaption)),
      guid_generator_(RandomGuidGenerator()) {
  std::lock_guard lock(dtables::LiveCataloguesMutex());
  dtables::LiveCatalogues().push_back(this);
}

TMarluxDataBuliderTables::~TMarluxDataBuliderTables() {
  ResetTables();
  std::lock_guard lock(dtables::LiveCataloguesMutex());
  auto& list = dtables::LiveCatalogues();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<TMarluxDataBuliderTables*> TMarluxDataBuliderTables::DataBuliderTablesList() {
  std::lock_guard lock(dtables::LiveCataloguesMutex());
  return dtables::LiveCatalogues();
}

void TMarluxDataBuliderTables::SetGuidGenerator(TGuidGenerator Generator) {
  guid_generator_ = Generator ? std::move(Generator) : RandomGuidGenerator();
}

void TMarluxDataBuliderTables::SetLogger(TLogger Logger) { logger_ = std::move(Logger); }

void TMarluxDataBuliderTables::Log(const std::string& Message) const {
  if (logger_)
    logger_(Message);
  else
    std::clog << "catalogue " << name_ << ": " << Message << '\n';
}

// ---- building ------------------------------------------------------------------------------

void TMarluxDataBuliderTables::CreateTables(std::string& GUID) {
  if (GUID.empty()) {
    ResetTables();
    GUID = NewGuid();
  }
  if (tables_created_ && (guid_ != GUID || db_->database() != databsename_)) ResetTables();
  guid_ = GUID;
  databsename_ = db_->database();
  if (tables_created_) return;
  try {
    BuildTables();
  } catch (...) {
    // Half-made tables would be declared a second time by the next call.
    ResetTables();
    guid_ = GUID;
    throw;
  }
  tables_created_ = true;
}

void TMarluxDataBuliderTables::BuildTables() {
  dtables::FlagScope declaring(declaring_);
  DeclareTables();
  std::vector<std::string> views;
  for (auto& table : tables_) {
    std::vector<std::string> names = table->AssignViewNames();
    views.insert(views.end(), names.begin(), names.end());
  }
  if (!lease_) lease_ = std::make_unique<TCatalogueViewLease>(*this);
  lease_->Take(databsename_, views);
  CreateDBViews();
  CreateDBReferances();
}

void TMarluxDataBuliderTables::ReleaseViews() {
  if (lease_) lease_->Release();
}

void TMarluxDataBuliderTables::ResetTables() {
  ReleaseViews();
  guid_.clear();
  save_last_table_ = nullptr;
  search_tag_refs_.clear();
  tables_.clear();
  tables_created_ = false;
}

void TMarluxDataBuliderTables::ReCreateNewTables() {
  CreateDBViews();
  CreateDBReferances();
}

void TMarluxDataBuliderTables::CreateDBViews() {
  for (size_t i = 0; i < tables_.size(); ++i) tables_[i]->CreateDBView();
}

void TMarluxDataBuliderTables::CreateDBReferances() {
  for (auto& table : tables_) table->CreateDBReferance();
}

void TMarluxDataBuliderTables::DestroyDBViews() {
  for (auto& table : tables_) table->DestroyDBView();
}

TMarluxDataBuliderTable& TMarluxDataBuliderTables::NewTable(std::string Name, std::string Caption,
                                                            bool DefualtForSearch, int32_t StaticSearchTag) {
  tables_.push_back(std::make_unique<TMarluxDataBuliderTable>(this, std::move(Name), std::move(Caption),
                                                              DefualtForSearch, StaticSearchTag));
  return *tables_.back();
}

TMarluxDataBuliderTableTree& TMarluxDataBuliderTables::NewTableTree(TMarluxDataBuliderTable& RelatedTable,
                                                                    std::string FatherIDField,
                                                                    std::string NameFieldCaption) {
  auto tree = std::make_unique<TMarluxDataBuliderTableTree>(this, RelatedTable);
  tree->FatherIDField = std::move(FatherIDField);
  tree->NameFieldCaption = std::move(NameFieldCaption);
  TMarluxDataBuliderTableTree& made = *tree;
  tables_.push_back(std::move(tree));
  RelatedTable.related_table_tree_ = &made;
  return made;
}

TMarluxDataBuliderTableTree& TMarluxDataBuliderTables::NewTableTree(
    TMarluxDataBuliderTable& RelatedTable, std::string TableName, std::string MasterKeyField, std::string FatherIDField,
    std::string NameField, std::string MasterKeyFieldCaption, std::string NameFieldCaption) {
  TMarluxDataBuliderTableTree& tree = NewTableTree(RelatedTable, std::move(FatherIDField), std::move(NameFieldCaption));
  tree.TableName = std::move(TableName);
  tree.MasterKeyField = std::move(MasterKeyField);
  tree.NameField = std::move(NameField);
  tree.MasterKeyFieldCaption = std::move(MasterKeyFieldCaption);
  return tree;
}

TMarluxDataBuliderReport& TMarluxDataBuliderTables::NewReport(std::string Name, std::string Caption) {
  reports_.push_back(std::make_unique<TMarluxDataBuliderReport>(this, std::move(Name), std::move(Caption), false, 0));
  return *reports_.back();
}

void TMarluxDataBuliderTables::SelectMainCurrencyTable(TMarluxDataBuliderTable* ATable, std::string IDField,
                                                       std::string CodeField, std::string NameField,
                                                       std::string EqualField) {
  main_currency_table_ = {ATable, std::move(IDField), std::move(CodeField), std::move(NameField), std::move(EqualField)};
}

void TMarluxDataBuliderTables::SelectBulletinCurrencyTable(std::string ATable, std::string IDField,
                                                           std::string EqualField, std::string FromDateField,
                                                           std::string ToDateField) {
  bulletin_currency_table_ = {std::move(ATable), std::move(IDField), std::move(EqualField), std::move(FromDateField),
                              std::move(ToDateField)};
}

// ---- lookups -------------------------------------------------------------------------------

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByName(std::string_view TableName) const {
  if (TableName.empty()) return nullptr;
  if (save_last_table_ && SameText(save_last_table_->Name(), TableName)) return save_last_table_;
  for (const auto& table : tables_) {
    if (!SameText(table->Name(), TableName)) continue;
    save_last_table_ = table.get();
    return save_last_table_;
  }
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByID(int32_t UniqueID) const {
  for (const auto& table : tables_)
    if (table->UniqueID() == UniqueID) return table.get();
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByTag(int Tag) const {
  for (const auto& table : tables_)
    if (table->Tag() == Tag) return table.get();
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByPrimaryKeyName(std::string_view KeyName) const {
  for (const auto& table : tables_) {
    TMarluxDataBuliderTable::PSQLField key = table->KeyMasterField();
    if (key && SameText(key->ViewName(), KeyName)) return table.get();
  }
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByDefSearchTag(int32_t ASearchTag) const {
  for (const auto& table : tables_)
    if (table->DefSearchUniqueID() == ASearchTag) return table.get();
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetForeignTable(TMarluxDataBuliderSQL::TSQLField& Field) const {
  if (Field.RelativeSearchTagID != 0)
    if (TMarluxDataBuliderTable* table = GetTableByDefSearchTag(Field.RelativeSearchTagID)) return table;
  const std::string& keys = Field.RelativeKeys();
  return keys.empty() ? nullptr : GetTableByPrimaryKeyName(keys);
}

const std::vector<std::unique_ptr<TMarluxDataBuliderTables::TSearchTagRef>>&
TMarluxDataBuliderTables::SearchTagRefs() {
  if (!search_tag_refs_.empty() || declaring_) return search_tag_refs_;
  for (auto& table : tables_) {
    std::vector<std::string> used_columns;  // shared by all tags of one table
    for (const auto& tag : table->SearchTags()) {
      search_tag_refs_.push_back(std::make_unique<TSearchTagRef>(*table, *tag, used_columns));
      table->search_tag_refs_.push_back(search_tag_refs_.back().get());
    }
  }
  return search_tag_refs_;
}

TMarluxDataBuliderTables::TSearchTagRef* TMarluxDataBuliderTables::GetSearchTagRefByName(
    const std::string& SearchTagName) {
  for (const auto& ref : SearchTagRefs())
    if (ref->Name() == SearchTagName) return ref.get();
  return nullptr;
}

TMarluxDataBuliderTables::TSearchTagRef* TMarluxDataBuliderTables::GetSearchTagRefByUniqueID(int32_t UniqueID) {
  for (const auto& ref : SearchTagRefs())
    if (ref->UniqueID() == UniqueID) return ref.get();
  return nullptr;
}

}  // namespace quenda
