// Figures and searches over the cells of one column: all walk the data rows from the first to
// the last, hidden and filtered rows included unless said otherwise.
#include <cmath>

#include "common/text_util.h"
#include "grid/control/filters.h"
#include "grid/control/grid_col.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

// The number operations of the figures: equal, not equal, above and below.
bool NumberOperMatches(TEquationOperation Oper, double v, double Value) {
  // Any other operation gives false without reaching GridEquationTest, so the conditional counts
  // and sums answer 0 for it and FindCell answers null.
  return (Oper == eoEqual || Oper == eoNotEqual || Oper == eoGreater || Oper == eoSmaller) &&
         GridEquationTest(Oper, Value, v);
}

bool IsFigureType(TColDataType t) { return t == dtInteger || t == dtFloat || t == dtDate; }

}  // namespace

TMarluxGridCell* TMarluxGridCol::CellByData(const std::string& DataStr) {
  int r = RowIndex(DataStr);
  return r < 0 ? nullptr : GetCellObject(r);
}

// Compares the whole text exactly. With duplicates the first row wins, and -1 means no match,
// which CellByData turns into null.
int TMarluxGridCol::RowIndex(const std::string& DataStr) {
  int idx = ColIndex();
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (grid_->GetCells(idx, r) == DataStr) return r;
  return -1;
}

int TMarluxGridCol::Count() {
  int idx = ColIndex(), n = 0;
  // Text made of blanks only does not count here, whereas CountAll in GetStatistics counts it as
  // filled.
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (!TrimView(grid_->GetCells(idx, r)).empty()) ++n;
  return n;
}

double TMarluxGridCol::TotalValues() {
  int idx = ColIndex();
  double sum = 0;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r) sum += grid_->GetFloatCell(idx, r);
  return sum;
}

double TMarluxGridCol::AvgValues() {
  // Divides by the grid's number of data rows, not by the filled cells as GetStatistics does: a
  // total of 30 over four rows, three of them filled, gives 7.5 here and 10 in AvgAll. An empty
  // grid gives 0 instead of a division by zero.
  int n = grid_->DataRowsCount();
  return n > 0 ? TotalValues() / n : 0;
}

// The value the extremes read: integer, number or date (dates below 1000 count as none).
static bool FigureValue(TMarluxStringGrid& g, TMarluxGridCol& c, int idx, int r, double& v) {
  switch (c.DataType()) {
    case dtInteger: v = g.GetIntegerCell(idx, r); return true;
    case dtFloat: v = g.GetFloatCell(idx, r); return true;
    // v is written even when the answer is false, and HasZeroValue depends on that to look at
    // dates rejected here.
    case dtDate: v = g.GetDateCell(idx, r).Value(); return v >= 1000;
    default: return false;
  }
}

// The first value is taken whatever it is: starting from 0 would give 0 as the largest of
// negative values.
double TMarluxGridCol::MaxValue() {
  if (!IsFigureType(DataType())) return 0;
  int idx = ColIndex();
  double result = 0, v = 0;
  bool any = false;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (FigureValue(*grid_, *this, idx, r, v) && (!any || v > result)) {
      result = v;
      any = true;
    }
  return result;
}

double TMarluxGridCol::MinValue() {
  if (!IsFigureType(DataType())) return 0;
  int idx = ColIndex();
  double result = 0, v = 0;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (FigureValue(*grid_, *this, idx, r, v) && (v < result || result == 0)) result = v;
  return result;
}

bool TMarluxGridCol::HasZeroValue() {
  if (!IsFigureType(DataType())) return false;
  int idx = ColIndex();
  double v = 0;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (FigureValue(*grid_, *this, idx, r, v) || DataType() == dtDate)
      if (v <= 100) return true;
  return false;
}

// ACol carries the condition; this column only decides whether a matching row counts, by having a
// non-blank cell there. The text form knows equality alone and answers 0 for other operations.
int TMarluxGridCol::CountIF(TMarluxGridCol* ACol, TEquationOperation Oper, const std::string& Value) {
  if (Oper != eoEqual || !ACol) return 0;
  int idx = ColIndex(), other = ACol->ColIndex(), n = 0;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (grid_->GetCells(other, r) == Value && !TrimView(grid_->GetCells(idx, r)).empty()) ++n;
  return n;
}

int TMarluxGridCol::CountIF(TMarluxGridCol* ACol, TEquationOperation Oper, double Value) {
  if (!ACol) return 0;
  int idx = ColIndex(), other = ACol->ColIndex(), n = 0;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (NumberOperMatches(Oper, grid_->GetFloatCell(other, r), Value) && !TrimView(grid_->GetCells(idx, r)).empty())
      ++n;
  return n;
}

// Tests ACol and adds up this column: with 1, 2, 1 in ACol and 10, 20, 30 here, eoEqual with 1
// gives 40.
double TMarluxGridCol::SumIF(TMarluxGridCol* ACol, TEquationOperation Oper, double Value) {
  if (!ACol) return 0;
  int idx = ColIndex(), other = ACol->ColIndex();
  double sum = 0;
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
    if (NumberOperMatches(Oper, grid_->GetFloatCell(other, r), Value)) sum += grid_->GetFloatCell(idx, r);
  return sum;
}

TMarluxGridCell* TMarluxGridCol::FindFirstCell(TEquationOperation Oper, double Value) {
  NextFindRow = grid_->FirstDataRow();
  return FindCell(Oper, Value);
}

// Continues from NextFindRow, which FindFirstCell resets. With matches in rows 3 and 7, the first
// call returns row 3 and leaves 4, the next returns row 7 and leaves 8, and the one after returns
// null and leaves the position past the last row. The operation and value are not remembered, so
// the caller passes them each time.
TMarluxGridCell* TMarluxGridCol::FindCell(TEquationOperation Oper, double Value) {
  int idx = ColIndex();
  // NextFindRow may still point above the data, so the search never starts before the first data
  // row.
  for (int r = std::max(NextFindRow, grid_->FirstDataRow()); r <= grid_->LastDataRow(); ++r)
    if (!TrimView(grid_->GetCells(idx, r)).empty() && NumberOperMatches(Oper, grid_->GetFloatCell(idx, r), Value)) {
      NextFindRow = r + 1;
      return GetCellObject(r);
    }
  NextFindRow = grid_->LastDataRow() + 1;
  return nullptr;
}

TMarluxGridCol::Statistics TMarluxGridCol::GetStatistics() {
  Statistics s;
  int idx = ColIndex();
  // Splits the top and bottom totals. The current row belongs to the bottom: with row 3 current
  // among rows 1 to 5, rows 1 and 2 go to the top and 3 to 5 to the bottom.
  int current = grid_->Row();
  bool filtered = grid_->IsFilterd();
  bool any_flags = false, group_done = false;
  auto take = [](double v, double& max, double& min) {
    if (v > max || max == 0) max = v;
    if (v < min || min == 0) min = v;
  };
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r) {
    TMarluxGridRow* row = grid_->GetRowObject(r);
    // A row without a row object is left out of all the figures.
    if (!row) continue;
    double v = grid_->GetFloatCellDef(idx, r, 0);
    bool non_empty = !grid_->GetCells(idx, r).empty();
    if (non_empty) ++s.CountAll;
    s.TotalAll += v;
    take(v, s.MaxAll, s.MinAll);
    if (!filtered) s.NearstMaxRow = s.NearstMinRow = r;
    (r < current ? s.TotalTopValues : s.TotalBottomValues) += v;
    bool flagged = row->HasChangeFlags();
    any_flags = any_flags || flagged;
    // Collects the group around the current row in the same pass. Up to that row, each flagged row
    // restarts the sum and is then added as the group's first; below it, the next flagged row ends
    // the group. With flags on rows 4 and 8 and row 6 current, the group is rows 4 to 7.
    if (r <= current) {
      if (flagged) s.GroupTotal = 0, s.GroupCount = 0;
      s.GroupTotal += v;
      ++s.GroupCount;
    } else if (!group_done) {
      if (flagged) group_done = true;
      else s.GroupTotal += v, ++s.GroupCount;
    }
    if (row->IsFilterd()) {
      if (non_empty) ++s.CountFilterd;
      s.TotalFilterd += v;
      take(v, s.MaxFilterd, s.MinFilterd);
      s.NearstMaxRow = s.NearstMinRow = r;
      (r < current ? s.TotalTopValuesFilterd : s.TotalBottomValuesFilterd) += v;
    }
  }
  // With no flagged row the group sums would have run over the whole column, so they are reset to
  // mean no group.
  if (!any_flags) s.GroupTotal = 0, s.GroupCount = 0;
  // The averages divide by the cells that hold text, and stay at their initial value when there
  // are none.
  if (s.CountAll > 0) s.AvgAll = s.TotalAll / s.CountAll;
  if (s.CountFilterd > 0) s.AvgFilterd = s.TotalFilterd / s.CountFilterd;
  return s;
}

}  // namespace quenda
