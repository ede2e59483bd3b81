// The catalogue: its tables, their preparation and the list of search-tag references.
#include "catalogue/data_builder_tables.h"

#include <chrono>
#include <random>

#include "agent/common/text_util.h"
#include "core/db/connection.h"

namespace quenda {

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
      guid_generator_(RandomGuidGenerator()) {}

TMarluxDataBuliderTables::~TMarluxDataBuliderTables() = default;

void TMarluxDataBuliderTables::SetGuidGenerator(TGuidGenerator Generator) {
  guid_generator_ = Generator ? std::move(Generator) : RandomGuidGenerator();
}

void TMarluxDataBuliderTables::CreateTables(std::string& GUID) {
  if (GUID.empty()) {
    ResetTables();
    GUID = NewGuid();
  }
  if (tables_created_ && (guid_ != GUID || db_->database() != databsename_)) ResetTables();
  guid_ = GUID;
  databsename_ = db_->database();
  if (tables_created_) return;
  DeclareTables();
  CreateDBViews();
  tables_created_ = true;
}

void TMarluxDataBuliderTables::ResetTables() {
  guid_.clear();
  search_tag_refs_.clear();
  tables_.clear();
  tables_created_ = false;
}

void TMarluxDataBuliderTables::CreateDBViews() {
  for (auto& table : tables_) table->CreateDBView();
}

TMarluxDataBuliderTable& TMarluxDataBuliderTables::NewTable(std::string Name, std::string Caption,
                                                            bool DefualtForSearch, int32_t StaticSearchTag) {
  tables_.push_back(std::make_unique<TMarluxDataBuliderTable>(*this, std::move(Name), std::move(Caption),
                                                              DefualtForSearch, StaticSearchTag));
  return *tables_.back();
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByName(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& table : tables_)
    if (SameText(table->Name(), name)) return table.get();
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByTag(int Tag) const {
  for (const auto& table : tables_)
    if (table->Tag() == Tag) return table.get();
  return nullptr;
}

TMarluxDataBuliderTable* TMarluxDataBuliderTables::GetTableByDefSearchTag(int32_t ASearchTag) const {
  for (const auto& table : tables_)
    if (table->DefSearchUniqueID() == ASearchTag) return table.get();
  return nullptr;
}

const std::vector<std::unique_ptr<TMarluxDataBuliderTables::TSearchTagRef>>&
TMarluxDataBuliderTables::SearchTagRefs() {
  if (!search_tag_refs_.empty()) return search_tag_refs_;
  for (auto& table : tables_) {
    for (const auto& tag : table->SearchTags()) {
      search_tag_refs_.push_back(std::make_unique<TSearchTagRef>(*table, *tag));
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

TMarluxDataBuliderTables::TSearchTagRef* TMarluxDataBuliderTables::GetSearchTagRefByUniqueID(int32_t id) {
  for (const auto& ref : SearchTagRefs())
    if (ref->UniqueID() == id) return ref.get();
  return nullptr;
}

}  // namespace quenda
