// The grid's dynamic data: every row may carry, per catalogue reference, the key of one record
// (a client, an item, a bill ...). The grid learns these values while it is filled (data-set
// fields or JSON members named like a reference's lookup fields), from its reference columns
// or when code sets them, and uses them to
// - offer the actions of the referenced records in the row popup;
// - show dynamic-data columns: read-only columns showing a field of the referenced table (or of
//   a table reached from it through foreign keys), fetched for all rows at once by one query
//   per reference and table path, joined to a MEMORY temporary table of the rows' values;
// - group rows into trees (tree_struct.h).
//
// What callers may rely on:
// - One refresh serves every dynamic-data column of a grid; the temporary table lives only
//   during it and is dropped even when the refresh fails.
// - Names that reach SQL as identifiers (grid and reference names) must be plain
//   [A-Za-z0-9_]; any other raises EStringGrid before anything runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/base/dynamic_data.h"
#include "grid/control/calc_cols.h"
#include "grid/control/grid_object.h"
#include "grid/control/row_lists.h"

namespace quenda {

class Tconnection;
class TDataSet;
class TQuery;
class TMarluxDataBuliderTable;
class TMarluxDataBuliderTables;
class TMarluxGridActionList;

// What a row class tells of itself in place of run-time type information: its integer fields
// and properties (in declaration order) and the objects it holds that the reference walk
// descends into. A row class that carries record keys derives from it as well.
class TRowClassReferences {
 public:
  struct TField {
    std::string Name;
    int Value = 0;
  };
  struct TNested {
    std::string Caption;
    const TRowClassReferences* Object = nullptr;
  };
  virtual ~TRowClassReferences() = default;
  virtual std::string ClassCaption() const { return {}; }
  virtual void ListReferenceFields(std::vector<TField>& Fields) const = 0;
  virtual void ListNestedObjects(std::vector<TNested>& Nested) const {}
};

// The references a grid sees: the program-wide registry first, then the grid's own.
struct TGridAllRefs {
  static int Count(TMarluxStringGrid& Grid);
  static TMG_DynamicData::TReferance* GetItems(TMarluxStringGrid& Grid, int Index);
  // Case-insensitive; null when the grid sees no reference of that name.
  static TMG_DynamicData::TReferance* ByName(TMarluxStringGrid& Grid, const std::string& Name);
};

// The reference values of one row (its "Referances"), made on first use.
TMG_DynamicData::TRefValList& RowReferances(TMarluxGridRow& Row);
// Makes a row's reference values (registered as the row part "Referances").
std::unique_ptr<TMarluxGridRowSubObject> MakeRowReferances(TMarluxGridRow* Row);
// The catalogue table that declared a reference (the first live one); null when none.
TMarluxDataBuliderTable* GetRefDataBuilderTable(const TMG_DynamicData::TReferance* Ref);

class TMarluxGridDynamicDataCol : public TMarluxGridExpressionCol {
 public:
  TMarluxGridDynamicDataCol(TMarluxStringGrid* Owner, int ACol);

  std::string RefName;
  std::string TablesList;      // the referenced table first, then the tables reached from it
  std::string FieldsKeysList;  // the foreign keys between them (the first item empty)
  std::string FieldName;       // the shown field of the last table
  std::string FieldDomain;     // the path handed to the SELECT builder
  std::string LastTableName() const;

  // {"RefName", "TablesList", "FieldName", "FieldDomain", "FieldsKeysList"}.
  std::string AsJSON() const;
  void SetAsJSON(const std::string& Json);

  void RefreshAllValues() override;
  // A dynamic-data cell holds a fetched value, not an expression: nothing to recalculate.
  void RefreshRowValue(int ARow) override {}
  void FillCellFromDBField(int ARow);
  // The key of the record the cell shows ("DynamicFieldID").
  int GetID(int ARow);

  // The fields bound for one refresh (indexes in BoundData; -1 unbound).
  TDataSet* BoundData = nullptr;
  int RelatedDBFieldStr = -1;
  int RelatedDBFieldID = -1;
};

// The per-grid worker, attached to the grid (one per grid, made on first request).
class TMG_DynamicDataProcs : public TMarluxGridObject {
 public:
  // Dynamic-data columns of one reference and table path: they share one query.
  class TDynamicColsList {
   public:
    explicit TDynamicColsList(TMG_DynamicDataProcs& Procs) : FDataProcs(&Procs) {}
    std::string RefName, TablesList, FieldsKeysList;
    std::vector<TMarluxGridDynamicDataCol*> Cols;
    std::unique_ptr<TQuery> FDataSet;
    int FRowNumField = -1;
    // Swallows every error: the group then stays without data.
    void FillDatasetFromDB(bool IsSingleRowTable, TMarluxGridRow* SingleRowObj, const std::string& RefTableName,
                           Tconnection* Conn);
    // The merge step over the result ordered by row number.
    void DoFillCols(int ARow);
    void DoFillColsSingleRow(int ARow);
    // The statement the group runs (empty when no catalogue is known).
    std::string BuildSql(bool IsSingleRowTable, TMarluxGridRow* SingleRowObj, const std::string& RefTableName,
                         Tconnection& Conn);

   private:
    TMG_DynamicDataProcs* FDataProcs;
    std::vector<std::pair<std::string, std::string>> bindings_;  // per column: value and key result names
  };
  class TDynamicColsAllLists {
   public:
    explicit TDynamicColsAllLists(TMG_DynamicDataProcs& Procs) : FDataProcs(&Procs) {}
    void AddRelatedColsFromGrid(TMarluxStringGrid& AGrid);
    void AddColumn(TMarluxGridDynamicDataCol* ACol);
    TDynamicColsList* GetListByParams(const std::string& RefName, const std::string& Table,
                                      const std::string& FieldsKeyList);
    void FillAllDatasetsFromDB(const std::string& RefTableName, Tconnection* Conn);
    void FillAllDatasetsFromDB(TMarluxGridRow* RowObj, Tconnection* Conn);
    void DoFillAllCols(int ARow, bool IsSingleRow);
    std::vector<std::unique_ptr<TDynamicColsList>> Lists;

   private:
    TMG_DynamicDataProcs* FDataProcs;
  };

  // Row procedures, called by the grid.
  struct RowProcs {
    static void FillRefereancesFromDataTable(TMarluxGridRow* RowObj, TDataSet& Dataset);
    static void FillRefereancesFromSuperObject(TMarluxGridRow* RowObj, const boost::json::object& SuperO);
    static void ReferanceSetValue(TMarluxGridRow* RowObj, const std::string& RefName, int Value);
    static void DoAddRowActions(TMarluxGridRow* RowObj, TMarluxGridActionList& Actions);
  };

  explicit TMG_DynamicDataProcs(TMarluxStringGrid* AGrid);
  ~TMG_DynamicDataProcs() override;

  static TMG_DynamicDataProcs& GetDataProcs(TMarluxStringGrid& AGrid);
  // The grid's own registry (made on first use, lives with the grid).
  static TMG_DynamicData& GridDynamicData(TMarluxStringGrid& AGrid);
  const TMG_DynamicData* OwnRegistry() const { return own_registry_.get(); }
  static void DoBeforeFillFromSuperO(TMarluxStringGrid& AGrid);
  static void DoAfterFillFromSuperO(TMarluxStringGrid& AGrid);
  static bool AddDynamicColsToGrid(TMarluxStringGrid& AGrid, const std::string& TablesList,
                                   const std::string& FieldsKeyList, const std::string& FieldsDomain,
                                   const std::string& RefName, const std::vector<std::string>& FieldsName,
                                   const std::vector<std::string>& ColsCaptions, bool IsPublicCols);
  static TMarluxGridDynamicDataCol* AddDynamicColFromJson(TMarluxStringGrid& AGrid, const std::string& ColName,
                                                          const std::string& ColTitle);
  static void RefreshAllDynamicCols(TMarluxGridDynamicDataCol* SenderCol);
  // An empty TableName becomes "Grid_" + grid name + "_Refers"; without Conn the grid's.
  static bool UploadReferancesToDatabase(TMarluxStringGrid& AGrid, Tconnection* Conn, std::string& TableName);
  static void DestroyReferanceTempTable(TMarluxStringGrid& AGrid, Tconnection* Conn, const std::string& TableName);
  // The upload's statements: the table script, then the insert batches of at most 1000 rows.
  static std::vector<std::string> UploadStatements(TMarluxStringGrid& AGrid, const std::string& TableName);
  // Fetches the dynamic-data cells of one row (after its reference was set by code).
  void RefreshRowDynamicCols(TMarluxGridRow* RowObj);
  // Reference values from the row object's class: fields named like a lookup field, values above
  // 0, grouped under the caption path; the row, its objects and theirs are walked.
  std::unique_ptr<TMG_DynamicData::TRefValList> FillRttiRefListFromRowClass(TMarluxGridRow* RowObj);
  // Reference values from the reference columns of the row (zero values included).
  std::unique_ptr<TMG_DynamicData::TRefValList> FillRefFieldListFromRowClass(TMarluxGridRow* RowObj);

  const std::vector<TMG_DynamicData::TReferance*>& UsedReferances() const { return used_; }
  void AddUsed(TMG_DynamicData::TReferance* Ref);
  TMarluxGridDynamicDataCol* FFirstUsedUpdateDynamicCol = nullptr;
  int FTotalRefsCount = 0;
  // The group rows of the grid's tree, appended after the data rows.
  TMarluxGridRowList TreeStructRowsList;

 private:
  void DoBeforeFillFromDataset(TDataSet& Dataset);
  void DoAfterFill();

  std::vector<std::pair<TMG_DynamicData::TReferance*, int>> FRefFieldList;  // reference, data-set field
  std::vector<TMG_DynamicData::TReferance*> used_;
  std::unique_ptr<TMG_DynamicData> own_registry_;
  std::unique_ptr<TMG_DynamicData::TRefValList> FRttiFieldsRefs, FRefFieldsRefs;
};

}  // namespace quenda
