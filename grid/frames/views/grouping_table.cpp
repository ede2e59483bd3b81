/*
 * Turns the rows of a data grid into group rows and keeps the per-column settings that drive this.
 * BuildColumns comes first: it stores the new columns in each field, and Fill then writes through
 * those pointers. For each visible row, Fill takes the text from GroupKey, finds or opens the
 * group row holding it, and lets AddRowValues add the row's values. Running totals live in the
 * grouping grid's own cells, so a fresh Fill needs a freshly built grid. MenuEntries and
 * ApplyMenuEntry change the settings, and the JSON functions save and restore them.
 */
#include "grid/frames/views/grouping_table.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <span>

#include "common/comma_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace json = boost::json;

namespace detail_grouping_table {

std::string GTerm(int Id) { return TMGGlobalProcs::TranslateLang(Id, ""); }

// These three tests choose the summary columns in BuildColumns and the matching branch in
// AddRowValues, so a type moved from one to another changes both. A type in none of them gets no
// summaries.
bool IsTextKind(TColDataType T) {
  return T == dtDefualt || T == dtString || T == dtPickList || T == dtBoolean || T == dtMultiState;
}
bool IsNumberKind(TColDataType T) { return T == dtInteger || T == dtFloat; }
bool IsDateKind(TColDataType T) { return T == dtDatetime || T == dtDate; }

std::string Trimmed(const std::string& S) {
  size_t b = S.find_first_not_of(" \t\r\n"), e = S.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : S.substr(b, e - b + 1);
}

// ISO 8601 week number of a date (weeks start on Monday; week 1 holds the year's first Thursday).
int IsoWeek(TDateTime D) {
  // With Sunday counted as day 1, Monday is 2 and (2 + 5) % 7 gives 0, while Sunday gives 6.
  const int dow = (D.DayOfWeek() + 5) % 7;  // Monday 0 .. Sunday 6
  // The Thursday of the week decides which year the week belongs to. Friday 1 January 2021 has dow
  // 4, so its Thursday is 31 December 2020; that is 365 days after 1 January 2020, and 365 / 7 cut
  // to 52, plus 1, gives week 53.
  const TDateTime thursday = D.DateOnly().AddDays(3 - dow);
  const TDateTime jan1 = TDateTime::FromDate(thursday.Date().year, 1, 1);
  return static_cast<int>((thursday.Value() - jan1.Value()) / 7) + 1;
}
// The year that goes with IsoWeek, which near New Year can differ from the calendar year: 1
// January 2021 gives 2020. Using the calendar year in the key would split such a week into two
// groups.
int IsoWeekYear(TDateTime D) {
  const int dow = (D.DayOfWeek() + 5) % 7;
  return D.DateOnly().AddDays(3 - dow).Date().year;
}

// Gives null for a row of another class. Fill dereferences the result while it searches, so the
// grid needs the row class from SetUpGroupingGrid before its rows are made.
TGroupRow* GRow(TMarluxStringGrid& G, int R) { return dynamic_cast<TGroupRow*>(G.GetRowObject(R)); }

void SetDate(TMarluxStringGrid& G, TMarluxGridCol* C, int R, TDateTime D) {
  if (C) G.SetDateCell(C->ColIndex(), R, D);
}

// Adds one data row's values to its group row.
void AddRowValues(TMarluxStringGrid& D, TMarluxStringGrid& G, int DataRow, int GroupRow,
                  const std::vector<TGroupingField*>& Fields) {
  for (TGroupingField* f : Fields) {
    TMarluxGridCol* src = f->Col();
    // A field whose data column is gone, or has no name, adds nothing.
    if (!src || src->Name().empty()) continue;
    const int sc = src->ColIndex();
    const TColDataType type = src->DataType();
    if (f->GroupFieldType == gftGroupField) {
      const TDateTime d = D.GetDateCell(sc, DataRow);
      switch (f->GroupType) {
        case gtText:
        case gtDaily:
        case gtNumeric:
          // Written again for each row of the group, so the text of the last row stays.
          if (f->GroupCol) G.SetCells(f->GroupCol->ColIndex(), GroupRow, D.GetCells(sc, DataRow));
          break;
        case gtMonthly:
          SetDate(G, f->GroupFromCol, GroupRow, TMGGlobalProcs::DateOperation(doStartMonth, d));
          SetDate(G, f->GroupToCol, GroupRow, TMGGlobalProcs::DateOperation(doEndMonth, d));
          break;
        case gtYearly:
          SetDate(G, f->GroupFromCol, GroupRow, TMGGlobalProcs::DateOperation(doStartYear, d));
          SetDate(G, f->GroupToCol, GroupRow, TMGGlobalProcs::DateOperation(doEndYear, d));
          break;
        case gtWeekly:
          // Monday to Sunday of the week the key names
          if (d.Value() != 0) {
            // For a Wednesday the offset is 2, so the date goes back two days to Monday, and six
            // days on from there is Sunday.
            const TDateTime monday = d.DateOnly().AddDays(-((d.DayOfWeek() + 5) % 7));
            SetDate(G, f->GroupFromCol, GroupRow, monday);
            SetDate(G, f->GroupToCol, GroupRow, monday.AddDays(6));
          }
          break;
        default: break;
      }
      continue;
    }
    if (IsNumberKind(type)) {
      // BuildColumns sets all the summary columns of a kind together, so this one test covers the
      // other pointers used below. Fields that are neither group nor data fields come through here
      // too; their summaries are computed but stay hidden.
      if (!f->ColValFirst) continue;
      const double v = D.GetFloatCell(sc, DataRow);
      const int first = f->ColValFirst->ColIndex(), mx = f->ColValMax->ColIndex(), mn = f->ColValMin->ColIndex();
      const int sum = f->ColValSum->ColIndex(), cnt = f->ColValCount->ColIndex(), avg = f->ColValAvg->ColIndex();
      // An empty first-value cell marks a group without values yet. Maximum and minimum start from
      // the first value; otherwise the comparisons below would run against an empty cell, and a
      // group of only negative numbers could get a wrong maximum.
      if (G.GetCells(first, GroupRow).empty()) {
        G.SetFloatCell(first, GroupRow, v);
        G.SetFloatCell(mx, GroupRow, v);
        G.SetFloatCell(mn, GroupRow, v);
      }
      // The negated tests also store an equal value, and one that cannot be ordered, such as NaN.
      if (!(G.GetFloatCell(mx, GroupRow) > v)) G.SetFloatCell(mx, GroupRow, v);
      if (!(G.GetFloatCell(mn, GroupRow) < v)) G.SetFloatCell(mn, GroupRow, v);
      // Sum and count are read back from the cells and written again for each row. Values 4 and
      // then 6 take the sum from 4 to 10, the count from 1 to 2 and the average from 4 to 5. No
      // row is skipped here, unlike in the text and date branches, so the count is the number of
      // rows.
      const double total = G.GetFloatCell(sum, GroupRow) + v;
      const int count = G.GetIntegerCell(cnt, GroupRow) + 1;
      G.SetFloatCell(sum, GroupRow, total);
      G.SetIntegerCell(cnt, GroupRow, count);
      G.SetFloatCell(avg, GroupRow, total / count);
      G.SetFloatCell(f->ColValLast->ColIndex(), GroupRow, v);
    } else if (IsTextKind(type)) {
      if (!f->ColValFirst) continue;
      const std::string s = Trimmed(D.GetCells(sc, DataRow));
      // Blank text leaves all the summaries as they are, so it can become neither the first nor
      // the last value.
      if (s.empty()) continue;
      const int concat = f->ColValConcat->ColIndex(), cnt = f->ColValCount->ColIndex();
      if (G.GetCells(f->ColValFirst->ColIndex(), GroupRow).empty()) {
        G.SetCells(concat, GroupRow, "\"" + s + "\"");
        G.SetCells(f->ColValFirst->ColIndex(), GroupRow, s);
        G.SetIntegerCell(cnt, GroupRow, 1);
      } else {
        // The concat cell doubles as the list of distinct values: it is split, extended if the
        // value is new, and joined again. Rows a, b, a give the list a,b and a count of 2, while
        // the last value is a.
        std::vector<std::string> items = GroupingTable::SplitDelimited(G.GetCells(concat, GroupRow));
        if (std::find(items.begin(), items.end(), s) == items.end()) items.push_back(s);
        G.SetCells(concat, GroupRow, GroupingTable::JoinDelimited(items));
        G.SetIntegerCell(cnt, GroupRow, static_cast<int>(items.size()));
      }
      G.SetCells(f->ColValLast->ColIndex(), GroupRow, s);
    } else if (IsDateKind(type)) {
      if (!f->ColValMax) continue;
      const TDateTime d = D.GetDateCell(sc, DataRow);
      // A zero date stands for an empty cell; letting it in would pull the start of the range down
      // to zero.
      if (d.Value() == 0) continue;
      const int start = f->ColValMin->ColIndex(), end = f->ColValMax->ColIndex();
      if (G.GetCells(end, GroupRow).empty()) {
        G.SetDateCell(start, GroupRow, d);
        G.SetDateCell(end, GroupRow, d);
      } else {
        // The range only widens: a later date moves the end, an earlier one moves the start, and a
        // date in between changes neither.
        G.SetDateCell(end, GroupRow, std::max(G.GetDateCell(end, GroupRow), d));
        G.SetDateCell(start, GroupRow, std::min(G.GetDateCell(start, GroupRow), d));
      }
    }
  }
}

// One summary column to create: the suffix of its name, the term of its title, its data type, and
// the field member that receives the new column.
struct TSummarySpec {
  const char* Suffix;
  int Term;
  bool SourceType;  // else the listed type
  TColDataType Type;
  TMarluxGridCol* TGroupingField::*Member;
};

}  // namespace detail_grouping_table

using namespace detail_grouping_table;

// Looked up by name on each call instead of being kept, so removing or rebuilding the data columns
// leaves no stale pointer here.
TMarluxGridCol* TGroupingField::Col() const { return FGrid ? FGrid->ColByName(FColName) : nullptr; }

// Forgets the columns of the previous build. BuildColumns calls this before it drops them, and
// also when it then finds that no field groups.
void TGroupingField::ResetColsObjects() {
  GroupFromCol = GroupToCol = GroupCol = nullptr;
  ColValFirst = ColValLast = ColValMax = ColValMin = ColValSum = ColValAvg = ColValConcat = ColValCount = nullptr;
}

json::object TGroupingField::SaveToJSON() const {
  json::object o;
  o["FieldName"] = FColName;
  o["GroupFieldType"] = static_cast<int>(GroupFieldType);
  o["GroupType"] = static_cast<int>(GroupType);
  o["GroupShowTypes"] = static_cast<int>(SetToInteger(GroupShowTypes.Bits(), 2));
  return o;
}

// An object naming another column changes nothing, so a caller can offer each saved element to
// each field.
void TGroupingField::LoadFromJSON(const json::object& AJSON) {
  auto name = AJSON.if_contains("FieldName");
  if (!name || !name->is_string() || name->as_string() != FColName) return;
  // A missing key or a value that is not an integer keeps the current setting.
  auto number = [&](const char* Key, int Def) {
    const json::value* v = AJSON.if_contains(Key);
    return v && v->is_int64() ? static_cast<int>(v->as_int64()) : Def;
  };
  const int ft = number("GroupFieldType", GroupFieldType), gt = number("GroupType", GroupType);
  // The range is checked before the cast, so a number outside the enumeration is ignored and the
  // old setting stays.
  if (ft >= gftNone && ft <= gftDataField) GroupFieldType = static_cast<TMarluxGridGroupingFieldType>(ft);
  if (gt >= gtNone && gt <= gtCustom) GroupType = static_cast<TMarluxGridGroupingType>(gt);
  GroupShowTypes.SetBits(IntegerToSet(static_cast<uint32_t>(number("GroupShowTypes", GroupShowTypes.Bits())), 2));
  RefreshField();
}

void TGroupingField::SetHiddenAllValuesColumns() {
  // A group field has from, to or plain group columns but no summaries, so there is nothing to
  // hide.
  if (GroupFieldType == gftGroupField) return;
  const std::pair<TMarluxGridCol*, TMarluxGridGroupingShowType> cols[] = {
      {ColValFirst, gstFirst}, {ColValLast, gstLast}, {ColValMax, gstMax},       {ColValMin, gstMin},
      {ColValSum, gstSum},     {ColValAvg, gstAvg},   {ColValConcat, gstConcat}, {ColValCount, gstCount}};
  // Just the columns of the field's own kind exist; the rest are null and skipped. For a field
  // that is no data field the condition is false throughout, which hides all its summaries.
  for (const auto& [col, type] : cols)
    if (col) col->SetHidden(!(GroupFieldType == gftDataField && GroupShowTypes.Contains(type)));
}

namespace GroupingTable {

void SetUpGroupingGrid(TMarluxStringGrid& Grouping) {
  // The factory makes rows that can hold a group key, which Fill depends on.
  Grouping.DefualtRowClass = [](TMarluxStringGrid* o, int r) -> std::unique_ptr<TMarluxGridRow> {
    return std::make_unique<TGroupRow>(o, r);
  };
  Grouping.ParentFrameClass.clear();
}

bool BuildColumns(TMarluxStringGrid& Data, TMarluxStringGrid& G, const std::vector<TGroupingField*>& Fields,
                  bool& NoData) {
  // The scan stops at the first filled cell. The row number column is left out, as its numbers
  // would make an otherwise empty grid look filled.
  NoData = true;
  for (int r = Data.FirstDataRow(); r <= Data.LastDataRow() && NoData; ++r)
    for (int c = 0; c < Data.ColCount() && NoData; ++c)
      if (c != Data.RowNumCol() && !Data.GetCells(c, r).empty()) NoData = false;
  if (NoData) return false;
  bool enabled = false;
  for (TGroupingField* f : Fields) {
    f->ResetColsObjects();
    // One group field is enough to build. The pointers of all fields are reset even when the
    // answer turns out to be no.
    enabled = enabled || f->GroupFieldType == gftGroupField;
  }
  if (!enabled) return false;
  if (TMarluxGridSaveOptions* so = G.SaveOptions()) so->AutoSave = so->AutoLoad = false;
  G.FrameSpecifications = {fsCustomColumns};
  G.InUpdate(true, [&] {
    G.ClearMergedCells();
    G.ClearData(2);
    G.SetColCount(0);
    // Three rows is also the least that Fill leaves when there are few or no groups.
    G.SetRowCount(3);
    G.AddRowNumCell();
    // The order in these tables is the order of the columns. A count is an integer whatever its
    // source; the entries marked true take the type of the data column instead.
    static const TSummarySpec kText[] = {
        {"_First", 6757, false, dtString, &TGroupingField::ColValFirst},
        {"_Last", 9097, false, dtString, &TGroupingField::ColValLast},
        {"_Concat", 4383, false, dtString, &TGroupingField::ColValConcat},
        {"_Count", 278, false, dtInteger, &TGroupingField::ColValCount}};
    static const TSummarySpec kNumber[] = {
        {"_First", 6757, true, dtFloat, &TGroupingField::ColValFirst},
        {"_Last", 9097, true, dtFloat, &TGroupingField::ColValLast},
        {"_Count", 278, false, dtInteger, &TGroupingField::ColValCount},
        {"_Sum", 1130, true, dtFloat, &TGroupingField::ColValSum},
        {"_Avg", 6689, true, dtFloat, &TGroupingField::ColValAvg},
        {"_Max", 8531, true, dtFloat, &TGroupingField::ColValMax},
        {"_Min", 8532, true, dtFloat, &TGroupingField::ColValMin}};
    static const TSummarySpec kDate[] = {{"_Start", 6858, true, dtDate, &TGroupingField::ColValMin},
                                         {"_End", 6859, true, dtDate, &TGroupingField::ColValMax}};
    for (TGroupingField* f : Fields) {
      TMarluxGridCol* src = f->Col();
      if (!src) continue;
      const std::string name = src->Name(), title = src->Title();
      const TColDataType type = src->DataType();
      if (f->GroupFieldType == gftGroupField) {
        // Grouping by a period needs two columns for its first and last day; other groupings show
        // the value itself in one.
        if (f->GroupType == gtWeekly || f->GroupType == gtMonthly || f->GroupType == gtYearly) {
          f->GroupFromCol = G.AddCol(name + "_From", GTerm(226), type, false, false, title);
          f->GroupToCol = G.AddCol(name + "_To", GTerm(227), type, false, false, title);
        } else {
          f->GroupCol = G.AddCol(name, title, type, false, false, "");
        }
        continue;
      }
      // Stays empty for a type of no known kind, so such a field gets no columns.
      std::span<const TSummarySpec> specs;
      if (IsTextKind(type)) specs = kText;
      else if (IsNumberKind(type)) specs = kNumber;
      else if (IsDateKind(type)) specs = kDate;
      // A numeric column named Price gets Price_First, Price_Last and so on, each stored in its
      // field member through the member pointer.
      for (const TSummarySpec& s : specs)
        f->*s.Member = G.AddCol(name + s.Suffix, GTerm(s.Term), s.SourceType ? type : s.Type, true, true, title);
    }
  });
  return true;
}

// Joins one part per group field in the order of the fields. Text North with monthly grouping of 5
// March 2024 gives North - 2024-3. Months are not padded, which is enough because keys are only
// compared for equality.
std::string GroupKey(TMarluxStringGrid& Data, int ARow, const std::vector<TGroupingField*>& Fields) {
  std::string key;
  for (TGroupingField* f : Fields) {
    if (f->GroupFieldType != gftGroupField) continue;
    TMarluxGridCol* src = f->Col();
    if (!src) continue;
    const int c = src->ColIndex();
    std::string part;
    switch (f->GroupType) {
      case gtWeekly: {
        const TDateTime d = Data.GetDateCell(c, ARow);
        if (d.Value() != 0) part = std::to_string(IsoWeekYear(d)) + "-" + std::to_string(IsoWeek(d));
        break;
      }
      case gtMonthly: {
        const TDateTime d = Data.GetDateCell(c, ARow);
        if (d.Value() != 0) part = std::to_string(d.Date().year) + "-" + std::to_string(d.Date().month);
        break;
      }
      case gtYearly: {
        const TDateTime d = Data.GetDateCell(c, ARow);
        if (d.Value() != 0) part = std::to_string(d.Date().year);
        break;
      }
      case gtText:
      case gtDaily:
      case gtNumeric: part = Data.GetCells(c, ARow); break;
      default: break;
    }
    // An empty cell or zero date adds neither a part nor a separator. Rows with no part at all get
    // the empty key and share one group.
    if (part.empty()) continue;
    if (!key.empty()) key += " - ";
    key += part;
  }
  return key;
}

void Fill(TMarluxStringGrid& Data, TMarluxStringGrid& G, const std::vector<TGroupingField*>& Fields) {
  // Makes room up front for the case in which each data row forms its own group; the surplus is
  // cut off after the loop.
  G.SetRowCount(std::max(Data.RowCount() + 1, 3));
  const int first = G.FirstDataRow();
  // Clears the keys alone. The summary cells are added to, not reset, so running this twice
  // without BuildColumns in between could count the rows twice.
  for (int r = first; r < G.RowCount(); ++r)
    if (TGroupRow* g = GRow(G, r)) g->GroupStr.clear();
  // Rows from first up to, but not including, next_free hold groups; start is the group of the
  // previous row.
  int next_free = first, start = first;
  for (int r = Data.FirstDataRow(); r <= Data.LastDataRow(); ++r) {
    if (!Data.IsRowVisible(r)) continue;
    const std::string key = GroupKey(Data, r, Fields);
    // forward from the last group, then backward: rows of one group usually follow each other
    int found = -1;
    // With groups in rows 2 to 4 and the last hit in row 3, rows 3 and 4 are tried first and then
    // row 2, so each group is tested at most once.
    for (int g = start; g < next_free && found < 0; ++g)
      if (GRow(G, g)->GroupStr == key) found = g;
    for (int g = start - 1; g >= first && found < 0; --g)
      if (GRow(G, g)->GroupStr == key) found = g;
    if (found < 0) {
      // New groups are appended, so they stand in the order in which their first rows appear.
      found = next_free++;
      GRow(G, found)->GroupStr = key;
    }
    start = found;
    AddRowValues(Data, G, r, found, Fields);
  }
  G.SetRowCount(std::max(next_free, 3));
  // Visibility is settled before the columns are sized.
  for (TGroupingField* f : Fields) f->SetHiddenAllValuesColumns();
  G.AutoSizeAllCols(0, 0, true);
}

std::vector<TGroupingMenuEntry> MenuEntries(const TGroupingField& Field) {
  std::vector<TGroupingMenuEntry> out;
  TMarluxGridCol* src = Field.Col();
  // A field whose column is gone counts as text here and is offered the text entries.
  const TColDataType type = src ? src->DataType() : dtDefualt;
  auto add = [&](int Term, int Image, TMarluxGridGroupingFieldType FT, TMarluxGridGroupingType GT,
                 TMarluxGridGroupingShowType ST) {
    TGroupingMenuEntry e{false, Term, TMGGlobalProcs::TranslateLang(Term, std::to_string(Term)), Image, FT, GT, ST,
                         false};
    // An entry is ticked when it matches the present setting. Group types exclude one another,
    // while several summaries can be ticked at once.
    e.Checked = (FT == gftGroupField && Field.GroupFieldType == gftGroupField && Field.GroupType == GT) ||
                (FT == gftDataField && Field.GroupFieldType == gftDataField && Field.GroupShowTypes.Contains(ST));
    out.push_back(e);
  };
  auto separator = [&] {
    // Does nothing while the menu is empty, so a field with no role yet has no separator at the
    // top.
    if (!out.empty()) out.push_back(TGroupingMenuEntry{true});
  };
  if (Field.GroupFieldType != gftNone) add(4396, 5, gftNone, gtNone, gstNone);
  separator();
  if (IsTextKind(type)) add(8527, 26, gftGroupField, gtText, gstNone);
  if (IsNumberKind(type)) add(8528, 9, gftGroupField, gtNumeric, gstNone);
  if (IsDateKind(type)) {
    add(8524, 17, gftGroupField, gtDaily, gstNone);
    add(8525, 19, gftGroupField, gtMonthly, gstNone);
    add(8526, 20, gftGroupField, gtYearly, gstNone);
  }
  separator();
  if (IsTextKind(type)) {
    add(6757, 1, gftDataField, gtNone, gstFirst);
    add(9097, 1, gftDataField, gtNone, gstLast);
    add(8529, 30, gftDataField, gtNone, gstConcat);
    add(6743, 28, gftDataField, gtNone, gstCount);
  }
  if (IsNumberKind(type)) {
    add(6757, 1, gftDataField, gtNone, gstFirst);
    add(9097, 1, gftDataField, gtNone, gstLast);
    add(6743, 28, gftDataField, gtNone, gstCount);
    add(6688, 24, gftDataField, gtNone, gstSum);
    add(8530, 2, gftDataField, gtNone, gstAvg);
    add(8531, 13, gftDataField, gtNone, gstMax);
    add(8532, 14, gftDataField, gtNone, gstMin);
  }
  if (IsDateKind(type)) {
    // For dates the minimum and maximum are the columns named _Start and _End.
    add(2715, 32, gftDataField, gtNone, gstMin);
    add(2716, 33, gftDataField, gtNone, gstMax);
  }
  return out;
}

bool ApplyMenuEntry(TGroupingField& F, const TGroupingMenuEntry& E) {
  if (E.Separator) return false;
  const bool was_group = F.GroupFieldType == gftGroupField, is_group = E.FieldType == gftGroupField;
  // A rebuild is due when the field starts or stops grouping, or goes from one group type to
  // another, as from daily to monthly. Ticking a summary gives false: its column already exists
  // and is filled, so changing its visibility is enough.
  const bool refill = was_group != is_group || (F.GroupFieldType == E.FieldType && E.GroupType != F.GroupType);
  F.GroupFieldType = E.FieldType;
  F.GroupType = E.GroupType;
  if (E.FieldType == gftDataField) {
    // Choosing a summary toggles it, judged by the tick the entry had when the menu was made.
    if (E.Checked) F.GroupShowTypes.Exclude(E.ShowType);
    else F.GroupShowTypes.Include(E.ShowType);
  } else {
    F.GroupShowTypes.Clear();
  }
  F.RefreshField();
  return refill;
}

json::array MergeFieldsJSON(const std::string& Saved, TMarluxStringGrid& Data,
                            const std::vector<TGroupingField*>& Fields) {
  json::array arr;
  if (!Saved.empty()) {
    boost::system::error_code ec;
    // The error code form does not throw on malformed text; the merge then starts from an empty
    // array.
    json::value v = json::parse(Saved, ec);
    if (!ec && v.is_array()) arr = v.as_array();
  }
  auto name_of = [](const json::value& e) -> std::string {
    const json::value* n = e.is_object() ? e.as_object().if_contains("FieldName") : nullptr;
    return n && n->is_string() ? std::string(n->as_string()) : std::string();
  };
  for (TGroupingField* f : Fields) {
    if (!f->Col()) continue;
    auto it = std::find_if(arr.begin(), arr.end(), [&](const json::value& e) { return name_of(e) == f->FColName; });
    // The old element is removed and the new one appended, so elements without a current field
    // keep their order in front. Saved A, B, C merged with field B gives A, C, B.
    if (it != arr.end()) arr.erase(it);
    arr.push_back(f->SaveToJSON());
  }
  // Runs backward because erasing shifts the later elements, which have been checked by then.
  for (size_t i = arr.size(); i-- > 0;)
    if (!Data.ColByName(name_of(arr[i]))) arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(i));
  return arr;
}

std::vector<std::string> SplitDelimited(const std::string& Text) { return CommaTextItems(Text); }

std::string JoinDelimited(const std::vector<std::string>& Items) {
  std::string out;
  for (const std::string& s : Items) {
    if (!out.empty()) out += ',';
    // An empty item is quoted so that it still leaves a trace in the text; the separator test
    // above relies on that too.
    const bool quote = s.empty() || std::any_of(s.begin(), s.end(), [](char c) {
      // The cast keeps the bytes of non-ASCII UTF-8 text above the blank; as negative chars they
      // would force quotes.
      return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
    });
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    // A quote inside an item is doubled, so 5" wide becomes "5"" wide".
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
  }
  return out;
}

}  // namespace GroupingTable

}  // namespace quenda
