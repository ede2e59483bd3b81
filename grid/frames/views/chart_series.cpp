/*
 * Collects grid rows into series of points and reorders those points for display. A point is one
 * index across Labels, XValues and YValues, so these three vectors must keep equal lengths. The
 * fill functions walk the data rows and add through AddToLabel or AddToX, which merge repeated
 * keys; they do not clear first, so filling twice without Clear doubles the sums. FillDateSeries
 * and FillBarSeries also need ColObj set beforehand.
 */
#include "grid/frames/views/chart_series.h"

#include <algorithm>
#include <numeric>

#include "common/text_util.h"
#include "grid/control/string_grid.h"

namespace quenda {

// Drops the points and the pulled-out slice; ColObj, Active, Color and Title stay.
void TMGChartSeries::Clear() {
  Labels.clear();
  XValues.clear();
  YValues.clear();
  ExplodedIndex = -1;
}

int TMGChartSeries::IndexOfLabel(const std::string& Label) const {
  auto it = std::find(Labels.begin(), Labels.end(), Label);
  return it == Labels.end() ? -1 : static_cast<int>(it - Labels.begin());
}

int TMGChartSeries::IndexOfX(double X) const {
  auto it = std::find(XValues.begin(), XValues.end(), X);
  return it == XValues.end() ? -1 : static_cast<int>(it - XValues.begin());
}

void TMGChartSeries::AddToLabel(const std::string& Label, double V) {
  if (int i = IndexOfLabel(Label); i >= 0) {
    YValues[static_cast<size_t>(i)] += V;
    return;
  }
  Labels.push_back(Label);
  // The X value of a labelled point is its position: the third new label gets 2.
  XValues.push_back(static_cast<double>(XValues.size()));
  YValues.push_back(V);
}

// X values are compared exactly, so two that differ by any fraction stay separate points. Points
// keep the order in which they were first met.
void TMGChartSeries::AddToX(double X, double V) {
  if (int i = IndexOfX(X); i >= 0) {
    YValues[static_cast<size_t>(i)] += V;
    return;
  }
  Labels.emplace_back();
  XValues.push_back(X);
  YValues.push_back(V);
}

double TMGChartSeries::Total() const { return std::accumulate(YValues.begin(), YValues.end(), 0.0); }

double TMGChartSeries::PositiveTotal() const {
  double total = 0;
  for (double v : YValues) total += std::max(0.0, v);
  return total;
}

// Values 30, -10 and 70 have a positive total of 100 and give 30, 0 and 70.
std::vector<double> TMGChartSeries::Percents() const {
  const double total = PositiveTotal();
  std::vector<double> out;
  for (double v : YValues) out.push_back(total > 0 && v > 0 ? v / total * 100 : 0);
  return out;
}

void TMGChartSeries::SortByValues(bool Ascending) {
  std::vector<size_t> order(YValues.size());
  std::iota(order.begin(), order.end(), 0);
  // The stable sort keeps points of equal value in their former order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return Ascending ? YValues[a] < YValues[b] : YValues[a] > YValues[b];
  });
  std::vector<std::string> labels;
  std::vector<double> xs, ys;
  for (size_t i : order) {
    labels.push_back(Labels[i]);
    // X values are numbered afresh from 0, so this suits series keyed by label; dates held as X
    // values would be lost.
    xs.push_back(static_cast<double>(xs.size()));
    ys.push_back(YValues[i]);
  }
  Labels = std::move(labels);
  XValues = std::move(xs);
  YValues = std::move(ys);
}

// Swaps two points rather than shifting those between them, and leaves XValues alone because they
// stand for positions. An unknown label or a position out of range changes nothing.
void TMGChartSeries::MoveLabelTo(const std::string& Label, int Position) {
  const int from = IndexOfLabel(Label);
  if (from < 0 || Position < 0 || Position >= Count() || from == Position) return;
  std::swap(Labels[static_cast<size_t>(from)], Labels[static_cast<size_t>(Position)]);
  std::swap(YValues[static_cast<size_t>(from)], YValues[static_cast<size_t>(Position)]);
}

TColor ChartPaletteColor(int Index) {
  static const TColor kPalette[] = {0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x0080FF, 0xFF8000,
                                    0x808080, 0x80FF80, 0xC08080, 0x4080FF, 0xFF0080, 0x800080, 0x008080};
  constexpr int n = sizeof(kPalette) / sizeof(kPalette[0]);
  // The second modulo brings negative indexes into range: with 14 colours, -1 gives entry 13 and
  // 14 gives entry 0.
  return kPalette[((Index % n) + n) % n];
}

void FillPieSeries(TMarluxStringGrid& Data, TMarluxGridCol* LabelCol, TMarluxGridCol* ValueCol, TMGChartSeries& Pie) {
  const int lc = LabelCol->ColIndex(), vc = ValueCol->ColIndex();
  for (int r = Data.FirstDataRow(); r <= Data.LastDataRow(); ++r) {
    // Labels are taken untrimmed here, unlike in FillBarSeries, so "a" and "a " become two slices.
    const std::string& label = Data.GetCells(lc, r);
    if (label.empty()) continue;
    Pie.AddToLabel(label, Data.GetFloatCell(vc, r));
  }
  Pie.Active = true;
  Pie.ExplodedIndex = -1;
}

void FillDateSeries(TMarluxStringGrid& Data, TMarluxGridCol* DateCol, TMGChartSeries& Series) {
  const int dc = DateCol->ColIndex(), vc = Series.ColObj->ColIndex();
  for (int r = Data.FirstDataRow(); r <= Data.LastDataRow(); ++r)
    Series.AddToX(Data.GetDateCell(dc, r).Value(), Data.GetFloatCell(vc, r));
  Series.Active = true;
}

void FillBarSeries(TMarluxStringGrid& Data, TMarluxGridCol* LabelCol, TMGChartSeries& Series) {
  const int lc = LabelCol->ColIndex(), vc = Series.ColObj->ColIndex();
  for (int r = Data.FirstDataRow(); r <= Data.LastDataRow(); ++r) {
    const std::string label(TrimView(Data.GetCells(lc, r)));
    if (label.empty()) continue;
    Series.AddToLabel(label, Data.GetFloatCell(vc, r));
  }
  Series.Active = true;
}

// Going upwards, each swap settles position i without disturbing the earlier ones: for the order
// c, a, b a series a, b, c becomes c, b, a and then c, a, b. This relies on all series holding the
// same labels, as they do when filled from the same rows and label column.
void SortBarSeries(TMGChartSeries& Sorted, const std::vector<TMGChartSeries*>& Others, bool Ascending) {
  Sorted.SortByValues(Ascending);
  for (TMGChartSeries* s : Others)
    if (s != &Sorted)
      for (int i = 0; i < Sorted.Count(); ++i) s->MoveLabelTo(Sorted.Labels[static_cast<size_t>(i)], i);
}

}  // namespace quenda
