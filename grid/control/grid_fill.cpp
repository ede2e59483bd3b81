// Filling the grid from an open data set and from a report result (the JSON the report
// writers give). Each source has a column-building step, a row-filling step and a combined
// entry point; a fill is one update, keeps the user's place with a bookmark, shows the "please
// wait" text and stops early when the form closes or the query is cancelled.
#include <boost/json.hpp>
#include <charconv>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "common/text_util.h"
#include "common/variant.h"
#include "core/db/dataset.h"
#include "core/json/grid_tags.h"
#include "grid/control/calc_cols.h"
#include "grid/control/data_link.h"
#include "grid/control/fill_hooks.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/json_values.h"
#include "grid/control/string_grid.h"

namespace quenda {

// One set of hooks serves all grids. It is created on the first call and handed out by reference,
// so a hook set through it takes effect everywhere at once. A hook may be unset, which is why the
// fill code tests each one before calling it.
TGridFillHooks& GridFillHooks() {
  static TGridFillHooks hooks;
  return hooks;
}

namespace detail_grid_fill {

constexpr const char* kClosedDataSet = "Can not fill grid from closed dataset";

// The column type of a report result's type code; the codes are compared in this order and
// the first equal one decides.
TColDataType TypeOfCode(int code) {
  const TMarluxGridSuperOTags& t = GridSuperOTags();
  const std::pair<int, TColDataType> order[] = {{t.FieldType_Integer, dtInteger}, {t.FieldType_Float, dtFloat},
                                                {t.FieldType_string, dtString},   {t.FieldType_Date, dtDate},
                                                {t.FieldType_Time, dtTime},       {t.FieldType_DateTime, dtDatetime},
                                                {t.FieldType_Boolean, dtBoolean}, {t.FieldType_ENum, dtPickList}};
  for (const auto& [c, type] : order)
    if (c == code) return type;
  // A code that equals none of the listed ones, including the 0 that InitFromSuperO passes when a
  // field definition has no type, leaves the column untyped unless a tag has that very value.
  return dtDefualt;
}

// Columns built from a data set's fields.
TColDataType BuiltType(TFieldType f) {
  switch (f) {
    case TFieldType::String: return dtString;
    case TFieldType::Integer: return dtInteger;
    case TFieldType::Float: return dtFloat;
    case TFieldType::Date: return dtDate;
    case TFieldType::Time: return dtTime;
    // DateTime and Boolean fields end here too. Their columns start untyped, and FilledType
    // decides again when the first row is filled: a DateTime field then makes the column dtDate,
    // while a Boolean one leaves it untyped and shows the field's own text.
    default: return dtDefualt;
  }
}

// The type an untyped column takes from the field that fills it.
TColDataType FilledType(TFieldType f) {
  switch (f) {
    case TFieldType::Date:
    case TFieldType::DateTime: return dtDate;
    default: return BuiltType(f);
  }
}

// Gives null both for a missing key and for a value that is not an array, so callers need only one
// test. The pointer leads into the caller's object and lasts no longer than it.
const boost::json::array* ArrayOf(const boost::json::object& o, const std::string& key) {
  const boost::json::value* v = o.if_contains(key);
  return v && v->is_array() ? &v->get_array() : nullptr;
}

// The field and column definitions of a report result; raises when one is missing.
std::pair<const boost::json::array*, const boost::json::array*> Definitions(const boost::json::object* SuperO) {
  const TMarluxGridSuperOTags& t = GridSuperOTags();
  if (!SuperO) EStringGrid::RaiseExp("SuperO is nil");
  const boost::json::array* fields = ArrayOf(*SuperO, t.Arr_FieldsDef);
  if (!fields) EStringGrid::RaiseExp("SuperO has no fields definition");
  const boost::json::array* columns = ArrayOf(*SuperO, t.Arr_ColumnsDef);
  if (!columns) EStringGrid::RaiseExp("SuperO has no columns definition");
  // Neither pointer is null here. Both point into SuperO, so it must stay alive and unchanged
  // while they are in use.
  return {fields, columns};
}

// Scans for an exact, case-sensitive name; with duplicate names the first definition wins. Entries
// that are not objects are passed over, and null means that no definition has the name.
const boost::json::object* FieldDefOf(const boost::json::array& fields, const std::string& name) {
  const std::string& key = GridSuperOTags().FieldDef_Name;
  for (const boost::json::value& f : fields)
    if (f.is_object() && JsonValueStr(f.get_object(), key, "") == name) return &f.get_object();
  return nullptr;
}

// Reads a number from whatever JSON kind arrives: true counts as 1, a string is parsed, and a
// missing key, null, array, object or unreadable string gives 0. A numeric cell filled from such a
// value therefore shows a zero, not a blank.
double NumberOf(const boost::json::value* v) {
  if (!v) return 0;
  if (v->is_int64()) return static_cast<double>(v->get_int64());
  if (v->is_uint64()) return static_cast<double>(v->get_uint64());
  if (v->is_double()) return v->get_double();
  if (v->is_bool()) return v->get_bool() ? 1 : 0;
  return v->is_string() ? TMGGlobalProcs::StrToFloat(std::string(v->get_string()), 0) : 0;
}

// Doubles are written by FloatToStr because Boost.JSON's serializer uses an exponent and would
// turn 1.5 into 1.5E0. Missing and null values become empty text; integers, Booleans, arrays and
// objects are written as JSON.
std::string TextOf(const boost::json::value* v) {
  if (!v || v->is_null()) return {};
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_double()) return FloatToStr(v->get_double());
  return boost::json::serialize(*v);
}

// A Boolean text of the data layer: "Y", "true" or a number other than 0 (the column's own
// true text too).
bool TrueText(const TField& f, const TMarluxGridCol& col) {
  std::string text = f.AsString();
  if (text == "Y" || SameText(text, "true") || text == col.BooleanTrueText) return true;
  return (f.DataType() == TFieldType::Integer || f.DataType() == TFieldType::Float ||
          f.DataType() == TFieldType::Boolean) &&
         f.AsFloat() != 0;
}

// "0" or an optional minus and at most nine digits without a leading zero: an int's own text.
bool ShortIntegerText(std::string_view s) {
  const size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
  const size_t digits = s.size() - sign;
  // Nine digits are the limit because 999999999 fits a 32-bit int, while a ten-digit text may not.
  // A longer text is not an error: the caller then converts the field's integer value itself.
  if (digits == 0 || digits > 9) return false;
  // Lets "0" through but turns down "-0" and "007", which an int would write as "0" and "7".
  if (s[sign] == '0') return digits == 1 && sign == 0;
  for (size_t i = sign; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// What the grid's own number writing (15 significant digits, no exponent from 0.0001 on) makes
// of a plain decimal text such as a DECIMAL field's "-012.500": "-12.5". False for texts it
// would write otherwise.
bool PlainDecimalText(std::string_view s, std::string& out) {
  // Works on views of the text and assigns out only on success. FillRowValues relies on this when
  // it passes a cell's slot as out: after false the slot still holds what it held before.
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  size_t point = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.' && point == std::string_view::npos)
      point = i;
    else if (s[i] < '0' || s[i] > '9')
      return false;
  }
  std::string_view whole = s.substr(0, point), fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  // Turns down texts with nothing on one side of the point, such as ".5" and "5.", as well as an
  // empty text.
  if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return false;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  size_t significant = whole.size() + fraction.size();
  if (whole == "0") {
    // A zero loses its sign here: "-0.00" is trimmed to whole "0" and an empty fraction, and gives
    // "0".
    if (fraction.empty()) return out.assign("0"), true;
    size_t zeros = fraction.find_first_not_of('0');
    // Four zeros after the point mean a value below 0.0001, where an exponent would come in.
    // "0.00012" has three and passes with two significant digits; "0.00001" has four and is left
    // to the number conversion.
    if (zeros >= 4) return false;
    significant = fraction.size() - zeros;
  }
  // Counts the digits left after trimming. "123456789012345" has 15 and passes;
  // "123456789012345.6" has 16 and would be rounded, so its text can't be taken over.
  if (significant > 15) return false;
  // At most a sign, 15 digits or "0." with three zeros and 15 digits.
  char text[24];
  char* end = text;
  if (negative) *end++ = '-';
  end = std::copy(whole.begin(), whole.end(), end);
  if (!fraction.empty()) {
    *end++ = '.';
    end = std::copy(fraction.begin(), fraction.end(), end);
  }
  out.assign(text, static_cast<size_t>(end - text));
  return true;
}

// GridDateText moves characters to fixed places, which fits this one layout only. With another
// short date format, dates go through the normal conversion.
bool GridDatesPlain() { return GridProgramOptions().GridFormatSettings.ShortDateFormat == "dd/mm/yyyy"; }

// A date field's "yyyy-mm-dd..." in the grid's own "dd/mm/yyyy"; false for anything else.
bool GridDateText(std::string_view s, std::string& out) {
  const TGridFormatSettings& f = GridProgramOptions().GridFormatSettings;
  // Checks the length before it looks at positions 4 and 7. Whatever follows the tenth character
  // is ignored: "2024-03-07 15:30" gives day 07, month 03, year 2024, and the time is dropped.
  if (!GridDatesPlain() || s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
  auto number = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      // The -1 for a character that is not a digit makes the date check below fail, so one test
      // covers both unreadable and impossible dates such as 31 February.
      if (s[i] < '0' || s[i] > '9') return -1;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  if (!TDateTime::IsValidDate(number(0, 4), number(5, 2), number(8, 2))) return false;
  // The characters are copied instead of formatting the numbers, which keeps the leading zeros.
  // The separator comes from the settings, so it need not be a slash.
  char text[10] = {s[8], s[9], f.DateSeparator, s[5], s[6], f.DateSeparator, s[0], s[1], s[2], s[3]};
  out.assign(text, sizeof text);
  return true;
}

}  // namespace detail_grid_fill

// ---- from a report result ----------------------------------------------------------------------

void TMarluxStringGrid::InitFromSuperO(const boost::json::object* SuperO, bool AddRowsNumCol) {
  using namespace detail_grid_fill;
  const TMarluxGridSuperOTags& t = GridSuperOTags();
  auto [fields, columns] = Definitions(SuperO);
  std::string definition = boost::json::serialize(*columns);
  // Views built on the columns keep what they built; a rebuild below marks them again.
  SetReInitMode(false);
  // The column definitions are compared as serialized text, so the same entries in another order
  // count as a change. When they match, the columns and rows stay as they are, only the
  // expressions are refreshed, and no before or after handler of the column building runs.
  if (definition == old_super_o_def_) {
    for (auto& c : cols_) c->RefreshExpers();
    return;
  }
  // The extension and the event handler are told before anything is cleared, so they can still
  // read the old columns and rows.
  egrid_->DoBeforeInitCols(icsSuperO);
  if (OnBeforeInitCols) OnBeforeInitCols(*this, icsSuperO);
  old_super_o_def_ = definition;
  ClearData(2, false);
  SetColCount(0);
  SetFixedRows(1);
  bool row_numbers = false;
  for (const boost::json::value& item : *columns) {
    if (!item.is_object()) continue;
    const boost::json::object& def = item.get_object();
    // A column that names no field definition has nothing to show.
    const boost::json::object* field = FieldDefOf(*fields, JsonValueStr(def, t.ColumnsDef_FieldName, ""));
    if (!field) continue;
    // The entry read through ColumnsDef_Hidden counts as "may be shown": true leaves the column
    // unhidden, while false or a missing entry hides it. RefreshColFromSuperO reads it the same
    // way, so the two must change together.
    bool can_show = JsonValueBool(def, t.ColumnsDef_Hidden, false);
    // The row-number column goes in just before the first column that can be shown, so hidden
    // columns may stand ahead of it. It is added once at most, and not at all when every column is
    // hidden.
    if (AddRowsNumCol && !row_numbers && can_show) {
      AddRowNumCell();
      row_numbers = true;
    }
    std::string name = JsonValueStr(*field, t.FieldDef_Name, "");
    std::string title = JsonValueStr(def, t.ColumnsDef_Title, "");
    std::string additional = JsonValueStr(def, t.ColumnsDef_AddionalData, "");
    boost::json::object extra;
    if (!additional.empty()) {
      boost::system::error_code ec;
      // The error code overload keeps a malformed text from throwing. Extra then stays empty and
      // the lookups below fall back to their defaults: no search field and no sum condition. The
      // raw text is still kept in DefAddionalData.
      boost::json::value parsed = boost::json::parse(additional, ec);
      if (!ec && parsed.is_object()) extra = std::move(parsed.get_object());
    }
    TMarluxGridCol* col =
        JsonValueBool(extra, "isSearchField", false)
            ? AddSearchCol(name, JsonValueStr(extra, "idFieldName", ""), title, JsonValueInt(extra, "SearchTag", 0))
            : AddCol();
    col->SetName(name);
    col->ColLevel = JsonValueInt(def, t.ColumnsDef_ColLevel, 0);
    col->SetTitle(title);
    col->SetHidden(!can_show);
    col->DefAddionalData = additional;
    col->SetSumCondtion(JsonValueStr(extra, "SumCondtion", ""));
    TColDataType type = TypeOfCode(JsonValueInt(*field, t.FieldDef_Type, 0));
    col->SetDataType(type);
    if (type == dtFloat) col->FloatType = FloattypeFromName(JsonValueStr(*field, t.FieldDef_FloatType, ""));
    // A hidden column is finished here: it has a name, title and type and can take values, but the
    // width, visibility and saving settings below are not applied to it.
    if (!can_show) continue;
    int min_width = JsonValueInt(def, t.ColumnsDef_MinWidth, 0);
    if (min_width != 0) {
      col->OrginalWidth = min_width;
      col->SetWidth(min_width);
      col->DontLoadOrginalWidth = true;
    } else {
      col->SetWidth(0);
    }
    col->SetWidth(quenda::DefaultColWidth(col->DataType(), col->Name()));
    col->SetVisible(!JsonValueBool(def, t.ColumnsDef_Shown, false));
    col->OrginalVisible = col->Visible();
    col->AllowSave = !JsonValueBool(def, t.ColumnsDef_IsDynamic, false);
  }
  // Runs after the loop because the legends have to be tied to the new column objects; the earlier
  // ones went with SetColCount(0).
  legends_.ReRelateColsWithLegends();
  egrid_->DoAfterInitCols(icsSuperO);
  if (OnAfterInitCols) OnAfterInitCols(*this, icsSuperO);
}

// Updates only the hidden state of columns that already exist, and adds, removes or retypes none.
// Columns without a field definition or without a match in the grid are skipped; missing
// definitions raise, as in InitFromSuperO.
void TMarluxStringGrid::RefreshColFromSuperO(const boost::json::object* SuperO) {
  using namespace detail_grid_fill;
  const TMarluxGridSuperOTags& t = GridSuperOTags();
  auto [fields, columns] = Definitions(SuperO);
  for (const boost::json::value& item : *columns) {
    if (!item.is_object()) continue;
    std::string field = JsonValueStr(item.get_object(), t.ColumnsDef_FieldName, "");
    if (!FieldDefOf(*fields, field)) continue;
    if (TMarluxGridCol* col = ColByName(field))
      col->SetHidden(!JsonValueBool(item.get_object(), t.ColumnsDef_Hidden, false));
  }
}

void TMarluxStringGrid::FillFromSuperO(const boost::json::object* SuperO, bool StartFromLastRow, bool RefreshCols) {
  if (!SuperO) return;
  const boost::json::array* data = detail_grid_fill::ArrayOf(*SuperO, GridSuperOTags().Arr_Data);
  // A result without a data array empties the grid, or leaves it alone when appending. Returning
  // here skips the bookmark, the wait text and the fill handlers.
  if (!data) {
    if (!StartFromLastRow) ClearData(2, false);
    return;
  }
  if (RefreshCols) RefreshColFromSuperO(SuperO);
  // The bookmark has to be taken before ClearData, while the user's row still exists; the closing
  // steps go back to it.
  SetBookmark(false);
  egrid_->DoBeforeFillGrid(nullptr, SuperO);
  if (!StartFromLastRow) ClearData(2, false);
  SetShowPleaseWaitOverlay(true);
  const TGridFillHooks& hooks = GridFillHooks();
  bool began = false;
  // Remembers the last record begun, so that a broken-off fill can report it with 100 percent. It
  // stays null when no record was reached, and then no such report is sent.
  const boost::json::value* current = nullptr;
  // The closing steps sit in one lambda because both the normal end and an exception must run
  // them. Otherwise a failing row could leave the update open and the wait text on screen. The
  // flag began keeps EndUpdate paired with BeginUpdate, which is skipped when the fill is
  // cancelled before it starts.
  auto end_steps = [&] {
    CancelSort();
    IsFillingFromDataset = false;
    if (KillingThread) {
      if (OnFillSuperOProgress && current) OnFillSuperOProgress(*this, *data, *current, 100, 100);
      ClearData(2, false);
    }
    egrid_->DoAfterFillGrid(nullptr, SuperO);
    if (began) EndUpdate(true);
    RestoreBookmark();
    SetShowPleaseWaitOverlay(false);
    if (View) View->ProcessMessages();
    ThreadCalcAllColValues(true);
  };
  try {
    if (!FillCancelled()) {
      BeginUpdate(false);
      began = true;
      if (hooks.BeforeFillFromSuperO) hooks.BeforeFillFromSuperO(*this, *SuperO);
      if (hooks.BeforeFillData) hooks.BeforeFillData(*this);
      int count = static_cast<int>(data->size());
      int row = FixedRows();
      if (StartFromLastRow) {
        // Appending starts below the last row that holds data, while the row count grows by the
        // full number of records. Empty rows at the end are thus filled first, and as many stay
        // empty after the new ones.
        row = LastDataRow() + 1;
        SetRowCount(RowCount() + count);
      } else if (count > 1) {
        SetRowCount(FixedRows() + count);
      }
      IsFillingFromDataset = true;
      int last_percent = 0;
      for (int i = 1; i <= count && !FillCancelled(); ++i, ++row) {
        current = &(*data)[static_cast<size_t>(i - 1)];
        // The product is taken in 64 bits so that it can't overflow with many records. With 250
        // records, rows 1 and 2 give 0 and row 3 gives 300 / 250 = 1, so the progress event fires
        // at row 3 and then only when the whole percent changes.
        int percent = static_cast<int>(static_cast<int64_t>(i) * 100 / count);
        if (percent != last_percent && OnFillSuperOProgress) OnFillSuperOProgress(*this, *data, *current, 100, percent);
        last_percent = percent;
        // A record that is not an object writes nothing but still uses up its row, because the
        // loop advances row either way.
        if (current->is_object()) FillRowFromSuperO(current->get_object(), row);
      }
      if (hooks.AfterFillFromSuperO) hooks.AfterFillFromSuperO(*this);
      if (hooks.AfterFillData) hooks.AfterFillData(*this);
    }
  } catch (...) {
    end_steps();
    throw;
  }
  end_steps();
}

void TMarluxStringGrid::FillRowFromSuperO(const boost::json::object& SuperO, int ARow) {
  using namespace detail_grid_fill;
  for (int c = 0; c < ColCount(); ++c) {
    // Cancelling is checked for each cell. Leaving here also skips the row handlers below, so they
    // don't see a half-filled row.
    if (FillCancelled()) return;
    TMarluxGridCol* col = cols_[static_cast<size_t>(c)].get();
    // Expression columns get no value from the record; DoOnFillRow recalculates them once the
    // other cells are in place.
    if (!col || col->ExperObj()) continue;
    const boost::json::value* v = SuperO.if_contains(col->Name());
    switch (col->DataType()) {
      // Goes through double and rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes
      // -3.
      case dtInteger: SetIntegerCell(c, ARow, static_cast<int>(std::llround(NumberOf(v)))); break;
      case dtFloat: SetFloatCell(c, ARow, NumberOf(v)); break;
      case dtBoolean:
        // A JSON Boolean is the column's true or false text, as a data set's would be.
        if (v && v->is_bool())
          SetBooleanCell(c, ARow, v->get_bool());
        else
          SetCells(c, ARow, TextOf(v));
        break;
      default: SetCells(c, ARow, TextOf(v)); break;
    }
  }
  TMarluxGridRow* row = GetRowObject(ARow);
  DoOnFillRow(row, nullptr, &SuperO);
  if (row && GridFillHooks().FillReferencesFromSuperObject) GridFillHooks().FillReferencesFromSuperObject(row, SuperO);
}

// Automatic sizing comes first and the layout hook last, so widths set by a loaded layout are not
// overwritten by the sizing.
void TMarluxStringGrid::AfterJsonFill(bool AutoSize, bool AutoFit) {
  if (AutoSize) AutoSizeAllCols(0, 0, true);
  if (AutoFit) AutoSizeColsToGridWidth(true);
  if (GridFillHooks().LoadLayout) {
    GridFillHooks().LoadLayout(*this);
    RefreshAllUserCols();
  }
}

void TMarluxStringGrid::InitAndFillSuperO(const boost::json::object* SuperO, bool AddRowsNumCol, bool AutoSize,
                                          bool AutoFit) {
  if (!SuperO) return;
  InUpdate(true, [&] {
    if (!connected_thread_.empty()) SetOverlayParentForm(true);
    // The layout has to be saved before InitFromSuperO removes the columns. An empty old
    // definition means that no columns have been built from a report result yet, so there is
    // nothing to save.
    if (!old_super_o_def_.empty() && GridFillHooks().SaveLayout) GridFillHooks().SaveLayout(*this);
    InitFromSuperO(SuperO, AddRowsNumCol);
    // RefreshCols is false because the columns have just been built from these definitions or
    // found equal to them.
    FillFromSuperO(SuperO, false, false);
  });
  AfterJsonFill(AutoSize, AutoFit);
}

// ---- from a data set -----------------------------------------------------------------------------

void TMarluxStringGrid::InitFromDataTable(TDataSet& Dataset, bool AddRowsNumCol) {
  // Checked before anything is cleared, so a closed data set raises with the grid's columns and
  // rows still intact.
  if (!Dataset.Active()) EStringGrid::RaiseExp(detail_grid_fill::kClosedDataSet);
  egrid_->DoBeforeInitCols(icsDataTable);
  if (OnBeforeInitCols) OnBeforeInitCols(*this, icsDataTable);
  ClearData(2, false);
  SetColCount(0);
  SetFixedRows(1);
  if (AddRowsNumCol) AddRowNumCell();
  // A display width of 0 is "not set" in the data layer: only a negative one hides a field.
  // The keys "RowID" and "RefID" are internal numbers: their columns start hidden.
  for (const TFieldDef& f : Dataset.FieldDefs())
    if (f.visible && f.display_width >= 0)
      AddCol(f.name, f.display_label.empty() ? f.name : f.display_label, detail_grid_fill::BuiltType(f.type), false,
             SameText(f.name, "RowID") || SameText(f.name, "RefID"), "");
  legends_.ReRelateColsWithLegends();
  egrid_->DoAfterInitCols(icsDataTable);
  if (OnAfterInitCols) OnAfterInitCols(*this, icsDataTable);
}

// Looks up fields and picks the way of writing once per column, so the row loop need not repeat it
// for each record. Entries are held by column position, so the plan must be made after the columns
// are built and is valid only while they keep their places.
TMarluxStringGrid::TFillPlan TMarluxStringGrid::FillPlan(const TDataSet& Dataset) {
  TFillPlan plan;
  plan.Columns.resize(static_cast<size_t>(ColCount()));
  for (int c = 0; c < ColCount(); ++c) {
    TMarluxGridCol* col = cols_[static_cast<size_t>(c)].get();
    if (c == GroupNumCol || c == row_num_col_ || !col || col->Name().empty()) continue;
    TFillColumn& p = plan.Columns[static_cast<size_t>(c)];
    p.Field = Dataset.FindField(col->Name());
    // Direct means that a cell's text may be put in the store without a cell object. A column with
    // a values list never qualifies.
    p.Direct = CanWriteWithoutCell(*col, false) && col->ValuesList().Count() == 0;
  }
  plan.PlainNumbers = !GridProgramOptions().FloatToStr;
  plan.PlainDates = !GridProgramOptions().DateToStr;
  // Columns of the plain kind (no per-row hooks of a subclass) whose cells can take the field's
  // text as it comes, or rewritten without a typed value, while nothing watches them.
  for (int c = 0; c < ColCount(); ++c) {
    TFillColumn& p = plan.Columns[static_cast<size_t>(c)];
    const TMarluxGridCol* col = cols_[static_cast<size_t>(c)].get();
    // The exact type is compared because the fast way bypasses SetIntValue and
    // AfterFillFromDataSet, which a subclass may need called for each row. Such columns take the
    // slower way in FillRowValues.
    if (p.Field < 0 || !p.Direct || typeid(*col) != typeid(TMarluxGridCol)) continue;
    switch (col->DataType()) {
      case dtString: p.Fast = TFastFill::Text; break;
      case dtInteger: p.Fast = TFastFill::Integer; break;
      case dtFloat:
        // The field's text can stand in for the number only if no handler wants the value, the
        // program has no number writing of its own and the column stores numbers as written.
        if (!OnSetFloatValue && plan.PlainNumbers && FloatStoredAsWritten(*col)) p.Fast = TFastFill::Decimal;
        break;
      case dtDate:
        if (!OnSetDateValue && plan.PlainDates && detail_grid_fill::GridDatesPlain()) p.Fast = TFastFill::Date;
        break;
      default: break;
    }
  }
  DecideEditMode();
  return plan;
}

void TMarluxStringGrid::FillRowValues(TDataSet& Dataset, int ARow, const TFillPlan& Plan) {
  if (FillCancelled()) return;
  bool has_data = false;
  std::string scratch;
  // Takes the smaller count because a handler may add or remove columns during the fill: added
  // ones have no plan entry, and removed ones must not be indexed.
  int columns = std::min(ColCount(), static_cast<int>(Plan.Columns.size()));
  for (int c = 0; c < columns; ++c) {
    const TFillColumn& plan = Plan.Columns[static_cast<size_t>(c)];
    if (plan.Field < 0) continue;
    if (FillCancelled()) return;
    TMarluxGridCellsList& list = *cells_[static_cast<size_t>(c)];
    if (plan.Fast != TFastFill::None && list.Untouched(ARow)) {
      std::string& slot = texts_[static_cast<size_t>(c)][static_cast<size_t>(ARow)];
      TField field = Dataset.Fields(plan.Field);
      // Becomes false when a decimal or date text can't be rewritten. The cell then drops through
      // to the general way below, with its slot unchanged.
      bool stored = true;
      switch (plan.Fast) {
        case TFastFill::Text: slot.assign(field.AsStringView()); break;
        case TFastFill::Integer: {
          // The server writes integers in their shortest form: such a text is the grid's text.
          const std::string_view text = field.AsStringView();
          if (detail_grid_fill::ShortIntegerText(text)) {
            slot.assign(text);
            break;
          }
          char digits[16];
          slot.assign(digits, static_cast<size_t>(std::to_chars(digits, digits + 16, field.AsInteger()).ptr - digits));
          break;
        }
        case TFastFill::Decimal: stored = detail_grid_fill::PlainDecimalText(field.AsStringView(), slot); break;
        case TFastFill::Date: stored = detail_grid_fill::GridDateText(field.AsStringView(), slot); break;
        case TFastFill::None: break;
      }
      if (stored) {
        has_data = has_data || !slot.empty();
        list.SetWritten(ARow);
        continue;
      }
    }
    TMarluxGridCol* col = cols_[static_cast<size_t>(c)].get();
    TField field = Dataset.Fields(plan.Field);
    if (col->DataType() == dtDefualt) {
      // Happens while the first row is filled and changes the column for good. The plan is not
      // remade, so for the rest of this fill the column stays on the general way.
      TColDataType type = detail_grid_fill::FilledType(field.DataType());
      if (type != dtDefualt) col->SetDataType(type);
    }
    // A copy, so that the change for a NULL below affects this cell only and the column keeps its
    // type for the next row.
    TColDataType type = col->DataType();
    // A NULL date or time shows empty, not as the first day of the calendar.
    if ((type == dtDate || type == dtTime || type == dtDatetime) && field.IsNull()) type = dtString;
    std::string& slot = texts_[static_cast<size_t>(c)][static_cast<size_t>(ARow)];
    bool fresh = plan.Direct && list.Untouched(ARow);
    // A fresh cell of a column nothing watches gets its text straight in the store, as the
    // change protocol would leave it; any other goes through the protocol.
    auto store = [&](std::string_view text, bool converted) {
      // Declared outside the block because text may be pointed at it, and it must live until the
      // slot is assigned. When converted is true the text is already in its final form and this
      // step is skipped; when no typed text comes back, the cell goes through WriteProgramText
      // instead.
      std::optional<std::string> typed;
      if (fresh && !converted && (type == dtInteger || type == dtFloat || type == dtDate)) {
        typed = TMarluxGridCell::ProgramTypedText(*col, std::string(text));
        if (typed)
          text = *typed;
        else
          fresh = false;
      }
      if (fresh) {
        has_data = has_data || !text.empty();
        slot.assign(text);
        list.SetWritten(ARow);
      } else {
        std::string value(text);
        WriteProgramText(c, ARow, value, converted);
      }
    };
    switch (type) {
      case dtInteger: {
        int v = field.AsInteger();
        // True means that the column has dealt with the value itself, so no text is stored.
        // AfterFillFromDataSet still runs.
        if (col->SetIntValue(ARow, v)) break;
        // The longest int text, "-2147483648", has 11 characters, so the buffer always suffices.
        char digits[16];
        store(std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + 16, v).ptr - digits)), true);
        break;
      }
      case dtFloat:
        // The field's own text serves when the grid's writing would give it back unchanged.
        if (OnSetFloatValue) {
          SetFloatCell(c, ARow, field.AsFloat());
        } else if (Plan.PlainNumbers && detail_grid_fill::PlainDecimalText(field.AsStringView(), scratch)) {
          store(scratch, FloatStoredAsWritten(*col));
        } else {
          bool converted = false;
          scratch = FloatWriteText(*col, field.AsFloat(), converted);
          store(scratch, converted);
        }
        break;
      case dtDate:
        if (OnSetDateValue) {
          // The whole part of the value is the day and the fraction the time of day, so truncation
          // drops the time: 45000.75 becomes 45000. This matters for DateTime fields, which
          // FilledType shows as dates.
          SetDateCell(c, ARow, TDateTime(std::trunc(field.AsDateTime().Value())));
        } else if (Plan.PlainDates && detail_grid_fill::GridDateText(field.AsStringView(), scratch)) {
          store(scratch, true);
        } else {
          bool converted = false;
          scratch = DateWriteText(TDateTime(std::trunc(field.AsDateTime().Value())), converted);
          store(scratch, converted);
        }
        break;
      case dtDatetime: GetCellObj(c, ARow)->SetAsDateTime(field.AsDateTime()); break;
      case dtTime: GetCellObj(c, ARow)->SetAsTime(TDateTime(field.AsDateTime().TimeOnly())); break;
      case dtBoolean:
        store(detail_grid_fill::TrueText(field, *col) ? col->BooleanTrueText : col->BooleanFalseText, false);
        break;
      default: store(field.AsStringView(), false); break;
    }
    col->AfterFillFromDataSet(ARow, &Dataset);
  }
  TMarluxGridRow* row = GetRowObject(ARow);
  if (row && has_data) row->HasInitinalData = true;
  if (row && row_id_field_ >= 0) row->ID = Dataset.Fields(row_id_field_).AsInteger();
  if (row && ref_id_field_ >= 0) row->RefID = Dataset.Fields(ref_id_field_).AsInteger();
  DoOnFillRow(row, &Dataset, nullptr);
}

// Shared by both sources: the caller passes either the data set or the record and null for the
// other, which decides which source-specific handlers run. The extension comes first and the
// general OnFillRow next. Without a row object nothing happens.
void TMarluxStringGrid::DoOnFillRow(TMarluxGridRow* RowObj, TDataSet* DataSet, const boost::json::object* SuperO) {
  if (!RowObj) return;
  egrid_->DoOnFillRow(RowObj, DataSet, SuperO);
  const TGridFillHooks& hooks = GridFillHooks();
  if (OnFillRow) OnFillRow(*this, RowObj);
  if (hooks.FillRow && DataSet) hooks.FillRow(*this, DataSet, RowObj);
  if (OnFillDataTable && DataSet) OnFillDataTable(*this, DataSet, RowObj);
  if (OnFillSuperObject && SuperO) OnFillSuperObject(*this, *SuperO, RowObj);
  if (HasParentFrame && GridClassSaveOptions().DBConnection && hooks.AfterFillRowData) hooks.AfterFillRowData(RowObj);
  // Must stay last, so that the expressions use the values that the handlers above may have
  // changed.
  if (expers_cols_.Count() > 0) RecalcRowExpressions(RowObj->Row());
}

// Fills one row from the data set's current record without moving it. A plan is made on each call,
// so for many rows FillFromDataTable, which makes it once, is the cheaper way.
void TMarluxStringGrid::FillRowFromDataTable(TDataSet& Dataset, int ARow) {
  FillRowValues(Dataset, ARow, FillPlan(Dataset));
  if (TMarluxGridRow* row = GetRowObject(ARow); row && GridFillHooks().FillReferencesFromDataTable)
    GridFillHooks().FillReferencesFromDataTable(row, Dataset);
}

void TMarluxStringGrid::FillFromDataTable(TDataSet& Dataset, bool StartFromLastRow, bool IgnoreFetahAll,
                                          bool FillFromDataLink) {
  if (!Dataset.Active()) EStringGrid::RaiseExp(detail_grid_fill::kClosedDataSet);
  const TGridFillHooks& hooks = GridFillHooks();
  SetBookmark(false);
  BeginUpdate(false);
  egrid_->DoBeforeFillGrid(&Dataset, nullptr);
  // The fill moves the data set's own position, so the record number is kept to go back to it
  // afterwards.
  size_t remembered = Dataset.RecNo();
  auto end_steps = [&] {
    CancelSort();
    IsFillingFromDataset = false;
    Dataset.First();
    // Record numbers count from 1: with 5 remembered, First and four calls of Next lead back to
    // record 5. With 0 or 1 the data set stays on the first record, and Eof ends the walk if there
    // are now fewer records.
    for (size_t i = 1; i < remembered && !Dataset.Eof(); ++i) Dataset.Next();
    if (KillingThread) {
      if (OnFillDataTableProgress) OnFillDataTableProgress(*this, &Dataset, 100, 100);
      ClearData(2, false);
    }
    RestoreBookmark();
    egrid_->DoAfterFillGrid(&Dataset, nullptr);
    EndUpdate(true);
    if (IsShowByTree && hooks.TreeByLastCols) hooks.TreeByLastCols(*this);
    SetShowPleaseWaitOverlay(false);
    ThreadCalcAllColValues(true);
    Invalidate();
  };
  try {
    if (!StartFromLastRow) ClearData(2, false);
    SetShowPleaseWaitOverlay(true);
    Dataset.First();
    int count = static_cast<int>(Dataset.RecordCount());
    int row = FixedRows();
    if (StartFromLastRow) {
      row = LastDataRow() + 1;
      SetRowCount(RowCount() + count);
    } else if (count > 1) {
      SetRowCount(count + FixedRows());
    }
    // When the grid has its own column of that name, the field is left out here by the -1 and the
    // row's ID is not set from it. RefID follows the same rule.
    row_id_field_ = GetColIndex("RowID") < 0 ? Dataset.FindField("RowID") : -1;
    ref_id_field_ = GetColIndex("RefID") < 0 ? Dataset.FindField("RefID") : -1;
    is_data_link_ = FillFromDataLink;
    if (FillFromDataLink) CreateDataLink(Dataset);
    TFillPlan plan = FillPlan(Dataset);
    if (hooks.BeforeFillData) hooks.BeforeFillData(*this);
    IsFillingFromDataset = true;
    int last_percent = 0, record = 0;
    // An empty data set never enters the loop, which also keeps the percent calculation from
    // dividing by zero. After that, Eof decides when to stop, not the count.
    for (bool more = count > 0; more && !FillCancelled(); ++row) {
      int percent = static_cast<int>(static_cast<int64_t>(++record) * 100 / count);
      if (percent != last_percent && OnFillDataTableProgress) OnFillDataTableProgress(*this, &Dataset, 100, percent);
      last_percent = percent;
      // With a data link no cell texts are copied and DoOnFillRow is not called; the row only
      // receives its two numbers, and the references hook below still runs.
      if (!FillFromDataLink) {
        FillRowValues(Dataset, row, plan);
      } else if (TMarluxGridRow* r = GetRowObject(row)) {
        if (row_id_field_ >= 0) r->ID = Dataset.Fields(row_id_field_).AsInteger();
        if (ref_id_field_ >= 0) r->RefID = Dataset.Fields(ref_id_field_).AsInteger();
      }
      if (TMarluxGridRow* r = GetRowObject(row); r && hooks.FillReferencesFromDataTable)
        hooks.FillReferencesFromDataTable(r, Dataset);
      StepProcess();
      Dataset.Next();
      more = !Dataset.Eof();
    }
    if (hooks.AfterFillData) hooks.AfterFillData(*this);
  } catch (...) {
    // The data set's position, the bookmark and the update are put back before the exception goes
    // on to the caller.
    end_steps();
    throw;
  }
  end_steps();
}

void TMarluxStringGrid::InitAndFillDataTable(TDataSet& Dataset, bool AddRowsNumCol, bool AutoSize, bool AutoFit,
                                             bool DataLink) {
  InUpdate(true, [&] {
    if (!connected_thread_.empty()) SetOverlayParentForm(true);
    InitFromDataTable(Dataset, AddRowsNumCol);
    FillFromDataTable(Dataset, false, false, DataLink);
  });
  // Sizing waits until the update has ended and all rows are in, because it measures the finished
  // content. Fitting to the grid's width comes second and starts from those widths.
  if (AutoSize) AutoSizeAllCols(0, 0, true);
  if (AutoFit) AutoSizeColsToGridWidth(true);
}

// Takes the columns from a report result's definitions and the rows from a data set. The two meet
// by name: FillPlan looks up each column's name among the fields, and a column without a match
// stays unfilled. A null Struct does nothing.
void TMarluxStringGrid::InitSuperOFillDataTable(const boost::json::object* Struct, TDataSet& Dataset,
                                                bool AddRowsNumCol, bool AutoSize, bool AutoFit, bool UseDataLink) {
  if (!Struct) return;
  InUpdate(true, [&] {
    if (!old_super_o_def_.empty() && GridFillHooks().SaveLayout) GridFillHooks().SaveLayout(*this);
    InitFromSuperO(Struct, AddRowsNumCol);
    FillFromDataTable(Dataset, false, false, UseDataLink);
  });
  AfterJsonFill(AutoSize, AutoFit);
}

// ---- data link, column values and sizing -------------------------------------------------------------

void TMarluxStringGrid::CreateDataLink(TDataSet& ADataSet) {
  // An existing link is kept and connected again, so repeated fills share one link object.
  if (!data_link_) data_link_ = std::make_unique<TMarluxGridDataLink>(this);
  data_link_->ConnectToDataSet(ADataSet);
}

// Destroys the link and clears the flag together, so the flag can't stay set without a link. A
// fill without a data link only clears the flag and keeps the object.
void TMarluxStringGrid::FreeDataLink() {
  data_link_.reset();
  is_data_link_ = false;
}

}  // namespace quenda
