// The table catalogue: a named list of the company's tables as lookups, reports, custom fields
// and grids see them. Each catalogue table has an SQL template (data_builder_sql.h) whose
// select list names the columns of the table's database view, search tags, actions,
// procedures, triggers and approval processes. CreateTables turns every template into a view
// "DB_<catalogue>_<table>_<GUID>"; a table with a self-referencing parent field also gets the
// "_Orgin_" view (its template) and the "_Tree_" view (each row's chain of at most six
// ancestors), and its plain view adds the chain's columns. From the tags of all tables the
// catalogue derives, on first use, a flat list of search-tag references, each identified by a
// 32-bit unique id (the CRC-32 of its name), which is what callers store and pass around.
//
// What callers may rely on:
// - Names of tables compare without regard to case; lookups that find nothing answer null
//   and never raise.
// - Views belong to the catalogue that made them: ResetTables and the destructor drop them,
//   unless another live catalogue of the same database uses the same GUID; views left by a
//   catalogue whose connection died are dropped by the next CreateTables on that database.
// - References are built from the tables present at their first request after CreateTables;
//   ResetTables drops tables and references alike.
// - The catalogue only forwards approval questions; with no provider registered every
//   question is answered false. Handlers' exceptions reach the caller unchanged.
// - A catalogue is used on one thread; the process-wide list of live catalogues may be read
//   from any.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/variant.h"
#include "catalogue/base/data_builder_object.h"
#include "catalogue/base/dynamic_data.h"
#include "catalogue/data_builder_sql.h"
#include "core/types/arrays.h"
#include "core/types/operation_mode.h"

namespace quenda {

class SqlLines;
class Tconnection;
class TMarluxDataBuliderTables;
class TCatalogueViewLease;

class TMarluxDataBuliderTable : public TMarluxDataBuliderObject {
 public:
  using TSQLField = TMarluxDataBuliderSQL::TSQLField;
  using PSQLField = TMarluxDataBuliderSQL::PSQLField;
  class TTableAction;
  class TTableProcedure;

  // ---- search tags -------------------------------------------------------------------------
  // One named search of the table; the default one ("Defualt") is added when the view is made.
  class TSearchTag : public TMarluxDataBuliderObject {
   public:
    TSearchTag(std::string AName, std::string ACaption, std::string AWhereClause)
        : Name(std::move(AName)), WhereClause(std::move(AWhereClause)) {
      SetCaption(std::move(ACaption));
    }
    // Both texts must be given (else the empty-name error).
    void AddAddionalSearchField(const std::string& SelectClause, const std::string& Caption);
    void AddAddionalSearchFields(const StrArray& SelectClauseArr, const StrArray& CaptionArr);

    StrArray AddionalFields, AddionalFieldsCaptions;  // kept with the tag, unused by references
    TMarluxDataBuliderTable* Table = nullptr;
    std::string Name, WhereClause, OrderClause;
    bool IsDef = false;
    int32_t StaticSearchTag = 0;
  };

  // Everything a lookup needs to search the owner table by one tag, under a stable unique id.
  class TSearchTagRef : public TMarluxDataBuliderObject {
   public:
    struct TSearchFrameParams {
      std::string SearchTable;  // the view and its joins
      std::string KeyField;  // "<view>.<key column> as ID"
      StrArray FieldsArr, FieldsCapArr, FieldsForSearch;
      std::string MainSearchField;  // "<view>.<name column> as Name"
      std::string PrivateCondition;
    };
    // What a report adds to show the referenced record's name beside a join field.
    struct TReportSQLClauses {
      std::string SelectClause, JoinClause, FieldsCapArr, FieldAsName;
    };

    // Builds the reference; `used_columns` holds the column names the table's earlier tags took.
    TSearchTagRef(TMarluxDataBuliderTable& Owner, TSearchTag& Tag, std::vector<std::string>& used_columns);

    int32_t UniqueID() const { return unique_id_; }
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    bool IsDef() const { return is_def_; }
    const std::string& OwnerTableName() const { return owner_->Name(); }
    TMarluxDataBuliderTable& OwnerTable() const { return *owner_; }
    const TSearchFrameParams& SearchFrameParams() const { return params_; }
    // The owner table's actions.
    const std::vector<std::unique_ptr<TTableAction>>& Actions() const;

    // Forwarded to the owner table.
    bool DoAction(const std::string& ActionName, int Value, const std::string& ValueStr, void* ReleatedObject);
    int GetDefNewID(int DefVal);
    // Handlers refuse an id by raising (EAccountException); callers rely on that.
    bool CheckIsAllowID(int ID);
    std::string GetGUIDByID(int ID);
    int GetIDByGUID(const std::string& GUID);
    // Needs the owner's key and name fields (EMarluxDataBuilder otherwise).
    TReportSQLClauses GetReportSQLClauses(const std::string& JoinFieldName, const std::string& FieldAlias);

   private:
    void AddSearchedField(TSQLField& field, std::vector<std::string>& used_columns);
    void AddJoinedField(TSQLField& field);

    TMarluxDataBuliderTable* owner_;
    std::string name_, caption_;
    int32_t unique_id_ = 0;
    bool is_def_ = false;
    int joins_ = 0;
    TSearchFrameParams params_;
    // Report clauses: the cast name is drawn again when the arguments change.
    std::string last_join_field_name_, field_alias_, table_cast_name_;
  };

  // ---- actions, procedures, triggers, approvals ---------------------------------------------
  using TOnTableAction = std::function<void(TTableAction& Action, int Value, const std::string& StrValue,
                                            void* RelatedObject, bool& Handled)>;
  using TOnTableGetDefNewID = std::function<void(TMarluxDataBuliderTable& Table, int& Value)>;
  using TOnTableCheckIsAllowID = std::function<void(TMarluxDataBuliderTable& Table, int Value, bool& Result)>;
  using TOnProcedureAction = std::function<void(TTableProcedure& Action, int ID, const std::string& GUID,
                                                const std::string& ParametersJSON, bool& Handled,
                                                std::string& ProcedureActionData)>;

  // A named action offered on the table's rows.
  class TTableAction : public TMarluxDataBuliderObject {
   public:
    std::string ActionName, ActionCaption, TableName;
    bool Visible = false;
    bool IsDef = false;
    TOnTableAction Event;
    int32_t ActionWeight = 0;
  };
  class TTableActions {
   public:
    TTableAction& AddAction(const std::string& Name, const std::string& Caption);
    bool IsActionExists(const std::string& ActionName) const;
    const std::vector<std::unique_ptr<TTableAction>>& Items() const { return items_; }
    void Clear() { items_.clear(); }
    void Append(std::unique_ptr<TTableAction> Action) { items_.push_back(std::move(Action)); }

   private:
    std::vector<std::unique_ptr<TTableAction>> items_;
  };

  class TProcedureParameter : public TMarluxDataBuliderObject {
   public:
    std::string Name, Caption, Descrption;
    TMarluxDataBuliderSQL::TFieldType ParameterType = TMarluxDataBuliderSQL::ftNone;
    Variant DefValue;
    std::string SearchTag;
    bool Required = false;
  };
  // A named procedure callers run by name; it answers with JSON.
  class TTableProcedure : public TMarluxDataBuliderObject {
   public:
    TProcedureParameter& AddParameter(const std::string& Name, const std::string& Caption,
                                      TMarluxDataBuliderSQL::TFieldType ParameterType);

    std::string Name, Caption, Descrption;
    std::vector<std::unique_ptr<TProcedureParameter>> Parameters;
    TMarluxDataBuliderTable* Table = nullptr;
    TOnProcedureAction Action;
  };
  class TProcedures {
   public:
    TTableProcedure& AddProcedure(const std::string& Name, const std::string& Caption, TOnProcedureAction Action);
    TTableProcedure* GetProcedureByName(const std::string& AName) const;  // exact name
    TMarluxDataBuliderTable* Table = nullptr;
    const std::vector<std::unique_ptr<TTableProcedure>>& Items() const { return items_; }

   private:
    std::vector<std::unique_ptr<TTableProcedure>> items_;
  };

  class TTrigger : public TMarluxDataBuliderObject {
   public:
    std::string Name, Caption, Descrption;
    TMarluxDataBuliderTable* Table = nullptr;
  };
  class TTriggers {
   public:
    TTrigger& AddTrigger(const std::string& Name, const std::string& Caption);
    TTrigger* GetTriggerByName(const std::string& AName) const;  // exact name
    TMarluxDataBuliderTable* Table = nullptr;
    const std::vector<std::unique_ptr<TTrigger>>& Items() const { return items_; }

   private:
    std::vector<std::unique_ptr<TTrigger>> items_;
  };

  struct TApprovalProcess {
    std::string TableName;
    int32_t ProcessID = 0;  // not assigned by the catalogue
    std::string ProcessName, ProcessCaption, ProcessDescrption;
  };

  // ---- the table ---------------------------------------------------------------------------
  TMarluxDataBuliderTable(TMarluxDataBuliderTables* Parent, std::string Name, std::string Caption,
                          bool DefualtForSearch, int32_t StaticSearchTag);
  ~TMarluxDataBuliderTable() override;
  TMarluxDataBuliderTable(const TMarluxDataBuliderTable&) = delete;
  TMarluxDataBuliderTable& operator=(const TMarluxDataBuliderTable&) = delete;

  // Null for a table read from JSON.
  TMarluxDataBuliderTables* Parent() const { return parent_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string Value) { name_ = std::move(Value); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string Value) { caption_ = std::move(Value); }
  int Tag() const { return tag_; }
  void SetTag(int Value) { tag_ = Value; }
  const std::string& Description() const { return description_; }
  void SetDescription(std::string Value) { description_ = std::move(Value); }
  bool DefualtForSearch() const { return defualt_for_search_; }
  int32_t StaticSearchTag() const { return static_search_tag_; }
  int32_t UniqueID() const;  // CRC-32 of the name
  const std::string& DBViewName() const { return view_name_; }
  const std::string& ViewName2() const { return view_name2_; }
  bool IsPrepared() const { return is_prepared_; }

  // ---- template and fields -----------------------------------------------------------------
  TMarluxDataBuliderSQL& SQL() { return *sql_; }
  const TMarluxDataBuliderSQL& SQL() const { return *sql_; }
  int DataFieldsCount() const { return sql_->DataFieldsCount(); }
  PSQLField GetDataField(int Index) const { return sql_->GetDataField(Index); }
  PSQLField KeyMasterField() const { return FirstFieldOfType(TMarluxDataBuliderSQL::ftPrimaryKey); }
  PSQLField MainStringField() const { return FirstFieldOfType(TMarluxDataBuliderSQL::ftStringMainField); }
  PSQLField GUIDField() const { return FirstFieldOfType(TMarluxDataBuliderSQL::ftGUIDField); }
  PSQLField ForginKeyTreeField() const { return FirstFieldOfType(TMarluxDataBuliderSQL::ftKeyInnerTree); }
  // By any of a field's names, then the group fields, then (without "v_") with "v_" in front.
  PSQLField GetFieldByName(const std::string& AName);
  bool IsFieldExistsInSelectPart(const std::string& FieldName) const;
  // The first foreign key whose relative keys are AName.
  PSQLField GetFieldByForginName(const std::string& AName) const;
  // Fields of the tree view, made on first read when the table has a tree; null otherwise.
  PSQLField AllGroupsNameField();
  PSQLField AllGroupsIDsField();
  PSQLField AllGroupsOrderIDsField();
  PSQLField UnDirectGroupNameField();
  PSQLField UnDirectGroupIDField();

  TMarluxDataBuliderTable* RelatedTableTree() const { return related_table_tree_; }
  bool HaveTreeTable() const;
  // Each raises EMarluxDataBuilder naming what is missing.
  void AssertKeyMasterField() const;
  void AssertMainStringField() const;
  void AssertGUIDField() const;
  void AssertRelatedTableTree(const std::string& AFieldName) const;
  void AssertForginTable(const TMarluxDataBuliderTable* ATable, const std::string& JoinFieldName) const;
  // Called by the template when a tree field is declared: makes the tree companion.
  void DeclareTreeCompanion(const TSQLField& TreeField);

  // ---- records -----------------------------------------------------------------------------
  // "" for 0 or no row; the key and GUID fields must exist.
  std::string GetGUIDByID(int ID);
  // 0 for "" or no row.
  int GetIDByGUID(const std::string& GUID);
  // Raises for a missing list, else empties it.
  void FillSimpleSQL(SqlLines* SQLLines);

  // ---- search tags -------------------------------------------------------------------------
  TSearchTag& AddSearchTag(std::string Name, std::string Caption, std::string WhereClause);
  const std::vector<std::unique_ptr<TSearchTag>>& SearchTags() const { return search_tags_; }
  // This table's references (owned by the catalogue), filled when the catalogue builds them.
  const std::vector<TSearchTagRef*>& SearchTagRefs() const { return search_tag_refs_; }
  TSearchTagRef* DefSearchTagRef() const;
  // 0 when the table is not default for search; its static tag when set; else the CRC-32 of
  // "<catalogue>.<table>:Defualt", the unique id of its default reference.
  int32_t DefSearchUniqueID() const;

  // ---- behaviour ---------------------------------------------------------------------------
  TTableAction& NewAction(const std::string& ActionName, const std::string& ActionCaption, bool Visible,
                          TOnTableAction OnAction, int32_t ActionWeight, bool IsDef);
  TTableActions& TableActions() { return table_actions_; }
  const TTableActions& TableActions() const { return table_actions_; }
  // Calls every action of that name that has a handler; the last one's Handled.
  bool DoAction(const std::string& ActionName, int Value, const std::string& ValueStr, void* ReleatedObject);
  void DoDefAction(int ID);
  void DoDefActionByGUID(const std::string& GUID);
  void SetOnTableGetDefNewID(TOnTableGetDefNewID Handler) { on_get_def_new_id_ = std::move(Handler); }
  void SetOnTableCheckIsAllowID(TOnTableCheckIsAllowID Handler) { on_check_is_allow_id_ = std::move(Handler); }
  // With a handler: DefVal as the handler leaves it; else the catalogue's answer.
  int DoTableGetDefNewID(int DefVal);
  // With a handler: its result, starting at false; else the catalogue's answer.
  bool DoCheckIsAllowID(int ID);
  TProcedures& Procedures() { return procedures_; }
  TTriggers& Triggers() { return triggers_; }
  std::vector<std::unique_ptr<TApprovalProcess>>& ApprovalProcessList() { return approval_process_list_; }

  // The table's dynamic-data reference in the program-wide registry; null before
  // CreateDBReferance or after the registry was reset.
  TMG_DynamicData::TReferance* GridRef() const;

  // ---- database ----------------------------------------------------------------------------
  // Names the views for the catalogue's GUID (also done by CreateDBView); answers every view
  // this table will make, its own included.
  virtual std::vector<std::string> AssignViewNames();
  // Once: creates the view(s) and adds the default search tag.
  virtual void CreateDBView();
  virtual void DestroyDBView();
  virtual void CreateDBReferance();

  // {"Name", "Caption", "ViewName2", "Description", "SQL", "DefualtForSearch", "StaticSearchTag",
  // "TableActions", "SearchTags"}; reading sets the same members.
  std::string AsJSON() const;
  void SetAsJSON(const std::string& Text);
  boost::json::object ToJsonObject() const;
  void FromJsonObject(const boost::json::object& Json);

 protected:
  Tconnection& DB() const;
  void ExecuteViewSql(const SqlLines& lines) const;

  std::string view_name_, view_name2_;
  bool is_prepared_ = false;

 private:
  friend class TMarluxDataBuliderTables;

  PSQLField FirstFieldOfType(TMarluxDataBuliderSQL::TFieldType type) const;
  PSQLField GroupField(std::unique_ptr<TSQLField>& slot, const char* name, TMarluxDataBuliderSQL::TFieldType type,
                       bool captioned);
  std::string KeyColumn() const;

  TMarluxDataBuliderTables* parent_;
  std::string name_, caption_, description_;
  std::unique_ptr<TMarluxDataBuliderSQL> sql_;
  TMarluxDataBuliderTable* related_table_tree_ = nullptr;
  std::string grid_ref_name_;
  std::vector<std::unique_ptr<TSearchTag>> search_tags_;
  std::unique_ptr<TSQLField> all_groups_name_, all_groups_ids_, all_groups_order_ids_, undirect_group_name_,
      undirect_group_id_;
  bool defualt_for_search_;
  int32_t static_search_tag_;
  TTableActions table_actions_;
  TOnTableGetDefNewID on_get_def_new_id_;
  TOnTableCheckIsAllowID on_check_is_allow_id_;
  std::vector<TSearchTagRef*> search_tag_refs_;
  mutable int32_t unique_id_ = 0;
  mutable bool unique_id_known_ = false;
  int tag_ = 0;
  TProcedures procedures_;
  TTriggers triggers_;
  std::vector<std::unique_ptr<TApprovalProcess>> approval_process_list_;
};

// The tree companion of a table with a parent field: a view listing, for each row, its chain
// of ancestors. It has no name, caption, fields or search tags of its own.
class TMarluxDataBuliderTableTree : public TMarluxDataBuliderTable {
 public:
  TMarluxDataBuliderTableTree(TMarluxDataBuliderTables* Parent, TMarluxDataBuliderTable& ARelatedTable);

  std::vector<std::string> AssignViewNames() override;
  void CreateDBView() override;

  std::string TableName;  // the rows' source (default: the related table's base view)
  std::string MasterKeyField, FatherIDField, NameField, MasterKeyFieldCaption, NameFieldCaption;
  TMarluxDataBuliderTable* RelatedTable;
};

// A report pseudo-table.
class TMarluxDataBuliderReport : public TMarluxDataBuliderTable {
 public:
  using TMarluxDataBuliderTable::TMarluxDataBuliderTable;
};

class TMarluxDataBuliderTables {
 public:
  using TSearchTagRef = TMarluxDataBuliderTable::TSearchTagRef;
  // Draws the 10-character random texts of view suffixes and report cast names.
  using TGuidGenerator = std::function<std::string()>;
  // Told why a name from data was left out of the views.
  using TLogger = std::function<void(const std::string& Message)>;

  // ---- triggers and approvals --------------------------------------------------------------
  using TOnHandleTrigger = std::function<void(const std::string& TableName, const std::string& TriggerName, int ID,
                                              const std::string& GUID, bool& Handled, std::string& HandlerJSONData)>;
  struct TTriggerHandler {
    std::string HandlerName;
    TOnHandleTrigger HandlerEvent;
  };
  enum TApprovalProcedure { apAccept, apReject, apIgnore };
  using TDialogMsgFn = std::function<bool(const std::string& Msg, bool FoucsOnOk)>;
  using TOnApproveStartProcess = std::function<void(const std::string& TableName, const std::string& GUID, bool& Result)>;
  using TOnApproveProcessEvent = TOnApproveStartProcess;
  using TOnApproveCheckProcess =
      std::function<void(const std::string& TableName, const std::string& ProcessName, const std::string& GUID,
                         OPerationMode Pmod, bool IsLocked, bool& Result, const TDialogMsgFn& DialogMsg,
                         std::string& UserMessage)>;
  using TOnApproveProcedure =
      std::function<void(TApprovalProcedure AProcedure, const std::string& TableName, const std::string& ProcessName,
                         const std::string& GUID, const std::string& Note, int UserID, bool& Result)>;
  // An approval provider; owned by whoever registers it.
  struct TApproverEvents {
    int32_t AppID = 0;
    std::string AppName;
    TOnApproveStartProcess OnStartProcess;
    TOnApproveProcessEvent OnDeleteProcess, OnEditProcess;
    TOnApproveCheckProcess OnCheckProcess;
    TOnApproveProcedure OnDoPrcedure;
  };

  // The currency tables the SELECT builder converts amounts with (columns without "v_").
  struct TMainCurrencyTable {
    TMarluxDataBuliderTable* Table = nullptr;
    std::string IDField, CodeField, NameField, EqualField;
  };
  struct TBulletinCurrencyTable {
    std::string Table, IDField, EqualField, FromDateField, ToDateField;
  };

  TMarluxDataBuliderTables(Tconnection& AConnection, std::string TablesName, std::string TablesCaption);
  virtual ~TMarluxDataBuliderTables();
  TMarluxDataBuliderTables(const TMarluxDataBuliderTables&) = delete;
  TMarluxDataBuliderTables& operator=(const TMarluxDataBuliderTables&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  Tconnection& DB() const { return *db_; }
  const std::string& Guid() const { return guid_; }
  const std::string& Databsename() const { return databsename_; }

  // ---- building ----------------------------------------------------------------------------
  // Declares the tables and creates their views and references for GUID (an empty one is
  // replaced by a new random one, returned through the argument). Another GUID or another
  // database rebuilds everything; the same ones change nothing. A view the server refuses
  // raises, and the catalogue is then reset.
  void CreateTables(std::string& GUID);
  // Drops this catalogue's views (unless shared) and frees tables and references.
  void ResetTables();
  bool TablesCreated() const { return tables_created_; }
  void ReCreateNewTables();
  virtual void CreateDBReferances();
  virtual void CreateDBViews();
  // Drops every table's views, whoever else uses them.
  virtual void DestroyDBViews();

  TMarluxDataBuliderTable& NewTable(std::string Name, std::string Caption, bool DefualtForSearch,
                                    int32_t StaticSearchTag);
  TMarluxDataBuliderTableTree& NewTableTree(TMarluxDataBuliderTable& RelatedTable, std::string FatherIDField,
                                            std::string NameFieldCaption);
  TMarluxDataBuliderTableTree& NewTableTree(TMarluxDataBuliderTable& RelatedTable, std::string TableName,
                                            std::string MasterKeyField, std::string FatherIDField,
                                            std::string NameField, std::string MasterKeyFieldCaption,
                                            std::string NameFieldCaption);
  TMarluxDataBuliderReport& NewReport(std::string Name, std::string Caption);
  const std::vector<std::unique_ptr<TMarluxDataBuliderReport>>& Reports() const { return reports_; }
  void SelectMainCurrencyTable(TMarluxDataBuliderTable* ATable, std::string IDField, std::string CodeField,
                               std::string NameField, std::string EqualField);
  void SelectBulletinCurrencyTable(std::string ATable, std::string IDField, std::string EqualField,
                                   std::string FromDateField, std::string ToDateField);
  const TMainCurrencyTable& MainCurrencyTable() const { return main_currency_table_; }
  const TBulletinCurrencyTable& BulletinCurrencyTable() const { return bulletin_currency_table_; }

  // ---- lookups -----------------------------------------------------------------------------
  const std::vector<std::unique_ptr<TMarluxDataBuliderTable>>& Tables() const { return tables_; }
  int Count() const { return static_cast<int>(tables_.size()); }
  // Without regard to case; null for an empty or unknown name.
  TMarluxDataBuliderTable* GetTableByName(std::string_view TableName) const;
  TMarluxDataBuliderTable* GetTableByID(int32_t UniqueID) const;
  TMarluxDataBuliderTable* GetTableByTag(int Tag) const;
  TMarluxDataBuliderTable* GetTableByPrimaryKeyName(std::string_view KeyName) const;
  TMarluxDataBuliderTable* GetTableByDefSearchTag(int32_t ASearchTag) const;
  // The table a foreign key points at: by its search tag when it has one, else by its
  // relative keys; null when there is none.
  TMarluxDataBuliderTable* GetForeignTable(TMarluxDataBuliderSQL::TSQLField& Field) const;

  // The references of every table's tags, built on first use (never while the tables are
  // being declared).
  const std::vector<std::unique_ptr<TSearchTagRef>>& SearchTagRefs();
  TSearchTagRef* GetSearchTagRefByName(const std::string& SearchTagName);  // exact name
  TSearchTagRef* GetSearchTagRefByUniqueID(int32_t UniqueID);
  bool IsSearchTagRefExisits(const std::string& SearchTagName) { return GetSearchTagRefByName(SearchTagName); }
  bool IsSearchTagRefExisits(int32_t UniqueID) { return GetSearchTagRefByUniqueID(UniqueID); }

  // ---- ids and actions ---------------------------------------------------------------------
  // What a table without its own handler answers: no default id, every id allowed.
  virtual int DoTableGetDefNewID(TMarluxDataBuliderTable& ATable) { return 0; }
  virtual bool DoCheckIsAllowID(TMarluxDataBuliderTable& ATable, int ID) { return true; }
  bool DoTableAction(TMarluxDataBuliderTable& Table, const std::string& ActionName, int Value,
                     const std::string& ValueStr, void* ReleatedObject);
  bool DoTableAction(const std::string& TableName, const std::string& ActionName, int Value,
                     const std::string& ValueStr);
  // Leaves the procedure's answer in Handled and ProcedureJSONData; returns false.
  bool RunProcedure(const std::string& TableName, const std::string& ProcedureName, int ID, const std::string& GUID,
                    const std::string& ParametersJSON, bool& Handled, std::string& ProcedureJSONData);
  void RegisterTriggerHandler(const std::string& HandlerName, TOnHandleTrigger HandleTriggerEvent);
  // True when at least one handler ran.
  bool RunTrigger(TMarluxDataBuliderTable::TTrigger* Trigger, int ID, const std::string& GUID, bool& Handled,
                  std::string& HandlerJSONData);
  bool RunTrigger(TMarluxDataBuliderTable* ATable, const std::string& TriggerName, int ID, const std::string& GUID,
                  bool& Handled, std::string& HandlerJSONData);
  bool RunTrigger(const std::string& TableName, const std::string& TriggerName, int ID, const std::string& GUID,
                  bool& Handled, std::string& HandlerJSONData);

  TMarluxDataBuliderTable::TApprovalProcess* AddApprovalProcess(const std::string& TableName,
                                                                const std::string& ProcessName,
                                                                const std::string& ProcessCaption,
                                                                const std::string& ProcessDescrption);
  void AddApproverEvents(int32_t AppID, const std::string& AppName, TApproverEvents* ApproverEvents);
  bool StartApprovalProcess(const std::string& TableName, const std::string& GUID);
  bool EditApprovalProcess(const std::string& TableName, const std::string& GUID);
  bool DeleteApprovalProcess(const std::string& TableName, const std::string& GUID);
  // Asks the providers in turn until one answers true.
  bool CheckApproval(const std::string& TableName, const std::string& GUID, const std::string& ProcessName,
                     OPerationMode Pmod, bool IsLocked, const TDialogMsgFn& DialogMsg, std::string& UserMessage);
  bool CheckApprovalIsLocked(const std::string& TableName, const std::string& GUID, const std::string& ProcessName,
                             OPerationMode Pmod, const TDialogMsgFn& DialogMsg, std::string& UserMessage);
  bool CheckApprovalIsStarted(const std::string& TableName, const std::string& GUID, OPerationMode Pmod,
                              const TDialogMsgFn& DialogMsg, std::string& UserMessage);
  bool DoAprrovalForRecord(TApprovalProcedure AProcedure, const std::string& TableName, const std::string& ProcessName,
                           const std::string& GUID, const std::string& Note, int UserID);

  // ---- JSON --------------------------------------------------------------------------------
  // {"Tables": [...], "Name", "Caption"}. Reading takes the array of tables (the value of
  // "Tables"), replaces the list, and leaves the tables without a catalogue.
  std::string AsJSON() const;
  void SetAsJSON(const std::string& TablesArray);
  // Appends the tables of a JSON array text; nothing for "".
  void AddTablesFromJSONStr(const std::string& JSONStr);

  // ---- settings ----------------------------------------------------------------------------
  void SetGuidGenerator(TGuidGenerator Generator);
  std::string NewGuid() { return guid_generator_(); }
  void SetLogger(TLogger Logger);
  void Log(const std::string& Message) const;

  // Every live catalogue, in creation order (a copy).
  static std::vector<TMarluxDataBuliderTables*> DataBuliderTablesList();

 protected:
  // The concrete catalogue declares its tables here.
  virtual void DeclareTables() {}
  bool Declaring() const { return declaring_; }

 private:
  friend class TMarluxDataBuliderTable;
  void BuildTables();
  void ReleaseViews();
  std::vector<TApproverEvents*> Providers() const { return approver_events_list_; }

  Tconnection* db_;
  std::string name_, caption_, guid_, databsename_;
  std::vector<std::unique_ptr<TSearchTagRef>> search_tag_refs_;
  bool tables_created_ = false;
  bool declaring_ = false;
  std::vector<std::unique_ptr<TTriggerHandler>> trigger_handlers_;
  std::vector<TApproverEvents*> approver_events_list_;
  mutable TMarluxDataBuliderTable* save_last_table_ = nullptr;
  std::vector<std::unique_ptr<TMarluxDataBuliderReport>> reports_;
  std::vector<std::unique_ptr<TMarluxDataBuliderTable>> tables_;
  TMainCurrencyTable main_currency_table_;
  TBulletinCurrencyTable bulletin_currency_table_;
  TGuidGenerator guid_generator_;
  TLogger logger_;
  std::unique_ptr<TCatalogueViewLease> lease_;
};

// A generator of 10 characters drawn uniformly from letters and digits, seeded from the clock.
TMarluxDataBuliderTables::TGuidGenerator RandomGuidGenerator();

}  // namespace quenda
