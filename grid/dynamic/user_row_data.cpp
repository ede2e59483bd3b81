/*
 * Keeps what users add to grid rows, such as notes, colours and values in their own columns, and
 * moves it as JSON between the rows and a replaceable store. An edit in a user-input column lands
 * in the row's data and marks it changed; Save, which also runs when the row data is destroyed,
 * then writes or deletes the stored record. Loading goes with a grid fill: a helper registered
 * with the grid collects the rows whose IDs lie in the store's range, sends them to a temporary
 * table after the fill, and applies the records the store's query returns. Without a store, both
 * saving and loading do nothing.
 */
#include "grid/dynamic/user_row_data.h"

#include <boost/json.hpp>

#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "grid/control/grid_enum_names.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/grid_strings.h"
#include "grid/control/json_values.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/grid_identifiers.h"

namespace quenda {

namespace detail_user_row_data {

constexpr const char* kUserDataKind = "UserData";
constexpr int kRowRefsBatch = 1000;

// Text of nothing but blanks gives an empty string; the npos test has to come before the length is
// computed from b and e.
std::string TrimmedText(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace detail_user_row_data

using namespace detail_user_row_data;

// Returns a reference to the pointer itself, so the store is installed by assigning to the call's
// result. It stays null until then, and nothing here deletes it.
TGridUserRowsStore*& GridUserRowsStore() {
  static TGridUserRowsStore* store = nullptr;
  return store;
}

// Swaps Escaped for a bar, and marks real bars with a backslash so that the two can be told apart.
// With a backslash as Escaped, a\b|c becomes a|b\|c. In that case the second branch takes every
// backslash and the doubling branch is never reached; with a quote as Escaped, backslashes are
// doubled.
std::string EscapeUserText(const std::string& Text, char Escaped) {
  std::string out;
  for (char c : Text) {
    if (c == '|') out += "\\|";
    else if (c == Escaped) out += '|';
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// Reverses EscapeUserText when given the same Escaped character. A backslash counts as a mark only
// before a bar or another backslash; elsewhere, and at the end of the text, it is kept as it is.
std::string UnescapeUserText(const std::string& Text, char Escaped) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    char c = Text[i];
    if (c == '\\' && i + 1 < Text.size() && (Text[i + 1] == '|' || Text[i + 1] == '\\')) out += Text[++i];
    else out += c == '|' ? Escaped : c;
  }
  return out;
}

// ---- row data ----------------------------------------------------------------------------------

TMGUserRowData::TMGUserRowData(TMarluxGridRow* Owner) : TMarluxGridRowSubObject(Owner) {}

// Save reads Row() and Grid(), so both must still be usable when this object is destroyed.
TMGUserRowData::~TMGUserRowData() {
  try {
    Save();
  } catch (...) {
    // A row going away cannot report a failed write.
  }
}

// Writes only for a row with a nonzero ID and a pending change. Cleared data that was never stored
// needs no call to the store, just the flag reset.
void TMGUserRowData::Save() {
  TGridUserRowsStore* store = GridUserRowsStore();
  if (!store || Row().ID == 0 || !FUserDataChanged) return;
  std::string json = GetAsJSON();
  if (!json.empty()) {
    store->SaveUserRowData(Grid(), Storage_ID, Row().ID, Row().RefID, json);
  } else if (Storage_ID != 0) {
    // Everything was cleared: the stored row would otherwise come back on the next fill.
    store->DeleteUserRowData(Grid(), Storage_ID);
    // Forgets the deleted record, so that another Save with empty data does not delete it again.
    Storage_ID = 0;
  }
  // Reached only when the store call did not throw; after a failure the flag stays set and the
  // next Save tries again.
  FUserDataChanged = false;
}

// The result points into FColsList, so use it before adding another entry.
TMGUserRowData::TMGUserRowData_Col* TMGUserRowData::FindCol(const std::string& ColName) {
  for (TMGUserRowData_Col& c : FColsList)
    if (SameText(c.FColName, ColName)) return &c;
  return nullptr;
}

std::string TMGUserRowData::GetUserColData(const TMarluxGridCol* ColObj) const {
  for (const TMGUserRowData_Col& c : FColsList)
    if (ColObj && SameText(c.FColName, ColObj->Name())) return c.FUserData;
  return {};
}

// Only marks the row as changed; the write waits for Save. An empty value keeps its entry here,
// but GetAsJSON leaves it out, so clearing the last value of a row makes Save delete the record.
// ColObj must not be null, unlike in GetUserColData.
void TMGUserRowData::SetUserColData(const TMarluxGridCol* ColObj, const std::string& Value) {
  TMGUserRowData_Col* entry = FindCol(ColObj->Name());
  if (!entry) {
    FColsList.push_back({});
    entry = &FColsList.back();
    entry->FColName = ColObj->Name();
  }
  entry->FUserData = TrimmedText(Value);
  FUserDataChanged = true;
}

// Writes only what differs from the defaults, and returns an empty string rather than an empty
// object when nothing does. Save relies on that to choose between writing and deleting.
std::string TMGUserRowData::GetAsJSON() const {
  boost::json::object o;
  if (FBackColor != clNone) o["BackColor"] = FBackColor;
  if (!FUserNote.empty()) o["UserNote"] = FUserNote;
  if (FBookMarkID != 0) o["BookMarkID"] = FBookMarkID;
  if (FFontAddSize != 0) o["FontAddSize"] = FFontAddSize;
  if (!FUserLegendName.empty()) o["UserLegendName"] = FUserLegendName;
  boost::json::array cols;
  for (const TMGUserRowData_Col& c : FColsList) {
    boost::json::object e;
    if (!c.FUserNote.empty()) e["UserNote"] = c.FUserNote;
    if (!c.FUserData.empty()) e["UserData"] = EscapeUserText(c.FUserData, '\\');
    // Tested before ColName is added, since the name alone would make every entry count as filled.
    if (e.empty()) continue;
    e["ColName"] = c.FColName;
    cols.push_back(std::move(e));
  }
  if (!cols.empty()) o["ColsList"] = std::move(cols);
  return o.empty() ? std::string() : boost::json::serialize(o);
}

// Text that does not parse leaves the data untouched; otherwise a missing top-level key resets its
// field to the default. It does not set FUserDataChanged, so loading a record does not by itself
// cause it to be written back.
void TMGUserRowData::SetAsJSON(const std::string& Json) {
  boost::json::object o;
  if (!ParseGridJsonObject(Json, o)) return;
  int color = JsonValueInt(o, "BackColor", 0);
  FBackColor = color == 0 ? clNone : color;
  FUserNote = JsonValueStr(o, "UserNote", "");
  FBookMarkID = JsonValueInt(o, "BookMarkID", 0);
  FFontAddSize = JsonValueInt(o, "FontAddSize", 0);
  FUserLegendName = JsonValueStr(o, "UserLegendName", "");
  const boost::json::value* list = o.if_contains("ColsList");
  if (!list || !list->is_array()) return;
  for (const boost::json::value& item : list->get_array()) {
    if (!item.is_object()) continue;
    const boost::json::object& e = item.get_object();
    std::string name = JsonValueStr(e, "ColName", "");
    TMarluxGridCol* col = Grid().ColByName(name);
    TMGUserRowData_Col* entry = FindCol(name);
    if (!entry) {
      // A name with neither an entry nor a column in the grid is passed over.
      if (!col) continue;
      FColsList.push_back({});
      entry = &FColsList.back();
      entry->FColName = col->Name();
    }
    entry->FUserNote = JsonValueStr(e, "UserNote", "");
    entry->FUserData = UnescapeUserText(JsonValueStr(e, "UserData", ""), '\\');
    // Only user-input columns get the text put into their cell; for other columns it stays in the
    // row data.
    if (col && col->IsUserInputColumn()) Grid().StoreWrite(col->ColIndex(), Row().Row(), entry->FUserData);
  }
}

// RaiseExp must not return here, because the next statement dereferences sub.
TMGUserRowData& RowUserData(TMarluxGridRow& Row) {
  auto* sub = dynamic_cast<TMGUserRowData*>(Row.SubObject(kUserDataKind));
  if (!sub) EStringGrid::RaiseExp("User row data is not registered");
  return *sub;
}

// ---- user-input column -------------------------------------------------------------------------

TMarluxGridUserInputCol::TMarluxGridUserInputCol(TMarluxStringGrid* Owner, int ACol)
    : TMarluxGridExpressionCol(Owner, ACol) {
  ReadOnly = false;
  SetMinLimit(kGridNaN);  // the user's own figures beside the data: differences and corrections too
}

TMarluxGridUserInputCol* TMarluxGridUserInputCol::AddToGrid(TMarluxStringGrid& AGrid, const std::string& ColName,
                                                            const std::string& ColTitle,
                                                            const std::string& PickListValues, TColDataType DataType,
                                                            const std::string& JSONStruct) {
  TMarluxGridColClass cls = [](TMarluxStringGrid* o, int c) -> std::unique_ptr<TMarluxGridCol> {
    return std::make_unique<TMarluxGridUserInputCol>(o, c);
  };
  // The cast holds because the factory above creates exactly this class.
  auto* col = static_cast<TMarluxGridUserInputCol*>(AGrid.AddColOfClass(cls, ColName, ColTitle, DataType, false, false));
  col->ReadOnly = false;
  col->CreatedBy = TMarluxGridCol::cbPrivateUser;  // a user's column unless the caller shares it
  col->CreatedUser = GridClassSaveOptions().UserID;
  col->SetDataType(DataType);
  col->PickList().SetCommaText(PickListValues);
  // Applied last, so a definition that parses replaces the pick list given above, and the data
  // type too if it names a known one.
  if (!JSONStruct.empty()) col->SetAsJSON(JSONStruct);
  return col;
}

// Quotes in the comma text become bars: "New York",Rome is kept as |New York|,Rome. SetAsJSON
// turns them back.
std::string TMarluxGridUserInputCol::AsJSON() {
  boost::json::object o;
  o["DataType"] = GridEnumName(DataType());
  o["PickListStrs"] = EscapeUserText(PickList().CommaText(), '"');
  return boost::json::serialize(o);
}

void TMarluxGridUserInputCol::SetAsJSON(const std::string& Json) {
  boost::json::object o;
  if (!ParseGridJsonObject(Json, o)) return;
  TColDataType type = DataType();
  // An unrecognised type name keeps the column's present type.
  if (GridEnumFromName(JsonValueStr(o, "DataType", ""), type)) SetDataType(type);
  PickList().SetCommaText(UnescapeUserText(JsonValueStr(o, "PickListStrs", ""), '"'));
}

void TMarluxGridUserInputCol::UserValueChanged(int ARow, const std::string& OldText, const std::string& NewText) {
  TMarluxGridCol::UserValueChanged(ARow, OldText, NewText);
  if (TMarluxGridRow* row = Grid().GetRowObject(ARow)) RowUserData(*row).SetUserColData(this, NewText);
}

// ---- loading after a fill --------------------------------------------------------------------------

namespace detail_user_row_data {

TMG_RowDataProcs* FindRowDataProcs(TMarluxStringGrid& Grid) {
  for (TMarluxGridObject* o : Grid.ReleatedObjects())
    if (auto* p = dynamic_cast<TMG_RowDataProcs*>(o)) return p;
  return nullptr;
}

}  // namespace detail_user_row_data

// Removes a helper left by a fill that never reached DoAfterFillData, so its rows and ID range are
// not reused.
void TMG_RowDataProcs::DoBeforeFillData(TMarluxStringGrid& AGrid) { delete FindRowDataProcs(AGrid); }

void TMG_RowDataProcs::DoAfterFillRowData(TMarluxGridRow* ARowObj) {
  if (!ARowObj) return;
  TMarluxStringGrid& g = ARowObj->Grid();
  TMG_RowDataProcs* p = FindRowDataProcs(g);
  if (!p) p = new TMG_RowDataProcs(&g);  // the grid owns it until the fill ends
  // The range is asked for once per fill, at the first row, and then serves all later rows.
  if (!p->FRangeRead) {
    p->FRangeRead = true;
    p->FRefMinLoadID = p->FRefMaxLoadID = 0;
    if (g.IsCanSaveUserData() && GridUserRowsStore())
      GridUserRowsStore()->GetUserRowDataParameters(g, p->FRefMinLoadID, p->FRefMaxLoadID);
  }
  // A minimum of -1 or 0, or a maximum of 0, means there is nothing to load. Otherwise the range
  // is a coarse filter: with 100 to 250, row ID 180 is collected and 300 is not, whether or not
  // 180 has stored data.
  if (p->FRefMinLoadID == -1 || p->FRefMinLoadID == 0 || p->FRefMaxLoadID == 0) return;
  if (ARowObj->ID >= p->FRefMinLoadID && ARowObj->ID <= p->FRefMaxLoadID) p->FRowsToUpload.Add(ARowObj);
}

// The first element drops and creates the table, the rest fill it, so they must run in order on
// one connection. The name goes into the SQL unquoted, hence the identifier check first.
std::vector<std::string> TMG_RowDataProcs::RowRefsStatements(const std::string& TableName) const {
  RequireGridIdentifier(TableName);
  SqlLines script;
  script.Add("DROP TABLE IF EXISTS " + TableName + ";");
  script.Add("CREATE TEMPORARY TABLE if not exists " + TableName);
  script.Add("(");
  for (const char* col : {"__RowNum", "RowID", "RefID"}) script.Add(std::string(col) + " INT(11) DEFAULT 0,");
  script.Add("PRIMARY KEY (__RowNum)");
  script.Add(",Index UK_RowID (RowID)");
  script.Add(",Index UK_RowRef (RowID,RefID)");
  script.Add(")");
  script.Add("ENGINE = MEMORY;");
  std::vector<std::string> out{script.Text()};
  const std::string head = "insert into " + TableName + " values \n";
  std::string batch;
  for (int i = 0; i < FRowsToUpload.Count(); ++i) {
    TMarluxGridRow* row = FRowsToUpload[i];
    batch += (batch.empty() ? "" : ",\n") + ("(" + std::to_string(row->Row()) + "," + std::to_string(row->ID) + "," +
                                             std::to_string(row->RefID) + ")");
    // Index 0 does not close a batch, so the first one holds 1001 rows and later ones up to 1000:
    // 2500 rows give inserts of 1001, 1000 and 499. The last row always flushes the remainder.
    if ((i > 0 && i % kRowRefsBatch == 0) || i == FRowsToUpload.Count() - 1) {
      out.push_back(head + batch);
      batch.clear();
    }
  }
  return out;
}

// Row numbers are read here, once the fill is over, and not when the rows were collected.
void TMG_RowDataProcs::DoAfterFillData(TMarluxStringGrid& AGrid) {
  std::unique_ptr<TMG_RowDataProcs> p(FindRowDataProcs(AGrid));  // freed whatever happens
  TGridUserRowsStore* store = GridUserRowsStore();
  if (!p || !store || p->FRefMinLoadID <= 0 || p->FRefMaxLoadID == 0 || p->FRowsToUpload.Count() == 0) return;
  Tconnection* conn = AGrid.GetMyConnection();
  if (!conn) EStringGrid::RaiseExp("MySQL Connection is requird");
  const std::string table = "Grid_" + AGrid.Name() + "_RowRefers";
  for (const std::string& statement : p->RowRefsStatements(table)) conn->execute_script(statement);
  auto query = conn->CreateQuery();
  try {
    query->SQL().SetText(store->UserRowDataCreateMemTable(AGrid, table, "RowID", "RefID"));
    query->Open();
  } catch (...) {
    // A temporary table lives as long as its connection, so it is dropped on failure as well as
    // after a successful Open.
    conn->execute_script("DROP TABLE IF EXISTS " + table + ";");
    throw;
  }
  conn->execute_script("DROP TABLE IF EXISTS " + table + ";");
  int id_field = query->FindField("DBID"), row_field = query->FindField("RowID"), data_field = query->FindField("Data");
  for (query->First(); !query->Eof(); query->Next()) {
    std::string text = query->Fields(data_field).AsString();
    boost::json::object parsed;
    if (!ParseGridJsonObject(text, parsed)) continue;
    TMarluxGridRow* row = AGrid.GetRowObject(query->Fields(row_field).AsInteger());
    if (!row) continue;
    TMGUserRowData& data = RowUserData(*row);
    data.SetAsJSON(text);
    // Ties the row to its record, so that clearing the data later deletes that record.
    data.Storage_ID = query->Fields(id_field).AsInteger();
  }
}

}  // namespace quenda
