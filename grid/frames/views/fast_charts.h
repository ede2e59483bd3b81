// Quick pictures of a column beside the current cell while the user holds the key the host frame
// watches: a bar of the sums above and below the current row for a number column, and a pie of a
// number column summed per text for a text column (up to nine number columns to switch between by
// button or digit key). The host frame keeps one window of each kind and reuses it.
#pragma once

#include <map>
#include <string>

#include "grid/control/forms/popup_forms.h"
#include "grid/control/grid_col.h"
#include "grid/frames/views/chart_series.h"

class QChart;
class QChartView;
class QFrame;
class QKeyEvent;
class QLabel;
class QPieSeries;
class QToolButton;

namespace quenda {

class TMarluxGridWidget;

// Heights of the number chart's bar: the part above the current row and the current value.
struct TFastBarHeights {
  int Top = 0;
  int Curr = 0;
  bool CurrVisible = false;
};
TFastBarHeights FastBarHeights(int H, double TotalVal, double TopVal, double BottomVal, double CurrVal);

class TMG_FastFloatColChart : public TMGFlowForm, public TGridOwner {
 public:
  explicit TMG_FastFloatColChart(TMarluxStringGrid* AGrid, QWidget* Parent = nullptr);
  ~TMG_FastFloatColChart() override;
  // Makes the window on first use (ResultForm holds it), binds it to the cell, fills and shows it.
  static TMG_FastFloatColChart* ShowFastChartForCol(TMG_FastFloatColChart*& ResultForm, TMarluxGridCell* ACell,
                                                    QWidget* Parent = nullptr);
  void Fill();
  // Copies the legend without headers and closes.
  void STButton1Click();

  QLabel* pnlColTitle = nullptr;
  QToolButton* STButton1 = nullptr;  // copies the legend
  QFrame *pnlTotalAll = nullptr, *pnlTotal = nullptr, *pnlTotalTop = nullptr, *pnlCurrVal = nullptr,
         *pnlTotalDown = nullptr;
  TMarluxStringGrid& grdLegend() const { return *grd_legend_; }
  TMarluxGridWidget* grdLegendView = nullptr;

  TMarluxGridCol* FCol = nullptr;
  TMarluxGridCol *Col_LegendColor = nullptr, *Col_LegendName = nullptr, *Col_LegendValue = nullptr;
  int RowCount = 0, TopRowCount = 0, BottomRowCount = 0, CurrRowNum = 0;
  TMarluxGridCol::Statistics Stats;
  double TopVal = 0, BottomVal = 0, TotalVal = 0, CurrVal = 0;
  // The bar's heights as last filled.
  TFastBarHeights Bar;

 protected:
  void keyReleaseEvent(QKeyEvent* Event) override;

 private:
  void AddLegendRow(const std::string& Name, double Value, TColor Color);
  std::unique_ptr<TMarluxStringGrid> grd_legend_;
};

class TMG_FastStringColChart : public TMGFlowForm {
 public:
  // The slice under the mouse, for the foot text and for moving the grid to a slice's row.
  struct TExtendedPieTool {
    TMG_FastStringColChart* AForm = nullptr;
    int HoveredSlice = -1;
  };

  explicit TMG_FastStringColChart(TMarluxStringGrid* AGrid, QWidget* Parent = nullptr);
  static TMG_FastStringColChart* ShowFastChartForCol(TMG_FastStringColChart*& ResultForm, TMarluxGridCell* ACell,
                                                     QWidget* Parent = nullptr);
  // Buttons for the grid's number columns (at most nine), then the value column and the pie.
  void Fill();
  void btnNum1Click(QToolButton* Button);
  void SelectDataCol(TMarluxGridCol* Col);
  void FillPie();
  // The mouse over a slice (-1: none) and a button release over the chart.
  void SliceHovered(int Index);
  void SliceReleased();
  // A released digit 1 to 9: presses its button when shown.
  void DigitReleased(int Digit);

  QLabel* pnlColTitle = nullptr;
  QChart* Chart = nullptr;
  QChartView* ChartView = nullptr;
  QToolButton* btnNum[9] = {};
  QFrame* pnlNumBtns = nullptr;
  QLabel* lblFoot = nullptr;  // the chart's foot and sub-foot: the slice under the mouse, the cell's slice
  TMGChartSeries PieSeries;
  TExtendedPieTool FPieTool;
  std::string ChartTitle, SubTitle, FootText, SubFootText;

  TMarluxGridCol* FCol = nullptr;
  TMarluxGridCol* FDataCol = nullptr;
  std::map<QToolButton*, TMarluxGridCol*> FBtnsColsList;
  std::map<int, QToolButton*> FBtnsNumList;
  std::map<TMarluxGridCol*, QToolButton*> FColsBtnList;
  std::map<int, int> FSlicesRowsList;

 protected:
  void keyReleaseEvent(QKeyEvent* Event) override;

 private:
  void Render();
  void UpdateFoot();
  QPieSeries* pie_ = nullptr;
};

}  // namespace quenda
