/*
 * Gives the grid's numeric and date columns short letter names that an expression can use,
 * computes their values for a row, and translates expressions between these names and stored
 * tokens. InitFrame builds the rows and must run first, since the other steps work on what it
 * leaves. Letters follow the current column order, while tokens hold column names, so a stored
 * expression keeps its meaning when columns move. Names and Values are both indexed by
 * TDataColsType.
 */
#include "grid/frames/columns/num_cols_model.h"

#include <cmath>

#include "common/datetime.h"
#include "grid/control/col_header.h"
#include "grid/control/exper_obj.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "grid/frames/columns/columns_text.h"

namespace quenda {

namespace detail_num_cols {

// Indexed by TDataColsType, so the entries must follow the enum's order.
constexpr std::array<const char*, TNumColsListModel::kKinds> kKindNamePrefix{"", "PRE_", "MAX_", "MIN_", "SUM_", "AVG_"};
// Encoding order of the kinds: current, minimum, maximum, sum, previous, average.
constexpr std::array<TNumColsListModel::TDataColsType, TNumColsListModel::kKinds> kEncodeOrder{
    TNumColsListModel::dctCurrValue, TNumColsListModel::dctMinValue, TNumColsListModel::dctMaxValue,
    TNumColsListModel::dctSumValue,  TNumColsListModel::dctPrivValue, TNumColsListModel::dctAvgValue};

// Covers ASCII letters, digits and the underscore; bytes of other UTF-8 letters count as word
// boundaries.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string ReplaceAll(std::string Text, const std::string& What, const std::string& By) {
  if (What.empty()) return Text;
  // The search goes on after the inserted text, so a replacement that contains What is not
  // replaced again.
  for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + By.size()))
    Text.replace(at, What.size(), By);
  return Text;
}

std::string Token(const std::string& Prefix, const std::string& Ref) { return "\"" + Prefix + Ref + "\""; }

}  // namespace detail_num_cols

using namespace detail_num_cols;

const char* NumVarTokenPrefix(TNumColsListModel::TDataColsType Kind) {
  static constexpr std::array<const char*, TNumColsListModel::kKinds> prefixes{"",      "_PRE_", "_MAX_",
                                                                                "_MIN_", "_SUM_", "_AVG_"};
  return Kind < TNumColsListModel::kKinds ? prefixes[Kind] : "_BOX_";
}

// The underscore counts as part of a word, which keeps the kinds apart: replacing A in "A+MAX_A"
// changes the first A and leaves MAX_A whole.
std::string ReplaceWholeWord(const std::string& Text, const std::string& Word, const std::string& By) {
  if (Word.empty()) return Text;
  std::string out;
  size_t from = 0;
  for (size_t at = Text.find(Word); at != std::string::npos; at = Text.find(Word, at + 1)) {
    size_t end = at + Word.size();
    bool left = at == 0 || !IsWordChar(Text[at - 1]);
    bool right = end == Text.size() || !IsWordChar(Text[end]);
    // A word that starts or ends with a non-word character has no boundary to test there.
    if (!IsWordChar(Word.front())) left = true;
    if (!IsWordChar(Word.back())) right = true;
    // The next search starts one character on, so a match may overlap the one just replaced; from
    // marks the end of the text already used up.
    if (!left || !right || at < from) continue;
    out.append(Text, from, at - from);
    out += By;
    from = end;
  }
  out.append(Text, from);
  return out;
}

// VarType is the index into the table, so its order must match TVarType. The day part of a column
// named Due gives "Due#DAY".
std::string TNumColsListModel::TColVarRow::GetReleatedColName() const {
  if (!ReleatedCol) return {};
  static constexpr std::array<const char*, 6> parts{"", "", "#DAY", "#MONTH", "#YEAR", "#COUNT"};
  return ReleatedCol->Name() + parts[VarType];
}

// Counts as spreadsheet columns do, without a zero digit: 0 is A, 25 is Z and 26 is AA. For 26, n
// starts at 27 and gives A, then becomes 1 and gives A again.
std::string TNumColsListModel::VarName(int Index) {
  std::string name;
  for (int n = Index + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

// Rebuilds all rows from the grid's visible numeric and date columns, leaving out the column being
// edited. Without a grid just the boxes are filled.
void TNumColsListModel::InitFrame(const std::vector<TExternalElement>& Elements) {
  vars_.clear();
  boxes_.clear();
  DefaultRowHeight = 22;
  bool any_date = false;
  int next_name = 0;
  for (int c = 0; DataGrid && c < DataGrid->ColCount(); ++c) {
    TMarluxGridCol* col = DataGrid->GetColObject(c);
    TColDataType t = col->DataType();
    if (!col->IsDataCol() || col->Hidden() || col == EditingCol || (t != dtInteger && t != dtFloat && t != dtDate))
      continue;
    TColVarRow row;
    row.OrginalIndex = col->OrginalIndex;
    row.ColTitle = col->Title();
    if (col->ColGroup()) row.ColTitle = col->ColGroupTitle() + " / " + row.ColTitle;
    if (col->CreatedBy == TMarluxGridCol::cbPrivateUser) row.ColTitle += " *";
    if (col->CreatedBy == TMarluxGridCol::cbPublicUser) row.ColTitle += " **";
    // The letter is taken before the circle test, so a circular column uses one up and later
    // columns keep theirs. Date parts take no letter of their own.
    std::string name = VarName(next_name++);
    bool circular = EditingCol && col->ExperObj() && col->ExperObj()->VarCols().IsContain(EditingCol);
    if (circular) name.clear();
    for (int k = 0; k < kKinds; ++k) row.Names[k] = kKindNamePrefix[k] + name;
    row.CircleRef = circular && t != dtDate;
    row.ReleatedCol = col;
    row.VarType = t == dtDate ? vtParentDate : vtNormal;
    vars_.push_back(row);
    if (t == dtDate) {
      any_date = true;
      AddDateParts(static_cast<int>(vars_.size()) - 1);
    }
  }
  if (!any_date) DefaultRowHeight = 18;
  GroupingVisible = any_date;
  // Boxes are lettered separately from the columns: the first is BOX_A whatever the grid holds.
  for (size_t i = 0; i < Elements.size(); ++i)
    boxes_.push_back({Elements[i].Caption, "BOX_" + VarName(static_cast<int>(i)), Elements[i].ValueText,
                      Elements[i].ComponentName});
  kind_ = dctCurrValue;
}

void TNumColsListModel::AddDateParts(int ParentRow) {
  static constexpr std::array<std::pair<int, TVarType>, 4> parts{
      {{3778, vtDay}, {3777, vtMonth}, {3776, vtYear}, {5864, vtCount}}};
  static constexpr std::array<const char*, 4> suffix{"_DAY", "_MONTH", "_YEAR", "_COUNT"};
  // A copy, not a reference: push_back below may move the vector's storage.
  TColVarRow parent = vars_[static_cast<size_t>(ParentRow)];
  for (size_t p = 0; p < parts.size(); ++p) {
    TColVarRow row;
    row.OrginalIndex = parent.OrginalIndex;
    row.ColTitle = Term(parts[p].first);
    row.ReleatedCol = parent.ReleatedCol;
    row.VarType = parts[p].second;
    row.ParentRow = ParentRow;
    // A date column lettered C gives C_DAY, and with the kind prefix PRE_C_DAY.
    std::string name = parent.Names[dctCurrValue] + suffix[p];
    for (int k = 0; k < kKinds; ++k) row.Names[k] = kKindNamePrefix[k] + name;
    vars_.push_back(row);
  }
}

void TNumColsListModel::FillNumVarValues(int PRow) {
  if (!DataGrid) return;
  TDateTime today = Today();
  for (TColVarRow& row : vars_) {
    if (!row.ReleatedCol || row.VarType == vtParentDate) continue;
    TMarluxGridCol* col = row.ReleatedCol;
    int c = col->ColIndex();
    int prev = DataGrid->GetPrivVisibleRow(PRow, -1);
    // A result above the first data row means there is no previous row, and the previous value is
    // then 0.
    bool has_prev = prev >= DataGrid->FirstDataRow();
    std::array<double, 4> figures{col->MaxValue(), col->MinValue(), col->TotalValues(), col->AvgValues()};
    if (row.VarType == vtNormal) {
      row.Values[dctCurrValue] = DataGrid->GetFloatCell(c, PRow);
      row.Values[dctPrivValue] = has_prev ? DataGrid->GetFloatCell(c, prev) : 0;
    } else {
      double date = DataGrid->GetDateCell(c, PRow).Value();
      // Values up to 100 count as no date, so an empty cell gives 0 for each part.
      bool has_date = date > 100;
      double prev_date = has_prev ? DataGrid->GetDateCell(c, prev).Value() : 0;
      bool prev_counts = prev_date > 100;
      auto part = [&](double value, bool counts) -> double {
        // Whole days from the date to today, negative for a future date. With today at 45000, a
        // value of 44990.5 gives 9; a missing date is replaced by today and gives 0.
        if (row.VarType == vtCount) return std::trunc(today.Value() - (counts ? value : today.Value()));
        if (!counts) return 0;
        DateParts d = TDateTime(value).Date();
        return row.VarType == vtDay ? d.day : row.VarType == vtMonth ? d.month : d.year;
      };
      row.Values[dctCurrValue] = part(date, has_date);
      row.Values[dctPrivValue] = part(prev_date, prev_counts);
      // The parts are taken from the column's figure, so the maximum's month is the month of the
      // highest date, not the highest month in the column.
      for (double& f : figures) f = part(f, true);
    }
    row.Values[dctMaxValue] = figures[0];
    row.Values[dctMinValue] = figures[1];
    row.Values[dctSumValue] = figures[2];
    row.Values[dctAvgValue] = figures[3];
  }
}

// With A standing for the column Price, encoding turns A + MAX_A into "Price" + "_MAX_Price",
// quotes included. Decoding needs no word test because the quotes belong to the token, so "Price"
// does not match inside "_MAX_Price". Tokens of columns without a row here stay as they are.
std::string TNumColsListModel::Translate(const std::string& Exper, bool Encode) const {
  // Typed names become tokens as whole words; tokens go back to names as plain text.
  auto swap = [Encode](const std::string& text, const std::string& name, const std::string& token) {
    return Encode ? ReplaceWholeWord(text, name, token) : ReplaceAll(text, token, name);
  };
  std::string text = Trimmed(Exper);
  for (const TColVarRow& row : vars_) {
    // InitFrame leaves this name empty for a circular numeric column, which is thus not
    // translated.
    if (row.Names[dctCurrValue].empty()) continue;
    std::string ref = row.GetReleatedColName();
    for (TDataColsType kind : kEncodeOrder) text = swap(text, row.Names[kind], Token(NumVarTokenPrefix(kind), ref));
  }
  for (const TTextBoxRow& box : boxes_)
    if (!box.ComponentName.empty()) text = swap(text, box.TextBoxNum, Token("_BOX_", box.ComponentName));
  return text;
}

// An index out of range, including the -1 of an empty selection, gives a default TNumVar. A box
// text that is not a number is read with 0 as the fallback.
TNumColsListModel::TNumVar TNumColsListModel::GetNumVar(int VarIndex, TDataColsType Index) const {
  if (Index == dctTextBoxVal) {
    if (VarIndex < 0 || VarIndex >= BoxesCount()) return {};
    const TTextBoxRow& box = boxes_[static_cast<size_t>(VarIndex)];
    return {box.TextBoxNum, TMGGlobalProcs::StrToFloat(box.TextBoxValue, 0)};
  }
  if (VarIndex < 0 || VarIndex >= VarsCount()) return {};
  const TColVarRow& row = vars_[static_cast<size_t>(VarIndex)];
  return {row.Names[Index], row.Values[Index]};
}

std::string TNumColsListModel::SelectedVar(int Row) const { return GetNumVar(Row, kind_).Name; }

}  // namespace quenda
