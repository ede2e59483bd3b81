/*
 * Builds and fills two popup charts for the current cell. Both enter through ShowForCell, which
 * binds Cell, FCol and Grid before Fill reads them. The number chart turns column statistics into
 * panel heights and a legend kept in a small grid of its own. The text chart picks a value column,
 * gathers the visible rows into PieSeries, then redraws the Qt pie from it. The slice index ties
 * the parts together: the Qt slices, PieSeries, the hovered slice and FSlicesRowsList all count in
 * the same order. Key releases switch the value column and ask the host to close.
 */
#include "grid/frames/views/fast_charts.h"

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPieSeries>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_cell.h"
#include "grid/control/selection.h"
#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/views/view_controls.h"

namespace quenda {

namespace detail_fast_charts {

QFrame* ColoredFrame(QWidget* Parent, TColor C) {
  auto* f = new QFrame(Parent);
  f->setAutoFillBackground(true);
  QPalette p = f->palette();
  p.setColor(QPalette::Window, view_controls::ChartQColor(C));
  f->setPalette(p);
  return f;
}

// Reads a panel's colour back, so that a legend row shows the colour of the panel it explains. Red
// goes in the lowest byte: red 128, green 128 and blue 192 give 0xC08080.
TColor FrameColor(const QFrame* F) {
  const QColor c = F->palette().color(QPalette::Window);
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

constexpr TColor kSilver = 0xC0C0C0, kWhite = 0xFFFFFF, kRed = 0x0000FF;
const char* const kDataColKey = "FlowChartString_Datacol";

// Makes the window of a kind on first use, binds it to the cell, fills and shows it.
template <class Form>
Form* ShowForCell(Form*& ResultForm, TMarluxGridCell* ACell, QWidget* Parent) {
  // Without a cell the window stays as it was, and the result is null if none was made yet.
  if (!ACell) return ResultForm;
  if (!ResultForm) {
    ResultForm = new Form(&ACell->Grid(), Parent);
    ResultForm->setLayoutDirection(ACell->Grid().RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  }
  // A reused window still points at the cell of its last showing, so all three are set again
  // before Fill, which reads them.
  ResultForm->Cell = ACell;
  ResultForm->FCol = ACell->ColObj();
  ResultForm->Grid = &ACell->Grid();
  ResultForm->Fill();
  ResultForm->ShowAtCell();
  return ResultForm;
}

}  // namespace detail_fast_charts

using namespace detail_fast_charts;

// Splits a bar of H pixels by the sums. With H 150, total 100, top 40, bottom 60 and current 20,
// the top share is 60 and Top becomes 55; the current part is 95 / 60 * 20, rounded to 32. What is
// left goes to the lowest panel, the only one with a stretch factor.
TFastBarHeights FastBarHeights(int H, double TotalVal, double TopVal, double BottomVal, double CurrVal) {
  TFastBarHeights out;
  // empty sums draw nothing instead of dividing by zero
  const long top = TotalVal != 0 ? std::lround(H / TotalVal * TopVal) : 0;
  // Five pixels are taken off the top share; a share of 4 or less would turn negative, so it
  // becomes 0.
  out.Top = top <= 4 ? 0 : static_cast<int>(top) - 5;
  const long curr = BottomVal != 0 ? std::lround((H - out.Top) / BottomVal * CurrVal) : H - out.Top;
  // At least 4 pixels keep a tiny value visible. The inner max keeps the upper bound from falling
  // below 4, because std::clamp needs its bounds in order.
  out.Curr = static_cast<int>(std::clamp<long>(curr, 4, std::max(4, H - out.Top)));
  // A zero or negative value hides its panel, though Curr still holds a height.
  out.CurrVisible = CurrVal > 0;
  return out;
}

// ---- number chart ---------------------------------------------------------------------------------

TMG_FastFloatColChart::TMG_FastFloatColChart(TMarluxStringGrid* AGrid, QWidget* Parent)
    : TMGFlowForm(AGrid, nullptr, Parent), grd_legend_(std::make_unique<TMarluxStringGrid>(this)) {
  auto* layout = new QHBoxLayout(this);
  pnlTotalAll = ColoredFrame(this, kSilver);
  pnlTotalAll->setFixedWidth(40);
  auto* all = new QVBoxLayout(pnlTotalAll);
  all->setContentsMargins(3, 3, 3, 3);
  pnlTotal = ColoredFrame(pnlTotalAll, kWhite);
  pnlTotal->setFixedHeight(150);
  all->addWidget(pnlTotal);
  auto* bar = new QVBoxLayout(pnlTotal);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  pnlTotalTop = ColoredFrame(pnlTotal, 0xC08080);
  pnlCurrVal = ColoredFrame(pnlTotal, 0x0080FF);
  pnlTotalDown = ColoredFrame(pnlTotal, 0xFF8000);
  bar->addWidget(pnlTotalTop);
  bar->addWidget(pnlCurrVal);
  bar->addWidget(pnlTotalDown, 1);
  auto* side = new QVBoxLayout;
  auto* title = new QHBoxLayout;
  pnlColTitle = new QLabel(GridTerm(9984, "احصائيات"), this);
  STButton1 = new QToolButton(this);
  SetButtonFace(STButton1, "copy", GridTerm(5319, "نسخ إلى الحافظة"));
  connect(STButton1, &QToolButton::clicked, this, [this] { STButton1Click(); });
  title->addWidget(pnlColTitle, 1);
  title->addWidget(STButton1);
  side->addLayout(title);

  TMarluxStringGrid& g = *grd_legend_;
  g.ParentFrameClass.clear();
  g.DefaultRowHeight = 22;
  g.AllowMultiSelect = false;  // until the copy selects it whole
  g.AutoPopup = false;         // the legend offers no row actions
  g.SetFixedCols(0);
  g.SetColCount(0);
  Col_LegendColor = g.AddCol("ColColor", "", 20);
  Col_LegendColor->FixedWidth = true;
  Col_LegendName = g.AddCol("ColName", "", 50, dtString, true, false);
  Col_LegendValue = g.AddCol("ColVal", "", 40, dtFloat, true, false);
  Col_LegendName->TextAlign = gtaLeft;
  Col_LegendValue->TextAlign = gtaLeft;
  g.SetFixedRows(0);
  // The colour cell holds the TColor as decimal text, as AddLegendRow writes it; here the number
  // is read back and painted over the whole cell. Red, 0x0000FF, is stored as 255.
  g.OnAdvanceDrawCell = [this](TMarluxStringGrid& G, TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
    if (ACol == Col_LegendColor->ColIndex() && !G.GetCells(ACol, ARow).empty())
      Canvas.FillRect(Rect, static_cast<TColor>(std::stoul(G.GetCells(ACol, ARow))));
  };
  g.AutoFit();
  grdLegendView = new TMarluxGridWidget(g, this);
  side->addWidget(grdLegendView, 1);
  layout->addWidget(pnlTotalAll);
  layout->addLayout(side, 1);
  resize(260, 180);
}

TMG_FastFloatColChart::~TMG_FastFloatColChart() {
  delete grdLegendView;  // the widget lets go of the grid, which goes before the children
}

TMG_FastFloatColChart* TMG_FastFloatColChart::ShowFastChartForCol(TMG_FastFloatColChart*& ResultForm,
                                                                  TMarluxGridCell* ACell, QWidget* Parent) {
  return ShowForCell(ResultForm, ACell, Parent);
}

// Takes the sums for the current cell and redraws the bar and legend. With a filter on, the row
// count and the sums come from the shown rows alone, so the parts of the bar stay in proportion to
// each other.
void TMG_FastFloatColChart::Fill() {
  if (!Cell || !FCol || !Grid) return;
  TMarluxStringGrid& g = *Grid;
  pnlColTitle->setText(QString::fromStdString(FCol->Title()));
  CurrRowNum = Cell->Row();
  const bool filtered = g.IsFilterd();
  if (filtered) {
    TMarluxGridRow* last = g.GetRowObject(g.LastVisableRow());
    RowCount = last ? last->VisibleNum : 0;  // rows are numbered among the shown ones
  } else {
    RowCount = g.RowCount() - g.FixedRows();
  }
  Stats = FCol->GetStatistics();
  TopVal = filtered ? Stats.TotalTopValuesFilterd : Stats.TotalTopValues;
  BottomVal = filtered ? Stats.TotalBottomValuesFilterd : Stats.TotalBottomValues;
  TotalVal = filtered ? Stats.TotalFilterd : Stats.TotalAll;
  CurrVal = g.GetFloatCell(Cell->Col(), Cell->Row());

  // Before the first layout the panel may have no height yet; its minimum, fixed at 150 by the
  // constructor, is used then.
  Bar = FastBarHeights(pnlTotal->height() > 0 ? pnlTotal->height() : pnlTotal->minimumHeight(), TotalVal, TopVal,
                       BottomVal, CurrVal);
  pnlTotalTop->setFixedHeight(Bar.Top);
  pnlCurrVal->setFixedHeight(Bar.Curr);
  pnlCurrVal->setVisible(Bar.CurrVisible);
  pnlTotal->update();

  TMarluxStringGrid& legend = *grd_legend_;
  legend.ClearData(1, false);
  legend.SetRowCount(0);
  AddLegendRow(TMGGlobalProcs::TranslateLang(9985, "المجموع الكلي"), Stats.TotalAll, FrameColor(pnlTotalAll));
  AddLegendRow(TMGGlobalProcs::TranslateLang(9986, "القيمة الحالية"), CurrVal, FrameColor(pnlCurrVal));
  // With a single group its total would add nothing to the grand total, so the row appears from
  // two groups on.
  if (Stats.GroupCount > 1)
    AddLegendRow(TMGGlobalProcs::TranslateLang(9987, "المجموعة الحالية"), Stats.GroupTotal, kRed);
  AddLegendRow(TMGGlobalProcs::TranslateLang(9988, "مجموع ما سبق"), TopVal, FrameColor(pnlTotalTop));
  AddLegendRow(TMGGlobalProcs::TranslateLang(9989, "مجموع التالي"), BottomVal, FrameColor(pnlTotalDown));
  grdLegendView->viewport()->update();
}

// A value of exactly zero gets no row, so the legend can be shorter than the list of calls in
// Fill; negative values do get one.
void TMG_FastFloatColChart::AddLegendRow(const std::string& Name, double Value, TColor Color) {
  if (Value == 0) return;
  TMarluxStringGrid& g = *grd_legend_;
  const int row = g.AddRow();
  g.SetCells(Col_LegendName->ColIndex(), row, Name);
  g.SetFloatCell(Col_LegendValue->ColIndex(), row, Value);
  g.SetCells(Col_LegendColor->ColIndex(), row, std::to_string(Color));
}

void TMG_FastFloatColChart::STButton1Click() {
  // The legend is made without multiple selection, so it is turned on before the whole grid is
  // selected, and it stays on afterwards.
  grd_legend_->AllowMultiSelect = true;
  grd_legend_->SelectionList().SelectAllGrid();
  grd_legend_->SelectionList().CopyToClipboard(false, false);
  if (OnCloseEvent) OnCloseEvent(*this);
}

// Asks the host to close on a release that reports no modifier. While a modifier is still held,
// releasing another key leaves the window open.
void TMG_FastFloatColChart::keyReleaseEvent(QKeyEvent* Event) {
  if (Event->modifiers() == Qt::NoModifier && OnCloseEvent) OnCloseEvent(*this);
  TMGFlowForm::keyReleaseEvent(Event);
}

// ---- text chart -------------------------------------------------------------------------------------

TMG_FastStringColChart::TMG_FastStringColChart(TMarluxStringGrid* AGrid, QWidget* Parent)
    : TMGFlowForm(AGrid, nullptr, Parent) {
  auto* layout = new QVBoxLayout(this);
  pnlColTitle = new QLabel(this);
  layout->addWidget(pnlColTitle);
  Chart = new QChart;
  Chart->legend()->hide();
  pie_ = new QPieSeries;
  Chart->addSeries(pie_);
  ChartView = new QChartView(Chart, this);
  layout->addWidget(ChartView, 1);
  lblFoot = new QLabel(this);
  lblFoot->setAlignment(Qt::AlignCenter);
  layout->addWidget(lblFoot);
  pnlNumBtns = new QFrame(this);
  auto* buttons = new QHBoxLayout(pnlNumBtns);
  buttons->setDirection(QBoxLayout::RightToLeft);
  // Button i stands for digit i + 1, and FBtnsNumList is keyed by that digit: btnNum[0] is found
  // under 1. The buttons start hidden, and Fill shows as many as there are number columns. Being
  // auto-exclusive under one parent, checking one unchecks the others.
  for (int i = 0; i < 9; ++i) {
    auto* b = new QToolButton(pnlNumBtns);
    b->setText(QString::number(i + 1));
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setProperty("Tag", i + 1);
    b->hide();
    buttons->addWidget(b);
    btnNum[i] = b;
    FBtnsNumList[i + 1] = b;
    connect(b, &QToolButton::clicked, this, [this, b] { btnNum1Click(b); });
  }
  layout->addWidget(pnlNumBtns);
  FPieTool.AForm = this;
  // The position of the Qt slice serves as the index into PieSeries, which works because Render
  // appends the slices in that order. Leaving a slice reports -1.
  connect(pie_, &QPieSeries::hovered, this, [this](QPieSlice* Slice, bool State) {
    SliceHovered(State ? static_cast<int>(pie_->slices().indexOf(Slice)) : -1);
  });
  connect(pie_, &QPieSeries::released, this, [this](QPieSlice*) { SliceReleased(); });
  resize(320, 280);
}

TMG_FastStringColChart* TMG_FastStringColChart::ShowFastChartForCol(TMG_FastStringColChart*& ResultForm,
                                                                    TMarluxGridCell* ACell, QWidget* Parent) {
  return ShowForCell(ResultForm, ACell, Parent);
}

// Deals the buttons out again from the first, in grid column order, to visible number columns.
// Both maps are rebuilt together, so a hidden button has no entry and a click on it finds no
// column.
void TMG_FastStringColChart::Fill() {
  if (!Grid || !FCol) return;
  FBtnsColsList.clear();
  FColsBtnList.clear();
  for (QToolButton* b : btnNum) b->hide();
  int next = 0;
  for (int c = 0; c < Grid->ColCount() && next < 9; ++c) {
    TMarluxGridCol* col = Grid->GetColObject(c);
    if (!col || !col->IsDataCol() || col->DataType() != dtFloat || !col->Visible()) continue;
    QToolButton* b = btnNum[next++];
    FBtnsColsList[b] = col;
    FColsBtnList[col] = b;
    b->setToolTip(QString::fromStdString(col->Title()));
    b->show();
  }
  // SelectDataCol ignores the column already chosen. Clearing it first makes the pie fill again
  // when the window is reused for another cell with the same value column.
  FDataCol = nullptr;
  // The last choice is kept by name on the text column, so each text column remembers its own. It
  // counts only if that column still holds numbers and got a button; otherwise the first button is
  // taken.
  TMarluxGridCol* last = Grid->ColByName(FCol->GetAddionalVal(kDataColKey));
  if (last && last->DataType() == dtFloat && FColsBtnList.count(last)) {
    // setChecked does not emit clicked, so the column has to be selected by a call of its own.
    FColsBtnList[last]->setChecked(true);
    SelectDataCol(last);
  } else if (!FBtnsColsList.empty()) {
    btnNum[0]->setChecked(true);
    SelectDataCol(FBtnsColsList[btnNum[0]]);
  }
  // No number column was found: FillPie then empties the series and hides the chart.
  if (!FDataCol) FillPie();
}

void TMG_FastStringColChart::btnNum1Click(QToolButton* Button) {
  auto it = FBtnsColsList.find(Button);
  if (it != FBtnsColsList.end()) SelectDataCol(it->second);
}

// Stores the choice under kDataColKey before filling, including when Fill chose the first column
// by default.
void TMG_FastStringColChart::SelectDataCol(TMarluxGridCol* Col) {
  if (!Col || Col == FDataCol || Col->DataType() != dtFloat) return;
  FDataCol = Col;
  if (FCol) FCol->SetAddionalVal(kDataColKey, Col->Name());
  FillPie();
}

// Sums the value column per text over the visible rows. Rows (A, 3), (B, 5), (A, 2) give slices A
// with 5 and B with 5, and FSlicesRowsList maps slice 0 to the first row and slice 1 to the
// second. Rows with an empty text are left out.
void TMG_FastStringColChart::FillPie() {
  pnlColTitle->setText(FCol ? QString::fromStdString(FCol->Title()) : QString());
  PieSeries.Clear();
  FSlicesRowsList.clear();
  SubFootText.clear();
  FootText.clear();
  if (!FDataCol || !FCol || !Grid) {
    ChartTitle.clear();
    ChartView->hide();
    Render();
    return;
  }
  ChartTitle = FDataCol->Title();
  TMarluxStringGrid& g = *Grid;
  const int tc = FCol->ColIndex(), vc = FDataCol->ColIndex();
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) {
    if (!g.IsRowVisible(r)) continue;
    const std::string& text = g.GetCells(tc, r);
    if (text.empty()) continue;
    // Asked before AddToLabel, since the label exists afterwards in either case. Only the first
    // row of a text is recorded as the row its slice leads to.
    const bool fresh = PieSeries.IndexOfLabel(text) < 0;
    PieSeries.AddToLabel(text, g.GetFloatCell(vc, r));
    if (fresh) FSlicesRowsList[PieSeries.Count() - 1] = r;
  }
  const std::string current = Cell ? g.GetCells(Cell->Col(), Cell->Row()) : std::string();
  const int slice = PieSeries.IndexOfLabel(current);
  if (slice >= 0) {
    PieSeries.ExplodedIndex = slice;
    PieSeries.ExplodeDistance = 20;
    SubFootText = PieSeries.Labels[static_cast<size_t>(slice)];
  }
  FootText = " ";
  SubTitle = TMGGlobalProcs::FloatToStr(ftNormal, PieSeries.Total());
  ChartView->show();
  Render();
}

// Rebuilds the Qt slices from PieSeries, one for one and in the same order; hovering and releasing
// rely on equal indexes. The explode distance is a percentage here and a fraction in Qt: 20
// becomes 0.2.
void TMG_FastStringColChart::Render() {
  pie_->clear();
  UpdateFoot();
  Chart->setTitle(QString::fromStdString(ChartTitle + (SubTitle.empty() ? "" : "\n" + SubTitle)));
  for (int i = 0; i < PieSeries.Count(); ++i) {
    QPieSlice* s = pie_->append(QString::fromStdString(PieSeries.Labels[static_cast<size_t>(i)]),
                                PieSeries.YValues[static_cast<size_t>(i)]);
    s->setColor(view_controls::ChartQColor(ChartPaletteColor(i)));
    s->setExploded(i == PieSeries.ExplodedIndex);
    if (i == PieSeries.ExplodedIndex) s->setExplodeDistanceFactor(PieSeries.ExplodeDistance / 100.0);
  }
}

void TMG_FastStringColChart::UpdateFoot() {
  // Each text in the colour of its slice: the foot the slice under the mouse, the sub-foot the
  // cell's own.
  const auto coloured = [](const std::string& text, int slice) {
    const QColor color = view_controls::ChartQColor(ChartPaletteColor(std::max(0, slice)));
    // The label takes markup, so cell text is escaped; a text such as a<b would otherwise be read
    // as a tag.
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(color.name(), QString::fromStdString(text).toHtmlEscaped());
  };
  const int hovered = FPieTool.HoveredSlice;
  QString text = hovered >= 0 && hovered < PieSeries.Count() ? coloured(FootText, hovered)
                                                             : QString::fromStdString(FootText).toHtmlEscaped();
  if (!SubFootText.empty()) text += "<br>" + coloured(SubFootText, PieSeries.ExplodedIndex);
  lblFoot->setText(text);
}

// Sets both the text and the hovered index before UpdateFoot, which takes the colour from the
// index. An unchanged index returns early and leaves the label alone.
void TMG_FastStringColChart::SliceHovered(int Index) {
  if (Index == FPieTool.HoveredSlice) return;
  FootText = " ";
  if (Index >= 0 && Index < PieSeries.Count()) FootText = PieSeries.Labels[static_cast<size_t>(Index)];
  FPieTool.HoveredSlice = Index;
  UpdateFoot();
}

// Moves the grid to the first row that has the slice's text, keeping the current column. With no
// slice hovered the index is -1, which is no key in the map, so nothing happens.
void TMG_FastStringColChart::SliceReleased() {
  auto it = FSlicesRowsList.find(FPieTool.HoveredSlice);
  if (it == FSlicesRowsList.end() || !Grid) return;
  Grid->FocusCell(Grid->Col(), it->second);
  Grid->Invalidate();
}

void TMG_FastStringColChart::DigitReleased(int Digit) {
  auto it = FBtnsNumList.find(Digit);
  // isHidden asks about the button's own state; isVisible would also be false while the window
  // itself is not shown.
  if (it == FBtnsNumList.end() || it->second->isHidden()) return;
  it->second->setChecked(true);
  btnNum1Click(it->second);
}

// The key codes of the digits are consecutive, so Key_7 - Key_0 gives 7. A digit released while a
// modifier is held switches the column and leaves the window open. The keypad flag is masked out,
// so a keypad digit counts as pressed without a modifier.
void TMG_FastStringColChart::keyReleaseEvent(QKeyEvent* Event) {
  const int key = Event->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_9) DigitReleased(key - Qt::Key_0);
  if ((Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && OnCloseEvent) OnCloseEvent(*this);
  TMGFlowForm::keyReleaseEvent(Event);
}

}  // namespace quenda
