/*
 * Turns a grid's layout into JSON and back, and keeps it in a program-wide storage under the
 * grid's name, its form's name and its save parameters. Saving gathers the appearance, the public
 * user columns and the document of the save elements, then writes them as one group. Loading
 * applies them in a fixed order, because later parts look columns up by name and need the earlier
 * ones in place. Save elements register with the engine and trade their state through its elements
 * document, not with the storage. View exchange, whole-grid snapshots and grid files reuse the
 * same building and applying steps.
 */
#include "grid/save/save_engine.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <stdexcept>

#include "core/files/packed_file.h"
#include "grid/control/aggregates.h"
#include "grid/control/calc_cols.h"
#include "grid/control/change_flags.h"
#include "grid/control/grid_enum_names.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_startup.h"
#include "grid/control/grid_strings.h"
#include "grid/control/json_values.h"
#include "grid/control/string_grid.h"
#include "grid/save/class_storage.h"
#include "grid/save/save_parts.h"

namespace quenda {

namespace json = boost::json;

namespace detail_save_engine {

constexpr const char* kGridClass = "TMarluxStringGrid";

// Empty until GridStorage fills it, and emptied again by FreeGridStorages. Being a static inside a
// function, the slot exists from the first call on, whatever the order in which other globals are
// built.
std::unique_ptr<TMarluxClassStorage>& StorageSlot() {
  static std::unique_ptr<TMarluxClassStorage> storage;
  return storage;
}
std::unique_ptr<TMarluxClassDetailsStorage>& UserRowsSlot() {
  static std::unique_ptr<TMarluxClassDetailsStorage> storage;
  return storage;
}

// The bare list, without making sure that the built-in kinds are in it. RegisterGridUserColClass
// has to use this one: GridUserColClasses registers the built-in kinds while its own static is
// being initialised, and calling it from there would enter that initialisation again.
std::vector<TGridUserColClass>& UserColClasses() {
  static std::vector<TGridUserColClass> classes;
  return classes;
}

// Stored structures and expressions keep their double quotes as backquotes.
std::string Backquoted(std::string Text) {
  // The stored text sits inside a JSON string: IF(a="x") is kept as IF(a=`x`), and Unbackquoted
  // turns it back before a kind's Apply sees it.
  std::replace(Text.begin(), Text.end(), '"', '`');
  return Text;
}
std::string Unbackquoted(std::string Text) {
  std::replace(Text.begin(), Text.end(), '`', '"');
  return Text;
}

// ApplyColumns compares these flags with "Y", so any other text reads as no.
const char* YN(bool Value) { return Value ? "Y" : "N"; }

// Widths are stored as they would be at zoom 1, so a layout does not depend on the zoom it was
// saved at: 150 at zoom 1.5 is kept as 100. A zoom of zero or below counts as 1, which also avoids
// dividing by zero.
int Unzoomed(int Width, double Zoom) { return static_cast<int>(std::lround(Width / (Zoom > 0 ? Zoom : 1.0))); }

// A parsed text when it is the wanted kind of value, else nothing.
std::optional<json::value> Parse(const std::string& Text) {
  if (Text.empty()) return std::nullopt;
  // With an error code the parser reports malformed text instead of throwing, so a damaged stored
  // value is handled like a missing one.
  json::error_code ec;
  json::value v = json::parse(Text, ec);
  if (ec) return std::nullopt;
  return v;
}

// The result points into O, so it is good only while O lives and is not changed. A missing key and
// a value of another kind both give null, and callers then skip that part of the layout.
const json::array* ArrayAt(const json::object& O, std::string_view Key) {
  auto it = O.find(Key);
  return it != O.end() && it->value().is_array() ? &it->value().as_array() : nullptr;
}

// The views of a host frame: the view type's identifier, the key its part has in the view
// object and the save element that keeps that part (none for the details view).
struct TViewPart {
  TGridViewType Type;
  const char* Identifier;
  const char* Key;
  const char* Element;
};
// The details view must stay first: ViewPartOf falls back on the first entry for a type that is
// not listed. A null element means that the part is built from the columns themselves.
constexpr TViewPart kViewParts[] = {{gvtDetails, "gvtDetails", "Columns", nullptr},
                                    {gvtPivot, "gvtPivot", "Pivot", "Pivot"},
                                    {gvtGroup, "gvtGroup", "Group", "Grouping"},
                                    {gvtChart, "gvtChart", "Chart1", "Chart_1"}};

const TViewPart& ViewPartOf(TGridViewType Type) {
  for (const TViewPart& p : kViewParts)
    if (p.Type == Type) return p;
  return kViewParts[0];
}

// The row number and group number columns are known by their current position, so ask with a fresh
// index after any column has moved.
bool IsSpecialCol(const TMarluxStringGrid& Grid, int Index) {
  return Index == Grid.RowNumCol() || Index == Grid.GroupNumCol;
}

// The order numbers matter because KindOf takes the first kind that matches. A boolean expression
// column is also an expression column, so order 40 has to be asked before order 50; the other way
// round it would be saved as a plain expression and lose its check boxes on loading.
void RegisterCalculatedKinds() {
  // The static cast relies on the kind's Is test having matched first, as it has in
  // UserColumnsArray, which gets the kind from KindOf.
  auto expr = [](TMarluxGridCol& c) { return static_cast<TMarluxGridExpressionCol&>(c).Exper(); };
  auto apply_expr = [](bool Boolean) {
    return [Boolean](TMarluxStringGrid& g, TMarluxGridCol* existing, const std::string& name, const std::string& title,
                     const std::string& text) -> TMarluxGridCol* {
      // A column that is already there keeps its object and only gets the new expression. It has
      // to be added to the expression list again, because ApplyUserColumns takes the columns of
      // that creator out of it before applying. A column of the same name that is no expression
      // column gives null, and the stored entry is skipped.
      if (existing) {
        auto* e = dynamic_cast<TMarluxGridExpressionCol*>(existing);
        if (!e) return nullptr;
        e->SetExper(text);
        g.ExpersColsList().Add(e);
        return e;
      }
      if (Boolean) return g.AddBoolExperCol(name, title, text, pngCheckedCheckbox, pngUncheckedCheckbox, false);
      return g.AddExperCol(name, title, text);
    };
  };
  RegisterGridUserColClass(
      {30, "TMarluxGridMultiCaseCol", true,
       [](TMarluxGridCol& c) { return dynamic_cast<TMarluxGridMultiCaseCol*>(&c) != nullptr; },
       [](TMarluxGridCol& c) { return json::serialize(static_cast<TMarluxGridMultiCaseCol&>(c).AsJSON()); },
       [](TMarluxStringGrid& g, TMarluxGridCol* existing, const std::string& name, const std::string& title,
          const std::string& text) -> TMarluxGridCol* {
         // A multi-case column is only ever made new. When the name is taken, null makes
         // ApplyUserColumns leave the existing column and its creator as they are.
         if (existing) return nullptr;
         return g.AddMultiCaseCol(name, title, text);
       }});
  RegisterGridUserColClass({40, "TMarluxGridBooleanExperCol", false,
                            [](TMarluxGridCol& c) { return dynamic_cast<TMarluxGridBooleanExperCol*>(&c) != nullptr; },
                            expr, apply_expr(true)});
  RegisterGridUserColClass({50, "TMarluxGridExpressionCol", false,
                            [](TMarluxGridCol& c) { return dynamic_cast<TMarluxGridExpressionCol*>(&c) != nullptr; },
                            expr, apply_expr(false)});
}

// Points into the list of kinds, which a later registration may move or change, so use the result
// at once and do not keep it. Null means that no registered kind claims the column.
const TGridUserColClass* KindOf(TMarluxGridCol& Col) {
  for (const TGridUserColClass& k : GridUserColClasses())
    if (k.Is && k.Is(Col)) return &k;
  return nullptr;
}

// UserColumnsArray writes the class "TMarluxGridCol" for a column without a kind. Unless a kind of
// that name is registered, this gives null for it and the entry is passed over on loading.
const TGridUserColClass* KindNamed(const std::string& Name) {
  for (const TGridUserColClass& k : GridUserColClasses())
    if (k.ClassName == Name) return &k;
  return nullptr;
}

}  // namespace detail_save_engine

using namespace detail_save_engine;

// ---- program-wide storages and column kinds -----------------------------------------------------

TMarluxClassStorage& GridStorage() {
  // Made on first use, and made anew after FreeGridStorages, so callers should ask each time: a
  // reference kept across that call would dangle.
  if (!StorageSlot()) StorageSlot() = std::make_unique<TMarluxClassStorage>(kGridClass, &GridClassSaveOptions());
  return *StorageSlot();
}

TMarluxClassDetailsStorage& GridUserRowsStorage() {
  if (!UserRowsSlot())
    UserRowsSlot() = std::make_unique<TMarluxClassDetailsStorage>(kGridClass, &GridClassSaveOptions(), "UserRows");
  return *UserRowsSlot();
}

// The program-wide dynamic-data registry is kept: a login frees the storages too, and the
// references its catalogue declares there are the ones the live grids' rows point at.
void FreeGridStorages() {
  // The slot is tested directly, since going through GridStorage would create a storage just to
  // free it. The commit has to come before the reset, while the storage still exists.
  if (StorageSlot()) StorageSlot()->Commit();
  StorageSlot().reset();
  UserRowsSlot().reset();
  TMarluxClassStorage::ClearClassContainers();
}

void RegisterGridUserColClass(TGridUserColClass Class) {
  auto& list = UserColClasses();
  // A kind registered under a known class name replaces the earlier one, so the list never holds a
  // name twice.
  std::erase_if(list, [&](const TGridUserColClass& k) { return k.ClassName == Class.ClassName; });
  // Keeps the list sorted by Order, with a new kind behind those of equal order: an order 40 added
  // to 30, 40, 50 lands between the 40 and the 50, so the older 40 is still asked first.
  auto at = std::upper_bound(list.begin(), list.end(), Class.Order,
                             [](int order, const TGridUserColClass& k) { return order < k.Order; });
  list.insert(at, std::move(Class));
}

const std::vector<TGridUserColClass>& GridUserColClasses() {
  // The initialiser runs once, on the first call. Built-in kinds registered at that moment replace
  // kinds registered earlier under the same class names, so call this function before overriding a
  // built-in kind.
  static const bool registered = (RegisterCalculatedKinds(), true);
  (void)registered;
  return UserColClasses();
}

int WorkModeIndex(const TMarluxStringGrid& Grid) {
  // Without save options the work mode reads as 0, and setting it does nothing. The value -1 has a
  // meaning of its own: InternalSaveGrid then stores nothing.
  return Grid.SaveOptions() ? Grid.SaveOptions()->SaveParameters.ViewModeParameter : 0;
}

void SetWorkModeIndex(TMarluxStringGrid& Grid, int Value) {
  if (Grid.SaveOptions()) Grid.SaveOptions()->SaveParameters.ViewModeParameter = Value;
}

// ---- engine -------------------------------------------------------------------------------------

TMarluxGridSaveEngine::TMarluxGridSaveEngine(TMarluxStringGrid* AGrid)
    : grid_(AGrid), elements_(std::make_unique<json::object>()) {
  (*elements_)["ElementArr"] = json::array();
}

TMarluxGridSaveEngine::~TMarluxGridSaveEngine() {
  // The engine does not own its elements. Clearing their pointer lets them outlive it: their Load,
  // Save and destructor all test the pointer and then do nothing.
  for (TMarluxGridSaveElement* e : save_elements_) e->engine_ = nullptr;
}

// The engine that belongs to the grid, with which the save elements register. The file functions
// below use short-lived engines of their own, which have no elements.
TMarluxGridSaveEngine& TMarluxGridSaveEngine::Of(TMarluxStringGrid& Grid) {
  return TMarluxGridSaveParts::Of(Grid).SaveEngine();
}

std::string TMarluxGridSaveEngine::FormName() const { return grid_->ParentForm ? grid_->ParentForm->Name : ""; }

TmsSaveParameters& TMarluxGridSaveEngine::Params() const {
  // Throws instead of handing out a null reference. GetValue asks NoConnection first and so
  // returns an empty text for a grid without save options, while SetValue comes straight here and
  // passes the exception on.
  if (!grid_->SaveOptions()) throw std::logic_error("The grid has no save options");
  return grid_->SaveOptions()->SaveParameters;
}

// A grid without a name or form has no place in the storage; like no connection, nothing is read.
bool TMarluxGridSaveEngine::NoConnection() const {
  return !GridClassSaveOptions().DBConnection || grid_->Name().empty() || FormName().empty() || !grid_->SaveOptions();
}

void TMarluxGridSaveEngine::DoAutoLoad() {
  // The automatic load happens at most once per engine; LoadGrid can still load again at any time.
  // With AutoLoad off the flag stays clear, so a call after switching it on does load.
  if (auto_loaded_ || !grid_->SaveOptions() || !grid_->SaveOptions()->AutoLoad) return;
  // Set before loading, so neither a nested call nor a load that threw starts a second one.
  auto_loaded_ = true;
  InternalLoadGrid();
}

// The storage belongs to the main thread; grids of reports built on workers keep no layout.
void TMarluxGridSaveEngine::DoAutoSave() {
  if (grid_->SaveOptions() && grid_->SaveOptions()->AutoSave && CanStore() && IsGridMainThread())
    InternalSaveGrid(true);
}

void TMarluxGridSaveEngine::InternalSaveGrid(bool SavePublicElements) {
  TMarluxGridSaveOptions* o = grid_->SaveOptions();
  if (!o || o->SaveParameters.ViewModeParameter == -1) return;
  // The handler runs before anything is gathered, so changes it makes to the grid are part of what
  // is saved.
  if (OnSaveGrid) OnSaveGrid(*grid_);
  // Each element writes its state into the elements document first; the text stored under
  // "Elements" further down is made from that document.
  if (o->SaveOptions.Contains(soSaveElements))
    for (TMarluxGridSaveElement* e : save_elements_) e->Save();
  // The appearance, the public columns and the elements are one layout.
  WriteTogether([&] {
    if (o->SaveOptions.Contains(soSaveApperance)) SetValue("GridApperance", json::serialize(ApperanceObject()));
    // Public columns go to the scope of all users, whose parameters InternalLoadGrid refreshes;
    // here they are used as they stand. Private ones travel inside the appearance instead.
    if (SavePublicElements && o->SaveOptions.Contains(soSaveUserCols))
      GridStorage().SetAllUsersValue(o->SaveParametersAllUsers, grid_->Name(), FormName(), "AllUsersColumns",
                                     json::serialize(UserColumnsArray(TMarluxGridCol::cbPublicUser)));
    if (o->SaveOptions.Contains(soSaveGridElements))
      if (std::string text = ElementsText(); !text.empty()) SetValue("Elements", text);
  });
}

void TMarluxGridSaveEngine::WriteTogether(const std::function<void()>& writes) {
  // Without a connection the callback still runs, just not as one group, so callers must not take
  // its running as a sign that there is a storage behind it.
  if (NoConnection()) return writes();
  GridStorage().WriteTogether(Params(), writes);
}

void TMarluxGridSaveEngine::LoadGrid() {
  grid_->ForgetSuperODef();
  InternalLoadGrid();
}

void TMarluxGridSaveEngine::InternalLoadGrid() {
  if (!IsGridMainThread()) throw std::logic_error("Loading grid is only allowed in Main thread");
  TMarluxGridSaveOptions* o = grid_->SaveOptions();
  if (!o) return;
  // ApplyColumns works out the shift for fixed columns only while this is zero, so a value left
  // from an earlier load would move the columns of this one.
  correction_new_col_index_ = 0;
  // The scope of all users follows the grid's own parameters but leaves out the user, so that a
  // public column is found whoever is logged in. It has to be set before the public columns are
  // read below.
  o->SaveParametersAllUsers.SubWindowID = o->SaveParameters.SubWindowID;
  o->SaveParametersAllUsers.ExtraParameter = o->SaveParameters.ExtraParameter;
  o->SaveParametersAllUsers.IncludeParameters = o->SaveParameters.IncludeParameters;
  o->SaveParametersAllUsers.IncludeParameters.Exclude(spUser);
  grid_->IsLoading = true;
  // Takes the loading flag back when a part throws, since a grid left in the loading state would
  // stay so. On the normal path the flag is cleared earlier, before the first-load steps and
  // OnLoadGrid.
  struct LoadingFlag {
    TMarluxStringGrid* g;
    ~LoadingFlag() { g->IsLoading = false; }
  } flag{grid_};
  if (o->SaveOptions.Contains(soSaveApperance)) {
    std::optional<json::value> v = Parse(GetValue("GridApperance"));
    if (v && v->is_object()) {
      const json::object& a = v->as_object();
      const auto& parts = o->GridApperanceElements;
      // User columns come first: the entries of "Colums" and "Aggregates" find their column by
      // name, and a user column not yet made would be skipped there.
      if (const json::array* arr = ArrayAt(a, "UserColums"); arr && parts.Contains(gaUserColumns))
        ApplyUserColumns(*arr, TMarluxGridCol::cbPrivateUser);
      if (const json::array* arr = ArrayAt(a, "Colums"); arr && parts.Contains(gaColumns)) ApplyColumns(*arr);
      if (const json::array* arr = ArrayAt(a, "Aggregates"); arr && parts.Contains(gaAggregates))
        ApplyAggregates(*arr);
      if (const json::array* arr = ArrayAt(a, "ChangeFlagList"); arr && parts.Contains(gaChangeFlag))
        ApplyChangeFlags(*arr);
      // Must follow the columns, which are set to widths at zoom 1; this step scales them to the
      // saved zoom.
      if (auto it = a.find("Properties"); it != a.end() && it->value().is_object() && parts.Contains(gaProperties))
        ApplyProperties(it->value().as_object());
    }
  }
  if (o->SaveOptions.Contains(soSaveUserCols) && !NoConnection())
    for (const std::string& text :
         GridStorage().GetAllUsersValues(o->SaveParametersAllUsers, grid_->Name(), FormName(), "AllUsersColumns"))
      if (std::optional<json::value> v = Parse(text); v && v->is_array())
        ApplyUserColumns(v->as_array(), TMarluxGridCol::cbPublicUser);
  if (o->SaveOptions.Contains(soSaveGridElements)) {
    // A missing or unreadable text leaves the document in memory as it is, and the elements then
    // load from that.
    if (std::optional<json::value> v = Parse(GetValue("Elements")); v && v->is_object())
      *elements_ = v->as_object();
    for (TMarluxGridSaveElement* e : save_elements_) e->Load();
  }
  grid_->IsLoading = false;
  if (is_first_load_) {
    // The selection goes to the first data cell only on the first load, and only when there is a
    // data row and a data column. Later loads leave the selection alone here.
    if (grid_->RowCount() > grid_->FixedRows() && grid_->ColCount() > grid_->FixedCols()) {
      grid_->SetCol(grid_->GetFirstVisibleCol(grid_->FixedCols() - 1, grid_->FixedCols()));
      grid_->SetRow(grid_->FixedRows());
    }
    is_first_load_ = false;
    grid_->RefreshAllUserCols();
  }
  if (OnLoadGrid) OnLoadGrid(*grid_);
}

// ---- elements document --------------------------------------------------------------------------

json::array& TMarluxGridSaveEngine::ElementArr() {
  // A document read from the storage may lack the array or hold something else there. The index
  // operator adds a null for a missing key, and the test then turns it into an empty array.
  json::value& arr = (*elements_)["ElementArr"];
  if (!arr.is_array()) arr = json::array();
  return arr.as_array();
}

// Returns a copy, so changing the result does not change the document; use SetElement for that.
// Element data that is not an object is read as an empty one.
json::object TMarluxGridSaveEngine::GetElement(const std::string& ElementName) {
  json::array& arr = ElementArr();
  for (json::value& entry : arr) {
    if (!entry.is_object()) continue;
    const json::object& e = entry.as_object();
    if (JsonValueStr(e, "Element_Name", "") != ElementName) continue;
    auto it = e.find("Element_Data");
    return it != e.end() && it->value().is_object() ? it->value().as_object() : json::object();
  }
  // Asking for an unknown element adds an empty entry. SetElement relies on this: it calls
  // GetElement first and can then count on finding an entry to fill.
  arr.push_back(json::object{{"Element_Name", ElementName}, {"Element_Data", json::object()}});
  return {};
}

void TMarluxGridSaveEngine::SetElement(const std::string& ElementName, const json::object& Value) {
  GetElement(ElementName);
  for (json::value& entry : ElementArr())
    if (entry.is_object() && JsonValueStr(entry.as_object(), "Element_Name", "") == ElementName)
      entry.as_object()["Element_Data"] = json::parse(json::serialize(Value));
}

std::string TMarluxGridSaveEngine::ElementsText() const { return json::serialize(*elements_); }

void TMarluxGridSaveEngine::RegSaveElement(TMarluxGridSaveElement* Element) { save_elements_.push_back(Element); }

void TMarluxGridSaveEngine::UnRegSaveElement(TMarluxGridSaveElement* Element) {
  std::erase(save_elements_, Element);
}

// ---- single values ------------------------------------------------------------------------------

std::string TMarluxGridSaveEngine::GetValue(const std::string& KeyName) {
  // An empty text stands for no connection as well, and Parse turns it into nothing, so a load
  // without a storage leaves the layout unchanged.
  if (NoConnection()) return {};
  return GridStorage().GetValue(Params(), grid_->Name(), FormName(), KeyName);
}

void TMarluxGridSaveEngine::SetValue(const std::string& KeyName, const std::string& Value) {
  GridStorage().SetValue(Params(), grid_->Name(), FormName(), KeyName, Value);
}

// The general scope leaves out the user and the work mode, the user scope the work mode.
TmsSaveParameters& TMarluxGridSaveEngine::ScopeWithout(bool User) const {
  TMarluxGridSaveOptions& o = *grid_->SaveOptions();
  TmsSaveParameters& scope = User ? o.SaveParametersGeneral : o.UserSaveParameters;
  // Copied anew on every call, so the scope follows changes of the sub-window or other parameters.
  // The result refers to a field of the save options that the next call with the same argument
  // overwrites, so use it at once. Note the argument: true leaves the user out, false keeps him.
  scope = Params();
  if (User) scope.IncludeParameters.Exclude(spUser);
  scope.IncludeParameters.Exclude(spViewModeParameter);
  return scope;
}

// Also before the storage examined its table in this process (first use, after a commit): the
// storage examines it first, and rights or work-mode lists read then must not come back empty.
std::string TMarluxGridSaveEngine::GetGeneralVal(const std::string& KeyName) {
  if (NoConnection()) return {};
  return GridStorage().GetValue(ScopeWithout(true), grid_->Name(), FormName(), KeyName);
}

void TMarluxGridSaveEngine::SetGeneralVal(const std::string& KeyName, const std::string& Value) {
  GridStorage().SetValue(ScopeWithout(true), grid_->Name(), FormName(), KeyName, Value);
}

void TMarluxGridSaveEngine::ChangeGeneralVal(const std::string& KeyName,
                                             const std::function<std::string(const std::string&)>& Change) {
  GridStorage().ChangeValue(ScopeWithout(true), grid_->Name(), FormName(), KeyName, Change);
}

std::string TMarluxGridSaveEngine::GetUserValue(const std::string& KeyName) {
  if (NoConnection()) return {};
  return GridStorage().GetValue(ScopeWithout(false), grid_->Name(), FormName(), KeyName);
}

void TMarluxGridSaveEngine::SetUserValue(const std::string& KeyName, const std::string& Value) {
  GridStorage().SetValue(ScopeWithout(false), grid_->Name(), FormName(), KeyName, Value);
}

void TMarluxGridSaveEngine::SaveUserRowData(int DBID, int Ref1, int Ref2, const std::string& Data) {
  // Row data is kept under the full parameters, so here the user and the work mode count if the
  // grid includes them, unlike with the general and user values above.
  GridUserRowsStorage().SaveValue(Params(), grid_->Name(), FormName(), DBID, Ref1, Ref2, Data);
}

void TMarluxGridSaveEngine::GetUserRowDataParameters(int& RefMinID, int& RefMaxID) {
  GridUserRowsStorage().GetValuesParameters(Params(), grid_->Name(), FormName(), RefMinID, RefMaxID);
}

void TMarluxGridSaveEngine::UserRowDataCreateMemTable(const std::string& JoinTableName,
                                                      const std::string& RefColName1,
                                                      const std::string& RefColName2, SqlLines* QuerySTrs) {
  GridUserRowsStorage().JoinReferTable(Params(), grid_->Name(), FormName(), JoinTableName, RefColName1,
                                       RefColName2, QuerySTrs);
}

// ---- building the layout ------------------------------------------------------------------------

json::array TMarluxGridSaveEngine::ColumnsArray(bool WithHidden) {
  json::array arr;
  const double zoom = grid_->Zoom;
  for (int i = 0; i < grid_->ColCount(); ++i) {
    // The indexes written below count these special columns too, since they are real positions in
    // the grid that ApplyColumns can move a column to.
    if (IsSpecialCol(*grid_, i)) continue;
    TMarluxGridCol& c = *grid_->GetColObject(i);
    // Hidden columns belong to the stored appearance but not to the view object, which passes
    // false. The tests on AllowSave and IsRefCol are repeated in ApplyColumns, so change both
    // together.
    if (!c.AllowSave || c.IsRefCol || (c.Hidden() && !WithHidden)) continue;
    json::object o;
    o["Name"] = c.Name();
    // The titles are embedded as JSON, not as a quoted text; ApplyColumns serialises them again
    // before handing them over. Unreadable titles become an empty array.
    std::optional<json::value> mls = Parse(c.TitleMLS().AsJSONStr());
    o["TitleMLS"] = mls ? *mls : json::value(json::array());
    o["Width"] = Unzoomed(c.Width(), zoom);
    o["FWidth"] = Unzoomed(c.RememberedWidth(), zoom);
    o["Index"] = i;
    // Visible is taken from the width and Hidden from the column's own state, so a column of width
    // 0 that is not hidden is stored as "N" for both.
    o["Visible"] = YN(c.Width() > 0);
    o["Hidden"] = YN(c.Hidden());
    o["FColTitleChanged"] = YN(c.ColTitleChanged());
    // The width to return to when the column is shown. A shown column gives its present width; a
    // hidden one gives the width it kept or, with -1 for none, its remembered width: 240
    // remembered at zoom 2 is stored as 120.
    o["OrginalWidth"] = !c.Hidden()            ? Unzoomed(c.Width(), zoom)
                        : c.OrginalWidth != -1 ? c.OrginalWidth
                                               : Unzoomed(c.RememberedWidth(), zoom);
    o["ColGroupTitle"] = c.ColGroupTitle();
    o["SkipCol"] = YN(c.SkipCol);
    o["StickyCol"] = YN(c.StickyCol());
    if (const json::object* extra = c.AddionalValues(); extra && !extra->empty()) o["AddionalValues"] = *extra;
    arr.push_back(std::move(o));
  }
  return arr;
}

json::array TMarluxGridSaveEngine::UserColumnsArray(TMarluxGridCol::TCreatedBy Kind) {
  json::array arr;
  for (int i = 0; i < grid_->ColCount(); ++i) {
    if (IsSpecialCol(*grid_, i)) continue;
    TMarluxGridCol& c = *grid_->GetColObject(i);
    // Leaving out deleted columns is what makes a deletion last: the next save simply no longer
    // lists them.
    if (c.IsDeleted || c.CreatedBy != Kind) continue;
    const TGridUserColClass* kind = KindOf(c);
    json::object o;
    o["Name"] = c.Name();
    o["Title"] = c.Title();
    o["Class"] = kind ? kind->ClassName : "TMarluxGridCol";
    o["CreatedUser"] = c.CreatedUser;
    o["CreatedBy"] = static_cast<int>(c.CreatedBy);
    // The key depends on the kind's StoresJSON, and ApplyUserColumns picks it by the same rule.
    // Changing StoresJSON for a kind would make it miss the text in layouts already stored.
    if (kind && kind->Text) o[kind->StoresJSON ? "ColJSON" : "Exper"] = Backquoted(kind->Text(c));
    arr.push_back(std::move(o));
  }
  return arr;
}

json::object TMarluxGridSaveEngine::ApperanceObject() {
  json::object a;
  a["UserColums"] = UserColumnsArray(TMarluxGridCol::cbPrivateUser);
  a["Colums"] = ColumnsArray(true);
  json::array aggregates;
  for (int i = 0; i < grid_->ColCount(); ++i) {
    if (IsSpecialCol(*grid_, i)) continue;
    TMarluxGridCol& c = *grid_->GetColObject(i);
    int index = 0;
    // The column is noted by name and by position. ApplyAggregates tries the name first and uses
    // the position only when no column has that name.
    for (TMarluxGridAggregate* g : c.Aggergates())
      aggregates.push_back(json::object{{"Name", g->Name},
                                        {"Title", g->Title},
                                        {"AggregateType", static_cast<int>(g->AggregateType)},
                                        {"TitleColor", static_cast<int64_t>(g->TitleColor)},
                                        {"ValueColor", static_cast<int64_t>(g->ValueColor)},
                                        {"BoldFont", g->BoldFont},
                                        {"ColName", c.Name()},
                                        {"ColIndex", i},
                                        {"Index", index++}});
  }
  a["Aggregates"] = std::move(aggregates);
  json::array flags;
  if (TMarluxGridChangeFlagList* list = grid_->ChangeFlagList())
    for (int i = 0; i < list->Count(); ++i) {
      TMarluxGridChangeFlag& f = *(*list)[i];
      // Flags set up by the program stay out of the layout. ApplyChangeFlags marks the flags it
      // restores as user-added, so they are saved again next time.
      if (!f.IsUserAdded) continue;
      json::object o{{"Name", f.Name()},
                     {"LineWidth", f.LineWidth},
                     {"Color", static_cast<int64_t>(f.LineColor)},
                     {"FooterGroupColor", static_cast<int64_t>(f.FooterGroupColor)},
                     {"ColCount", static_cast<int>(f.CheckCols.size())},
                     {"ShowGroupFooter", f.ShowGroupFooter}};
      // The checked columns are numbered keys: two of them give ColCount 2 with "Col_0" and
      // "Col_1". The footer types are a list of objects with a single pair each, the column's name
      // and its type.
      for (size_t k = 0; k < f.CheckCols.size(); ++k) o["Col_" + std::to_string(k)] = f.CheckCols[k];
      json::array types;
      for (const auto& [name, type] : f.ColCalcTypes()) types.push_back(json::object{{name, static_cast<int>(type)}});
      o["GroupingFooterTypeList"] = std::move(types);
      flags.push_back(std::move(o));
    }
  a["ChangeFlagList"] = std::move(flags);
  a["Properties"] = json::object{{"ZoomFactor", grid_->Zoom}, {"HotHoverSelection", grid_->HotHoverSelection}};
  return a;
}

// ---- applying a layout --------------------------------------------------------------------------

void TMarluxGridSaveEngine::ApplyUserColumns(const json::array& Arr, TMarluxGridCol::TCreatedBy Kind) {
  // An empty list changes nothing, so it does not take away the user columns the grid already has.
  if (!GridSettings().GridFrameSpecificationsMask.Contains(fsCustomColumns) || Arr.empty()) return;
  TMarluxGridColList& expers = grid_->ExpersColsList();
  // Runs backwards because a removal shifts the entries behind it. Only columns of the creator
  // being applied are taken out, so loading private columns leaves the public ones listed, and the
  // other way round.
  for (int i = expers.Count() - 1; i >= 0; --i)
    if (expers[i]->CreatedBy == Kind) expers.Remove(expers[i]);
  for (const json::value& item : Arr) {
    if (!item.is_object()) continue;
    const json::object& o = item.as_object();
    const std::string name = JsonValueStr(o, "Name", "");
    const TGridUserColClass* kind = KindNamed(JsonValueStr(o, "Class", ""));
    // An entry without a name, or of a class no kind is registered for, is skipped, and the rest
    // of the layout still loads.
    if (!kind || !kind->Apply || name.empty()) continue;
    const std::string text = Unbackquoted(JsonValueStr(o, kind->StoresJSON ? "ColJSON" : "Exper", ""));
    TMarluxGridCol* col = kind->Apply(*grid_, grid_->ColByName(name), name, JsonValueStr(o, "Title", ""), text);
    if (!col) continue;
    col->CreatedBy = static_cast<TMarluxGridCol::TCreatedBy>(JsonValueInt(o, "CreatedBy", 1));
    // An entry that does not name its creator is put down to the current user.
    col->CreatedUser = JsonValueInt(o, "CreatedUser", GridClassSaveOptions().UserID);
  }
}

void TMarluxGridSaveEngine::ApplyColumns(const json::array& Arr) {
  for (const json::value& item : Arr) {
    if (!item.is_object()) continue;
    const json::object& o = item.as_object();
    TMarluxGridCol* c = grid_->ColByName(JsonValueStr(o, "Name", ""));
    if (!c || !c->AllowSave || c->IsRefCol) continue;
    // Both states are read before anything is changed, because setting the width below may alter
    // them and the last step compares the old state with the saved one.
    const bool hidden = c->Hidden(), saved_hidden = JsonValueStr(o, "Hidden", "") == "Y";
    const bool visible = c->Visible(), saved_visible = JsonValueStr(o, "Visible", "") == "Y";
    const int d = DefaultColWidth(c->DataType(), c->Name());
    if (!c->DontLoadOrginalWidth) {
      // A missing width and a stored -1 both end as the default for the column's data type and
      // name. DontLoadOrginalWidth lets a column keep the width it was given.
      c->OrginalWidth = JsonValueInt(o, "OrginalWidth", d);
      if (c->OrginalWidth == -1) c->OrginalWidth = d;
    }
    // A column hidden at this moment takes only its original width and the change of visibility
    // below; its width, title, place and group title stay as they are.
    if (!hidden) {
      int fwidth = JsonValueInt(o, "FWidth", 0);
      // A remembered width of zero, or one saved while the column was hidden, is no useful width
      // to return to, so the original width takes its place.
      c->SetRememberedWidth(fwidth <= 0 || saved_hidden ? c->OrginalWidth : fwidth);
      c->SetWidth(JsonValueInt(o, "Width", 0));
      // An entry without the flag counts as changed, so its title is taken. With "N" the title the
      // program gave stays, and so follows later changes in the program.
      if (auto it = o.find("FColTitleChanged"); it == o.end() || JsonValueStr(o, "FColTitleChanged", "") == "Y") {
        auto mls = o.find("TitleMLS");
        c->TitleMLS().SetAsJSONStr(mls != o.end() ? json::serialize(mls->value()) : "");
        c->RefreshTitleFromLanguage();
      }
      if (auto it = o.find("AddionalValues"); it != o.end() && it->value().is_object())
        c->SetAddionalValues(it->value().as_object());
      int i = JsonValueInt(o, "Index", 0);
      // The group number column holds its place, so a column saved there goes to the next one.
      if (i == grid_->GroupNumCol) ++i;
      if (c->ColIndex() != i) {
        // A saved place among the fixed columns means that the grid now has more of them. The
        // first such column sets one shift for all that are moved after it: with 2 fixed columns
        // and a saved place 1 the shift is 1, so place 1 becomes 2 and place 2 becomes 3.
        if (i < grid_->FixedCols() && correction_new_col_index_ == 0)
          correction_new_col_index_ = grid_->FixedCols() - i;
        i += correction_new_col_index_;
        // A place outside the movable columns, for instance when the grid now has fewer of them,
        // leaves the column where it is.
        if (i >= grid_->FixedCols() && i < grid_->ColCount()) c->MoveTo(i);
      }
      c->SetColGroupTitle(JsonValueStr(o, "ColGroupTitle", ""));
      c->SkipCol = JsonValueStr(o, "SkipCol", "") == "Y";
      c->SetStickyCol(JsonValueStr(o, "StickyCol", "") == "Y");
    }
    if (hidden != saved_hidden) c->SetVisible(saved_visible || (visible && saved_hidden));
  }
}

void TMarluxGridSaveEngine::ApplyAggregates(const json::array& Arr) {
  // When aggregates are switched off, the present ones stay. Otherwise all are deleted before the
  // list is read, so unlike with user columns or change flags an empty list clears them. The loop
  // takes the first one each time because a deletion shortens the list.
  if (!GridSettings().GridFrameSpecificationsMask.Contains(fsAggregates)) return;
  while (grid_->Aggergates().Count() > 0) grid_->DeleteAggregate(grid_->Aggergates()[0]);
  for (const json::value& item : Arr) {
    if (!item.is_object()) continue;
    const json::object& o = item.as_object();
    TMarluxGridCol* c = grid_->ColByName(JsonValueStr(o, "ColName", ""));
    if (!c) c = grid_->GetColObject(JsonValueInt(o, "ColIndex", -1));
    if (!c) continue;
    const std::string name = JsonValueStr(o, "Name", "");
    TMarluxGridAggregate* a = nullptr;
    // Two entries with the same name for one column end as a single aggregate with the values of
    // the later one.
    for (TMarluxGridAggregate* existing : c->Aggergates())
      if (existing->Name == name) a = existing;
    const auto type = static_cast<TGridAggregateType>(JsonValueInt(o, "AggregateType", 0));
    if (!a) a = grid_->AddAggregate(name, JsonValueStr(o, "Title", ""), c, type);
    a->Name = name;
    a->Title = JsonValueStr(o, "Title", "");
    a->AggregateType = type;
    a->TitleColor = static_cast<TColor>(JsonValueInt(o, "TitleColor", 0));
    a->ValueColor = static_cast<TColor>(JsonValueInt(o, "ValueColor", 0));
  }
  // The aggregates are calculated once, after all are in place, instead of after each one.
  if (!Arr.empty()) grid_->CalcAllAggregates();
}

void TMarluxGridSaveEngine::ApplyChangeFlags(const json::array& Arr) {
  TMarluxGridChangeFlagList* list = grid_->ChangeFlagList();
  if (!list) return;
  // An empty list leaves the user's flags as they are; only a list with entries replaces them.
  if (!Arr.empty()) list->DeleteUserFlags();
  for (const json::value& item : Arr) {
    if (!item.is_object()) continue;
    const json::object& o = item.as_object();
    std::vector<TMarluxGridCol*> cols;
    const int count = JsonValueInt(o, "ColCount", 0);
    for (int k = 0; k < count; ++k)
      if (TMarluxGridCol* c = grid_->ColByName(JsonValueStr(o, "Col_" + std::to_string(k), ""))) cols.push_back(c);
    // Columns that no longer exist are left out: a flag saved with three columns, one of them
    // gone, is restored with two. A flag with no column left is dropped.
    if (cols.empty()) continue;
    TMarluxGridChangeFlag* f = grid_->AddChangeFlag(JsonValueStr(o, "Name", ""), cols, gcDefualt);
    if (!f) continue;
    f->LineWidth = JsonValueInt(o, "LineWidth", 0);
    f->IsUserAdded = true;
    f->ShowGroupFooter = JsonValueBool(o, "ShowGroupFooter", false);
    f->FooterGroupColor = static_cast<TColor>(JsonValueInt(o, "FooterGroupColor", 0));
    f->LineColor = static_cast<TColor>(JsonValueInt(o, "Color", 0));
    if (const json::array* types = ArrayAt(o, "GroupingFooterTypeList"))
      for (const json::value& t : *types) {
        if (!t.is_object() || t.as_object().empty()) continue;
        // The key of the single pair is the column's name, so it is taken from the object itself
        // and not looked up.
        const auto& pair = *t.as_object().begin();
        if (TMarluxGridCol* c = grid_->ColByName(std::string(pair.key())))
          f->SetColCalcType(c, static_cast<TGroupColCalcType>(JsonValueInt(t.as_object(), pair.key(), 0)));
      }
  }
  if (!Arr.empty()) grid_->ReNumberRows();
}

void TMarluxGridSaveEngine::ApplyProperties(const json::object& Obj) {
  grid_->Zoom = JsonValueFloat(Obj, "ZoomFactor", 1);
  // A zoom of zero or below would wipe out the widths in the loop below and is replaced by 1.
  if (grid_->Zoom <= 0) grid_->Zoom = 1;
  // Reverses Unzoomed on the widths ApplyColumns has just set: 100 at zoom 1.5 becomes 150. A
  // second run without setting the columns again would scale them twice. Columns of width 0 stay
  // closed, and the special columns keep their width.
  for (int i = 0; i < grid_->ColCount(); ++i)
    if (int w = grid_->GetColWidths(i); w > 0 && !IsSpecialCol(*grid_, i))
      grid_->SetColWidths(i, static_cast<int>(std::lround(w * grid_->Zoom)));
  grid_->HotHoverSelection = JsonValueBool(Obj, "HotHoverSelection", false);
}

std::string TMarluxGridSaveEngine::ApperanceAsJSONStr() { return json::serialize(ApperanceObject()); }

void TMarluxGridSaveEngine::SetApperanceAsJSONStr(const std::string& Value) {
  std::optional<json::value> v = Parse(Value);
  if (!v || !v->is_object()) return;
  const json::object& a = v->as_object();
  // Applies the lists whatever GridApperanceElements selects, and leaves out the properties, so
  // the zoom of the grid does not change. The order is that of InternalLoadGrid, for the same
  // reason.
  if (const json::array* arr = ArrayAt(a, "UserColums")) ApplyUserColumns(*arr, TMarluxGridCol::cbPrivateUser);
  if (const json::array* arr = ArrayAt(a, "Colums")) ApplyColumns(*arr);
  if (const json::array* arr = ArrayAt(a, "Aggregates")) ApplyAggregates(*arr);
  if (const json::array* arr = ArrayAt(a, "ChangeFlagList")) ApplyChangeFlags(*arr);
}

// Elements made by a view may not exist yet, so callers must expect null. With equal keys the one
// registered first is found.
TMarluxGridSaveElement* TMarluxGridSaveEngine::ElementByKey(const std::string& KeyName) const {
  for (TMarluxGridSaveElement* e : save_elements_)
    if (e->KeyName() == KeyName) return e;
  return nullptr;
}

json::object TMarluxGridSaveEngine::ViewJSON() {
  // A grid without a host frame has no view to ask and is treated as showing its details.
  const TViewPart& part = ViewPartOf(grid_->MGParentFrame() ? grid_->ViewType() : gvtDetails);
  json::object v;
  v["ViewType"] = part.Identifier;
  if (!part.Element) {
    v[part.Key] = ColumnsArray(false);
  } else {
    TMarluxGridSaveElement* e = ElementByKey(part.Element);
    v[part.Key] = e ? e->AsJSON() : json::object();
  }
  return v;
}

void TMarluxGridSaveEngine::SetViewJSON(const json::object& Value) {
  TGridHostFrame* frame = grid_->MGParentFrame();
  if (!frame) throw std::logic_error("The grid's view needs its host frame");
  auto type = Value.find("ViewType");
  if (type != Value.end() && type->value().is_string())
    for (const TViewPart& p : kViewParts)
      if (type->value().as_string() == p.Identifier) frame->SetViewType(p.Type);  // shows the view, made on first show
  // Taken from the view the frame really shows, not from the name in the object. With an unknown
  // or missing view type, the part of the current view is applied if the object holds one.
  const TViewPart& part = ViewPartOf(frame->ViewType());
  auto it = Value.find(part.Key);
  if (it == Value.end()) return;
  if (!part.Element) {
    if (it->value().is_array()) ApplyColumns(it->value().as_array());
  } else if (TMarluxGridSaveElement* e = ElementByKey(part.Element)) {
    e->SetAsJSON(it->value());
  }
}

// The row properties a whole-grid snapshot keeps, as texts: the row's published ones, in their
// declaration order.
struct TRowProperty {
  const char* Name;
  std::string (*Get)(const TMarluxGridRow&);
  void (*Set)(TMarluxGridRow&, const std::string&);
};
// The position of each name is cast to TGroupRowType, so the names must keep the order of that
// enumeration.
constexpr const char* kRowTypeIdentifiers =
    "grtNormal,grtParent,grtChild,grtLastChild,grtFirstChild,grtGroupHeader,grtGroupFooter,grtDiscardRow";
std::string BoolText(bool Value) { return Value ? "True" : "False"; }
// Number setters throw on a text that is no number; SetAsJSON_AllGrid catches this for each
// property, so one bad value does not cost the row its others. An unknown row type is ignored in
// the same spirit.
const TRowProperty kRowProperties[] = {
    // Showing or hiding renumbers the grid: only a change is applied (the snapshot renumbers once).
    {"Visible", [](const TMarluxGridRow& r) { return BoolText(r.Visible()); },
     [](TMarluxGridRow& r, const std::string& v) {
       if (r.Visible() != (v == "True")) r.SetVisible(v == "True");
     }},
    {"Name", [](const TMarluxGridRow& r) { return r.Name(); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetName(v); }},
    {"Height", [](const TMarluxGridRow& r) { return std::to_string(r.Height()); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetHeight(std::stoi(v)); }},
    {"RowType", [](const TMarluxGridRow& r) { return GridEnumNameAt(kRowTypeIdentifiers, r.RowType); },
     [](TMarluxGridRow& r, const std::string& v) {
       if (int i = GridEnumIndexOf(kRowTypeIdentifiers, v); i >= 0) r.RowType = static_cast<TGroupRowType>(i);
     }},
    {"ID", [](const TMarluxGridRow& r) { return std::to_string(r.ID); },
     [](TMarluxGridRow& r, const std::string& v) { r.ID = std::stoi(v); }},
    {"RefID", [](const TMarluxGridRow& r) { return std::to_string(r.RefID); },
     [](TMarluxGridRow& r, const std::string& v) { r.RefID = std::stoi(v); }},
    {"ReadOnly", [](const TMarluxGridRow& r) { return BoolText(r.ReadOnly); },
     [](TMarluxGridRow& r, const std::string& v) { r.ReadOnly = v == "True"; }},
    {"ShowPermisson", [](const TMarluxGridRow& r) { return BoolText(r.ShowPermisson()); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetShowPermisson(v == "True"); }},
    {"NoPermissonStr", [](const TMarluxGridRow& r) { return r.NoPermissonStr(); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetNoPermissonStr(v); }},
    {"Color", [](const TMarluxGridRow& r) { return std::to_string(static_cast<int64_t>(r.Color())); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetColor(static_cast<TColor>(std::stoll(v))); }},
    {"FontColor", [](const TMarluxGridRow& r) { return std::to_string(static_cast<int64_t>(r.FontColor())); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetFontColor(static_cast<TColor>(std::stoll(v))); }},
    {"SortWeight", [](const TMarluxGridRow& r) { return std::to_string(r.SortWeight()); },
     [](TMarluxGridRow& r, const std::string& v) { r.SetSortWeight(std::stoi(v)); }},
    {"OrginalRow", [](const TMarluxGridRow& r) { return std::to_string(r.OrginalRow); },
     [](TMarluxGridRow& r, const std::string& v) { r.OrginalRow = std::stoi(v); }},
};

std::string TMarluxGridSaveEngine::AsJSON_AllGrid() {
  json::object all = ApperanceObject();
  json::array data;
  for (int c = 0; c < grid_->ColCount(); ++c) {
    // The cells of a column become one comma text under the column's name, from the first data row
    // to the last, so the position in that text stands for the row.
    TGridStrings texts;
    for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r) texts.Add(grid_->GetCells(c, r));
    data.push_back(json::object{{grid_->GetColName(c), texts.CommaText()}});
  }
  all["ColData"] = std::move(data);
  json::array rows;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r) {
    const TMarluxGridRow& row = *grid_->GetRowObject(r);
    // The row's position in the grid, fixed rows included, which is how loading finds the row
    // again.
    json::object o{{"Row", r}};
    for (const TRowProperty& p : kRowProperties) o[p.Name] = p.Get(row);
    rows.push_back(std::move(o));
  }
  all["Rows"] = std::move(rows);
  all["AddionalData"] = grid_->AddionalData.CommaText();
  return json::serialize(all);
}

void TMarluxGridSaveEngine::SetAsJSON_AllGrid(const std::string& Value) {
  std::optional<json::value> v = Parse(Value);
  if (v && v->is_object()) {
    const json::object& all = v->as_object();
    // User columns are not made here, so they must already be in the grid; columns that are not
    // found are skipped, in the layout as in the cell data.
    if (const json::array* arr = ArrayAt(all, "Colums")) ApplyColumns(*arr);
    if (const json::array* arr = ArrayAt(all, "Aggregates")) ApplyAggregates(*arr);
    if (const json::array* data = ArrayAt(all, "ColData"))
      for (const json::value& item : *data) {
        if (!item.is_object() || item.as_object().empty()) continue;
        const auto& pair = *item.as_object().begin();
        const int col = grid_->GetColIndex(std::string(pair.key()));
        if (col < 0 || !pair.value().is_string()) continue;
        TGridStrings texts;
        texts.SetCommaText(pair.value().as_string());
        // The grid only grows here: 10 texts with 1 fixed row give 11 rows, while fewer texts than
        // rows leave the rows beyond them as they were. This has to come before the row
        // properties, which need their rows to exist.
        if (grid_->DataRowsCount() < texts.Count()) grid_->SetRowCount(grid_->FixedRows() + texts.Count());
        for (int i = 0; i < texts.Count(); ++i) grid_->SetCells(col, grid_->FirstDataRow() + i, texts.Strings(i));
      }
    if (const json::array* rows = ArrayAt(all, "Rows"))
      for (const json::value& item : *rows) {
        if (!item.is_object()) continue;
        TMarluxGridRow* row = grid_->GetRowObject(JsonValueInt(item.as_object(), "Row", 0));
        if (!row) continue;
        // An empty text is passed over, so a name or message that was empty in the snapshot does
        // not clear one the row already has.
        for (const TRowProperty& p : kRowProperties)
          if (std::string text = JsonValueStr(item.as_object(), p.Name, ""); !text.empty()) try {
              p.Set(*row, text);
            } catch (const std::exception&) {  // a text that is no number leaves the property
            }
      }
    if (auto it = all.find("AddionalData"); it != all.end() && it->value().is_string())
      grid_->AddionalData.SetCommaText(std::string(it->value().as_string()));
  }
  // Runs once after all rows are set, also when the text could not be read.
  grid_->ReNumberRows();
}

void TMarluxGridSaveEngine::SaveGridToFile(TMarluxStringGrid& AGrid, const std::string& AFileName,
                                           const std::vector<std::string>* Params) {
  // An engine for this call alone. It has no elements registered, so its end does not cut the
  // grid's own elements off from theirs.
  TMarluxGridSaveEngine engine(&AGrid);
  SavePackedFile(engine.AsJSON_AllGrid(), AFileName, Params ? *Params : std::vector<std::string>());
}

void TMarluxGridSaveEngine::LoadGridFromFile(TMarluxStringGrid& AGrid, const std::string& AFileName,
                                             std::vector<std::string>* Params) {
  // Stands in when the caller does not want the file's parameter lines, since the loader needs
  // somewhere to put them.
  std::vector<std::string> own;
  std::vector<std::string>& lines = Params ? *Params : own;
  std::string text;
  // A file that cannot be read or holds no text leaves the grid unchanged.
  if (!LoadPackedFile(text, AFileName, lines) || text.empty()) return;
  TMarluxGridSaveEngine engine(&AGrid);
  engine.SetAsJSON_AllGrid(text);
}

std::string TMarluxGridSaveEngine::AsJSONStr() {
  // Both values are JSON texts inside a JSON object, so SetAsJSONStr has to parse twice, first the
  // outer object and then each text.
  return json::serialize(json::object{{"GridApperanceVal", ApperanceAsJSONStr()},
                                      {"AllUsersVal", json::serialize(UserColumnsArray(TMarluxGridCol::cbPublicUser))}});
}

void TMarluxGridSaveEngine::SetAsJSONStr(const std::string& Value) {
  std::optional<json::value> v = Parse(Value);
  if (!v || !v->is_object()) return;
  const json::object& o = v->as_object();
  // Public columns first, so that the appearance applied next finds them by name and can set their
  // width and place.
  if (std::optional<json::value> all = Parse(JsonValueStr(o, "AllUsersVal", "")); all && all->is_array())
    ApplyUserColumns(all->as_array(), TMarluxGridCol::cbPublicUser);
  SetApperanceAsJSONStr(JsonValueStr(o, "GridApperanceVal", ""));
}

// ---- save elements ------------------------------------------------------------------------------

TMarluxGridSaveElement::TMarluxGridSaveElement(TMarluxStringGrid* Owner, std::string AKeyName)
    : TMarluxGridObject(Owner, false), key_name_(std::move(AKeyName)), engine_(&TMarluxGridSaveEngine::Of(*Owner)) {
  // No property is declared yet at this point, since a derived class can do so only after this
  // constructor. Nothing is loaded here for that reason; a later InternalLoadGrid loads each
  // registered element.
  engine_->RegSaveElement(this);
}

TMarluxGridSaveElement::~TMarluxGridSaveElement() {
  if (!engine_) return;
  Save();
  engine_->UnRegSaveElement(this);
}

void TMarluxGridSaveElement::Load() {
  if (engine_) SetAsJSON(engine_->GetElement(key_name_));
}
void TMarluxGridSaveElement::Save() {
  // Reaches only the engine's document in memory. The storage gets the state when InternalSaveGrid
  // next writes the elements.
  if (engine_) engine_->SetElement(key_name_, AsJSON());
}

json::object TMarluxGridSaveElement::AsJSON() {
  json::object o;
  for (const TProperty& p : properties_) o[p.Name] = p.Get();
  return o;
}

void TMarluxGridSaveElement::SetAsJSON(const json::value& Value) {
  if (!Value.is_object()) return;
  BeginLoad();
  // Goes through the declared properties in their order, not that of the JSON, so a property that
  // depends on another must be declared after it. Properties missing from the object keep their
  // values, and unknown keys are ignored.
  for (const TProperty& p : properties_)
    if (auto it = Value.as_object().find(p.Name); it != Value.as_object().end()) p.Set(it->value());
  EndLoad();
}

void TMarluxGridSaveElement::DeclareInt(const std::string& Name, int& Field) {
  // Keeps a reference to the field, as the other declarations do, so the field must live as long
  // as the property is used. A number with a fraction is cut, 2.9 giving 2, and a value of another
  // kind leaves the field alone.
  properties_.push_back({Name, [&Field] { return json::value(Field); }, [&Field](const json::value& v) {
                           if (v.is_int64()) Field = static_cast<int>(v.as_int64());
                           else if (v.is_double()) Field = static_cast<int>(v.as_double());
                         }});
}

void TMarluxGridSaveElement::DeclareEnum(const std::string& Name, int& Field, std::vector<std::string> Identifiers) {
  // The list is shared by both functions, as each outlives this call. Values are stored by
  // identifier: 1 with the list a, b, c is written as "b". A value outside the list is written as
  // an empty text, which changes nothing on loading unless the list contains one.
  auto ids = std::make_shared<std::vector<std::string>>(std::move(Identifiers));
  properties_.push_back(
      {Name,
       [&Field, ids] {
         return json::value(Field >= 0 && Field < static_cast<int>(ids->size()) ? (*ids)[Field] : std::string());
       },
       [&Field, ids](const json::value& v) {
         if (!v.is_string()) return;
         auto it = std::find(ids->begin(), ids->end(), std::string(v.as_string()));
         if (it != ids->end()) Field = static_cast<int>(it - ids->begin());
       }});
}

json::value TMarluxGridSaveElement::BoolJson(bool Value) { return json::value(Value ? "True" : "False"); }

bool TMarluxGridSaveElement::JsonBool(const json::value& Value, bool Default) {
  // Written as the texts "True" and "False", but a JSON boolean is read as well. The text must
  // match exactly, so "true" in small letters is false; any other kind gives the default, for
  // which DeclareBool passes the present value.
  if (Value.is_string()) return Value.as_string() == "True";
  return Value.is_bool() ? Value.as_bool() : Default;
}

void TMarluxGridSaveElement::DeclareBool(const std::string& Name, bool& Field) {
  properties_.push_back({Name, [&Field] { return BoolJson(Field); },
                         [&Field](const json::value& v) { Field = JsonBool(v, Field); }});
}

void TMarluxGridSaveElement::DeclareText(const std::string& Name, std::string& Field) {
  properties_.push_back({Name, [&Field] { return json::value(Field); }, [&Field](const json::value& v) {
                           if (v.is_string()) Field = std::string(v.as_string());
                         }});
}

void TMarluxGridSaveElement::DeclareObject(const std::string& Name, json::object& Field) {
  properties_.push_back({Name, [&Field] { return json::value(Field); }, [&Field](const json::value& v) {
                           // Replaces the whole object; keys missing from the stored one are not
                           // kept from before.
                           if (v.is_object()) Field = v.as_object();
                         }});
}

void TMarluxGridSaveElement::DeclareValue(const std::string& Name, std::function<json::value()> Get,
                                          std::function<void(const json::value&)> Set) {
  // Set is called only when the key is present, but with a value of any kind, so it has to check
  // the kind itself.
  properties_.push_back({Name, std::move(Get), std::move(Set)});
}

}  // namespace quenda
