/*
 * Turns the rows of a data grid into a cross table held in a second grid. BuildPivotTable resets
 * the pivot grid, sets up the row-field columns and hands over to one of three builders, chosen by
 * which field holds dates. Text by text gathers its sums in TPivotData before it writes cells,
 * while the two date layouts lay out the periods from PivotPeriods first and then add the data
 * rows straight into the cells. What a column or row stands for is kept on the TPivotCol and
 * TPivotRow objects, and later steps read it back from there. SetUpPivotGrid has to run on the
 * pivot grid before the first build, because the builders rely on those two classes.
 */
#include "grid/frames/views/pivot_table.h"

#include <cmath>
#include <unordered_map>

#include "grid/control/aggregates.h"
#include "grid/control/calc_cols.h"
#include "grid/control/change_flags.h"
#include "grid/control/global_procs.h"
#include "grid/control/legends.h"
#include "grid/control/merge_cells.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_pivot_table {

std::string Term(int Id) { return TMGGlobalProcs::TranslateLang(Id, ""); }

TDateTime DateOp(TDateOperation Op, TDateTime D) { return TMGGlobalProcs::DateOperation(Op, D); }

// Ignores the time of day, so a period end with a time part still matches its plain date.
bool SameDay(TDateTime A, TDateTime B) { return A.DateOnly() == B.DateOnly(); }

// The last moment of a calendar month or year.
TDateTime LastMomentOf(TDateTime From, bool Year) {
  // Takes the start of the next month or year and steps back one millisecond; a TDateTime counts
  // days, and a day has 86400000 of them. Any date in March 2024 gives 31 March, 23:59:59.999.
  DateParts d = From.Date();
  TDateTime next = Year ? TDateTime::FromDate(d.year + 1, 1, 1) : TDateTime::FromDate(d.year, d.month, 1).AddMonths(1);
  return TDateTime(next.Value() - 1.0 / 86400000.0);
}

// The position of each distinct value of a column, found from any text of that column.
class TValueIndex {
 public:
  // Positions are keyed by the value objects themselves, not by text. IndexOf lets the column's
  // own FindValue match the text and then looks up the object it returns, so both must come from
  // the same value list. The index is a snapshot: values added to the column later have no
  // position in it.
  explicit TValueIndex(TMarluxGridCol* Col) : values_(&Col->Values()) {
    for (int i = 0; i < values_->Count(); ++i) pos_[values_->GetVal(i)] = i;
  }
  int Count() const { return values_->Count(); }
  const std::string& Text(int i) const { return values_->Strings(i); }
  int IndexOf(const std::string& Text) const {
    TMarluxGridStringVal* v = values_->FindValue(Text);
    // A text the column does not know gives -1, and the builders leave such data rows out.
    if (!v) return -1;
    auto it = pos_.find(v);
    return it == pos_.end() ? -1 : it->second;
  }

 private:
  TMarluxGridColValues* values_;
  std::unordered_map<const TMarluxGridStringVal*, int> pos_;
};

// Gives null when the grid made a column of another class. Most callers use the result unchecked,
// so the class hooks from SetUpPivotGrid must be in place.
TPivotCol* PCol(TMarluxStringGrid& G, int C) { return dynamic_cast<TPivotCol*>(G.GetColObject(C)); }
TPivotRow* PRow(TMarluxStringGrid& G, int R) { return dynamic_cast<TPivotRow*>(G.GetRowObject(R)); }

// Adds to what the cell already holds. Positions outside the table are ignored on purpose: callers
// pass -1 for a grand-total column that was not asked for and need no test of their own.
void AddFloat(TMarluxStringGrid& G, int C, int R, double V) {
  if (C < 0 || R < 0 || C >= G.ColCount() || R >= G.RowCount()) return;
  G.SetFloatCell(C, R, G.GetFloatCell(C, R) + V);
}

bool IsDateType(TMarluxGridCol* Col) { return Col->DataType() == dtDatetime || Col->DataType() == dtDate; }

// Smallest real date (from day 100 on) and largest value of a date field over the data rows: an
// empty date among them would start the range this year and leave every older date out.
void DateRange(TMarluxStringGrid& Data, TMarluxGridCol* Col, TDateTime& Min, TDateTime& Max) {
  // Both results stay 0 when the rows hold no usable date; the callers test for that. The maximum
  // has no lower bound of day 100, unlike the minimum.
  const int c = Col->ColIndex();
  double lo = 0, hi = 0;
  bool any = false;
  for (int r = Data.FirstDataRow(); r <= Data.LastDataRow(); ++r) {
    double v = Data.GetDateCell(c, r).Value();
    if (v > hi) hi = v;
    if (v >= 100 && (!any || v < lo)) lo = v, any = true;
  }
  Min = TDateTime(any ? lo : 0);
  Max = TDateTime(hi);
}

// A count of -1 leaves that side as it is, so a caller can set columns and rows separately.
void GuardedFixed(TMarluxStringGrid& G, int Cols, int Rows) {
  try {
    if (Cols >= 0) G.SetFixedCols(Cols);
    if (Rows >= 0) G.SetFixedRows(Rows);
  } catch (const std::exception&) {
    // a fixed count the grid refuses leaves the previous one; the table is still built
  }
}

// The row-field and value columns shared by the text and dates-down layouts.
struct TValueCols {
  int L = 0;          // the column naming the value field, or the last row-field column
  int GrandCol = -1;  // the grand-total column
};

// Sets the column count and types the value columns so that value i of the column field lands in
// column L + 1 + i. With two row fields and three values, one value field gives L = 1 and values
// in columns 2 to 4; two value fields give L = 2, with column 2 naming the value field and the
// values in 3 to 5. The grand total, if chosen, follows the last value.
TValueCols BuildValueCols(TMarluxStringGrid& P, const TPivotChoices& C, const TValueIndex& X) {
  const int n = X.Count(), k = static_cast<int>(C.R.size()), m = static_cast<int>(C.V.size());
  TValueCols out;
  out.L = m == 1 ? k - 1 : k;
  int count = 1 + n + out.L;
  P.SetColCount(count);
  if (C.ColTotal) {
    P.SetColCount(count + 1);
    TPivotCol* g = PCol(P, count);
    g->SetDataType(dtFloat);
    g->SetLegend("GrandTotal");
    g->SetName("GrandColTotal");
    g->SetTitle(Term(123));
    g->FPivotColType = pctGrandTotal;
    g->PivotIndex = 0;
    out.GrandCol = count;
    ++count;
  }
  // Fixed columns must leave at least one column free. With one value field, no values and no
  // grand total, k equals count and the setting is left alone.
  int fixed = k < count ? k : -1;
  if (m > 1) {
    // One more column is fixed for the value-field names, again capped so that one stays free.
    fixed = std::min(count - 1, std::max(fixed, 0) + 1);
    P.SetCells(out.L, 0, Term(4383));
    TPivotCol* vc = PCol(P, out.L);
    vc->FPivotColType = pctValCol;
    vc->PivotIndex = 0;
  }
  GuardedFixed(P, fixed, -1);
  for (int i = 0; i < n; ++i) {
    const int c = out.L + 1 + i;
    TPivotCol* col = PCol(P, c);
    P.SetCells(c, 0, X.Text(i));
    col->SetDataType(dtFloat);
    col->SetMinLimit(kGridNaN);
    col->SetName("Col_" + TMarluxGridStringBuilder::GenerateColNameFromString(X.Text(i)));
    col->FPivotColType = pctNormalCol;
    // The link back to the data: write_row uses this position to fetch the matching sum.
    col->PivotIndex = i;
  }
  if (out.L > 0) PCol(P, out.L)->SetDataType(dtString);
  return out;
}

// ---- text by text ---------------------------------------------------------------------------

void BuildTextByText(TMarluxStringGrid& D, TMarluxStringGrid& P, const TPivotChoices& C) {
  TValueIndex X(C.X);
  BuildValueCols(P, C, X);
  const int k = static_cast<int>(C.R.size()), m = static_cast<int>(C.V.size()), n = X.Count();
  std::vector<TValueIndex> rows;
  rows.reserve(C.R.size());
  for (TMarluxGridCol* r : C.R) rows.emplace_back(r);
  std::vector<std::unique_ptr<TPivotData>> data;
  for (int j = 0; j < m; ++j) data.push_back(TPivotData::CreateByPivotID(n));
  const int xc = C.X->ColIndex();
  for (int r = D.FirstDataRow(); r <= D.LastDataRow(); ++r) {
    // 1 + the mixed-radix number of the row fields' value positions, first field most
    // significant; a text missing from its field's values makes no key.
    long long key = 0;
    // Example with row fields of 3 and 4 values: positions 2 and 1 give 2 * 4 + 1 = 9, stored as
    // key 10. Sorting by key therefore sorts by the first field's value order, then by the
    // second's.
    bool found = true;
    for (int i = 0; i < k && found; ++i) {
      int idx = rows[i].IndexOf(D.GetCells(C.R[i]->ColIndex(), r));
      found = idx >= 0;
      key = key * std::max(1, rows[i].Count()) + idx;
    }
    // PivotID is an int, so a row whose key does not fit is left out along with rows that have no
    // key.
    if (!found || key + 1 > INT32_MAX) continue;
    const int pos = X.IndexOf(D.GetCells(xc, r));
    if (pos < 0) continue;
    for (int j = 0; j < m; ++j)
      data[j]->AddVal(r, static_cast<int>(key + 1), pos, D.GetFloatCell(C.V[j]->ColIndex(), r));
  }
  // The loop above adds the same keys to every value field's data, so the first one's count and
  // key order hold for the others too. The row loop below depends on this.
  const int keys = data.empty() ? 0 : data[0]->Count();
  const int fixed = P.FixedRows();
  // Two value fields, five keys and one fixed row give 2 * 6 + 1 = 13 rows; the extra block of two
  // is the grand total.
  P.SetRowCount(m * (keys + 1) + fixed);
  auto write_row = [&](int Row, int J, const TPivotRowData& RD, bool Grand) {
    for (int c = 0; c < P.ColCount(); ++c) {
      TPivotCol* col = PCol(P, c);
      if (!col) continue;
      switch (col->FPivotColType) {
        case pctNormalCol: P.SetFloatCell(c, Row, RD.GetValue(col->PivotIndex)); break;
        case pctXValCol:
          // A key does not keep its texts. They are read from the data row that first produced it,
          // which has the same row-field values as the others under that key.
          P.SetCells(c, Row, Grand ? Term(123) : D.GetCells(C.R[col->PivotIndex]->ColIndex(), RD.OrginalRowNum));
          break;
        case pctValCol: P.SetCells(c, Row, C.V[J]->Title()); break;
        case pctGrandTotal: P.SetFloatCell(c, Row, RD.TotalValues); break;
        default: break;
      }
    }
    TMarluxGridRow* ro = P.GetRowObject(Row);
    ro->SetSortWeight(Grand ? 1000 : J);
    if (Grand) ro->SetLegend("GrandTotal");
  };
  int row = fixed;
  for (int key = 0; key < keys; ++key)
    for (int j = 0; j < m; ++j) write_row(row++, j, *(*data[j])[key], false);
  for (int j = 0; j < m; ++j) write_row(row++, j, *data[j]->TotalRow, true);
}

// ---- dates down -------------------------------------------------------------------------------

void BuildDatesDown(TMarluxStringGrid& D, TMarluxStringGrid& P, const TPivotChoices& C) {
  // Lays out the period rows with their captions and dates first, then finds the row of each data
  // row by its date. Each period takes m neighbouring rows, one per value field.
  TValueIndex X(C.X);
  const TValueCols vc = BuildValueCols(P, C, X);
  const int m = static_cast<int>(C.V.size());
  TDateTime lo, hi;
  DateRange(D, C.R[0], lo, hi);
  // With no real date the range starts at the beginning of this year.
  if (lo.Value() < 100) lo = DateOp(doStartYear, Today());
  std::vector<TPivotPeriod> periods;
  // A low start has just been replaced, so this product is zero when no date lies above zero. The
  // table then has no period rows.
  if (lo.Value() * hi.Value() != 0) periods = PivotPeriods(lo, hi, C.Grouping, C.ShowDateSubTotal, false);
  const int N = static_cast<int>(periods.size());
  // Row 0 is the header. With two value fields and three periods the periods fill rows 1 to 6 and
  // the grand totals start at row 7.
  const int grand_first = m * N + 1;
  P.SetRowCount(grand_first + (C.RowTotals ? m : 0));
  GuardedFixed(P, -1, 1);
  if (m > 1) {
    if (P.ColCount() > 1) GuardedFixed(P, 2, -1);
    P.SetCells(1, 0, Term(4383));
  }
  if (C.RowTotals)
    for (int i = 0; i < m; ++i) {
      P.SetCells(0, grand_first + i, Term(1130));
      TMarluxGridRow* ro = P.GetRowObject(grand_first + i);
      ro->SetLegend("GrandTotal");
      ro->SetSortWeight(4);
    }
  std::vector<int> date_rows;  // the first row of every date step, in date order
  for (int s = 0; s < N; ++s) {
    const TPivotPeriod& per = periods[s];
    const int first = 1 + s * m;
    for (int i = 0; i < m; ++i) {
      TPivotRow* ro = PRow(P, first + i);
      ro->FPivotRowType = per.Kind;
      ro->FFromDate = per.From;
      ro->FToDate = per.To;
      P.SetCells(0, first + i, per.Caption);
      if (m > 1) P.SetCells(1, first + i, C.V[i]->Title());
      if (per.Kind == prtYearTotal) ro->SetLegend("YearTotal"), ro->SetSortWeight(3);
      if (per.Kind == prtMonthTotal) ro->SetLegend("MonthTotal"), ro->SetSortWeight(2);
    }
    if (m > 1)
      if (TMarluxMergeCells* mc = P.MergeCells(0, 0, first, first + m - 1)) mc->Text = per.Caption;
    if (per.Kind == prtDateRow) date_rows.push_back(first);
  }
  // each date row points at the totals that follow it
  if (C.ShowDateSubTotal) {
    TPivotRow *year = nullptr, *month = nullptr;
    // Totals stand below the steps they sum, so the walk goes from the bottom up. Within a block
    // of m total rows the last one met is its first row, and the date rows above keep that
    // pointer. With m = 2 and a year total in rows 7 and 8, they point at 7, and value field i
    // adds into 7 + i.
    for (int r = grand_first - 1; r >= 1; --r) {
      TPivotRow* ro = PRow(P, r);
      if (ro->FPivotRowType == prtYearTotal) year = ro;
      else if (ro->FPivotRowType == prtMonthTotal) month = ro;
      else if (ro->FPivotRowType == prtDateRow) ro->FYearTotalRow = year, ro->FMonthTotalRow = month;
    }
  }
  const int gcol = vc.GrandCol, xc = C.X->ColIndex(), rc = C.R[0]->ColIndex();
  for (int i = 0; i < m; ++i) {
    const int vcol = C.V[i]->ColIndex();
    for (int r = D.FirstDataRow(); r <= D.LastDataRow(); ++r) {
      if (D.GetCells(rc, r).empty()) continue;
      const TDateTime date = D.GetDateCell(rc, r);
      const int pos = X.IndexOf(D.GetCells(xc, r));
      if (pos < 0) continue;
      const int tcol = vc.L + 1 + pos;
      // Finds the first period that starts after the date; the one before it is the candidate.
      // This needs date_rows in ascending date order, which is why total rows are not in it.
      auto it = std::upper_bound(date_rows.begin(), date_rows.end(), date.Value(),
                                 [&](double v, int row) { return v < PRow(P, row)->FFromDate.Value(); });
      if (it == date_rows.begin()) continue;
      const int first = *std::prev(it);
      // The search looks at start dates alone, so the end of the candidate period still has to be
      // checked.
      if (!PRow(P, first)->IsContainDate(date)) continue;
      const int trow = first + i;
      const double v = D.GetFloatCell(vcol, r);
      AddFloat(P, tcol, trow, v);
      TPivotRow* target = PRow(P, trow);
      // The pointers are read from the block's first row, and i then picks the value field's row.
      // Either is null when that kind of total was not built.
      for (TPivotRow* total : {PRow(P, first)->FYearTotalRow, PRow(P, first)->FMonthTotalRow})
        if (total) {
          AddFloat(P, tcol, total->Row() + i, v);
          AddFloat(P, gcol, total->Row() + i, v);
        }
      target->HasData = true;
      AddFloat(P, gcol, trow, v);
      if (C.RowTotals) {
        const int grow = grand_first + i;
        AddFloat(P, tcol, grow, v);
        AddFloat(P, gcol, grow, v);
        TPivotRow* g = PRow(P, grow);
        // IsGrandRowTotal also marks that the title is written, so it is set once, by the first
        // data row that reaches this grand row.
        if (m > 1 && !g->IsGrandRowTotal) P.SetCells(1, grow, C.V[i]->Title());
        g->HasData = g->IsGrandRowTotal = true;
      }
    }
  }
}

// ---- dates across ----------------------------------------------------------------------------
// Several value fields: every period takes one column per value field (header row 1 names it),
// and so does the grand total.

void BuildDatesAcross(TMarluxStringGrid& D, TMarluxStringGrid& P, const TPivotChoices& C) {
  TValueIndex R0(C.R[0]);
  const int k = static_cast<int>(C.R.size()), m = static_cast<int>(C.V.size());
  // One extra header row when several value fields need naming. Value rows then start at M + 1.
  const int M = m > 1 ? 1 : 0;
  const int n = R0.Count();
  // Four row values and two value fields give 1 + 4 + 1 = 6 rows, and a grand total becomes row 6.
  int rows = 1 + n + M;
  const int grand_row = C.RowTotals ? rows : -1;
  if (C.RowTotals) ++rows;
  P.SetRowCount(rows);
  GuardedFixed(P, -1, 1);
  if (m > 1) {
    GuardedFixed(P, -1, std::min(rows - 1, 2));
    P.SetCells(0, 1, Term(4383));
  }
  for (int i = 0; i < n; ++i) P.SetCells(0, i + M + 1, R0.Text(i));
  if (grand_row >= 0) {
    TPivotRow* g = PRow(P, grand_row);
    g->FPivotRowType = prtGrandTotal;
    g->SetName("GrandRowTotal");
    g->SetLegend("GrandTotal");
  }

  TDateTime lo, hi;
  DateRange(D, C.X, lo, hi);
  if (lo.Value() < 100) lo = DateOp(doStartYear, Today());
  const std::vector<TPivotPeriod> periods = PivotPeriods(lo, hi, C.Grouping, C.ShowDateSubTotal, true);
  // Rows with an empty date get their own block of columns in front of the periods, and only if
  // the column field has such a value.
  const bool zero = C.X->HasZeroValue();
  const int N = static_cast<int>(periods.size());
  // One row field, two value fields, an empty-date block and three periods give 1 + 2 + 6 = 9
  // columns. The grand total then starts at column 9 and brings the count to 11.
  int count = k + (zero ? m : 0) + N * m;
  const int grand_col = C.ColTotal ? count : -1;
  if (C.ColTotal) count += m;
  P.SetColCount(count);
  GuardedFixed(P, k, -1);
  auto name_values = [&](int First) {
    if (m > 1)
      for (int i = 0; i < m; ++i) P.SetCells(First + i, 1, C.V[i]->Title());
  };
  int c = k;
  int uncertain = -1;
  if (zero) {
    uncertain = c;
    for (int i = 0; i < m; ++i) {
      TPivotCol* col = PCol(P, c + i);
      col->FPivotColType = pctUncertinCol;
      col->FFromDate = col->FToDate = TDateTime(-1.0);
      col->SetDataType(dtFloat);
    }
    P.SetCells(c, 0, Term(1709));
    name_values(c);
    c += m;
  }
  // Both lists hold the first column of a period; adding i gives the column of value field i.
  // date_cols stays in ascending date order for the search below.
  std::vector<int> date_cols;
  std::vector<int> total_cols;
  for (const TPivotPeriod& per : periods) {
    for (int i = 0; i < m; ++i) {
      TPivotCol* col = PCol(P, c + i);
      col->FPivotColType = per.Kind == prtDateRow ? pctDateCol : per.Kind == prtYearTotal ? pctYearTotal : pctMonthTotal;
      col->FFromDate = per.From;
      col->FToDate = per.To;
      col->SetDataType(dtFloat);
      if (per.Kind == prtYearTotal) col->SetLegend("YearTotal");
      if (per.Kind == prtMonthTotal) col->SetLegend("MonthTotal");
    }
    P.SetCells(c, 0, per.Caption);
    name_values(c);
    (per.Kind == prtDateRow ? date_cols : total_cols).push_back(c);
    c += m;
  }
  if (grand_col >= 0) {
    for (int i = 0; i < m; ++i) {
      TPivotCol* col = PCol(P, grand_col + i);
      col->FPivotColType = pctGrandTotal;
      col->SetDataType(dtFloat);
      col->SetLegend("GrandTotal");
    }
    P.SetCells(grand_col, 0, Term(1130));
    name_values(grand_col);
  }

  const int xc = C.X->ColIndex(), rc = C.R[0]->ColIndex();
  for (int r = D.FirstDataRow(); r <= D.LastDataRow(); ++r) {
    const int pos = R0.IndexOf(D.GetCells(rc, r));
    if (pos < 0) continue;
    const int trow = pos + M + 1;
    const TDateTime date = D.GetDateCell(xc, r);
    int tcol = -1;
    // Dates up to day 100 count as empty. Without an empty-date block, uncertain is -1 and the row
    // is dropped below.
    if (date.Value() <= 100) {
      tcol = uncertain;
    } else {
      auto it = std::upper_bound(date_cols.begin(), date_cols.end(), date.Value(),
                                 [&](double v, int col) { return v < PCol(P, col)->FFromDate.Value(); });
      if (it != date_cols.begin() && PCol(P, *std::prev(it))->IsContainDate(date)) tcol = *std::prev(it);
    }
    if (tcol < 0) continue;
    for (int i = 0; i < m; ++i) {
      const double v = D.GetFloatCell(C.V[i]->ColIndex(), r);
      AddFloat(P, tcol + i, trow, v);
      PCol(P, tcol + i)->HasData = true;
      // Grand totals are added here from the data itself, so they include the empty-date column
      // and cannot count the month and year totals twice.
      if (grand_col >= 0) AddFloat(P, grand_col + i, trow, v);
      if (grand_row >= 0) {
        AddFloat(P, tcol + i, grand_row, v);
        if (grand_col >= 0) AddFloat(P, grand_col + i, grand_row, v);
      }
    }
  }
  // totals sum the date columns of their month or year
  for (int tc : total_cols) {
    TPivotCol* t = PCol(P, tc);
    // A total carries the dates of the single step before it, not of its whole span, so it is
    // matched by the calendar month or year of that start date. A year total after December 2023
    // starts on 1 December and still collects all date columns of 2023.
    const DateParts tp = t->FFromDate.Date();
    const bool year = t->FPivotColType == pctYearTotal;
    for (int dc : date_cols) {
      const DateParts dp = PCol(P, dc)->FFromDate.Date();
      if (dp.year != tp.year || (!year && dp.month != tp.month)) continue;
      for (int i = 0; i < m; ++i)
        for (int r = P.FixedRows(); r < P.RowCount(); ++r) {
          // The rows run through the grand-total row, which fills that row under the total columns
          // as well. Zeros are skipped so that a total with nothing to add is not written.
          const double v = P.GetFloatCell(dc + i, r);
          if (v != 0) AddFloat(P, tc + i, r, v);
        }
    }
  }
}

// The kind decides first: totals read the same under any grouping. A date step is captioned by its
// start, so a yearly step that begins in May still shows just the year.
std::string PeriodCaption(TPivotRowType Kind, TDateGroupingType G, TDateTime From) {
  const DateParts d = From.Date();
  const std::string y = std::to_string(d.year), mo = std::to_string(d.month);
  switch (Kind) {
    case prtYearTotal: return TMGGlobalProcs::TranslateLang({8717, y});
    case prtMonthTotal: return TMGGlobalProcs::TranslateLang({8718, mo, 5799, y});
    default: break;
  }
  switch (G) {
    case dgtYearly: return TMGGlobalProcs::TranslateLang({2274, y});
    case dgtMonthly: return TMGGlobalProcs::TranslateLang({2274, y}) + " / " + TMGGlobalProcs::TranslateLang({1366, mo});
    case dgtDaily: return TMGGlobalProcs::DateToStr(From);
  }
  return {};
}

}  // namespace detail_pivot_table

using namespace detail_pivot_table;

// The total pointers are copied as they are and keep pointing at the rows Orgin used. They are not
// owned here.
void TPivotRow::Assign(const TMarluxGridRow& Orgin) {
  TMarluxGridRow::Assign(Orgin);
  if (auto* o = dynamic_cast<const TPivotRow*>(&Orgin)) {
    FYearTotalRow = o->FYearTotalRow;
    FMonthTotalRow = o->FMonthTotalRow;
    FGrandTotalRow = o->FGrandTotalRow;
    FFromDate = o->FFromDate;
    FToDate = o->FToDate;
  }
}

bool TPivotRow::IsContainDate(TDateTime ADate) const {
  // Total rows carry the dates of a step too, so the type is tested to keep them from claiming a
  // date. Dropping the time lets 14:30 on the last day still fall inside.
  return FPivotRowType == prtDateRow && FFromDate <= ADate && ADate.DateOnly() <= FToDate;
}

bool TPivotCol::IsContainDate(TDateTime ADate) const {
  // The empty-date column has no real range; it takes the same dates that BuildDatesAcross sends
  // to it.
  if (FPivotColType == pctUncertinCol) return ADate.Value() <= 100;
  return FPivotColType == pctDateCol && FFromDate <= ADate && ADate <= FToDate;
}

// A position outside the row's values still counts in TotalValues. BuildTextByText skips unknown
// column values before it gets here, so its row totals equal the sum of their cells.
void TPivotRowData::AddValue(int ValID, double Val) {
  if (ValID >= 0 && ValID < static_cast<int>(FDataValues.size())) FDataValues[static_cast<size_t>(ValID)] += Val;
  TotalValues += Val;
}

double TPivotRowData::GetValue(int ValID) const {
  return ValID >= 0 && ValID < static_cast<int>(FDataValues.size()) ? FDataValues[static_cast<size_t>(ValID)] : 0;
}

std::unique_ptr<TPivotData> TPivotData::CreateByPivotID(int ADataCountByRow) {
  auto d = std::make_unique<TPivotData>();
  d->FDataCountByRow = ADataCountByRow;
  d->ComparerType = ByPivotID;
  // Both AddVal overloads end by adding to TotalRow, so data must be made through this function;
  // the constructor alone leaves it null.
  d->TotalRow = std::make_unique<TPivotRowData>(ADataCountByRow, prtGrandTotal);
  return d;
}

TPivotRowData* TPivotData::AddVal(int OrginalRowNum, int PivotID, int ColID, double Value) {
  // Binary search keeps rows_ sorted by key with no duplicates: adding 7 to keys 3 and 10 inserts
  // it between them. The rows are held by pointer, so a TPivotRowData* handed out earlier stays
  // valid after an insert.
  auto it = std::lower_bound(rows_.begin(), rows_.end(), PivotID,
                             [](const std::unique_ptr<TPivotRowData>& r, int id) { return r->PivotID < id; });
  if (it == rows_.end() || (*it)->PivotID != PivotID) {
    auto made = std::make_unique<TPivotRowData>(FDataCountByRow, prtNormalRow);
    made->PivotID = PivotID;
    made->OrginalRowNum = OrginalRowNum;
    it = rows_.insert(it, std::move(made));
  }
  return AddVal(it->get(), ColID, Value);
}

TPivotRowData* TPivotData::AddVal(TPivotRowData* RowData, int ColID, double Value) {
  RowData->AddValue(ColID, Value);
  TotalRow->AddValue(ColID, Value);
  return RowData;
}

std::vector<TPivotPeriod> PivotPeriods(TDateTime Min, TDateTime Max, TDateGroupingType Grouping, bool SubTotals,
                                       bool ForCols) {
  std::vector<TPivotPeriod> out;
  // The range is widened to whole months. 17 May 2022 to 3 February 2024 becomes 1 May 2022 to 29
  // February 2024, which makes 3 yearly or 2 * 12 + 2 - 5 + 1 = 22 monthly steps.
  const TDateTime start = DateOp(doStartMonth, Min), end = DateOp(doEndMonth, Max);
  // A field without dates arrives here with a start in this year and an end near day zero, and
  // gets no periods.
  if (end.DateOnly() < start.DateOnly()) return out;
  const DateParts s = start.Date(), e = end.Date();
  int steps = 0;
  switch (Grouping) {
    case dgtYearly: steps = e.year - s.year + 1; break;
    case dgtMonthly: steps = (e.year - s.year) * 12 + e.month - s.month + 1; break;
    case dgtDaily: steps = static_cast<int>(end.DateOnly().Value() - start.DateOnly().Value()) + 1; break;
  }
  auto add = [&](TPivotRowType Kind, TDateTime From, TDateTime To) {
    out.push_back({Kind, From, To, PeriodCaption(Kind, Grouping, From)});
  };
  for (int p = 0; p < steps; ++p) {
    TDateTime from, to;
    switch (Grouping) {
      case dgtYearly:
        // calendar years; the first starts where the range starts
        from = p == 0 ? start : TDateTime::FromDate(s.year + p, 1, 1);
        // Column periods are compared with the full time of a date, so their end must reach the
        // last millisecond. Row periods are compared by day.
        to = ForCols ? LastMomentOf(from, true) : DateOp(doEndYear, from);
        break;
      case dgtMonthly:
        // The start is the first of a month, so adding months cannot run into a shorter one.
        from = start.DateOnly().AddMonths(p);
        to = ForCols ? LastMomentOf(from, false) : DateOp(doEndMonth, from);
        break;
      case dgtDaily:
        from = start.DateOnly().AddDays(p);
        to = from;
        break;
    }
    add(prtDateRow, from, to);
    // A yearly step is already a year's sum and gets no totals.
    if (!SubTotals || Grouping == dgtYearly) continue;
    // The last step closes its year even if the year is not over. Monthly steps from November 2023
    // to February 2024 give November, December, a 2023 total, January, February and a 2024 total.
    const bool last = p == steps - 1;
    if (Grouping == dgtDaily) {
      // Inside a month neither total can follow, since a year's end is also a month's end. On 31
      // December the month total comes first, then the year total.
      if (!SameDay(DateOp(doEndMonth, from), to) && !last) continue;
      add(prtMonthTotal, from, to);
    }
    if (!SameDay(DateOp(doEndYear, from), to) && !last) continue;
    add(prtYearTotal, from, to);
  }
  return out;
}

// Installs the row class both as the default and through the creation event, so either way the
// grid makes a TPivotRow. The legend names here are the ones the builders pass to SetLegend;
// change them together.
void SetUpPivotGrid(TMarluxStringGrid& Pivot) {
  Pivot.DefualtRowClass = [](TMarluxStringGrid* o, int r) -> std::unique_ptr<TMarluxGridRow> {
    return std::make_unique<TPivotRow>(o, r);
  };
  Pivot.SetOnCreateRowClass([](TMarluxStringGrid&, int, TMarluxGridRowClass& RowClass) {
    RowClass = [](TMarluxStringGrid* o, int r) -> std::unique_ptr<TMarluxGridRow> {
      return std::make_unique<TPivotRow>(o, r);
    };
  });
  Pivot.DefualtColClass = [](TMarluxStringGrid* o, int c) -> std::unique_ptr<TMarluxGridCol> {
    return std::make_unique<TPivotCol>(o, c);
  };
  Pivot.ShowBlankValue = false;
  Pivot.ParentFrameClass.clear();
  Pivot.DefaultRowHeight = 23;
  if (TMarluxGridSaveOptions* so = Pivot.SaveOptions()) {
    so->AutoSave = so->AutoLoad = false;
    so->GridSaveElements = {seColsWidths, seColsPositions};
    so->GridApperanceElements = {gaUserColumns};
  }
  Pivot.AllowFilter = false;
  Pivot.AddLegend("GrandTotal", Term(1130), 0x9BC4FF, clNone, true, 0, "");
  Pivot.AddLegend("YearTotal", Term(8569), 0xD2D2FF, clNone, true, 0, "");
  Pivot.AddLegend("MonthTotal", Term(8568), 0xD6FFD2, clNone, true, 0, "");
  Pivot.AddLegend("CrossCol", Term(8567), Pivot.FixedColor, clNone, true, 0, "");
}

TPivotLayout BuildPivotTable(TMarluxStringGrid& Data, TMarluxStringGrid& Pivot, const TPivotChoices& C) {
  // This test comes before the bookmark, overlay and update are opened, so returning here leaves
  // nothing to undo.
  if (!C.X || C.R.empty() || C.V.empty()) return plNone;
  const int k = static_cast<int>(C.R.size());
  Pivot.SetBookmark();
  Pivot.SetShowPleaseWaitOverlay(true);
  Pivot.BeginUpdate();
  TPivotLayout layout = plNone;
  try {
    Pivot.ClearData(2, true);
    Pivot.SetColCount(0);
    // Column 0 is set up below before the layout sets the final count, so it has to exist by now.
    Pivot.SetColCount(2);
    // Every build starts from no flags: one left by an earlier build would group this table.
    if (TMarluxGridChangeFlagList* flags = Pivot.ChangeFlagList())
      while (flags->Count() > 0) flags->Remove((*flags)[0]);
    if (k == 1) {
      TPivotCol* c0 = PCol(Pivot, 0);
      c0->SetTitle(C.R[0]->Title() + " / " + C.X->Title());
      c0->SetName("Col_DataCross");
      c0->SetLegend("CrossCol");
      c0->FPivotColType = pctXValCol;
      c0->PivotIndex = 0;
    } else {
      Pivot.SetColCount(k + 1);
      // Named before the flags: a flag watches its column by name.
      for (int i = 0; i < k; ++i) PCol(Pivot, i)->SetName(i == 0 ? "Col_DataCross" : "Col_Field" + std::to_string(i));
      PCol(Pivot, 0)->SetLegend("CrossCol");
      for (int i = 0; i < k; ++i) {
        TPivotCol* col = PCol(Pivot, i);
        col->FPivotColType = pctXValCol;
        col->PivotIndex = i;
        col->SetTitle(C.R[i]->Title());
        // The last row field gets no flag: it changes with each combination, so its groups would
        // have a single key. With three row fields, the first two get footers.
        if (C.ShowSubtotals && i < k - 1)
          if (TMarluxGridChangeFlag* f = Pivot.AddChangeFlag(col->Name(), {col}, gcDefualt)) f->ShowGroupFooter = true;
      }
    }
    // The first row field is tested before the column field, so when both hold dates the periods
    // go down. The types of further row fields play no part.
    if (IsDateType(C.R[0])) {
      layout = plDatesDown;
      BuildDatesDown(Data, Pivot, C);
    } else if (!IsDateType(C.X)) {
      layout = plTextByText;
      BuildTextByText(Data, Pivot, C);
    } else {
      layout = plDatesAcross;
      BuildDatesAcross(Data, Pivot, C);
    }
  } catch (...) {
    // Mirrors the normal ending below. Without it a failed build would leave the overlay showing
    // and the update open; a step added to one path belongs in the other too.
    Pivot.SetShowPleaseWaitOverlay(false);
    Pivot.RestoreBookmark();
    Pivot.EndUpdate();
    throw;
  }
  Pivot.SetShowPleaseWaitOverlay(false);
  Pivot.RestoreBookmark();
  Pivot.EndUpdate();
  // Runs once the update is closed and the cells are filled, and is skipped when a build throws.
  Pivot.AutoSizeAllCols(0, 175, true);
  Pivot.AutoSizeCol(0, 5, 0, true);
  return layout;
}

}  // namespace quenda
