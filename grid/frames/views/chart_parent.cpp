/*
 * Builds a nest of three splitters, one outer and two inner, whose four innermost panes take the
 * four charts in eight arrangements. SetDefualts has to run before Prepare: it creates the charts,
 * and Prepare then loads the saved arrangement through SetChartFormType, which moves charts
 * between panes. Charts that an arrangement leaves out are parked in a hidden widget rather than
 * deleted, so DrawChart still reaches them. Splitter positions are kept as percentages in a
 * "Percent" property on the splitter itself, which the drag handler, the save element and
 * SetSplitterPercent share.
 */
#include "grid/frames/views/chart_parent.h"

#include <boost/json.hpp>

#include <QFontInfo>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/forms/icons.h"
#include "grid/control/global_procs.h"
#include "grid/frames/views/chart_frame.h"
#include "grid/save/save_engine.h"

namespace quenda {

namespace json = boost::json;

namespace detail_chart_parent {

// These names are written to the saved layout, so changing one makes older saved values
// unreadable. Their order must follow TChartFormType, since the enum value is the index.
const char* const kFormTypeNames[] = {"cft1Client",          "cft2UpperLower",      "cft2LeftRight",
                                      "cft1Upper2LeftRight", "cft1Lower2LeftRight", "cft1Left2UpperLower",
                                      "cft1Right2UpperLower", "cft4Corrners"};

// Our own pictures of the eight layouts: the chart areas as outlined boxes on a 24-unit square.
std::string LayoutSvg(int Type) {
  struct Box {
    int x, y, w, h;
  };
  // Indexed by TChartFormType without a range check, so a new layout needs an entry here, in
  // kFormTypeNames and in the table of SetChartFormType. Two boxes side by side span 2 to 11 and
  // 13 to 22, which leaves a gap of 2 units.
  static const std::vector<Box> kLayouts[] = {
      {{2, 2, 20, 20}},
      {{2, 2, 20, 9}, {2, 13, 20, 9}},
      {{2, 2, 9, 20}, {13, 2, 9, 20}},
      {{2, 2, 20, 9}, {2, 13, 9, 9}, {13, 13, 9, 9}},
      {{2, 2, 9, 9}, {13, 2, 9, 9}, {2, 13, 20, 9}},
      {{2, 2, 9, 20}, {13, 2, 9, 9}, {13, 13, 9, 9}},
      {{2, 2, 9, 9}, {2, 13, 9, 9}, {13, 2, 9, 20}},
      {{2, 2, 9, 9}, {13, 2, 9, 9}, {2, 13, 9, 9}, {13, 13, 9, 9}}};
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)";
  for (const Box& b : kLayouts[Type])
    svg += "<rect x=\"" + std::to_string(b.x) + "\" y=\"" + std::to_string(b.y) + "\" width=\"" +
           std::to_string(b.w) + "\" height=\"" + std::to_string(b.h) +
           "\" rx=\"1\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.6\"/>";
  return svg + "</svg>";
}

QIcon LayoutIcon(int Type) { return QIcon(RenderSvgIcon(LayoutSvg(Type), 20, QColor(0x26, 0x32, 0x38))); }

// The pane gets a layout at once because PutIn and the constructor add their widgets through
// layout().
QWidget* Pane(QSplitter* S) {
  auto* p = new QWidget(S);
  auto* l = new QVBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  S->addWidget(p);
  return p;
}

// Qt hides a widget when its parent changes, so the show() is needed even for a frame that was
// visible before. Under parked_ the frame still stays out of sight, because that parent is hidden.
void PutIn(QWidget* Frame, QWidget* Pane) {
  Frame->setParent(Pane);
  Pane->layout()->addWidget(Frame);
  Frame->show();
}

}  // namespace detail_chart_parent

using namespace detail_chart_parent;

// Ties the layout name and the three splitter percentages to the saved layout. The callbacks hold
// plain pointers to the form and its splitters, so the element must not outlive them.
class TMG_ChartParentForm::TChartParentSaveElement : public TMarluxGridSaveElement {
 public:
  TChartParentSaveElement(TMarluxStringGrid* Grid, TMG_ChartParentForm* Form)
      : TMarluxGridSaveElement(Grid, "ParentChart") {
    TMG_ChartParentForm* f = Form;
    DeclareValue("ChartFormType", [f] { return json::value(kFormTypeNames[f->FChartFormType]); },
                 [f](const json::value& v) {
                   // A value that is not a string, or a name not in the list, leaves the current
                   // layout as it is.
                   if (!v.is_string()) return;
                   for (int i = 0; i < 8; ++i)
                     if (v.as_string() == kFormTypeNames[i]) f->SetChartFormType(static_cast<TChartFormType>(i));
                 });
    for (auto [name, splitter] : {std::pair{"SpliterParentPercent", f->SpliterParent},
                                  std::pair{"SpliterUpperLeftPercent", f->SpliterUpperLeft},
                                  std::pair{"SpliterLowerRightPercent", f->SpliterLowerRight}}) {
      // A structured binding cannot be captured by a lambda in C++17, hence the plain copy of the
      // pointer.
      QSplitter* s = splitter;
      DeclareValue(name, [s] { return json::value(SplitterPercent(s)); },
                   [s](const json::value& v) {
                     if (v.is_int64()) SetSplitterPercent(s, static_cast<int>(v.as_int64()));
                   });
    }
  }
};

TMG_ChartParentForm::TMG_ChartParentForm(QWidget* AOwner) : QWidget(AOwner) {
  auto* main = new QVBoxLayout(this);
  btnChartType = new QToolButton(this);
  btnChartType->setPopupMode(QToolButton::InstantPopup);
  PopupMenu1 = new QMenu(this);
  for (int i = 0; i < 8; ++i) {
    QAction* a = PopupMenu1->addAction(LayoutIcon(i), QString());
    a->setData(i);  // the image index names the layout
    connect(a, &QAction::triggered, this, [this, i] { SetChartFormType(static_cast<TChartFormType>(i)); });
  }
  btnChartType->setMenu(PopupMenu1);
  main->addWidget(btnChartType);
  SpliterParent = new QSplitter(this);
  ParentPane1 = Pane(SpliterParent);
  ParentPane2 = Pane(SpliterParent);
  SpliterUpperLeft = new QSplitter(ParentPane1);
  ParentPane1->layout()->addWidget(SpliterUpperLeft);
  SpliterLowerRight = new QSplitter(ParentPane2);
  ParentPane2->layout()->addWidget(SpliterLowerRight);
  UpperLeftPane1 = Pane(SpliterUpperLeft);
  UpperLeftPane2 = Pane(SpliterUpperLeft);
  LowerRightPane1 = Pane(SpliterLowerRight);
  LowerRightPane2 = Pane(SpliterLowerRight);
  main->addWidget(SpliterParent, 1);
  // The signal comes from a dragged handle, not from setSizes, so a loaded percentage is not
  // overwritten by rounding. Sizes of 150 and 450 store 25; when both are 0 the old value stays,
  // which also avoids dividing by zero.
  for (QSplitter* s : {SpliterParent, SpliterUpperLeft, SpliterLowerRight})
    connect(s, &QSplitter::splitterMoved, this, [s] {
      const QList<int> sizes = s->sizes();
      if (sizes.size() >= 2 && sizes[0] + sizes[1] > 0)
        s->setProperty("Percent", static_cast<int>(std::lround(sizes[0] * 100.0 / (sizes[0] + sizes[1]))));
    });
  parked_ = new QWidget(this);
  parked_->hide();
  new QVBoxLayout(parked_);
}

// The element's class is complete only in this source file, so the destructor has to be defined
// here. The element goes before the QWidget base deletes the splitters its callbacks point to.
TMG_ChartParentForm::~TMG_ChartParentForm() { save_element_.reset(); }

TMarluxGridSaveElement* TMG_ChartParentForm::SaveElement() const { return save_element_.get(); }

TMG_ChartFrame* TMG_ChartParentForm::ChartFrame(int No) const {
  switch (No) {
    case 1: return FChartFrame1;
    case 2: return FChartFrame2;
    case 3: return FChartFrame3;
    case 4: return FChartFrame4;
    default: return nullptr;
  }
}

void TMG_ChartParentForm::SetDefualts() {
  // FChartFrame1 stands for all four frames here and in SetChartFormType, as they are created
  // together.
  if (FChartFrame1) return;
  TMG_ChartFrame** frames[] = {&FChartFrame1, &FChartFrame2, &FChartFrame3, &FChartFrame4};
  QWidget* panes[] = {UpperLeftPane1, UpperLeftPane2, LowerRightPane1, LowerRightPane2};
  for (int i = 0; i < 4; ++i) {
    auto* f = new TMG_ChartFrame(panes[i]);
    PutIn(f, panes[i]);
    f->SetDataGrid(DataGrid);
    f->setLayoutDirection(layoutDirection());
    f->SetFMCaptions();
    *frames[i] = f;
  }
  // The loop put one chart in each pane; this moves charts 2 to 4 to parked_. It also replaces any
  // layout chosen earlier, so a saved one must be loaded afterwards.
  SetChartFormType(cft1Client);
}

void TMG_ChartParentForm::Prepare() {
  // Without a grid no element is made, and a later call tries again. Once it exists, further calls
  // skip the load and keep the user's current layout, but still prepare the charts.
  if (!save_element_ && DataGrid) {
    save_element_ = std::make_unique<TChartParentSaveElement>(DataGrid, this);
    save_element_->Load();
  }
  for (int i = 1; i <= 4; ++i)
    if (TMG_ChartFrame* f = ChartFrame(i)) f->Prepare(i);
}

int TMG_ChartParentForm::SplitterPercent(const QSplitter* S) {
  // kept when set and when the user moves the splitter (sizes of a splitter not yet laid out
  // say nothing)
  if (S->property("Percent").isValid()) return S->property("Percent").toInt();
  const QList<int> sizes = S->sizes();
  const int total = sizes.size() >= 2 ? sizes[0] + sizes[1] : 0;
  return total > 0 ? static_cast<int>(std::lround(sizes[0] * 100.0 / total)) : 50;
}

void TMG_ChartParentForm::SetSplitterPercent(QSplitter* S, int Percent) {
  Percent = std::clamp(Percent, 0, 100);
  S->setProperty("Percent", Percent);
  // QSplitter shares out its real width or height in proportion to these numbers, so just their
  // ratio counts: 30 percent gives 300 to 700.
  S->setSizes({Percent * 10, (100 - Percent) * 10});
}

QWidget* TMG_ChartParentForm::PaneOf(const TMG_ChartFrame* Frame) const {
  QWidget* p = Frame ? Frame->parentWidget() : nullptr;
  return p == parked_ ? nullptr : p;
}

// Before the frames exist the value is merely remembered. Afterwards the order matters:
// orientations first, then the frames move, and pane visibility comes last because it is read from
// where the frames now stand.
void TMG_ChartParentForm::SetChartFormType(TChartFormType Value) {
  FChartFormType = Value;
  if (!FChartFrame1) return;
  struct TLayout {
    bool parent2, ul2, lr2;  // hidden panes
    bool parent_horizontal;  // else vertical (stacked)
    QWidget* TMG_ChartParentForm::*frames[4];
  };
  using F = TMG_ChartParentForm;
  // One row per TChartFormType, in enum order; column i of the frames is the pane of chart i + 1,
  // and null means parked. In cft1Lower2LeftRight chart 1 takes the lower pane while charts 2 and
  // 3 share the upper one. Member pointers let one static table serve every form.
  static const TLayout kLayouts[] = {
      {true, true, false, false, {&F::UpperLeftPane1, nullptr, nullptr, nullptr}},
      {false, true, true, false, {&F::UpperLeftPane1, &F::LowerRightPane1, nullptr, nullptr}},
      {true, false, false, false, {&F::UpperLeftPane1, &F::UpperLeftPane2, nullptr, nullptr}},
      {false, true, false, false, {&F::UpperLeftPane1, &F::LowerRightPane1, &F::LowerRightPane2, nullptr}},
      {false, false, true, false, {&F::LowerRightPane1, &F::UpperLeftPane1, &F::UpperLeftPane2, nullptr}},
      {false, true, false, true, {&F::UpperLeftPane1, &F::LowerRightPane1, &F::LowerRightPane2, nullptr}},
      {false, false, true, true, {&F::UpperLeftPane1, &F::UpperLeftPane2, &F::LowerRightPane1, nullptr}},
      {false, false, false, false, {&F::UpperLeftPane1, &F::UpperLeftPane2, &F::LowerRightPane1, &F::LowerRightPane2}},
  };
  const TLayout& l = kLayouts[Value];
  SpliterParent->setOrientation(l.parent_horizontal ? Qt::Horizontal : Qt::Vertical);
  // The inner splitters always run across the outer one. For cft4Corrners the outer one stacks two
  // rows and each inner one splits its row left and right, giving a two by two grid.
  for (QSplitter* s : {SpliterUpperLeft, SpliterLowerRight})
    s->setOrientation(l.parent_horizontal ? Qt::Vertical : Qt::Horizontal);
  for (int i = 0; i < 4; ++i) {
    TMG_ChartFrame* f = ChartFrame(i + 1);
    QWidget* pane = l.frames[i] ? this->*l.frames[i] : parked_;
    // A frame already in the right pane is left alone, which spares it being hidden and shown
    // again.
    if (f->parentWidget() != pane) PutIn(f, pane);
  }
  auto holds_frame = [this](QWidget* Pane) {
    for (int i = 1; i <= 4; ++i)
      if (ChartFrame(i)->parentWidget() == Pane) return true;
    return false;
  };
  // Hiding an empty pane lets its neighbour take the whole splitter.
  UpperLeftPane1->setVisible(holds_frame(UpperLeftPane1));
  UpperLeftPane2->setVisible(!l.ul2 && holds_frame(UpperLeftPane2));
  LowerRightPane1->setVisible(holds_frame(LowerRightPane1));
  LowerRightPane2->setVisible(!l.lr2 && holds_frame(LowerRightPane2));
  ParentPane1->setVisible(UpperLeftPane1->isVisibleTo(this) || UpperLeftPane2->isVisibleTo(this) || Value >= cft2LeftRight);
  ParentPane2->setVisible(!l.parent2 && (holds_frame(LowerRightPane1) || holds_frame(LowerRightPane2)));
  ChartTypeImage = Value;
  btnChartType->setIcon(LayoutIcon(Value));
  btnChartType->setToolTip(QString::fromStdString(TMGGlobalProcs::TranslateLang(9827, "")));
}

void TMG_ChartParentForm::DrawChart(int ChartNo, QPainter& Canvas, int FontHeight, const QRect& R) {
  TMG_ChartFrame* f = ChartFrame(ChartNo);
  if (!f) return;
  int previous = 0;
  auto set_heights = [f](int Height) {
    QFont font = f->font();
    font.setPixelSize(std::max(1, Height));
    f->setFont(font);
    f->MarksFontHeight = f->LeftAxisFontHeight = f->BottomAxisFontHeight = Height;
  };
  if (FontHeight != 0) {
    // QFont::pixelSize() returns -1 for a font set in points, so the real pixel height is asked
    // from QFontInfo.
    previous = QFontInfo(f->font()).pixelSize();
    set_heights(FontHeight);
  }
  f->DrawTo(Canvas, R);
  if (FontHeight != 0) set_heights(previous);
}

}  // namespace quenda
