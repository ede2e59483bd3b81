// A catalogue table: its fields, group fields, views, records by GUID and its grid reference.
#include "common/hash.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "catalogue/builder_util_p.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"

namespace quenda {
namespace detail_data_builder_table {

// The missing item's message with the table name in place of the first "%s".
[[noreturn]] void RaiseMissing(const char* what, const std::string& table) {
  throw EMarluxDataBuilder(std::string("There is no ") + what + " in table \"" + table + "\"");
}

constexpr const char* kGroupsIDs = "_GroupsIDs";
constexpr const char* kAllGroups = "_AllGroups";
constexpr const char* kDirectGroupID = "_DirectGroupID";

}  // namespace detail_data_builder_table

namespace dtable = detail_data_builder_table;

TMarluxDataBuliderTable::TMarluxDataBuliderTable(TMarluxDataBuliderTables* Parent, std::string Name,
                                                 std::string Caption, bool DefualtForSearch,
                                                 int32_t StaticSearchTag)
    : parent_(Parent),
      name_(std::move(Name)),
      caption_(std::move(Caption)),
      sql_(std::make_unique<TMarluxDataBuliderSQL>()),
      defualt_for_search_(DefualtForSearch),
      static_search_tag_(StaticSearchTag) {
  sql_->SetOwnerTable(this);
  procedures_.Table = this;
  triggers_.Table = this;
}

TMarluxDataBuliderTable::~TMarluxDataBuliderTable() {
  if (grid_ref_name_.empty()) return;
  // The registry outlives catalogues: it must not keep pointers to this table or its actions.
  std::vector<const TMarluxDataBuliderObject*> actions;
  for (const auto& action : table_actions_.Items()) actions.push_back(action.get());
  TMG_DynamicData::Global().RemoveUser(grid_ref_name_, this, actions);
}

int32_t TMarluxDataBuliderTable::UniqueID() const {
  if (!unique_id_known_) {
    unique_id_ = TextCrc32(name_);
    unique_id_known_ = true;
  }
  return unique_id_;
}

Tconnection& TMarluxDataBuliderTable::DB() const {
  if (!parent_) throw EMarluxDataBuilder("Table \"" + name_ + "\" belongs to no tables list");
  return parent_->DB();
}

// ---- fields --------------------------------------------------------------------------------

TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::FirstFieldOfType(
    TMarluxDataBuliderSQL::TFieldType type) const {
  for (const auto& line : sql_->Lines())
    if (line->PartType == TMarluxDataBuliderSQL::ptSelectPart && line->Field.FieldType == type) return &line->Field;
  return nullptr;
}

std::string TMarluxDataBuliderTable::KeyColumn() const {
  AssertKeyMasterField();
  return KeyMasterField()->ViewName();
}

TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::GetFieldByName(const std::string& AName) {
  for (const auto& line : sql_->Lines())
    if (line->PartType == TMarluxDataBuliderSQL::ptSelectPart && line->Field.IsSameFieldName(AName))
      return &line->Field;
  if (SameText(AName, dtable::kAllGroups)) return AllGroupsNameField();
  if (SameText(AName, dtable::kGroupsIDs)) return AllGroupsIDsField();
  if (AName.compare(0, 2, "v_") != 0) return GetFieldByName("v_" + AName);
  return nullptr;
}

bool TMarluxDataBuliderTable::IsFieldExistsInSelectPart(const std::string& FieldName) const {
  for (const auto& line : sql_->Lines())
    if (line->PartType == TMarluxDataBuliderSQL::ptSelectPart && line->Field.IsSameFieldName(FieldName)) return true;
  return FieldName == dtable::kAllGroups || FieldName == dtable::kGroupsIDs;
}

TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::GetFieldByForginName(const std::string& AName) const {
  for (const auto& line : sql_->Lines()) {
    TSQLField& f = line->Field;
    if (line->PartType == TMarluxDataBuliderSQL::ptSelectPart && f.FieldType == TMarluxDataBuliderSQL::ftKeyForeign &&
        SameText(f.RelativeKeys(), AName))
      return &f;
  }
  return nullptr;
}

TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::GroupField(std::unique_ptr<TSQLField>& slot,
                                                                       const char* name,
                                                                       TMarluxDataBuliderSQL::TFieldType type,
                                                                       bool captioned) {
  if (!slot && HaveTreeTable()) {
    slot = std::make_unique<TSQLField>();
    slot->Name = name;
    slot->OriginName = name;
    slot->FieldType = type;
    slot->OwnerTable = this;
    if (captioned) slot->Caption = TermText(10006) + " " + caption_;
  }
  return slot.get();
}

TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::AllGroupsNameField() {
  return GroupField(all_groups_name_, dtable::kAllGroups, TMarluxDataBuliderSQL::ftAllGroupsNames, true);
}
TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::AllGroupsIDsField() {
  return GroupField(all_groups_ids_, dtable::kGroupsIDs, TMarluxDataBuliderSQL::ftAllGroupsIDs, true);
}
TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::AllGroupsOrderIDsField() {
  return GroupField(all_groups_order_ids_, "_OrderGroupsIDs", TMarluxDataBuliderSQL::ftAllGroupsIDs, true);
}
TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::UnDirectGroupNameField() {
  return GroupField(undirect_group_name_, "_UnDirectGroup", TMarluxDataBuliderSQL::ftAllGroupsIDs, false);
}
TMarluxDataBuliderTable::PSQLField TMarluxDataBuliderTable::UnDirectGroupIDField() {
  return GroupField(undirect_group_id_, "_UnDirectGroupID", TMarluxDataBuliderSQL::ftAllGroupsIDs, false);
}

bool TMarluxDataBuliderTable::HaveTreeTable() const { return related_table_tree_ && ForginKeyTreeField(); }

void TMarluxDataBuliderTable::AssertKeyMasterField() const {
  if (!KeyMasterField()) dtable::RaiseMissing("Key field", name_);
}

void TMarluxDataBuliderTable::AssertMainStringField() const {
  if (!MainStringField()) dtable::RaiseMissing("master string field", name_);
}

void TMarluxDataBuliderTable::AssertGUIDField() const {
  if (!GUIDField()) dtable::RaiseMissing("GUID field", name_);
}

void TMarluxDataBuliderTable::AssertRelatedTableTree(const std::string& AFieldName) const {
  if (!related_table_tree_)
    throw EMarluxDataBuilder("There is no Tree table related to table \"" + name_ + "\", Field name \"" + AFieldName +
                             "\"");
}

void TMarluxDataBuliderTable::AssertForginTable(const TMarluxDataBuliderTable* ATable,
                                                const std::string& JoinFieldName) const {
  if (!ATable)
    throw EMarluxDataBuilder("There is no forgin table related to \"" + name_ + "\", Field name \"" + JoinFieldName +
                             "\"");
}

void TMarluxDataBuliderTable::DeclareTreeCompanion(const TSQLField& TreeField) {
  AssertKeyMasterField();
  AssertMainStringField();
  if (parent_) parent_->NewTableTree(*this, TreeField.ViewName(), TreeField.Caption);
}

// ---- records -------------------------------------------------------------------------------

std::string TMarluxDataBuliderTable::GetGUIDByID(int ID) {
  if (ID == 0) return "";
  AssertKeyMasterField();
  AssertGUIDField();
  return DB()
      .RunSelect("Select " + GUIDField()->ViewName() + " from " + view_name_ + " where " + KeyColumn() + "=" +
                 std::to_string(ID))
      .ToString();
}

int TMarluxDataBuliderTable::GetIDByGUID(const std::string& GUID) {
  if (GUID.empty()) return 0;
  AssertKeyMasterField();
  AssertGUIDField();
  return static_cast<int>(DB()
                              .RunSelect("Select " + KeyColumn() + " from " + view_name_ + " where " +
                                             GUIDField()->ViewName() + "=" + SqlQuotedStr(GUID),
                                         Variant(0))
                              .ToInt64());
}

void TMarluxDataBuliderTable::FillSimpleSQL(SqlLines* SQLLines) {
  if (!SQLLines) throw EMarluxDataBuilder("SQLStrings parameter is \"null\"");
  SQLLines->Clear();
}

// ---- search tags ---------------------------------------------------------------------------

TMarluxDataBuliderTable::TSearchTag& TMarluxDataBuliderTable::AddSearchTag(std::string Name, std::string Caption,
                                                                           std::string WhereClause) {
  search_tags_.push_back(std::make_unique<TSearchTag>(std::move(Name), std::move(Caption), std::move(WhereClause)));
  return *search_tags_.back();
}

void TMarluxDataBuliderTable::TSearchTag::AddAddionalSearchField(const std::string& SelectClause,
                                                                 const std::string& Caption) {
  if (SelectClause.empty() || Caption.empty()) throw EMarluxDataBuilder("Field Name is \"empty\"");
  AddionalFields.push_back(SelectClause);
  AddionalFieldsCaptions.push_back(Caption);
}

void TMarluxDataBuliderTable::TSearchTag::AddAddionalSearchFields(const StrArray& SelectClauseArr,
                                                                  const StrArray& CaptionArr) {
  for (size_t i = 0; i < SelectClauseArr.size(); ++i)
    AddAddionalSearchField(SelectClauseArr[i], i < CaptionArr.size() ? CaptionArr[i] : std::string());
}

TMarluxDataBuliderTable::TSearchTagRef* TMarluxDataBuliderTable::DefSearchTagRef() const {
  for (TSearchTagRef* ref : search_tag_refs_)
    if (ref->IsDef()) return ref;
  return nullptr;
}

int32_t TMarluxDataBuliderTable::DefSearchUniqueID() const {
  if (!defualt_for_search_) return 0;
  if (static_search_tag_ != 0) return static_search_tag_;
  return TextCrc32((parent_ ? parent_->Name() : std::string()) + "." + name_ + ":Defualt");
}

// ---- views ---------------------------------------------------------------------------------

std::vector<std::string> TMarluxDataBuliderTable::AssignViewNames() {
  const std::string stem = "DB_" + (parent_ ? parent_->Name() : std::string()) + "_" + name_ + "_";
  const std::string guid = parent_ ? parent_->Guid() : std::string();
  view_name_ = stem + guid;
  view_name2_ = stem + "Orgin_" + guid;
  if (!HaveTreeTable()) return {view_name_};
  return {view_name2_, view_name_};
}

void TMarluxDataBuliderTable::ExecuteViewSql(const SqlLines& lines) const {
  auto query = DB().CreateQuery();
  query->SQL() = lines;
  query->Execute();
}

void TMarluxDataBuliderTable::CreateDBView() {
  if (is_prepared_) return;
  AssignViewNames();
  const bool tree = HaveTreeTable();
  SqlLines sql{"CREATE OR REPLACE", "View " + (tree ? view_name2_ : view_name_) + " as "};
  for (const auto& line : sql_->Lines()) sql.Add(line->RawString);
  sql.Add(";");
  ExecuteViewSql(sql);
  if (tree) {
    related_table_tree_->CreateDBView();
    const std::string& T = related_table_tree_->DBViewName();
    const std::string& B = view_name2_;
    const std::string ids = T + "." + dtable::kGroupsIDs;
    ExecuteViewSql(SqlLines{"CREATE OR REPLACE", "View " + view_name_ + " as ", "select  ", "* ",
                            ",1 + CHAR_LENGTH(" + ids + ") - CHAR_LENGTH( REPLACE(" + ids + ",\",\",\"\")) AS  " +
                                "_ParentGroupsCount",
                            "from ", B, "left join " + T + " on",
                            T + "." + dtable::kDirectGroupID + " = " + B + "." + KeyColumn(), ";"});
  }
  if (defualt_for_search_) {
    TSearchTag& tag = AddSearchTag("Defualt", caption_, "");
    tag.IsDef = true;
    tag.StaticSearchTag = static_search_tag_;
  }
  is_prepared_ = true;
}

void TMarluxDataBuliderTable::DestroyDBView() {
  if (view_name_.empty()) return;
  SqlLines sql{"Drop view if exists " + view_name_ + ";"};
  if (!view_name2_.empty()) sql.Add("Drop view if exists " + view_name2_ + ";");
  ExecuteViewSql(sql);
}

TMG_DynamicData::TReferance* TMarluxDataBuliderTable::GridRef() const {
  return grid_ref_name_.empty() ? nullptr : TMG_DynamicData::Global().GetRefByName(grid_ref_name_);
}

void TMarluxDataBuliderTable::CreateDBReferance() {
  PSQLField key = KeyMasterField();
  if (!key || !parent_) return;
  grid_ref_name_ = parent_->Name() + "_" + name_;
  TMG_DynamicData::TReferance& ref = TMG_DynamicData::Global().NewOrGetReferance(
      grid_ref_name_, caption_, detail_builder_util::SplitCommaNames(key->Name));
  ref.UsedByObjects.push_back(this);
  for (const auto& action : table_actions_.Items()) {
    TMG_DynamicData::TOnAction handler;
    if (action->Event)
      handler = [event = action->Event](TMarluxDataBuliderObject* a, int value, const std::string& text,
                                        void* related, bool& handled) {
        if (auto* table_action = dynamic_cast<TTableAction*>(a)) event(*table_action, value, text, related, handled);
      };
    TMG_DynamicData::TReferanceAction& ref_action = ref.NewAction(action->ActionName, action->ActionCaption, handler,
                                                                  action.get(), action->Visible, action->ActionWeight);
    // An action left by a catalogue that went away stands for this table's action now.
    if (!ref_action.TableAction) {
      ref_action.TableAction = action.get();
      ref_action.OnAction = handler;
    }
  }
}

// ---- tree companion ------------------------------------------------------------------------

TMarluxDataBuliderTableTree::TMarluxDataBuliderTableTree(TMarluxDataBuliderTables* Parent,
                                                         TMarluxDataBuliderTable& ARelatedTable)
    : TMarluxDataBuliderTable(Parent, "", "", false, 0), RelatedTable(&ARelatedTable) {}

std::vector<std::string> TMarluxDataBuliderTableTree::AssignViewNames() {
  const std::string catalogue = Parent() ? Parent()->Name() : std::string();
  view_name_ = "DB_" + catalogue + "_" + RelatedTable->Name() + "_Tree_" + (Parent() ? Parent()->Guid() : "");
  return {view_name_};
}

void TMarluxDataBuliderTableTree::CreateDBView() {
  if (is_prepared_) return;
  AssignViewNames();
  RelatedTable->AssertKeyMasterField();
  RelatedTable->AssertMainStringField();
  if (TableName.empty()) TableName = RelatedTable->ViewName2();
  if (MasterKeyField.empty()) MasterKeyField = RelatedTable->KeyMasterField()->ViewName();
  if (NameField.empty()) NameField = RelatedTable->MainStringField()->ViewName();
  const std::string &K = MasterKeyField, &F = FatherIDField, &N = NameField, &S = TableName;
  auto chain = [](const std::string& column, bool upward) {
    std::string text;
    for (int i = 1; i <= 7; ++i) {
      const int level = upward ? i : 8 - i;
      text += (i == 1 ? "g" : ", g") + std::to_string(level) + "." + column;
    }
    return text;
  };
  SqlLines sql{"CREATE OR REPLACE",
               "View " + view_name_ + " as ",
               "SELECT",
               "  g1." + K + " AS _DirectGroupID,",
               "  ifnull(g2." + K + ",0) AS _UnDirectGroupID,",
               "  CONCAT_WS(\",\", " + chain(K, true) + ") AS _GroupsIDs,",
               "  CONCAT_WS(\",\", " + chain(K, false) + ") AS _OrderGroupsIDs,",
               "  g1." + N + " AS _DirectGroup,",
               "  ifnull(g2." + N + ",\"\") AS _UnDirectGroup,",
               "  CONCAT_WS(\",\", " + chain(N, true) + ") AS _AllGroups",
               "FROM ((((((" + S + " g1"};
  for (int i = 1; i <= 6; ++i) {
    const std::string next = std::to_string(i + 1);
    sql.Add("  LEFT JOIN " + S + " g" + next);
    sql.Add("    ON ((g" + std::to_string(i) + "." + F + " = g" + next + "." + K + ")))");
  }
  sql.Add(";");
  ExecuteViewSql(sql);
  is_prepared_ = true;
}

}  // namespace quenda
