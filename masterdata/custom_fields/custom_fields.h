// TCustomFields: the user-defined fields of one card, loaded from `custom_fields`.
//
// After GetCustomFieldForCard the list holds the definitions whose column exists in the card's
// table (cards 11, 12 and 13 read the definitions of 2, 7 and 6 but keep their own tables),
// each with the select item that reads it ("<table>.<column> as <alias><column>"). The object
// turns values between their display text, typed and SQL forms, fills defaults, validates and
// saves one record's values, moves them in and out of JSON and query rows, and writes the
// select-list, join and assignment fragments reports and writers use. Every value reaches SQL
// through the quoting routine or a number or date formatter; table and column names come from
// the program or the card's own column list.
#pragma once

#include <boost/json/fwd.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/variant.h"
#include "core/types/arrays.h"
#include "masterdata/custom_fields/custom_field.h"

namespace quenda {

class SqlLines;
class TDataSet;
class TJsonControl;
class TJsonHelper;
class TMarluxGridCol;
class TMarluxStringGrid;

class TCustomFields {
 public:
  // AOrderType 0: by group then index; any other: by id.
  explicit TCustomFields(int AOrderType = 0) : FOrderType(AOrderType) {}

  int Count() const { return static_cast<int>(items_.size()); }
  TCustomField& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
  const TCustomField& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
  void Clear() { items_.clear(); }
  TCustomField& Add();

  const std::string& FieldsCaptions() const { return FieldsCaptions_; }
  const std::string& Fields() const { return Fields_; }
  int CustomFields_CardID() const { return CustomFields_CardID_; }
  bool HaveGroups() const { return HaveGroups_; }
  const std::string& Tbname() const { return Tbname_; }
  const std::string& KeyField() const { return KeyField_; }
  const std::string& QueryJoins() const { return QueryJoins_; }
  bool IsLoaded() const { return IsLoaded_; }

  // ---- loading ---------------------------------------------------------------------------
  // With a grid, the fields' columns are added to it at the end (CustomFieldToSGrid).
  void GetCustomFieldForCard(Tu_session& session, int CardId, TMarluxStringGrid* Grid = nullptr,
                             int DefColWidth = -1, bool CheckTableIfExits = false,
                             const std::string& SpecialFieldsIds = "-", int AddAfterCol = -1,
                             const std::string& tblname = "custom_fields", const std::string& TbAliasName = "",
                             const std::string& ATbName = "", bool ACheckCards = false, bool AForReport = false);
  bool HasCustomFields() const { return !items_.empty(); }
  int GetFieldIndex(const std::string& AFieldName) const;
  int GetFieldIndexById(int AFieldId) const;
  int GetGroupFIeldsCount(int AGroupId) const;
  // The first field referencing records of the catalogue table ATbName (by its default search).
  int GetSearchCardIndxByTbName(Tu_session& session, const std::string& ATbName) const;
  std::string GetFields(bool AddIsNull, const std::string& APrefix) const;

  // ---- values ----------------------------------------------------------------------------
  Variant GetCustomFieldsVal(Tu_session& session, int Index, const TCustomFieldsVal* arr) const;
  std::string GetCustomFieldsSQlVal(Tu_session& session, int Index, const TCustomFieldsVal* arr) const;
  std::string GetCustomFieldsStirngVal(Tu_session& session, const Variant& Val, int Index) const;
  void SetCustomFieldsVal(Tu_session& session, int Index, TCustomFieldsVal& arr, const Variant& AVal) const;
  void SetFieldVal(int AIndex, const std::string& AValue, const std::string& ACaption, TCustomFieldsVal& arr) const;
  void SetCustomFieldsDefaluts(Tu_session& Session, TCustomFieldsVal& arr, bool SetForSearch) const;
  // The values of `arr` by field id, and back onto the fields as loaded again (a record whose type
  // offers other fields): a field no longer loaded drops its value, a new one starts empty.
  std::map<int, TCustomFieldVal> ValuesById(const TCustomFieldsVal& arr) const;
  void SetValuesById(const std::map<int, TCustomFieldVal>& values, TCustomFieldsVal& arr) const;
  // True, or raises ECustomFieldException (1410 required, 1411 not unique, the search tag's own).
  bool CheckCustomFieldsData(Tu_session& session, int64_t Id, const TCustomFieldsVal* arr,
                             const std::string& AltenatKeyField = "", const void* SubObject = nullptr) const;
  std::string GetColsSaveSqlString(Tu_session& session, const TCustomFieldsVal* arr, bool AddComma,
                                   bool AddFieldName, bool AddTbName, const std::string& ASperator,
                                   bool AUserQuesyName) const;
  void SaveRecord(Tu_session& session, int64_t Id, const TCustomFieldsVal* arr) const;
  void FillCustomFieldsArrayFrmQry(Tu_session& session, TCustomFieldsVal& arr, const TDataSet& Qry,
                                   bool UserFieldQryName, bool ALoadCardCaption) const;
  void FillJsonCustomFieldsFrmArray(Tu_session& session, boost::json::object& AJson, const TCustomFieldsVal& arr,
                                    bool ADateInSQlFormat) const;
  void FillJsonCustomFieldsFrmQry(Tu_session& session, boost::json::object& AJson, const TDataSet& Qry) const;
  void FillCustomFieldsArrayFrmJson(Tu_session& session, const boost::json::object& AJson, TCustomFieldsVal& arr,
                                    bool ADateInSQlFormat) const;
  void AssignFieldsVal(Tu_session& session, const TCustomFields& AFromCustomField, const TCustomFieldsVal& AFromArr,
                       TCustomFieldsVal& AToFieldsVal) const;

  // The same-named definitions on the sibling cards; 0 where there is none.
  static void GetOtherDetCustFieldId(Tu_session& session, int CardINdex, int ABillDetCustFieldId,
                                     const std::string& ABillCustFieldDetNAme, int& AInduBDId, int& AInduMakBDId,
                                     int& APosBillDetailsId);
  static void GetOtherBillCustFieldId(Tu_session& session, int CardINdex, int ABillCustFieldId,
                                      const std::string& ABillCustFieldNAme, int& APosBillId);
  static void GetOtherBondCustFieldId(Tu_session& session, int CardINdex, int ABillCustFieldId,
                                      const std::string& ABillCustFieldNAme, int& ACollDetId);

  // ---- report SQL fragments --------------------------------------------------------------
  std::string GetQueryFields(bool AaddCardsFields, bool ACastStringFields, const std::string& AFieldPrefix,
                             bool AddIsNull, bool AddEmptyFields, Tu_session& session) const;
  void AddFieldsToQuery(SqlLines& Sql, bool AaddCardsFields, const std::string& ATbName, bool ACastStringFields,
                        const std::string& AFieldPrefix, bool AddComma, bool AddIsNull, bool AddEmptyFields,
                        Tu_session& session) const;
  std::string GetQueryFieldsCaptions(bool AaddCardsFields) const;
  void AddFieldsCaptionsToQuery(SqlLines& Sql, bool AaddCardsFields) const;
  void AddFieldsNamesToQuery(SqlLines& Sql, bool AddIfNull) const;
  void AddJoinToQuery(SqlLines& Sql, const std::string& ATbName) const;

  // One-call report routines: each loads the card's fields itself.
  static void AddCustomFieldsToQuery(Tu_session& session, SqlLines& Sql, std::string& AJoin, std::string& ACaptins,
                                     int CardINdex, const std::string& TbAliasName = "",
                                     const std::string& ATbName = "", bool ACastStringFields = false,
                                     bool AddEmptyFields = false);
  static void AddGroupedCustomFieldsToQuery(Tu_session& session, const IntArray& AGroupArr, std::string& aFields,
                                            std::string& aIdFields, std::string& AJoin, std::string& ACaptins,
                                            int CardINdex, const std::string& TbAliasName = "",
                                            const std::string& ATbName = "", bool ACastStringFields = false);
  static void AddCustomFieldsValues(Tu_session& session, SqlLines& Sql, int CardINdex,
                                    const TCustomFieldsVal* ValArr, bool AUserQuesyName);
  // (caption, group-by id) pairs: ACaption + " - " + field caption, id card * 100 + index.
  static void AddCustomFieldsToGroup(Tu_session& session, std::vector<std::pair<std::string, int>>& List,
                                     int CardINdex, std::string ACaption);
  static int CustomFieldGroupIdBase(int card) { return card * 100; }
  static int CustomFieldGroupIdLimit(int card) { return card * 100 + 99; }

  // ---- grid binding ------------------------------------------------------------------------
  // One column per field, bound in ColObj: a typed column (pick lists for the choice types), or
  // for a reference a column that keeps the record's id per row beside the shown name. With
  // AddAfterCol (the grid's last column before the call) the columns follow that index.
  void CustomFieldToSGrid(TMarluxStringGrid* Grid, int DefColWidth, int AddAfterCol, bool AISReadOnly);
  void FillCustomFieldsArrayFrmGrid(Tu_session& session, TMarluxStringGrid* sg, int ARow, TCustomFieldsVal& arr) const;
  void FillGridFrmCustomFieldsArray(Tu_session& session, TMarluxStringGrid* sg, int ARow, TCustomFieldsVal& arr) const;
  // The current query row written to the grid row (no names of referenced records looked up).
  void FillGridCustomFieldsFrmQry(Tu_session& session, TMarluxStringGrid* sg, int ARow, const TDataSet& Qry,
                                  bool UserFieldQryName) const;
  // The stored values of record Id written to grid row Ro (ids for references).
  void SetCustomFieldForSgRow(Tu_session& session, TMarluxStringGrid* sg, int64_t Id, int Ro) const;
  void SaveRecord(Tu_session& session, int64_t Id, TMarluxStringGrid* sg, int ARow) const;
  std::string GetColsSaveSqlString(Tu_session& session, TMarluxStringGrid* sg, int ARow, bool AddComma,
                                   bool AddFieldName, bool AddTbName, const std::string& ASperator,
                                   bool AUserQuesyName) const;
  bool CheckGridCustomFieldsData(Tu_session& session, TMarluxStringGrid* sg, int ARow, int64_t Id,
                                 const std::string& AltenatKeyField = "", const void* SubObject = nullptr) const;
  // The field bound to the column; -1 when none.
  int GetFieldIndex(const TMarluxGridCol* Acol) const;
  bool CheckIfGridColExists(const TMarluxGridCol* Acol) const { return GetFieldIndex(Acol) >= 0; }

  // ---- fields described by parameter-form controls ----------------------------------------
  void LoadFromControls(const TJsonControl& Control, bool ADoClear);
  void LoadFromJsonHelper(TJsonHelper& Ajson);

 private:
  void ResetLoad();
  void AcceptRow(Tu_session& session, const TDataSet& row, const std::string& alias, bool ACheckCards);
  std::string ValueText(const TCustomFieldsVal* arr, int Index) const;
  bool IsEmptyValue(Tu_session& session, int Index, const TCustomFieldsVal* arr) const;
  void CheckOneField(Tu_session& session, int Index, int64_t Id, const TCustomFieldsVal* arr,
                     const std::string& key) const;
  std::string EmptySqlValue(int Index) const;

  int FOrderType;
  std::string FieldsCaptions_, Fields_;
  int CustomFields_CardID_ = 0;
  bool HaveGroups_ = false;
  std::string Tbname_, KeyField_, QueryJoins_;
  bool IsLoaded_ = false;
  std::vector<std::unique_ptr<TCustomField>> items_;
};

}  // namespace quenda
