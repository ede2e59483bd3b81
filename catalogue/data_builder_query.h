// TMarluxDataBuliderQuery: builds one SELECT statement over the views of a catalogue. Callers
// name columns by field domains, dotted paths that start at the master table and follow
// foreign keys to the wanted field: "bill.Client_ID.name" is the name of the bill's client,
// "bill.Client_ID" shows the client's name column too. Each domain becomes joined select
// tables with generated aliases (M1 for the master, M1J1 for the first table joined to it,
// M1J1J1 ...) and a query field; the query keeps the shown, grouped, ordered and filtered
// fields, and BuildSQLStrings writes the statement line by line, converting currency amounts
// through the catalogue's currency tables.
//
// What callers may rely on:
// - Values of conditions reach SQL only through the quoting routine and the number and date
//   formatters; key and GUID lists only as integers and quoted texts.
// - Every error is EMarluxDataBuilder; a failed operation may leave tables the walk added.
// - Every domain starts at the master table (the first table named); a domain starting at
//   another table is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/variant.h"
#include "catalogue/base/data_builder_object.h"
#include "catalogue/data_builder_sql.h"

namespace quenda {

class SqlLines;
class Tconnection;
class TMarluxDataBuliderTable;
class TMarluxDataBuliderTables;

// A dotted path from a catalogue table to a field, walked one part at a time.
struct TMarluxFieldDomain {
  using PSQLField = TMarluxDataBuliderSQL::PSQLField;

  int CurrFieldIndex = 0;  // parts consumed
  int Count = 0;  // number of "." in the domain
  std::string RestDomain;
  int NextFirstSubDomainChar = 1;  // 1-based scan position of ExtractNextSubDomain
  std::string Domain;
  TMarluxDataBuliderTable* FCurrPartTable = nullptr;
  TMarluxDataBuliderTable* FLastPartTable = nullptr;  // the last table reached
  std::string CurrPartStr;
  PSQLField CurrPartField = nullptr;
  PSQLField CurrPartTableRelativeField = nullptr;

  TMarluxFieldDomain() = default;
  // "" gives an empty domain; a text shorter than 5 characters or without "." raises the
  // empty-name error.
  TMarluxFieldDomain(std::string_view Text);
  TMarluxFieldDomain(const char* Text) : TMarluxFieldDomain(std::string_view(Text)) {}
  TMarluxFieldDomain(const std::string& Text) : TMarluxFieldDomain(std::string_view(Text)) {}
  operator std::string() const { return Domain; }

  // At least 5 characters and a ".".
  static bool IsDomainText(std::string_view Text);
  bool IsEmpty() const { return Domain.empty(); }
  void Reset();
  bool Bof() const { return CurrFieldIndex == 0; }
  bool Eof() const { return Count < CurrFieldIndex; }
  // One step of the walk; answers the part taken ("" when nothing is left).
  const std::string& Next(const TMarluxDataBuliderTables& OwnerTables);
  // The next word of an equation that is a domain; an empty domain when none is left.
  TMarluxFieldDomain ExtractNextSubDomain();
  // The domain holds an operator, a blank or another separator after its first character.
  bool IsEquation() const;
};

class TMarluxDataBuliderQuery : public TMarluxDataBuliderObject {
 public:
  using PSQLField = TMarluxDataBuliderSQL::PSQLField;
  enum TJoinType { jtDefualt, jtMaster, jtInnerJoin, jtOuterJoin };
  enum TAggregateType { atNone, atCount, atSum, atMin, atMax, atAvg, atGroupConcat };
  enum TOrderType { otAscending, otDescending };
  enum TChainType { ctAnd, ctOrAll, ctOrLastGroup };
  enum TReferanceType { rtByKey, rtBySelf };

  class TSelectField;

  class TSelectTable : public TMarluxDataBuliderObject {
   public:
    TMarluxDataBuliderQuery* Query = nullptr;
    TMarluxDataBuliderTable* Table = nullptr;
    TJoinType JoinType = jtDefualt;
    TSelectTable* JoinTable = nullptr;
    std::string JoinField;  // column of JoinTable in the join condition
    std::string LeftSideJoinField;  // column of this table; empty: its key column
    std::string RefNameSQL;  // alias
    int JoinedTablesCount = 0;
    std::string KeyFieldName, AsSelectKeyFieldName;  // set while the statement is written
    std::vector<TSelectTable*> JoindTables;
  };

  class TSelectField : public TMarluxDataBuliderObject {
   public:
    TOrderType OrderType = otAscending;
    TReferanceType OrderReferanceType = rtBySelf;
    TReferanceType GroupReferanceType = rtBySelf;
    std::string GroupTextFormat;
    bool IsShown = false;
    bool IsEquation = false;
    int FieldIndex = 0;  // 1-based position among the query's fields
    std::string OriginSQLFieldName;
    int RepeatedCount = 0;
    TMarluxDataBuliderQuery* Query = nullptr;
    std::string OriginAsSelectSQLFieldName;  // alias + "." + column
    TSelectTable* SelectedTable = nullptr;
    std::string FieldName;  // the view column
    std::string SQLFieldName;  // the column's alias in the statement
    std::string AsSelectSQLFieldName;  // the final expression, set while writing
    TMarluxDataBuliderTable* OriginTable = nullptr;
    std::string OriginFieldName;
    TMarluxFieldDomain DomainName;
    TAggregateType AggregateType = atNone;
    PSQLField Field = nullptr;
    TMarluxDataBuliderSQL::TFieldType FieldType = TMarluxDataBuliderSQL::ftNone;
    TMarluxDataBuilderCurrency FieldCurrency;
    void* RelatedObj = nullptr;
  };

  struct TSelectTableField {
    TSelectTable* SelectTable = nullptr;
    TSelectField* SelectField = nullptr;
  };

  struct TWhereValue {
    enum TWhereValueType { wvtString, wvtDate, wvtTime, wvtDateTime, wvtNumuric };
    Variant Value;
    TWhereValueType BasicType = wvtString;
    // The kind a variant gives: numbers, dates, else text.
    static TWhereValue From(const Variant& AValue);
    std::string SqlText() const;
  };

  class TWhereStatment : public TMarluxDataBuliderObject {
   public:
    TSelectField* WhereField = nullptr;
    TChainType WhereChainType = ctAnd;
    TReferanceType WhereReferanceType = rtBySelf;
    TWhereValue WhereValue;
    std::string WhereOperator;
    std::string WhereTextFormat = "%s";
  };
  class TWhereStatmentSingleKeyValue : public TWhereStatment {
   public:
    int32_t KeyValue = 0;
  };
  class TWhereStatmentSingleGUID : public TWhereStatment {
   public:
    std::string GUID;
  };
  class TWhereStatmentMultiGUID : public TWhereStatment {
   public:
    std::string GUIDList;  // comma-separated
  };
  class TWhereStatmentMultiKeyValue : public TWhereStatment {
   public:
    std::string KeyValues;  // comma-separated ids
  };

  struct TMasterTableJoin {
    std::string TableName, KeyName, OrderField;
  };

  // A join to the currency tables that gives a rate expression.
  class TCurrencyJoin {
   public:
    std::string TableCastName, EqualFieldCastName, JoinStr, OrginJoinStr;
  };
  class TCurrencyJoinList {
   public:
    TCurrencyJoinList(TMarluxDataBuliderQuery& Query, std::string TablesPrefix);
    // The rate of a fixed currency, of the currency a column holds, and of a currency at the
    // date a column holds (the dated bulletin rate, else the currency's own).
    std::string GetEqualField(int CurID);
    std::string GetEqualField(const std::string& JoinFieldID);
    std::string GetEqualField(int CurID, const std::string& JoinFieldID, const std::string& JoinFieldDate);
    const std::vector<std::unique_ptr<TCurrencyJoin>>& Items() const { return items_; }

   private:
    std::string FindOrAdd(int CurID, bool Dated, const std::string& JoinFieldDate, const std::string& JoinFieldID);

    TMarluxDataBuliderQuery& FQuery;
    std::string FTablesPrefix;
    std::vector<std::unique_ptr<TCurrencyJoin>> items_;
  };

  TMarluxDataBuliderQuery(Tconnection& AConnection, TMarluxDataBuliderTables& ATables);
  ~TMarluxDataBuliderQuery() override;
  TMarluxDataBuliderQuery(const TMarluxDataBuliderQuery&) = delete;
  TMarluxDataBuliderQuery& operator=(const TMarluxDataBuliderQuery&) = delete;

  // ---- model -------------------------------------------------------------------------------
  TSelectField* AddSelectField(const TMarluxFieldDomain& FieldDomain, const std::string& Caption,
                               TAggregateType AggregateType = atNone,
                               TMarluxDataBuliderSQL::TFieldType FieldType = TMarluxDataBuliderSQL::ftNone);
  // An empty FieldsArr means the table's key column.
  TSelectTable* AddSelectFields(const std::string& TableName, const std::vector<std::string>& FieldsArr,
                                TJoinType JoinType = jtDefualt, TSelectTable* JoinTable = nullptr,
                                const std::string& JoinField = "", TAggregateType AggregateType = atNone);
  TSelectTable* AddSelectFields(TMarluxDataBuliderTable* ATable, const std::vector<std::string>& FieldsArr,
                                TJoinType JoinType, TSelectTable* JoinTable, const std::string& JoinField,
                                TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName,
                                TAggregateType AggregateType);
  TSelectTableField AddSelectTableField(TMarluxDataBuliderTable* ATable, const std::string& FieldName,
                                        TJoinType JoinType, TSelectTable* JoinTable, const std::string& JoinField,
                                        TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName,
                                        TAggregateType AggregateType, const std::string& FieldDomainNameStr = "");
  TSelectTable* AddAggregateField(TMarluxDataBuliderTable* ATable, const std::string& FieldName,
                                  TAggregateType AggregateType);
  TSelectField* AddOrderField(const TMarluxFieldDomain& FieldDomain, TOrderType OrderType = otAscending,
                              TReferanceType ReferanceType = rtBySelf);
  TSelectField* AddGroupField(const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType = rtBySelf,
                              const std::string& GroupTextFormat = "");
  // One condition per field: a second one on the same field returns the first and adds nothing.
  TSelectField* AddWhereField(const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType, TChainType ChainType,
                              const std::string& AOperator, const Variant& Value,
                              const std::string& WhereTextFormat = "",
                              TMarluxDataBuliderSQL::TFieldType FieldType = TMarluxDataBuliderSQL::ftNone);
  // A further condition on a field that may have one already (the end of a range).
  TSelectField* AddFurtherWhereField(const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType,
                                     TChainType ChainType, const std::string& AOperator, const Variant& Value);
  // Filters of the master table.
  void AddWhereByKeyField(int32_t KeyValue);
  void AddWhereByKeysList(const std::string& KeyValues);
  void AddWhereByGUID(const std::string& GUID);
  void AddWhereByGUIDList(const std::string& GUIDList);
  void AddLimitClause(int32_t LimitFrom, int32_t LimitCount);
  void AddMasterTableJoin(const std::string& TableName, const std::string& KeyField, const std::string& OrderField);

  TSelectField* GetFieldByDomain(const TMarluxFieldDomain& Domain) const;
  TSelectField* GetFindOrAddFieldByDomain(const TMarluxFieldDomain& Domain);
  std::string GetFieldSQLName(const TMarluxDataBuliderTable* ATable, const std::string& FieldName) const;
  std::string GetFieldSQLIDName(const TMarluxDataBuliderTable* ATable, const std::string& FieldName) const;

  TSelectTable* MasterTable() const;
  void SetMasterTable(TMarluxDataBuliderTable* Value);
  const std::vector<std::unique_ptr<TSelectTable>>& Tables() const { return FTables; }
  const std::vector<TSelectField*>& SelectFields() const { return FSelectFields; }
  const std::vector<std::unique_ptr<TSelectField>>& Fields() const { return FFields; }
  bool GetFoundRows() const { return FGetFoundRows; }
  void SetGetFoundRows(bool Value) { FGetFoundRows = Value; }
  TMarluxDataBuliderTables& OwnerTables() const { return *FOwnerTables; }
  TCurrencyJoinList& CurrencyJoinList() { return *FCurrencyJoinList; }

  TMarluxDataBuilderCurrency QueryCurrency;

  // ---- statement ---------------------------------------------------------------------------
  // Clears SQL and writes the statement; "No Master Table" without a master table.
  void BuildSQLStrings(SqlLines* SQL);
  // Runs the statement and answers whether it gave no row.
  bool IsEmpty();

 private:
  TSelectField* AddWhereStatement(const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType,
                                  TChainType ChainType, const std::string& AOperator, const Variant& Value,
                                  const std::string& WhereTextFormat, TMarluxDataBuliderSQL::TFieldType FieldType);
  TSelectTable* GetOrAddTable(TMarluxDataBuliderTable* T, TJoinType J, const std::string& LeftSideJoinField,
                              const std::string& JoinField, TSelectTable* P);
  TSelectField* WalkDomain(const TMarluxFieldDomain& Domain, bool Shown, TAggregateType AggregateType,
                           const std::string& Caption);
  TSelectField* MakeField(TSelectTable* S, const std::string& N, const TMarluxFieldDomain& Domain,
                          TAggregateType AggregateType, TMarluxDataBuilderCurrency Currency,
                          TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName);
  TSelectField* NewField(TSelectTable* S, const std::string& N, const TMarluxFieldDomain& Domain,
                         TAggregateType AggregateType, TMarluxDataBuilderCurrency Currency,
                         TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName);
  TSelectField* AddEquationField(const TMarluxFieldDomain& Domain, const std::string& Caption);
  TSelectTable* JoinForDomainPart(TSelectTable* Current, const std::string& Part);
  std::string FinalExpression(TSelectField& Field);
  std::string ExpandRelated(TSelectTable& S, const std::string& Text);
  std::string ReferenceColumn(const TSelectField& Field, TReferanceType Type) const;
  void WriteSelectList(SqlLines& SQL);
  void WriteFrom(SqlLines& SQL);
  void WriteMasterFilters(SqlLines& SQL);
  void WriteFieldConditions(SqlLines& SQL);
  void WriteGroupOrderLimit(SqlLines& SQL);

  std::vector<std::unique_ptr<TSelectField>> FFields;
  std::vector<TSelectField*> FOrderFields, FGroupFields;
  std::vector<std::unique_ptr<TWhereStatment>> FWhereFields;
  std::vector<TSelectField*> FSelectFields, FEquationFields;
  std::vector<std::unique_ptr<TSelectTable>> FTables;
  std::vector<std::unique_ptr<TWhereStatment>> FWhereStatments;
  TMarluxDataBuliderTables* FOwnerTables;
  TMasterTableJoin FMasterTableJoin;
  Tconnection* DB;
  std::unique_ptr<TCurrencyJoinList> FCurrencyJoinList;
  int32_t FLimitFrom = 0, FLimitCount = 0;
  bool FGetFoundRows = false;
};

}  // namespace quenda
