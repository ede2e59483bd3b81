// TMG_ChartFrame: one chart of a data grid on the charts page. Five kinds (pie, donut, area,
// lines, columns); the user picks a label field, a date field, one value field or several, and
// the frame sums the values of the data rows per label or per date. A pie gets a legend grid with
// the shares. The choices live in the saved layout under "Chart_" and the frame's number.
#pragma once

#include <QFrame>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"
#include "grid/frames/views/chart_series.h"
#include "grid/frames/views/data_grid_link.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPainter;
class QSlider;
class QToolButton;
class QWidget;
class QChart;
class QChartView;

namespace quenda {

class TMarluxGridSaveElement;
class TMarluxGridWidget;

class TMG_ChartFrame : public QFrame, public TGridOwner {
 public:
  enum TChartType { ctPie, ctDount, ctArea, ctLines, ctColumns };
  using TMGLineSeries = quenda::TMGLineSeries;
  using TMGAreaSeries = quenda::TMGAreaSeries;
  using TMGBarSeries = quenda::TMGBarSeries;
  class TChartSaveElement;

  explicit TMG_ChartFrame(QWidget* AOwner = nullptr);
  ~TMG_ChartFrame() override;

  TMarluxStringGrid* DataGrid() const { return data_link_.Grid(); }
  void SetDataGrid(TMarluxStringGrid* Value);
  // Refills the field lists and the per-column series; the first call loads the saved choices.
  void Prepare(int ChartIndex);
  void SetFMCaptions();
  void SetChartType(TChartType Value);
  TChartType ChartType() const { return FChartType; }
  // Draws from the current choices.
  void RefreshChart();
  // Small slices under 2 percent grouped into one.
  void chkGroupSliceClick();
  // A row of the legend grid pulls its slice out.
  void SelectSlice(int Row);
  // Sorts the bars of the value column under the mouse (Tag 1 ascending, 2 descending).
  void SortBars(int Tag);
  // The value item under the mouse (-1 for none): shows the sort buttons over a ticked item.
  void MouseOverValueItem(int Index);
  // Zoom and scroll of the bottom axis.
  void ZoomBarChange(int Position);
  void ScrollBarChanging(int NewPos);
  // Renders the chart into a rectangle of a painter.
  void DrawTo(QPainter& Painter, const QRect& R);
  TMarluxGridSaveElement* SaveElement() const;

  // The series: the kinds' own (pie, donut) and three per value column.
  TMGChartSeries PieSeries, DountSeries;
  std::vector<std::unique_ptr<TMGChartSeries>> ColSeries;
  std::vector<TMGLineSeries*> FLinesSeriesList;
  TMGChartSeries* SeriesOf(TMarluxGridCol* Col, int Tag) const;
  // The pie or the donut, by the kind.
  TMGChartSeries& ShownPie() { return FChartType == ctDount ? DountSeries : PieSeries; }
  // Font heights of the slice marks and the axes' labels (0: the chart's own).
  int MarksFontHeight = 0, LeftAxisFontHeight = 0, BottomAxisFontHeight = 0;

  QChart* Chart = nullptr;
  QChartView* ChartView = nullptr;
  QToolButton *btnPie = nullptr, *btnDount = nullptr, *btnArea = nullptr, *btnLines = nullptr, *btnColumns = nullptr;
  QWidget *pnlXValues = nullptr, *pnlYValues = nullptr, *pnlSingleValues = nullptr, *pnlMultiValues = nullptr,
          *pnlPie = nullptr, *PnlTools = nullptr, *pnlXAxiesOptions = nullptr, *pnlSortIcons = nullptr;
  QLabel *lblXAxies = nullptr, *lblYAxies = nullptr, *lblValues1 = nullptr, *lblValues2 = nullptr;
  QComboBox *cboXAxies = nullptr, *cboYAxies = nullptr, *cboSingleValues = nullptr, *cboXAxiesOptions = nullptr;
  QListWidget* cboMultiValues = nullptr;
  QToolButton *btnSortAsc = nullptr, *btnSortDsc = nullptr;
  QCheckBox* chkGroupSlice = nullptr;
  QSlider *ZoomBar = nullptr, *ScrollBar = nullptr;
  TMarluxStringGrid& grdPie() const { return *grd_pie_; }
  TMarluxGridWidget* grdPieView = nullptr;

  TChartType FChartType = ctPie;
  bool FUpdateScrollBar = false;
  int FOldItemIndex = -1;
  TMarluxGridCol* FMouseOverCheckCol = nullptr;
  bool FNeedToSetAutomatic = false;
  int FLastSelectedSlice = -1;
  int FChartParentIndex = 0;
  std::string FXAxiesColName, FYAxiesColName, FSingleValueColName, FMultiValueColName;
  // The bottom axis: automatic, or the range the zoom and scroll bars set.
  bool AxisAutomatic = true;
  double AxisMin = 0, AxisMax = 0;
  bool ChartShown() const { return chart_shown_; }

 private:
  friend class TChartSaveElement;
  TMarluxGridCol* ChosenCol(const QComboBox* Box) const;
  std::vector<TMarluxGridCol*> TickedCols() const;
  void RefreshLegendGrid();
  void FitBottomAxis();
  void UpdateScrollBar();
  void DataRange(double& Lo, double& Hi) const;
  // Rebuilds the Qt chart from the active series.
  void Render();

  std::unique_ptr<TMarluxStringGrid> grd_pie_;
  std::unique_ptr<TChartSaveElement> save_element_;
  TViewDataGridLink data_link_;
  bool chart_shown_ = false;
  QObject* value_list_filter_ = nullptr;
};

}  // namespace quenda
