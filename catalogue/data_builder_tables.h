// The table catalogue: a named list of the company's tables as lookups, reports and custom
// fields see them. Each catalogue table knows its key column, its main name column, whether a
// group tree hangs on it, its search tags and two events that give a default id for a new value
// and veto ids. From the tags of all tables the catalogue derives, on first use, a flat list of
// search-tag references, each identified by a 32-bit unique id (the CRC-32 of its name), which
// is what callers store and pass around.
//
// What callers may rely on:
// - Names compare without regard to case; lookups that find nothing answer null and never
//   raise.
// - A reference keeps the SQL texts a lookup needs (search table, key and name columns); all of
//   them are valid against the company schema. Until per-table views exist, a table is its own
//   view.
// - GetReportSQLClauses keeps its random cast name while it is called with the same arguments.
// - References are built from the tables present at the first request, after CreateTables;
//   ResetTables drops tables and references alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/arrays.h"

namespace quenda {

class Tconnection;
class TMarluxDataBuliderTables;

// A catalogue table lacks what an operation needs (key, name column ...).
class EMarluxDataBuilder : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMarluxDataBuliderTable {
 public:
  // One named search of the table; the default one ("Defualt") is added when the table is
  // prepared.
  class TSearchTag {
   public:
    TSearchTag(std::string Name, std::string Caption, std::string WhereClause)
        : Name(std::move(Name)), Caption(std::move(Caption)), WhereClause(std::move(WhereClause)) {}

    std::string Name, Caption, WhereClause, OrderClause;
    bool IsDef = false;
    int32_t StaticSearchTag = 0;
  };

  // Everything a lookup needs to search the owner table by one tag, under a stable unique id.
  class TSearchTagRef {
   public:
    struct TSearchFrameParams {
      std::string SearchTable;  // the view and its joins
      std::string KeyField;     // "<key column> as ID"
      StrArray FieldsArr, FieldsCapArr, FieldsForSearch;
      std::string MainSearchField;  // "<name column> as Name"
      std::string PrivateCondition;
    };
    // What a report adds to show the referenced record's name beside a join field.
    struct TReportSQLClauses {
      std::string SelectClause, JoinClause, FieldsCapArr, FieldAsName;
    };

    TSearchTagRef(TMarluxDataBuliderTable& Owner, const TSearchTag& Tag);

    int32_t UniqueID() const { return unique_id_; }
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    bool IsDef() const { return is_def_; }
    const std::string& OwnerTableName() const { return owner_->Name(); }
    TMarluxDataBuliderTable& OwnerTable() const { return *owner_; }
    const TSearchFrameParams& SearchFrameParams() const { return params_; }

    // Forwarded to the owner table.
    int GetDefNewID(int DefVal);
    // Handlers refuse an id by raising (EAccountException); the answer itself is not used.
    void CheckIsAllowID(int ID);
    // Needs the owner's key and name columns (raises EMarluxDataBuilder otherwise).
    TReportSQLClauses GetReportSQLClauses(const std::string& JoinFieldName, const std::string& FieldAlias);

   private:
    void AddMainStringColumn();

    TMarluxDataBuliderTable* owner_;
    std::string name_, caption_;
    int32_t unique_id_ = 0;
    bool is_def_ = false;
    TSearchFrameParams params_;
    // Report clauses: the cast name is drawn again when the arguments change.
    std::string last_join_field_name_, field_alias_, table_cast_name_;
  };

  using TOnTableGetDefNewID = std::function<void(TMarluxDataBuliderTable& Table, int& Value)>;
  using TOnTableCheckIsAllowID = std::function<void(TMarluxDataBuliderTable& Table, int Value, bool& Result)>;

  TMarluxDataBuliderTable(TMarluxDataBuliderTables& Parent, std::string Name, std::string Caption,
                          bool DefualtForSearch, int32_t StaticSearchTag);
  ~TMarluxDataBuliderTable();
  TMarluxDataBuliderTable(const TMarluxDataBuliderTable&) = delete;
  TMarluxDataBuliderTable& operator=(const TMarluxDataBuliderTable&) = delete;

  TMarluxDataBuliderTables& Parent() const { return *parent_; }
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  int Tag() const { return tag_; }
  void SetTag(int Tag) { tag_ = Tag; }
  const std::string& Description() const { return description_; }
  void SetDescription(std::string Description) { description_ = std::move(Description); }
  bool DefualtForSearch() const { return defualt_for_search_; }
  int32_t StaticSearchTag() const { return static_search_tag_; }
  int32_t UniqueID() const;  // CRC-32 of the name
  const std::string& DBViewName() const { return view_name_; }

  // ---- columns -----------------------------------------------------------------------------
  // The key (an integer id column) and the main name column, in two languages when LatinColumn
  // is given; column names are the program's own.
  void SetKeyField(std::string Column, std::string Caption);
  void SetMainStringField(std::string Column, std::string LatinColumn, std::string Caption);
  // The column that points at the parent row; declaring it gives the table a group tree.
  void SetTreeField(std::string FatherColumn, std::string Caption);
  bool HasKeyField() const { return !key_column_.empty(); }
  bool HasMainStringField() const { return !main_column_.empty(); }
  const std::string& KeyViewColumn() const { return key_column_; }
  const std::string& KeyCaption() const { return key_caption_; }
  // The name column as an SQL expression, its columns prefixed by "Qualifier." when given.
  std::string MainStringViewColumn(const std::string& Qualifier = "") const;
  const std::string& MainStringCaption() const { return main_caption_; }
  const std::string& TreeFieldColumn() const { return tree_column_; }
  bool HaveTreeTable() const { return !tree_column_.empty(); }
  void AssertKeyMasterField() const;
  void AssertMainStringField() const;

  // ---- search tags -------------------------------------------------------------------------
  TSearchTag& AddSearchTag(std::string Name, std::string Caption, std::string WhereClause);
  const std::vector<std::unique_ptr<TSearchTag>>& SearchTags() const { return search_tags_; }
  // This table's references (owned by the catalogue), filled when the catalogue builds them.
  const std::vector<TSearchTagRef*>& SearchTagRefs() const { return search_tag_refs_; }
  TSearchTagRef* DefSearchTagRef() const;
  // 0 when the table is not default for search; its static tag when set; else the CRC-32 of
  // "<catalogue>.<table>:Defualt", the unique id of its default reference.
  int32_t DefSearchUniqueID() const;

  // ---- ids ---------------------------------------------------------------------------------
  void SetOnTableGetDefNewID(TOnTableGetDefNewID Handler) { on_get_def_new_id_ = std::move(Handler); }
  void SetOnTableCheckIsAllowID(TOnTableCheckIsAllowID Handler) { on_check_is_allow_id_ = std::move(Handler); }
  // With a handler: DefVal as the handler leaves it; else the catalogue's answer.
  int DoTableGetDefNewID(int DefVal);
  // With a handler: its result, starting at false; else the catalogue's answer.
  bool DoCheckIsAllowID(int ID);

  // Prepares the table once: names its view and adds the default search tag.
  void CreateDBView();
  bool IsPrepared() const { return is_prepared_; }

 private:
  friend class TMarluxDataBuliderTables;

  TMarluxDataBuliderTables* parent_;
  std::string name_, caption_, description_, view_name_;
  int tag_ = 0;
  bool defualt_for_search_;
  int32_t static_search_tag_;
  mutable int32_t unique_id_ = 0;
  mutable bool unique_id_known_ = false;
  std::string key_column_, key_caption_;
  std::string main_column_, main_latin_column_, main_caption_;
  std::string tree_column_, tree_caption_;
  std::vector<std::unique_ptr<TSearchTag>> search_tags_;
  std::vector<TSearchTagRef*> search_tag_refs_;
  TOnTableGetDefNewID on_get_def_new_id_;
  TOnTableCheckIsAllowID on_check_is_allow_id_;
  bool is_prepared_ = false;
};

class TMarluxDataBuliderTables {
 public:
  using TSearchTagRef = TMarluxDataBuliderTable::TSearchTagRef;
  // Draws the 10-character random texts of view suffixes and report cast names.
  using TGuidGenerator = std::function<std::string()>;

  TMarluxDataBuliderTables(Tconnection& AConnection, std::string TablesName, std::string TablesCaption);
  virtual ~TMarluxDataBuliderTables();
  TMarluxDataBuliderTables(const TMarluxDataBuliderTables&) = delete;
  TMarluxDataBuliderTables& operator=(const TMarluxDataBuliderTables&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  Tconnection& DB() const { return *db_; }
  const std::string& Guid() const { return guid_; }

  // Declares and prepares the tables for GUID (an empty one is replaced by a new random one,
  // returned through the argument). Another GUID or another database rebuilds everything.
  void CreateTables(std::string& GUID);
  void ResetTables();
  bool TablesCreated() const { return tables_created_; }

  TMarluxDataBuliderTable& NewTable(std::string Name, std::string Caption, bool DefualtForSearch,
                                    int32_t StaticSearchTag);
  const std::vector<std::unique_ptr<TMarluxDataBuliderTable>>& Tables() const { return tables_; }
  // Without regard to case; null for an empty or unknown name.
  TMarluxDataBuliderTable* GetTableByName(std::string_view name) const;
  TMarluxDataBuliderTable* GetTableByTag(int Tag) const;
  TMarluxDataBuliderTable* GetTableByDefSearchTag(int32_t ASearchTag) const;

  // The references of every table's tags, built on first use.
  const std::vector<std::unique_ptr<TSearchTagRef>>& SearchTagRefs();
  TSearchTagRef* GetSearchTagRefByName(const std::string& SearchTagName);  // exact name
  TSearchTagRef* GetSearchTagRefByUniqueID(int32_t id);

  void SetGuidGenerator(TGuidGenerator Generator);
  std::string NewGuid() { return guid_generator_(); }

  // What a table without its own handler answers: no default id, every id allowed.
  virtual int DoTableGetDefNewID(TMarluxDataBuliderTable& ATable) { return 0; }
  virtual bool DoCheckIsAllowID(TMarluxDataBuliderTable& ATable, int ID) { return true; }
  // The SQL of a name kept in two columns (already qualified); the first column here.
  virtual std::string NameColumnSql(const std::string& ArabicColumn, const std::string& LatinColumn) const {
    return ArabicColumn;
  }

 protected:
  // The concrete catalogue declares its tables here.
  virtual void DeclareTables() {}
  virtual void CreateDBViews();

 private:
  Tconnection* db_;
  std::string name_, caption_, guid_, databsename_;
  bool tables_created_ = false;
  std::vector<std::unique_ptr<TMarluxDataBuliderTable>> tables_;
  std::vector<std::unique_ptr<TSearchTagRef>> search_tag_refs_;
  TGuidGenerator guid_generator_;
};

// A generator of 10 characters drawn uniformly from letters and digits, seeded from the clock.
TMarluxDataBuliderTables::TGuidGenerator RandomGuidGenerator();

}  // namespace quenda
