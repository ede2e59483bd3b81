// The grid's layout as JSON and its place in the class storage. TMarluxGridSaveEngine turns what
// a user can change on one grid (columns, the columns users made, aggregates, change flags, zoom
// and the parts kept by views attached to the grid) into JSON and back, and files it under
// fixed keys ("GridApperance", "AllUsersColumns", "Elements") of the program-wide class storage,
// scoped by grid, form, user, sub-window, extra parameter and work mode. TMarluxGridSaveElement
// is the base of such a view part: a named object of declared properties kept in the engine's
// elements document.
//
// What callers may rely on:
// - A stored text that is empty or does not parse changes nothing; every key is optional; names
//   of columns the grid no longer has are skipped.
// - Widths are stored at zoom 1 and shown at the grid's zoom.
// - With the work mode (the view-mode part of SaveParameters) at -1 nothing is saved.
// - Single-value reads answer "" without a storage connection; writes reach the storage, which
//   raises in database mode without one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/control/grid_object.h"
#include "grid/control/grid_col.h"

namespace boost::json {
class array;
class object;
class value;
}  // namespace boost::json

namespace quenda {

class SqlLines;
class TMarluxClassStorage;
class TMarluxClassDetailsStorage;
class TMarluxGridSaveElement;
class TMarluxStringGrid;
struct TmsSaveParameters;

// The storages of the grid class, shared by every grid and made on first use.
TMarluxClassStorage& GridStorage();
TMarluxClassDetailsStorage& GridUserRowsStorage();
// Commits and frees both and lets the next storages examine their tables again.
void FreeGridStorages();

// A kind of column users make, known by its class name in the stored JSON. Kinds are tested in
// ascending Order; the first whose Is accepts a column names it.
struct TGridUserColClass {
  int Order = 0;
  std::string ClassName;
  bool StoresJSON = false;  // "ColJSON" (its structure) rather than "Exper" (its expression)
  std::function<bool(TMarluxGridCol& Col)> Is;
  std::function<std::string(TMarluxGridCol& Col)> Text;
  // Makes or updates the column from its stored text; Existing is the grid's column of that
  // name. Answers the column, or none when the object changes nothing.
  std::function<TMarluxGridCol*(TMarluxStringGrid& Grid, TMarluxGridCol* Existing, const std::string& Name,
                                const std::string& Title, const std::string& Text)>
      Apply;
};
void RegisterGridUserColClass(TGridUserColClass Class);
const std::vector<TGridUserColClass>& GridUserColClasses();

class TMarluxGridSaveEngine {
 public:
  explicit TMarluxGridSaveEngine(TMarluxStringGrid* AGrid);
  ~TMarluxGridSaveEngine();
  TMarluxGridSaveEngine(const TMarluxGridSaveEngine&) = delete;
  TMarluxGridSaveEngine& operator=(const TMarluxGridSaveEngine&) = delete;

  // The grid's engine (made with the grid's save parts on first use).
  static TMarluxGridSaveEngine& Of(TMarluxStringGrid& Grid);

  TMarluxStringGrid& Grid() const { return *grid_; }
  void DoAutoLoad();
  void DoAutoSave();
  void InternalSaveGrid(bool SavePublicElements);
  void InternalLoadGrid();
  void SaveGrid() { InternalSaveGrid(true); }
  // Forgets the grid's remembered report columns (the next report fill builds them), then loads.
  void LoadGrid();

  // The elements document: the data of an entry (an empty entry is added for an unknown name).
  boost::json::object GetElement(const std::string& ElementName);
  void SetElement(const std::string& ElementName, const boost::json::object& Value);
  std::string ElementsText() const;

  // Single values under the grid's scope, its general scope (no user, no work mode) and its
  // user scope (no work mode).
  std::string GetValue(const std::string& KeyName);
  void SetValue(const std::string& KeyName, const std::string& Value);
  std::string GetGeneralVal(const std::string& KeyName);
  void SetGeneralVal(const std::string& KeyName, const std::string& Value);
  // The general value as `Change` makes it of the stored text, with other writers kept waiting
  // (TMarluxClassStorage::ChangeValue).
  void ChangeGeneralVal(const std::string& KeyName, const std::function<std::string(const std::string&)>& Change);
  std::string GetUserValue(const std::string& KeyName);
  void SetUserValue(const std::string& KeyName, const std::string& Value);
  // The values that `writes` sets are stored together or not at all (TMarluxClassStorage::
  // WriteTogether); a grid without a place in the storage runs them as they are.
  void WriteTogether(const std::function<void()>& writes);

  // The appearance object as text; writing applies one (properties excepted).
  std::string ApperanceAsJSONStr();
  void SetApperanceAsJSONStr(const std::string& Value);
  // The whole grid (appearance, cell texts, row properties, additional data) as text; writing
  // applies one and renumbers the rows.
  std::string AsJSON_AllGrid();
  void SetAsJSON_AllGrid(const std::string& Value);
  // Whole-grid snapshots in packed data files, each through an engine of its own. Loading a
  // missing file does nothing; Params receive the file's parameter lines.
  static void SaveGridToFile(TMarluxStringGrid& AGrid, const std::string& AFileName,
                             const std::vector<std::string>* Params);
  static void LoadGridFromFile(TMarluxStringGrid& AGrid, const std::string& AFileName,
                               std::vector<std::string>* Params);
  // {"GridApperanceVal", "AllUsersVal"} as text and back.
  std::string AsJSONStr();
  void SetAsJSONStr(const std::string& Value);

  // The view object: "ViewType" (the host frame's page, "gvtDetails" without a frame) and the
  // part that view keeps: "Columns" (the shown columns) for the details, else the view's own
  // element as "Pivot", "Group" or "Chart1". Writing needs the host frame: it shows the named
  // view (an unknown name keeps the page) and applies that view's part.
  boost::json::object ViewJSON();
  void SetViewJSON(const boost::json::object& Value);

  // User row data, forwarded to the details storage with the grid's scope.
  void SaveUserRowData(int DBID, int Ref1, int Ref2, const std::string& Data);
  void GetUserRowDataParameters(int& RefMinID, int& RefMaxID);
  void UserRowDataCreateMemTable(const std::string& JoinTableName, const std::string& RefColName1,
                                 const std::string& RefColName2, SqlLines* QuerySTrs);

  // Save elements register themselves here, in creation order.
  void RegSaveElement(TMarluxGridSaveElement* Element);
  void UnRegSaveElement(TMarluxGridSaveElement* Element);

  // Building and applying the parts of a layout.
  boost::json::object ApperanceObject();
  boost::json::array ColumnsArray(bool WithHidden);
  boost::json::array UserColumnsArray(TMarluxGridCol::TCreatedBy Kind);
  void ApplyUserColumns(const boost::json::array& Arr, TMarluxGridCol::TCreatedBy Kind);
  void ApplyColumns(const boost::json::array& Arr);
  void ApplyAggregates(const boost::json::array& Arr);
  void ApplyChangeFlags(const boost::json::array& Arr);
  void ApplyProperties(const boost::json::object& Obj);

  bool IsFirstLoad() const { return is_first_load_; }
  // Whether the grid has a place in a connected storage (a name, a form, save options).
  bool CanStore() const { return !NoConnection(); }
  // Fired at the start of a stored save and the end of a stored load.
  std::function<void(TMarluxStringGrid& Sender)> OnSaveGrid, OnLoadGrid;

 private:
  std::string FormName() const;
  TmsSaveParameters& Params() const;
  TmsSaveParameters& ScopeWithout(bool User) const;
  bool NoConnection() const;
  boost::json::array& ElementArr();
  TMarluxGridSaveElement* ElementByKey(const std::string& KeyName) const;

  TMarluxStringGrid* grid_;
  bool auto_loaded_ = false;
  bool is_first_load_ = true;
  int correction_new_col_index_ = 0;
  std::unique_ptr<boost::json::object> elements_;
  std::vector<TMarluxGridSaveElement*> save_elements_;
};

// A named part of the layout kept by a view attached to the grid. Subclasses declare their
// stored properties; AsJSON carries them by name.
class TMarluxGridSaveElement : public TMarluxGridObject {
 public:
  TMarluxGridSaveElement(TMarluxStringGrid* Owner, std::string AKeyName);
  ~TMarluxGridSaveElement() override;

  const std::string& KeyName() const { return key_name_; }
  // The grid's engine; none once the grid's parts are gone.
  TMarluxGridSaveEngine* SaveEngine() const { return engine_; }
  bool Loading() const { return loading_; }
  virtual void BeginLoad() { loading_ = true; }
  virtual void EndLoad() { loading_ = false; }
  virtual void Load();
  virtual void Save();
  boost::json::object AsJSON();
  // Nothing for a null value.
  void SetAsJSON(const boost::json::value& Value);

 protected:
  // One stored property: its JSON form and how a stored value is applied.
  struct TProperty {
    std::string Name;
    std::function<boost::json::value()> Get;
    std::function<void(const boost::json::value&)> Set;
  };
  // Declares integer, enumeration (stored by identifier), Boolean ("True"/"False"), text and
  // JSON-object properties.
  void DeclareInt(const std::string& Name, int& Field);
  void DeclareEnum(const std::string& Name, int& Field, std::vector<std::string> Identifiers);
  void DeclareBool(const std::string& Name, bool& Field);
  void DeclareText(const std::string& Name, std::string& Field);
  void DeclareObject(const std::string& Name, boost::json::object& Field);
  // The stored form of a Boolean, and a stored value read back (Default for one of another kind).
  static boost::json::value BoolJson(bool Value);
  static bool JsonBool(const boost::json::value& Value, bool Default);
  // A property read and applied by the element itself (a view's choices live in its controls).
  void DeclareValue(const std::string& Name, std::function<boost::json::value()> Get,
                    std::function<void(const boost::json::value&)> Set);

 private:
  friend class TMarluxGridSaveEngine;
  std::string key_name_;
  TMarluxGridSaveEngine* engine_;
  bool loading_ = false;
  std::vector<TProperty> properties_;
};

// The grid's work mode: the view-mode part of its storage scope (-1: a shared layout is shown,
// nothing is saved).
int WorkModeIndex(const TMarluxStringGrid& Grid);
void SetWorkModeIndex(TMarluxStringGrid& Grid, int Value);

}  // namespace quenda
