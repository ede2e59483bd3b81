// TMG_ChartParentForm: the charts page of the grid host frame. Four chart frames of one data grid
// arranged in eight split layouts; the layout and the splitter positions live in the saved layout
// under "ParentChart". It also draws any of its charts into a rectangle of a painter, which the
// host frame uses for printed output.
#pragma once

#include <QWidget>
#include <memory>

class QMenu;
class QPainter;
class QSplitter;
class QToolButton;

namespace quenda {

class TMarluxGridSaveElement;
class TMarluxStringGrid;
class TMG_ChartFrame;

class TMG_ChartParentForm : public QWidget {
 public:
  enum TChartFormType {
    cft1Client, cft2UpperLower, cft2LeftRight, cft1Upper2LeftRight, cft1Lower2LeftRight, cft1Left2UpperLower,
    cft1Right2UpperLower, cft4Corrners
  };
  class TChartParentSaveElement;

  explicit TMG_ChartParentForm(QWidget* AOwner = nullptr);
  ~TMG_ChartParentForm() override;

  // Creates the four chart frames and shows chart 1 alone (once, after DataGrid is set).
  void SetDefualts();
  // Loads the saved layout on first use and prepares the four charts.
  void Prepare();
  void SetChartFormType(TChartFormType Value);
  TChartFormType ChartFormType() const { return FChartFormType; }
  // Draws chart ChartNo (1 to 4) into R; a FontHeight other than 0 is used for its texts meanwhile.
  void DrawChart(int ChartNo, QPainter& Canvas, int FontHeight, const QRect& R);
  TMG_ChartFrame* ChartFrame(int No) const;
  TMarluxGridSaveElement* SaveElement() const;
  // The share of pane 1 in a splitter, in percent.
  static int SplitterPercent(const QSplitter* S);
  static void SetSplitterPercent(QSplitter* S, int Percent);
  // The splitter pane (1 or 2) a frame stands in, 0 when it is out of view.
  QWidget* PaneOf(const TMG_ChartFrame* Frame) const;

  TMarluxStringGrid* DataGrid = nullptr;
  QToolButton* btnChartType = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QSplitter *SpliterParent = nullptr, *SpliterUpperLeft = nullptr, *SpliterLowerRight = nullptr;
  // Pane 1 and pane 2 of each splitter.
  QWidget *ParentPane1 = nullptr, *ParentPane2 = nullptr, *UpperLeftPane1 = nullptr, *UpperLeftPane2 = nullptr,
          *LowerRightPane1 = nullptr, *LowerRightPane2 = nullptr;
  TMG_ChartFrame *FChartFrame1 = nullptr, *FChartFrame2 = nullptr, *FChartFrame3 = nullptr, *FChartFrame4 = nullptr;
  TChartFormType FChartFormType = cft1Client;
  int ChartTypeImage = 0;  // the image btnChartType shows

 private:
  QWidget* parked_ = nullptr;  // holds the frames out of view
  std::unique_ptr<TChartParentSaveElement> save_element_;
};

}  // namespace quenda
