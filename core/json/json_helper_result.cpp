// The result side: column and data-field declarations, rows, totals and column levels.
#include <boost/json.hpp>
#include <charconv>

#include "core/json/json_helper.h"
#include "core/json/json_keys.h"

namespace quenda {

namespace bj = boost::json;
using json::EnsureArray;
using json::FindKey;

namespace {

// Lookups of these keys ignore case, so a member already present as "Columns" or "data" is reused
// instead of getting a twin.
constexpr std::string_view kColumns = "columns", kDataFields = "datafields", kData = "DATA", kSecData = "SECDATA",
                           kTotals = "totals";

// Codes 0 and 1 both end as "string"; the difference between them is made in AddColumn, where 0
// declares no data field.
const char* TypeName(int datatype) {
  switch (datatype) {
    case 2: return "int";
    case 3: return "float";
    case 4: return "date";
    case 5: return "bool";
    default: return "string";
  }
}

int DefaultWidth(int datatype) {
  switch (datatype) {
    case 2: case 5: return 80;
    case 3: return 90;
    case 4: return 100;
    default: return 120;
  }
}

// A width text as the grid reads it: a number when it is one, else the text itself.
bj::value WidthValue(const std::string& width) {
  // The whole text must be used up to count as a number: "120" becomes the number 120, while "15%"
  // stops at the percent sign and stays text. A number too large for an int stays text as well.
  int n = 0;
  auto [p, ec] = std::from_chars(width.data(), width.data() + width.size(), n);
  if (ec == std::errc() && p == width.data() + width.size()) return n;
  return bj::string(width);
}

// The text is parsed and checked before the array is touched, so malformed JSON (bj::parse throws)
// or a non-object leaves `json` as it was, without even an empty array added.
void AppendParsed(bj::object& json, std::string_view key, const std::string& objectText) {
  bj::value v = bj::parse(objectText);
  if (!v.is_object()) throw std::invalid_argument("not a JSON object: " + objectText);
  EnsureArray(json, key).push_back(std::move(v));
}

}  // namespace

// Without `clear` the columns declared so far stay; either way a "columns" member exists
// afterwards, and one that was no array is replaced by an empty array.
void TJsonHelper::InitColHeaderArray(bj::object& json, bool clear) {
  bj::array& a = EnsureArray(json, kColumns);
  if (clear) a.clear();
}

void TJsonHelper::InitDataFieldArray(bj::object& json, bool clear) {
  bj::array& a = EnsureArray(json, kDataFields);
  if (clear) a.clear();
}

void TJsonHelper::AddObjectToColHeaderArray(bj::object& json, const std::string& objectText) {
  AppendParsed(json, kColumns, objectText);
}

void TJsonHelper::AddObjectToDataFieldArray(bj::object& json, const std::string& objectText) {
  AppendParsed(json, kDataFields, objectText);
}

// Appends the column and, for a nonzero datatype, its data field. Returns the zero-based position
// in "columns"; it is no index into "datafields", because a column of datatype 0 has no entry
// there.
int TJsonHelper::AddColumn(bj::object& json, const std::string& name, const std::string& datafield, int datatype,
                           const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                           int Collevel, const std::string& width, bool filterable, const std::string& filtertype,
                           const std::string& dataformat, const std::string& cellsrenderer, bool pinned,
                           const std::string& cellclassname, bool IsDynamic, const std::string& AdditionalData,
                           Floattype aFloatType) {
  // A -1 in either width hides the column. It still gets usable sizes: width "-1" with datatype 3
  // is written as HIDDEN true, width 90 and minwidth 80.
  bool hidden = width == "-1" || minwidth == -1;
  bj::object c;
  c["text"] = name;
  c["datafield"] = datafield;
  c["align"] = align;
  c["cellsalign"] = cellalign;
  c["HIDDEN"] = hidden;
  // "0" and the empty text ask for the type's default width; other texts go through WidthValue, so
  // a percentage survives.
  c["width"] = hidden || width == "0" || width.empty() ? bj::value(DefaultWidth(datatype)) : WidthValue(width);
  c["minwidth"] = hidden || minwidth == 0 ? 80 : minwidth;
  c["collevel"] = Collevel;
  c["filterable"] = filterable;
  if (filterable) c["filtertype"] = filtertype;
  c["cellsrenderer"] = cellsrenderer;
  c["cellclassname"] = cellclassname;
  c["canshow"] = canshow;
  c["pinned"] = pinned;
  c["IsDynamic"] = IsDynamic;
  if (!AdditionalData.empty()) c["AdditionalData"] = AdditionalData;
  c["type"] = TypeName(datatype);
  bj::array& columns = EnsureArray(json, kColumns);
  columns.push_back(std::move(c));
  // Taken now: adding "datafields" below may move the object's members and `columns` with them.
  const int index = static_cast<int>(columns.size()) - 1;
  // Rows are filled from "datafields", so a column of datatype 0 is declared but no value is
  // written for it on its own account.
  if (datatype != 0) {
    bj::object f;
    f["name"] = datafield;
    f["itype"] = datatype;
    if (!dataformat.empty()) f["format"] = dataformat;
    f["type"] = TypeName(datatype);
    // Written as a name; the row writer matches it back to the number kind when it rounds doubles.
    f["floattype"] = FloattypeName(aFloatType);
    EnsureArray(json, kDataFields).push_back(std::move(f));
  }
  return index;
}

// Collevel is fixed at 100 here, so FixColVisibilityByColLevel hides such a column for every
// wanted level below 100.
int TJsonHelper::AddColumn(bj::object& json, const std::string& name, const std::string& datafield, int datatype,
                           const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                           const std::string& width, Floattype aFloatType) {
  return AddColumn(json, name, datafield, datatype, align, cellalign, canshow, minwidth, 100, width, true, "", "",
                   "style_func", false, "", false, "", aFloatType);
}

// Only the last argument tells this overload from the next: a Floattype here, a filter type text
// there.
int TJsonHelper::AddColumn(bj::object& json, const std::string& name, const std::string& datafield, int datatype,
                           const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                           const std::string& width, bool filterable, Floattype aFloatType) {
  return AddColumn(json, name, datafield, datatype, align, cellalign, canshow, minwidth, 100, width, filterable, "",
                   "", "style_func", false, "", false, "", aFloatType);
}

// The filter type reaches the column only when `filterable` is true; the number kind is always
// ftNormal.
int TJsonHelper::AddColumn(bj::object& json, const std::string& name, const std::string& datafield, int datatype,
                           const std::string& align, const std::string& cellalign, bool canshow, int minwidth,
                           const std::string& width, bool filterable, const std::string& filtertype) {
  return AddColumn(json, name, datafield, datatype, align, cellalign, canshow, minwidth, 100, width, filterable,
                   filtertype, "", "style_func", false, "", false, "", ftNormal);
}

// Width "0" selects the default for the datatype, for example 100 for datatype 4. The column can
// still start hidden, through a minwidth of -1.
int TJsonHelper::AddColumn(bj::object& json, const std::string& name, const std::string& datafield, int datatype,
                           const std::string& align, const std::string& cellalign, int minwidth, int Collevel,
                           Floattype aFloatType) {
  return AddColumn(json, name, datafield, datatype, align, cellalign, true, minwidth, Collevel, "0", true, "textbox",
                   "", "style_func", false, "", false, "", aFloatType);
}

// Datatype 1 gives the column a data field, so its text is in the rows although the column is
// hidden. The sizes passed are not -1, so AddColumn writes HIDDEN as false and it has to be set
// afterwards through the returned index. The caption "-" makes GetFieldAlias fall back to the
// field name.
int TJsonHelper::AddRefColumn(bj::object& json, const std::string& datafield) {
  int index = AddColumn(json, "-", datafield, 1, "right", "right", false, 0, 100, "0", false, "", "", "style_func",
                        false, "", false, "", ftNormal);
  // Reference columns carry ids for drill-down; the user never sees them.
  EnsureArray(json, kColumns)[index].as_object()["HIDDEN"] = true;
  return index;
}

// The caller fills the returned row in place. Use the reference before adding another row: a
// growing array may move its elements.
bj::object& TJsonHelper::AddData(bj::object& json) {
  bj::array& a = EnsureArray(json, kData);
  a.push_back(bj::object());
  return a.back().as_object();
}

bj::object& TJsonHelper::AddsecData(bj::object& json) {
  bj::array& a = EnsureArray(json, kSecData);
  a.push_back(bj::object());
  return a.back().as_object();
}

// Appends without looking for an earlier total of the same controlname, so repeated calls give
// repeated entries. `val` is stored as text, already formatted by the caller.
void TJsonHelper::AddTotal(bj::object& json, const std::string& Controlname, const std::string& ControlCap,
                           const std::string& val) {
  bj::object t;
  t["controlname"] = Controlname;
  t["val"] = val;
  t["controlcaption"] = ControlCap;
  EnsureArray(json, kTotals).push_back(std::move(t));
}

void TJsonHelper::AddTotal(bj::object& json, const TJsonTotal& total) {
  // Three strings in a row: the caption comes before the value here, and swapping them would still
  // compile.
  AddTotal(json, total.controlname, total.controlcaption, total.val);
}

// Only ever hides: a column that is already hidden stays so, and a later call with a higher level
// does not bring columns back. With wantedlevel 2, a column of collevel 3 is hidden and one of
// collevel 2 is left alone. Level 100 means no restriction.
void TJsonHelper::FixColVisibilityByColLevel(bj::object& json, int wantedlevel) {
  if (wantedlevel == 100) return;
  bj::value* columns = FindKey(json, kColumns);
  // FindKey rather than EnsureArray, so a result without columns does not gain an empty array.
  if (!columns || !columns->is_array()) return;
  for (auto& c : columns->get_array()) {
    if (c.is_object() && json::GetInt(c.get_object(), "collevel") > wantedlevel)
      json::PutKey(c.get_object(), "HIDDEN", true);
  }
}

// Chooses a name for a column's field that no other entry in `aliases` uses, and records it there.
// Share one dictionary across all columns of a result, since uniqueness is checked only within it.
std::string TJsonHelper::GetFieldAlias(const bj::object& column, TAliasDictionary& aliases) {
  std::string datafield = json::GetStr(column, "datafield");
  // A field seen before keeps its first alias, even if this column has another caption.
  if (auto it = aliases.find(datafield); it != aliases.end()) return it->second;
  std::string base = json::GetStr(column, "text");
  if (base.empty() || base == "-") base = datafield;
  // Case is ignored because keys are looked up that way: "Total" and "total" in one row could be
  // confused.
  auto taken = [&](const std::string& a) {
    for (const auto& [k, v] : aliases) {
      if (json::SameText(v, a)) return true;
    }
    return false;
  };
  std::string alias = base;
  // Counting starts at 2: with "Total" and "Total_2" taken, the third field becomes "Total_3".
  for (int n = 2; taken(alias); ++n) alias = base + "_" + std::to_string(n);
  aliases[datafield] = alias;
  return alias;
}

}  // namespace quenda
