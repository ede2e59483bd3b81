// The data behind the charts of a chart frame: series that sum the values of a data grid per
// label or per date, kept apart from their drawing (the frame renders them through Qt Charts).
#pragma once

#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridCol;
class TMarluxStringGrid;

class TMGChartSeries {
 public:
  virtual ~TMGChartSeries() = default;
  void Clear();
  int Count() const { return static_cast<int>(YValues.size()); }
  // The first point with that label (letter case counts), -1 for none.
  int IndexOfLabel(const std::string& Label) const;
  int IndexOfX(double X) const;
  // Adds V to the point of that label, else appends one.
  void AddToLabel(const std::string& Label, double V);
  // Adds V to the point at X, else appends one (without label).
  void AddToX(double X, double V);
  double Total() const;
  // Every point's share of the pie in percent: a pie holds only the parts above 0, so a part
  // of 0 or below has no share (0), and all are 0 when no part is above 0.
  std::vector<double> Percents() const;
  // The sum of the parts above 0: what a pie shows.
  double PositiveTotal() const;
  // Orders the points by value (Ascending or not), labels and X values moving with them.
  void SortByValues(bool Ascending);
  // Moves the point of that label (when it has one) to Position.
  void MoveLabelTo(const std::string& Label, int Position);

  TMarluxGridCol* ColObj = nullptr;  // the column whose values the series shows
  int Tag = 0;
  bool Active = false;
  TColor Color = 0;
  std::string Title;
  std::vector<std::string> Labels;
  std::vector<double> XValues, YValues;
  int ExplodedIndex = -1;  // the slice pulled out
  int ExplodeDistance = 0;
};

class TMGLineSeries : public TMGChartSeries {};
class TMGAreaSeries : public TMGChartSeries {};
class TMGBarSeries : public TMGChartSeries {};

// The chart palette's colour of an index (it repeats).
TColor ChartPaletteColor(int Index);

// Fills: a pie of a value column summed per label (rows with an empty label skipped), one
// series of a value column summed per date, bars of a value column summed per trimmed label.
void FillPieSeries(TMarluxStringGrid& Data, TMarluxGridCol* LabelCol, TMarluxGridCol* ValueCol, TMGChartSeries& Pie);
void FillDateSeries(TMarluxStringGrid& Data, TMarluxGridCol* DateCol, TMGChartSeries& Series);
void FillBarSeries(TMarluxStringGrid& Data, TMarluxGridCol* LabelCol, TMGChartSeries& Series);

// Sorts one bar series by value and puts the bars of the others in the same label order.
void SortBarSeries(TMGChartSeries& Sorted, const std::vector<TMGChartSeries*>& Others, bool Ascending);

}  // namespace quenda
