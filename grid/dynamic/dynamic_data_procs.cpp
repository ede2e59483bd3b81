/*
 * Fills grid columns with database fields that are reached through integer references held by the
 * rows. While a grid is filled from a dataset or from JSON, the row procedures collect reference
 * values into a per-row list and note in used_ which references occur. After the fill, those
 * values go into a temporary table, columns with the same reference and tables path share a query,
 * and the results are written to the cells in row order. A change to one row skips the temporary
 * table and queries by that row's value. The reference lists and the ids kept in cells also feed
 * the row's popup actions. One worker object per grid carries the state between steps, so a fill's
 * before, per-row and after calls must keep that order.
 */
#include "grid/dynamic/dynamic_data_procs.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "common/text_util.h"
#include "catalogue/data_builder_query.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/json_values.h"
#include "grid/control/popups.h"
#include "grid/control/row_lists.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/grid_identifiers.h"

namespace quenda {

namespace detail_dynamic_procs {

// RowReferances finds the row's list under this key, so whatever attaches the sub-object to a row
// must use the same spelling.
constexpr const char* kRowRefsKind = "Referances";
// Name of the cell collection entry that holds the fetched record's key. FillCellFromDBField
// writes it, DoFillColsSingleRow zeroes it and GetID reads it.
constexpr const char* kDynamicFieldID = "DynamicFieldID";
constexpr int kUploadBatchRows = 1000;

class TRowRefsSubObject : public TMarluxGridRowSubObject {
 public:
  using TMarluxGridRowSubObject::TMarluxGridRowSubObject;
  TMG_DynamicData::TRefValList List;
  // Merges into the present list without clearing it first, so entries for references that the
  // source row lacks stay. A source of another sub-object type is ignored.
  void Assign(const TMarluxGridRowSubObject& Orgin) override {
    if (auto* o = dynamic_cast<const TRowRefsSubObject*>(&Orgin))
      for (int i = 0; i < o->List.Count(); ++i) List.AddOrSetVal(o->List[i].Ref, o->List[i].Value, o->List[i].Group);
  }
};

// Keeps empty parts and returns at least one element: "a,,b" gives "a", "" and "b", and a text
// without a comma comes back whole. LastTableName relies on this when it calls back().
std::vector<std::string> SplitComma(const std::string& Text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = Text.find(',', start);
    out.push_back(Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// Runs Work inside one grid update, closed also when Work raises.
template <class Work>
void InGridUpdate(TMarluxStringGrid& Grid, Work&& W) {
  Grid.InUpdate(true, std::forward<Work>(W));
}

}  // namespace detail_dynamic_procs

using namespace detail_dynamic_procs;

// ---- references --------------------------------------------------------------------------------

int TGridAllRefs::Count(TMarluxStringGrid& Grid) {
  // Reads the grid's own registry through a pointer that may be null, so counting does not create
  // a registry for a grid that has none.
  const TMG_DynamicData* own = TMG_DynamicDataProcs::GetDataProcs(Grid).OwnRegistry();
  return TMG_DynamicData::Global().Referances().Count() + (own ? own->Referances().Count() : 0);
}

// Presents two registries as one index range, the global references first and the grid's own after
// them. With 3 global and 2 own references, index 4 becomes own index 1, and index 5 gives null.
// Going past the global part creates the grid's own registry if it did not exist yet.
TMG_DynamicData::TReferance* TGridAllRefs::GetItems(TMarluxStringGrid& Grid, int Index) {
  const auto& global = TMG_DynamicData::Global().Referances();
  if (Index < 0) return nullptr;
  if (Index < global.Count()) return &global[Index];
  const auto& own = TMG_DynamicDataProcs::GridDynamicData(Grid).Referances();
  Index -= global.Count();
  return Index < own.Count() ? &own[Index] : nullptr;
}

// The comparison is SameText, and the search follows GetItems order, so a global reference wins
// over one of the grid's own with the same name.
TMG_DynamicData::TReferance* TGridAllRefs::ByName(TMarluxStringGrid& Grid, const std::string& Name) {
  for (int i = 0, n = Count(Grid); i < n; ++i)
    if (TMG_DynamicData::TReferance* r = GetItems(Grid, i); r && SameText(r->RefName, Name)) return r;
  return nullptr;
}

// Returns the list that lives inside the row, so callers change the row itself. A row without the
// sub-object raises an error here instead of yielding an empty list.
TMG_DynamicData::TRefValList& RowReferances(TMarluxGridRow& Row) {
  auto* sub = dynamic_cast<TRowRefsSubObject*>(Row.SubObject(kRowRefsKind));
  if (!sub) EStringGrid::RaiseExp("Row references are not registered");
  return sub->List;
}

std::unique_ptr<TMarluxGridRowSubObject> MakeRowReferances(TMarluxGridRow* Row) {
  return std::make_unique<TRowRefsSubObject>(Row);
}

// Finds the first table that uses the reference and whose catalogue is still in the list of live
// catalogues. Callers go on to use Parent(), which is why a table without a listed parent is
// passed over.
TMarluxDataBuliderTable* GetRefDataBuilderTable(const TMG_DynamicData::TReferance* Ref) {
  if (!Ref) return nullptr;
  const auto live = TMarluxDataBuliderTables::DataBuliderTablesList();
  for (TMarluxDataBuliderObject* o : Ref->UsedByObjects)
    if (auto* t = dynamic_cast<TMarluxDataBuliderTable*>(o);
        t && t->Parent() && std::find(live.begin(), live.end(), t->Parent()) != live.end())
      return t;
  return nullptr;
}

// ---- the column ----------------------------------------------------------------------------------

TMarluxGridDynamicDataCol::TMarluxGridDynamicDataCol(TMarluxStringGrid* Owner, int ACol)
    : TMarluxGridExpressionCol(Owner, ACol) {
  // dtDefualt marks the type as undecided. The first value that FillCellFromDBField writes settles
  // it from the database field.
  SetDataType(dtDefualt);
}

// The tables path is comma separated and its last entry is the table the shown field belongs to:
// "orders,customers,cities" gives "cities". DoAddRowActions uses it to find the table's actions.
std::string TMarluxGridDynamicDataCol::LastTableName() const {
  std::vector<std::string> tables = SplitComma(TablesList);
  return tables.back();
}

// Saves the definition of the column alone. The data type and the binding to a dataset are left
// out, as they are worked out again on the next refresh. The keys must match those read in
// SetAsJSON.
std::string TMarluxGridDynamicDataCol::AsJSON() const {
  boost::json::object o;
  o["RefName"] = RefName;
  o["TablesList"] = TablesList;
  o["FieldName"] = FieldName;
  o["FieldDomain"] = FieldDomain;
  o["FieldsKeysList"] = FieldsKeysList;
  return boost::json::serialize(o);
}

void TMarluxGridDynamicDataCol::SetAsJSON(const std::string& Json) {
  boost::json::object o;
  // Text that does not parse as an object leaves the present definition untouched, since nothing
  // has been assigned yet.
  if (!ParseGridJsonObject(Json, o)) return;
  RefName = JsonValueStr(o, "RefName", "");
  TablesList = JsonValueStr(o, "TablesList", "");
  FieldName = JsonValueStr(o, "FieldName", "");
  FieldDomain = JsonValueStr(o, "FieldDomain", "");
  FieldsKeysList = JsonValueStr(o, "FieldsKeysList", "");
}

void TMarluxGridDynamicDataCol::RefreshAllValues() { TMG_DynamicDataProcs::RefreshAllDynamicCols(this); }

void TMarluxGridDynamicDataCol::FillCellFromDBField(int ARow) {
  // A column whose group has no dataset, or whose field was not in the result, is skipped here and
  // its cell keeps what it had.
  if (!BoundData || RelatedDBFieldStr < 0) return;
  TField f = BoundData->Fields(RelatedDBFieldStr);
  // The type is taken from the field once and then stays, so later fills format values the same
  // way. A date-time field becomes dtDate, so its time part shows only if the column was set to
  // dtDatetime beforehand. Field types not listed leave dtDefualt in place, and the value is
  // written as text.
  if (DataType() == dtDefualt) {
    switch (f.DataType()) {
      case TFieldType::String: SetDataType(dtString); break;
      case TFieldType::Integer: SetDataType(dtInteger); break;
      case TFieldType::Float: SetDataType(dtFloat); break;
      case TFieldType::Date:
      case TFieldType::DateTime: SetDataType(dtDate); break;
      case TFieldType::Time: SetDataType(dtTime); break;
      default: break;
    }
  }
  TMarluxStringGrid& g = Grid();
  int c = ColIndex();
  switch (DataType()) {
    case dtString: g.SetCells(c, ARow, f.AsString()); break;
    case dtInteger: g.SetIntegerCell(c, ARow, f.AsInteger()); break;
    case dtFloat: g.SetFloatCell(c, ARow, f.AsFloat()); break;
    case dtDatetime: g.SetDateCell(c, ARow, f.AsDateTime()); break;
    // Date and time share one number, with days before the point and the fraction of a day after
    // it. For 45000.75 the date branch keeps 45000 and the time branch below keeps 0.75, which is
    // 18:00.
    case dtDate: g.SetDateCell(c, ARow, TDateTime(std::floor(f.AsDateTime().Value()))); break;
    case dtTime: {
      double v = f.AsDateTime().Value();
      g.SetDateCell(c, ARow, TDateTime(v - std::floor(v)));
      break;
    }
    case dtBoolean: g.SetBooleanCell(c, ARow, f.AsString() == "Y"); break;
    default: g.SetCells(c, ARow, f.AsString()); break;
  }
  // The key of the record behind the text is stored with the cell, so that a popup action can
  // later open that record through GetID.
  if (RelatedDBFieldID >= 0)
    if (TMarluxGridCell* cell = GetCellObject(ARow))
      cell->SetCollectionValue(kDynamicFieldID, Variant(0),
                               Variant(BoundData->Fields(RelatedDBFieldID).AsInteger()));
}

// Gives 0 when the row has no cell object or when no id was stored. DoAddRowActions treats 0 as no
// record.
int TMarluxGridDynamicDataCol::GetID(int ARow) {
  TMarluxGridCell* cell = GetCellObject(ARow);
  if (!cell) return 0;
  Variant v = cell->GetCollectionValue(kDynamicFieldID, Variant(0));
  return static_cast<int>(v.AsInt64());
}

// ---- the worker ------------------------------------------------------------------------------------

TMG_DynamicDataProcs::TMG_DynamicDataProcs(TMarluxStringGrid* AGrid) : TMarluxGridObject(AGrid, true) {}
TMG_DynamicDataProcs::~TMG_DynamicDataProcs() = default;

TMG_DynamicDataProcs& TMG_DynamicDataProcs::GetDataProcs(TMarluxStringGrid& AGrid) {
  // The grid's list of related objects is the registry of workers: an existing one is reused, so
  // the fill state is shared by all calls for the same grid.
  for (TMarluxGridObject* o : AGrid.ReleatedObjects())
    if (auto* p = dynamic_cast<TMG_DynamicDataProcs*>(o)) return *p;
  return *new TMG_DynamicDataProcs(&AGrid);  // the grid owns it
}

// Creates the grid's own registry on first use. Count reads OwnRegistry instead, to avoid this
// side effect.
TMG_DynamicData& TMG_DynamicDataProcs::GridDynamicData(TMarluxStringGrid& AGrid) {
  TMG_DynamicDataProcs& p = GetDataProcs(AGrid);
  if (!p.own_registry_) p.own_registry_ = std::make_unique<TMG_DynamicData>();
  return *p.own_registry_;
}

void TMG_DynamicDataProcs::AddUsed(TMG_DynamicData::TReferance* Ref) {
  // The list must be free of duplicates because UploadStatements makes one table column and one
  // index for each entry. Its order is the order of first use.
  if (std::find(used_.begin(), used_.end(), Ref) == used_.end()) used_.push_back(Ref);
}

// Resolves the lookup field names to field indexes once per fill, so that the rows need no name
// searches. A reference gets one pair for each of its lookup fields found in the dataset, and
// fields that are absent are left out.
void TMG_DynamicDataProcs::DoBeforeFillFromDataset(TDataSet& Dataset) {
  FRefFieldList.clear();
  used_.clear();
  TMarluxStringGrid& g = Grid();
  for (int i = 0, n = TGridAllRefs::Count(g); i < n; ++i) {
    TMG_DynamicData::TReferance* ref = TGridAllRefs::GetItems(g, i);
    for (const std::string& lookup : ref->AutoLookupFields)
      if (int f = Dataset.FindField(lookup); f >= 0) FRefFieldList.emplace_back(ref, f);
  }
}

void TMG_DynamicDataProcs::DoAfterFill() {
  // Clearing the leading column lets the first dynamic column found below take that role. One call
  // is enough, because RefreshAllDynamicCols serves the dynamic columns of the whole grid.
  FFirstUsedUpdateDynamicCol = nullptr;
  if (used_.empty()) return;
  TMarluxStringGrid& g = Grid();
  for (int c = 0; c < g.ColCount(); ++c)
    if (auto* col = dynamic_cast<TMarluxGridDynamicDataCol*>(g.GetColObject(c))) {
      RefreshAllDynamicCols(col);
      return;
    }
}

void TMG_DynamicDataProcs::RowProcs::FillRefereancesFromDataTable(TMarluxGridRow* RowObj, TDataSet& Dataset) {
  if (!RowObj) return;
  TMG_DynamicDataProcs& p = GetDataProcs(RowObj->Grid());
  // The record position drives the fill: the first record resets the state and the last one
  // triggers the refresh at the end of this method. The dataset therefore has to be walked from
  // first to last, with one call per record.
  if (Dataset.Bof() || Dataset.RecNo() <= 1) p.DoBeforeFillFromDataset(Dataset);
  if (!p.FRefFieldList.empty()) {
    TMG_DynamicData::TRefValList& refs = RowReferances(*RowObj);
    for (auto& [ref, field] : p.FRefFieldList) {
      // A null field counts as 0, which is still stored and still marks the reference as used. The
      // JSON fill differs, as it skips zeros.
      int value = Dataset.Fields(field).IsNull() ? 0 : Dataset.Fields(field).AsInteger();
      refs.AddOrSetVal(ref, value, "");
      p.AddUsed(ref);
      ref->AddUniqueVal(value);
    }
  }
  if (Dataset.RecNo() == Dataset.RecordCount()) p.DoAfterFill();
}

// A JSON fill has no record position to show where it starts and ends, so the caller must call
// this before the first row and DoAfterFillFromSuperO after the last one.
void TMG_DynamicDataProcs::DoBeforeFillFromSuperO(TMarluxStringGrid& AGrid) {
  TMG_DynamicDataProcs& p = GetDataProcs(AGrid);
  p.FTotalRefsCount = TGridAllRefs::Count(AGrid);
  p.used_.clear();
}

void TMG_DynamicDataProcs::RowProcs::FillRefereancesFromSuperObject(TMarluxGridRow* RowObj,
                                                                    const boost::json::object& SuperO) {
  if (!RowObj) return;
  TMarluxStringGrid& g = RowObj->Grid();
  TMG_DynamicDataProcs& p = GetDataProcs(g);
  // The count was taken once before the fill, which lets rows leave early when there are no
  // references. Without the preceding DoBeforeFillFromSuperO call it would be the count of an
  // earlier fill.
  if (p.FTotalRefsCount == 0) return;
  for (int i = 0, n = TGridAllRefs::Count(g); i < n; ++i) {
    TMG_DynamicData::TReferance* ref = TGridAllRefs::GetItems(g, i);
    for (const std::string& lookup : ref->AutoLookupFields) {
      int value = JsonValueInt(SuperO, lookup, 0);
      // A missing field also reads as 0. It is skipped, so it neither overwrites an entry the row
      // already has nor makes the reference count as used.
      if (value == 0) continue;
      RowReferances(*RowObj).AddOrSetVal(ref, value, "");
      p.AddUsed(ref);
    }
  }
}

void TMG_DynamicDataProcs::DoAfterFillFromSuperO(TMarluxStringGrid& AGrid) { GetDataProcs(AGrid).DoAfterFill(); }

// Changes one reference and refetches the dynamic cells of this row alone. An unknown reference
// name is ignored without an error.
void TMG_DynamicDataProcs::RowProcs::ReferanceSetValue(TMarluxGridRow* RowObj, const std::string& RefName, int Value) {
  if (!RowObj) return;
  TMG_DynamicData::TReferance* ref = TGridAllRefs::ByName(RowObj->Grid(), RefName);
  if (!ref) return;
  RowReferances(*RowObj).AddOrSetVal(ref, Value, "");
  GetDataProcs(RowObj->Grid()).RefreshRowDynamicCols(RowObj);
}

// ---- refresh ---------------------------------------------------------------------------------------

std::vector<std::string> TMG_DynamicDataProcs::UploadStatements(TMarluxStringGrid& AGrid, const std::string& TableName) {
  TMG_DynamicDataProcs& p = GetDataProcs(AGrid);
  // Names are joined into the SQL text, where they cannot be passed as parameters, so the table
  // name and the reference names are checked before any statement is built.
  RequireGridIdentifier(TableName);
  for (TMG_DynamicData::TReferance* ref : p.used_) RequireGridIdentifier(ref->RefName);
  SqlLines script;
  // Dropping first matters because the table name is fixed per grid: "if not exists" would
  // otherwise keep a table left from an earlier refresh, with its old columns and rows.
  script.Add("DROP TABLE IF EXISTS " + TableName + ";");
  script.Add("CREATE TEMPORARY TABLE if not exists " + TableName);
  script.Add("(");
  script.Add("__RowNum INT(11) DEFAULT 0");
  for (TMG_DynamicData::TReferance* ref : p.used_) script.Add("," + ref->RefName + " INT(11) DEFAULT 0");
  script.Add(",PRIMARY KEY (__RowNum)");
  for (TMG_DynamicData::TReferance* ref : p.used_)
    script.Add(",Index UK_" + ref->RefName + " (" + ref->RefName + ")");
  script.Add(")");
  script.Add("ENGINE = MEMORY;");
  std::vector<std::string> out{script.Text()};
  // The insert names no columns, so the values must follow the column order of the table: the row
  // number first, then the references in used_ order. Both loops walk the same list for that
  // reason.
  const std::string head = "insert into " + TableName + " values ";
  std::string batch;
  for (int r = AGrid.FirstDataRow(); r <= AGrid.LastDataRow(); ++r) {
    std::string line = "(" + std::to_string(r);
    TMarluxGridRow* row = AGrid.GetRowObject(r);
    for (TMG_DynamicData::TReferance* ref : p.used_)
      line += "," + std::to_string(row ? RowReferances(*row).GetRefValue(ref->RefName) : 0);
    batch += (batch.empty() ? "" : ",\n") + line + ")";
    // Sends a batch at each multiple of 1000 and at the last row. Data rows 1 to 2500 give batches
    // ending at 1000, 2000 and 2500, so four statements with the creating script. The r > 0 test
    // keeps row 0 from being sent alone, since 0 % 1000 is also 0. A grid without data rows yields
    // just the creating script.
    if ((r > 0 && r % kUploadBatchRows == 0) || r == AGrid.LastDataRow()) {
      out.push_back(head + "\n" + batch);
      batch.clear();
    }
  }
  return out;
}

bool TMG_DynamicDataProcs::UploadReferancesToDatabase(TMarluxStringGrid& AGrid, Tconnection* Conn,
                                                      std::string& TableName) {
  // TableName works both ways: an empty name is replaced by one built from the grid's name, and
  // the caller needs that name to join and later drop the table.
  if (TableName.empty()) TableName = "Grid_" + AGrid.Name() + "_Refers";
  if (!Conn) Conn = AGrid.GetMyConnection();
  if (!Conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  // The order counts, as the first statement creates the table the others insert into. MySQL keeps
  // a temporary table private to its session, so the queries that join it must run on the same
  // connection.
  for (const std::string& statement : UploadStatements(AGrid, TableName)) Conn->execute_script(statement);
  return true;
}

void TMG_DynamicDataProcs::DestroyReferanceTempTable(TMarluxStringGrid& AGrid, Tconnection* Conn,
                                                     const std::string& TableName) {
  if (!Conn) Conn = AGrid.GetMyConnection();
  if (!Conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  RequireGridIdentifier(TableName);
  // IF EXISTS lets this run even when the upload failed before the table was created.
  Conn->execute_script("DROP TABLE IF EXISTS " + TableName + ";");
}

void TMG_DynamicDataProcs::RefreshAllDynamicCols(TMarluxGridDynamicDataCol* SenderCol) {
  if (!SenderCol) return;
  TMarluxStringGrid& g = SenderCol->Grid();
  TMG_DynamicDataProcs& p = GetDataProcs(g);
  // The first column to ask becomes the leader and calls from other columns return at once. When a
  // grid refreshes its columns one after another, the upload and the queries thus run for the
  // leader alone. DoAfterFill and AddDynamicColsToGrid clear the leader.
  if (!p.FFirstUsedUpdateDynamicCol) p.FFirstUsedUpdateDynamicCol = SenderCol;
  if (SenderCol != p.FFirstUsedUpdateDynamicCol) return;
  // Rows that refer to nothing leave nothing to fetch (a layout applied before any fill).
  if (p.used_.empty()) return;
  std::string table;
  // Holds the datasets that the columns read from, so it has to outlive the loop that writes the
  // cells.
  TDynamicColsAllLists groups(p);
  auto drop = [&] {
    if (!table.empty()) DestroyReferanceTempTable(g, g.GetMyConnection(), table);
  };
  try {
    InGridUpdate(g, [&] {
      UploadReferancesToDatabase(g, nullptr, table);
      groups.AddRelatedColsFromGrid(g);
      groups.FillAllDatasetsFromDB(table, g.GetMyConnection());
      // Rows must go upwards, because DoFillCols moves through the result in one direction.
      for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) groups.DoFillAllCols(r, false);
    });
  } catch (...) {
    // An error while dropping the table is swallowed so that the error which stopped the refresh
    // is the one that reaches the caller.
    try {
      drop();
    } catch (...) {
    }
    throw;
  }
  drop();
}

// For one row the groups query directly by the row's reference value, so no temporary table is
// uploaded or dropped.
void TMG_DynamicDataProcs::RefreshRowDynamicCols(TMarluxGridRow* RowObj) {
  TMarluxStringGrid& g = Grid();
  TDynamicColsAllLists groups(*this);
  InGridUpdate(g, [&] {
    groups.AddRelatedColsFromGrid(g);
    groups.FillAllDatasetsFromDB(RowObj, g.GetMyConnection());
    groups.DoFillAllCols(RowObj->Row(), true);
  });
}

// ---- groups -------------------------------------------------------------------------------------------

void TMG_DynamicDataProcs::TDynamicColsAllLists::AddRelatedColsFromGrid(TMarluxStringGrid& AGrid) {
  for (int c = 0; c < AGrid.ColCount(); ++c)
    if (auto* col = dynamic_cast<TMarluxGridDynamicDataCol*>(AGrid.GetColObject(c))) AddColumn(col);
}

void TMG_DynamicDataProcs::TDynamicColsAllLists::AddColumn(TMarluxGridDynamicDataCol* ACol) {
  // Columns that share a reference and a tables path go into one group and cost one query. Five
  // columns over two different paths make two queries.
  TDynamicColsList* list = GetListByParams(ACol->RefName, ACol->TablesList, ACol->FieldsKeysList);
  if (!list) {
    Lists.push_back(std::make_unique<TDynamicColsList>(*FDataProcs));
    list = Lists.back().get();
    list->RefName = ACol->RefName;
    list->TablesList = ACol->TablesList;
    list->FieldsKeysList = ACol->FieldsKeysList;
  }
  list->Cols.push_back(ACol);
}

TMG_DynamicDataProcs::TDynamicColsList* TMG_DynamicDataProcs::TDynamicColsAllLists::GetListByParams(
    const std::string& RefName, const std::string& Table, const std::string& FieldsKeyList) {
  // The key list is not compared: the tables path decides.
  for (auto& l : Lists)
    if (SameText(l->RefName, RefName) && SameText(l->TablesList, Table)) return l.get();
  return nullptr;
}

void TMG_DynamicDataProcs::TDynamicColsAllLists::FillAllDatasetsFromDB(const std::string& RefTableName,
                                                                       Tconnection* Conn) {
  for (auto& l : Lists) l->FillDatasetFromDB(false, nullptr, RefTableName, Conn);
}

void TMG_DynamicDataProcs::TDynamicColsAllLists::FillAllDatasetsFromDB(TMarluxGridRow* RowObj, Tconnection* Conn) {
  for (auto& l : Lists) l->FillDatasetFromDB(true, RowObj, "", Conn);
}

void TMG_DynamicDataProcs::TDynamicColsAllLists::DoFillAllCols(int ARow, bool IsSingleRow) {
  for (auto& l : Lists) IsSingleRow ? l->DoFillColsSingleRow(ARow) : l->DoFillCols(ARow);
}

std::string TMG_DynamicDataProcs::TDynamicColsList::BuildSql(bool IsSingleRowTable, TMarluxGridRow* SingleRowObj,
                                                             const std::string& RefTableName, Tconnection& Conn) {
  // Builds the query for one group. For a single row it filters by the row's reference value, with
  // 0 standing in when there is no row. For the whole grid it joins the uploaded table on the
  // reference's column and brings __RowNum along, by which DoFillCols matches records to rows.
  const auto& used = FDataProcs->UsedReferances();
  TMarluxDataBuliderTable* table = GetRefDataBuilderTable(used.empty() ? nullptr : used.front());
  if (!table) return {};  // no catalogue known: nothing to fetch
  auto builder = std::make_unique<TMarluxDataBuliderQuery>(Conn, *table->Parent());
  for (TMarluxGridDynamicDataCol* col : Cols) builder->AddSelectField(col->FieldDomain, col->RefName);
  if (IsSingleRowTable) {
    builder->AddWhereByKeyField(SingleRowObj ? RowReferances(*SingleRowObj).GetRefValue(RefName) : 0);
  } else {
    RequireGridIdentifier(RefName);
    builder->AddMasterTableJoin(RefTableName, RefName, "__RowNum");
  }
  SqlLines sql;
  builder->BuildSQLStrings(&sql);
  // Bind the columns to the result names the builder chose.
  bindings_.clear();
  // Adds one entry per column, in the order of Cols, because FillDatasetFromDB pairs the two lists
  // by index. A field the builder does not know gets empty names, which later become index -1.
  for (TMarluxGridDynamicDataCol* col : Cols) {
    TMarluxDataBuliderQuery::TSelectField* f = builder->GetFieldByDomain(col->FieldDomain);
    std::string id = f && f->SelectedTable ? f->SelectedTable->KeyFieldName : std::string();
    bindings_.push_back({f ? f->SQLFieldName : std::string(), id});
  }
  return sql.Text();
}

void TMG_DynamicDataProcs::TDynamicColsList::FillDatasetFromDB(bool IsSingleRowTable, TMarluxGridRow* SingleRowObj,
                                                               const std::string& RefTableName, Tconnection* Conn) {
  // Unbinds the columns first, so that each early return below leaves them without data instead of
  // with the previous binding.
  for (TMarluxGridDynamicDataCol* col : Cols) {
    col->BoundData = nullptr;
    col->RelatedDBFieldStr = col->RelatedDBFieldID = -1;
  }
  FRowNumField = -1;
  if (FDataProcs->UsedReferances().empty() || !Conn) return;
  try {
    std::string sql = BuildSql(IsSingleRowTable, SingleRowObj, RefTableName, *Conn);
    if (sql.empty()) return;
    FDataSet = Conn->CreateQuery();
    FDataSet->SQL().SetText(sql);
    FDataSet->Open();
    if (!IsSingleRowTable) FRowNumField = FDataSet->FindField("__RowNum");
    for (size_t i = 0; i < Cols.size(); ++i) {
      // The columns borrow the dataset while the group holds it, so BoundData is valid no longer
      // than FDataSet.
      Cols[i]->BoundData = FDataSet.get();
      Cols[i]->RelatedDBFieldStr = bindings_[i].first.empty() ? -1 : FDataSet->FindField(bindings_[i].first);
      Cols[i]->RelatedDBFieldID = bindings_[i].second.empty() ? -1 : FDataSet->FindField(bindings_[i].second);
    }
  } catch (const std::exception&) {
    // A failed query costs its own group the data and nothing more: the error stops here, the
    // other groups still load, and the fill methods leave this group's cells alone.
    FDataSet.reset();
    FRowNumField = -1;
    for (TMarluxGridDynamicDataCol* col : Cols) col->BoundData = nullptr;
  }
}

// Merges the result into the grid with a cursor that only moves forward, so both the records and
// the calls must come in ascending row order. With records for rows 3 and 5, the call for row 3
// writes and advances, the call for row 4 sees 5 and leaves it waiting, and the call for row 5
// writes it. Records with a lower number are skipped, such as a second record for a row already
// filled.
void TMG_DynamicDataProcs::TDynamicColsList::DoFillCols(int ARow) {
  if (!FDataSet || FRowNumField < 0) return;
  while (!FDataSet->Eof()) {
    int num = FDataSet->Fields(FRowNumField).AsInteger();
    if (num == ARow) {
      for (TMarluxGridDynamicDataCol* col : Cols) col->FillCellFromDBField(ARow);
      FDataSet->Next();
      // Next on the last row sets Eof and stays there.
      return;
    }
    if (num > ARow) return;
    FDataSet->Next();
  }
}

void TMG_DynamicDataProcs::TDynamicColsList::DoFillColsSingleRow(int ARow) {
  // No dataset means the query did not run or failed, and the cells keep their content. A query
  // that ran and found nothing clears them, as below.
  if (!FDataSet) return;
  for (TMarluxGridDynamicDataCol* col : Cols) {
    if (FDataSet->IsEmpty()) {
      // No record: the cell takes the empty value of its type.
      if (col->DataType() == dtInteger || col->DataType() == dtFloat)
        col->Grid().SetCells(col->ColIndex(), ARow, "0");
      else
        col->Grid().SetCells(col->ColIndex(), ARow, "");
      if (TMarluxGridCell* cell = col->GetCellObject(ARow))
        cell->SetCollectionValue(kDynamicFieldID, Variant(0), Variant(0));
    } else {
      col->FillCellFromDBField(ARow);
    }
  }
}

// ---- adding columns ------------------------------------------------------------------------------------

namespace detail_dynamic_procs {

// Writes a random 32-bit number as eight hex digits, highest first: 0x1A2B becomes
// "ExperCol_00001A2B". It draws again while the grid already has a column of that name.
std::string NewExperColName(TMarluxStringGrid& Grid) {
  static std::mt19937 gen{std::random_device{}()};
  static const char* hex = "0123456789ABCDEF";
  while (true) {
    uint32_t v = gen();
    std::string name = "ExperCol_";
    for (int i = 7; i >= 0; --i) name += hex[(v >> (i * 4)) & 0xF];
    if (!Grid.ColByName(name)) return name;
  }
}

TMarluxGridDynamicDataCol* AddDynamicCol(TMarluxStringGrid& Grid, const std::string& Name, const std::string& Title) {
  TMarluxGridColClass cls = [](TMarluxStringGrid* o, int c) -> std::unique_ptr<TMarluxGridCol> {
    return std::make_unique<TMarluxGridDynamicDataCol>(o, c);
  };
  // The cast relies on cls, which makes the grid build exactly this column type.
  auto* col = static_cast<TMarluxGridDynamicDataCol*>(Grid.AddColOfClass(cls, Name, Title, dtDefualt, true, false));
  col->ReadOnly = true;
  // The type stays undecided on purpose, so that the first fetched value can settle it.
  col->SetDataType(dtDefualt);
  col->CreatedBy = TMarluxGridCol::cbPrivateUser;
  Grid.ExpersColsList().Add(col);
  return col;
}

}  // namespace detail_dynamic_procs

bool TMG_DynamicDataProcs::AddDynamicColsToGrid(TMarluxStringGrid& AGrid, const std::string& TablesList,
                                                const std::string& FieldsKeyList, const std::string& FieldsDomain,
                                                const std::string& RefName, const std::vector<std::string>& FieldsName,
                                                const std::vector<std::string>& ColsCaptions, bool IsPublicCols) {
  TMarluxGridDynamicDataCol* last = nullptr;
  InGridUpdate(AGrid, [&] {
    for (size_t i = 0; i < FieldsName.size(); ++i) {
      // Captions may be fewer than fields: with three fields and two captions, the third column is
      // titled with its field name.
      std::string caption = i < ColsCaptions.size() ? ColsCaptions[i] : FieldsName[i];
      TMarluxGridDynamicDataCol* col = AddDynamicCol(AGrid, NewExperColName(AGrid), caption);
      col->RefName = RefName;
      col->TablesList = TablesList;
      col->FieldsKeysList = FieldsKeyList;
      col->FieldName = FieldsName[i];
      col->FieldDomain = FieldsDomain + "." + FieldsName[i];
      col->CreatedBy = IsPublicCols ? TMarluxGridCol::cbPublicUser : TMarluxGridCol::cbPrivateUser;
      col->CreatedUser = GridClassSaveOptions().UserID;
      last = col;
    }
  });
  // Without this reset an earlier leading column would still be set, and the refresh asked for by
  // the new column would return without doing anything.
  GetDataProcs(AGrid).FFirstUsedUpdateDynamicCol = nullptr;
  // One refresh after the loop is enough for all the new columns. With no field names nothing is
  // added or refreshed, and the result is still true.
  if (last) last->RefreshAllValues();
  return true;
}

// Creates the column with a name and title but no reference, path or field, and does not refresh.
// The definition is for SetAsJSON to supply.
TMarluxGridDynamicDataCol* TMG_DynamicDataProcs::AddDynamicColFromJson(TMarluxStringGrid& AGrid,
                                                                       const std::string& ColName,
                                                                       const std::string& ColTitle) {
  return AddDynamicCol(AGrid, ColName, ColTitle);
}

// ---- row actions -----------------------------------------------------------------------------------------

std::unique_ptr<TMG_DynamicData::TRefValList> TMG_DynamicDataProcs::FillRttiRefListFromRowClass(
    TMarluxGridRow* RowObj) {
  std::unique_ptr<TMG_DynamicData::TRefValList> out;
  // Works for rows whose class can list its own reference fields. Other rows give null, and so
  // does a row where no field matches, because the list is created at the first match.
  auto* cls = dynamic_cast<const TRowClassReferences*>(RowObj);
  if (!cls) return out;
  TMarluxStringGrid& g = Grid();
  std::function<void(const TRowClassReferences&, const std::string&, int)> walk =
      [&](const TRowClassReferences& obj, const std::string& path, int depth) {
        // Joins the caption of the nested object with the caption of its class, then trims: "" and
        // "Order" give "Order", "Buyer" and "Person" give "Buyer Person". If both are blank, the
        // first erase empties the text, and npos + 1 in the second wraps to 0, which is a valid
        // position in an empty string.
        std::string group = path + " " + obj.ClassCaption();
        group.erase(0, group.find_first_not_of(' '));
        group.erase(group.find_last_not_of(' ') + 1);
        std::vector<TRowClassReferences::TField> fields;
        obj.ListReferenceFields(fields);
        for (const auto& f : fields) {
          if (f.Value == 0) continue;
          for (int i = 0, n = TGridAllRefs::Count(g); i < n; ++i) {
            TMG_DynamicData::TReferance* ref = TGridAllRefs::GetItems(g, i);
            if (std::none_of(ref->AutoLookupFields.begin(), ref->AutoLookupFields.end(),
                             [&](const std::string& l) { return SameText(l, f.Name); }))
              continue;
            if (!out) out = std::make_unique<TMG_DynamicData::TRefValList>();
            out->AddOrSetVal(ref, f.Value, group);
          }
        }
        // The limit also ends the walk when objects refer back to each other.
        if (depth >= 2) return;  // the row, its objects and theirs
        std::vector<TRowClassReferences::TNested> nested;
        obj.ListNestedObjects(nested);
        for (const auto& n : nested)
          if (n.Object) walk(*n.Object, n.Caption, depth + 1);
      };
  try {
    walk(*cls, "", 0);
  } catch (const std::exception&) {
    // What was found stays.
  }
  return out;
}

// Takes references from the grid's cells: a column marked IsRefCol whose name is among a
// reference's lookup fields supplies the value. RowObj must not be null, which DoAddRowActions
// checks before calling. The result is null when no column matches.
std::unique_ptr<TMG_DynamicData::TRefValList> TMG_DynamicDataProcs::FillRefFieldListFromRowClass(
    TMarluxGridRow* RowObj) {
  std::unique_ptr<TMG_DynamicData::TRefValList> out;
  TMarluxStringGrid& g = Grid();
  for (int c = 0; c <= g.FixedCols() && c < g.ColCount(); ++c) {
    TMarluxGridCol* col = g.GetColObject(c);
    if (!col || !col->IsRefCol) continue;
    for (int i = 0, n = TGridAllRefs::Count(g); i < n; ++i) {
      TMG_DynamicData::TReferance* ref = TGridAllRefs::GetItems(g, i);
      bool match = std::any_of(ref->AutoLookupFields.begin(), ref->AutoLookupFields.end(),
                               [&](const std::string& f) { return SameText(f, col->Name()); });
      if (!match) continue;
      if (!out) out = std::make_unique<TMG_DynamicData::TRefValList>();
      out->AddOrSetVal(ref, g.GetIntegerCell(c, RowObj->Row()), "");
    }
  }
  return out;
}

void TMG_DynamicDataProcs::RowProcs::DoAddRowActions(TMarluxGridRow* RowObj, TMarluxGridActionList& Actions) {
  if (!RowObj) return;
  TMarluxStringGrid& g = RowObj->Grid();
  TMG_DynamicDataProcs& p = GetDataProcs(g);
  // The two lists are stored in the worker because the menu actions keep pointers to their entries
  // and run after this method has ended. The next call replaces them, so actions built for an
  // earlier row must not run after that.
  p.FRttiFieldsRefs = p.FillRttiRefListFromRowClass(RowObj);
  p.FRefFieldsRefs = p.FillRefFieldListFromRowClass(RowObj);
  int row = RowObj->Row();
  // A reference's actions run with the entry's value.
  auto add_ref_actions = [&](const TMG_DynamicData::TRefValList* list, const char* kind, bool row_refs) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
      TMG_DynamicData::TRefVal* entry = &(*list)[i];
      if (!entry->Ref || entry->Ref->Actions.empty()) continue;
      if (Actions.Count() > 0) Actions.AddSep();
      if (entry->Value <= 0) continue;
      for (const auto& action : entry->Ref->Actions) {
        if (!action->ShowOnPopup) continue;
        TMG_DynamicData::TReferanceAction* a = action.get();
        // The entry's value is read when the action runs, not when the menu is built.
        auto exec = [a, entry](void*, const std::string&, TMarluxStringGrid*, int, int, TMarluxGridRow* r) {
          bool handled = false;
          if (a->OnAction) a->OnAction(a->TableAction, entry->Value, "", r, handled);
        };
        Actions.AddObjected(a->Name, a->Caption, row_refs ? "" : entry->Group, exec, a, entry, kind,
                            row_refs ? a->ActionWeight : 0, true);
      }
    }
  };
  add_ref_actions(p.FRttiFieldsRefs.get(), "ClassReferance", false);
  add_ref_actions(p.FRefFieldsRefs.get(), "FieldReferance", false);
  // These entries belong to the row itself, so they need no copy in the worker. They are added
  // without a group caption but with the action's weight.
  add_ref_actions(&RowReferances(*RowObj), "RowReferance", true);
  // Search and dynamic-data columns offer the actions of their catalogue table.
  const auto catalogues = TMarluxDataBuliderTables::DataBuliderTablesList();
  for (int c = 0; c < g.ColCount(); ++c) {
    TMarluxGridCol* col = g.GetColObject(c);
    TMarluxDataBuliderTable* table = nullptr;
    int value = 0;
    const char* kind = nullptr;
    if (auto* search = dynamic_cast<TMarluxGridSearchCol*>(col)) {
      for (TMarluxDataBuliderTables* cat : catalogues)
        if (auto* ref = cat->GetSearchTagRefByUniqueID(search->SearchTag)) {
          table = &ref->OwnerTable();
          break;
        }
      value = g.GetIntegerCell(c, row);
      kind = "SearchReferance";
    } else if (auto* dyn = dynamic_cast<TMarluxGridDynamicDataCol*>(col)) {
      // The first catalogue that knows the table wins. If none does, table stays null and the
      // column adds no actions.
      for (TMarluxDataBuliderTables* cat : catalogues)
        if ((table = cat->GetTableByName(dyn->LastTableName()))) break;
      value = dyn->GetID(row);
      kind = "DynamicField";
    }
    if (!table) continue;
    for (const auto& action : table->TableActions().Items()) {
      if (!action->Visible) continue;
      TMarluxDataBuliderTable::TTableAction* a = action.get();
      TMarluxDataBuliderTable* t = table;
      // Fetches the id again from the clicked row instead of keeping the value read above, so a
      // refresh between opening the menu and choosing an action is taken into account.
      auto exec = [a, t, col](void*, const std::string&, TMarluxStringGrid* gr, int, int r, TMarluxGridRow* ro) {
        int v = 0;
        if (auto* dyn = dynamic_cast<TMarluxGridDynamicDataCol*>(col)) v = dyn->GetID(r);
        else if (gr) v = gr->GetIntegerCell(col->ColIndex(), r);
        if (t->Parent()) t->Parent()->DoTableAction(*t, a->ActionName, v, "", ro);
      };
      // Unlike the reference actions above, these are added even when the cell has no id, and
      // value > 0 is passed along to tell the two cases apart.
      Actions.AddObjected(a->ActionName, a->ActionCaption, col->Title(), exec, a, col, kind, 0, value > 0);
    }
  }
}

}  // namespace quenda
