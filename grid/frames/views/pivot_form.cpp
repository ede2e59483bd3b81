/*
 * Lets the user pick the column axis, row axis and values of a pivot table and shows the result.
 * SetDataGrid links the source, and Prepare then lists its columns and loads the saved choices.
 * Changes in the controls lead to BuildPivot, which collects them through Choices and either hands
 * them to BuildPivotTable or shows a hint while they are incomplete. The save element writes the
 * column names BuildPivot last recorded, not the live state of the lists.
 */
#include "grid/frames/views/pivot_form.h"

#include <boost/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/legends.h"
#include "grid/control/string_grid.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/views/view_controls.h"
#include "grid/save/save_engine.h"

namespace quenda {

namespace json = boost::json;
using namespace view_controls;

// Ties the saved values to the form: reading takes the recorded names and the control states,
// loading sets the controls. Columns are saved by name, so a changed column order does not matter.
class TMG_PivotForm::TPivotSaveElement : public TMarluxGridSaveElement {
 public:
  TPivotSaveElement(TMarluxStringGrid* Grid, TMG_PivotForm* Form) : TMarluxGridSaveElement(Grid, "Pivot"), form_(Form) {
    TMG_PivotForm* f = form_;
    DeclareValue("XAxies", [f] { return json::value(f->FXAxisColName); },
                 [f](const json::value& v) {
                   if (v.is_string()) SelectByName(f->cboCols, std::string(v.as_string()));
                 });
    DeclareValue("YAxies", [f] { return json::value(f->FYAxisData); },
                 [f](const json::value& v) {
                   if (v.is_string()) CheckByNames(f->cboRows, std::string(v.as_string()));
                 });
    DeclareValue("MultiValue", [f] { return json::value(f->FDataCols); },
                 [f](const json::value& v) {
                   if (v.is_string()) CheckByNames(f->cboValues, std::string(v.as_string()));
                 });
    for (auto [name, box] : {std::pair{"ShowRowTotals", f->chkRowTotals}, std::pair{"ShowColTotals", f->chkColTotal},
                             std::pair{"ShowSubGroupingTotals", f->chkShowSubtotals},
                             std::pair{"ShowDatesTotals", f->chkShowDateSubTotal}}) {
      // A plain local copy of the pointer, which both lambdas capture by value and keep after the
      // loop has ended.
      QCheckBox* b = box;
      DeclareValue(name, [b] { return BoolJson(b->isChecked()); },
                   [b](const json::value& v) { b->setChecked(JsonBool(v, b->isChecked())); });
    }
    DeclareValue("DateGroupingType", [f] { return json::value(f->cboDateGrouping->currentIndex()); },
                 [f](const json::value& v) {
                   // A saved -1 means nothing was selected; it is ignored so that the present
                   // grouping stays.
                   if (v.is_int64() && v.as_int64() != -1) f->cboDateGrouping->setCurrentIndex(static_cast<int>(v.as_int64()));
                 });
  }
  void EndLoad() override {
    // The base call comes first because BuildPivot shows no table while the element is still
    // loading. The changes made during loading thus end in one build here.
    TMarluxGridSaveElement::EndLoad();
    form_->BuildPivot();
  }

 private:
  TMG_PivotForm* form_;
};

TMG_PivotForm::TMG_PivotForm(QWidget* AOwner) : QWidget(AOwner), grd_pivot_(std::make_unique<TMarluxStringGrid>(this)) {
  SetUpPivotGrid(*grd_pivot_);
  TMarluxGridLegends& legends = grd_pivot_->Legends();
  FGrandTotalLegend = legends.LegendByName("GrandTotal");
  FYearTotalLegend = legends.LegendByName("YearTotal");
  FMonthTotalLegend = legends.LegendByName("MonthTotal");
  FFixedColLegend = legends.LegendByName("CrossCol");

  auto* options = new QVBoxLayout;
  lbl1 = new QLabel(this);
  cboCols = new QComboBox(this);
  lbl3 = new QLabel(this);
  cboRows = new QListWidget(this);
  lbl2 = new QLabel(this);
  cboValues = new QListWidget(this);
  chkColTotal = new QCheckBox(this);
  chkRowTotals = new QCheckBox(this);
  chkShowSubtotals = new QCheckBox(this);
  lbl4 = new QLabel(this);
  cboDateGrouping = new QComboBox(this);
  // Empty places for the three groupings, whose texts SetFmCaptions sets by index. Their order
  // matters, since the index is cast to TDateGroupingType.
  cboDateGrouping->addItems({QString(), QString(), QString()});
  chkShowDateSubTotal = new QCheckBox(this);
  btnSwipeAxis = new QToolButton(this);
  Button1 = new QToolButton(this);
  for (QWidget* w : std::initializer_list<QWidget*>{lbl1, cboCols, btnSwipeAxis, lbl3, cboRows, lbl2, cboValues,
                                                    chkColTotal, chkRowTotals, chkShowSubtotals, lbl4, cboDateGrouping,
                                                    chkShowDateSubTotal, Button1})
    options->addWidget(w);
  options->addStretch();

  auto* table = new QVBoxLayout;
  lblEmpty = new QLabel(this);
  lblEmpty->setAlignment(Qt::AlignCenter);
  grdPivotView = new TMarluxGridWidget(*grd_pivot_, this);
  table->addWidget(lblEmpty);
  table->addWidget(grdPivotView, 1);
  auto* main = new QHBoxLayout(this);
  main->addLayout(options);
  main->addLayout(table, 1);
  ShowTable(false);

  auto rebuild = [this] { BuildPivot(); };
  connect(cboCols, &QComboBox::currentIndexChanged, this, rebuild);
  connect(cboDateGrouping, &QComboBox::currentIndexChanged, this, rebuild);
  for (QCheckBox* b : {chkColTotal, chkRowTotals, chkShowSubtotals, chkShowDateSubTotal})
    connect(b, &QCheckBox::toggled, this, rebuild);
  for (QListWidget* l : {cboRows, cboValues}) connect(l, &QListWidget::itemChanged, this, rebuild);
  connect(btnSwipeAxis, &QToolButton::clicked, this, [this] { btnSwipeAxisClick(); });
  connect(Button1, &QToolButton::clicked, this, [this] { Button1Click(); });
  // Runs after the signals are connected, so selecting the monthly grouping can already call
  // BuildPivot; without a data grid that just shows the hint.
  SetFmCaptions();
  SetButtonFace(Button1, "copy", QString::fromStdString(TMGGlobalProcs::TranslateLang(5319, "")));
}

TMG_PivotForm::~TMG_PivotForm() {
  delete grdPivotView;  // the widget lets go of the grid, which goes before the children
  save_element_.reset();
  // Drops the callback, which holds a pointer to this form.
  data_link_.Set(nullptr, nullptr);
}

TMarluxGridSaveElement* TMG_PivotForm::SaveElement() const { return save_element_.get(); }

void TMG_PivotForm::SetDataGrid(TMarluxStringGrid* Value) {
  // A null grid is ignored and the present link stays. The callback rebuilds only while the page
  // is visible and enabled, so a hidden page does no work when the data changes.
  if (!Value || !data_link_.Set(Value, [this](TMarluxStringGrid&) {
        if (isVisible() && isEnabled()) BuildPivot();
      }))
    return;
  setLayoutDirection(Value->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  grd_pivot_->RightToLeft = Value->RightToLeft;  // the table mirrors with the data grid
  SetFmCaptions();
}

void TMG_PivotForm::SetFmCaptions() {
  lbl1->setText(GridTerm(4914, "اسماء الاعمدة"));
  lbl3->setText(GridTerm(8713, "اسماء الأسطر"));
  lbl2->setText(GridTerm(8714, "خلايا القيم"));
  chkColTotal->setText(GridTerm(8715, "إظهار مجاميع الأعمدة"));
  chkRowTotals->setText(GridTerm(8716, "إظهار مجاميع الأسطر"));
  lbl4->setText(QString::fromStdString(TMGGlobalProcs::TranslateLang(514, "") + " " + TMGGlobalProcs::TranslateLang(24, "")));
  // The caption is two terms joined by a blank; with both missing only the blank is left, and the
  // fixed text takes over.
  if (lbl4->text().trimmed().isEmpty()) lbl4->setText(QStringLiteral("تجميع التواريخ"));
  chkShowDateSubTotal->setText(GridTerm(7741, "إظهار المجموع الفرعي"));
  chkShowSubtotals->setText(GridTerm(9828, "إظهار المجاميع الفرعية"));
  lblEmpty->setText(GridTerm(9829, "يرجى تحديد خصائص الجدول المحوري"));
  SetButtonFace(btnSwipeAxis, "swap-axes", GridTerm(9830, "تبديل الاعمدة والأسطر"));
  cboDateGrouping->setItemText(0, GridTerm(4964, "سنوي"));
  cboDateGrouping->setItemText(1, GridTerm(1341, "شهري"));
  cboDateGrouping->setItemText(2, GridTerm(1339, "يومي"));
  // Each call sets the grouping back to monthly, also the one from SetDataGrid, until Prepare
  // loads a saved choice.
  cboDateGrouping->setCurrentIndex(dgtMonthly);
}

void TMG_PivotForm::Prepare() {
  TMarluxStringGrid* data = DataGrid();
  if (!data) return;
  // From the second call on, the present choices are saved before the lists are emptied, so that
  // the load at the end can bring them back.
  if (save_element_) save_element_->Save();
  else save_element_ = std::make_unique<TPivotSaveElement>(data, this);
  grd_pivot_->FixedColor = data->FixedColor;
  // Signals are held back while the lists are refilled; otherwise each added item could start a
  // build from half-filled lists.
  for (QWidget* w : std::initializer_list<QWidget*>{cboCols, cboRows, cboValues}) w->blockSignals(true);
  cboCols->clear();
  cboRows->clear();
  cboValues->clear();
  for (int c = data->FixedCols(); c < data->ColCount(); ++c) {
    TMarluxGridCol* col = data->GetColObject(c);
    if (!col || !col->IsDataCol() || !col->Visible()) continue;
    // Text and date columns can serve on either axis, integers and floats only as values. The
    // other types are not offered.
    switch (col->DataType()) {
      case dtDefualt:
      case dtString:
      case dtDate:
        AddNamedItem(cboCols, col->Title(), col->Name());
        AddCheckItem(cboRows, col->Title(), col->Name());
        break;
      case dtInteger:
      case dtFloat: AddCheckItem(cboValues, col->Title(), col->Name()); break;
      default: break;
    }
  }
  // A combo box selects the first item it is given; this leaves the axis unchosen unless the load
  // sets it.
  cboCols->setCurrentIndex(-1);
  for (QWidget* w : std::initializer_list<QWidget*>{cboCols, cboRows, cboValues}) w->blockSignals(false);
  save_element_->Load();
}

// Turns the names held by the controls into columns of the present data grid. A name that no
// longer exists gives a null X or is left out of the lists.
TPivotChoices TMG_PivotForm::Choices() const {
  TPivotChoices c;
  TMarluxStringGrid* data = DataGrid();
  if (!data) return c;
  const std::string x = CurrentName(cboCols);
  c.X = x.empty() ? nullptr : data->ColByName(x);
  for (const std::string& n : CheckedNames(cboRows))
    if (TMarluxGridCol* col = data->ColByName(n)) c.R.push_back(col);
  for (const std::string& n : CheckedNames(cboValues))
    if (TMarluxGridCol* col = data->ColByName(n)) c.V.push_back(col);
  c.ColTotal = chkColTotal->isChecked();
  c.RowTotals = chkRowTotals->isChecked();
  c.ShowSubtotals = chkShowSubtotals->isChecked();
  c.ShowDateSubTotal = chkShowDateSubTotal->isChecked();
  // The clamp turns the -1 of an empty selection into 0 before the cast.
  c.Grouping = static_cast<TDateGroupingType>(std::clamp(cboDateGrouping->currentIndex(), 0, 2));
  return c;
}

void TMG_PivotForm::ShowTable(bool Value) {
  grdPivotView->setVisible(Value);
  lblEmpty->setVisible(!Value);
}

void TMG_PivotForm::BuildPivot() {
  // Reset first, so that each early return below reports no layout.
  LastLayout = plNone;
  if (save_element_ && save_element_->Loading()) return ShowTable(false);
  FGroupingDateType = static_cast<TDateGroupingType>(std::clamp(cboDateGrouping->currentIndex(), 0, 2));
  TMarluxStringGrid* data = DataGrid();
  const TPivotChoices c = Choices();
  // A table needs a column axis, at least one row column and at least one value column. Returning
  // here leaves the recorded names alone, so a save still writes the last complete choice.
  if (!data || !c.X || c.R.empty() || c.V.empty()) return ShowTable(false);
  grd_pivot_->Font = data->Font;
  FXAxisColName = c.X->Name();
  std::vector<std::string> names;
  for (TMarluxGridCol* v : c.V) names.push_back(v->Name());
  // Recorded in the same joined form that CheckByNames takes when the choices are loaded.
  FDataCols = JoinNames(names);
  names.clear();
  for (TMarluxGridCol* r : c.R) names.push_back(r->Name());
  FYAxisData = JoinNames(names);
  ShowTable(true);
  LastLayout = BuildPivotTable(*data, *grd_pivot_, c);
  grdPivotView->viewport()->update();
}

void TMG_PivotForm::btnSwipeAxisClick() {
  const int cols = cboCols->currentIndex(), rows = cboRows->currentRow();
  cboCols->blockSignals(true);
  // Prepare adds the same columns to both axis lists in the same order, so an index in one fits
  // the other: with column 2 and row 0 current, they become 0 and 2. The combo box is silenced so
  // that the build runs once, after both have changed.
  cboCols->setCurrentIndex(rows < cboCols->count() ? rows : -1);
  cboCols->blockSignals(false);
  cboRows->setCurrentRow(cols);
  BuildPivot();
}

void TMG_PivotForm::Button1Click() {
  TMarluxGridSelectionList& sel = grd_pivot_->SelectionList();
  // The copy is made from the selection, so the whole table is selected first and stays selected
  // afterwards.
  sel.SelectAllGrid();
  sel.CopyToClipboard(true, false);
}

}  // namespace quenda
