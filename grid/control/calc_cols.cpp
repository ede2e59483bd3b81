/*
 * Fills cells from other cells of the same row, or from a record lookup. An expression column gets
 * a number from its TMarluxGridExperObj and hands it to the virtual SetRowValue, which the boolean
 * column overrides; a multi-case column overrides RefreshRowValue instead and tries its cases in
 * order. Case texts carry <name> references, which TMarluxGridStringBuilder replaces by the row's
 * values before they are compared or calculated. The columns they name are gathered in the
 * expression object's VarCols when a case is added. Search columns stand apart, keeping a record
 * id beside the text and using one shared lookup function.
 */
#include "grid/control/calc_cols.h"

#include <boost/json.hpp>

#include "common/hash.h"
#include "common/text_util.h"
#include "common/variant.h"
#include "core/db/dataset.h"
#include "grid/control/exper_obj.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_enum_names.h"
#include "grid/control/grid_strings.h"
#include "grid/control/string_grid.h"
#include "helpers/equation/expression.h"

namespace quenda {

namespace detail_calc_cols {

// The names stand in the order of TCompareType, because the JSON methods turn the enum value into
// a position here and back: position 2 is ctLargerEqual. A change to one order without the other
// would alter the meaning of stored cases.
constexpr const char* kCompareTypes =
    "ctEqual,ctNotEqual,ctLargerEqual,ctLarger,ctSmallerEqual,ctSmaller,ctContain,ctNotContain,ctStrEqual";
constexpr const char* kSearchID = "SearchID";

// Calculates a text of numbers and the four operations; nullopt when it is anything else or
// does not compute.
std::optional<double> Compute(std::string_view text) {
  try {
    return Expression::Compile(text).Evaluate();
  } catch (const ExpressionError&) {
    return std::nullopt;
  }
}

// Checks characters only: "(3+2)*1.5" passes, "1e5" and "2>1" do not. Whether the text is a valid
// expression is left to Compute.
bool OnlyNumberArithmetic(std::string_view text) {
  return text.find_first_not_of(" 0123456789()*+-./") == std::string_view::npos;
}

std::string JsonText(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// A number held as a double, such as 5.0, is not an int64 to Boost.JSON and gives def, as a
// missing key does.
int64_t JsonInt(const boost::json::object& o, std::string_view key, int64_t def) {
  const boost::json::value* v = o.if_contains(key);
  return v && v->is_int64() ? v->get_int64() : def;
}

// Each distinct reference between Open and Close in order of first appearance (a reference
// used twice counts once).
std::vector<std::string> References(const std::string& text, char open, char close) {
  std::vector<std::string> refs;
  ForEachEnclosed(text, open, close, [&](std::string_view ref) {
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.emplace_back(ref);
    return true;
  });
  return refs;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop. That text must not be empty; Enclosed gives at least two characters.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Text enclosed in two characters (appended piece by piece: GCC 12 misreads the bounds of a
// chain of string additions here).
std::string Enclosed(char open, const std::string& text, char close) {
  std::string out(1, open);
  out += text;
  out += close;
  return out;
}

// Replaces every occurrence of each reference by what `with` gives for it.
template <class With>
std::string ReplaceReferences(const std::string& text, char open, char close, With with) {
  // The references are collected from the untouched text, and each distinct one is asked for once:
  // "<A>+<A>" asks for A one time and replaces both.
  std::string out = text;
  for (const std::string& ref : References(text, open, close))
    out = ReplaceAll(out, Enclosed(open, ref, close), with(ref));
  return out;
}

}  // namespace detail_calc_cols

// ---- expression columns ------------------------------------------------------------------------

TMarluxGridExpressionCol::TMarluxGridExpressionCol(TMarluxStringGrid* Owner, int ACol)
    : TMarluxGridCol(Owner, ACol), exper_(std::make_unique<TMarluxGridExperObj>(Owner)) {
  ReadOnly = true;
  SetDataType(dtFloat);
  exper_->ReleatedExperCol = this;
}

// Defined here because the header only forward-declares TMarluxGridExperObj, and destroying the
// unique_ptr needs the complete type.
TMarluxGridExpressionCol::~TMarluxGridExpressionCol() = default;

const std::string& TMarluxGridExpressionCol::Exper() const { return exper_->Exper(); }
void TMarluxGridExpressionCol::SetExper(const std::string& Value) { exper_->SetExper(Value); }

void TMarluxGridExpressionCol::SetRowValue(int Index, double Value) {
  if (TMarluxGridCell* cell = GetCellObject(Index)) cell->SetAsFloat(Value);
}

// SetRowValue is virtual, so the same calculation ends as a number here and as a check mark in the
// boolean column.
void TMarluxGridExpressionCol::RefreshRowValue(int ARow) { SetRowValue(ARow, exper_->CalcExper(ARow)); }

void TMarluxGridExpressionCol::RefreshAllValues() {
  TMarluxStringGrid& g = Grid();
  // RefreshRowValue is virtual too, so a multi-case column runs its cases through this same loop.
  g.InUpdate(false, [&] {
    for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r)
      if (!g.IsRowEmpty(r, true)) RefreshRowValue(r);
  });
}

TMarluxGridBooleanExperCol::TMarluxGridBooleanExperCol(TMarluxStringGrid* Owner, int ACol)
    : TMarluxGridExpressionCol(Owner, ACol) {}

void TMarluxGridBooleanExperCol::SetRowValue(int Index, double Value) {
  if (TMarluxGridCell* cell = GetCellObject(Index)) cell->SetAsBoolean(Value > 0);
}

// ---- multi-case columns --------------------------------------------------------------------------

std::string TMarluxGridMultiCaseCol::TColCase::CompareTypeChar() const {
  // CaseMatches uses these signs only for the six numeric comparisons. The contain types share the
  // signs of equality but are decided there by a text search.
  switch (CompareType) {
    case ctEqual:
    case ctContain: return "=";
    case ctNotEqual:
    case ctNotContain: return "<>";
    case ctLargerEqual: return ">=";
    case ctLarger: return ">";
    case ctSmallerEqual: return "<=";
    case ctSmaller: return "<";
    default: return "";
  }
}

// SetAsJSON reads these same keys and enum names, so renaming one on one side only loses that
// setting.
boost::json::object TMarluxGridMultiCaseCol::TColCase::AsJSON() const {
  boost::json::object o;
  o["ExperStr"] = ExperStr;
  o["ResultExperStr"] = ResultExperStr;
  o["BackColor"] = BackColor;
  o["FontColor"] = FontColor;
  o["FontSize"] = GridEnumName(FontSize);
  o["IconStatus"] = GridEnumName(IconStatus);
  o["IconSize"] = GridEnumName(IconSize);
  o["IconType"] = GridEnumName(IconType);
  o["CompareType"] = GridEnumNameAt(detail_calc_cols::kCompareTypes, CompareType);
  return o;
}

void TMarluxGridMultiCaseCol::TColCase::SetAsJSON(const boost::json::object& Value) {
  using detail_calc_cols::JsonText;
  ExperStr = JsonText(Value, "ExperStr");
  ResultExperStr = JsonText(Value, "ResultExperStr");
  BackColor = static_cast<TColor>(detail_calc_cols::JsonInt(Value, "BackColor", clDefault));
  FontColor = static_cast<TColor>(detail_calc_cols::JsonInt(Value, "FontColor", clDefault));
  GridEnumFromName(JsonText(Value, "FontSize"), FontSize);
  GridEnumFromName(JsonText(Value, "IconStatus"), IconStatus);
  GridEnumFromName(JsonText(Value, "IconSize"), IconSize);
  GridEnumFromName(JsonText(Value, "IconType"), IconType);
  int compare = GridEnumIndexOf(detail_calc_cols::kCompareTypes, JsonText(Value, "CompareType"));
  // A negative index leaves CompareType as it was, which is ctEqual for a fresh case.
  if (compare >= 0) CompareType = static_cast<TCompareType>(compare);
}

TMarluxGridMultiCaseCol::TMarluxGridMultiCaseCol(TMarluxStringGrid* Owner, int ACol)
    : TMarluxGridExpressionCol(Owner, ACol) {}

TMarluxGridMultiCaseCol::~TMarluxGridMultiCaseCol() = default;

void TMarluxGridMultiCaseCol::SetLookupCol(TMarluxGridCol* Value) {
  if (Value == lookup_) return;
  // VarCols follows the lookup column: the old one is taken out before the new one goes in.
  if (lookup_) ExperObj()->VarCols().Remove(lookup_);
  lookup_ = Value;
  if (Value) ExperObj()->VarCols().Add(Value);
}

TMarluxGridMultiCaseCol::TColCase* TMarluxGridMultiCaseCol::AddCase(TCompareType CompareType,
                                                                    const std::string& ExperStr,
                                                                    TMarluxPNGIcon IconType, TGridIconStatus IconStatus,
                                                                    TColor BackColor,
                                                                    const std::string& ValueExperStr) {
  auto c = std::make_unique<TColCase>();
  c->CompareType = CompareType;
  c->ExperStr = ExperStr;
  c->IconType = IconType;
  c->IconStatus = IconStatus;
  c->BackColor = BackColor;
  c->ResultExperStr = ValueExperStr;
  return AddCase(std::move(c));
}

TMarluxGridMultiCaseCol::TColCase* TMarluxGridMultiCaseCol::AddCase(std::unique_ptr<TColCase> Case) {
  // Both texts are scanned before the move, since Case is null after it; it must not be null on
  // entry. The returned pointer stays valid while further cases are added, until ClearCases or
  // SetAsJSON frees the case.
  TMarluxGridStringBuilder::AddColsFromString(Grid(), Case->ExperStr, ExperObj()->VarCols());
  TMarluxGridStringBuilder::AddColsFromString(Grid(), Case->ResultExperStr, ExperObj()->VarCols());
  cases_.push_back(std::move(Case));
  return cases_.back().get();
}

boost::json::object TMarluxGridMultiCaseCol::AsJSON() const {
  boost::json::object o;
  o["ResultType"] = GridEnumName(ResultType);
  if (lookup_) o["LookupCol"] = lookup_->Name();
  boost::json::array cases;
  for (const auto& c : cases_) cases.push_back(c->AsJSON());
  o["ColCasses"] = std::move(cases);
  return o;
}

void TMarluxGridMultiCaseCol::SetAsJSON(const boost::json::object& Value) {
  GridEnumFromName(detail_calc_cols::JsonText(Value, "ResultType"), ResultType);
  SetLookupCol(Grid().ColByName(detail_calc_cols::JsonText(Value, "LookupCol")));
  // The old cases go even when the array is missing. Entries that are not objects are skipped; the
  // others pass through AddCase so that the columns they name reach VarCols.
  cases_.clear();
  if (const boost::json::value* arr = Value.if_contains("ColCasses"); arr && arr->is_array())
    for (const boost::json::value& item : arr->get_array()) {
      if (!item.is_object()) continue;
      auto c = std::make_unique<TColCase>();
      c->SetAsJSON(item.get_object());
      AddCase(std::move(c));
    }
}

bool TMarluxGridMultiCaseCol::CaseMatches(const TColCase& Case, int ARow) const {
  // Without a lookup column or a cell in this row nothing matches, not even ctNotContain.
  if (!lookup_) return false;
  TMarluxGridCell* lookup = lookup_->GetCellObject(ARow);
  if (!lookup) return false;
  std::string value(TrimView(TMarluxGridStringBuilder::GetStringByRow(Grid(), ARow, Case.ExperStr)));
  std::string text = lookup->AsString();
  switch (Case.CompareType) {
    // Text comparison respects case. An empty value is found in any text, so ctContain then
    // matches and ctNotContain does not.
    case ctContain: return text.find(value) != std::string::npos;
    case ctNotContain: return text.find(value) == std::string::npos;
    case ctStrEqual: return text == value;
    default: {
      // The brackets keep a sign or a whole expression together: a lookup of 12 against
      // "<Limit>*2" with Limit 5 becomes "(12) > (5*2)" for ctLarger. A text that does not compute
      // is no match.
      std::string test = "(" + FloatToStr(lookup->AsFloat()) + ") " + Case.CompareTypeChar() + " (" + value + ")";
      std::optional<double> v = detail_calc_cols::Compute(test);
      return v && *v > 0;
    }
  }
}

void TMarluxGridMultiCaseCol::RefreshRowValue(int ARow) {
  TMarluxGridCell* cell = GetCellObject(ARow);
  if (!cell) return;
  for (const auto& c : cases_) {
    // The order of the cases decides: with "> 10" placed before "> 100", a lookup of 150 takes the
    // first and the second is not tried.
    if (!CaseMatches(*c, ARow)) continue;
    std::string result = TMarluxGridStringBuilder::GetStringByRow(Grid(), ARow, c->ResultExperStr);
    if (ResultType == dtString) {
      if (DataType() != dtString) SetDataType(dtString);
      cell->SetAsString(result);
    } else if (ResultType == dtFloat) {
      if (DataType() != dtFloat) SetDataType(dtFloat);
      // A result with other characters, or one that does not compute, leaves the cell's value
      // alone; the colours and icon below are still applied.
      if (detail_calc_cols::OnlyNumberArithmetic(result))
        if (std::optional<double> v = detail_calc_cols::Compute(result)) cell->SetAsFloat(*v);
    }
    cell->SetColor(c->BackColor);
    cell->SetFontColor(c->FontColor);
    cell->SetFontSize(c->FontSize);
    cell->SetIconStatus(c->IconStatus);
    cell->SetIconSize(c->IconSize);
    cell->SetIconType(c->IconType);
    return;
  }
  // Reached only when no case matched, so that the look of an earlier match does not linger.
  cell->SetAsString("");
  cell->SetColor(clDefault);
  cell->SetFontColor(clDefault);
  cell->SetFontSize(fsNormal);
  if (cell->GetCellIcon(kCellStaticIcon)) cell->SetIconStatus(isNone);
}

// ---- search columns ------------------------------------------------------------------------------

TGridSearchColLookup& GridSearchColLookup() {
  // Built on the first call and shared by the whole program. The reference lets the program assign
  // its own function; until then it is empty and tests false in UserValueChanged.
  static TGridSearchColLookup lookup;
  return lookup;
}

TMarluxGridSearchCol* TMarluxGridSearchCol::AddSearchTagCol(TMarluxStringGrid& Grid, const std::string& Name,
                                                            const std::string& Caption, int SearchTag, int DefWidth) {
  TMarluxGridCol* col =
      Grid.AddColOfClass([](TMarluxStringGrid* g, int i) { return std::make_unique<TMarluxGridSearchCol>(g, i); }, Name,
                         Caption, dtString, false, false);
  // The cast holds because the factory above creates exactly this class.
  auto* search = static_cast<TMarluxGridSearchCol*>(col);
  search->SetWidth(DefWidth);
  search->SearchTag = SearchTag;
  return search;
}

// 0 stands for no record, whether the cell is missing or holds no id.
int TMarluxGridSearchCol::GetID(int ARow) {
  TMarluxGridCell* cell = GetCellObject(ARow);
  return cell ? cell->GetCollectionValue(detail_calc_cols::kSearchID, 0).ToInt64(0) : 0;
}

void TMarluxGridSearchCol::SetID(int ARow, int Value) {
  if (TMarluxGridCell* cell = GetCellObject(ARow)) cell->SetCollectionValue(detail_calc_cols::kSearchID, 0, Value);
}

std::string TMarluxGridSearchCol::GetValueStr(int ARow) const { return Grid().GetCells(ColIndex(), ARow); }
void TMarluxGridSearchCol::SetValueStr(int ARow, const std::string& Value) { Grid().SetCells(ColIndex(), ARow, Value); }

bool TMarluxGridSearchCol::GetIntValue(int ARow, int& Value) {
  // With a tag of 0 the column offers no id: the call returns false and leaves Value untouched.
  if (SearchTag == 0) return false;
  Value = GetID(ARow);
  return true;
}

bool TMarluxGridSearchCol::SetIntValue(int ARow, int& Value) {
  if (SearchTag == 0) return false;
  SetID(ARow, Value);
  return true;
}

void TMarluxGridSearchCol::AfterFillFromDataSet(int ARow, TDataSet* DataSet) {
  TMarluxGridCol::AfterFillFromDataSet(ARow, DataSet);
  // Without a key field name, a data set or a field of that name, the id stays as it was.
  if (KeyFieldName.empty() || !DataSet) return;
  int field = DataSet->FindField(KeyFieldName);
  if (field >= 0) SetID(ARow, DataSet->Fields(field).AsInteger());
}

void TMarluxGridSearchCol::UserValueChanged(int ARow, const std::string& OldText, const std::string& NewText) {
  std::string value = NewText;
  // An emptied cell that had an id is settled without the lookup. One whose id is 0 still goes to
  // it, with an empty search text.
  if (NewText.empty() && !OldText.empty() && GetID(ARow) != 0) {
    SetID(ARow, 0);
    SetValueStr(ARow, "");
  } else if (const TGridSearchColLookup& lookup = GridSearchColLookup()) {
    bool found = false;
    std::string text;
    int id = 0;
    lookup(Grid(), SearchTag, found, text, id, NewText);
    if (found) {
      value = text;
      SetID(ARow, id);
      SetValueStr(ARow, text);
    }
  }
  // The base class is told the text a lookup settled on: if "smi" is typed and the answer is
  // "Smith", it gets "Smith".
  TMarluxGridCol::UserValueChanged(ARow, OldText, value);
}

// ---- references to columns in texts ---------------------------------------------------------------

std::string TMarluxGridStringBuilder::AddColTitleToString(const std::string& AStr, TMarluxGridCol* ACol) {
  std::string title = ACol ? ACol->Title() : std::string();
  // The blank is added even to an empty text, so the title Price gives " {Price}".
  return title.empty() ? AStr : AStr + " " + detail_calc_cols::Enclosed('{', title, '}');
}

std::string TMarluxGridStringBuilder::AddColNameToString(const std::string& AStr, TMarluxGridCol* ACol) {
  return !ACol || ACol->Name().empty() ? AStr : AStr + " " + detail_calc_cols::Enclosed('<', ACol->Name(), '>');
}

std::string TMarluxGridStringBuilder::ConvertColTitleToName(TMarluxStringGrid& AGrid, const std::string& AStr) {
  // When several columns share a title, the one with the lowest index is taken.
  return detail_calc_cols::ReplaceReferences(AStr, '{', '}', [&](const std::string& title) {
    for (int c = 0; c < AGrid.ColCount(); ++c)
      if (TMarluxGridCol* col = AGrid.GetColObject(c); col && col->Title() == title)
        return detail_calc_cols::Enclosed('<', col->Name(), '>');
    return std::string();
  });
}

std::string TMarluxGridStringBuilder::ConvertColNameToTitle(TMarluxStringGrid& AGrid, const std::string& AStr) {
  return detail_calc_cols::ReplaceReferences(AStr, '<', '>', [&](const std::string& name) {
    TMarluxGridCol* col = AGrid.ColByName(name);
    return col ? detail_calc_cols::Enclosed('{', col->Title(), '}') : std::string();
  });
}

void TMarluxGridStringBuilder::AddColsFromString(TMarluxStringGrid& AGrid, const std::string& AStr,
                                                 TMarluxGridColList& ColList) {
  for (const std::string& name : detail_calc_cols::References(AStr, '<', '>'))
    if (TMarluxGridCol* col = AGrid.ColByName(name)) ColList.Add(col);
}

std::string TMarluxGridStringBuilder::GetStringByRow(TMarluxStringGrid& AGrid, int ARow, const std::string& AStr) {
  // With Qty 3 and Price 2.5 in the row, "<Qty>*<Price>" becomes "3*2.5". A reference without a
  // column or cell becomes empty, which can leave a text that does not compute.
  return detail_calc_cols::ReplaceReferences(AStr, '<', '>', [&](const std::string& name) {
    TMarluxGridCol* col = AGrid.ColByName(name);
    TMarluxGridCell* cell = col ? col->GetCellObject(ARow) : nullptr;
    if (!cell) return std::string();
    if (col->DataType() == dtInteger || col->DataType() == dtFloat) return FloatToStr(cell->AsFloat());
    return cell->AsString();
  });
}

// The same text gives the same 32-digit name each time, so the name can be worked out again from
// the text.
std::string TMarluxGridStringBuilder::GenerateColNameFromString(const std::string& AStr) { return Md5HexUpper(AStr); }

}  // namespace quenda
