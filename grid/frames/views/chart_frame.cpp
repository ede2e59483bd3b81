/*
 * Draws columns of a linked data grid as a pie, donut, area, line or column chart, beside a panel
 * of choices and a legend grid. SetDataGrid links the grid; Prepare then fills the choice lists,
 * builds three series per number column and loads the saved choices. RefreshChart reads the
 * choices, refills the series from the grid and ends in Render, which rebuilds the Qt chart from
 * those series. Zooming, scrolling, sorting and picking a slice change the shared series or axis
 * range and call Render directly, without reading the grid again. Until the save element exists,
 * RefreshChart does nothing.
 */
#include "grid/frames/views/chart_frame.h"

#include <boost/json.hpp>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPieSeries>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/views/view_controls.h"
#include "grid/save/save_engine.h"

namespace quenda {

namespace json = boost::json;
using namespace view_controls;

namespace detail_chart_frame {

// Dates as the date axis takes them (milliseconds since 1970).
qreal DateMsecs(double Days) { return (Days - 25569.0) * 86400000.0; }

// A height of 0 or below keeps the font's own size, since Qt accepts only pixel sizes above zero.
void SetFontHeight(QFont& F, int Height) {
  if (Height > 0) F.setPixelSize(Height);
}

// The colour of a value's line series as the list shows it: an 18-pixel square with a grey outline.
QIcon ColourSquare(TColor Color) {
  QPixmap square(18, 18);
  square.fill(ChartQColor(Color));
  QPainter p(&square);
  p.setPen(QPen(QColor(0x5F, 0x5F, 0x5F), 1));
  // A one-pixel pen draws the right and bottom edges one past the given size, so 17 reaches the
  // last pixel of the 18.
  p.drawRect(0, 0, 17, 17);
  return QIcon(square);
}

// The position of a name must equal its TChartType value: the save element indexes the array by
// type and turns a matching position back into a type. The names are also the stored values, so a
// changed spelling would no longer match what was saved before.
const char* const kChartTypeNames[] = {"ctPie", "ctDount", "ctArea", "ctLines", "ctColumns"};

// Stacks the children from top to bottom in list order and takes them over as parent, so a label
// and its box are shown or hidden by one call on the panel.
QWidget* ChoicePanel(QWidget* Parent, std::initializer_list<QWidget*> Children) {
  auto* p = new QWidget(Parent);
  auto* l = new QVBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  for (QWidget* c : Children) {
    c->setParent(p);
    l->addWidget(c);
  }
  return p;
}

// The mouse over the value list: every move and press names the item under it (a tick changes
// what an item offers without the mouse entering another item); leaving the list, also from the
// sort buttons over it, leaves no item.
class TChartValueListFilter : public QObject {
 public:
  explicit TChartValueListFilter(TMG_ChartFrame* Frame) : QObject(Frame), frame_(Frame) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    QListWidget* values = frame_->cboMultiValues;
    QWidget* list = values->viewport();
    switch (Event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
        // The filter also sits on the sort buttons, whose events carry positions in their own
        // coordinates; only those of the list's viewport can be turned into an item.
        if (Watched == list)
          frame_->MouseOverValueItem(values->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint()).row());
        break;
      case QEvent::Leave: {
        // Moving from the list onto the sort buttons is a Leave for the viewport, yet must not
        // count as leaving, or the buttons would hide just as the mouse reaches them. Leaving the
        // buttons counts only if the cursor is then outside the list.
        const bool gone = Watched == list ? !frame_->pnlSortIcons->underMouse()
                                          : !list->rect().contains(list->mapFromGlobal(QCursor::pos()));
        if (gone) frame_->MouseOverValueItem(-1);
        break;
      }
      default: break;
    }
    // Events are passed on, not consumed, so the list still handles ticking and selecting.
    return QObject::eventFilter(Watched, Event);
  }

 private:
  TMG_ChartFrame* frame_;
};

}  // namespace detail_chart_frame

using namespace detail_chart_frame;

// Stores the frame's choices by name. Saving reads the frame's fields, while loading goes through
// its controls, so the lists must hold their items before Load runs.
class TMG_ChartFrame::TChartSaveElement : public TMarluxGridSaveElement {
 public:
  TChartSaveElement(TMarluxStringGrid* Grid, const std::string& Key, TMG_ChartFrame* Frame)
      : TMarluxGridSaveElement(Grid, Key), frame_(Frame) {
    TMG_ChartFrame* f = frame_;
    DeclareValue("ChartType", [f] { return json::value(kChartTypeNames[f->FChartType]); },
                 [f](const json::value& v) {
                   // A value that is not a string, or a name that is not in the table, leaves the
                   // present chart type as it is.
                   if (!v.is_string()) return;
                   for (int i = 0; i < 5; ++i)
                     if (v.as_string() == kChartTypeNames[i]) f->SetChartType(static_cast<TChartType>(i));
                 });
    for (auto [name, field, box] : {std::tuple{"XAxies", &TMG_ChartFrame::FXAxiesColName, f->cboXAxies},
                                    std::tuple{"YAxies", &TMG_ChartFrame::FYAxiesColName, f->cboYAxies},
                                    std::tuple{"SingleValue", &TMG_ChartFrame::FSingleValueColName, f->cboSingleValues}}) {
      // The lambdas outlive the loop, so they capture these copies by value; C++17 does not let a
      // lambda capture a structured binding.
      QComboBox* b = box;
      std::string TMG_ChartFrame::*m = field;
      DeclareValue(name, [f, m] { return json::value(f->*m); },
                   [b](const json::value& v) {
                     if (v.is_string()) SelectByName(b, std::string(v.as_string()));
                   });
    }
    DeclareValue("MultiValue", [f] { return json::value(f->FMultiValueColName); },
                 [f](const json::value& v) {
                   if (v.is_string()) CheckByNames(f->cboMultiValues, std::string(v.as_string()));
                 });
  }
  // RefreshChart returns at once while loading, so the restored choices draw nothing one by one;
  // this call draws them together. The base goes first because Loading() must be over by then.
  void EndLoad() override {
    TMarluxGridSaveElement::EndLoad();
    frame_->RefreshChart();
  }

 private:
  TMG_ChartFrame* frame_;
};

// Builds the controls, then connects them, and calls SetChartType last because it touches most of
// the panels. That call draws nothing yet, as there is no save element.
TMG_ChartFrame::TMG_ChartFrame(QWidget* AOwner) : QFrame(AOwner), grd_pie_(std::make_unique<TMarluxStringGrid>(this)) {
  PieSeries.Title = "Pie";
  DountSeries.Title = "Dount";
  Chart = new QChart;
  Chart->legend()->hide();
  // The view takes ownership of the chart, so the frame does not delete it.
  ChartView = new QChartView(Chart, this);
  ChartView->setRenderHint(QPainter::Antialiasing);

  auto kind_button = [this](TChartType Kind) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    // A click toggles the button by itself, so clicking the active type would uncheck it;
    // SetChartType sets the check marks of all five again.
    connect(b, &QToolButton::clicked, this, [this, Kind] { SetChartType(Kind); });
    return b;
  };
  btnPie = kind_button(ctPie);
  btnDount = kind_button(ctDount);
  btnArea = kind_button(ctArea);
  btnLines = kind_button(ctLines);
  btnColumns = kind_button(ctColumns);

  lblXAxies = new QLabel(this);
  cboXAxies = new QComboBox(this);
  lblYAxies = new QLabel(this);
  cboYAxies = new QComboBox(this);
  lblValues1 = new QLabel(this);
  cboSingleValues = new QComboBox(this);
  lblValues2 = new QLabel(this);
  cboMultiValues = new QListWidget(this);
  // Without tracking, mouse moves would arrive only while a button is held, and hovering could not
  // bring up the sort buttons.
  cboMultiValues->setMouseTracking(true);
  cboMultiValues->setIconSize(QSize(18, 18));
  btnSortAsc = new QToolButton(this);
  btnSortDsc = new QToolButton(this);
  // The tag is the order (1 ascending, 2 descending): each button sorts as its hint and icon say.
  btnSortAsc->setProperty("Tag", 1);
  btnSortDsc->setProperty("Tag", 2);
  // The panel is a child of the list itself, so it floats over the items; MouseOverValueItem
  // places it on the row under the mouse.
  pnlSortIcons = new QWidget(cboMultiValues);
  auto* sort_layout = new QHBoxLayout(pnlSortIcons);
  sort_layout->setContentsMargins(0, 0, 0, 0);
  for (QToolButton* b : {btnSortAsc, btnSortDsc}) {
    b->setParent(pnlSortIcons);
    sort_layout->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b] { SortBars(b->property("Tag").toInt()); });
  }
  pnlSortIcons->hide();
  cboXAxiesOptions = new QComboBox(this);
  chkGroupSlice = new QCheckBox(this);
  ZoomBar = new QSlider(Qt::Horizontal, this);
  ScrollBar = new QSlider(Qt::Horizontal, this);
  for (QSlider* s : {ZoomBar, ScrollBar}) {
    // ZoomBar keeps 1 to 99, which ZoomBarChange reads as percent, while UpdateScrollBar later
    // gives ScrollBar the range of the data. Nothing is connected yet, so setting the values has
    // no effect on the axis.
    s->setRange(1, 99);
    s->setValue(1);
  }
  grd_pie_->ParentFrameClass.clear();
  // The widget works on the grid by reference while the frame owns the grid, so the widget has to
  // be deleted first; the destructor sees to that.
  grdPieView = new TMarluxGridWidget(*grd_pie_, this);

  pnlXValues = ChoicePanel(this, {lblXAxies, cboXAxies});
  pnlYValues = ChoicePanel(this, {lblYAxies, cboYAxies});
  pnlSingleValues = ChoicePanel(this, {lblValues1, cboSingleValues});
  pnlMultiValues = ChoicePanel(this, {lblValues2, cboMultiValues});
  pnlXAxiesOptions = ChoicePanel(this, {cboXAxiesOptions});
  pnlPie = ChoicePanel(this, {chkGroupSlice, grdPieView});
  PnlTools = ChoicePanel(this, {ZoomBar, ScrollBar});
  auto* kinds = new QHBoxLayout;
  for (QToolButton* b : {btnPie, btnDount, btnArea, btnLines, btnColumns}) kinds->addWidget(b);
  auto* side = new QVBoxLayout;
  side->addLayout(kinds);
  for (QWidget* w : {pnlXValues, pnlYValues, pnlSingleValues, pnlMultiValues, pnlXAxiesOptions, pnlPie, PnlTools})
    side->addWidget(w);
  side->addStretch();
  auto* main = new QHBoxLayout(this);
  main->addLayout(side);
  main->addWidget(ChartView, 1);

  // the legend grid: colour, label and share
  TMarluxStringGrid& pie = *grd_pie_;
  if (TMarluxGridSaveOptions* so = pie.SaveOptions()) so->AutoSave = so->AutoLoad = false;
  pie.AutoPopup = false;  // the legend offers no row actions
  pie.FoucsedRowColor = 0xE1E1E1;
  pie.SetFixedCols(0);
  pie.SetColCount(3);
  pie.SetRowCount(10);
  // With no fixed rows, a row number is also the index of a part in the pie series. The colour
  // cells and SelectSlice rely on this.
  pie.SetFixedRows(0);
  const int widths[] = {15, 120, 50};
  for (int c = 0; c < 3; ++c) pie.SetColWidths(c, widths[c]);
  pie.OnAdvanceDrawCell = [this](TMarluxStringGrid&, TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
    if (ACol != 0 || !pnlPie->isVisible()) return;
    // only parts that are slices have a colour
    if (ARow >= 0 && ARow < ShownPie().Count() && ShownPie().YValues[static_cast<size_t>(ARow)] > 0)
      Canvas.FillRect(Rect, ChartPaletteColor(ARow));
  };
  pie.OnAfterSelectRow = [this](TMarluxStringGrid&, int ARow, TMarluxGridRow*) { SelectSlice(ARow); };

  // For columns the axis range counts category positions, which mean something else after a new
  // choice, so the zoom is reset. Date charts keep their range as long as it still meets the data.
  // Ticking a value column goes straight to RefreshChart and does not ask for the reset.
  auto redraw = [this] {
    if (FChartType == ctColumns) FNeedToSetAutomatic = true;
    RefreshChart();
  };
  for (QComboBox* b : {cboSingleValues, cboYAxies, cboXAxies, cboXAxiesOptions})
    connect(b, &QComboBox::currentIndexChanged, this, redraw);
  connect(cboMultiValues, &QListWidget::itemChanged, this, [this] { RefreshChart(); });
  value_list_filter_ = new TChartValueListFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{cboMultiValues->viewport(), pnlSortIcons, btnSortAsc, btnSortDsc})
    w->installEventFilter(value_list_filter_);
  connect(chkGroupSlice, &QCheckBox::toggled, this, [this] { chkGroupSliceClick(); });
  connect(ZoomBar, &QSlider::valueChanged, this, [this](int v) { ZoomBarChange(v); });
  connect(ScrollBar, &QSlider::valueChanged, this, [this](int v) { ScrollBarChanging(v); });
  SetFMCaptions();
  SetChartType(ctPie);
}

TMG_ChartFrame::~TMG_ChartFrame() {
  delete value_list_filter_;  // no mouse event reaches the frame while its children go
  delete grdPieView;  // the widget lets go of the grid, which goes before the children
  // From here on RefreshChart returns at its first line, so a late change notice cannot make it
  // read controls that are going away.
  save_element_.reset();
  data_link_.Set(nullptr, nullptr);
}

TMarluxGridSaveElement* TMG_ChartFrame::SaveElement() const { return save_element_.get(); }

// Null is ignored and keeps the present link. Linking alone fills no lists: Prepare must follow,
// and changes in the grid then reach RefreshChart through the callback.
void TMG_ChartFrame::SetDataGrid(TMarluxStringGrid* Value) {
  if (!Value) return;
  grd_pie_->RightToLeft = Value->RightToLeft;  // the legend reads as the data grid does
  // its shares and values stand at the right, where figures line up (named as read)
  grd_pie_->GetColObject(2)->TextAlign = Value->RightToLeft ? gtaLeft : gtaRight;
  data_link_.Set(Value, [this](TMarluxStringGrid& Sender) {
    if (&Sender == DataGrid()) RefreshChart();
  });
}

// The captions over the X and Y boxes are missing here because they depend on the chart type;
// SetChartType sets them.
void TMG_ChartFrame::SetFMCaptions() {
  for (QLabel* l : {lblValues1, lblValues2}) l->setText(GridTerm(4383, "القيم"));
  chkGroupSlice->setText(GridTerm(8709, "تجميع القيم الصغيرة"));
  SetButtonFace(btnSortAsc, "sort-ascending", GridTerm(9831, "ترتيب الاعمدة تصاعديا"));
  SetButtonFace(btnSortDsc, "sort-descending", GridTerm(9832, "ترتيب الاعمدة تنازلياً"));
  const std::tuple<QToolButton*, const char*, int> kinds[] = {{btnPie, "chart-pie", 9822},
                                                              {btnDount, "chart-doughnut", 9823},
                                                              {btnArea, "chart-area", 9824},
                                                              {btnLines, "chart-lines", 9825},
                                                              {btnColumns, "chart-columns", 9826}};
  for (const auto& [button, icon, term] : kinds)
    SetButtonFace(button, icon, QString::fromStdString(TMGGlobalProcs::TranslateLang(term, "")));
}

// Switches the type and the panels that go with it, then redraws. The choices in hidden boxes are
// kept, so going back to a type finds them again.
void TMG_ChartFrame::SetChartType(TChartType Value) {
  FChartType = Value;
  const std::pair<QToolButton*, TChartType> buttons[] = {
      {btnPie, ctPie}, {btnDount, ctDount}, {btnArea, ctArea}, {btnLines, ctLines}, {btnColumns, ctColumns}};
  for (auto [b, k] : buttons) b->setChecked(k == Value);
  const bool pie = Value == ctPie || Value == ctDount, dates = Value == ctArea || Value == ctLines;
  // Pie and donut take a label column and one value; area and lines take a date column and ticked
  // values; columns take a label column and ticked values. The legend panel is left to
  // RefreshChart, which shows it only once there is a pie to list.
  pnlXValues->setVisible(!dates);
  pnlSingleValues->setVisible(pie);
  pnlYValues->setVisible(dates);
  pnlMultiValues->setVisible(!pie);
  PnlTools->setVisible(!pie);
  if (pie)
    lblXAxies->setText(GridTerm(4023, "التسميات"));
  else if (dates)
    lblYAxies->setText(GridTerm(8708, "التاريخ"));
  else
    lblXAxies->setText(GridTerm(4914, "اسماء الاعمدة"));
  RefreshChart();
}

// The tag tells the three series of one column apart: 1 is the line, 2 the area, 3 the bars. Null
// means that Prepare made none for this column, as with text columns.
TMGChartSeries* TMG_ChartFrame::SeriesOf(TMarluxGridCol* Col, int Tag) const {
  for (const auto& s : ColSeries)
    if (s->ColObj == Col && s->Tag == Tag) return s.get();
  return nullptr;
}

// Refills the choice lists and series from the grid's visible data columns. Signals are blocked
// throughout, or each added or ticked item would start a refresh on half-filled lists. Saved
// choices are loaded just once, on the first call that has a grid.
void TMG_ChartFrame::Prepare(int ChartIndex) {
  FChartParentIndex = ChartIndex;
  TMarluxStringGrid* data = DataGrid();
  for (QWidget* w : std::initializer_list<QWidget*>{cboXAxies, cboYAxies, cboSingleValues, cboMultiValues})
    w->blockSignals(true);
  cboXAxies->clear();
  cboYAxies->clear();
  cboSingleValues->clear();
  cboMultiValues->clear();
  // This list holds plain pointers to series that ColSeries owns, so both are emptied together.
  // The hovered column is dropped too, as it may no longer belong to the grid.
  FLinesSeriesList.clear();
  ColSeries.clear();
  FMouseOverCheckCol = nullptr;
  if (data)
    for (int c = 0; c < data->ColCount(); ++c) {
      TMarluxGridCol* col = data->GetColObject(c);
      if (!col || !col->IsDataCol() || !col->Visible()) continue;
      const TColDataType t = col->DataType();
      // Text and date columns can label the X side, date columns also go to the date box, and only
      // integer and float columns go on to be values.
      if (t == dtDefualt || t == dtString || t == dtDate) AddNamedItem(cboXAxies, col->Title(), col->Name());
      if (t == dtDate) AddNamedItem(cboYAxies, col->Title(), col->Name());
      if (t != dtInteger && t != dtFloat) continue;
      AddNamedItem(cboSingleValues, col->Title(), col->Name());
      AddCheckItem(cboMultiValues, col->Title(), col->Name());
      // The colour follows the place in the value list: the third number column gets palette entry
      // 2. Its icon and its three series share it, so the list doubles as the key to the chart.
      const TColor color = ChartPaletteColor(cboMultiValues->count() - 1);
      cboMultiValues->item(cboMultiValues->count() - 1)->setIcon(ColourSquare(color));
      // The order fixes the tags: index 0 becomes tag 1 (line), 1 becomes 2 (area), 2 becomes 3
      // (bars). RefreshChart and Render pick series by these numbers.
      std::unique_ptr<TMGChartSeries> made[] = {std::make_unique<TMGLineSeries>(), std::make_unique<TMGAreaSeries>(),
                                                std::make_unique<TMGBarSeries>()};
      for (int tag = 1; tag <= 3; ++tag) {
        TMGChartSeries& s = *made[tag - 1];
        s.ColObj = col;
        s.Tag = tag;
        s.Color = color;
        s.Title = col->Title();
        // Taken before the move below; moving a unique_ptr does not move the object, so the
        // pointer stays valid.
        if (tag == 1) FLinesSeriesList.push_back(static_cast<TMGLineSeries*>(&s));
        ColSeries.push_back(std::move(made[tag - 1]));
      }
    }
  // A combo box selects its first item by itself when it is filled; -1 leaves the choice to the
  // user or the saved values.
  for (QComboBox* b : {cboXAxies, cboYAxies, cboSingleValues}) b->setCurrentIndex(-1);
  for (QWidget* w : std::initializer_list<QWidget*>{cboXAxies, cboYAxies, cboSingleValues, cboMultiValues})
    w->blockSignals(false);
  if (!save_element_ && data) {
    // The element is stored before Load is called, because the RefreshChart at the end of loading
    // needs save_element_ to be set. The index is part of the key, so chart 2 saves under
    // "Chart_2".
    save_element_ = std::make_unique<TChartSaveElement>(data, "Chart_" + std::to_string(ChartIndex), this);
    save_element_->Load();
  }
}

TMarluxGridCol* TMG_ChartFrame::ChosenCol(const QComboBox* Box) const {
  const std::string name = CurrentName(Box);
  return name.empty() || !DataGrid() ? nullptr : DataGrid()->ColByName(name);
}

// Looks the ticked names up in the grid as it is now; a name without a column is left out.
std::vector<TMarluxGridCol*> TMG_ChartFrame::TickedCols() const {
  std::vector<TMarluxGridCol*> out;
  if (TMarluxStringGrid* data = DataGrid())
    for (const std::string& n : CheckedNames(cboMultiValues))
      if (TMarluxGridCol* c = data->ColByName(n)) out.push_back(c);
  return out;
}

// Goes from the choices to the picture: notes the chosen names for saving, empties the series,
// refills those the chart type needs and renders. Without the needed columns it still renders,
// which clears and hides the old chart.
void TMG_ChartFrame::RefreshChart() {
  // While loading, the controls are only partly restored; going on would overwrite the saved names
  // with incomplete ones.
  if (!save_element_ || save_element_->Loading()) return;
  TMarluxStringGrid* data = DataGrid();
  TMarluxGridCol *x = ChosenCol(cboXAxies), *y = ChosenCol(cboYAxies), *single = ChosenCol(cboSingleValues);
  const std::vector<TMarluxGridCol*> ticked = TickedCols();
  FXAxiesColName = x ? x->Name() : "";
  FYAxiesColName = y ? y->Name() : "";
  FSingleValueColName = single ? single->Name() : "";
  std::vector<std::string> names;
  for (TMarluxGridCol* c : ticked) names.push_back(c->Name());
  FMultiValueColName = JoinNames(names);

  chart_shown_ = false;
  for (TMGChartSeries* s : {&PieSeries, &DountSeries}) s->Clear(), s->Active = false;
  // DataRange and Render skip inactive series, so a column that is no longer ticked drops out of
  // both the axis range and the drawing.
  for (auto& s : ColSeries) s->Clear(), s->Active = false;
  pnlPie->hide();
  bool ok = data != nullptr;
  switch (FChartType) {
    case ctPie:
    case ctDount: ok = ok && x && single; break;
    case ctArea:
    case ctLines: ok = ok && y && !ticked.empty(); break;
    case ctColumns: ok = ok && x && !ticked.empty(); break;
  }
  if (ok) {
    switch (FChartType) {
      case ctPie: FillPieSeries(*data, x, single, PieSeries); break;
      case ctDount: FillPieSeries(*data, x, single, DountSeries); break;
      case ctArea:
      case ctLines:
        for (TMarluxGridCol* c : ticked)
          if (TMGChartSeries* s = SeriesOf(c, FChartType == ctLines ? 1 : 2)) FillDateSeries(*data, y, *s);
        break;
      case ctColumns:
        for (TMarluxGridCol* c : ticked)
          if (TMGChartSeries* s = SeriesOf(c, 3)) FillBarSeries(*data, x, *s);
        break;
    }
    chart_shown_ = true;
    // The order matters: the series must be filled, since both calls measure them, and
    // FitBottomAxis decides whether the range is automatic before UpdateScrollBar reads that.
    FitBottomAxis();
    UpdateScrollBar();
    // Forgets the last picked row, so that the same row can be picked again in the refilled pie.
    FLastSelectedSlice = -1;
    RefreshLegendGrid();
    pnlPie->setVisible(FChartType == ctPie || FChartType == ctDount);
  }
  Render();
}

// Lists the parts in series order, one per row, including those too small or negative for a slice
// of their own.
void TMG_ChartFrame::RefreshLegendGrid() {
  TMarluxStringGrid& g = *grd_pie_;
  g.ClearData(10);
  // the donut lists its slices like the pie
  if (FChartType != ctPie && FChartType != ctDount) return;
  const TMGChartSeries& pie = ShownPie();
  if (pie.Count() == 0) return;
  const std::vector<double> shares = pie.Percents();
  g.InUpdate(true, [&] {
    g.SetRowCount(pie.Count());
    for (int i = 0; i < pie.Count(); ++i) {
      g.SetCells(1, i, pie.Labels[static_cast<size_t>(i)]);
      // A part outside the pie (0 or below) shows its value, sign included, instead of a share.
      const double v = pie.YValues[static_cast<size_t>(i)];
      char text[48];
      if (v > 0)
        std::snprintf(text, sizeof text, "%.2f %%", shares[static_cast<size_t>(i)]);
      else
        std::snprintf(text, sizeof text, "%s", TMGGlobalProcs::FloatToStr(ftNormal, v).c_str());
      g.SetCells(2, i, text);
    }
  });
  g.AutoSizeCol(2, 50, 160, false);  // a share or a value below zero shows whole
  // With rows 20 pixels high, 5 parts give 5 * 20 + 40 = 140 pixels; from 13 parts on the height
  // stays at 300.
  const int height = pie.Count() * g.DefaultRowHeight + 40;
  pnlPie->setFixedHeight(height > 299 ? 300 : height);
}

// Grouping happens in Render and leaves the series whole, so the grid need not be read again and
// the legend still lists each part.
void TMG_ChartFrame::chkGroupSliceClick() {
  RefreshLegendGrid();
  Render();
}

// Notes the choice in the series, because Render makes new slices each time and would lose a
// change made on a slice. A row whose part has no slice of its own pulls nothing out and puts the
// earlier slice back.
void TMG_ChartFrame::SelectSlice(int Row) {
  if ((FChartType != ctPie && FChartType != ctDount) || Row == FLastSelectedSlice) return;
  ShownPie().ExplodedIndex = Row;
  ShownPie().ExplodeDistance = 45;
  FLastSelectedSlice = Row;
  Render();
}

// Offers the sort buttons on the row under the mouse, but only for a ticked value in a column
// chart that is showing; -1 or any other case hides them.
void TMG_ChartFrame::MouseOverValueItem(int Index) {
  QListWidgetItem* item = Index >= 0 ? cboMultiValues->item(Index) : nullptr;
  TMarluxStringGrid* data = DataGrid();
  if (item && FChartType == ctColumns && chart_shown_ && item->checkState() == Qt::Checked && data) {
    const QRect r = cboMultiValues->visualItemRect(item);
    const bool scroll = cboMultiValues->verticalScrollBar() && cboMultiValues->verticalScrollBar()->isVisible();
    pnlSortIcons->move(scroll ? 18 : 1, r.top() + 2);
    // over the selected item the buttons take the highlight colour
    QPalette pal = pnlSortIcons->palette();
    pal.setColor(QPalette::Window, item->isSelected() ? cboMultiValues->palette().color(QPalette::Highlight) : Qt::white);
    pnlSortIcons->setAutoFillBackground(true);
    pnlSortIcons->setPalette(pal);
    // SortBars sorts by this column, so it is set and cleared together with the buttons'
    // visibility.
    FMouseOverCheckCol = data->ColByName(ItemName(item));
    pnlSortIcons->show();
  } else {
    pnlSortIcons->hide();
    FMouseOverCheckCol = nullptr;
  }
  FOldItemIndex = item ? Index : -1;
}

// Passes the bar series of all value columns, ticked or not, along with the one to sort by. The
// new order lives only in the series: the next RefreshChart refills them and it is gone.
void TMG_ChartFrame::SortBars(int Tag) {
  if (Tag != 1 && Tag != 2) return;
  TMGChartSeries* sorted = FMouseOverCheckCol ? SeriesOf(FMouseOverCheckCol, 3) : nullptr;
  if (!sorted) return;
  std::vector<TMGChartSeries*> bars;
  for (auto& s : ColSeries)
    if (s->Tag == 3) bars.push_back(s.get());
  SortBarSeries(*sorted, bars, Tag == 1);
  Render();
}

// Gives the lowest and highest X over the active series, or 0 and 0 if there are no points. The
// flag makes the first point set both ends; otherwise days around 45000 would leave the low end at
// 0.
void TMG_ChartFrame::DataRange(double& Lo, double& Hi) const {
  bool any = false;
  Lo = Hi = 0;
  for (const auto& s : ColSeries)
    if (s->Active)
      for (double x : s->XValues) {
        if (!any || x < Lo) Lo = x;
        if (!any || x > Hi) Hi = x;
        any = true;
      }
}

// Keeps the left end and sets the width to the share that the slider leaves. With data from 45000
// to 45200 and position 25, the width is 200 / 100 * 75 = 150, so the axis shows 45000 to 45150.
// The width does not go below 1, even if all points share one X.
void TMG_ChartFrame::ZoomBarChange(int Position) {
  if (FUpdateScrollBar) return;
  double lo, hi;
  DataRange(lo, hi);
  // An automatic range has no left end of its own yet, so it starts at the data; this has to be
  // read before the flag is cleared.
  if (AxisAutomatic) AxisMin = lo;
  AxisAutomatic = false;
  AxisMax = AxisMin + std::max(1.0, (hi - lo) / 100.0 * (100 - Position));
  Render();
}

// Moves the visible range without changing its width. From 45000 to 45150, position 45020 shifts
// both ends by 20, to 45020 and 45170. A fraction in the left end survives, as the shift is
// measured from its rounded value.
void TMG_ChartFrame::ScrollBarChanging(int NewPos) {
  if (FUpdateScrollBar) return;
  FUpdateScrollBar = true;
  if (AxisAutomatic) {
    double lo, hi;
    DataRange(lo, hi);
    AxisMin = lo, AxisMax = hi;
    AxisAutomatic = false;
  }
  const double shift = NewPos - std::round(AxisMin);
  AxisMin += shift;
  AxisMax += shift;
  FUpdateScrollBar = false;
  Render();
}

void TMG_ChartFrame::UpdateScrollBar() {
  if (FUpdateScrollBar) return;
  // Setting the slider's range or value emits valueChanged; the flag makes ScrollBarChanging
  // ignore that, or a mere refresh would end the automatic range.
  FUpdateScrollBar = true;
  double lo, hi;
  DataRange(lo, hi);
  ScrollBar->setRange(static_cast<int>(std::round(lo)), static_cast<int>(std::round(hi)));
  ScrollBar->setValue(static_cast<int>(std::round(AxisAutomatic ? lo : AxisMin)));
  FUpdateScrollBar = false;
}

void TMG_ChartFrame::FitBottomAxis() {
  double lo, hi;
  DataRange(lo, hi);
  // A zoomed range survives a refresh while it still overlaps the data. If it shows 45000 to 45150
  // and the data now starts at 45200, the chart would be empty, so the range goes back to
  // automatic.
  if (FNeedToSetAutomatic || AxisAutomatic || AxisMax < lo || AxisMin > hi) {
    FNeedToSetAutomatic = false;
    AxisAutomatic = true;
    // Both sliders return to their start without their handlers taking it for a user's move.
    FUpdateScrollBar = true;
    ZoomBar->setValue(ZoomBar->minimum());
    ScrollBar->setValue(ScrollBar->minimum());
    FUpdateScrollBar = false;
  }
}

// Builds the Qt series and axes anew from the frame's series, range and grouping choice. It does
// not read the grid, so it can run after any change of view.
void TMG_ChartFrame::Render() {
  Chart->removeAllSeries();
  for (QAbstractAxis* a : Chart->axes()) {
    // removeAxis hands the axis back to its caller, hence the delete, whereas removeAllSeries
    // deletes the series itself. axes() returns a copy of the list, so removing while looping does
    // not disturb the loop.
    Chart->removeAxis(a);
    delete a;
  }
  ChartView->setVisible(chart_shown_);
  if (!chart_shown_) return;
  auto axis_font = [](QAbstractAxis* A, int Height) {
    QFont f = A->labelsFont();
    SetFontHeight(f, Height);
    A->setLabelsFont(f);
  };
  if (FChartType == ctPie || FChartType == ctDount) {
    TMGChartSeries& src = ShownPie();
    auto* pie = new QPieSeries;
    if (FChartType == ctDount) pie->setHoleSize(0.4);
    // A part of 0 or below cannot be a slice; the legend lists it with its value.
    const double total = src.PositiveTotal();
    double other = 0;
    for (int i = 0; i < src.Count(); ++i) {
      const double v = src.YValues[static_cast<size_t>(i)];
      if (v <= 0) continue;
      // With a total of 200, a part of 3 is 1.5 % and joins the group, while a part of 4 is
      // exactly 2 % and keeps its own slice.
      if (chkGroupSlice->isChecked() && v / total * 100 < 2) {
        other += v;
        continue;
      }
      QPieSlice* s = pie->append(QString::fromStdString(src.Labels[static_cast<size_t>(i)]), v);
      // The colour goes by the part's index in the series, not by the count of slices made, so it
      // matches the legend row even when earlier parts were skipped or grouped.
      s->setColor(ChartQColor(ChartPaletteColor(i)));
      s->setLabelVisible(true);
      if (i == src.ExplodedIndex) {
        s->setExploded(true);
        s->setExplodeDistanceFactor(src.ExplodeDistance / 100.0);
      }
    }
    if (other != 0)
      pie->append(FChartType == ctPie ? " " + GridTerm(9983, "ال 2%") : GridTerm(9982, "تحت ال 2%"), other);
    // Runs after the grouped slice is added, so that one gets the font height as well.
    for (QPieSlice* s : pie->slices()) {
      QFont f = s->labelFont();
      SetFontHeight(f, MarksFontHeight);
      s->setLabelFont(f);
    }
    Chart->addSeries(pie);
    return;
  }
  auto* y_axis = new QValueAxis;
  Chart->addAxis(y_axis, Qt::AlignLeft);
  axis_font(y_axis, LeftAxisFontHeight);
  if (FChartType == ctColumns) {
    auto* bars = new QBarSeries;
    QStringList categories;
    std::vector<TMGChartSeries*> active;
    // Collects the labels of all active series once each, in order of first appearance; the first
    // active series therefore sets the order that the user sees after sorting.
    for (auto& s : ColSeries)
      if (s->Tag == 3 && s->Active) {
        active.push_back(s.get());
        for (const std::string& l : s->Labels)
          if (!categories.contains(QString::fromStdString(l))) categories << QString::fromStdString(l);
      }
    for (TMGChartSeries* s : active) {
      auto* set = new QBarSet(QString::fromStdString(s->Title));
      set->setColor(ChartQColor(s->Color));
      // A bar set is matched to the categories by position only, so each set needs one value per
      // category. With labels A, B in one series and B, C in another, the categories are A, B, C
      // and the second set starts with 0 for A.
      for (const QString& c : categories) {
        const int i = s->IndexOfLabel(c.toStdString());
        *set << (i >= 0 ? s->YValues[static_cast<size_t>(i)] : 0.0);
      }
      bars->append(set);
    }
    Chart->addSeries(bars);
    auto* x_axis = new QBarCategoryAxis;
    x_axis->append(categories);
    Chart->addAxis(x_axis, Qt::AlignBottom);
    axis_font(x_axis, BottomAxisFontHeight);
    // Attaching works only once both the series and the axis belong to the chart.
    bars->attachAxis(x_axis);
    bars->attachAxis(y_axis);
    // Here the range counts category positions. With 5 categories, 1.4 to 9 becomes 1 to 4, the
    // second to the fifth. Using lo as the lower bound for hi keeps the ends in order, and the
    // check for no categories keeps the upper bound from falling below 0.
    if (!AxisAutomatic && !categories.isEmpty()) {
      const int lo = std::clamp(static_cast<int>(std::round(AxisMin)), 0, static_cast<int>(categories.size()) - 1);
      const int hi = std::clamp(static_cast<int>(std::round(AxisMax)), lo, static_cast<int>(categories.size()) - 1);
      x_axis->setRange(categories[lo], categories[hi]);
    }
    return;
  }
  auto* x_axis = new QDateTimeAxis;
  x_axis->setFormat(QStringLiteral("dd/MM/yyyy"));
  Chart->addAxis(x_axis, Qt::AlignBottom);
  axis_font(x_axis, BottomAxisFontHeight);
  for (auto& s : ColSeries) {
    if (!s->Active) continue;
    // Sorts indexes, not the points, so the series keeps the grid's order while the line runs
    // forward in time; unsorted dates would make it double back. Points with the same date come in
    // no fixed order.
    std::vector<size_t> order(static_cast<size_t>(s->Count()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s->XValues[a] < s->XValues[b]; });
    auto* line = new QLineSeries;
    for (size_t i : order) line->append(DateMsecs(s->XValues[i]), s->YValues[i]);
    QAbstractSeries* shown = line;
    if (s->Tag == 2) {
      auto* area = new QAreaSeries(line);
      area->setColor(ChartQColor(s->Color));
      shown = area;
    } else {
      line->setColor(ChartQColor(s->Color));
    }
    shown->setName(QString::fromStdString(s->Title));
    Chart->addSeries(shown);
    if (shown != line) line->setParent(shown);  // an area leaves its line to its caller
    shown->attachAxis(x_axis);
    shown->attachAxis(y_axis);
  }
  // An automatic range is left to Qt, which takes it from the attached series. Otherwise the day
  // numbers are converted as the points were: 45000 is 19431 days after 1970, or 1678838400000
  // milliseconds.
  if (!AxisAutomatic)
    x_axis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(DateMsecs(AxisMin))),
                     QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(DateMsecs(AxisMax))));
}

// Paints the chart into a rectangle of any painter. It renders first, so the picture has the
// current series and range, and paints nothing if there is no chart to show.
void TMG_ChartFrame::DrawTo(QPainter& Painter, const QRect& R) {
  Render();
  if (!chart_shown_) return;
  // the chart draws itself at the rectangle's size, also while the page is not shown
  const QSizeF old = Chart->size();
  Chart->resize(R.size());
  // A resize normally reaches the layout later, through the event loop; activating it now places
  // axes and plot at the new size before the scene is painted.
  if (Chart->layout()) Chart->layout()->activate();
  Chart->scene()->render(&Painter, QRectF(R), Chart->sceneBoundingRect());
  // Puts back the size the chart has on screen, which the resize above replaced.
  Chart->resize(old);
}

}  // namespace quenda
